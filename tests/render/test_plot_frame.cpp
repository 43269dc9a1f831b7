// One rendered frame and its sky: the order of the drawing phases and the
// stand-in passes, the light conditions, the far clip, the panel copy into
// the cockpit texture, the curvature quaternion, and the pixels of the sky
// on an offscreen window (with pictures for a person to look at).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/quaternion.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/2_plot_frame.h"
#include "render/HLCamera.h"
#include "render/hl_least_render.h"
#include "render/hl_world_tex_table.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/gl_read_back.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace plot_frame_test {

constexpr double EARTH_RAD_MTR = 6378145.0;  // the program's Earth radius (INITNAV's scale)

// The records a frame reads, as a fresh start leaves them for flying.
void frame_records() {
  test_reset_records();
  set_unit_factors();
  con.planet_rad    = (float)EARTH_RAD_MTR;
  ren.FOV           = 60.0f;
  ren.current_alpha = 1.0f;
  ren.wpn_to_track  = -1;
  ren.view_type_act = 1526;
  atm.vis_sky       = 40000.0f;
  atm.vis_ground    = 40000.0f;
  mnw.prd_FM        = 0.02f;
  mnw.xy_scale_now  = 1.0f;
  mnw.xy_scale_coc  = 1.0f;
  mnw.tex_res       = 5;  // images at their full resolution
  // The inside views centre the horizon on the panel's view centre: the
  // window's middle row, as a 768-row panel image gives it.
  for (float& c : veh[0].HUD_ctr_y) c = 384.0f;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
}

// ---------------------------------------------------------------------------
// Tables without a window
// ---------------------------------------------------------------------------

TEST(PlotFrameTables, FarClipNeverBelowOneNauticalMile) {
  const struct {
    float far_dis, far_clip;
  } cases[] = {
      {0.0f, 1944.6f},                                    // 1.05 x 1852
      {1000.0f, 1944.6f},                                 // sqrt(3) x 1000 = 1732 < 1852
      {20000.0f, 1.05f * 20000.0f * 1.7320508f},          // 36373.1
      {std::nanf(""), 1944.6f},                           // no number: the floor
  };
  for (const auto& c : cases) EXPECT_NEAR(1.05f * WORLD_far_mtr(c.far_dis), c.far_clip, 0.05f) << c.far_dis;
}

TEST(PlotFrameTables, ProjectionCountIsTheSettingsRange) {
  const struct {
    int32_t setting, taken;
  } cases[] = {{0, 0}, {-1, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {2000000000, 4}, {INT32_MIN, 0}};
  for (const auto& c : cases) {
    ren.elum_renders = c.setting;
    EXPECT_EQ(WORLD_elum_renders(), c.taken) << c.setting;
  }
  ren.elum_renders = 0;
}

TEST(PlotFrameTables, PanelCopyIsClippedToTextureAndWindow) {
  // out: texture x, texture y, window x, window y, width, height.
  const struct {
    int32_t     x_res, y_res;
    float       extra_sx, scroll;
    int32_t     out[6];
    const char* note;
  } cases[] = {
      {1024, 768, 0, 0, {0, 0, 0, 0, 1024, 768}, "the window is the canvas"},
      {1280, 768, 128, 0, {0, 0, 128, 0, 1024, 768}, "1024 x 768 from x 128"},
      {1024, 768, 0, 200, {0, 200, 0, 0, 1024, 768}, "scrolled: lands 200 rows up"},
      {1024, 768, 0, 400, {0, 400, 0, 0, 1024, 624}, "cut at the texture's top row 1023"},
      {1024, 768, 0, -100, {0, 0, 0, 100, 1024, 668}, "negative scroll: the rows below the texture go"},
      {800, 600, -112, 0, {112, 0, 0, 0, 800, 600}, "narrow window: only the pixels it has"},
      {1100, 768, 38, 0, {0, 0, 38, 0, 1024, 768}, "wider than the canvas"},
      {600, 400, -212, -50, {212, 0, 0, 50, 600, 350}, "narrow, scrolled below"},
      {1024, 768, 0, 1100, {0, 1100, 0, 0, 1024, 0}, "scrolled past the texture: nothing"},
      {1024, 768, std::nanf(""), std::nanf(""), {0, 0, 0, 0, 1024, 768}, "no number: taken as 0"},
  };
  for (const auto& c : cases) {
    int32_t out[6];
    WORLD_panel_copy_rect(c.x_res, c.y_res, c.extra_sx, c.scroll, out);
    for (int k = 0; k < 6; k++) EXPECT_EQ(out[k], c.out[k]) << c.note << ", field " << k;
  }
}

TEST(PlotFrameTables, AuroraCurtainShape) {
  const float D = 1759.4f;
  const struct {
    float       dx, dy, cx, shape;
    const char* note;
  } cases[] = {
      {D, 0.5f * D, 0.5f, 1.0f, "at rest: fully shown"},
      {D, 0.5f * D, 0.0f, 0.0f, "fold at 0: gone"},
      {D, 0.5f * D, 1.0f, 0.0f, "fold at 1: gone"},
      {D, D, 0.5f, 0.0f, "top at D: gone"},
      {D, 3.0f * D, 0.5f, 0.0f, "dy / dx of 3: gone"},
      {D, 0.2f * D, 0.5f, 0.0f, "dy / dx of 0.2: gone"},
      {0.0f, 0.5f * D, 0.5f, 0.0f, "no width"},
      {-D, 0.5f * D, 0.5f, 0.0f, "negative width"},
      {D, 0.0f, 0.5f, 0.0f, "no height"},
      {D, -1.0f, 0.5f, 0.0f, "negative height"},
      {std::nanf(""), 0.5f * D, 0.5f, 0.0f, "width not a number"},
      {D, INFINITY, 0.5f, 0.0f, "infinite height"},
  };
  for (const auto& c : cases) EXPECT_NEAR(WORLD_aurora_shape(c.dx, c.dy, c.cx), c.shape, 1e-6f) << c.note;
}

// The step form of the curvature quaternion: six float sines and cosines of
// the half angles of the reference latitude, the point's latitude and the
// longitude offset, then the four sums of products.
void step_form(float dlat, float dlon, float* q) {
  const int   pl = env.planet == 1 ? 1 : 0;
  const float Pr = env.lat_sou + lat_secs_os[pl], Pp = Pr - dlat;
  const float h  = 0.5f * con.degtorad;
  const float cr = std::cos(Pr * h), sr = std::sin(Pr * h), cp = std::cos(Pp * h), sp = std::sin(Pp * h);
  const float cl = std::cos(dlon * h), sl = std::sin(dlon * h);
  q[0]           = cr * cp * cl + sr * sp * cl;
  q[1]           = -cr * cp * sl + sr * sp * sl;
  q[2]           = -cr * sp * cl + sr * cp * cl;
  q[3]           = cr * sp * sl + sr * cp * sl;
}

TEST(PlotFrameTables, CurvatureQuaternionClosedFormIsTheStepForm) {
  test_reset_records();
  set_unit_factors();
  std::mt19937                          rng(58);
  std::uniform_real_distribution<float> off(-6.0f, 6.0f), south(-80.0f, 78.0f);
  for (int planet : {0, 1}) {
    env.planet = planet;
    for (float lat_sou : {-34.0f, 0.0f, 33.0f, 70.0f}) {
      env.lat_sou = lat_sou;
      float q[4];
      axis_shift_to_quat(0, 0, q);
      EXPECT_EQ(q[0], 1.0f);
      EXPECT_EQ(q[1], 0.0f);
      EXPECT_EQ(q[2], 0.0f);
      EXPECT_EQ(q[3], 0.0f) << "the reference point itself";
    }
    for (int k = 0; k < 500; k++) {
      env.lat_sou = std::floor(south(rng));
      const float dlat = off(rng), dlon = off(rng);
      float       q[4], s[4];
      axis_shift_to_quat(dlat, dlon, q);
      step_form(dlat, dlon, s);
      for (int i = 0; i < 4; i++) EXPECT_NEAR(q[i], s[i], 2e-6f) << "component " << i << " at " << dlat << ", " << dlon;
      EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 2e-6f);
    }
  }
  env = {};
}

// ---------------------------------------------------------------------------
// The frame on an offscreen window
// ---------------------------------------------------------------------------

// What a frame sent: drawing phases as numbers, stand-in calls by name.
std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}
// A phase answers false when it is in this set.
std::vector<int>& false_phases() {
  static std::vector<int> p;
  return p;
}
// The mouse as the flat panel pass saw it at phase 16.
float g_mx16 = -1, g_my16 = -1;

int record_phase(int phase) {
  trace().push_back(std::to_string(phase));
  if (phase == 16) g_mx16 = mnw.mx, g_my16 = mnw.my;
  for (int p : false_phases())
    if (p == phase) return 0;
  return 1;
}
void record_call(const char* name) { trace().push_back(name); }

// A 64 x 16 RGB texture in a slot, row by row (bottom first) from 'row_rgb'.
void load_rows(int slot, const uint8_t (*row_rgb)[3], int w = 64, int h = 16) {
  scratch_dx = w;
  scratch_dy = h;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) std::memcpy(scratch_array + (r * w + c) * 3, row_rgb[r], 3);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGB, "scratch_array-test");
}
// An opaque white RGBA texture of 8 x 8 in a slot.
void load_white(int slot) {
  scratch_dx = scratch_dy = 8;
  std::memset(scratch_array, 255, 8 * 8 * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA, "scratch_array-white");
}

class PlotFrameGL : public OffscreenGL {
protected:
  void SetUp() override {
    frame_records();
    if (!test_point_at_app_folder()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR): the frame loads the cloud images");
    ASSERT_NO_FATAL_FAILURE(open_window(1024, 768));
    probe_gl();
    test_reset_textures();
    set_pix_specs(0);
    OGL_assigncolor(44, 1, 1, 1);
    WORLD_test_forget_lit_panel();
    WORLD_test_reset_sky();
    trace().clear();
    false_phases().clear();
    TolvP_test_bind_drawing_hook(record_phase);
    LEAST_trace_bind(record_call);
  }
  void TearDown() override {
    TolvP_test_bind_drawing_hook(nullptr);
    LEAST_trace_bind(nullptr);
    close_gl();
    test_reset_records();
    test_forget_app_folder();
  }
  // The phases sent, numbers only, in order; the terrain pass's own (4, 5,
  // 10 and 11, sent from inside it) apart from the frame's.
  static bool terrain_phase(int p) { return p == 4 || p == 5 || p == 10 || p == 11; }
  static std::vector<int> phases(bool terrain = false) {
    std::vector<int> p;
    for (const std::string& s : trace())
      if (!s.empty() && std::isdigit((unsigned char)s[0]) && terrain_phase(std::stoi(s)) == terrain)
        p.push_back(std::stoi(s));
    return p;
  }
  static int calls(const char* name) {
    int n = 0;
    for (const std::string& s : trace()) n += s == name;
    return n;
  }
};

TEST_F(PlotFrameGL, PhasesOfEachView) {
  const struct {
    int              view, wpn;
    bool             cockpit_object;  // the aircraft's 3-D cockpit shows in inside side views
    std::vector<int> false_at;
    std::vector<int> phases;
    int              panels;  // instrument passes (stand-in APP_update_panel calls)
    const char*      note;
  } cases[] = {
      {1500, -1, false, {}, {1, 2, 3, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1, "forward: the flat panel"},
      {1517, -1, false, {}, {1, 2, 3, 8, 9, 12, 19, 20}, 0, "outside: no 2-D part"},
      {1500, -1, false, {1}, {1, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1, "false at 1: no world, 2-D part as usual"},
      {1500, -1, false, {13}, {1, 2, 3, 8, 9, 12, 13, 18, 19, 20}, 0, "false at 13: 18 at once"},
      // Turned forward view (not looking exactly ahead): the panel goes into
      // the cockpit texture first (condition B); in the 2-D part the weapon
      // view draws the windshield and no flat panel.
      {1521, 3, false, {}, {14, 15, 16, 17, 1, 2, 3, 8, 9, 12, 13, 18, 19, 20}, 1, "1521 with a weapon: windshield, no panel"},
      {1526, -1, false, {}, {1, 2, 3, 8, 9, 12, 13, 18, 19, 20}, 0, "1526: inside, no panel image"},
      {1505, -1, true, {}, {14, 15, 16, 17, 1, 2, 3, 8, 9, 12, 13, 18, 19, 20}, 1, "condition A: the cockpit object"},
      {1505, -1, false, {}, {1, 2, 3, 8, 9, 12, 13, 14, 15, 18, 19, 20}, 0, "1505 flat: background only"},
      {1500, -1, false, {2, 14, 16}, {1, 2, 3, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0, "false at 2, 14, 16: same phases"},
  };
  for (const auto& c : cases) {
    ren.view_type_act         = c.view;
    ren.wpn_to_track          = c.wpn;
    veh[0].cockpit_M_inn      = c.cockpit_object ? 0 : -1;
    veh[0].cockpit_M_out      = -1;
    veh[0].plot_OBJ7_cock[1]  = c.cockpit_object ? 1 : 0;
    false_phases()            = c.false_at;
    trace().clear();
    WORLD_scene_all_cases();
    EXPECT_EQ(phases(), c.phases) << c.note;
    const bool world = std::find(c.false_at.begin(), c.false_at.end(), 1) == c.false_at.end();
    const bool terr  = world && std::find(c.false_at.begin(), c.false_at.end(), 2) == c.false_at.end();
    EXPECT_EQ(calls("OGL_manage_planet"), world ? 1 : 0) << c.note;
    EXPECT_EQ(phases(true), (terr ? std::vector<int>{4, 5, 10, 11} : std::vector<int>())) << c.note;
    EXPECT_EQ(calls("APP_3D_scenery"), world ? 1 : 0) << c.note;
    const bool inside_13 = c.view != 1517 && std::find(c.false_at.begin(), c.false_at.end(), 13) == c.false_at.end();
    EXPECT_EQ(calls("OGL_windshield_effects"), inside_13 ? 1 : 0) << c.note;
    EXPECT_EQ(calls("APP_update_panel"), c.panels) << c.note;
    EXPECT_EQ(calls("WORLD_scene_2d_overlay"), 1) << c.note;
    EXPECT_EQ(calls("update_per_frame"), 1);
    EXPECT_EQ(calls("conditions_update"), 1);
    EXPECT_EQ(calls("cloud_update"), 1);
  }
  veh[0].cockpit_M_inn     = -1;
  veh[0].plot_OBJ7_cock[1] = 0;
  // The stand-ins come in frame order: view, sky state, clouds, planet,
  // terrain (its phases), scene (its vehicles and the objects of phase 8),
  // windshield, panel, overlay (which sends 19 and 20).
  ren.view_type_act = 1500;
  ren.wpn_to_track  = -1;
  false_phases().clear();
  trace().clear();
  WORLD_scene_all_cases();
  const std::vector<std::string> want = {"update_per_frame", "conditions_update", "cloud_update", "1",
                                         "OGL_manage_planet", "2", "4", "5", "10", "11", "3", "APP_3D_scenery",
                                         "car_reset", "8", "plot_explosions", "plot_cars", "9", "12",
                                         "13", "OGL_windshield_effects", "14", "15", "16", "APP_update_panel", "17",
                                         "18", "WORLD_scene_2d_overlay", "19", "20"};
  EXPECT_EQ(trace(), want);
}

TEST_F(PlotFrameGL, ProjectionCountAndGlare) {
  // Straight at a sun 10 degrees high in 20 nm: glare 0.99 with one
  // projection, 0 in a dome projection of any count.
  const struct {
    int32_t elum;
    int     projections;
  } cases[] = {{0, 1}, {-1, 1}, {1, 1}, {3, 3}, {2000000000, 4}};
  for (const auto& c : cases) {
    ren.elum_renders = c.elum;
    trace().clear();
    WORLD_scene_all_cases();
    EXPECT_EQ(calls("update_per_frame"), c.projections) << c.elum;
    EXPECT_EQ(calls("APP_3D_scenery"), c.projections) << c.elum;
    EXPECT_EQ(calls("WORLD_scene_2d_overlay"), 1) << c.elum;
    if (c.elum > 0) EXPECT_EQ(ren.glare_rat, 0.0f) << c.elum;
  }
}

TEST_F(PlotFrameGL, FrameEndsWithTheLightingFloor) {
  plot_init_lights = 1;
  WORLD_scene_all_cases();
  EXPECT_EQ(plot_init_lights, 0);
  // The clear-noon stand-in lights with (0.45 + 0.8) / 2 = 0.625: floored.
  EXPECT_EQ(r_manual_lighting, 0.75f);
  EXPECT_EQ(g_manual_lighting, 0.75f);
  EXPECT_EQ(b_manual_lighting, 0.75f);
}

// A frame a test leaves undrawn leaves what a drawn frame leaves for the
// flight and the next frame: the contact flags moved on and cleared in each
// projection (the runway flag, the surface and roughness, the ship decks,
// the hard face, all found anew by the next step's queries), the sky's
// visibility and runway lights, the landing-light state, the lighting floor;
// and it runs no world pass, panel or overlay.
TEST_F(PlotFrameGL, UndrawnFrameLeavesTheStateADrawnOneLeaves) {
  struct Left {
    int32_t surf_tex, over_carr, over_frig, over_obs_last, over_obs_this, over_rwy_last, over_rwy_this, lite_map,
        rwy_lites, init_lights;
    float roughness, vis_ground, vis_sky, r, g, b;
    bool operator==(const Left&) const = default;
  };
  const struct {
    int32_t elum, getting_terrain;
    const char* note;
  } cases[] = {
      {0, 0, "one projection"},
      {2, 0, "two projections: the runway flag found in the first is gone by the second"},
      {0, 1, "terrain from the network keeps its surface"},
  };
  for (const auto& c : cases) {
    Left left[2];
    for (int undrawn = 0; undrawn < 2; undrawn++) {
      ren.elum_renders    = c.elum;
      net.getting_terrain = c.getting_terrain;
      env.surf_tex = 113, env.roughness = 0.5f, env.over_carr = 1, env.over_frig = 1;
      env.over_obs_this = 1, env.over_obs_last = 0, env.over_rwy_this = 1, env.over_rwy_last = 0;
      flt[0].lan_lite = 1, flt[0].lite_map = 7;
      plot_init_lights = 1;
      r_manual_lighting = g_manual_lighting = b_manual_lighting = 0.1f;
      trace().clear();
      if (undrawn) WORLD_scene_undrawn();
      else WORLD_scene_all_cases();
      left[undrawn] = {env.surf_tex, env.over_carr, env.over_frig, env.over_obs_last, env.over_obs_this,
                       env.over_rwy_last, env.over_rwy_this, flt[0].lite_map, skyc.runway_lites_on_priv,
                       plot_init_lights, env.roughness, atm.vis_ground, atm.vis_sky, r_manual_lighting,
                       g_manual_lighting, b_manual_lighting};
      const int n = std::max(1, (int)c.elum);
      EXPECT_EQ(calls("update_per_frame"), n) << c.note;
      EXPECT_EQ(calls("conditions_update"), n) << c.note;
      EXPECT_EQ(calls("cloud_update"), n) << c.note;
      if (undrawn) {
        EXPECT_TRUE(phases().empty()) << c.note << ": no drawing phase";
        for (const char* pass : {"OGL_manage_planet", "APP_3D_scenery", "APP_update_panel", "WORLD_scene_2d_overlay"})
          EXPECT_EQ(calls(pass), 0) << c.note << ": " << pass;
      }
    }
    EXPECT_TRUE(left[1] == left[0]) << c.note;
    EXPECT_EQ(left[1].over_rwy_last, c.elum == 2 ? 0 : 1) << c.note;
    EXPECT_EQ(left[1].surf_tex, c.getting_terrain ? 113 : 0) << c.note;
  }
  ren.elum_renders = 0, net.getting_terrain = 0, flt[0].lan_lite = 0;
}

TEST_F(PlotFrameGL, MouseInPanelUnitsOnlyDuringTheFlatPanel) {
  // A window of 1536 x 1152 has the cockpit scale 1.5.
  mnw.x_res_now     = 1536;
  mnw.y_res_now     = 1152;
  set_pix_specs(0);
  ren.view_type_act = 1500;
  mnw.mx            = 300;
  mnw.my            = 150;
  WORLD_scene_all_cases();
  EXPECT_FLOAT_EQ(g_mx16, 200.0f);
  EXPECT_FLOAT_EQ(g_my16, 100.0f);
  EXPECT_FLOAT_EQ(mnw.mx, 300.0f);
  EXPECT_FLOAT_EQ(mnw.my, 150.0f);
  EXPECT_EQ(mnw.xy_scale_now, 1.0f) << "the canvas unscaled again";
}

TEST_F(PlotFrameGL, LitPanelRebuiltOncePerChange) {
  // The rebuild copies the view's panel image into the scratch buffer: mark
  // the lit image and watch the buffer.
  ren.view_type_act     = 1500;
  ren.view_bmp_avail[0] = 1;
  ren.view_bmp_avail[8] = 1;
  std::memset(cockpit_array[8], 0x5A, 16);
  std::memset(cockpit_array[0], 0x33, 16);
  auto rebuilt_with = [](uint8_t mark) {
    const bool hit = scratch_array[0] == mark && scratch_array[15] == mark;
    std::memset(scratch_array, 0, 16);
    return hit;
  };
  std::memset(scratch_array, 0, 16);
  // The cockpit lights follow the projection's light: night (the colour
  // tables black) with the battery on, then the battery off.
  stg.battery             = 1;
  flt[0].engn[0].bat_volt = 1;
  WORLD_scene_all_cases();
  EXPECT_FALSE(rebuilt_with(0x5A)) << "no rebuild at the first projection, whatever the state";
  WORLD_scene_all_cases();
  EXPECT_FALSE(rebuilt_with(0x5A)) << "no change, no rebuild";
  stg.battery = 0;
  WORLD_scene_all_cases();
  EXPECT_TRUE(rebuilt_with(0x33)) << "lights off: the plain image";
  WORLD_scene_all_cases();
  EXPECT_FALSE(rebuilt_with(0x33)) << "once per change";
}

// The light conditions with the stand-in sky state replaced by the case's.
class LightConditions : public PlotFrameGL {
protected:
  void sun(float elev) {
    skyc.lgt_the_sun_mon_any[0] = skyc.lgt_the_sun_mon_any[2] = elev;
    skyc.lgt_psi_sun_mon_any[0] = skyc.lgt_psi_sun_mon_any[2] = 0;
  }
};

TEST_F(LightConditions, GlareShadowAndLandingLight) {
  // Glare: the sum of the three factors x (1 - 0.05 d) x 0.33 x g_e x g_v.
  const struct {
    float elev, look_psi, vis_nm;
    int   sunglasses;
    float glare;
  } glare_cases[] = {
      {10, 0, 20, 0, 0.99f},          // 3 x 1 x 0.33
      {10, 0, 20, 1, 0.495f},         // halved
      {10, 20, 20, 0, 0.0f},          // 20 degrees off the light
      {10, 10, 20, 0, 0.495f},        // half way
      {10, 360, 20, 0, 0.99f},        // a whole turn is no turn
      {3, 0, 20, 0, 0.495f},          // g_e 0.5 at 3 degrees
      {10, 0, 7.5f, 0, 0.495f},       // g_v 0.5 at 7.5 nm
  };
  for (const auto& c : glare_cases) {
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    sun(c.elev);
    ren.final_the     = c.elev;
    ren.final_psi     = c.look_psi;
    ren.sunglasses_on = c.sunglasses;
    atm.vis_sky       = c.vis_nm / con.mtrstonm;
    WORLD_light_conditions();
    EXPECT_NEAR(ren.glare_rat, c.glare, 1e-5f) << c.elev << " " << c.look_psi << " " << c.vis_nm;
  }
  ren.sunglasses_on = 0;

  // Cloud shadow: contrast 1 (0.33 x 3.0303), the sun 15 degrees up.
  const struct {
    int   t0, t1, prim;
    float alpha;
    int   build, final_tex;
  } shadow_cases[] = {
      {0, 3, 1, 0.45f, 301, 350}, {3, 0, 0, 0.45f, 300, 350}, {1, 0, 0, 0.75f, 296, 349},
      {0, 2, 1, 0.75f, 299, 350}, {4, 0, 0, 0.75f, 347, 348}, {5, 6, 0, -1, 0, 0},
      {6, 3, 1, -1, 0, 0},        {0, 0, 0, -1, 0, 0},
  };
  for (const auto& c : shadow_cases) {
    sun(15);
    ren.draw_shadows = 1;
    for (int k = 0; k < 3; k++) skyc.cld_lgt[k] = 1.0f / 0.99f, skyc.cld_drk[k] = 0;
    atm.cld_type[0]  = c.t0;
    atm.cld_type[1]  = c.t1;
    atm.prim_layer   = c.prim;
    ren.shadow_alpha = -1;  // kept when there is no shadow
    WORLD_light_conditions();
    EXPECT_NEAR(ren.shadow_alpha, c.alpha, 1e-5f) << c.t0 << " " << c.t1;
    EXPECT_EQ(ren.shadow_build_tex, c.build) << c.t0 << " " << c.t1;
    EXPECT_EQ(ren.shadow_final_tex, c.final_tex) << c.t0 << " " << c.t1;
  }

  // The landing-light spot: the bus must give more than 0.1.
  const struct {
    float volt;
    int   lan, tax, lite_map;
  } lite_cases[] = {{0.1f, 1, 0, 0}, {0.11f, 1, 0, 1}, {0.11f, 0, 1, 1}, {1.0f, 0, 0, 0}};
  for (const auto& c : lite_cases) {
    stg.battery            = 1;
    veh[0].num_engines     = 1;
    flt[0].engn[0].bat_volt = c.volt;
    flt[0].lan_lite         = c.lan;
    flt[0].tax_lite         = c.tax;
    WORLD_light_conditions();
    EXPECT_EQ(flt[0].lite_map, c.lite_map) << c.volt << " " << c.lan << c.tax;
  }
}

// The glare wraps the angle between the view and the sun. A view or sun
// angle from a situation file, a plug-in or a packet may be huge or not a
// number: the frame must still end, and the glare stay a ratio. A wrap that
// steps by whole turns never ends once one ulp of the angle exceeds a turn,
// so the cases run first in a child with an alarm set, which a stall ends.
TEST_F(LightConditions, GlareEndsForHugeAndNonFiniteAngles) {
  const float turns = 360.0f * std::ldexp(1.0f, 100);  // exact, a whole number of turns
  const float inf = INFINITY, nan = NAN;
  const struct {
    float       look_psi, look_the, sun_psi;
    float       glare;  // < 0: only a ratio 0..0.99 is asked
    const char* note;
  } cases[] = {
      {turns, 10, 0, 0.99f, "looking a huge whole number of turns round: at the sun"},
      {-turns, 10, 0, 0.99f, "the same the other way"},
      {0, 10, turns, 0.99f, "the sun a huge whole number of turns round"},
      {FLT_MAX, 10, 0, -1, "the largest heading"},
      {-3e38f, 10, 0, -1, "a huge heading below"},
      {1e17f, 10, 0, -1, "one ulp past a turn"},
      {0, 10, -FLT_MAX, -1, "the largest sun bearing below"},
      {nan, 10, 0, 0.0f, "a view heading that is not a number glares nowhere"},
      {0, nan, 0, 0.0f, "nor does such a view pitch"},
      {inf, 10, 0, 0.0f, "an infinite heading"},
      {0, -inf, 0, 0.0f, "an infinite pitch"},
      {0, 10, nan, 0.0f, "a sun bearing that is not a number"},
  };
  auto set = [&](const auto& c) {
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    sun(10);
    skyc.lgt_psi_sun_mon_any[2] = c.sun_psi;
    ren.final_psi               = c.look_psi;
    ren.final_the               = c.look_the;
    ren.sunglasses_on           = 0;
    atm.vis_sky                 = 20.0f / con.mtrstonm;
  };
  auto every_case = [&] {
    alarm(20);
    for (const auto& c : cases) {
      set(c);
      WORLD_light_conditions();
    }
    std::exit(0);
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(every_case(), ::testing::ExitedWithCode(0), "");
  if (HasFailure()) return;  // a case stalls: do not run it here
  for (const auto& c : cases) {
    set(c);
    WORLD_light_conditions();
    if (c.glare >= 0.0f)
      EXPECT_NEAR(ren.glare_rat, c.glare, 1e-5f) << c.note;
    else
      EXPECT_TRUE(ren.glare_rat >= 0.0f && ren.glare_rat <= 0.99f) << c.note << ": " << ren.glare_rat;
  }
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

constexpr int W = 1024, H = 768;

struct Px {
  int r, g, b;
};
Px at(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = &px[((size_t)y * W + x) * 4];
  return {p[0], p[1], p[2]};
}
bool near(Px a, Px b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
// The fixture sky: rows 0 and 1 blue, 2 to 13 red, 14 and 15 green.
const uint8_t (*fixture_sky())[3] {
  static uint8_t rows[16][3];
  for (int r = 0; r < 16; r++) {
    rows[r][0] = (r >= 2 && r <= 13) ? 255 : 0;
    rows[r][1] = r >= 14 ? 255 : 0;
    rows[r][2] = r <= 1 ? 255 : 0;
  }
  return rows;
}

class SkyPixels : public PlotFrameGL {
protected:
  void SetUp() override {
    PlotFrameGL::SetUp();
    TolvP_test_bind_drawing_hook(nullptr);
    LEAST_trace_bind(nullptr);
    load_rows(353, fixture_sky());
    // The frame's own projection composes the dome from the colour tables:
    // every condition, frame and heading holds the fixture above a horizon
    // row of the skirt's colour, which the fog colour takes. In 40 nm of
    // visibility at sea level the dome is the tables' bytes (within 1).
    std::memset(skyc.raw_sky_256, 0, sizeof skyc.raw_sky_256);
    const Px s = skirt();
    for (int k = 0; k < 5; k++)
      for (int f = 0; f < 16; f++)
        for (int x = 0; x < 64; x++)
          for (int i = 0; i < 16; i++) {
            uint8_t* t = skyc.raw_sky_256[k][f][x][i];
            if (i == 0) t[0] = (uint8_t)s.r, t[1] = (uint8_t)s.g, t[2] = (uint8_t)s.b;
            else std::memcpy(t, fixture_sky()[i], 3);
          }
    atm.vis_rep    = 40 * con.nmtomtrs;
    atm.vis_frmult = 1;
    set_planet_specs(0);  // the sea-level density the sky's brightness is measured against
    // Sea level over the reference point of a region at 33 N, 118 W.
    env.lat_sou    = 33;
    env.lon_wes    = -118;
    flt[0].dob_lat = env.lat_sou + lat_secs_os[0];
    flt[0].dob_lon = env.lon_wes + lon_secs_os[0];
  }
  // The skirt's colour: the fog colour of the tables' horizon row.
  static Px skirt() { return {199, 217, 237}; }
  std::vector<uint8_t> frame() {
    WORLD_scene_all_cases();
    return test_read_frame(W, H);
  }
  // Sets the projection and camera as the frame does, for a view turned to
  // heading psi and pitch the with the eye at 'ele_mtr'.
  void camera(float psi, float the, float ele_mtr) {
    ren.final_psi     = psi;
    ren.final_the     = the;
    ren.final_phi     = 0;
    ren.sin_final_psi = std::sin(psi * con.degtorad);
    ren.cos_final_psi = std::cos(psi * con.degtorad);
    ren.view_ele_msl  = ele_mtr;
    const float e     = std::tan(0.5f * ren.FOV * con.degtorad);
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e, mnw.y2_rat = e;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 1.0f, 1.05f * 20000.0f, 1.0f);
    xcam.Rotate(ren.final_phi, 0, 0, 1);
    xcam.Rotate(ren.final_the, -1, 0, 0);
    xcam.Rotate(ren.final_psi, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
  }
  // The width in pixels of the white run through the centre row.
  static int white_run(const std::vector<uint8_t>& px, int y = H / 2) {
    int x0 = W / 2, x1 = W / 2;
    auto white = [&](int x) { return near(at(px, x, y), {255, 255, 255}, 6); };
    if (!white(W / 2)) return 0;
    while (x0 > 0 && white(x0 - 1)) x0--;
    while (x1 < W - 1 && white(x1 + 1)) x1++;
    return x1 - x0 + 1;
  }
  void save(const std::string& name, const std::vector<uint8_t>& px) {
    EXPECT_TRUE(test_write_build_png(name, W, H, px)) << name;
  }
};

TEST_F(SkyPixels, SkyTakesThePlaceOfTheClear) {
  glClearColor(1, 0, 1, 1);
  glClearDepth(0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearDepth(1);
  WORLD_scene_all_cases();
  std::vector<uint8_t> px = test_read_frame(W, H);
  int                  magenta = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) magenta += near(at(px, x, y), {255, 0, 255}, 8);
  EXPECT_EQ(magenta, 0) << "the sky covers the whole window";
  // A quad 100 m ahead drawn afterwards passes the depth test the sky left.
  camera(0, 0, 0);
  OGL_setstate(1, 0, 3, 4, 8, 10);
  glDisable(GL_CULL_FACE);
  glColor3f(1, 1, 0);
  glBegin(GL_QUADS);
  glVertex3f(-10, -10, -100);
  glVertex3f(10, -10, -100);
  glVertex3f(10, 10, -100);
  glVertex3f(-10, 10, -100);
  glEnd();
  px = test_read_frame(W, H);
  EXPECT_TRUE(near(at(px, W / 2, H / 2), {255, 255, 0}, 2));
}

// No depth of an earlier frame survives a frame, whatever the field of view
// and however far the frustum lies off the sky's band: a stored field of
// view of 0 or past 180 (the frame uses its fallback), the side screen of a
// three-screen set-up (off-axis by three half-widths), a view rolled on its
// side in a tall window.
TEST_F(SkyPixels, EveryFrameClearsTheDepthOfTheLast) {
  const struct {
    float       fov, off_lat_rat, roll;
    int         w, h;
    const char* note;
  } cases[] = {
      {60, 0, 0, W, H, "the fixture's view"},
      {0, 0, 0, W, H, "a stored 0"},
      {200, 0, 0, W, H, "past 180"},
      {60, 3, 0, W, H, "a side screen"},
      {60, 0, 90, 256, H, "rolled in a tall window"},
  };
  for (const auto& c : cases) {
    ren.FOV         = c.fov;
    ren.off_lat_rat = c.off_lat_rat;
    ren.off_phi_deg = c.roll;
    mnw.x2_pix = (float)c.w, mnw.y2_pix = (float)c.h;
    glClearDepth(0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
    WORLD_scene_all_cases();
    std::vector<float> depth((size_t)c.w * c.h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    test_gl_read_pixels(0, 0, c.w, c.h, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    int kept = 0;
    for (float d : depth) kept += d == 0.0f;
    EXPECT_EQ(kept, 0) << c.note << ": pixels keeping the last frame's depth";
  }
  ren.FOV         = 60;
  ren.off_lat_rat = ren.off_phi_deg = 0;
  mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
}

TEST_F(SkyPixels, HorizonAtSeaLevelAndFromAltitude) {
  // Focal length 512 / tan 30 = 886.8 px. The skirt fades out over the
  // first degree above the dipped horizon, 15.5 px.
  const struct {
    double ele_ft;
    int    horizon_px;  // below the centre row
  } cases[] = {
      {0, 0},
      // dip = acos(R / (R + h)) = 3.07 deg at 9144 m: 886.8 tan 3.07 = 47.6 px.
      {30000, 48},
  };
  for (const auto& c : cases) {
    flt[0].dob_y = c.ele_ft * 0.3048;
    std::vector<uint8_t> px = frame();
    const int hy = H / 2 - c.horizon_px;
    for (int x : {0, 300, W / 2, W - 1}) {
      for (int y = hy + 17; y < H; y += 7) EXPECT_FALSE(near(at(px, x, y), skirt(), 20)) << "sky at " << x << "," << y;
      for (int y = 0; y < hy - 1; y += 7) EXPECT_TRUE(near(at(px, x, y), skirt(), 2)) << "skirt at " << x << "," << y;
    }
  }
}

// The forward panel hides the world under its opaque rows: the projections
// leave those rows unfilled and the picture is the same to the byte. A
// single see-through pixel ends the opaque rows where it lies.
TEST_F(SkyPixels, OpaquePanelRowsAreNotFilledAndThePictureStays) {
  ren.FOV           = 45.0f;
  ren.view_type_act = 1500;
  mnw.top_win       = 0;
  zoom.Pscroll_pix  = 0.0f;
  uint8_t* img = cockpit_array[return_cockpit_array()];
  std::memset(img, 0, IMAGE_BUFFER_BYTES);
  for (int y = 0; y < 500; y++)
    for (int x = 0; x < 1024; x++) {
      uint8_t* p = img + ((size_t)y * 1024 + x) * 4;
      p[0] = (uint8_t)(x * 7), p[1] = (uint8_t)(y * 3), p[2] = 90, p[3] = 255;
    }
  img[((size_t)300 * 1024 + 10) * 4 + 3] = 0;  // the hole: row 300, x 10
  MACIBM_update_back_texes();
  ASSERT_EQ(MACIBM_back_tex_opaque_rows(), 300);

  const struct {
    int         x_res, y_res;
    float       scroll;
    int         view, wpn, trans;
    bool        in_texture, hook;
    int32_t     rows;
    const char* note;
  } cases[] = {
      {1024, 768, 0, 1500, -1, 0, false, false, 296, "the opaque rows less the margin of 4"},
      {1024, 768, 100, 1500, -1, 0, false, false, 196, "scrolled up by 100"},
      {1024, 768, 400, 1500, -1, 0, false, false, 0, "scrolled past the opaque rows"},
      {1280, 1024, 0, 1500, -1, 0, false, false, 370, "scale 1.25: 296 x 1.25"},
      {1600, 900, 0, 1500, -1, 0, false, false, 0, "the panel does not span the width"},
      {1024, 768, 0, 1521, -1, 0, false, false, 296, "the other flat-panel view"},
      {1024, 768, 0, 1517, -1, 0, false, false, 0, "outside view: no panel"},
      {1024, 768, 0, 1500, 3, 0, false, false, 0, "a weapon tracked: no panel"},
      {1024, 768, 0, 1500, -1, 1, false, false, 0, "see-through panel"},
      {1024, 768, 0, 1500, -1, 0, true, false, 0, "panel in the cockpit texture"},
      {1024, 768, 0, 1500, -1, 0, false, true, 0, "a plug-in draws: it may skip the panel"},
  };
  for (const auto& c : cases) {
    mnw.x_res_now = c.x_res, mnw.y_res_now = c.y_res;
    zoom.Pscroll_pix  = c.scroll;
    ren.view_type_act = c.view;
    ren.wpn_to_track  = c.wpn;
    ren.trans_panel   = c.trans;
    TolvP_test_bind_drawing_hook(c.hook ? record_phase : nullptr);
    EXPECT_EQ(WORLD_rows_under_panel(c.in_texture), c.rows) << c.note;
  }
  TolvP_test_bind_drawing_hook(nullptr);
  mnw.x_res_now = W, mnw.y_res_now = H;
  zoom.Pscroll_pix  = 0.0f;
  ren.view_type_act = 1500;
  ren.wpn_to_track  = -1;
  ren.trans_panel   = 0;

  WORLD_test_fill_under_panel(true);
  const std::vector<uint8_t> filled = frame();
  WORLD_test_fill_under_panel(false);
  // What the frame leaves unfilled keeps this clear colour.
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  const std::vector<uint8_t> unfilled = frame();
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the frame leaves no scissor behind";
  size_t differ = 0;
  for (size_t i = 0; i < filled.size(); i++) differ += filled[i] != unfilled[i];
  EXPECT_EQ(differ, 0u) << "the unfilled rows lie under the opaque panel";
  // The panel is drawn over its rows (in this fixture's palette it is
  // black); the sky shows above it and through the hole.
  const Px sky = at(unfilled, 512, 700);
  EXPECT_FALSE(near(at(unfilled, 512, 100), sky, 30)) << "the panel";
  EXPECT_FALSE(near(at(unfilled, 10, 300), at(unfilled, 11, 299), 30)) << "the hole shows the world";
  test_write_build_png("opaque_panel_rows.png", W, H, unfilled);
}

TEST_F(SkyPixels, TopRowsOfTheSkyTextureAboveThirtyDegrees) {
  flt[0].the = 60;  // the centre looks 60 degrees up; the view reaches 30 .. 90 at the centre column
  std::vector<uint8_t> px = frame();
  for (int y : {H / 2, H / 2 + 200, H / 2 - 200, H - 1}) EXPECT_TRUE(near(at(px, W / 2, y), {0, 255, 0}, 2)) << y;
}

// A body's heading and elevation from latitude, hour angle and declination
// (the sky colours' direction of the sun and moon).
void body_direction(float lat, float H_deg, float dec, float* psi, float* the) {
  const double d = M_PI / 180;
  const double x = -std::sin(H_deg * d) * std::cos(dec * d);
  const double y = std::cos(dec * d) * std::cos(H_deg * d) * std::cos(lat * d) - std::sin(lat * d) * std::sin(dec * d);
  const double z = std::sin(dec * d) * std::cos(lat * d) + std::sin(lat * d) * std::cos(dec * d) * std::cos(H_deg * d);
  *psi           = (float)std::fmod(std::atan2(x, -z) / d + 360.0, 360.0);
  *the           = (float)(std::atan2(y, std::sqrt(x * x + z * z)) / d);
}

class SkyBodies : public SkyPixels {
protected:
  void SetUp() override {
    SkyPixels::SetUp();
    load_white(322);
    load_white(328);
    load_white(wtex_moon_slot(12));
    skyc.moon_tex      = wtex_moon_slot(12);
    ren.stars_are_vis  = 1;
    ren.glare_rat      = 0;
    for (int k = 0; k < 3; k++) {
      skyc.sun_col[k] = skyc.mon_col[k] = 1;
      skyc.fog_col[k]                   = 0.3f;
      skyc.lgt_amb[k]                   = 0.3f;
    }
    skyc.sig_rat_bot        = 1;
    skyc.view_sig_earth_rat = 0;
    // A plain dark sky the white bodies stand out from.
    static uint8_t dark[16][3];
    for (int r = 0; r < 16; r++) dark[r][0] = dark[r][1] = dark[r][2] = 40;
    load_rows(353, dark);
    atm.vis_sky             = 40 / con.mtrstonm;  // 40 nm: no halo on Earth
  }
  // The sun at latitude, hour angle and declination; the moon on the far side.
  void place_sun(float lat, float H_deg, float dec, float* psi, float* the) {
    env.lat_sou    = std::floor(lat) - lat_secs_os[0];
    flt[0].dob_lat = env.lat_sou + lat_secs_os[0];
    skyc.lgt_lat_sun_mon_any[0] = skyc.lgt_lat_sun_mon_any[1] = (float)flt[0].dob_lat;
    skyc.lgt_azi_sun_mon_any[0] = H_deg;
    skyc.lgt_dec_sun_mon_any[0] = dec;
    skyc.lgt_azi_sun_mon_any[1] = H_deg + 180;
    skyc.lgt_dec_sun_mon_any[1] = -dec;
    body_direction((float)flt[0].dob_lat, H_deg, dec, psi, the);
    skyc.lgt_the_sun_mon_any[0] = *the;
    skyc.lgt_psi_sun_mon_any[0] = *psi;
  }
  std::vector<uint8_t> sky(float psi, float the, float ele_mtr, float g_e = 0) {
    camera(psi, the, ele_mtr);
    WORLD_plot_sky(20000, g_e);
    return test_read_frame(W, H);
  }
};

TEST_F(SkyBodies, SunAtTheCentreOfItsDirection) {
  // Full width 2 x 886.8 x 70.376 / 1759.4 = 70.9 px at f = 1; 1.5 times
  // that, 106.4 px, at the horizon.
  const struct {
    float lat, H_deg, dec;
    int   width;
  } cases[] = {
      {34, -60, 10, 71}, {34, 45, -20, 71}, {-33, 120, 23.5f, 71}, {60, 0, -20, 71}, {0, 80, 0, 71},
  };
  for (const auto& c : cases) {
    float psi, the;
    place_sun(c.lat, c.H_deg, c.dec, &psi, &the);
    if (the < 5) continue;  // the table's below-5-degree cases are the next test's
    std::vector<uint8_t> px = sky(psi, the, 9144);
    EXPECT_NEAR(white_run(px), c.width, 2) << c.lat << " " << c.H_deg << " " << c.dec << ": psi " << psi << " the "
                                           << the;
    // Centred vertically too: the run through the centre column.
    int y0 = H / 2, y1 = H / 2;
    while (y0 > 0 && near(at(px, W / 2, y0 - 1), {255, 255, 255}, 6)) y0--;
    while (y1 < H - 1 && near(at(px, W / 2, y1 + 1), {255, 255, 255}, 6)) y1++;
    EXPECT_NEAR((y0 + y1) / 2.0, H / 2, 2.0) << c.lat << " " << c.H_deg;
  }
}

TEST_F(SkyBodies, SunSizeByElevation) {
  // Elevation 10 (f = 1) and 0 (f = 1.5), seen from 30,000 ft so the sun on
  // the horizon stands above the dipped skirt.
  const struct {
    float elev;
    int   width;
  } cases[] = {{10, 71}, {0, 106}};
  for (const auto& c : cases) {
    // Hour angle 0 at latitude 34: elevation = 90 - (34 + dec).
    float psi, the;
    place_sun(34, 0, 56 - c.elev, &psi, &the);
    ASSERT_NEAR(the, c.elev, 1e-3f);
    std::vector<uint8_t> px = sky(psi, the, 9144);
    EXPECT_NEAR(white_run(px), c.width, 2) << c.elev;
  }
}

TEST_F(SkyBodies, HaloByVisibilityAndPlanet) {
  // Halo quad 14 x 70.376 m: 7 x 70.9 = 496 px wide at alpha 1.
  const struct {
    int   planet;
    float vis_nm;
    bool  halo;
  } cases[] = {{0, 5, true}, {0, 25, false}, {0, 40, false}, {1, 25, true}, {1, 100, false}};
  for (const auto& c : cases) {
    env.planet  = c.planet;
    atm.vis_sky = c.vis_nm / con.mtrstonm;
    float psi, the;
    place_sun(34, 0, 46, &psi, &the);  // 10 degrees up
    std::vector<uint8_t> px = sky(psi, the, 9144, 1.0f);
    if (c.planet == 0 && c.halo) EXPECT_NEAR(white_run(px), 496, 3) << "alpha 1 at 5 nm";
    if (!c.halo) EXPECT_NEAR(white_run(px), 71, 2) << c.planet << " " << c.vis_nm << ": the disc only";
    // Mars at 25 nm: alpha (25 - 100) / (5 - 100) = 0.79 over the sky's 40.
    const int expect = c.halo ? (c.planet == 1 ? (int)(40 + 0.789f * 215 + 0.5f) : 255) : 40;
    EXPECT_NEAR(at(px, W / 2 + 150, H / 2).r, expect, 3) << c.planet << " " << c.vis_nm;
  }
}

TEST_F(SkyBodies, NoMoonOnMarsAndAGreenSkirtWithNightVision) {
  // The moon straight ahead, the sun below the horizon.
  float psi, the;
  place_sun(34, 180, 0, &psi, &the);
  skyc.lgt_azi_sun_mon_any[1] = 0;
  skyc.lgt_dec_sun_mon_any[1] = 46;  // 10 degrees up
  float mpsi, mthe;
  body_direction((float)flt[0].dob_lat, 0, 46, &mpsi, &mthe);
  const struct {
    int  planet, night_vision;
    bool moon;
  } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}};
  for (const auto& c : cases) {
    env.planet          = c.planet;
    ren.night_vision_on = c.night_vision;
    // The aircraft at the reference point of this planet's region.
    env.lat_sou = (float)flt[0].dob_lat - lat_secs_os[c.planet];
    env.lon_wes = (float)flt[0].dob_lon - lon_secs_os[c.planet];
    std::vector<uint8_t> px = sky(mpsi, mthe, 0);
    EXPECT_EQ(at(px, W / 2, H / 2).g > 200, c.moon) << c.planet << " " << c.night_vision;
    if (c.night_vision) {
      const Px low = at(px, W / 2, 20);
      EXPECT_EQ(low.r, 0);
      EXPECT_EQ(low.b, 0);
      EXPECT_NEAR(low.g, 230, 2) << "green of 0.3 x 3 = 0.9";
    }
  }
  ren.night_vision_on = 0;
}

TEST_F(SkyBodies, SkirtOpaqueOrAtTheCurrentAlpha) {
  // Below the horizon only the skirt draws: 0.3 x 255 = 76.5 over a black
  // frame, opaque at alpha 1, half of it at a current alpha of 0.5.
  const struct {
    float current_alpha;
    int   red;
  } cases[] = {{1.0f, 77}, {0.5f, 38}};
  for (const auto& c : cases) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ren.current_alpha       = c.current_alpha;
    std::vector<uint8_t> px = sky(0, 0, 0);
    EXPECT_NEAR(at(px, W / 2, 100).r, c.red, 2) << c.current_alpha;
    EXPECT_NEAR(at(px, W / 2, H - 100).r, 40, 2) << "the dome above, " << c.current_alpha;
  }
  ren.current_alpha = 1.0f;
}

TEST_F(SkyBodies, AuroraAtNight) {
  // A dark sky, the aurora in the weather; the curtains are their fixture
  // images (white), drawn at 0.4 of their shape and opacity.
  for (int i = 0; i < 4; i++) load_white(wtex_aurora_curtain_slot(i));
  static uint8_t night[16][3];
  for (int r = 0; r < 16; r++) night[r][0] = 5, night[r][1] = 8, night[r][2] = 20 + r;
  load_rows(353, night);
  for (int k = 0; k < 3; k++) skyc.lgt_amb[k] = 0.02f, skyc.fog_col[k] = 0.02f;
  skyc.view_sig_earth_rat = 1;
  atm.plot_aurora         = 1;
  float psi, the;
  place_sun(34, 180, -20, &psi, &the);
  skyc.lgt_the_sun_mon_any[1] = -40;
  skyc.lgt_azi_sun_mon_any[1] = 180;
  std::vector<uint8_t> px = sky(0, 15, 0);
  // Curtains 0 and 2 at rest: alpha 0.4 x (1 - 6 x 0.06) = 0.256 each, over
  // the northern sky above the horizon.
  int lit = 0;
  for (int y = H / 2; y < H; y += 4)
    for (int x = 0; x < W; x += 4) lit += at(px, x, y).r > 60;
  EXPECT_GT(lit, 2000) << "curtains over the northern sky";
  // Looking south there is no aurora.
  px = sky(180, 15, 0);
  lit = 0;
  for (int y = H / 2; y < H; y += 4)
    for (int x = 0; x < W; x += 4) lit += at(px, x, y).r > 60;
  EXPECT_EQ(lit, 0);
}

// ---------------------------------------------------------------------------
// Pictures a person looks at: the kit's own sun, halo, moon and aurora
// images, the stand-in's clear-noon sky (written to the build folder)
// ---------------------------------------------------------------------------

class SkyPictures : public SkyBodies {
protected:
  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    SkyBodies::SetUp();
    app_path = test_app_folder();
    bmp_path = app_path + "Resources:bitmaps:";
    const struct {
      int         slot, filter;
      const char* name;
    } kit[] = {{322, 5, "world:lites:lights.png"},        {328, 5, "world:lites:sun_glow.png"},
               {wtex_moon_slot(12), 1, "world:moon:moon12.png"}, {288, 5, "world:overlays:aurora_1.png"},
               {289, 5, "world:overlays:aurora_2.png"},   {290, 5, "world:overlays:aurora_3.png"},
               {291, 5, "world:overlays:aurora_4.png"}};
    for (const auto& k : kit)
      ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, k.slot, k.filter, k.name), k.slot) << k.name;
    // The program's own sky and light colour images, at solar noon of the
    // autumn equinox (longitude -116.5: 19:46 UTC), the sun 56 degrees up
    // in the south.
    tman.unload_texture(353);
    env.planet = 0;
    skyc.conditions_init();
    mnw.locl_date_jan1 = 262;
    mnw.zulu_time      = (12.0f + 116.5f / 15.0f) * 3600.0f;
    mnw.locl_time      = 12 * 3600;
    skyc.conditions_update();
  }
  void TearDown() override {
    app_path.clear();
    bmp_path.clear();
    SkyBodies::TearDown();
  }
};

TEST_F(SkyPictures, NoonSunHorizonAltitudeAndAurora) {
  // Noon: the frame as flying draws it, looking 5 degrees up.
  ren.stars_are_vis = 0;
  flt[0].the        = 5;
  flt[0].psi        = 30;
  WORLD_scene_all_cases();
  std::vector<uint8_t> px = test_read_frame(W, H);
  save("plot_frame_pic_noon.png", px);
  // Seamless: the skirt's colour is the sky's horizon row, 2 px either side
  // of the horizon row (5 degrees below the centre: 886.8 tan 5 = 77.6 px).
  const int hy = H / 2 - 78;
  EXPECT_TRUE(near(at(px, 100, hy - 3), at(px, 100, hy + 3), 6));

  // The sun 10 degrees up with halo (8 nm: 0.85) and glare 0.6.
  skyc.conditions_update();
  ren.stars_are_vis = 1;
  atm.vis_sky       = 8 / con.mtrstonm;
  ren.glare_rat     = 0.6f;
  for (int k = 0; k < 3; k++) skyc.sun_col[k] = 1;
  float psi, the;
  place_sun(34, 30, 46, &psi, &the);
  skyc.del_psi_from_sun = 0;
  px = sky(psi, the, 300, 1.0f);
  save("plot_frame_pic_sun_10deg.png", px);
  EXPECT_GT(at(px, W / 2, H / 2).r, 200) << "the disc at the centre";

  // The sun on the horizon from 30,000 ft, no glare.
  ren.glare_rat = 0;
  atm.vis_sky   = 60 / con.mtrstonm;
  place_sun(34, 0, 56, &psi, &the);
  px = sky(psi, 0, 9144);
  save("plot_frame_pic_sun_horizon.png", px);

  // 30,000 ft over the whole frame: the horizon 3.07 degrees down.
  ren.stars_are_vis = 0;
  flt[0].dob_y      = 9144;
  flt[0].the        = 0;
  WORLD_scene_all_cases();
  save("plot_frame_pic_30000ft.png", test_read_frame(W, H));

  // Aurora at night: a dark sky, looking north 15 degrees up.
  static uint8_t night[16][3];
  for (int r = 0; r < 16; r++) night[r][0] = 4 + r / 2, night[r][1] = 6 + r / 2, night[r][2] = 18 + r;
  load_rows(353, night);
  for (int k = 0; k < 3; k++) skyc.lgt_amb[k] = 0.005f, skyc.fog_col[k] = 0.03f;  // a moonless night
  skyc.view_sig_earth_rat = 1;
  atm.plot_aurora         = 1;
  ren.stars_are_vis       = 1;
  place_sun(34, 180, -20, &psi, &the);
  skyc.lgt_azi_sun_mon_any[1] = 180;
  px = sky(0, 15, 0);
  save("plot_frame_pic_aurora.png", px);
}

// Phase 15 (after the panel background) paints a test pattern where the
// panel would be: the left 128 columns black, then stripes of 64 (grey,
// white, ...).
int paint_pattern_at_15(int phase) {
  if (phase != 15) return 1;
  OGL_setstate(1, 0, 3, 4, 9, 11);
  glDisable(GL_CULL_FACE);
  for (int x = 0; x < 1280; x += 64) {
    const float v = x < 128 ? 0.0f : ((x / 64) % 2 ? 1.0f : 0.5f);
    glColor3f(v, 1 - v, 0.25f);
    glRecti(x, 0, x + 64, 768);
  }
  return 1;
}

TEST_F(SkyPixels, PanelPatternLandsInTheCockpitTextureAtItsScroll) {
  // A window of 1280 x 768 (cockpit scale 1): the copy takes 1024 x 768 from
  // x 128, landing at the panel's scroll, 100 rows up.
  win_.reset();
  ASSERT_NO_FATAL_FAILURE(open_window(1280, 768));
  probe_gl();
  test_reset_textures();
  set_pix_specs(0);
  scratch_dx = scratch_dy = 1024;
  std::memset(scratch_array, 0, 1024 * 1024 * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, 345, TEX_FORMAT_RGBA, "scratch_array-t_3D_cockpit_rgb");
  // The forward view turned aside (the head turned 30 degrees, which the
  // view placement makes the cockpit look): the panel goes onto the 3-D
  // panel quad. The scroll rests at its stop of 100.
  ren.view_type_act   = 1500;
  ren.off_lat_deg     = 30;
  zoom.Pscroll_mode   = 0;  // the top stop (an aircraft load picks the centre one)
  zoom.Pscroll_UP[0]  = 100;
  zoom.Pscroll_pix    = 100;
  TolvP_test_bind_drawing_hook(paint_pattern_at_15);
  WORLD_scene_all_cases();
  TolvP_test_bind_drawing_hook(nullptr);
  std::vector<uint8_t> tex(1024 * 1024 * 4);
  glBindTexture(GL_TEXTURE_2D, tman.ref_dat[345].ogl_num);
  test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
  tman.reset_bind();
  auto red = [&](int x, int y) { return (int)tex[((size_t)y * 1024 + x) * 4]; };
  EXPECT_EQ(red(0, 100), 128) << "texture x 0 is window x 128: the first grey stripe";
  EXPECT_EQ(red(64, 100), 255) << "then the white one";
  EXPECT_EQ(red(1023, 100), 255) << "the last column is window x 1151";
  EXPECT_EQ(red(10, 99), 0) << "below the scroll: untouched";
  EXPECT_EQ(red(10, 100 + 767), 128) << "the window's top row";
  EXPECT_EQ(red(10, 100 + 768), 0) << "above it: untouched";
  zoom.Pscroll_pix   = 0;
  zoom.Pscroll_UP[0] = 0;
}

// ---------------------------------------------------------------------------
// The view placement's pixels: the horizon at the panel's view centre
// ---------------------------------------------------------------------------

// The plug-ins skip the flat panel (phase 13 answered false): the world
// behind it is what these tests look at.
int no_flat_panel(int phase) { return phase != 13; }

class ViewPixels : public SkyPixels {
protected:
  void SetUp() override {
    SkyPixels::SetUp();
    TolvP_test_bind_drawing_hook(no_flat_panel);
    zoom = zoom_class{};
    zoom_test_reset_statics();
    ren.FOV           = 45.0f;
    ren.view_type_act = 1500;
    mnw.x_res_now     = W;
    mnw.y_res_now     = H;
    mnw.miss_time     = 10.0f;
    // Level, 2 m above the sea, heading north.
    flt[0].dob_y   = 2.0;
    flt[0].cos_the = flt[0].cos_psi = flt[0].cos_phi = 1.0f;
    // The planet acts on its first call's change by drawing its sphere even
    // out of the far fog, and no terrain here covers it: a first frame
    // spent on that, so the pictures show the sky and the skirt alone.
    frame();
  }
  void TearDown() override {
    zoom = zoom_class{};
    zoom_test_reset_statics();
    SkyPixels::TearDown();
  }
  // The lowest row of the centre column, from the bottom, that is no longer
  // the skirt: where the sky begins.
  static int sky_starts(const std::vector<uint8_t>& px) {
    for (int y = 0; y < H; y++)
      if (!near(at(px, W / 2, y), skirt(), 20)) return y;
    return H;
  }
};

// The panel's view centre c = (HUD_ctr_y - Pscroll_pix) xy_scale_coc rows
// from the bottom: 300 - 40 = 260. At 2 m the horizon dips 0.05 degrees (1
// px at the focal length 512 / tan 22.5 = 1236 px) and the skirt fades over
// the first degree above it, 22 px: sky from 30 px above c, skirt from 10
// px below. One look-down press (5 degrees) moves it up by 1236 tan 5 =
// 108 px.
TEST_F(ViewPixels, HorizonAtThePanelCentreAndLookDown) {
  for (float& c : veh[0].HUD_ctr_y) c = 300.0f;
  zoom.Pscroll_mode = 3;  // no stop: the scroll stays where it is
  zoom.Pscroll_pix  = 40.0f;
  const int c       = 260;
  std::vector<uint8_t> px = frame();
  save("view_pixels_1500.png", px);
  for (int x : {0, 300, W / 2, W - 1}) {
    for (int y = c + 31; y < H; y += 9) EXPECT_FALSE(near(at(px, x, y), skirt(), 20)) << "sky at " << x << "," << y;
    for (int y = 0; y < c - 10; y += 9) EXPECT_TRUE(near(at(px, x, y), skirt(), 2)) << "skirt at " << x << "," << y;
  }
  const int before = sky_starts(px);
  EXPECT_NEAR(before, c, 30);
  zoom.poke_view(1501);
  for (int i = 0; i < 300; i++) zoom.update_per_frame();
  px = frame();
  save("view_pixels_1500_lookdown.png", px);
  EXPECT_NEAR(sky_starts(px) - before, 108, 3);
}

// Straight down from 2 m over the sea: the sea (the skirt, with no water
// drawn yet) fills the view to its top rows.
TEST_F(ViewPixels, DownViewShowsTheSea) {
  zoom.poke_view(1514);
  std::vector<uint8_t> px = frame();
  save("view_pixels_1514.png", px);
  for (int y = H - 20; y < H; y += 4)
    for (int x : {0, W / 2, W - 1}) EXPECT_TRUE(near(at(px, x, y), skirt(), 2)) << x << "," << y;
}

}  // namespace plot_frame_test
