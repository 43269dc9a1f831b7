// The flight-data-recorder screen in the whole program, in one start:
// screen 13 opened by its menu command, the file field clicked, and in the
// file dialog the Instructions folder and then our sample recording taken
// with injected clicks. The screen's table is checked in its pixels and
// saved for a person to look at (fdr_program_table.png, and scrolled to the
// engine columns fdr_program_engines.png, in the build folder). The field
// clicked again and the dialog cancelled reads the same file again. Return
// leaves the screen, which starts the replay at the recording's time of
// day; played forward from near its end, the aircraft stands where the last
// row put it. Opened and left again without a read, nothing starts.
// ctest: one process per test
// (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "screens/hl_fdr.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace fdr_program {

namespace sr = scripted_run;

const char* const kSample = "Kavrel circuit KSBD.FDR";

struct Seen {
  int         screen = -1;        // after the menu command
  int         dialog = 0;         // frames the file dialog was up
  int         got_file = -1, f_max = -2;
  std::string acf, tail, time, date, pres, temp, wind;
  float       start_time = 0;
  size_t      warns = 0, texts = 0, marks = 0, evnts = 0;
  int         label_ink = 0, last_row_ink = 0, past_clip_ink = -1, below_rows_ink = -1;
  int         engines_ink = 0;
  // The dialog cancelled: 1 clicked, 2 back on the screen.
  int    cancelled = 0, got_after_cancel = -1;
  size_t marks_after_cancel = 0;
  // After Return.
  int   left_screen = -1, replay_mode = -1, paused = -1;
  float totl = -1, locl = -1, zulu = -1;
  double lon_at_leave = 0;
  // After playing forward.
  int    mode_after_play = -1;
  float  totl_after_play = -1;
  double lat_end = 0, lon_end = 0;
  // The second visit, without a read.
  int  replay_after_second = -1;
  bool done = false;
};
Seen s_seen;
int  s_phase = 0, s_at = 0;

// Text ink (red and green above 120) in a rectangle of canvas units (y
// up), through the window's place and scale.
int ink_in(const std::vector<uint8_t>& px, float x1, float y1, float x2, float y2) {
  const float s  = mnw.xy_scale_now;
  const int   X1 = (int)((x1 + mnw.win_x) * s), X2 = (int)((x2 + mnw.win_x) * s);
  const int   Y1 = (int)((y1 + mnw.win_y) * s), Y2 = (int)((y2 + mnw.win_y) * s);
  int         n  = 0;
  for (int y = std::max(0, Y1); y < std::min(768, Y2); y++)
    for (int x = std::max(0, X1); x < std::min(1024, X2); x++) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      n += p[0] > 120 && p[1] > 120;
    }
  return n;
}

// The dialog's list: the centre row at y 180 holds entry count / 2, the
// others 10 units apart; a click on a folder enters it, on a file takes it.
bool click_entry(const std::string& name) {
  const int n = opensave_getitems(FTYPE_FDR);
  for (int k = 0; k < n; ++k)
    if (g_file[k] == name) {
      click_at_window(70.0f, 180.0f - 10.0f * (float)(k - n / 2));
      return true;
    }
  return false;
}

void script() {
  const int f = sr::s_frame;
  switch (s_phase) {
    case 0:
      if (f == 30) APP_handlemenu(914), s_phase = 1, s_at = f, sr::s_draw_every = 1;  // the screen's frames drawn
      return;
    case 1:  // the file field's folder button, 17 left of the field
      if (f == s_at + 3) {
        s_seen.screen = mnw.top_win;
        // The field sits 20 below the last explanation line: the first
        // line 20 below the upper panel's top (win_dy - 18), then 17 lines
        // and six empty steps of 10.
        click_at_window(120.0f - 17.0f, mnw.win_dy - 18.0f - 20.0f - 230.0f - 20.0f + 2.0f);
        s_phase = 2, s_at = f;
      }
      return;
    case 2:  // the dialog: the Instructions folder, then the recording
      if (mnw.top_win == 998) s_seen.dialog++;
      if (mnw.top_win == 998 && s_seen.dialog == 3 && !click_entry("Instructions")) s_phase = 9;
      if (mnw.top_win == 998 && s_seen.dialog == 6 && !click_entry(kSample)) s_phase = 9;
      if (mnw.top_win == 13 && s_seen.dialog >= 6) s_phase = 3, s_at = f;
      if (f > s_at + 100) s_phase = 9;
      return;
    case 3:  // the screen with the file read
      if (f == s_at + 2) {
        const fdr_header_view h = fdr_header();
        s_seen.got_file = pat.got_file, s_seen.f_max = h.f_max;
        s_seen.acf = *h.acf_name, s_seen.tail = *h.tail_num, s_seen.time = *h.time_str;
        s_seen.date = *h.date_str, s_seen.pres = *h.pres_str, s_seen.temp = *h.temp_str;
        s_seen.wind = *h.wind_str, s_seen.start_time = pat.start_time_of_day;
        s_seen.warns = pat.warn.size(), s_seen.texts = pat.text.size();
        s_seen.marks = pat.mark.size(), s_seen.evnts = pat.evnt.size();
        const std::vector<uint8_t> px = test_read_frame(1024, 768);
        test_write_build_png("fdr_program_table.png", 1024, 768, px);
        s_seen.label_ink      = ink_in(px, 20, 305, 960, 327);  // the labels' two lines, on the band
        s_seen.last_row_ink   = ink_in(px, 20, 23, 960, 33);    // row 27 at y 25
        s_seen.past_clip_ink  = ink_in(px, 962, 23, 986, 317);  // right of the 940-unit clip
        s_seen.below_rows_ink = ink_in(px, 20, 12, 960, 22);    // under the 28th row
        fdr_test_set_x_os(59 * 40);  // column 60, the first engine column, at the left
      }
      if (f == s_at + 4) {
        const std::vector<uint8_t> px = test_read_frame(1024, 768);
        test_write_build_png("fdr_program_engines.png", 1024, 768, px);
        s_seen.engines_ink = ink_in(px, 20, 23, 960, 317);
        fdr_test_set_x_os(0);
        // The field again, the dialog cancelled: the file chosen before is
        // read again (its entries come back).
        pat.mark.clear();
        pat.got_file = 0;
        click_at_window(120.0f - 17.0f, mnw.win_dy - 18.0f - 20.0f - 230.0f - 20.0f + 2.0f);
        s_phase = 5, s_at = f;
      }
      return;
    case 5:  // the dialog cancelled, then Return
      if (mnw.top_win == 998 && f >= s_at + 4 && !s_seen.cancelled) click_at_window(45.0f, 28.0f), s_seen.cancelled = 1;
      if (mnw.top_win == 13 && s_seen.cancelled == 1) {
        s_seen.cancelled = 2;
        s_seen.marks_after_cancel = pat.mark.size(), s_seen.got_after_cancel = pat.got_file;
        press_key(VK_RETURN);
        s_phase = 4, s_at = f, sr::s_draw_every = 1 << 20;
      }
      if (f > s_at + 100) s_phase = 9;
      return;
    case 4:  // flying again: the replay at the recording's start
      if (f == s_at + 1) {
        s_seen.left_screen = mnw.top_win, s_seen.replay_mode = mnw.replay_mode, s_seen.paused = mnw.paused;
        s_seen.totl = mnw.totl_time, s_seen.locl = mnw.locl_time, s_seen.zulu = mnw.zulu_time;
        s_seen.lon_at_leave = flt[0].dob_lon;
        // A second and a half before the last row, played at normal speed.
        mnw.totl_time   = 0.2f * (float)s_seen.f_max - 1.5f;
        mnw.replay_mode = 7;
      }
      if (f == s_at + 150) {
        s_seen.mode_after_play = mnw.replay_mode, s_seen.totl_after_play = mnw.totl_time;
        s_seen.lat_end = flt[0].dob_lat, s_seen.lon_end = flt[0].dob_lon;
        APP_handlemenu(1536);  // replay off
        APP_handlemenu(914);   // the screen again, left without a read
      }
      if (f == s_at + 153) press_key(VK_RETURN);
      if (f == s_at + 156) {
        s_seen.replay_after_second = mnw.replay_mode;
        s_seen.done = true;
        s_phase = 9;
      }
      return;
    default:
      close_window();
      return;
  }
}

class FdrProgram : public sr::ScriptedProgramTest {
 protected:
  FdrProgram() { draw_every_ = 1 << 20; }
};

// The last DATA row of the sample: its time, longitude and latitude.
bool last_row(const std::string& text, double* t, double* lon, double* lat) {
  const size_t at = text.rfind("DATA,");
  if (at == std::string::npos) return false;
  std::istringstream row(text.substr(at + 5));
  char               comma;
  double             temp;
  return (bool)(row >> *t >> comma >> temp >> comma >> *lon >> comma >> *lat);
}

TEST_F(FdrProgram, TheSampleIsReadShownAndReplayed) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app_, true));
  const std::string sample = test_read_file(app_.file(std::string("Instructions/") + kSample));
  double            t_end = 0, lon_end = 0, lat_end = 0;
  ASSERT_TRUE(last_row(sample, &t_end, &lon_end, &lat_end)) << "the sample recording";
  s_seen  = Seen{};
  s_phase = 0, s_at = 0;
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  EXPECT_EQ(s_seen.screen, 13) << "command 914 opens screen 13";
  EXPECT_GE(s_seen.dialog, 6) << "the file dialog came up";
  // What the sample's lines say.
  EXPECT_EQ(s_seen.got_file, 1);
  EXPECT_EQ(s_seen.f_max, 2999) << "ten minutes at five rows a second";
  EXPECT_EQ(s_seen.acf, "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf");
  EXPECT_EQ(s_seen.tail, "N172KV");
  EXPECT_EQ(s_seen.time, "10:30:00");
  EXPECT_EQ(s_seen.date, "06/15/26");
  EXPECT_EQ(s_seen.pres, "29.92");
  EXPECT_EQ(s_seen.temp, "59");
  EXPECT_EQ(s_seen.wind, "0 deg @ 0 kt");
  EXPECT_FLOAT_EQ(s_seen.start_time, 10 * 3600 + 30 * 60);
  EXPECT_EQ(s_seen.warns, 2u);
  EXPECT_EQ(s_seen.texts, 1u);
  EXPECT_EQ(s_seen.marks, 1u);
  EXPECT_EQ(s_seen.evnts, 1u);
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << "alert: " << a.l1 << " " << a.l2;
  // The table: the labels, 28 rows down to y 25 and nothing under them,
  // nothing right of the clip; scrolled, the engine columns.
  EXPECT_GT(s_seen.label_ink, 500) << "the column labels";
  EXPECT_GT(s_seen.last_row_ink, 300) << "row 27 of the table";
  EXPECT_EQ(s_seen.below_rows_ink, 0) << "no 29th row";
  EXPECT_EQ(s_seen.past_clip_ink, 0) << "the table is clipped at 960";
  EXPECT_GT(s_seen.engines_ink, 2000) << "the engine columns";
  EXPECT_EQ(s_seen.cancelled, 2) << "the dialog came up again and was cancelled";
  EXPECT_EQ(s_seen.got_after_cancel, 1) << "a cancel reads the file chosen before again";
  EXPECT_EQ(s_seen.marks_after_cancel, 1u);

  // Leaving the screen: the clocks at the recording's start, its zone by
  // the aircraft's longitude (117.25 W: 8 hours), the replay on, stopped.
  EXPECT_EQ(s_seen.left_screen, 0);
  EXPECT_EQ(s_seen.replay_mode, 5);
  EXPECT_EQ(s_seen.paused, 0);
  EXPECT_FLOAT_EQ(s_seen.totl, 0.0f);
  EXPECT_FLOAT_EQ(s_seen.locl, 37800.0f);
  EXPECT_NEAR(s_seen.lon_at_leave, -117.25, 0.05);
  EXPECT_FLOAT_EQ(s_seen.zulu, 37800.0f + 8 * 3600.0f);
  // Played forward past the end: stopped on the last row, where it put the
  // aircraft.
  EXPECT_EQ(s_seen.mode_after_play, 5);
  EXPECT_NEAR(s_seen.totl_after_play, t_end, 1e-3);
  EXPECT_NEAR(s_seen.lat_end, lat_end, 2e-6);
  EXPECT_NEAR(s_seen.lon_end, lon_end, 2e-6);
  // The second visit read nothing: the replay stays off.
  ASSERT_TRUE(s_seen.done) << "the script reached its end";
  EXPECT_EQ(s_seen.replay_after_second, 0);
}

}  // namespace fdr_program
