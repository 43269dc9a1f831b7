// test_plugin_traffic_program.cpp -- the program with a plug-in that owns
// the other aircraft, run whole in this process with two aircraft slots:
// the plug-in's model replaces the host's choice for slot 1 as the start
// loads it, the user's aircraft (slot 0) stays the host's, and the
// plug-in's count and owner read back through the manager. In a longer
// run the owner holds slot 1 still with the AI off, draws it itself
// (whole, then its lights only), restarts the user at the local origin,
// places the user at airports (an unknown one too), and reads the VORs of
// Mars after a switch there.
// ctest: one process per test

#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "../plugins/plugin_program.h"
#include "../plugins/traffic_plugin.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace sr = scripted_run;

namespace {

class PluginTrafficProgram : public PluginProgramTest {};

std::string TrafficLine(const std::string& log, const std::string& start) {
  const size_t at = log.find("traffic: " + start);
  if (at == std::string::npos) return "";
  return log.substr(at + 9, log.find_first_of("\r\n", at) - at - 9);
}

TEST_F(PluginTrafficProgram, TheOwnersModelTakesSlotOneAsTheStartLoadsIt) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false, nullptr, 0, [] { stg.num_acf = 2; }));
  add_plugins({{"traffic.tvk", "traffic.tvk"}});
  sr::s_script = [] {
    if (sr::s_frame == 10) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  EXPECT_EQ(TrafficLine(log, "acquired"), "acquired 1") << log;
  // Slot 1 loaded from the plug-in's path, its file name split off.
  const std::string slot1 = TrafficLine(log, "slot 1");
  EXPECT_EQ(slot1.substr(0, 28), "slot 1 Cessna 172SP.acf in /") << log;
  EXPECT_NE(slot1.find("Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf"), std::string::npos) << log;
  // The user's aircraft is never replaced: the start's own default.
  const std::string slot0 = TrafficLine(log, "slot 0");
  EXPECT_FALSE(slot0.empty()) << log;
  EXPECT_EQ(slot0.find("Cessna"), std::string::npos) << slot0;
  // Two aircraft, owned by this plug-in (its id follows the plug-ins the
  // folder loads before it).
  int total = 0, owner = -1, me = -2;
  EXPECT_EQ(std::sscanf(TrafficLine(log, "count").c_str(), "count %d owner %d me %d", &total, &owner, &me), 3) << log;
  EXPECT_EQ(total, 2) << log;
  EXPECT_EQ(owner, me) << log;
  EXPECT_GT(me, 0) << log;
}


// What the long run's script saw, read by the test once the run has ended.
struct TrafficSeen {
  TrafficHold              held = {0, 0, 0};
  double                   drift_m = -1;  // slot 1's largest distance from the held place, over 100 frames
  int                      held_frames = 0;
  std::vector<uint8_t>     full, lights, none, none2;  // the frame with slot 1 whole, its lights only, without it (twice)
  double                   moved_lat = NAN, moved_lon = NAN, start_lat = NAN, start_lon = NAN;
  double                   reinit_x = NAN, reinit_z = NAN, reinit_agl = NAN;
  double                   unknown_lat = NAN, unknown_lon = NAN;
  int                      planet = -1;
};
TrafficSeen*             s_traffic = nullptr;
const PluginProgramTest* s_traffic_test = nullptr;

void traffic_send(int op, void* param) {
  s_traffic_test->send_to_plugin("kavrel.test.traffic", kTrafficMessage + op, param);
}

// Great-circle distance in metres on the Earth's sphere.
double ground_m(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180.0, a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
  return 2 * 6378145.0 * std::asin(std::sqrt(a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b));
}

// KSBD's runway and the demo area's strip DMO1 (the demo area's apt.dat).
constexpr double kKsbdLat = 34.095400, kKsbdLon = -117.234501;
constexpr double kDmo1Lat = 34.180000, kDmo1Lon = -117.480000;

void traffic_script() {
  TrafficSeen& s = *s_traffic;
  const int    f = sr::s_frame;
  static TrafficDraw draw;
  // Drawn: the three pictures' frames and the one before each.
  sr::s_draw_every = (f >= 18 && f <= 36) ? 1 : 1 << 20;
  // Still while the pictures are taken: the idling engine shakes the view.
  if (f == 12) mnw.paused = 1;
  if (f == 40) mnw.paused = 0;
  // Slot 1 held beside the runway (KSBD's is 61 m wide), 150 m ahead of the
  // user and 38 m to the
  // right, across the runway's direction; the AI off.
  if (f == 10) {
    const double psi = flt[0].psi * M_PI / 180.0;
    s.held = {flt[0].dob_x + 150.0 * std::sin(psi) + 38.0 * std::cos(psi), flt[0].dob_y,
              flt[0].dob_z - 150.0 * std::cos(psi) + 38.0 * std::sin(psi)};
    s.start_lat = flt[0].dob_lat, s.start_lon = flt[0].dob_lon;
    traffic_send(kTrafficHold, &s.held);
    draw = {(float)s.held.x, (float)s.held.y, (float)s.held.z, flt[0].psi + 90.0f, 1};
  }
  if (f > 10 && f <= 110) {
    const double d = std::sqrt((flt[1].dob_x - s.held.x) * (flt[1].dob_x - s.held.x) +
                               (flt[1].dob_y - s.held.y) * (flt[1].dob_y - s.held.y) +
                               (flt[1].dob_z - s.held.z) * (flt[1].dob_z - s.held.z));
    if (d > s.drift_m) s.drift_m = d;
    s.held_frames++;
  }
  // Drawn by the plug-in: whole, lights only, then not at all (twice, for
  // what moves between frames of their own accord).
  if (f == 20) traffic_send(kTrafficDraw, &draw);
  if (f == 24) test_read_frame_into(s.full, 1024, 768), draw.full = 0, traffic_send(kTrafficDraw, &draw);
  if (f == 28) test_read_frame_into(s.lights, 1024, 768), draw.full = -1, traffic_send(kTrafficDraw, &draw);
  if (f == 32) test_read_frame_into(s.none, 1024, 768);
  if (f == 36) test_read_frame_into(s.none2, 1024, 768);
  // The user 3 km east of the field, then an airport no one has: the start
  // goes to the one selected, KSBD.
  static char unknown[] = "ZZ9Q", dmo1[] = "DMO1";
  if (f == 112) flt[0].dob_x += 8000.0;
  if (f == 114) s.moved_lat = flt[0].dob_lat, s.moved_lon = flt[0].dob_lon, traffic_send(kTrafficPlace, unknown);
  if (f == 118) s.unknown_lat = flt[0].dob_lat, s.unknown_lon = flt[0].dob_lon;
  // The user's flight restarted by the owner: at the local origin.
  if (f == 120) traffic_send(kTrafficReinit, nullptr);
  if (f == 122) s.reinit_x = flt[0].dob_x, s.reinit_z = flt[0].dob_z, s.reinit_agl = flt[0].y_agl_mtr;
  // Mars: its VORs.
  if (f == 124) APP_handlemenu(617);
  if (f == 128) s.planet = env.planet, traffic_send(kTrafficVors, nullptr);
  // Back to the Earth and to the demo area's strip, flown for "Data.out".
  if (f == 130) APP_handlemenu(616);
  if (f == 134) traffic_send(kTrafficPlace, dmo1);
  if (f >= 170) close_window();
}

// The IDs of the VORs of a nav.dat (type 3).
std::vector<std::string> VorIds(const std::string& text) {
  std::vector<std::string> ids;
  size_t                   at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    int               type = 0;
    char              id[16];
    if (std::sscanf(line.c_str(), "%d %*f %*f %*d %*d %*d %*f %15s", &type, id) == 2 && type == 3) ids.push_back(id);
    at = end + 1;
  }
  return ids;
}

// Pixels of the horizon band (rows 440 to 640 from the bottom) that differ
// between two frames; 'box' (x0, y0, x1, y1), when given, grows round them.
int WorldPixelsApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int* box = nullptr) {
  int n = 0;
  for (int y = 440; y < 640; y++)
    for (int x = 0; x < 1024; x++) {
      const uint8_t* p = &a[((size_t)y * 1024 + x) * 4];
      const uint8_t* q = &b[((size_t)y * 1024 + x) * 4];
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 30) continue;
      n++;
      if (box) box[0] = std::min(box[0], x), box[1] = std::min(box[1], y), box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    }
  return n;
}

// Blocks x0..x0+w, y0..y0+h (y up) of frames read bottom row first, side by
// side and magnified 'zoom' times, as a picture for a person to look at.
void write_zoomed(const std::string& name, std::initializer_list<const std::vector<uint8_t>*> frames, int x0, int y0,
                  int w, int h, int zoom) {
  x0 = std::clamp(x0, 0, 1023), y0 = std::clamp(y0, 0, 767);
  w = std::min(w, 1024 - x0), h = std::min(h, 768 - y0);
  if (w <= 0 || h <= 0) return;
  Canvas c((int)frames.size() * (w * zoom + 4), h * zoom, 40);
  int    left = 0;
  for (const std::vector<uint8_t>* fr : frames) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const uint8_t* p = &(*fr)[((size_t)(y0 + y) * 1024 + x0 + x) * 4];
        for (int dy = 0; dy < zoom; dy++)
          for (int dx = 0; dx < zoom; dx++) c.set(left + x * zoom + dx, (h - 1 - y) * zoom + dy, p[0], p[1], p[2]);
      }
    left += w * zoom + 4;
  }
  EXPECT_TRUE(c.write(name));
}

TEST_F(PluginTrafficProgram, OwnerHoldsDrawsAndPlacesAcrossARestartAndMars) {
  const int groups[] = {20, 21};  // latitudes, longitudes
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, groups, std::size(groups), [] {
    set_unit_factors();
    set_clear_weather();
    stg.num_acf = 2;
  }));
  add_plugins({{"traffic.tvk", "traffic.tvk"}});
  TrafficSeen seen;
  s_traffic      = &seen;
  s_traffic_test = this;
  sr::s_script   = traffic_script;
  EXPECT_EQ(run(), 0);
  s_traffic = nullptr;
  const std::string log = error_log();
  EXPECT_EQ(TrafficLine(log, "acquired"), "acquired 1") << log;

  // Slot 1 where the plug-in put it, for 100 frames.
  EXPECT_EQ(seen.held_frames, 100);
  EXPECT_EQ(seen.drift_m, 0.0) << "slot 1 moved off the place the plug-in gave";

  // The pictures: the trainer beside the runway, then only its lights.
  ASSERT_EQ(seen.full.size(), 1024u * 768u * 4u);
  ASSERT_EQ(seen.lights.size(), seen.full.size());
  ASSERT_EQ(seen.none.size(), seen.full.size());
  test_write_build_png("plugin_traffic_full.png", 1024, 768, seen.full);
  test_write_build_png("plugin_traffic_lights.png", 1024, 768, seen.lights);
  test_write_build_png("plugin_traffic_none.png", 1024, 768, seen.none);
  // Between the horizon band's rows (440 to 640 from the bottom: the texts
  // above blink), against the frame without slot 1: the whole trainer to
  // the right of the runway, its lights alone far fewer pixels, and a still
  // frame the same twice.
  EXPECT_EQ(WorldPixelsApart(seen.none, seen.none2), 0);
  int box[4] = {1024, 768, -1, -1};
  const int whole = WorldPixelsApart(seen.full, seen.none, box), lights = WorldPixelsApart(seen.lights, seen.none);
  EXPECT_GT(whole, 400) << "the trainer drawn whole";
  EXPECT_GT(WorldPixelsApart(seen.full, seen.lights), 300) << "its body gone with the lights alone";
  EXPECT_GT(lights, 20) << "its lights";
  EXPECT_LT(lights, whole);
  EXPECT_GT(box[0], 600) << "right of the runway";
  write_zoomed("plugin_traffic_zoom.png", {&seen.full, &seen.lights, &seen.none}, box[0] - 40, box[1] - 20, box[2] - box[0] + 80, box[3] - box[1] + 40, 4);

  // Moved 8 km east, then an airport no one has: back at KSBD's runway,
  // where the flight started.
  EXPECT_GT(ground_m(seen.moved_lat, seen.moved_lon, seen.start_lat, seen.start_lon), 6000.0);
  EXPECT_LT(ground_m(seen.unknown_lat, seen.unknown_lon, seen.start_lat, seen.start_lon), 50.0);
  EXPECT_LT(ground_m(seen.unknown_lat, seen.unknown_lon, kKsbdLat, kKsbdLon), 2000.0);

  // The restart by the owner: the local origin, on the terrain.
  EXPECT_NEAR(seen.reinit_x, 0.0, 1.0);
  EXPECT_NEAR(seen.reinit_z, 0.0, 1.0);
  EXPECT_NEAR(seen.reinit_agl, 0.0, 1.0);

  // On Mars the first and the last VOR are Mars's own (its nav.dat's).
  EXPECT_EQ(seen.planet, 1);
  const std::vector<std::string> mars = VorIds(test_read_file(app_.file("Resources/Mars nav data/nav.dat")));
  const std::vector<std::string> earth = VorIds(test_read_file(app_.file("Resources/Earth nav data/nav.dat")));
  char first[16] = "", last[16] = "";
  ASSERT_EQ(std::sscanf(TrafficLine(log, "vor").c_str(), "vor first %15s last %15s", first, last), 2) << log;
  for (const char* id : {first, last}) {
    EXPECT_NE(std::find(mars.begin(), mars.end(), id), mars.end()) << id;
    EXPECT_EQ(std::find(earth.begin(), earth.end(), id), earth.end()) << id;
  }
  EXPECT_STRNE(first, last);

  // Back on the Earth, placed at the demo area's strip: "Data.out"'s last
  // rows within 2 km of its runway.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.rows.size(), 2u);
  const size_t at = rec.rows.size() - 1;
  EXPECT_LT(ground_m(rec.at(at, "lat,acf 0"), rec.at(at, "lon,acf 0"), kDmo1Lat, kDmo1Lon), 2000.0);
}

}  // namespace
