// The NMEA output and the GPS/COM unit in the whole program: the trainer on
// KSBD's runway, run in this process on an offscreen window with a clock of
// 1/60 s a frame. The preferences switch both devices on; the port table
// beside them maps their ports to our own pty peers. The NMEA peer's
// sentences pass our checker and give the position "Data.out" shows
// (groups 20 and 21); the unit peer tunes COM1, which group 90 shows, and
// its frames from the program give the same position.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "../devices/nmea_checker.h"
#include "../devices/serial_test_support.h"
#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "shell/scripted_run.h"
#include "support/data_out_reader.h"

namespace gps_serial_run {

namespace sr = scripted_run;

const int GROUPS[] = {20, 21, 90};  // latitudes, longitudes, COM frequencies

serial_test::PtyPeer*  s_nmea = nullptr;
serial_test::PtyPeer*  s_unit = nullptr;
std::vector<uint8_t>   s_nmea_bytes, s_unit_bytes;

// Whatever the peers have received so far, without waiting.
void drain() {
  for (auto [peer, into] : {std::pair{s_nmea, &s_nmea_bytes}, std::pair{s_unit, &s_unit_bytes}}) {
    const std::vector<uint8_t> got = peer->received(0);
    into->insert(into->end(), got.begin(), got.end());
  }
}

// The unit's frames as position (degrees) from items a and b.
struct UnitFix {
  double lat, lon;
};
std::vector<UnitFix> unit_positions(const std::vector<uint8_t>& bytes) {
  std::vector<UnitFix> out;
  const std::string    s(bytes.begin(), bytes.end());
  for (size_t a = s.find("\x02" "a"); a != std::string::npos; a = s.find("\x02" "a", a + 1)) {
    const size_t b = s.find("\r\nb", a);
    if (b == std::string::npos || b - a != 12 || s.size() < b + 13) continue;
    auto angle = [&](size_t at) {
      const double deg = std::stoi(s.substr(at + 1, 4)), hmin = std::stoi(s.substr(at + 5, 5));
      const double v   = deg + hmin / 100.0 / 60.0;
      return (s[at] == 'N' || s[at] == 'E') ? v : -v;
    };
    out.push_back({angle(a + 2), angle(b + 3)});
  }
  return out;
}

class GpsSerialRun : public sr::ScriptedProgramTest {
protected:
  GpsSerialRun() { draw_every_ = 1 << 20; }
};

TEST_F(GpsSerialRun, SentencesAndUnitFramesFollowTheAircraft) {
  serial_test::PtyPeer nmea, unit;
  ASSERT_TRUE(nmea.ok() && unit.ok());
  s_nmea = &nmea, s_unit = &unit;
  s_nmea_bytes.clear(), s_unit_bytes.clear();
  std::ofstream(app_.file("Resources/Preferences/Kavrel 8 Devices.txt"))
      << "COM2 " << nmea.path() << "\nCOM3 " << unit.path() << "\n";
  write_main_prefs(app_, true, GROUPS, std::size(GROUPS), [] {
    mnw.eq_NMEA      = 1;
    mnw.eq_G430      = 1;
    net.ser_com_NMEA = 1;  // COM2
    net.ser_com_G430 = 2;  // COM3
  });
  static int s_com_seen = 0;
  s_com_seen            = 0;
  sr::s_script          = [] {
    const int f = sr::s_frame;
    if (f == 1) make_sure_of_land();
    if (f % 10 == 0) drain();
    // Past the unit's start-up window, one message tuning COM1 123.45.
    if (f == 100) {
      std::vector<uint8_t> m(17, 'x');
      const std::string body = "\x02" "b23450\r\n\x03";
      m.insert(m.end(), body.begin(), body.end());
      s_unit->send(m);
    }
    if (f == 160) s_com_seen = nav.Cfreq[0];
    if (f >= 260) {
      drain();
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  s_nmea = s_unit = nullptr;

  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.rows.size(), 10u);
  const size_t last = rec.rows.size() - 1;
  const double lat = rec.at(last, "lat,acf 0"), lon = rec.at(last, "lon,acf 0");

  // Sentences: every one checked, RMC and GGA in turn, at the file's position.
  const std::vector<std::string> sentences = nmea_test::nmea_split(s_nmea_bytes);
  ASSERT_GE(sentences.size(), 6u) << "one every half second over about 4 s";
  for (size_t i = 0; i < sentences.size(); i++) {
    nmea_test::Sentence p;
    std::string         why;
    ASSERT_TRUE(nmea_test::nmea_check(sentences[i], &p, &why)) << why;
    EXPECT_EQ(p.kind, i % 2 == 0 ? "GPRMC" : "GPGGA") << i;
    // Within the data file's printed precision and the sentence's cut.
    EXPECT_NEAR(p.lat, lat, 0.01 / 60 + 1e-4) << sentences[i];
    EXPECT_NEAR(p.lon, lon, 0.01 / 60 + 1e-4) << sentences[i];
  }

  // The unit: tuned COM1, shown in group 90; its frames at the same position.
  EXPECT_EQ(s_com_seen, 12345);
  EXPECT_EQ((int)rec.at(last, "com1,freq"), 12345);
  const std::vector<UnitFix> fixes = unit_positions(s_unit_bytes);
  ASSERT_GE(fixes.size(), 3u) << "one a second";
  for (const UnitFix& u : fixes) {
    EXPECT_NEAR(u.lat, lat, 0.01 / 60 + 1e-4);
    EXPECT_NEAR(u.lon, lon, 0.01 / 60 + 1e-4);
  }
}

}  // namespace gps_serial_run
