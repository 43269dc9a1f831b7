// The built-in data references in the whole program, run in this process
// with the data-reference test plug-in (tests/plugins/dataref_plugin.cpp)
// under several names: a plug-in that holds the camera and logs the view,
// plug-ins that share an int, a plug-in that takes another aircraft's path
// and the view, and a logger whose writes reach "Data.out".
// ctest: one process per test

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../plugins/plugin_program.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "pluginhost/TolvDataRefs.h"
#include "support/data_out_reader.h"

namespace sr = scripted_run;

namespace {

// The values a plug-in logged for one name, in order: "<plugin>: <name> = <v>".
std::vector<double> logged(const std::string& log, const std::string& plugin, const std::string& name) {
  std::vector<double> v;
  const std::string   key = plugin + ": " + name + " = ";
  for (size_t p = log.find(key); p != std::string::npos; p = log.find(key, p + 1))
    v.push_back(std::atof(log.c_str() + p + key.size()));
  return v;
}
// The lines of the log holding 'text', in order.
std::vector<std::string> lines_with(const std::string& log, const std::string& text) {
  std::vector<std::string> out;
  std::istringstream       in(log);
  for (std::string l; std::getline(in, l);)
    if (l.find(text) != std::string::npos) out.push_back(l);
  return out;
}
// The heading difference b - a, within -180 to 180.
double turn(double a, double b) { return std::remainder(b - a, 360.0); }

// Presses the key of a view command slot, as the keyboard types it.
void press_view_key(int slot) {
  const int c = std::toupper((unsigned char)mnw.key[slot]);
  SysInput  in;
  in.kind = SYS_IN_KEYDOWN;
  in.vk   = c;
  SYS_inject_input(in);
  in.kind = SYS_IN_KEYUP;
  SYS_inject_input(in);
}

class DataRefProgram : public PluginProgramTest {
 protected:
  // The main preference file, written by the program's own writer from its
  // defaults; 'more' changes the records before they are written.
  void write_main(void (*more)()) {
    const std::string path = app_.path() + "Resources/Preferences/Kavrel 8 Tolvik.prf";
    test_reset_records();
    app_path = app_.path();
    init_gen_paths();
    init_gen_values();
    more();
    std::filesystem::remove(path);
    ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, path), 1);
    test_reset_records();
  }
};

}  // namespace

// A plug-in holding the camera until the view changes moves the heading by
// 10 each frame; a view key ends it with one (null, 1) call. A second
// plug-in holding it for good survives a view key, and the first taking it
// back from there is silent for the second.
TEST_F(DataRefProgram, CameraControlInTheRunningProgram) {
  add_plugins({{"dataref.tvk", "cam_a.tvk"}, {"dataref.tvk", "cam_b.tvk"}});
  add_plugin_file("cam_a.cfg",
                  "at 5 camera 1 10\n"
                  "log sim/graphics/view/view_heading f\n"
                  "log sim/graphics/view/cockpit_pitch f\n"
                  "log sim/graphics/view/cockpit_roll f\n"
                  "at 70 camera 2 10\n");
  add_plugin_file("cam_b.cfg", "at 40 camera 2 -5\n");
  sr::s_script = [] {
    if (sr::s_frame == 25 || sr::s_frame == 55) press_view_key(77);  // the forward view
    if (sr::s_frame == 90) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  // cam_a: taken at the start; its calls and its log lines in order
  const auto events = lines_with(log, "cam_");
  std::vector<double> heading;
  // -1 before, 0 cam_a holds, 1 free, 2 cam_b holds, 3 cam_a again (the
  // start-up's own view change comes before the plug-ins take the camera)
  int                 phase = -1;
  std::vector<std::vector<double>> by_phase(4);
  int a_lost = 0, b_lost = 0;
  for (const std::string& l : events) {
    // (the end of the run disables cam_a, which holds the camera again then:
    // told once more, after phase 3)
    if (l.find("cam_a: camera call null losing 1") != std::string::npos && phase < 3) a_lost++, phase = 1;
    if (l.find("cam_b: camera call null") != std::string::npos) b_lost++;
    if (l.find("cam_a: camera taken, how long 1") != std::string::npos) phase = 0;
    if (l.find("cam_b: camera taken") != std::string::npos) phase = 2;
    if (l.find("cam_a: camera taken, how long 2") != std::string::npos) phase = 3;
    const std::string key = "cam_a: sim/graphics/view/view_heading = ";
    if (phase >= 0 && l.rfind(key, 0) == 0) by_phase[phase].push_back(std::atof(l.c_str() + key.size()));
  }
  EXPECT_EQ(a_lost, 1) << log;
  EXPECT_EQ(b_lost, 0) << "the second controller is never told";
  for (int p : {0, 2, 3}) EXPECT_GE(by_phase[p].size(), 10u) << "phase " << p;
  const double step[4] = {10.0, 0.0, -5.0, 10.0};
  for (int p : {0, 2, 3}) {
    // from the second value of a phase on: the step each frame
    int off = 0;
    for (size_t i = 2; i < by_phase[p].size(); i++)
      if (std::fabs(turn(by_phase[p][i - 1], by_phase[p][i]) - step[p]) > 0.01) off++;
    EXPECT_EQ(off, 0) << "phase " << p;
  }
  // after the view key and before cam_b: no longer turned by the plug-in
  for (size_t i = 2; i < by_phase[1].size(); i++)
    EXPECT_LT(std::fabs(turn(by_phase[1][i - 1], by_phase[1][i])), 1.0) << i;
  // the cockpit view's own pitch and roll stay 0
  for (double v : logged(log, "cam_a", "sim/graphics/view/cockpit_pitch")) EXPECT_EQ(v, 0.0);
  for (double v : logged(log, "cam_a", "sim/graphics/view/cockpit_roll")) EXPECT_EQ(v, 0.0);
}

namespace {
double s_written_x = 0.0;
int    s_held_frames = 0, s_moved_frames = 0, s_view_frames = 0;
}  // namespace

// Two aircraft: a plug-in takes slot 1's path and places it; the slot stays
// where it was written frame after frame. Writing the public view 1015
// puts the program in view 1517.
TEST_F(DataRefProgram, PluginPlacesAnotherAircraftAndPicksTheView) {
  ASSERT_NO_FATAL_FAILURE(write_main([] { stg.num_acf = 2; }));
  add_plugins({{"dataref.tvk", "path.tvk"}});
  add_plugin_file("path.cfg",
                  "at 10 setvi sim/operation/override/override_planepath 0 0 1\n"
                  "at 12 setd sim/multiplayer/position/plane1_x 1234.5\n"
                  "at 12 setd sim/multiplayer/position/plane1_y 321.25\n"
                  "at 12 setd sim/multiplayer/position/plane1_z -987.75\n"
                  "at 20 seti sim/graphics/view/view_type 1015\n"
                  "log sim/multiplayer/position/plane1_x d\n");
  s_written_x = 1234.5, s_held_frames = s_moved_frames = s_view_frames = 0;
  sr::s_script = [] {
    if (sr::s_frame > 30 && sr::s_frame <= 80) {
      if (flt[1].update_type == 3 && flt[1].dob_x == s_written_x && flt[1].dob_y == 321.25 &&
          flt[1].dob_z == -987.75)
        s_held_frames++;
      else
        s_moved_frames++;
      if (ren.view_type_act == 1517) s_view_frames++;
    }
    if (sr::s_frame == 80) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  EXPECT_NE(log.find("path: frame 10: setvi sim/operation/override/override_planepath written"), std::string::npos)
      << log;
  EXPECT_EQ(s_held_frames, 50) << "slot 1 moved in " << s_moved_frames << " frames";
  EXPECT_EQ(s_view_frames, 50);
  EXPECT_EQ(sPlanePathOverride[1], 1);
  EXPECT_EQ(sPlanePathOverride[0], 0);
  sPlanePathOverride[1] = 0;
}

// Two plug-ins share an int: each hears its own write and the other's.
TEST_F(DataRefProgram, TwoPluginsShareAnInt) {
  add_plugins({{"dataref.tvk", "share_a.tvk"}, {"dataref.tvk", "share_b.tvk"}});
  add_plugin_file("share_a.cfg", "share test/shared/count\nat 5 seti test/shared/count 7\n");
  add_plugin_file("share_b.cfg", "share test/shared/count\nat 10 seti test/shared/count 9\n");
  sr::s_script = [] {
    if (sr::s_frame == 30) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  EXPECT_NE(log.find("share_a: share test/shared/count: 1"), std::string::npos) << log;
  EXPECT_NE(log.find("share_b: share test/shared/count: 1"), std::string::npos) << log;
  const auto a = lines_with(log, "share_a: test/shared/count changed to");
  const auto b = lines_with(log, "share_b: test/shared/count changed to");
  ASSERT_EQ(a.size(), 2u) << log;
  ASSERT_EQ(b.size(), 2u) << log;
  EXPECT_NE(a[0].find("changed to 7"), std::string::npos);
  EXPECT_NE(a[1].find("changed to 9"), std::string::npos);
  EXPECT_NE(b[0].find("changed to 7"), std::string::npos);
  EXPECT_NE(b[1].find("changed to 9"), std::string::npos);
}

namespace {
int s_adf2_state = -1;
}  // namespace

// A logger at KSBD logs the latitude and longitude, and its writes (a radio
// frequency, a light, a failure) show in "Data.out" and in the records.
TEST_F(DataRefProgram, LoggerAtKSBDAndItsWritesInDataOut) {
  ASSERT_NO_FATAL_FAILURE(write_main([] { mnw.Bdisk[18] = mnw.Bdisk[90] = mnw.Bdisk[99] = 1; }));
  add_plugins({{"dataref.tvk", "logger_dr.tvk"}});
  add_plugin_file("logger_dr.cfg",
                  "log sim/flightmodel/position/latitude d\n"
                  "log sim/flightmodel/position/longitude d\n"
                  "at 10 seti sim/cockpit/radios/com1_freq_hz 12345\n"
                  "at 10 seti sim/cockpit/electrical/landing_lights_on 1\n"
                  "at 10 seti sim/operation/failures/rel_adf2 6\n");
  s_adf2_state = -1;
  sr::s_script = [] {
    if (sr::s_frame == 40) s_adf2_state = flt[0].fail_stat[20];
    if (sr::s_frame == 60) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  const auto lat = logged(log, "logger_dr", "sim/flightmodel/position/latitude");
  const auto lon = logged(log, "logger_dr", "sim/flightmodel/position/longitude");
  ASSERT_GE(lat.size(), 20u) << log;
  ASSERT_EQ(lat.size(), lon.size());
  EXPECT_NEAR(lat.back(), 34.0954, 0.02);
  EXPECT_NEAR(lon.back(), -117.2350, 0.02);
  EXPECT_EQ(s_adf2_state, FAIL_STAT_FAILED);
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.rows.size(), 3u);
  const size_t last = rec.rows.size() - 1;
  EXPECT_NEAR(rec.at(last, "lat,deg"), lat.back(), 0.001);
  std::string names;
  int         freq_col = -1, light_col = -1;
  for (size_t c = 0; c < rec.names.size(); c++) {
    names += rec.names[c] + " | ";
    if (rec.rows[last][c] == 12345.0) freq_col = (int)c;
    if (rec.names[c].find("land") != std::string::npos && rec.rows[last][c] == 1.0) light_col = (int)c;
  }
  EXPECT_GE(freq_col, 0) << names;
  EXPECT_GE(light_col, 0) << names;
  if (freq_col >= 0) EXPECT_NE(rec.rows[0][freq_col], 12345.0) << "written by the plug-in, not there from the start";
}

// A shared array grown by a plug-in starts again at its first size once the
// plug-ins are reloaded in the running program.
TEST_F(DataRefProgram, SharedItemsStartAgainAfterAReload) {
  unsetenv("KAVREL_DATAREF_RELOADED");
  add_plugins({{"dataref.tvk", "list.tvk"}});
  add_plugin_file("list.cfg",
                  "share test/shared/list 16\n"
                  "log test/shared/list vi\n"
                  "at 5 setvi test/shared/list 0 1 2 3 4 5\n"
                  "at 10 reload\n");
  sr::s_script = [] {
    if (sr::s_frame == 40) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  const size_t      reload = log.find("list: frame 10: reload");
  ASSERT_NE(reload, std::string::npos) << log;
  const auto before = lines_with(log.substr(0, reload), "list: test/shared/list length ");
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before.back().find("length 5"), std::string::npos) << before.back();
  // the plug-in's first frame after the reload, before its own write again
  const std::string key   = "list: test/shared/list length ";
  const size_t      after = log.find(key, reload);
  ASSERT_NE(after, std::string::npos) << log;
  EXPECT_EQ(std::atof(log.c_str() + after + key.size()), 1.0) << log.substr(reload, 600);
}
