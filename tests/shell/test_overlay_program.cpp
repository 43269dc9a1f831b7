// The overlay in the whole program, as a user meets it: started in this
// process on an offscreen 1024 x 768 window in a fresh copy of the app
// folder at KSBD, with a script run just before each buffer swap (commands
// as the menu gives them, clicks through the input queue, pixels read
// there). The replay command shows the replay controls, a click on the
// forward button selects mode 7, the command again leaves the replay; the
// sunglasses and night-vision commands tint the picture. The frames are
// written as pictures for a person to look at.
// ctest: one process per test (it starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "core/hl_types_net.h"
#include "platform/sys_input.h"
#include "render/0_plot_utils.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace overlay_program_test {

constexpr int kW = 1024, kH = 768;

namespace sr = scripted_run;

// A press and release at window pixel (x, y), y up from the bottom as the
// overlay counts it.
void click(float x, float y) { click_at_pixel((int)x, (int)(kH - y)); }

double mean(const std::vector<uint8_t>& px, int c) {
  double s = 0;
  for (size_t i = 0; i < px.size(); i += 4) s += px[i + c];
  return s / (double)(px.size() / 4);
}

struct Seen {
  int                  mode_after_click = -1, mode_after_leave = -1;
  int                  glyph_r = -1, glyph_g = -1, glyph_b = -1;
  int                  want_r = -1, want_g = -1, want_b = -1;
  int                  bar_matches = 0;
  double               plain_mean = 0, tinted_mean = 0;
  double               nv[3] = {0, 0, 0};
  std::vector<uint8_t> replay_px;
};
Seen s_seen;

class OverlayProgram : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app_.path(), test_res_prefs(kW, kH, 0, 1)));
    sr::s_clock  = 1000.0;
    sr::s_step   = 1.0 / 60.0;
    sr::s_frame  = 0;
    sr::s_script = nullptr;
    sr::s_draw_every = 1;
    s_seen   = Seen{};
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_draw_every(1);
    sr::s_script     = nullptr;
    sr::s_draw_every = 1;
  }
  AppFolder app_;
};

TEST_F(OverlayProgram, ReplayControlsAndTints) {
  sr::s_script = [] {
    const float Y = (float)mnw.y_res_now;
    switch (sr::s_frame) {
      case 120: APP_handlemenu(1536); break;  // into the replay, paused
      case 121: {
        // Three marks close together in the middle of the recorded range:
        // their labels stack downwards.
        const float lo = pat.lotime, span = pat.hitime - pat.lotime;
        pat.mark = {{lo + 0.5f * span, "ENGINE START"}, {lo + 0.51f * span, "TAXI"}, {lo + 0.52f * span, "TAKE-OFF"}};
        // The replay entered at the live moment, past the newest record:
        // back to the first one, so that playing forward stays inside the
        // recording instead of stopping at its end.
        mnw.totl_time = lo;
        break;
      }
      case 124: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_replay_controls.png", kW, kH, px);
        // The bar's outline, palette 41, on row Y - 58 from L to R - 1.
        const int L = (int)mnw.extra_sx + 8;
        for (int x = L; x < L + 1008; x++) {
          const uint8_t* p = &px[((size_t)(kH - 58) * kW + x) * 4];
          s_seen.bar_matches += std::abs(p[0] - (int)std::lround(col_rgb[41][0] * 255)) <= 2 &&
                                std::abs(p[1] - (int)std::lround(col_rgb[41][1] * 255)) <= 2 &&
                                std::abs(p[2] - (int)std::lround(col_rgb[41][2] * 255)) <= 2;
        }
        click(mnw.x_ctr + 41.0f, Y - 35.0f);
        break;
      }
      case 127: {
        s_seen.mode_after_click = mnw.replay_mode;
        // The forward button's back edge, at bx - 5, drawn at full alpha.
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        s_seen.replay_px        = px;
        const int      x        = (int)(mnw.x_ctr + 41.0f - 5.0f);
        const uint8_t* p        = &px[((size_t)(kH - 35) * kW + x) * 4];
        s_seen.glyph_r = p[0], s_seen.glyph_g = p[1], s_seen.glyph_b = p[2];
        s_seen.want_r = (int)std::lround(col_rgb[41][0] * 255);
        s_seen.want_g = (int)std::lround(col_rgb[41][1] * 255);
        s_seen.want_b = (int)std::lround(col_rgb[41][2] * 255);
        APP_handlemenu(1536);  // out of the replay
        break;
      }
      case 130:
        s_seen.mode_after_leave = mnw.replay_mode;
        pat.mark.clear();
        break;
      case 200: s_seen.plain_mean = mean(test_read_frame(kW, kH), 1); APP_handlemenu(1534); break;
      case 203: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_sunglasses.png", kW, kH, px);
        s_seen.tinted_mean = mean(px, 1);
        APP_handlemenu(1534);
        APP_handlemenu(1535);
        break;
      }
      case 206: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_night_vision.png", kW, kH, px);
        for (int c = 0; c < 3; c++) s_seen.nv[c] = mean(px, c);
        APP_handlemenu(1535);
        break;
      }
      case 210: close_window(); break;
      default: break;
    }
    // The frames that read the screen or take a click, and the two before
    // each, are drawn; the flight that fills the replay's recording and the
    // second after leaving the replay do not draw the world.
    const int f      = sr::s_frame;
    sr::s_draw_every = (f >= 118 && f < 130) || f >= 197 ? 1 : 1 << 20;
    if (sr::s_frame > 400) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_EQ(s_seen.bar_matches, 1008) << "the replay bar's outline";
  EXPECT_EQ(s_seen.mode_after_click, 7);
  EXPECT_NEAR(s_seen.glyph_r, s_seen.want_r, 2);
  EXPECT_NEAR(s_seen.glyph_g, s_seen.want_g, 2);
  EXPECT_NEAR(s_seen.glyph_b, s_seen.want_b, 2);
  EXPECT_EQ(s_seen.mode_after_leave, 0);
  EXPECT_NEAR(s_seen.tinted_mean, 0.8 * s_seen.plain_mean, 0.03 * s_seen.plain_mean) << "sunglasses";
  EXPECT_GT(s_seen.nv[1], 4 * (s_seen.nv[0] + 1)) << "night vision: green";
  EXPECT_GT(s_seen.nv[1], 4 * (s_seen.nv[2] + 1)) << "night vision: green";
}


// Pictures for a person: the checklist, the text display, warning and status
// lines, and a quarter of ice on the windshield, each over the program's own
// picture with the fonts and overlay images it loads.
struct Shots {
  double ice_change = 0;  // mean absolute change of the ice frame against the plain one
  int    box_dark   = 0;  // pixels of the checklist box darker than the frame before
  int    warn_lit   = 0;  // pulsing-white pixels near the warning lines' centre
  int    marks      = 0;  // hail marks stored
  double dark_share = 0;  // share of pixels at most 4 after the black-out
  double red_share  = 0;  // share of red pixels after the red-out
};
Shots s_shots;
std::vector<uint8_t> s_plain;

// The black-out and the red-out follow their targets by the flight model's
// period a frame: at its longest period, 0.08 s, 62 frames go 99.4 % of the
// way (250 frames of 1/60 s went 98.5 %).
constexpr float kFadePeriodSec = 0.08f;
constexpr int   kFadeFrames    = 62;
constexpr int   kBlackoutShot  = 118 + kFadeFrames, kRedoutShot = kBlackoutShot + kFadeFrames;

TEST_F(OverlayProgram, PicturesOfThePanels) {
  s_shots = Shots{};
  sr::s_script = [] {
    // Nothing is read before frame 100: the world is drawn from the two
    // frames before it on.
    sr::s_draw_every = sr::s_frame >= 97 ? 1 : 1 << 20;
    switch (sr::s_frame) {
      case 100:
        s_plain           = test_read_frame(kW, kH);
        stl.has_checklist = stl.show_checklist = 1;
        stl.buff_checklist[0] = "Parking brake: SET. Fuel selector: BOTH.";
        msc.checklist_max     = 0;
        msc.checklist_now     = 0;
        break;
      case 103: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_checklist.png", kW, kH, px);
        // The box from (extra_sx + 200, extra_ty + 560), 624 x 64: darker.
        const int x0 = (int)mnw.extra_sx + 210, y0 = (int)mnw.extra_ty + 565;
        for (int x = x0; x < x0 + 600; x += 10) {
          const size_t i = ((size_t)y0 * kW + x) * 4;
          s_shots.box_dark += px[i] + px[i + 1] + px[i + 2] < s_plain[i] + s_plain[i + 1] + s_plain[i + 2];
        }
        stl.show_checklist = 0;
        stl.has_text_disp = stl.show_text_disp = 1;
        stl.buff_text_disp = "Welcome aboard. This text display holds the notes of the flight: "
                             "take-off at 06, climb to 3000 ft, turn left to the lake.";
        break;
      }
      case 106:
        test_write_build_png("program_text_display.png", kW, kH, test_read_frame(kW, kH));
        stl.show_text_disp = 0;
        stg.warn_text      = 1;
        stg.over_g = stg.over_vne = 1;
        stg.tow_waiting           = 1;
        break;
      case 109: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_warning_lines.png", kW, kH, px);
        // Around the warning lines' centre (x_res - 126), rows Y - 70 to Y - 80.
        for (int y = kH - 82; y < kH - 66; y++)
          for (int x = kW - 160; x < kW - 90; x++) {
            const uint8_t* p = &px[((size_t)y * kW + x) * 4];
            s_shots.warn_lit += p[0] > 150 && p[1] > 150 && p[2] > 150;
          }
        stg.over_g = stg.over_vne = 0;
        stg.tow_waiting           = 0;
        flt[0].window_ice         = 0.25f;
        break;
      }
      case 112: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_ice.png", kW, kH, px);
        double d = 0;
        for (size_t i = 0; i < px.size(); i += 4) d += std::abs((int)px[i + 2] - (int)s_plain[i + 2]);
        s_shots.ice_change = d / (double)(px.size() / 4);
        flt[0].window_ice  = 0;
        break;
      }
      case 115: {
        // Hail: strikes are forced here, between frames, as fast as it
        // takes for the 50 marks (the flight model holds the airspeed on the
        // runway at 0); the program's own pass draws them in the next
        // frames, under the panel.
        const float glare = ren.glare_rat;
        ren.glare_rat     = 0.0f;
        for (int i = 0; i < 20000 && OGL_windshield_marks() < 50; i++) {
          flt[0].ind_v_kts[0] = flt[0].ind_v_kts[1] = 150.0f;
          OGL_windshield_effects(1.0f, 0.0f);
        }
        ren.glare_rat = glare;
        s_shots.marks = OGL_windshield_marks();
        break;
      }
      case 118: {
        test_write_build_png("program_hail.png", kW, kH, test_read_frame(kW, kH));
        // Glare once, over the finished frame (the frame's own glare follows
        // the sun): the program's scratches image in the sun's light.
        const float glare = ren.glare_rat;
        ren.glare_rat     = 0.6f;
        OGL_windshield_effects(0.0f, 0.0f);
        ren.glare_rat = glare;
        test_write_build_png("program_glare.png", kW, kH, test_read_frame(kW, kH));
        // Black-out, then red-out: paused, so that the flight model leaves
        // the load factor set here; the fade follows it at the frame rate.
        mnw.paused = 1;
        break;
      }
      case kBlackoutShot: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_blackout.png", kW, kH, px);
        size_t dark = 0;
        for (size_t i = 0; i < px.size(); i += 4) dark += px[i] <= 4 && px[i + 1] <= 4 && px[i + 2] <= 4;
        s_shots.dark_share = (double)dark / (double)(px.size() / 4);
        break;
      }
      case kRedoutShot: {
        std::vector<uint8_t> px = test_read_frame(kW, kH);
        test_write_build_png("program_redout.png", kW, kH, px);
        size_t red = 0;
        // Red at the manual lighting's share (about 0.7 by day here), nothing else.
        for (size_t i = 0; i < px.size(); i += 4) red += px[i] > 100 && px[i + 1] <= 4 && px[i + 2] <= 4;
        s_shots.red_share = (double)red / (double)(px.size() / 4);
        close_window();
        break;
      }
      default: break;
    }
    // kFadeFrames frames at 12 g, then as many at -5 g, each as long as the
    // flight model's period (the clock's step and the period set each frame).
    if (sr::s_frame >= 118 && sr::s_frame < kRedoutShot) {
      sr::s_step = kFadePeriodSec;
      mnw.prd_FM = kFadePeriodSec;
    }
    if (sr::s_frame > 118 && sr::s_frame < kBlackoutShot) flt[0].g_nrml = 12.0f;
    if (sr::s_frame >= kBlackoutShot && sr::s_frame < kRedoutShot) flt[0].g_nrml = -5.0f;
    if (sr::s_frame > 300) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_GT(s_shots.box_dark, 50) << "the checklist's box";
  EXPECT_GT(s_shots.warn_lit, 20) << "the warning lines";
  EXPECT_GT(s_shots.ice_change, 5.0) << "the ice";
  EXPECT_EQ(s_shots.marks, 50) << "the hail marks, at most 50";
  EXPECT_GT(s_shots.dark_share, 0.99) << "the black-out";
  EXPECT_GT(s_shots.red_share, 0.99) << "the red-out";
}

}  // namespace overlay_program_test
