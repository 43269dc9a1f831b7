// KSBD by day in the whole program, for a person to look at and for the few
// pixels only the airport pass gives: the program run in this process on an
// offscreen window in a fresh copy of the app folder with the demo tiles,
// paused, the camera placed by a plug-in camera function (the aircraft moved
// out of sight behind it). From 3,000 ft south-west of the field; from
// runway 06's threshold along the runway (paint, shoulders, distance
// signs); close to the windsock with the beacon beyond, drawn again without
// them; from 3,000 ft again while it snows (pavement white, the land
// around it as it was); and from each end's threshold at a cockpit's
// height, looking at that end's designator (its paint crisp, not smeared).
// Each is read back just before the swap and written as a PNG in the build
// folder.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginSeams.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace airport_pictures_test {

constexpr int W = 1024, H = 768;
constexpr float DEG = 0.01745329252f;

namespace sr = scripted_run;

// The camera the plug-in function hands the program: eye and the point it
// looks at, local metres.
struct Camera {
  float eye[3], at[3];
};
bool   s_cam_on = false;
Camera s_cam{};

int camera_hook(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom) {
  if (!s_cam_on) return 1;
  *x = s_cam.eye[0], *y = s_cam.eye[1], *z = s_cam.eye[2];
  const float dx = s_cam.at[0] - s_cam.eye[0], dy = s_cam.at[1] - s_cam.eye[1], dz = s_cam.at[2] - s_cam.eye[2];
  *heading = std::atan2(dx, -dz) / DEG;
  *pitch   = std::atan2(dy, std::hypot(dx, dz)) / DEG;
  *roll    = 0;
  *zoom    = 1;
  return 0;
}

// What the scenes need of KSBD as the region load built it.
struct Field {
  int   apt = -1;
  float mid[3], thr[3], fx, fz;  // runway middle, runway 06's threshold, along the runway
  float bcn[3], sock[3];
  float sign[3];  // the first distance-remaining sign from runway 06's end, on its left
  // Per end (0: 06, 1: 24): the centre line at the threshold bars' near
  // edge, and the middle of the designator's segment.
  float end_thr[2][3], end_num[2][3];
  bool  ends = false;
};
Field s_field;

// The centre line at cross-section i, into out.
void centre_of(const std::vector<vec_rwy_pol_struct>& pol, size_t i, float* out) {
  for (int k = 0; k < 3; k++) out[k] = 0.5f * (pol[i].xyz[0][k] + pol[i].xyz[1][k]);
}
// Each end's threshold and designator. Segment i (cross-sections i to i + 1)
// carries the paint of cross-section i: thresholds are slots 9 to 14,
// numbers 23 to 94; the far end's are the last of them.
bool find_ends(const std::vector<vec_rwy_pol_struct>& pol, Field& f) {
  int thr[2] = {-1, -1}, num[2] = {-1, -1};
  for (int i = 0; i + 1 < (int)pol.size(); i++) {
    const int t = pol[(size_t)i].tex;
    if (t >= 9 && t <= 14) thr[0] = thr[0] < 0 ? i : thr[0], thr[1] = i;
    if (t >= 23 && t <= 94) num[0] = num[0] < 0 ? i : num[0], num[1] = i;
  }
  if (thr[0] < 0 || num[0] < 0 || thr[1] == thr[0] || num[1] == num[0]) return false;
  centre_of(pol, (size_t)thr[0], f.end_thr[0]);
  centre_of(pol, (size_t)thr[1] + 1, f.end_thr[1]);
  for (int e = 0; e < 2; e++) {
    float a[3], b[3];
    centre_of(pol, (size_t)num[e], a);
    centre_of(pol, (size_t)num[e] + 1, b);
    for (int k = 0; k < 3; k++) f.end_num[e][k] = 0.5f * (a[k] + b[k]);
  }
  return true;
}

bool find_ksbd() {
  for (size_t i = 0; i < vec_apt.size(); i++) {
    const vec_apt_struct& a = vec_apt[i];
    if (std::strncmp(a.apt_id, "KSBD", 5) != 0 || a.rwy.empty() || a.soc.empty()) continue;
    const vec_rwy_struct& r = a.rwy[0];
    if (r.geo_ind < 0 || (size_t)r.geo_ind >= vec_rwy_geo.size()) return false;
    const auto& pol = vec_rwy_geo[(size_t)r.geo_ind].vec_rwy_pol;
    if (pol.empty()) return false;
    const auto &s0 = pol.front(), &sN = pol.back();
    Field&      f  = s_field;
    f.apt          = (int)i;
    for (int k = 0; k < 3; k++) {
      f.thr[k]  = 0.5f * (s0.xyz[0][k] + s0.xyz[1][k]);
      f.mid[k]  = 0.25f * (s0.xyz[0][k] + s0.xyz[1][k] + sN.xyz[0][k] + sN.xyz[1][k]);
      f.bcn[k]  = a.bcn_xyz[k];
      f.sock[k] = a.soc[0].soc_xyz[k];
    }
    f.fx = std::sin(r.psi_true * DEG), f.fz = -std::cos(r.psi_true * DEG);
    // As the airport pass stands it: 3 m past the shoulder (a quarter of the
    // width), 1000 ft plus the end's blast pad from the strip's start.
    double own_ft = 0, far_ft = 0;
    rwy_blast_ft(r.blast, &own_ft, &far_ft);
    const float C = std::cos(r.psi_true * DEG), S = std::sin(r.psi_true * DEG);
    const float off = 3.0f + (r.shoulder ? 0.25f * r.width : 0.0f);
    const float along = (1000.0f + (float)own_ft) * 0.3048f;
    f.sign[0] = s0.xyz[0][0] - off * C + along * f.fx;
    f.sign[1] = s0.xyz[0][1];
    f.sign[2] = s0.xyz[0][2] - off * S + along * f.fz;
    f.ends    = find_ends(pol, f);
    return true;
  }
  return false;
}

struct Scene {
  const char* png;
  bool        snow, no_objects;
};
// From 3,000 ft; from the runway; by the windsock, then the same without
// the beacon and windsocks; by the beacon, with and without; by a distance
// sign; from 3,000 ft in snow, then dry again (the snow's pair: the sky's
// light has settled by then).
const Scene SCENES[] = {{"ksbd_program_day_from_3000ft.png", false, false},
                        {"ksbd_program_from_the_runway.png", false, false},
                        {"ksbd_program_windsock.png", false, false},
                        {"ksbd_program_windsock_without.png", false, true},
                        {"ksbd_program_beacon.png", false, false},
                        {"ksbd_program_beacon_without.png", false, true},
                        {"ksbd_program_distance_sign.png", false, false},
                        {"ksbd_program_snow_from_3000ft.png", true, false},
                        {"ksbd_program_dry_again_from_3000ft.png", false, false},
                        {"ksbd_program_runway_06_designator.png", false, false},
                        {"ksbd_program_runway_24_designator.png", false, false}};
constexpr int SCENE_COUNT = sizeof SCENES / sizeof SCENES[0];

Camera camera_of(int scene) {
  const Field& f = s_field;
  Camera       c{};
  switch (scene) {
  case 0:
  case 7:
  case 8:  // 3 km back along the runway, 1.5 km to its left, 3,000 ft up
    c.eye[0] = f.mid[0] - 3000 * f.fx + 1500 * f.fz;
    c.eye[1] = f.mid[1] + 3000 * 0.3048f;
    c.eye[2] = f.mid[2] - 3000 * f.fz - 1500 * f.fx;
    std::memcpy(c.at, f.mid, sizeof c.at);
    break;
  case 1:  // 20 m before the threshold, 2 m up, along the runway
    c.eye[0] = f.thr[0] - 20 * f.fx, c.eye[1] = f.thr[1] + 2, c.eye[2] = f.thr[2] - 20 * f.fz;
    c.at[0] = f.thr[0] + 3000 * f.fx, c.at[1] = f.thr[1], c.at[2] = f.thr[2] + 3000 * f.fz;
    break;
  case 2:
  case 3: {  // 40 m from the windsock, on the far side from the beacon, looking toward the beacon
    const float dx = f.bcn[0] - f.sock[0], dz = f.bcn[2] - f.sock[2], d = std::hypot(dx, dz);
    c.eye[0] = f.sock[0] - 40 * dx / d, c.eye[1] = f.sock[1] + 4, c.eye[2] = f.sock[2] - 40 * dz / d;
    c.at[0] = f.bcn[0], c.at[1] = f.bcn[1] + 8, c.at[2] = f.bcn[2];
    break;
  }
  case 4:
  case 5: {  // 60 m beyond the beacon from the windsock, looking back at its tower
    const float dx = f.bcn[0] - f.sock[0], dz = f.bcn[2] - f.sock[2], d = std::hypot(dx, dz);
    c.eye[0] = f.bcn[0] + 60 * dx / d, c.eye[1] = f.bcn[1] + 5, c.eye[2] = f.bcn[2] + 60 * dz / d;
    c.at[0] = f.bcn[0], c.at[1] = f.bcn[1] + 9, c.at[2] = f.bcn[2];
    break;
  }
  case 9:
  case 10: {  // at an end's threshold on the centre line, 4 m up (a cockpit's height), looking at its number
    const int e = scene - 9;
    std::memcpy(c.eye, f.end_thr[e], sizeof c.eye);
    c.eye[1] += 4;
    std::memcpy(c.at, f.end_num[e], sizeof c.at);
    break;
  }
  default:  // 30 m before the distance sign, 10 m toward the runway's middle, 2 m up
    c.eye[0] = f.sign[0] - 30 * f.fx - 10 * f.fz, c.eye[1] = f.sign[1] + 2, c.eye[2] = f.sign[2] - 30 * f.fz + 10 * f.fx;
    c.at[0] = f.sign[0], c.at[1] = f.sign[1] + 1, c.at[2] = f.sign[2];
  }
  return c;
}

constexpr int FIRST_FRAME = 90, PER_SCENE = 40;
// The designator scenes come last and change only the camera: a few frames
// each.
constexpr int FIRST_DESIGNATOR = 9, PER_DESIGNATOR = 8;
// The scene drawn at frame 'frame' from FIRST_FRAME; 'last' when it is
// that scene's last frame.
int scene_at(int frame, bool* last) {
  const int plain = FIRST_DESIGNATOR * PER_SCENE;
  if (frame < plain) {
    *last = frame % PER_SCENE == PER_SCENE - 1;
    return frame / PER_SCENE;
  }
  *last = (frame - plain) % PER_DESIGNATOR == PER_DESIGNATOR - 1;
  return FIRST_DESIGNATOR + (frame - plain) / PER_DESIGNATOR;
}

// Whether the picture of frame 'frame' is read: only those frames draw the
// world; the frames between run the rest of the program (paused: the sky's
// light and the weather's colours move with the clock, not with drawing).
bool airport_shot_at(int frame) {
  if (frame < FIRST_FRAME) return false;
  bool last = false;
  return scene_at(frame - FIRST_FRAME, &last) < SCENE_COUNT && last;
}
constexpr int AIRPORT_UNDRAWN = 1 << 20;  // draw_every that draws none until set back to 1

std::vector<std::vector<uint8_t>> s_shots;
bool                               s_found = false, s_typed = false;
float                              s_saved_bcn_lat = 0, s_saved_bcn_lon = 0;
std::vector<vec_soc_struct>        s_saved_soc;

// Sets the weather and the airport's objects a scene asks for, every frame
// (the pause keeps the weather from being set again).
void set_scene(int k) {
  const Scene& sc = SCENES[k];
  con.sl_T_cel    = sc.snow ? -5.0f : 15.0f;
  atm.rain_set    = sc.snow ? 0.5f : 0.0f;
  vec_apt_struct& a = vec_apt[(size_t)s_field.apt];
  if (sc.no_objects) {
    a.bcn_lat = a.bcn_lon = 0;
    a.soc.clear();
  } else {
    a.bcn_lat = s_saved_bcn_lat, a.bcn_lon = s_saved_bcn_lon;
    a.soc     = s_saved_soc;
  }
  s_cam    = camera_of(k);
  s_cam_on = true;
  // The aircraft 400 m behind the camera, out of the picture.
  const float dx = s_cam.at[0] - s_cam.eye[0], dz = s_cam.at[2] - s_cam.eye[2], d = std::hypot(dx, dz);
  flt[0].dob_x = s_cam.eye[0] - 400 * dx / d;
  flt[0].dob_z = s_cam.eye[2] - 400 * dz / d;
}

// Pixels that differ by more than 'by' (sum of the channel differences)
// within the rectangle x0..x1, y0..y1 (from the bottom).
int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int by, int x0 = 0, int y0 = 0,
            int x1 = W - 1, int y1 = H - 1) {
  int n = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const size_t i = ((size_t)y * W + x) * 4;
      n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > by;
    }
  return n;
}
int brightness(const std::vector<uint8_t>& px, int x, int y) {
  const size_t i = ((size_t)y * W + x) * 4;
  return px[i] + px[i + 1] + px[i + 2];
}

// The designator in the middle of its picture, in a band 240 x 21 pixels
// about the middle: the asphalt's brightness (the darkest 30 %), and the
// pixels brighter than 4.2 times that, near the paint's own. Strokes a few
// texels wide reach it across the glyphs; strokes filtered down to a texel
// or less blend into a grey smear that few pixels lift so far (images 128
// across, loaded at the quarter size: 66 and 6 pixels for 6 and 24; 256
// across: 152 and 275).
struct Band {
  int asphalt = 0, paint = 0;
};
Band designator_band(const std::vector<uint8_t>& px) {
  std::vector<int> v;
  for (int y = H / 2 - 10; y <= H / 2 + 10; y++)
    for (int x = W / 2 - 120; x < W / 2 + 120; x++) v.push_back(brightness(px, x, y));
  std::sort(v.begin(), v.end());
  Band b;
  b.asphalt = v[v.size() * 30 / 100];
  for (int q : v) b.paint += q * 10 > b.asphalt * 42;
  return b;
}

TEST(AirportPictures, KsbdByDayAtTheSockAndInSnow) {
  AppFolder app(AppFolder::DEMO_TILES);
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(W, H, 0, 1)));
  test_reset_records();
  sr::reset();
  s_shots.clear();
  s_found = s_typed = false;
  s_cam_on          = false;
  SYS_test_reset_input();
  EVENT_test_set_clock(sr::clock);
  EVENT_test_set_before_swap(sr::before_swap);
  TolvP_test_bind_camera_hook(camera_hook);
  sr::s_script = [] {
    sr::s_draw_every = airport_shot_at(sr::s_frame + 1) ? 1 : AIRPORT_UNDRAWN;
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 3) {
      // Noon, clear air: set early, for the sky's colours to settle.
      mnw.use_sys_time = 0;
      mnw.locl_time    = 12 * 3600.0f;
      mnw.zulu_time    = (float)std::fmod((12.0 - flt[0].dob_lon / 15.0) * 3600.0 + 86400.0, 86400.0);
      atm.vis_rep      = 40 * con.nmtomtrs;
    }
    // An outside view (chase, command slot 85): no panel over the picture.
    if (sr::s_frame == FIRST_FRAME - 30) s_typed = press_slot_key(85);
    if (sr::s_frame < FIRST_FRAME) return;
    if (sr::s_frame == FIRST_FRAME) {
      s_found = find_ksbd();
      if (!s_found) {
        close_window();
        return;
      }
      const vec_apt_struct& a = vec_apt[(size_t)s_field.apt];
      s_saved_bcn_lat = a.bcn_lat, s_saved_bcn_lon = a.bcn_lon, s_saved_soc = a.soc;
    }
    bool      last = false;
    const int k    = scene_at(sr::s_frame - FIRST_FRAME, &last);
    if (k >= SCENE_COUNT) {
      close_window();
      return;
    }
    if (last) {
      std::vector<uint8_t> px = test_read_frame(W, H);
      EXPECT_TRUE(test_write_build_png(SCENES[k].png, W, H, px));
      s_shots.push_back(std::move(px));
      if (k + 1 < SCENE_COUNT) set_scene(k + 1);
      return;
    }
    set_scene(k);
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EVENT_test_set_clock(nullptr);
  EVENT_test_set_before_swap(nullptr);
  EVENT_test_set_draw_every(1);
  TolvP_test_bind_camera_hook(nullptr);
  sr::s_script = nullptr;
  s_cam_on = false;

  EXPECT_TRUE(s_typed);
  ASSERT_TRUE(s_found) << "KSBD with a runway and a windsock in the demo region";
  ASSERT_EQ(s_shots.size(), (size_t)SCENE_COUNT);
  const auto &snow = s_shots[7], &day = s_shots[8];
  // The windsock, then the beacon's tower, stand in the middle of their
  // pictures: taking the beacon and windsocks away changes pixels there,
  // and little else.
  for (int k : {2, 4}) {
    const int near_middle = changed(s_shots[k], s_shots[k + 1], 30, W / 2 - 150, H / 2 - 200, W / 2 + 150, H / 2 + 200);
    const int elsewhere   = changed(s_shots[k], s_shots[k + 1], 30) - near_middle;
    EXPECT_GT(near_middle, 300) << SCENES[k].png;
    EXPECT_LT(elsewhere, near_middle / 4) << SCENES[k].png;
    std::printf("%s: %d pixels near the middle, %d elsewhere\n", SCENES[k].png, near_middle, elsewhere);
  }
  // Snow: the runway across the picture's middle turns white; the land
  // around it keeps its colours (the lowest fifth of the picture, nearer
  // than the field).
  int whiter = 0;
  for (int y = H / 2 - 40; y <= H / 2 + 40; y++)
    for (int x = W / 2 - 40; x <= W / 2 + 40; x++) whiter += brightness(snow, x, y) > brightness(day, x, y) + 120;
  const int land_changed = changed(day, snow, 30, 0, 0, W - 1, H / 5);
  EXPECT_GT(whiter, 300);
  EXPECT_LT(land_changed, W * (H / 5) / 20);
  std::printf("snow: %d pixels of the middle whiter, %d of the near land's changed\n", whiter, land_changed);
  // Each end's designator, seen from its threshold at 4 m.
  EXPECT_TRUE(s_field.ends) << "thresholds and numbers at both ends of KSBD's runway";
  for (int k : {9, 10}) {
    const Band b = designator_band(s_shots[(size_t)k]);
    EXPECT_GT(b.paint, 120) << SCENES[k].png;
    std::printf("%s: asphalt %d (sum of channels), %d pixels of paint\n", SCENES[k].png, b.asphalt, b.paint);
  }
}

}  // namespace airport_pictures_test
