// The two-dimensional overlay and the replay controls: which steps draw in
// which state (through the overlay's recording hook), the mouse they take,
// the fade's end points, and their pixels on an offscreen window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "nav/1_map.h"
#include "nav/hl_least_nav.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/0_plot_utils.h"
#include "render/2_plot_frame.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "shell/widget_test_support.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace overlay_test {

// The palette as the process had it, put back when the keeper goes: the
// cases below fill entries of their own, and other suites rely on theirs.
struct PaletteKeeper {
  float saved[COL_RGB_COUNT][3];
  PaletteKeeper() { std::memcpy(saved, col_rgb, sizeof saved); }
  ~PaletteKeeper() { std::memcpy(col_rgb, saved, sizeof saved); }
};


constexpr int kW = 1024, kH = 768;
constexpr float Y = (float)kH;

struct Note {
  std::string what;
  float       x, y;
};
std::vector<Note>& notes() {
  static std::vector<Note> n;
  return n;
}
void record(const char* what, float x, float y) { notes().push_back({what, x, y}); }

int& phase19_answer() {
  static int a = 1;
  return a;
}
std::vector<int>& phases_sent() {
  static std::vector<int> p;
  return p;
}
int hook(int phase) {
  phases_sent().push_back(phase);
  return phase == 19 ? phase19_answer() : 1;
}

int count(const char* what) {
  int n = 0;
  for (const Note& k : notes()) n += k.what == what;
  return n;
}
bool has(const char* what) { return count(what) > 0; }

class Overlay : public OffscreenGL {
protected:
  void SetUp() override {
    keep_ = std::make_unique<PaletteKeeper>();
    test_reset_records();
    set_unit_factors();  // con's factors, as the program sets them at start-up
    WORLD_overlay_test_reset();
    SYS_test_rand_reset();
    ASSERT_NO_FATAL_FAILURE(open_gl(kW, kH));
    ren.view_type_act = 1517;  // outside: the aim point is the window centre
    mnw.prd_FM        = 0.02f;
    mnw.has_joy       = 1;  // no yoke cross unless a case asks for it
    stg.draw_gload    = 1;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1.0f, 1.0f, 1.0f);
    OGL_assigncolor(11, 0, 0, 0);
    for (int t = 0; t < STL_TEXTS; t++) stl.text[t].clear();
    for (int t : {377, 378, 379, 380, 381, 382, 383, 384, 565, 566, 567, 568, 569, 570, 571})
      stl.text[t] = "LINE " + std::to_string(t);
    phase19_answer() = 1;
    phases_sent().clear();
    notes().clear();
    TolvP_test_bind_drawing_hook(hook);
    WORLD_overlay_test_record(record);
  }
  void TearDown() override {
    WORLD_overlay_test_record(nullptr);
    TolvP_test_bind_drawing_hook(nullptr);
    WORLD_overlay_test_reset();
    pat.mark.clear();
    close_gl();
    test_reset_records();
    keep_.reset();
  }
  static void frame() {
    notes().clear();
    phases_sent().clear();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    WORLD_scene_2d_overlay();
  }
  std::unique_ptr<PaletteKeeper>   keep_;
};

// ---------------------------------------------------------------------------
// Which panels show, and which yield
// ---------------------------------------------------------------------------
TEST_F(Overlay, PanelsYieldToEarlierOnes) {
  struct Case {
    const char*              note;
    int                      replay, movie, text_disp, checklist, atc_menu, typing, data;
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {"replay hides all but the message line", 5, 0, 1, 1, 1, 1, 1, {"replay_controls", "message"},
       {"line", "text_display", "checklist", "atc_menu", "data"}},
      {"a movie in progress shows no controls", 5, 1, 0, 0, 0, 0, 1, {"line", "data"}, {"replay_controls"}},
      {"text display over checklist", 0, 0, 1, 1, 0, 0, 1, {"text_display", "line"},
       {"checklist", "atc_menu", "data"}},
      {"checklist hides ATC and data", 0, 0, 0, 1, 1, 0, 1, {"checklist"}, {"atc_menu", "data"}},
      {"ATC menu hides data", 0, 0, 0, 0, 1, 0, 1, {"atc_menu"}, {"data"}},
      {"ATC menu hidden by the text display still hides data", 0, 0, 1, 0, 1, 0, 1, {"text_display"},
       {"atc_menu", "data"}},
      {"nothing up: data rows", 0, 0, 0, 0, 0, 0, 1, {"data", "line"}, {"checklist"}},
  };
  for (const Case& c : cases) {
    mnw.replay_mode    = c.replay;
    mnw.movie_in_prog  = c.movie;
    stl.has_text_disp  = stl.show_text_disp = (int8_t)c.text_disp;
    stl.has_checklist  = stl.show_checklist = (int8_t)c.checklist;
    atc.menu_up        = c.atc_menu;
    mnw.typing_message = c.typing;
    mnw.Breal[7]       = c.data;
    mnw.paused         = 1;
    frame();
    for (const char* w : c.shown) EXPECT_TRUE(has(w)) << c.note << ": " << w;
    for (const char* w : c.hidden) EXPECT_FALSE(has(w)) << c.note << ": " << w;
  }
}

TEST_F(Overlay, PluginAnsweringZeroLeavesStaticAndFade) {
  phase19_answer()    = 0;
  mnw.replay_mode     = 5;
  ren.sunglasses_on   = 1;
  stg.warn_text       = 1;
  mnw.track_net       = 1;
  ren.night_vision_on = 1;
  ren.glare_rat       = 0.5f;
  mnw.mouse_clicked   = 1;
  mnw.mx              = 512 + 41;
  mnw.my              = Y - 35;
  frame();
  EXPECT_EQ(phases_sent(), (std::vector<int>{19, 20}));
  ASSERT_EQ(notes().size(), 2u);
  EXPECT_EQ(notes()[0].what, "static");
  EXPECT_EQ(notes()[1].what, "fade");
  EXPECT_EQ(mnw.replay_mode, 5) << "no mouse taken";
}

TEST_F(Overlay, ChecklistArrowsStepAndSpeakWithinTheList) {
  stl.has_checklist = stl.show_checklist = 1;
  for (int i = 0; i < 4; i++) stl.buff_checklist[i] = "check " + std::to_string(i);
  msc.checklist_max = 3;
  // The box at (200, 560) on a 1024 x 768 canvas: back arrow 208 to 218,
  // forward 219 to 229, rows 608 to 618.
  struct Case {
    const char* note;
    int         now;
    float       mx, my;
    int         want;
  } cases[] = {
      {"back on line 0 keeps 0", 0, 210, 610, 0},
      {"forward on the last keeps it", 3, 225, 610, 3},
      {"forward", 1, 219, 618, 2},
      {"back", 2, 218, 608, 1},
      {"below the arrows", 2, 218, 607, 2},
  };
  for (const Case& c : cases) {
    msc.checklist_now  = c.now;
    stl.verbal_string  = "";
    mnw.mouse_clicked  = 1;
    mnw.mx             = c.mx;
    mnw.my             = c.my;
    frame();
    EXPECT_EQ(msc.checklist_now, c.want) << c.note;
    const bool stepped = c.my >= 608;
    EXPECT_EQ(stl.verbal_string, stepped ? "check " + std::to_string(c.want) : "") << c.note << ": spoken again";
  }
  // Under a text display the arrows take no clicks.
  stl.has_text_disp = stl.show_text_disp = 1;
  msc.checklist_now = 1;
  mnw.mx            = 225;
  mnw.my            = 610;
  frame();
  EXPECT_EQ(msc.checklist_now, 1);
}

TEST_F(Overlay, WarningAndStatusLinesInOrderAndPlace) {
  stg.warn_text     = 1;
  mnw.track_net     = mnw.disk_out = 1;
  stg.over_g        = stg.over_vne = stg.over_vfe = stg.over_vle = 1;
  stg.cat_waiting   = stg.tow_waiting = stg.tow_inprog = 1;
  stg.win_waiting   = stg.win_inprog = stg.car_inprog = 1;
  mnw.paused        = 1;
  veh[0].gear.resize(10);
  veh[0].gear[3].gear_type   = 1;
  flt[0].fail_stat[346 + 3]  = FAIL_STAT_FAILED;
  veh[0].num_engines         = 2;
  flt[0].engn.resize(8);
  flt[0].engn[1].carb_ice    = 0.02f;
  frame();
  std::vector<Note> lines;
  for (const Note& n : notes())
    if (n.what == "line") lines.push_back(n);
  const int   want_text[] = {377, 378, 379, 384, 380, 381, 382, 383, 565, 566, 567, 568, 569, 570, 571};
  const float want_y[]    = {30, 40, 50, 60, 70, 80, 90, 100, 50, 60, 70, 80, 90, 100, 110};
  ASSERT_EQ(lines.size(), 15u);
  for (int i = 0; i < 15; i++) {
    EXPECT_EQ(lines[i].x, (float)want_text[i]) << i;
    EXPECT_EQ(lines[i].y, Y - want_y[i]) << i;
  }
  // Without the preference only the status lines; a gear slot of type 0
  // never raises the tyre warning; carburettor ice only above 0.01.
  stg.warn_text = 0;
  frame();
  EXPECT_EQ(count("line"), 7);
  stg.warn_text            = 1;
  mnw.track_net = mnw.disk_out = 0;
  stg.over_g = stg.over_vne = stg.over_vfe = stg.over_vle = 0;
  veh[0].gear[3].gear_type = 0;
  flt[0].engn[1].carb_ice  = 0.01f;
  frame();
  EXPECT_EQ(count("line"), 7);
}

TEST_F(Overlay, AimCrossesAndIconByViewAndController) {
  struct Case {
    const char* note;
    int         view, has_joy, mouse_is_joy;
    int         crosses, boxes, icons;
  } cases[] = {
      {"free camera: icon and one cross", 1542, 0, 1, 1, 0, 1},
      {"joystick: nothing", 1517, 1, 0, 0, 0, 0},
      {"mouse yoke: box and its cross", 1517, 0, 1, 1, 1, 0},
      {"keys: the yoke cross", 1517, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    ren.view_type_act = c.view;
    ren.final_psi     = 123.0f;
    mnw.has_joy       = c.has_joy;
    mnw.mouse_is_joy  = c.mouse_is_joy;
    mnw.YK_roll       = 0.5f;
    mnw.YK_ptch       = 0.25f;
    frame();
    EXPECT_EQ(count("aim_cross"), c.crosses) << c.note;
    EXPECT_EQ(count("yoke_box"), c.boxes) << c.note;
    EXPECT_EQ(count("plot_icon"), c.icons) << c.note;
    if (c.icons) EXPECT_EQ(notes()[1].x, 123.0f) << "the icon along final_psi";
    if (!c.has_joy && !c.mouse_is_joy) {
      // (512 + 100 x 0.5, 384 - 100 x 0.25)
      EXPECT_EQ(notes()[0].x, 562.0f);
      EXPECT_EQ(notes()[0].y, 359.0f);
    }
  }
}

TEST_F(Overlay, HeadUpDisplayGlassFirstInItsViewsOnly) {
  for (int s = 0; s < VEH_INS; s++) veh[0].ins_type[s] = -1;
  veh[0].ins_type[2]  = 485;  // a symbol before the glass
  veh[0].ins_type[7]  = 479;
  veh[0].ins_type[9]  = 498;
  veh[0].ins_type[11] = 499;  // not the head-up display's
  ren.hud_brt         = 0.4f;
  for (int view : {1500, 1525, 1517, 1526}) {
    OGL_assigncolor(43, 1, 1, 1);
    ren.view_type_act = view;
    frame();
    std::vector<float> slots;
    for (const Note& n : notes())
      if (n.what == "HUD_reg_plot") slots.push_back(n.x);
    if (view == 1500 || view == 1525) {
      EXPECT_EQ(slots, (std::vector<float>{7, 2, 9})) << view;
      EXPECT_FLOAT_EQ(col_rgb[43][0], 0.4f) << view;
      EXPECT_EQ(ins_size, 1.0f);
    } else {
      EXPECT_TRUE(slots.empty()) << view;
      EXPECT_FLOAT_EQ(col_rgb[43][0], 1.0f) << view;
    }
  }
}

// ---------------------------------------------------------------------------
// The fade
// ---------------------------------------------------------------------------
TEST_F(Overlay, FadeTargetsAndRates) {
  struct Case {
    const char* note;
    float       g, cabin_ft;
    int         press;
    float       red, black, o2;  // after one frame from 0, by hand: target x 0.02 (oxygen x 0.002)
  } cases[] = {
      {"-2.5 g: no red-out", -2.5f, 0, 0, 0, 0, 0},
      {"-3.5 g: full red-out target", -3.5f, 0, 0, 0.02f, 0, 0},
      {"-3 g: half", -3.0f, 0, 0, 0.01f, 0, 0},
      {"7 g: no black-out", 7.0f, 0, 0, 0, 0, 0},
      {"10 g: full", 10.0f, 0, 0, 0, 0.02f, 0},
      {"12,500 ft: no hypoxia", 1.0f, 12500, 1, 0, 0, 0},
      {"15,000 ft: full, a tenth the rate", 1.0f, 15000, 1, 0, 0, 0.002f},
      {"no pressurisation controls: kept", 1.0f, 15000, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    WORLD_overlay_test_reset();
    flt[0].g_nrml              = c.g;
    stg.cabin_alt_act_ft       = c.cabin_ft;
    veh[0].has_press_controls  = c.press;
    frame();
    float f[4];
    WORLD_overlay_test_fades(f);
    EXPECT_NEAR(f[0], c.red, 1e-6) << c.note;
    EXPECT_NEAR(f[1], c.black, 1e-6) << c.note;
    EXPECT_NEAR(f[2], c.o2, 1e-6) << c.note;
  }
}

TEST_F(Overlay, FadeOffAndFirstFrameKeepOnlyGlare) {
  flt[0].g_nrml   = 12.0f;
  ren.glare_rat   = 0.4f;
  stg.draw_gload  = 0;
  frame();
  float f[4];
  WORLD_overlay_test_fades(f);
  EXPECT_EQ(f[0] + f[1] + f[2], 0.0f);
  EXPECT_FLOAT_EQ(f[3], 0.3f);  // 0.75 x 0.4
  ASSERT_TRUE(has("fade"));
  stg.draw_gload       = 1;
  mnw.first_miss_cycle = 1;
  frame();
  WORLD_overlay_test_fades(f);
  EXPECT_EQ(f[1], 0.0f);
  // A sum of 0.01 or less draws nothing; above 1, alpha 1 and the shares.
  mnw.first_miss_cycle = 0;
  ren.glare_rat        = 0.0133f;  // 0.75 x 0.0133 = 0.009975
  flt[0].g_nrml        = 1.0f;
  frame();
  EXPECT_FALSE(has("fade"));
  ren.glare_rat = 1.0f;  // 0.75
  for (int i = 0; i < 400; i++) flt[0].g_nrml = -6.0f, frame();
  ASSERT_TRUE(has("fade"));
  const Note& n = notes().back();
  EXPECT_FLOAT_EQ(n.x, 1.0f);
  EXPECT_FLOAT_EQ(n.y, 1.0f) << "(red + glare) / 1, clamped";
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------
// A known picture: a horizontal ramp of greys with colour in it.
void draw_known_picture() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glBegin(GL_QUADS);
  glColor3f(0.2f, 0.6f, 1.0f);
  glVertex2f(0, 0);
  glVertex2f(0, (float)kH);
  glColor3f(1.0f, 0.8f, 0.1f);
  glVertex2f((float)kW, (float)kH);
  glVertex2f((float)kW, 0);
  glEnd();
}

TEST_F(Overlay, SunglassesDarkenEveryPixelToFourFifths) {
  glClear(GL_COLOR_BUFFER_BIT);
  draw_known_picture();
  const std::vector<uint8_t> before = test_read_frame(kW, kH);
  draw_known_picture();
  ren.sunglasses_on = 1;
  WORLD_scene_2d_overlay();
  const std::vector<uint8_t> after = test_read_frame(kW, kH);
  EXPECT_TRUE(test_write_build_png("overlay_sunglasses.png", kW, kH, after));
  int bad = 0;
  for (size_t i = 0; i < after.size(); i += 4)
    for (int c = 0; c < 3; c++) bad += std::abs((int)after[i + c] - (int)std::lround(0.8 * before[i + c])) > 2;
  EXPECT_EQ(bad, 0);
}

TEST_F(Overlay, BlackOutAndRedOutPixels) {
  // 12 g for 300 frames at 0.02 s: 1 - 0.98^300 of the way, all but black.
  for (int i = 0; i < 300; i++) {
    draw_known_picture();
    flt[0].g_nrml = 12.0f;
    WORLD_scene_2d_overlay();
  }
  std::vector<uint8_t> px = test_read_frame(kW, kH);
  EXPECT_TRUE(test_write_build_png("overlay_blackout.png", kW, kH, px));
  int over = 0;
  for (size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; c++) over += px[i + c] > 2;
  EXPECT_EQ(over, 0);
  WORLD_overlay_test_reset();
  for (int i = 0; i < 300; i++) {
    draw_known_picture();
    flt[0].g_nrml = -5.0f;
    WORLD_scene_2d_overlay();
  }
  px = test_read_frame(kW, kH);
  EXPECT_TRUE(test_write_build_png("overlay_redout.png", kW, kH, px));
  int not_red = 0;
  for (size_t i = 0; i < px.size(); i += 4) not_red += !(px[i] > 250 && px[i + 1] < 3 && px[i + 2] < 3);
  EXPECT_EQ(not_red, 0);
}

// The aircraft icon: 225 square pixels in the aircraft's proportions, its
// length along the heading; an aircraft without a size a 30 x 30 square.
TEST_F(Overlay, AircraftIconKeepsProportionsAlongTheHeading) {
  const uint8_t white[4 * 4 * 4] = {
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  constexpr int kSlot = 278;
  glBindTexture(GL_TEXTURE_2D, kSlot);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  tman.ref_dat.resize(kSlot + 1);
  tman.ref_dat[kSlot].load_type = -100;
  tman.ref_dat[kSlot].ogl_num   = kSlot;
  tman.ref_dat[kSlot].tex_mode  = GL_RGBA;
  tman.reset_bind();
  const float span0 = veh[0].size_x, len0 = veh[0].size_z;
  // Span 10 m, length 40 m: half-width 15 x sqrt(1/4) = 7.5 px, half-length 30 px.
  veh[0].size_x = 10.0f;
  veh[0].size_z = 40.0f;
  constexpr int cx = 512, cy = 384;
  struct Case {
    float heading;
    int   lit[2][2];   // (dx, dy) from the centre inside the icon
    int   dark[2][2];  // and outside it
  } cases[] = {
      {0.0f, {{0, 25}, {0, -25}}, {{25, 0}, {-12, 0}}},
      {90.0f, {{25, 0}, {-25, 0}}, {{0, 25}, {0, -12}}},
  };
  auto px = [](const std::vector<uint8_t>& f, int x, int y) { return f[(size_t)(y * kW + x) * 4 + 1]; };
  std::vector<uint8_t> f;  // one buffer for every case's frame
  for (const Case& c : cases) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    plot_icon((float)cx, 24, (float)cy, 0, c.heading, 51);
    test_read_frame_into(f, kW, kH);
    for (const auto& d : c.lit) EXPECT_GT(px(f, cx + d[0], cy + d[1]), 200) << c.heading << " " << d[0] << "," << d[1];
    for (const auto& d : c.dark) EXPECT_LT(px(f, cx + d[0], cy + d[1]), 20) << c.heading << " " << d[0] << "," << d[1];
  }
  // Without a real size the silhouette is a 30 x 30 square.
  for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    veh[0].size_x = bad;
    glClear(GL_COLOR_BUFFER_BIT);
    plot_icon((float)cx, 24, (float)cy, 0, 0.0f, 51);
    test_read_frame_into(f, kW, kH);
    EXPECT_GT(px(f, cx + 12, cy + 12), 200) << bad;
    EXPECT_LT(px(f, cx + 18, cy), 20) << bad;
    EXPECT_LT(px(f, cx, cy + 18), 20) << bad;
  }
  veh[0].size_x = span0;
  veh[0].size_z = len0;
  glDeleteTextures(1, (const GLuint*)&kSlot);
}

// ---------------------------------------------------------------------------
// Replay controls
// ---------------------------------------------------------------------------
class Replay : public Overlay {
protected:
  void SetUp() override {
    Overlay::SetUp();
    mnw.replay_mode = 5;
    pat.lotime      = 0.0f;
    pat.hitime      = 1000.0f;
    pat.mark.clear();
  }
};

TEST_F(Replay, BarOutlineInTheTextColour) {
  OGL_assigncolor(41, 1.0f, 0.5f, 0.0f);
  frame();
  const std::vector<uint8_t> px = test_read_frame(kW, kH);
  EXPECT_TRUE(test_write_build_png("replay_controls.png", kW, kH, px));
  // The bar's frame at (8, Y - 58), 1008 x 3: its bottom and top rows.
  for (int row : {kH - 58, kH - 56}) {
    int bad = 0;
    for (int x = 8; x <= 1015; x++) {
      const uint8_t* p = &px[((size_t)row * kW + x) * 4];
      // The knob at 10 crosses the bar there in the same colour.
      bad += !(p[0] == 255 && std::abs(p[1] - 128) <= 1 && p[2] == 0);
    }
    EXPECT_EQ(bad, 0) << "row " << row;
  }
}

TEST_F(Replay, DragOnTheBarMapsIntoTheRange) {
  struct Case {
    const char* note;
    float       lo, hi, mx, my;
    float       want;
  } cases[] = {
      {"middle of the bar", 0, 1000, 511.5f, Y - 60, 500},  // A 10, B 1013: (511.5 - 10) / 1003 x 1000
      {"left of A", 100, 200, 3, Y - 60, 100},
      {"right of B", 100, 200, 1020, Y - 60, 200},
      {"equal range: the mean", 50, 50, 700, Y - 48, 50},
      {"above the band", 0, 1000, 512.5f, Y - 47, -1},
      {"not-a-number range", std::numeric_limits<float>::quiet_NaN(), 1000, 512.5f, Y - 60, -1},
      {"infinite range", 0, std::numeric_limits<float>::infinity(), 512.5f, Y - 60, -1},
      // hi - lo overflows to infinity: no time is picked.
      {"range wider than the float's span", -3e38f, 3e38f, 10, Y - 60, -1},
  };
  for (const Case& c : cases) {
    pat.lotime       = c.lo;
    pat.hitime       = c.hi;
    mnw.totl_time    = -1;
    mnw.now_dragging = 1;
    mnw.mx           = c.mx;
    mnw.my           = c.my;
    frame();
    EXPECT_NEAR(mnw.totl_time, c.want, 1e-3) << c.note;
  }
}

TEST_F(Replay, MarkLabelsStackAndStayOnTheBar) {
  // Three marks close together, a fourth far off; one at each end.
  pat.mark = {{100, "AAAA"}, {101, "BBBB"}, {102, "CCCC"}, {600, "DDDD"}, {0, "LEFT END"}, {1000, "RIGHT END"}};
  mnw.now_dragging = 1;
  mnw.mx           = -1000;  // off every label
  mnw.my           = -1000;
  frame();
  std::vector<Note> marks;
  for (const Note& n : notes())
    if (n.what == "mark") marks.push_back(n);
  ASSERT_EQ(marks.size(), 6u);
  EXPECT_EQ(marks[0].y, Y - 78);
  EXPECT_EQ(marks[1].y, Y - 90);
  EXPECT_EQ(marks[2].y, Y - 102);
  EXPECT_EQ(marks[3].y, Y - 78);
  EXPECT_EQ(marks[4].x, 8.0f) << "left end at L";
  // The right label ends at R = 1016: its left is R minus its width.
  float w = 0;
  for (char c : std::string("RIGHT END")) w += chr_dx(c);
  EXPECT_EQ(marks[5].x, 1016.0f - (int)w);
}

TEST_F(Replay, MarkDragJumpsToItsTimeAndBadMarksAreSkipped) {
  pat.mark = {{500, "MID"}, {std::numeric_limits<float>::quiet_NaN(), "NAN"},
              {std::numeric_limits<float>::infinity(), "INF"}};
  mnw.now_dragging = 1;
  mnw.mx           = 511;
  mnw.my           = Y - 72;  // in the label (Y - 78 to Y - 66): the bar takes it first, the mark last
  mnw.totl_time    = 10;
  frame();
  EXPECT_EQ(mnw.totl_time, 500.0f);
  EXPECT_EQ(count("mark"), 1);
  EXPECT_TRUE(std::isfinite(mnw.totl_time));
}

// A timeline whose start or end time is no number puts no mark on the bar,
// and no mark's time reaches the clock, however finite the marks' times.
TEST_F(Replay, MarksOnATimelineWithoutANumberAreSkipped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float       lo, hi;
    const char* note;
  } cases[] = {{nan, 1000, "start not a number"}, {0, nan, "end not a number"}, {nan, nan, "neither a number"}};
  for (const auto& c : cases) {
    pat.lotime       = c.lo;
    pat.hitime       = c.hi;
    pat.mark         = {{500, "MID"}, {0, "START"}, {1000, "END"}};
    mnw.now_dragging = 1;
    mnw.totl_time    = 10;
    for (float mx : {-100000.0f, 10.0f, 511.0f, 1013.0f}) {
      mnw.mx = mx;
      mnw.my = Y - 72;  // in a label's band, below the bar's
      frame();
      EXPECT_EQ(count("mark"), 0) << c.note << " at " << mx;
      EXPECT_EQ(mnw.totl_time, 10.0f) << c.note << " at " << mx;
    }
  }
}

// The button counts on the bar and on a mark's label in every frame in which
// it was down: the press, the frames it is held and the frame of the release
// (a click whose press and release arrive within one frame has no held frame).
TEST_F(Replay, ButtonCountsInEveryFrameItWasDown) {
  pat.mark = {{200, "MARK"}};  // label around column 210, rows Y - 78 to Y - 66
  const struct Case {
    const char* note;
    int         clicked, dragging, lifted;
    float       mx, my, want;
  } cases[] = {
      {"a click within one frame on the bar", 1, 0, 1, 511.5f, Y - 60, 500},
      {"the frame a drag on the bar is released", 0, 0, 1, 511.5f, Y - 60, 500},
      {"the press on the bar", 1, 1, 0, 511.5f, Y - 60, 500},
      {"a click within one frame on a mark's label", 1, 0, 1, 210, Y - 76, 200},
      {"no button this frame", 0, 0, 0, 511.5f, Y - 60, -1},
  };
  for (const Case& c : cases) {
    mnw.totl_time     = -1;
    mnw.mouse_clicked = c.clicked;
    mnw.now_dragging  = c.dragging;
    mnw.mouse_lifted  = c.lifted;
    mnw.mx            = c.mx;
    mnw.my            = c.my;
    frame();
    EXPECT_NEAR(mnw.totl_time, c.want, 1e-3) << c.note;
  }
}

TEST_F(Replay, ButtonsSetTheModeFromTheNextFrame) {
  const float dx[9] = {-84, -64, -41, -23, 0, 23, 41, 64, 84};
  for (int i = 1; i <= 9; i++) {
    mnw.replay_mode   = 5;
    mnw.mouse_clicked = 1;
    mnw.mx            = 512 + dx[i - 1];
    mnw.my            = Y - 35 - 10;  // the edge counts
    frame();
    EXPECT_EQ(mnw.replay_mode, i);
  }
  mnw.mouse_clicked = 1;
  mnw.mx            = 512 + 52;  // between 41 + 10 and 64 - 10
  mnw.my            = Y - 35;
  mnw.replay_mode   = 7;
  frame();
  EXPECT_EQ(mnw.replay_mode, 7);
}

TEST_F(Replay, ReadoutOfSeventyFiveAndAHalfSeconds) {
  mnw.totl_time = 75.5f;
  frame();
  std::vector<Note> r;
  for (const Note& n : notes())
    if (n.what == "readout") r.push_back(n);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].x, 1.0f);
  EXPECT_EQ(r[0].y, 15.5f);
}


// The clock label as a person reads it off the frame, drawn with the
// interface's own font: every field in its range, the seconds' point in a
// cell of its own. The recorded range 0 to 1000 s keeps the knob away from
// the label (at its left end for the times below 0, its right end above
// 1000 s, and at 86 and 664 for the two times inside).
TEST_F(Replay, ClockLabelReadsEveryFieldInItsRange) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  const std::string saved_app = app_path;
  set_resource_paths(test_app_folder().c_str());
  widget_test_load_interface();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct Case {
    float       t;
    const char* label;
    const char* note;
  } cases[] = {
      {0.0f, "00:00.00", "the start"},
      {75.5f, "01:15.50", "a minute and a quarter"},
      {651.69f, "10:51.69", "the seconds' point reads: not 10:5169"},
      {59.996f, "01:00.00", "rounded before it is split: not 00:60.00"},
      {3599.994f, "59:59.99", "the last hundredth below the hour"},
      {3599.996f, "1:00:00", "rounds to the hour: hours, minutes and seconds"},
      {3723.4f, "1:02:03", "an hour, two minutes and three seconds"},
      {36000.0f, "10:00:00", "ten hours"},
      {3.5e8f, "97222:13:20", "a replay file's time of 97,222 hours"},
      {-5.25f, "-00:05.25", "a replay file's time below zero"},
      {4e8f, "--:--.--", "beyond 100,000 hours"},
      {nan, "--:--.--", "not a number"},
      {inf, "--:--.--", "infinite"},
  };
  for (const Case& c : cases) {
    mnw.totl_time = c.t;
    frame();
    const std::vector<uint8_t> px  = test_read_frame(kW, kH);
    const int                  ink[3] = {(int)std::lround(col_rgb[41][0] * 255), (int)std::lround(col_rgb[41][1] * 255),
                                         (int)std::lround(col_rgb[41][2] * 255)};
    const std::string read = test_read_mono_text(400, 624, (int)Y - 50, "0123456789:.-", [&](int x, int y) {
      const uint8_t* p = &px[((size_t)y * kW + x) * 4];
      return std::abs(p[0] - ink[0]) <= 2 && std::abs(p[1] - ink[1]) <= 2 && std::abs(p[2] - ink[2]) <= 2;
    });
    EXPECT_EQ(read, c.label) << c.note << " (" << c.t << " s)";
  }
  g_OGL_inited = 0;
  set_resource_paths(saved_app.c_str());
}

// ---------------------------------------------------------------------------
// No heap per frame
// ---------------------------------------------------------------------------
TEST_F(Overlay, NoHeapAllocationPerFrameInEitherPass) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  WORLD_overlay_test_record(nullptr);  // the recorder's own vector would count
  pat.lotime = 0;
  pat.hitime = 100;
  pat.mark   = {{10, "TAKEOFF"}, {11, "GEAR UP"}, {12, "FLAPS UP"}, {80, "LANDING"}};
  stg.warn_text = 1;
  mnw.track_net = mnw.disk_out = 1;
  stg.over_g = stg.over_vne = 1;
  mnw.paused = 1;
  std::strcpy(net.str_mess_snd, "hello");
  stl.buff_text_disp = "A text display of some length, wrapped at the box's width.";
  stl.buff_checklist[0] = "Fuel pump: on";
  msc.checklist_max     = 0;
  stl.verbal_string     = "Cleared for takeoff";
  stl.verbal_timeout    = 1e9f;
  stg.text_out          = 1;
  ren.sunglasses_on = ren.night_vision_on = 1;
  ren.glare_rat     = 0.3f;
  flt[0].g_nrml     = 8.0f;
  flt[0].ind_v_kts[0] = 150;
  flt[0].V_msc        = 50;
  flt[0].cos_beta     = 1;
  veh[0].yawstring_x = veh[0].yawstring_y = 300;
  struct Setting {
    const char* note;
    int         replay, text_disp, checklist;
  } settings[] = {{"replay", 5, 0, 0}, {"text display", 0, 1, 0}, {"checklist", 0, 0, 1}, {"reply window", 0, 0, 0}};
  for (const Setting& c : settings) {
    mnw.replay_mode    = c.replay;
    mnw.typing_message = 1;
    stl.has_text_disp = stl.show_text_disp = (int8_t)c.text_disp;
    stl.has_checklist = stl.show_checklist = (int8_t)c.checklist;
    int64_t before = 0;
    // The driver grows its own buffers over the first frames of a new kind
    // of drawing; the ten after those count.
    for (int f = 0; f < 30; f++) {
      if (f == 20) before = test_alloc_count();
      glClear(GL_COLOR_BUFFER_BIT);
      ren.view_type_act = 1500;
      OGL_windshield_effects(1.0f, 0.5f);
      WORLD_scene_2d_overlay();
    }
    EXPECT_EQ(test_alloc_count() - before, 0) << c.note;
  }
}

}  // namespace overlay_test
