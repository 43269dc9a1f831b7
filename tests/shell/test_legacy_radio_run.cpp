// The legacy test aircraft's radios as a user works them in the whole program: started in this
// process on an offscreen window in a fresh copy of the app folder, the legacy trainer at the
// start-up airport, a clock of 1/60 s a frame, the sound engine on the loopback device. The
// script clicks the panel drawn by the legacy pass: NAV 1's standby tuned down to 110.95 on the
// NAV/COM head's knobs and swapped in, the keypad transponder turned on and set to 7700, NAV 1
// chosen on the audio selector. The station's identifier is keyed in Morse; paused at the end,
// the outer-marker lamp lights while nav.OM_lit is set. The shut-down writes the main preference
// file, read back here for the code and the standby frequency.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "avionics/p_utils.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "legacy_aircraft_support.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace legacy_radio_run {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740.txt.
constexpr int SLOT_MARKERS = 24, SLOT_NAVCOM1 = 70, SLOT_XPNDR = 72, SLOT_AUDIO = 73;

// One press: instrument point (dx, dy) of a slot, the button down at 'frame' and up two later.
struct Press {
  int   slot;
  float dx, dy;
};
// The NAV/COM 1 head (186): NAV knob pair at (56, -22), NAV transfer at (65, 20). The keypad
// transponder (202): mode selector at (50, -17), keys 7 at (-30, -19) and 0 at (-16, -19). The
// audio selector (173): NAV 1 at (10, 6).
std::vector<Press> presses() {
  std::vector<Press> p;
  p.push_back({SLOT_NAVCOM1, 46, -32});                           // ring down: 111.70 -> 110.70
  for (int i = 0; i < 10; ++i) p.push_back({SLOT_NAVCOM1, 58, -20});  // inner up: .70 -> .95
  p.push_back({SLOT_NAVCOM1, 65, 20});                            // transfer
  p.push_back({SLOT_XPNDR, 54, -13});                             // mode one up
  for (float x : {-30.f, -30.f, -16.f, -16.f}) p.push_back({SLOT_XPNDR, x, -19});  // 7 7 0 0
  p.push_back({SLOT_AUDIO, 10, 6});                               // NAV 1 audio
  return p;
}
constexpr int FIRST_PRESS = 30, PRESS_EVERY = 6;

// The international Morse code of A to Z, '.' a dot and '-' a dash (ITU-R M.1677-1).
const char* const MORSE[26] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                               ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                               "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};

struct Seen {
  int32_t              nfreq = 0, nstby = 0, code = 0, mode = 0, audio = -1, avio = -1;
  char                 id[8] = {};
  int                  nav_type = 0;
  std::vector<int>     keyed;  // the Morse sounds after the audio press: 1 dot, 2 dash
  std::vector<uint8_t> dark, lit;
  float                om_x = 0, om_y = 0;
};
Seen s_seen;

class LegacyRadioRun : public sr::ScriptedProgramTest {
 protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    if (IsSkipped()) return;
    SOUND_test_use_loopback(44100);
  }
  void TearDown() override {
    SOUND_test_record(false);
    SOUND_test_use_loopback(0);
    sr::ScriptedProgramTest::TearDown();
  }
};

TEST_F(LegacyRadioRun, TuneSwapSquawkAndListenOnTheLegacyPanel) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_));
  s_seen = Seen{};
  static const std::vector<Press> kPresses = presses();
  const int audio_frame = FIRST_PRESS + PRESS_EVERY * ((int)kPresses.size() - 1);
  const int morse_end   = audio_frame + 9 * 60;  // nine seconds for the identifier
  static int s_audio_frame, s_morse_end;
  s_audio_frame = audio_frame, s_morse_end = morse_end;
  sr::s_script = [] {
    Seen&     s = s_seen;
    const int f = sr::s_frame;
    // Drawn: the presses' frames and the pictures; the Morse seconds run undrawn.
    const int next = f + 1;
    sr::s_draw_every = next <= s_audio_frame + 4 || next >= s_morse_end ? 1 : 1 << 20;
    if (f == 1) make_sure_of_land();
    if (f == 10) {
      // The pilot's switches and the radios' start: battery and avionics on, both NAV 1
      // frequencies on 111.70, the identifier receiver fitted.
      stg.battery = 1, stg.avionics = 1;
      nav.Nfreq[0] = nav.NfreqSTDBY[0] = 11170;
      nav.audio_sel = 10, nav.transponder = 1200, stg.tran_mode = 0;
      veh[0].beacon_EQ = 1;
    }
    if (f >= FIRST_PRESS && f <= s_audio_frame + 2) {
      const int k = (f - FIRST_PRESS) / PRESS_EVERY, phase = (f - FIRST_PRESS) % PRESS_EVERY;
      const Press&     p    = kPresses[(size_t)k];
      const LegacySlot slot = legacy_slot(p.slot);
      const float      x = slot.x + p.dx * veh[0].ins_size[p.slot], y = slot.y + p.dy * veh[0].ins_size[p.slot];
      if (phase == 0) {
        panel_mouse_at(SYS_IN_MOUSEMOVE, x, y);
        panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
      }
      if (phase == 2) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
      if (f == s_audio_frame) SOUND_test_record(true);
    }
    if (f == s_audio_frame + 3) {
      s.nfreq = nav.Nfreq[0], s.nstby = nav.NfreqSTDBY[0], s.code = nav.transponder;
      s.mode = stg.tran_mode, s.audio = nav.audio_sel, s.avio = stg.avionics;
    }
    if (f == s_morse_end) {
      for (const SoundSetCall& c : SOUND_test_calls())
        if (c.snd_en == 65 || c.snd_en == 66) s.keyed.push_back(c.snd_en - 64);
      std::snprintf(s.id, sizeof s.id, "%.4s", nav.nav_id[0]);
      s.nav_type = nav.nav_type[0];
      SOUND_test_record(false);
      mnw.paused = 1;
    }
    // Paused, the radio step no longer sets the marker lights: the lamp dark, then lit.
    if (f == s_morse_end + 2) nav.OM_lit = nav.MM_lit = nav.IM_lit = 0;
    if (f == s_morse_end + 4) {
      test_read_frame_into(s.dark, 1024, 768);
      nav.OM_lit = 1;
      const LegacySlot m = legacy_slot(SLOT_MARKERS);
      s.om_x = m.x - 11 * veh[0].ins_size[SLOT_MARKERS], s.om_y = m.window_y;
    }
    if (f == s_morse_end + 6) {
      test_read_frame_into(s.lit, 1024, 768);
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;

  // NAV 1 tuned on the standby and swapped: 110.95 active, the old 111.70 standby.
  int32_t want = 11170;
  NAVinc(&want, -1, 1);
  for (int i = 0; i < 10; ++i) NAVinc(&want, 2, 2);
  ASSERT_EQ(want, 11095) << "the presses' own arithmetic";
  EXPECT_EQ(s.avio, 1);
  EXPECT_EQ(s.nfreq, 11095);
  EXPECT_EQ(s.nstby, 11170);
  EXPECT_EQ(s.mode, 1);
  EXPECT_EQ(s.code, 7700);
  EXPECT_EQ(s.audio, 0);

  // The received station's identifier keyed in Morse, from the first element on.
  ASSERT_NE(s.nav_type, 0) << "NAV 1 on 110.95 receives a station at the start-up airport";
  std::vector<int> morse;
  for (const char* c = s.id; *c; ++c)
    if (*c >= 'A' && *c <= 'Z')
      for (const char* e = MORSE[*c - 'A']; *e; ++e) morse.push_back(*e == '.' ? 1 : 2);
  ASSERT_FALSE(morse.empty()) << "identifier '" << s.id << "'";
  ASSERT_GE(s.keyed.size(), morse.size()) << "identifier '" << s.id << "'";
  EXPECT_EQ(std::vector<int>(s.keyed.begin(), s.keyed.begin() + (long)morse.size()), morse) << s.id;

  // The outer-marker lamp: its place changes colour when the flag is set, nothing else of the
  // marker instrument does.
  ASSERT_EQ(s.dark.size(), (size_t)1024 * 768 * 4);
  ASSERT_EQ(s.lit.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_radio_run.png", 1024, 768, s.lit);
  auto px = [](const std::vector<uint8_t>& f, int x, int y) {
    const uint8_t* p = &f[((size_t)y * 1024 + (size_t)x) * 4];  // bottom row first
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
  };
  const int ox = (int)std::lround(s.om_x), oy = (int)std::lround(s.om_y);
  EXPECT_NE(px(s.dark, ox, oy), px(s.lit, ox, oy)) << "outer marker at " << ox << ", " << oy;
  // Every panel pixel that changes lies on the lamp's cell (18 x 12 at the slot's size 1); the
  // world above the glareshield (row 412) goes on moving while paused.
  int changed = 0, outside = 0, ux0 = 9999, uy0 = 9999, ux1 = -1, uy1 = -1;
  for (int y = 0; y < 412; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (px(s.dark, x, y) == px(s.lit, x, y)) continue;
      ++changed;
      if (std::abs(x - ox) <= 10 && std::abs(y - oy) <= 7) continue;
      ++outside;
      ux0 = std::min(ux0, x), uy0 = std::min(uy0, y), ux1 = std::max(ux1, x), uy1 = std::max(uy1, y);
    }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(outside, 0) << "changed also in x " << ux0 << " to " << ux1 << ", y " << uy0 << " to " << uy1;

  // The saved main preference file holds the code and the standby frequency.
  nav.transponder = 0, nav.NfreqSTDBY[0] = 0, nav.Nfreq[0] = 0;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, app_.file(TEST_MAIN_PREFS_FILE)), 1);
  EXPECT_EQ(nav.transponder, 7700);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11170);
  EXPECT_EQ(nav.Nfreq[0], 11095);
}

}  // namespace legacy_radio_run
