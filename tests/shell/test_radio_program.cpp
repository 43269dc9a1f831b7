// The radios as a user works them in the whole program: the trainer on
// KSBD's runway, run in this process on an offscreen window, with a clock of
// 1/60 s a frame and a script run before each buffer swap that clicks the
// COM1 knobs of the trainer's NAV/COM 1 head and the transponder's knobs on
// the panel, presses the ident key and a frequency key. What changed is read
// back from "Data.out" (COM and NAV frequencies, transponder, switches).
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "avionics/p_utils.h"
#include "core/IO_PRF.h"
#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "shell/scripted_run.h"
#include "support/data_out_reader.h"

namespace radio_program {

// Times, COM and NAV frequencies, transponder, switches.
const int GROUPS[] = {1, 90, 91, 97, 99};
// The trainer's panel slots of the NAV/COM 1 head and the transponder.
constexpr int SLOT_NAVCOM1 = 32, SLOT_XPNDR = 36;

// The light trainer, with the data file's groups.
void write_prefs(const AppFolder& app) { write_main_prefs(app, true, GROUPS, std::size(GROUPS)); }

namespace sr = scripted_run;

// Window events at instrument point (x, y) of panel slot 'slot' as the
// panel pass places it (the slot centre plus the point at the slot's
// scale, the panel scrolled by the view): a move there and the left button
// down ('down') or up.
void mouse_on_slot(int slot, float x, float y, bool down) {
  const float s  = veh[0].ins_size[slot];
  const float cx = std::round(veh[0].ins_x[slot] + mnw.extra_sx) + x * s;
  const float cy = std::round(veh[0].ins_y[slot] - zoom.Pscroll_pix) + y * s;
  SysInput    in;
  in.x    = (int)std::lround(cx * mnw.xy_scale_now);
  in.y    = mnw.y_res_now - (int)std::lround(cy * mnw.xy_scale_now);
  in.kind = SYS_IN_MOUSEMOVE;
  SYS_inject_input(in);
  in.kind = down ? SYS_IN_BUTTONDOWN : SYS_IN_BUTTONUP;
  SYS_inject_input(in);
}

// The key stroke a user types for character 'ch' of the keys file: a digit
// or letter key, with Shift where the character needs it ('#' is Shift+3).
void type_character(int ch) {
  for (bool shift : {false, true})
    for (int vk = '0'; vk <= 'Z'; vk++) {
      if (!std::isalnum(vk) || KEY_character(vk, shift, mnw.lang) != ch) continue;
      press_key_held(vk, shift);
      return;
    }
  ADD_FAILURE() << "no key types '" << (char)ch << "'";
}

// The state at the script's marks, for the checks against "Data.out".
struct Seen {
  int com_start = 0, xpn_mode_start = 0, code_start = 0, nav_start = 0, avionics = 0;
  int ident_key = 0, nav_key = 0;  // the keys file's keys of ident and NAV1 MHz up
} s_seen;

class RadioProgram : public sr::ScriptedProgramTest {
protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    s_seen = {};
  }
};

// The trainer's plain NAV/COM 1 head has its COM knob pair at (-30, -14);
// the transponder (200) its mode knob at (62, -2) and its units knob at
// (32, -11). Each click: a press one frame, the release a few frames later.
TEST_F(RadioProgram, PanelClicksAndKeysChangeTheRadiosInTheDataFile) {
  write_prefs(app_);
  sr::s_script = [] {
    const int f = sr::s_frame;
    // Drawn: the frames about the first reading (the panel's pass leaves
    // the avionics power), each press and each key; the data file's rows
    // run on in the frames between, undrawn (57 of the 171 frames drawn).
    sr::s_draw_every =
        sr::press_drawn({{60, 60}, {70, 75}, {85, 90}, {100, 105}, {115, 120}, {130, 130}, {140, 140}}) ? 1 : 1 << 20;
    if (f == 1) make_sure_of_land();
    if (f == 60) {
      s_seen.com_start      = nav.Cfreq[0];
      s_seen.xpn_mode_start = stg.tran_mode;
      s_seen.code_start     = nav.transponder;
      s_seen.nav_start      = nav.Nfreq[0];
      s_seen.avionics       = ins_avio;  // the pass leaves the bus's avionics power
      s_seen.ident_key      = (unsigned char)mnw.key[6];
      s_seen.nav_key        = (unsigned char)mnw.key[40];
    }
    // COM1: outer ring up (one MHz), then the inner knob down (one channel).
    // Each press is released five frames later and the next comes ten
    // frames after that.
    if (f == 70) mouse_on_slot(SLOT_NAVCOM1, -30 + 10, -14 + 10, true);
    if (f == 75) mouse_on_slot(SLOT_NAVCOM1, -30 + 10, -14 + 10, false);
    if (f == 85) mouse_on_slot(SLOT_NAVCOM1, -30 - 2, -14 - 2, true);
    if (f == 90) mouse_on_slot(SLOT_NAVCOM1, -30 - 2, -14 - 2, false);
    // Transponder: mode knob up, then the units knob up.
    if (f == 100) mouse_on_slot(SLOT_XPNDR, 62 + 4, -2 + 4, true);
    if (f == 105) mouse_on_slot(SLOT_XPNDR, 62 + 4, -2 + 4, false);
    if (f == 115) mouse_on_slot(SLOT_XPNDR, 32 + 4, -11 + 4, true);
    if (f == 120) mouse_on_slot(SLOT_XPNDR, 32 + 4, -11 + 4, false);
    // Ident, and NAV1's MHz up, on the keys of the shipped keys file; half a
    // second more for the data file's rows (ten a second) to show them.
    if (f == 130 && s_seen.ident_key) type_character(s_seen.ident_key);
    if (f == 140 && s_seen.nav_key) type_character(s_seen.nav_key);
    if (f >= 170) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 20u);
  for (const char* n : {"com1,freq", "xpndr,mode", "xpndr,setng", "xpndr,ident", "nav1,freq", "avio,on"})
    ASSERT_GE(rec.column(n), 0) << n;
  const size_t last = rec.rows.size() - 1;
  // The shipped keys file binds both keys.
  EXPECT_NE(s_seen.ident_key, 0);
  EXPECT_NE(s_seen.nav_key, 0);

  // COM1 one MHz up and one channel down, read as the data file shows it.
  int want = s_seen.com_start;
  COMinc(&want, 1, 1);
  COMinc(&want, -2, 2);
  EXPECT_EQ((int)rec.at(last, "com1,freq"), want) << "from " << s_seen.com_start;
  // The mode knob one up (held to 4).
  EXPECT_EQ((int)rec.at(last, "xpndr,mode"), std::min(s_seen.xpn_mode_start + 1, 4));
  // The units knob works only with the avionics powered and the mode on.
  int code = s_seen.code_start;
  if (s_seen.avionics) XPNinc(&code, 1, 4);
  EXPECT_EQ((int)rec.at(last, "xpndr,setng"), code) << "from " << s_seen.code_start;
  // The ident flag shows in some row after the key, for its five seconds.
  if (s_seen.ident_key) {
    bool ident = false;
    for (size_t i = 0; i < rec.rows.size(); i++) ident = ident || rec.at(i, "xpndr,ident") == 1.0;
    EXPECT_TRUE(ident);
  }
  if (s_seen.nav_key) {
    int nav1 = s_seen.nav_start;
    NAVinc(&nav1, 1, 1);
    EXPECT_EQ((int)rec.at(last, "nav1,freq"), nav1);
  }
}

}  // namespace radio_program
