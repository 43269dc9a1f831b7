// Real weather, end to end: the whole program run in this process in a fresh
// copy of the app folder, its servers file pointing the weather server at a
// local HTTP server that serves the generated cycle files, real weather and
// its download switched on in the preferences. The program downloads the
// previous hour's file into "METAR.rwx", reads KSBD's report and eases its
// weather towards it; a custom start a degree away downloads again.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/ksbd.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "sim/integ_wrl.h"
#include "support/data_out_reader.h"
#include "support/http_test_server.h"

// A namespace of its own: the shell tests are compiled in batches.
namespace real_weather_test {

const char MAIN_FILE[]    = "Resources/Preferences/Kavrel 8 Tolvik.prf";
const char SERVERS_FILE[] = "Resources/Preferences/Kavrel servers.txt";
const char CYCLES[]       = "pub/data/observations/metar/cycles/";

// The main preference file of a first run with real weather and its
// download on, and the sea-level weather group (pressure, temperature, wind)
// written to "Data.out".
void write_prefs(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  atm.use_rwx      = 1;
  atm.download_rwx = 1;
  mnw.Bdisk[4]     = 1;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file(MAIN_FILE)), 1);
  test_reset_records();
}

namespace sr = scripted_run;

// KSBD's report in a cycle file, read here with sscanf from the text (the
// groups the generator writes for a US station: wind, statute miles,
// layers, temperatures, altimeter).
struct ksbd_report {
  int   dir = -1, spd = -1, temp = 0, dewp = 0, alt = 0;
  float vis_sm = -1.0f;
};
ksbd_report ksbd_in(const std::string& file) {
  ksbd_report r;
  const size_t at = file.find("KSBD ");
  if (at == std::string::npos) return r;
  std::istringstream words(file.substr(at, file.find('\r', at) - at));
  std::string        w;
  while (words >> w && w != "RMK") {
    int a, b, c;
    if (w.size() >= 7 && w.compare(w.size() - 2, 2, "KT") == 0 && std::sscanf(w.c_str(), "%3d%2d", &a, &b) == 2)
      r.dir = a, r.spd = b;
    if (w.size() > 2 && w.compare(w.size() - 2, 2, "SM") == 0) {
      if (std::sscanf(w.c_str(), "%d/%d", &a, &b) == 2 && w.find('/') != std::string::npos)
        r.vis_sm = (float)a / b;
      else if (std::sscanf(w.c_str(), "%d", &a) == 1)
        r.vis_sm = (float)a;
    }
    if (w.size() == 5 && w[0] == 'A' && std::sscanf(w.c_str() + 1, "%4d", &c) == 1) r.alt = c;
    const size_t slash = w.find('/');
    if (slash != std::string::npos && w.find("SM") == std::string::npos) {
      auto num = [](const std::string& t) { return t[0] == 'M' ? -std::atoi(t.c_str() + 1) : std::atoi(t.c_str()); };
      r.temp = num(w.substr(0, slash)), r.dewp = num(w.substr(slash + 1));
    }
  }
  return r;
}

class RealWeather : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    // The run reads no screen: the world is drawn in the first frames
    // alone (the download, the weather and the flight run every
    // frame; "Data.out" came out the same to the last byte with every eighth
    // frame drawn and with none after the first second, one run each).
    sr::s_draw_every = 1 << 20;
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_draw_every(1);
    WORLD_test_set_utc(-1, 0, -1, 0, 0);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

// What the frames saw.
struct seen_struct {
  int    got_frame  = 0;     // the frame "METAR.rwx" first matched the served file
  int    moved      = 0;     // the frame of the custom start
  int    again      = 0;     // the frame a new download showed progress below 100
  float  vis_first  = -1.0f;  // m, visibility as the report took hold
  float  vis_later  = -1.0f;  // m, a while later
  float  wind_dir   = -1.0f, wind_spd = -1.0f;
  int    has_rwx    = 0;
};
seen_struct s_seen;
std::string s_served, s_metar_path;

TEST_F(RealWeather, KsbdReportTakesHoldAndAMoveDownloadsAgain) {
  LocalHttpServer server;
  ASSERT_GT(server.port(), 0);
  const std::string cycles = std::string(KAVREL_BINARY_DIR) + "/metar_cycles/";
  ASSERT_TRUE(std::filesystem::exists(cycles + "12Z.TXT")) << "the generated cycle files";
  for (int h = 0; h < 24; h++) {
    char name[16];
    std::snprintf(name, sizeof name, "%02dZ.TXT", h);
    server.folder().write(std::string(CYCLES) + name, test_read_file(cycles + name));
  }
  write_prefs(app_);
  {
    FILE* f = std::fopen(app_.file(SERVERS_FILE).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "I\r\n1 version\r\nWEATHER_SERVER 127.0.0.1:%d\r\n", server.port());
    std::fclose(f);
  }
  // 13:30 UTC: the program asks for the previous hour's file, 12Z.TXT.
  WORLD_test_set_utc(12, 12, 13, 30, 0);
  s_served     = test_read_file(cycles + "12Z.TXT");
  s_metar_path = app_.file("METAR.rwx");
  s_seen       = {};
  sr::s_script     = [] {
    seen_struct& s = s_seen;
    if (!s.got_frame && sr::s_frame % 30 == 0 && test_read_file(s_metar_path) == s_served) {
      s.got_frame = sr::s_frame;
      s.has_rwx   = atm.has_rwx;
      s.vis_first = atm.vis_rep;
      s.wind_dir  = atm.set_wind_dir_mag[0];
      s.wind_spd  = atm.set_wind_spd_kts[0];
    }
    // Five seconds after: the visibility on its way, then a custom start a
    // degree north (KSBD is then exactly one degree away, never chosen).
    if (s.got_frame && !s.moved && sr::s_frame == s.got_frame + 300) {
      s.vis_later     = atm.vis_rep;
      stg.cus_lat     = (float)ksbd::lat + 1.0f;
      stg.cus_lon     = (float)ksbd::lon;
      stg.cus_alt_mtrs = 3000.0f;
      stg.cus_psi_true = 90.0f;
      stg.cus_v_msc    = 60.0f;
      init_flt_0(1200, 0);
      s.moved = sr::s_frame;
    }
    if (s.moved && !s.again && sr::s_frame > s.moved && atm.rwx_percent_downloaded != 100.0f) s.again = sr::s_frame;
    if ((s.again && sr::s_frame > s.again + 10) || sr::seconds() > 120.0) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  const ksbd_report k = ksbd_in(s_served);
  ASSERT_GT(k.spd, 0) << "KSBD's report in the served file";
  ASSERT_GT(s_seen.got_frame, 0) << "METAR.rwx became the served file";
  EXPECT_LT(s_seen.got_frame / 60.0, 40.0) << "within the first 40 s of simulated time";
  EXPECT_EQ(s_seen.has_rwx, 1) << "KSBD's report took hold";
  EXPECT_EQ(s_seen.wind_dir, (float)k.dir);
  EXPECT_EQ(s_seen.wind_spd, (float)k.spd);
  // The visibility eases towards the report's at 0.5 % a second (0.005 x the
  // frame period): five seconds close about 2.5 % of the gap.
  const float vis_rep_mtrs = k.vis_sm * 1609.344f;
  ASSERT_GT(k.vis_sm, 0.0f);
  EXPECT_LT(std::fabs(s_seen.vis_later - vis_rep_mtrs), std::fabs(s_seen.vis_first - vis_rep_mtrs))
      << "visibility moving towards " << vis_rep_mtrs << " m";
  EXPECT_GT(s_seen.again, s_seen.moved) << "the custom start a degree away started a new download";

  // "Data.out": the sea-level pressure and temperature of the report.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 0u);
  // The last row: the custom start's new download has only begun, so the
  // weather is still KSBD's.
  const size_t row = rec.rows.size() - 1;
  EXPECT_NEAR(rec.at(row, "SLprs,inHg"), k.alt / 100.0, 0.01) << "sea-level pressure";
  EXPECT_NEAR(rec.at(row, "SLtmp,degC"), k.temp + 2.0 * ksbd::elev_ft / 1000.0, 0.05) << "sea-level temperature";
}

}  // namespace real_weather_test
