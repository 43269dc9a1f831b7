// The radios in the whole program: the trainer restarted 10 nm out on
// KSBD's runway-06 final with NAV 1 on the localizer "ISBD" (110.95) and the
// audio panel on NAV 1, then placed just before the outer marker. The
// program runs in this process on an offscreen window in a fresh copy of
// the app folder, the sound engine on the loopback device; "Data.out"
// records the NAV deflections and marker lights, and the sound calls show
// the identifier keyed in Morse.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/data_out_reader.h"

namespace radio_flight_test {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

// Times, the NAV deflections, the marker lights.
const int kRadioFlightGroups[] = {1, 93, 98};

void write_prefs(const AppFolder& app) {
  write_main_prefs(app, true, kRadioFlightGroups, std::size(kRadioFlightGroups));
}

namespace sr = scripted_run;

constexpr double kMarkerSeconds = 30.0;  // the custom start before the outer marker

// The run reads "Data.out" and the radios' sound calls, not the screen: the
// world is drawn in the first frames alone. The flight is in the
// air over no object, the radios and their Morse and marker tones run every
// frame (the drawing's own sounds are hail, thunder and the checklist's
// speech), and "Data.out" came out the same to the last byte with every
// eighth frame drawn and with none after the first second (one run each).
class RadioFlight : public sr::ScriptedProgramTest {
 protected:
  RadioFlight() { draw_every_ = 1 << 20; }
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    if (IsSkipped()) return;
    SOUND_test_use_loopback(44100);
    SOUND_test_record(true);
  }
  void TearDown() override {
    SOUND_test_record(false);
    SOUND_test_use_loopback(0);
    sr::ScriptedProgramTest::TearDown();
  }
};

// The outer marker of runway 06 (the nearest marker of type 7 to the
// runway's threshold).
const vec_nav_struct* outer_marker() {
  const vec_nav_struct* best = nullptr;
  double                bd   = 1e9;
  for (int32_t i : nav_hash.find(0)) {
    const vec_nav_struct& a = vec_nav[(size_t)i];
    const double d = std::hypot(a.lat - ksbd::thr06_lat, a.lon - ksbd::thr06_lon);
    if (a.type == 7 && d < bd) bd = d, best = &a;
  }
  return best;
}

TEST_F(RadioFlight, TrainerOnKsbdsFinalHearsAndSeesTheIls) {
  write_prefs(app_);
  static bool marker_found;
  marker_found = false;
  sr::s_script = [] {
    const double t = sr::seconds();
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 3) init_flt_0(608, 603);  // 10 nm final of the first runway end
    // The radios as the pilot sets them (the radio heads are not on the
    // trainer's panel yet): NAV 1 on the ILS, audio on NAV 1, marker
    // receiver and its audio on, avionics on.
    nav.Nfreq[0] = 11095, nav.audio_sel = 0, nav.marker_aud = 1;
    veh[0].beacon_EQ = 1, stg.avionics = 1, stg.battery = 1;
    if (std::fabs(t - kMarkerSeconds) < 0.5 / 60.0) {
      // Moved, as flying on it, to 0.3 nm before the outer marker on the
      // course, 1,000 ft above it (a new flight start would begin a new
      // recording in "Data.out").
      if (const vec_nav_struct* om = outer_marker()) {
        marker_found   = true;
        const double crs = 70.4 * M_PI / 180.0;
        flt_struct&  f   = flt[0];
        f.dob_lat        = om->lat - 0.3 / 60.0 * std::cos(crs);
        f.dob_lon        = om->lon - 0.3 / 60.0 * std::sin(crs) / std::cos(om->lat * M_PI / 180.0);
        f.dob_ele        = om->ele_mtrs + 1000.0 * con.fttomtrs;
        xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, f.dob_lat, f.dob_lon, f.dob_ele);
      }
    }
    if (t > kMarkerSeconds + 30.0) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_TRUE(marker_found) << "no outer marker near KSBD in the generated data";

  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 100u);
  for (const char* n : {"total,sec", "nav1,hdef", "nav1,vdef", "outer,lit"}) ASSERT_GE(rec.column(n), 0) << n;
  // Needles near centre on the final, once their one-second lag has
  // settled after the restart: the localizer within half a dot; the glide
  // slope within a dot, as the 10-nm start lays the aircraft on a 3-degree
  // line from the threshold while the slope rises from its antenna 0.16 nm
  // down the runway, and nobody flies the trainer.
  const double t0 = rec.at(0, "total,sec");
  int          on_final = 0;
  for (size_t i = 0; i < rec.rows.size(); i++) {
    const double t = rec.at(i, "total,sec") - t0;
    if (t < 3.0 || t > 12.0) continue;
    on_final++;
    EXPECT_LT(std::fabs(rec.at(i, "nav1,hdef")), 0.5) << "t " << t;
    EXPECT_LT(std::fabs(rec.at(i, "nav1,vdef")), 1.0) << "t " << t;
  }
  EXPECT_GT(on_final, 20);
  // The outer-marker light: dark on the final, then on over the marker.
  size_t lit = 0;
  for (size_t i = 0; i < rec.rows.size(); i++) {
    const double t = rec.at(i, "total,sec") - t0;
    if (t < kMarkerSeconds - 1.0) EXPECT_EQ(rec.at(i, "outer,lit"), 0.0) << "t " << t;
    if (!lit && rec.at(i, "outer,lit") == 1.0) lit = i;
  }
  EXPECT_GT(lit, 0u) << "the outer-marker light came on";

  // "ISBD" keyed: I .., S ..., B -..., D -.. (65 a dot, 66 a dash).
  std::vector<int> keyed;
  for (const SoundSetCall& c : SOUND_test_calls())
    if (c.snd_en == 65 || c.snd_en == 66) keyed.push_back(c.snd_en);
  const std::vector<int> isbd = {65, 65, 65, 65, 65, 66, 65, 65, 65, 66, 65, 65};
  ASSERT_GE(keyed.size(), isbd.size());
  EXPECT_EQ(std::vector<int>(keyed.begin(), keyed.begin() + (long)isbd.size()), isbd);
  // And the outer marker's tone with its light.
  int outer_tones = 0;
  for (const SoundSetCall& c : SOUND_test_calls()) outer_tones += c.snd_en == 67;
  EXPECT_GT(outer_tones, 0);
}

}  // namespace radio_flight_test
