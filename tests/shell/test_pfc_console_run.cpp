// The flight console driving the whole program, run in this process with
// the console enabled in its preference file (yoke and avionics stack,
// calibration 0..255) and COM1 mapped by the port table to our own pty
// peer. The peer turns the battery and avionics on, swaps
// COM1 and sweeps the roll; "Data.out" shows what the program did and the
// peer what the console was sent.
// ctest: one process per test
// (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/hl_pfc_console.h"
#include "devices/HL_HARDWARE.h"
#include "devices/serial_test_support.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"

namespace {

namespace sr = scripted_run;

// Groups written to "Data.out": the yoke, the COM radios, the switches.
const int kConsoleGroups[] = {7, 90, 99};

class PfcConsoleRun : public sr::ScriptedProgramTest {
protected:
  PfcConsoleRun() { draw_every_ = 1 << 20; }
};

serial_test::PtyPeer* s_peer = nullptr;
std::vector<uint8_t>  s_got;  // everything the console was sent
int32_t               s_com1_active = -1, s_com1_standby = -1;  // before the step and the swap

// Once the port is open (opening empties its queues): the switches, a
// COM1 standby step and the swap, then the roll sweep, one message every
// eighth frame, raw 0 (full left) to 120 in steps of 10, then 255 (full
// right). Every byte is offered as an identifier too, so the sweep's data
// stay below 0x80 but for 255, which names none.
int s_open_frame = 0;
void console_script() {
  const int f = sr::s_frame;
  if (!s_open_frame && serial_open[HW_PFC]) s_open_frame = f;
  const int k = s_open_frame ? f - s_open_frame : -1;
  if (k == 5) {
    s_com1_active  = nav.Cfreq[0];
    s_com1_standby = nav.CfreqSTDBY[0];
    s_peer->send({PFC_ON_BATTERY, PFC_ON_AVIONICS, PFC_E_COM1, 3, PFC_F_COM1, 1});
  }
  const int step = (k - 30) / 8;  // each value held 8 frames, past a 0.1 s row of "Data.out"
  if (k >= 30 && (k - 30) % 8 == 0 && step <= 13) s_peer->send({PFC_ROLL, (uint8_t)(step == 13 ? 255 : step * 10)});
  const std::vector<uint8_t> got = s_peer->received(0);
  s_got.insert(s_got.end(), got.begin(), got.end());
  if (k == 270 || f == 600) close_window();
}

TEST_F(PfcConsoleRun, SwitchesRadioAndRollReachTheProgramAndItsWindowsTheConsole) {
  serial_test::PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  s_peer = &peer;
  s_got.clear();
  s_open_frame = 0;
  write_main_prefs(app_, true, kConsoleGroups, std::size(kConsoleGroups), [] {
    mnw.eq_pfc_yoke = 1;
    mnw.eq_pfc_avio = 1;
    net.ser_com_PFC = 0;  // COM1
    for (int i = 0; i < PFC_AXES; i++) mnw.PFC_thro_min[i] = 0.0f, mnw.PFC_thro_max[i] = 255.0f;
  });
  const std::string table = "COM1 " + peer.path() + "\r\n";
  FILE* f = fopen(app_.file("Resources/Preferences/Kavrel 8 Devices.txt").c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(table.data(), 1, table.size(), f);
  fclose(f);
  sr::s_script = console_script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  s_peer = nullptr;

  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 40u);
  std::string names;
  for (const std::string& n : rec.names) names += n + " ";
  const int c_roll = rec.column("ailrn,yoke"), c_com1 = rec.column("com1,freq"), c_com1s = rec.column("com1,stdby");
  const int c_bat = rec.column("batt,on"), c_avio = rec.column("avio,on");
  ASSERT_TRUE(c_roll >= 0 && c_com1 >= 0 && c_com1s >= 0 && c_bat >= 0 && c_avio >= 0) << names;
  const auto& first = rec.rows.front();
  const auto& last  = rec.rows.back();
  EXPECT_EQ(last[(size_t)c_bat], 1.0);
  EXPECT_EQ(last[(size_t)c_avio], 1.0);
  // the standby one MHz up (100 in 10 kHz), then swapped with the active
  const int32_t com1 = s_com1_standby + 100;
  EXPECT_EQ(first[(size_t)c_com1], s_com1_active);
  EXPECT_EQ(last[(size_t)c_com1], com1) << "COM1 swapped";
  EXPECT_EQ(last[(size_t)c_com1s], s_com1_active);
  double lo = 9, hi = -9;
  for (const auto& row : rec.rows) lo = std::min(lo, row[(size_t)c_roll]), hi = std::max(hi, row[(size_t)c_roll]);
  EXPECT_NEAR(lo, -1.0, 0.02) << "the sweep's left end";
  EXPECT_NEAR(hi, 1.0, 0.02) << "and its right end";

  // The console got the reset first, and later COM1's window with the
  // swapped frequency's digits.
  ASSERT_GE(s_got.size(), 2u);
  EXPECT_EQ(s_got[0], 0x78);
  EXPECT_EQ(s_got[1], 0xFA);
  uint8_t w[3];
  PFC_window(w, com1, 4);
  bool found = false;
  for (size_t i = 0; i + 3 < s_got.size() && !found; i++)
    found = s_got[i] == 0xC0 && s_got[i + 1] == w[0] && s_got[i + 2] == w[1] && s_got[i + 3] == w[2];
  EXPECT_TRUE(found) << "C0 with " << com1 << "'s digits among " << s_got.size() << " bytes";
}

}  // namespace
