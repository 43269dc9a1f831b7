// The trainer's six-pack in the whole program: started in this process on an
// offscreen window in a fresh copy of the app folder, the trainer chosen in
// the main preference file, a clock of 1/60 s a frame. After 10 s standing
// on KSBD's runway the airspeed needle rests at its stop and the altimeter's
// pointers read the field's elevation, as the panel pass drew them. The
// airspeed and Mach faces of both aircraft read in the frame: ticks, numbers
// and limit arcs where their speeds put them.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "panel/p_inline.h"
#include "render/2_plot_frame.h"
#include "render/zoom.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace {

namespace sr = scripted_run;

// What the pass drew in the last frame: the airspeed needle (499, layer 1
// frame 0) and the altimeter's pointers (533, layer 1 frames 0 to 2).
float s_asi_deg = NAN, s_alt_deg[3] = {NAN, NAN, NAN};
int   s_asi_draws = 0;
void  six_pack_overlay(const PanelOverlayCall& c) {
  if (c.layer != 1) return;
  if (ins_type == 499 && c.frame == 0) s_asi_deg = c.angle, ++s_asi_draws;
  if (ins_type == 533 && c.frame >= 0 && c.frame <= 2) s_alt_deg[c.frame] = c.angle;
}

// Slot s's centre plus (dx, dy) image pixels of its art at the row's 0.85.
float knob_x(int s, float dx) { return veh[0].ins_x[s] + dx * veh[0].ins_size[s]; }
float knob_y(int s, float dy) { return veh[0].ins_y[s] + dy * veh[0].ins_size[s]; }
// Button down at frame 'from' on (dx, dy) of slot s, up at frame 'to'.
void press(int from, int to, int s, float dx, float dy) {
  if (sr::s_frame == from) {
    panel_mouse_at(SYS_IN_MOUSEMOVE, knob_x(s, dx), knob_y(s, dy));
    panel_mouse_at(SYS_IN_BUTTONDOWN, knob_x(s, dx), knob_y(s, dy));
  }
  if (sr::s_frame == to) panel_mouse_at(SYS_IN_BUTTONUP, knob_x(s, dx), knob_y(s, dy));
}
struct KnobsSeen {
  float baro0 = NAN, baro_up = NAN, baro_down = NAN, baro_held = NAN;
  float bug0 = NAN, bug_up = NAN;
};
KnobsSeen s_k6;
struct AirlinerKnobsSeen {
  float baro_top = NAN, baro_left = NAN, vvi_click = NAN, vvi_held = NAN, vvi_top = NAN;
};
AirlinerKnobsSeen s_a6;

class SixPackRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
    PANEL_test_overlay_bind(six_pack_overlay);
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

}  // namespace

TEST_F(SixPackRun, TrainerAtKsbdReadsZeroSpeedAndTheFieldElevation) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  // The trainer stands the whole 10 s; the world and the panel are drawn in
  // the start's first frames and over the last 5.1 s (308 frames in all),
  // where the dials are read and their drawing counted: a frame drawn cost
  // about 0.09 CPU-s, and the 600 drawn were most of the run (60 against 33
  // CPU-s, a loaded machine).
  sr::s_script = [] {
    if (sr::seconds() > 10.0) close_window();
    sr::s_draw_every = sr::seconds() >= 4.9 ? 1 : 1 << 20;
  };
  const int64_t drawn = WORLD_pass_times.frames;
  int           instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_GT(s_asi_draws, 300) << "the airspeed dial drawn every frame";
  EXPECT_EQ(s_asi_draws, WORLD_pass_times.frames - drawn) << "the airspeed dial drawn in every frame drawn";
  // At rest the needle stands at the scale's start, angle 0.
  EXPECT_NEAR(s_asi_deg, 0.0f, 0.5f);
  // KSBD: 1159 ft (353.26 m). Within 50 ft: the 1000-ft pointer within
  // 1.8 degrees of 0.036 x 1159, the 100-ft pointer within 18 of 0.36 x 1159.
  EXPECT_NEAR(s_alt_deg[1], 0.036f * 1159.0f, 1.8f);
  EXPECT_NEAR(std::remainder(s_alt_deg[0] - 0.36f * 1159.0f, 360.0f), 0.0f, 18.0f);
}

// The trainer's knobs worked by injected clicks, paused: the baro knob of
// the altimeter (slot 3, at (-50, -55)) a click up and a click down
// (0.005 in each), then held on its lower half for two seconds (0.05 in/s
// once the drag delay has passed); the DG's heading-bug knob (slot 5, at
// (49, -54)) a click up (1 degree), wrapped over 360.
TEST_F(SixPackRun, TrainerBaroAndHeadingBugKnobsByClicks) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  s_k6 = KnobsSeen{};
  sr::s_script = [] {
    // The frames of each press drawn alone: about 205 frames drawn before,
    // 148 now (22 against 17 CPU-s, a loaded machine).
    sr::s_draw_every = sr::press_drawn({{60, 62}, {80, 82}, {100, 220}, {240, 242}}) ? 1 : 1 << 20;
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) s_k6.baro0 = nav.baro_setting_HG[0], nav.hdg_hold_mag[0] = 359.5f;
    press(60, 62, 3, -47, -52);  // upper-right half: up
    if (sr::s_frame == 70) s_k6.baro_up = nav.baro_setting_HG[0];
    press(80, 82, 3, -53, -58);  // lower-left half: down
    if (sr::s_frame == 90) s_k6.baro_down = nav.baro_setting_HG[0];
    press(100, 220, 3, -53, -58);
    if (sr::s_frame == 230) s_k6.baro_held = nav.baro_setting_HG[0];
    if (sr::s_frame == 239) s_k6.bug0 = nav.hdg_hold_mag[0];
    press(240, 242, 5, 52, -51);
    if (sr::s_frame == 250) s_k6.bug_up = nav.hdg_hold_mag[0];
    if (sr::s_frame > 260) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_NEAR(s_k6.baro_up - s_k6.baro0, 0.005f, 1e-4f);
  EXPECT_NEAR(s_k6.baro_down - s_k6.baro_up, -0.005f, 1e-4f);
  // Two seconds held, less the drag delay: lower by up to 0.1 in.
  EXPECT_LT(s_k6.baro_held, s_k6.baro_down - 0.02f);
  EXPECT_GT(s_k6.baro_held, s_k6.baro_down - 0.1f - 0.006f);
  EXPECT_NEAR(s_k6.bug0, 359.5f, 1e-4f);
  EXPECT_NEAR(s_k6.bug_up, 0.5f, 1e-3f);
}

// The airliner's knobs, paused: the altimeter 537 (slot 4) has two baro
// knobs on one setting, at (-50, -53) and (50, -53): from 34.998 in the
// right one's click stops at 35, the left one's click then lowers it; the
// VVI 575 (slot 7) bug knob at (50, -53): a click 100 fpm, a second held
// (1000 fpm/s after the drag delay), and a click from 9850 stops at 9900.
TEST_F(SixPackRun, AirlinerTwoBaroKnobsAndTheVerticalSpeedBug) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false));
  s_a6 = AirlinerKnobsSeen{};
  sr::s_script = [] {
    // About 165 frames drawn before, 95 now (17 against 11 CPU-s).
    sr::s_draw_every = sr::press_drawn({{60, 62}, {80, 82}, {100, 102}, {120, 180}, {200, 202}}) ? 1 : 1 << 20;
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) nav.baro_setting_HG[0] = 34.998f, nav.vvi_hold_fpm = 0;
    press(60, 62, 4, 53, -50);
    if (sr::s_frame == 70) s_a6.baro_top = nav.baro_setting_HG[0];
    press(80, 82, 4, -53, -56);
    if (sr::s_frame == 90) s_a6.baro_left = nav.baro_setting_HG[0];
    press(100, 102, 7, 53, -50);
    if (sr::s_frame == 110) s_a6.vvi_click = nav.vvi_hold_fpm;
    press(120, 180, 7, 53, -50);
    if (sr::s_frame == 190) s_a6.vvi_held = nav.vvi_hold_fpm, nav.vvi_hold_fpm = 9850;
    press(200, 202, 7, 53, -50);
    if (sr::s_frame == 210) s_a6.vvi_top = nav.vvi_hold_fpm;
    if (sr::s_frame > 220) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_FLOAT_EQ(s_a6.baro_top, 35.0f);
  EXPECT_NEAR(s_a6.baro_left, 34.995f, 1e-4f);
  EXPECT_NEAR(s_a6.vvi_click, 100.0f, 1e-3f);
  // A second held, less the drag delay (and the click that starts it).
  EXPECT_GT(s_a6.vvi_held, s_a6.vvi_click + 300.0f);
  EXPECT_LT(s_a6.vvi_held, s_a6.vvi_click + 1100.0f + 1.0f);
  EXPECT_FLOAT_EQ(s_a6.vvi_top, 9900.0f);
}

// [SECTION] The airspeed faces in the frame

namespace {

// One dial of an aircraft's six-pack and the scale a pilot must read on it,
// worked out by hand from the aircraft's design file (tools/aircraft/*.acfd)
// and the adaptive dial's rules: the scale runs from lo at 0 degrees to hi
// at 330, lo = Vso - 20 and hi = Vne + 20 rounded to 10 (Mach: 0 to Mmo + 0.1
// rounded to 0.1); the tick steps are those of the scale's span over the
// square root of the dial's size (number radius 38 image pixels times the
// slot's scale, over 30). Each label, tick gap and arc is sampled clear of
// the needle at rest (at lo) and of the barber pole.
struct FaceCase {
  const char* name;
  bool        trainer;
  int         slot;
  float       lo, hi;                 // the dial's ends, at 0 and 330 degrees
  float       minor;                  // the tick step
  std::vector<float> labels;          // values whose numbers are looked for
  std::vector<float> gaps;            // values half a step between two ticks: bare face
  struct Arc {
    float v;                          // a speed inside the arc, clear of the others
    int   r, g, b;                    // its colour (palette 0 white, 2 yellow, 10 green), full strength
  };
  std::vector<Arc> arcs;
};
const FaceCase FACE_CASES[] = {
    // Vso 40, Vne 163: 20 to 180 kt; span 160 / sqrt(32.3 / 30) = 154 -> 5 kt
    // ticks, numbers every 20 (figures 9 x 4.5 image pixels at 0.85: 7.65
    // panel pixels; the closest pair, 80 and 100, stands 4 apart). Arcs:
    // white 40-85, green 48-129, yellow 129-163.
    {"trainer_asi", true, 1, 20, 180, 5, {40, 60, 80, 100, 120, 140, 160, 180}, {47.5f, 92.5f, 152.5f},
     {{60, 255, 255, 255}, {110, 0, 204, 0}, {146, 255, 255, 51}}},
    // Vso 115, Vne 365: 100 to 390 kt; span 290 / sqrt(25.84 / 30) = 312 ->
    // 10 kt ticks, numbers every 50 (figures 11 x 5.5 image pixels at 0.68:
    // 7.5 panel pixels); 250, at 171 degrees under the drum window (image
    // rows -31 to -15), is left out. Arcs: white 115-280, green 150-365.
    {"airliner_asi", false, 1, 100, 390, 10, {150, 200, 300}, {135, 225, 315},
     {{200, 255, 255, 255}, {320, 0, 204, 0}}},
    // Mmo 0.92: 0 to 1.0; span 1.0 / sqrt(0.861) = 1.08 -> ticks every 0.05,
    // numbers every 0.2 (".20" to ".80").
    {"airliner_mach", false, 2, 0, 1.0f, 0.05f, {0.2f, 0.4f, 0.6f, 0.8f}, {0.125f, 0.425f, 0.725f}, {}},
};

// One dial as the frame drew it: the frame, the slot's place and size, and
// the panel's placement in the window.
struct FaceSeen {
  std::vector<uint8_t> px;
  float x = 0, y = 0, size = 0, extra_sx = 0, scale = 1, scroll = 0;
  int   type = -1;
};
// The dials the run reads, each case's in FACE_CASES' order (those of the
// other aircraft left empty).
FaceSeen s_faces[std::size(FACE_CASES)];
bool     s_faces_trainer = true;  // the aircraft the run flies

// The frame's pixel at panel point (x, y), rows bottom first.
const uint8_t* face_px(const FaceSeen& f, float x, float y) {
  const int wx = std::clamp((int)std::lround((x + f.extra_sx) * f.scale), 0, 1023);
  const int wy = std::clamp((int)std::lround((y - f.scroll) * f.scale), 0, 767);
  return &f.px[((size_t)wy * 1024 + wx) * 4];
}
// The panel point at image radius r (the dial art's 128-pixel frame) and
// dial angle a (degrees clockwise from up) of the seen slot.
void face_point(const FaceSeen& f, float r, float a, float* x, float* y) {
  const float rad = a * 3.14159265f / 180.0f;
  *x = f.x + r * f.size * std::sin(rad), *y = f.y + r * f.size * std::cos(rad);
}
// Brightest channel sum within 'half' panel pixels of a point.
int face_brightest(const FaceSeen& f, float x, float y, float half_x, float half_y) {
  int best = 0;
  for (float dy = -half_y; dy <= half_y; dy += 0.5f)
    for (float dx = -half_x; dx <= half_x; dx += 0.5f) {
      const uint8_t* p = face_px(f, x + dx, y + dy);
      best             = std::max(best, p[0] + p[1] + p[2]);
    }
  return best;
}

// The case's dial in the frame seen: its ticks, bare face, numbers and arcs.
void check_face(const FaceCase& c, const FaceSeen& seen) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(seen.px.size(), (size_t)1024 * 768 * 4);
  EXPECT_TRUE(test_write_build_png(std::string("six_pack_face_") + c.name + ".png", 1024, 768, seen.px));
  const auto ang = [&](float v) { return (v - c.lo) * 330.0f / (c.hi - c.lo); };
  float      x, y;
  // A major or minor tick at every step (image radius 51 to 56, 2 pixels wide).
  for (float v = c.lo + c.minor; v <= c.hi + c.minor * 0.01f; v += c.minor) {
    if (ang(v) > 290.0f && !c.trainer) continue;  // the barber pole's sector
    face_point(seen, 53.5f, ang(v), &x, &y);
    EXPECT_GT(face_brightest(seen, x, y, 1.0f, 1.0f), 200) << "a tick at " << v;
  }
  // Half a step between two ticks: the bare face.
  for (float v : c.gaps) {
    face_point(seen, 53.5f, ang(v), &x, &y);
    EXPECT_LT(face_brightest(seen, x, y, 0.0f, 0.0f), 150) << "bare face at " << v;
  }
  // The numbers, upright on their value's ray inside the arcs (image radius
  // 28 to 44): ink there, its figures at least 7 window rows high (the
  // longest run of rows inked over the bare face's 150, within 5 pixels
  // across and 7 up and down of the ray's brightest point); the face
  // halfway between two numbers, at radius 38, is bare.
  for (size_t i = 0; i < c.labels.size(); ++i) {
    int   best = 0;
    float bx = 0, by = 0;
    for (float r = 28.0f; r <= 44.0f; r += 1.0f) {
      face_point(seen, r, ang(c.labels[i]), &x, &y);
      const int b = face_brightest(seen, x, y, 1.0f, 1.0f);
      if (b > best) best = b, bx = x, by = y;
    }
    EXPECT_GT(best, 400) << "the number of " << c.labels[i];
    int run = 0, longest = 0;
    for (int dy = -7; dy <= 7; ++dy) {
      const bool inked = face_brightest(seen, bx, by + dy / seen.scale, 5.0f / seen.scale, 0.0f) > 200;
      run              = inked ? run + 1 : 0;
      longest          = std::max(longest, run);
    }
    EXPECT_GE(longest, 7) << "the figures of " << c.labels[i];
    if (i == 0) continue;
    face_point(seen, 38.0f, ang(0.5f * (c.labels[i - 1] + c.labels[i])), &x, &y);
    EXPECT_LT(face_brightest(seen, x, y, 0.0f, 0.0f), 150)
        << "bare face between " << c.labels[i - 1] << " and " << c.labels[i];
  }
  // The limit arcs (image radius 47 to 50) in their colours, as dimmed
  // as the rest of the panel by the day's light: each channel over the
  // brightest within 0.25 of the colour's own.
  for (const FaceCase::Arc& a : c.arcs) {
    face_point(seen, 48.5f, ang(a.v), &x, &y);
    const uint8_t* p   = face_px(seen, x, y);
    const float    top = (float)std::max({p[0], p[1], p[2]}), want = (float)std::max({a.r, a.g, a.b});
    EXPECT_GT(top, 90.0f) << "arc at " << a.v;
    EXPECT_NEAR(p[0] / top, a.r / want, 0.25f) << "arc at " << a.v << ": red of " << (int)p[0] << " " << (int)p[1] << " " << (int)p[2];
    EXPECT_NEAR(p[1] / top, a.g / want, 0.25f) << "arc at " << a.v << ": green";
    EXPECT_NEAR(p[2] / top, a.b / want, 0.25f) << "arc at " << a.v << ": blue";
  }
}

}  // namespace

// Both aircraft fly with their own forward panels, whose dials carry the
// scale printed for them: the frame shows a bright tick at every step, a
// bare face between ticks, a number at each labelled speed, and the
// limit arcs in their colours. On a blank face (16, 16, 18) none of it shows.
// One start of each aircraft, paused, reads all of its dials from one
// frame, the only one drawn after the first frames.
TEST_F(SixPackRun, AirspeedAndMachFacesShowTheirScaleAtTheirAngles) {
  constexpr int LOOK_FRAME = 120;
  for (const bool trainer : {true, false}) {
    SCOPED_TRACE(trainer ? "the trainer" : "the airliner");
    sr::reset();
    SYS_test_reset_input();
    ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, trainer));
    for (FaceSeen& f : s_faces) f = FaceSeen{};
    s_faces_trainer = trainer;
    sr::s_script    = [] {
      sr::s_draw_every = sr::s_frame >= LOOK_FRAME - 1 ? 1 : 1 << 20;
      if (sr::s_frame == 2) mnw.paused = 1;
      if (sr::s_frame == LOOK_FRAME) {
        const std::vector<uint8_t> px = test_read_frame(1024, 768);
        for (size_t i = 0; i < std::size(FACE_CASES); i++) {
          if (FACE_CASES[i].trainer != s_faces_trainer) continue;
          FaceSeen&  f    = s_faces[i];
          const int  slot = FACE_CASES[i].slot;
          f.px = px;
          f.x = veh[0].ins_x[slot], f.y = veh[0].ins_y[slot], f.size = veh[0].ins_size[slot];
          f.type     = veh[0].ins_type[slot];
          f.extra_sx = mnw.extra_sx, f.scale = mnw.xy_scale_coc, f.scroll = zoom.scroll_pix();
        }
        close_window();
      }
    };
    int instance;
    EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
    SYS_video_shutdown();
    for (size_t i = 0; i < std::size(FACE_CASES); i++)
      if (FACE_CASES[i].trainer == trainer) check_face(FACE_CASES[i], s_faces[i]);
  }
}
