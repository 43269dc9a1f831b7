// The data screen in the whole program, in one start: the trainer 3 nm out
// on KSBD's final, flown on a virtual joystick in a climb at 80 kn (full
// throttle, flaps up). Screen 3 opened by its menu command; injected clicks
// check group 3 for the data file and groups 3 and 17 for the graph and
// switch on the three element reports; then group 3 for UDP, and on tab 3
// slot 19's box, this test's address and port typed into its fields: the
// test's socket receives the next "DATA" (tabs 3 and 2 saved for a person,
// data_program_tab3.png, data_program_tab2.png). Return leaves the screen,
// which starts a new recording of "Data.out". After 30 s of the climb the reports over the flight, then the
// screen's table and graph are saved for a person to look at
// (data_program_reports.png, data_program_table.png, data_program_graph.png
// in the build folder).
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "platform/sys_input.h"
#include "platform/sys_net.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "screens/hl_dataout.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace data_screen_program {

namespace sr = scripted_run;

// What the script saw.
struct Seen {
  int   screen = -1;                  // after the menu command
  int   disk3 = -1, graf3 = -1, graf17 = -1, psumm = -1;  // after the clicks
  int   after_return = -1;            // the screen after Return
  int   ip_field = -1, port_field = -1;  // the field with the keyboard after each click
  std::string ip_text, port_text;     // slot 19's texts after the typing
  int   use_19  = -1;
  int   typed_frame = -1;             // the frame of the port's last digit
  int   data_frame  = -1;             // the first frame our socket had a "DATA"
  int   data_group  = -1;             // its first record's group
  int   data_before = 0;              // packets before the last digit
  int   inet3       = -1;             // group 3 for UDP
  double typed_s = 0, data_s = 0;     // s of the script's clock at those frames
  float rate = 0;                     // DATA per second then
  float ias_kts = 0, tas_kts = 0;     // at the pictures
  float vvi_fpm = 0;
  double ele_start = 0, ele_end = 0;  // m above sea level over the 30 s
  float wing_v_kts[10] = {};          // wing 8's element speeds then
  int   wing_els = 0;
  float tip_mach[4] = {};             // propeller 1's blade tip then
  int   report_ink = 0;               // text ink in the reports' box
  int   graph_ink  = 0;               // curve pixels in the graph's plot
  bool  done = false;
};
Seen s_seen;
int  s_joy = -1, s_left = 0, s_phase = 0, s_return = 0;
int  s_socket = SYS_NET_NO_SOCKET;  // this test's receiver, slot 19 once typed
std::string s_port;                 // its port, as typed

// A key for each character of a dotted address or a port.
void type_char(char c) { press_key(c == '.' ? VK_OEM_PERIOD : (int)c); }

// The socket's waiting datagrams: the first "DATA" noted with its frame.
void drain_socket(int f) {
  uint8_t  b[3000];
  uint32_t from;
  long     n;
  while ((n = SYS_udp_recvfrom(s_socket, b, sizeof b, &from)) > 0) {
    if (n < 5 + 36 || memcmp(b, "DATA", 4) != 0) continue;
    if (s_seen.typed_frame < 0) s_seen.data_before++;
    if (s_seen.data_frame >= 0) continue;
    s_seen.data_frame = f;
    s_seen.data_s     = sr::seconds();
    // The first record's group: a big-endian integer after the index byte.
    s_seen.data_group = (int)((uint32_t)b[5] << 24 | (uint32_t)b[6] << 16 | (uint32_t)b[7] << 8 | b[8]);
  }
}

// The trainer held at 80 kn by its pitch, wings level, on the virtual
// joystick (the default axes: 0 roll, 1 pitch, 3 throttle reversed; the
// stick's response is the fifth power and a half of its travel).
void fly_80_kts() {
  const float the_want = std::clamp(3.0f + 1.0f * (flt[0].ind_v_kts[0] - 80.0f), -10.0f, 15.0f);
  const float pitch    = std::clamp(0.1f + 0.04f * (the_want - flt[0].the) - 0.03f * flt[0].Q, -0.6f, 0.6f);
  const float roll     = std::clamp(-0.03f * flt[0].phi - 0.02f * flt[0].P, -0.5f, 0.5f);
  auto        stick    = [](float v) { return (int)std::lround(std::copysign(std::pow(std::fabs(v), 1.0f / 4.5f), v) * 32767.0f); };
  SYS_test_joy_set_axis(s_joy, 1, stick(pitch));
  SYS_test_joy_set_axis(s_joy, 0, stick(roll));
}

// Text ink (red and green above 120) in a window rectangle, y up.
int ink_in(const std::vector<uint8_t>& px, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = std::max(0, y1); y < std::min(768, y2); y++)
    for (int x = std::max(0, x1); x < std::min(1024, x2); x++) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      n += p[0] > 120 && p[1] > 120;
    }
  return n;
}

// Rows of the table: group 3 at y 626 (r = 3 + the blank row before 2),
// group 17 at y 302 (r = 17 + 5); its boxes at x 40 + 18 b, +4 up.
void script() {
  const int f = sr::s_frame;
  // Each axis swept from one end to the other and back to the middle, so
  // the program learns its ends; then the throttle full.
  if (f >= 2 && f < 62) {
    const int k = f - 2, axis = k / 15, phase = k % 15;
    SYS_test_joy_set_axis(s_joy, axis, phase < 5 ? -32768 : phase < 10 ? 32767 : 0);
  }
  // An axis gives its function a value only in a frame it moves, and the
  // start in the air sets the throttle to 0.75 and the flaps to their
  // approach detent: so the throttle moves to full after the start, and
  // two presses of "flaps up one notch" (command 65) clean the wing.
  if (f == 62)
    for (int a = 0; a < 4; a++) SYS_test_joy_set_axis(s_joy, a, 0);
  if (f == 63) init_flt_0(608, 602);  // 3 nm out on the final
  if (f == 64) SYS_test_joy_set_axis(s_joy, 3, -32768);
  if (f == 65 || f == 67) press_slot_key(65);
  if (f > 63) fly_80_kts();
  switch (s_phase) {
    case 0:
      if (f == 70) APP_handlemenu(900), s_phase = 1;
      return;
    case 1:  // the screen's boxes, a click every third frame
      if (f == 73) s_seen.screen = mnw.top_win, click_at_window(58, 630);
      if (f == 76) click_at_window(76, 630);
      if (f == 79) click_at_window(76, 306);
      if (f == 82) click_at_window(859, 54);
      if (f == 85) click_at_window(859, 36);
      if (f == 88) click_at_window(859, 18);
      if (f == 91) {
        s_seen.disk3  = mnw.Bdisk[3];
        s_seen.graf3  = mnw.Bgraf[3];
        s_seen.graf17 = mnw.Bgraf[17];
        s_seen.psumm  = mnw.Psumm[0] + mnw.Psumm[1] + mnw.Psumm[2];
        test_write_build_png("data_program_table.png", 1024, 768, test_read_frame(1024, 768));
        click_at_window(40, 630);  // group 3 for UDP
        s_phase = 10;
      }
      return;
    case 10: {  // tab 3: slot 19's box, then its address and port typed
      // Slot 19's row at y 280 (tab 3's rows from 600 down, 20 apart to
      // slot 13, 40 from 14); its box at x 185, 4 up; the fields 6 units a
      // character from x 20 and 130.
      const int k = f - 91;
      const float tab_y = mnw.win_dy - 38.0f;  // the tab strip; tab t at x 53 + 88 t
      drain_socket(f);
      if (k == 3) click_at_window(53 + 88 * 3, tab_y);
      if (k == 6) click_at_window(185, 284);
      if (k == 9) click_at_window(30, 284);
      if (k == 11) s_seen.ip_field = mnw.entry_field;
      static const char kAddress[] = "127.0.0.1";
      if (k >= 12 && k < 12 + 9) type_char(kAddress[k - 12]);
      if (k == 22) click_at_window(140, 284);
      if (k == 24) s_seen.port_field = mnw.entry_field;
      if (k >= 25 && k < 25 + (int)s_port.size()) {
        type_char(s_port[(size_t)(k - 25)]);
        if (k == 24 + (int)s_port.size()) s_seen.typed_frame = f, s_seen.typed_s = sr::seconds();
      }
      // A click on no control ends the typing.
      if (k == 40) click_at_window(800, 645);
      if (k == 43) {
        s_seen.ip_text   = net.their_ip_str[NET_SLOT_DATA];
        s_seen.port_text = net.their_port_str[NET_SLOT_DATA];
        s_seen.use_19    = net.use_ip[NET_SLOT_DATA];
        s_seen.rate      = net.data_rate;
        test_write_build_png("data_program_tab3.png", 1024, 768, test_read_frame(1024, 768));
        click_at_window(53 + 88 * 2, tab_y);
      }
      if (k == 46) {
        test_write_build_png("data_program_tab2.png", 1024, 768, test_read_frame(1024, 768));
        click_at_window(53, tab_y);  // the table again: leaving it starts the recording
      }
      if (k == 49) {
        s_seen.inet3 = mnw.Binet[3];
        press_key(VK_RETURN);
        s_phase = 2, s_return = f;
      }
      return;
    }
    case 2:  // 30 s of the climb at frames of 0.05 s
      drain_socket(f);
      if (f == s_return + 3) s_seen.after_return = mnw.top_win, s_left = f, sr::s_step = 0.05, s_seen.ele_start = flt[0].dob_ele;
      if (f < s_left + 600) return;
      sr::s_draw_every = 1;
      if (f < s_left + 603) return;
      {
        const std::vector<uint8_t> px = test_read_frame(1024, 768);
        test_write_build_png("data_program_reports.png", 1024, 768, px);
        s_seen.report_ink = ink_in(px, 512 - 225, 80, 512 + 225, 745);
        s_seen.ias_kts    = flt[0].ind_v_kts[0];
        s_seen.tas_kts    = flt[0].AV_msc * con.msctokts;
        s_seen.vvi_fpm    = flt[0].ind_vvi_fpm[0];
        s_seen.ele_end    = flt[0].dob_ele;
        s_seen.wing_els   = std::clamp((int)veh[0].wing[8].els, 0, 10);
        for (int e = 0; e < s_seen.wing_els; e++) s_seen.wing_v_kts[e] = flt[0].wing[8].v_el[e][0] * con.msctokts;
        const int els = std::clamp((int)veh[0].wing[0].els, 1, 10);
        for (int k = 0; k < 4; k++) s_seen.tip_mach[k] = flt[0].wing[0].v_el[els - 1][k] / con.lcl_a;
      }
      APP_handlemenu(900);
      s_phase = 3, s_left = f;
      return;
    case 3:  // the graph's tab
      if (f == s_left + 3) click_at_window(53 + 88, mnw.win_dy - 38);
      if (f == s_left + 6) {
        const std::vector<uint8_t> px = test_read_frame(1024, 768);
        test_write_build_png("data_program_graph.png", 1024, 768, px);
        // Pixels in the plot that are neither grey background nor text:
        // the curves' colours.
        for (int y = 160; y < 700; y++)
          for (int x = 20; x < 1000; x++) {
            const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
            const int      lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            s_seen.graph_ink += hi - lo > 80;
          }
        press_key(VK_ESCAPE);
        s_seen.done = true;
        s_phase     = 4;
      }
      return;
    default:
      if (mnw.top_win == 0) close_window();
      if (f > s_left + 60) close_window();
      return;
  }
}

class DataScreenProgram : public sr::ScriptedProgramTest {
 protected:
  DataScreenProgram() { draw_every_ = 1 << 20; }
};

TEST_F(DataScreenProgram, DiskBoxStartsARecordingAndThePicturesOfAClimb) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app_, true));
  s_seen  = Seen{};
  s_phase = 0, s_left = 0, s_return = 0;
  s_joy   = SYS_test_joy_attach(4, 0, 4);
  ASSERT_GE(s_joy, 0);
  s_port.clear();
  // The run's language (1) types '-' on the 6 key, and '-' ends a field's
  // typing: a port without a 6.
  for (int tries = 0; tries < 50 && (s_port.empty() || s_port.find('6') != std::string::npos); tries++) {
    if (s_socket != SYS_NET_NO_SOCKET) SYS_udp_close(s_socket);
    s_socket = SYS_udp_open();
    ASSERT_NE(s_socket, SYS_NET_NO_SOCKET);
    ASSERT_TRUE(SYS_udp_bind_any(s_socket, 0));
    s_port = std::to_string(SYS_udp_port(s_socket));
  }
  ASSERT_EQ(s_port.find('6'), std::string::npos);
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_test_joy_detach_all();
  SYS_video_shutdown();
  SYS_udp_close(s_socket);
  s_socket = SYS_NET_NO_SOCKET;

  EXPECT_EQ(s_seen.screen, 3) << "command 900 opens screen 3";
  EXPECT_EQ(s_seen.disk3, 1);
  EXPECT_EQ(s_seen.graf3, 1);
  EXPECT_EQ(s_seen.graf17, 1);
  EXPECT_EQ(s_seen.psumm, 3);
  EXPECT_EQ(s_seen.after_return, 0) << "Return leaves the screen";

  // Tab 3: the fields of slot 19 are fields 19 and 59; what was typed is
  // its address and port, and the next "DATA" came to it, group 3 first.
  EXPECT_EQ(s_seen.ip_field, NET_SLOT_DATA);
  EXPECT_EQ(s_seen.port_field, NET_SLOT_DATA + NET_PEERS);
  EXPECT_EQ(s_seen.use_19, 1);
  EXPECT_EQ(s_seen.ip_text, "127.0.0.1");
  EXPECT_EQ(s_seen.port_text, s_port);
  EXPECT_EQ(s_seen.data_before, 0) << "nothing before the port was whole";
  ASSERT_GT(s_seen.typed_frame, 0);
  EXPECT_EQ(s_seen.inet3, 1);
  // The next one: within one send period (the rate field holds the file's
  // rate of 0 at 1) and two frames of the key's.
  ASSERT_GT(s_seen.rate, 0.0f);
  printf("The first DATA at the typed address %.3f s after the port's last digit (%.0f a second)\n",
         s_seen.data_s - s_seen.typed_s, (double)s_seen.rate);
  EXPECT_GT(s_seen.data_frame, s_seen.typed_frame);
  EXPECT_LE(s_seen.data_s - s_seen.typed_s, 1.0 / s_seen.rate + 0.1) << "the next DATA";
  EXPECT_EQ(s_seen.data_group, 3);
  ASSERT_TRUE(s_seen.done) << "the script reached the graph";

  // "Data.out": no group was chosen at the start, so the one recording is
  // the one leaving the screen began: an empty line, group 3's header,
  // then its rows.
  const std::string text = test_read_file(app_.file("Data.out"));
  const size_t      head = text.find("  _Mach,ratio |");
  ASSERT_NE(head, std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(text.find("  _Mach,ratio |", head + 1), std::string::npos) << "one header";
  EXPECT_EQ(text.substr(0, head), "\r\n") << "an empty line before it";
  const DataOutRecording rec = data_out_last_recording(text);
  ASSERT_EQ(rec.names.size(), 4u);
  EXPECT_EQ(rec.names[0], "Mach,ratio");
  EXPECT_EQ(rec.names[1], "g,norml");
  EXPECT_GT(rec.rows.size(), 150u) << "rows of the 30 s";

  // The climb the pictures show: at 80 kn on full throttle with the flaps
  // up the trainer gains height over the 30 s (the first seconds trade some
  // for the speed the approach start lacks) and still climbs at the end.
  EXPECT_NEAR(s_seen.ias_kts, 80.0f, 10.0f);
  EXPECT_GT((s_seen.ele_end - s_seen.ele_start) / con.fttomtrs, 50.0) << "ft gained over the 30 s";
  EXPECT_GT(s_seen.vvi_fpm, 300.0f) << "climbing at the pictures";
  ASSERT_GT(s_seen.wing_els, 0);
  for (int e = 0; e < s_seen.wing_els; e++)
    EXPECT_NEAR(s_seen.wing_v_kts[e], s_seen.tas_kts, 0.2f * s_seen.tas_kts) << "wing 8, element " << e;
  for (float m : s_seen.tip_mach) {
    EXPECT_GT(m, 0.2f);
    EXPECT_LT(m, 1.0f);
  }
  EXPECT_GT(s_seen.report_ink, 2000) << "the reports' rows";
  EXPECT_GT(s_seen.graph_ink, 300) << "the curves";
}

}  // namespace data_screen_program
