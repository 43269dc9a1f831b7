// Scenario starts, as a user picks them: the whole program run in this
// process on an offscreen window in a fresh copy of the app folder, a clock
// of 1/60 s a frame and a script run just before each buffer swap. The
// script opens the "Location" menu, its "Scenario Starts" submenu and one
// scenario by injected clicks; the alerts that tell the user about the
// scenario are drawn and Return dismisses them. Where the start put the
// aircraft is read back from "Data.out" (a start begins a new recording)
// and set against the place the start rules give from the airport data.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"

// A named namespace: the unity batches join this file to others whose
// helpers have the same names in their anonymous namespaces.
namespace scenario_program {

// Times, speeds, attitude and the position.
const int kScenarioGroups[] = {1, 2, 16, 18, 20};

constexpr int    ALERT_SCREEN = 996;                 // the drawn alert's screen
constexpr double MTRS_PER_DEG = 1852.0 * 60.0;       // one degree of latitude
constexpr double DEG          = 3.14159265358979323846 / 180.0;

// The main preference file as a first run leaves it, the data groups chosen
// for "Data.out" and, with 'trainer', the light trainer as the user's
// aircraft.
void write_prefs(const AppFolder& app, bool trainer) {
  write_main_prefs(app, trainer, kScenarioGroups, std::size(kScenarioGroups));
}

namespace sr = scripted_run;

// A click at a canvas point (the canvas is the window at scale 1).
void click_at(float x, float y) {
  SysInput in;
  in.kind = SYS_IN_BUTTONDOWN;
  in.x    = (int)x;
  in.y    = (int)(768 - y);
  SYS_inject_input(in);
  in.kind = SYS_IN_BUTTONUP;
  SYS_inject_input(in);
}

const item_struct* find_item(int m, int code) {
  for (const item_struct& it : menu[m].item)
    if (it.item_code == code) return &it;
  return nullptr;
}

// What the script saw of the start.
int    s_command     = 0;      // the scenario the script picks
int    s_picked      = 0;      // frame of the click on the scenario, 0 before
double s_start_time  = 0.0;    // mnw.totl_time when the scenario was clicked
double s_lat0        = 0.0;    // where the user was before the start
double s_lon0        = 0.0;
int    s_apt = -1, s_rwy = -1;  // the user's airport and runway before the start
int    s_alerts      = 0;      // alerts drawn and answered with Return
bool   s_menu_failed = false;  // a menu or its item was not where expected

// Opens the menus and picks s_command; answers each drawn alert with Return.
void pick_scenario() {
  if (sr::s_frame == 1) make_sure_of_land();
  if (mnw.top_win == ALERT_SCREEN) {
    if (sr::s_frame % 4 == 0) press_key(VK_RETURN), s_alerts++;
    return;
  }
  if (sr::s_frame == 40) click_at(menu[2].menux1 + 5, menu[2].menuy1 + 5);  // "Location"
  if (sr::s_frame == 44) {
    const item_struct* scen = find_item(2, 610);  // "Scenario Starts"
    if (mnw.menu_up != 2 || !scen) s_menu_failed = true;
    else click_at(scen->itemx1 + 20, scen->itemy1 + 4);
  }
  if (sr::s_frame == 48) {
    const item_struct* it = find_item(14, s_command);
    if (mnw.menu_up != 14 || !it) {
      s_menu_failed = true;
    } else {
      s_lat0       = flt[0].dob_lat;
      s_lon0       = flt[0].dob_lon;
      s_start_time = mnw.totl_time;
      s_apt        = msc.loc_apt_wrl;
      s_rwy        = msc.lcl_rwy_ram;
      s_picked     = sr::s_frame;
      click_at(it->itemx1 + 20, it->itemy1 + 4);
    }
  }
  if (sr::s_frame > 20000) close_window();
}

class ScenarioProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    s_command = s_picked = s_alerts = 0;
    s_apt = s_rwy = -1;
    s_menu_failed = false;
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  // Runs the program under the script with the alerts drawn; the recording
  // of the start comes back.
  DataOutRecording run() {
    {
      RealAlerts real;
      int        instance;
      EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
    }
    SYS_video_shutdown();
    EXPECT_FALSE(s_menu_failed) << "the menus opened and held the scenario";
    EXPECT_GT(s_picked, 0);
    return data_out_last_recording(test_read_file(app_.file("Data.out")));
  }
  AppFolder app_;
};

// Metres between two points of latitude and longitude (flat over a few km).
double metres_apart(double lat1, double lon1, double lat2, double lon2) {
  const double dn = (lat2 - lat1) * MTRS_PER_DEG;
  double       dl = lon2 - lon1;
  dl              = std::remainder(dl, 360.0);
  const double de = dl * MTRS_PER_DEG * std::cos(0.5 * (lat1 + lat2) * DEG);
  return std::hypot(dn, de);
}

// The recording's first row taken back along its track to the moment of the
// start: the first two rows give the speed over the ground.
struct LatLonAlt {
  double lat, lon, alt_ft;
};
LatLonAlt at_start(const DataOutRecording& rec) {
  const double t0 = rec.at(0, "total,sec"), t1 = rec.at(1, "total,sec");
  const double k  = (t0 - s_start_time) / (t1 - t0);
  const double dlon = std::remainder(rec.at(1, "lon,deg") - rec.at(0, "lon,deg"), 360.0);
  return {rec.at(0, "lat,deg") - k * (rec.at(1, "lat,deg") - rec.at(0, "lat,deg")),
          std::remainder(rec.at(0, "lon,deg") - k * dlon, 360.0),
          rec.at(0, "alt,ftmsl") - k * (rec.at(1, "alt,ftmsl") - rec.at(0, "alt,ftmsl"))};
}

// A point d metres from (lat, lon) on true bearing 'brg' degrees.
LatLonAlt moved(double lat, double lon, double brg, double d) {
  return {lat + d * std::cos(brg * DEG) / MTRS_PER_DEG,
          lon + d * std::sin(brg * DEG) / (MTRS_PER_DEG * std::cos(lat * DEG)), 0.0};
}

// The take-off point of a runway: 10 m in from the threshold of its
// direction, on the centre line.
LatLonAlt take_off_point(const vec_rwy_struct& r) {
  return moved(r.lat, r.lon, r.psi_true + 180.0, 0.5 * (r.len - 20.0f));
}

// "Grass Runway": the grass runway nearest the user, at its take-off point,
// at rest.
TEST_F(ScenarioProgram, GrassRunwayStartsOnTheNearestGrassStrip) {
  write_prefs(app_, false);
  s_command    = 4200;
  sr::s_script = [] {
    pick_scenario();
    if (s_picked && sr::s_frame > s_picked + 240) close_window();
  };
  const DataOutRecording rec = run();
  ASSERT_GT(rec.rows.size(), 20u);
  // The nearest grass runway ('s' surface; 'x' designators are taxiways).
  const vec_rwy_struct* best = nullptr;
  std::string           id;
  double                best_d = 1e30;
  for (const vec_apt_struct& a : vec_apt)
    for (const vec_rwy_struct& r : a.rwy) {
      if (r.num_str[0] == 'x' || r.surf_tex != 's') continue;
      const double d = metres_apart(s_lat0, s_lon0, r.lat, r.lon);
      if (d < best_d) best_d = d, best = &r, id.assign(a.apt_id, strnlen(a.apt_id, sizeof a.apt_id));
    }
  ASSERT_NE(best, nullptr) << "the demo area has a grass runway";
  EXPECT_LT(best_d, 50000.0) << "near KSBD";
  const LatLonAlt want = take_off_point(*best);
  const size_t    rest = rec.rows.size() - 1;
  EXPECT_LT(metres_apart(rec.at(rest, "lat,deg"), rec.at(rest, "lon,deg"), want.lat, want.lon), 100.0)
      << "on " << id << "'s grass runway";
  EXPECT_GT(metres_apart(s_lat0, s_lon0, want.lat, want.lon), 100.0) << "a different place from the first start";
  EXPECT_NEAR(rec.at(rest, "Vgnd,kts"), 0.0, 1.0) << "at rest";
  EXPECT_EQ(s_alerts, 0) << "no alert for a runway start";
}

// "Refuel from an Air Force Tanker": an alert first, then 0.2 nm behind the
// tanker (which starts where the user was, at the refuelling height and
// heading), 10 degrees off its track.
TEST_F(ScenarioProgram, TankerStartsBehindTheTankerAfterTheAlert) {
  write_prefs(app_, false);
  s_command    = 4501;
  sr::s_script = [] {
    pick_scenario();
    if (s_picked && mnw.top_win <= 0 && sr::s_frame > s_picked + 120) close_window();
  };
  const DataOutRecording rec = run();
  ASSERT_GT(rec.rows.size(), 5u);
  EXPECT_GE(s_alerts, 1) << "the refuelling alert was drawn and answered";
  const double    a    = std::trunc(stg.ref_psi_true - 10.0f);
  const LatLonAlt want = moved(s_lat0, s_lon0, a + 180.0, 0.2 * 1852.0);
  const LatLonAlt got  = at_start(rec);
  EXPECT_LT(metres_apart(got.lat, got.lon, want.lat, want.lon), 100.0)
      << got.lat << " " << got.lon << " against " << want.lat << " " << want.lon;
  EXPECT_NEAR(got.alt_ft * 0.3048, stg.ref_alt_ft * 0.3048, 100.0);
  EXPECT_NEAR(rec.at(0, "Vtrue,ktas"), stg.ref_v_ktas, 15.0) << "at the tanker's speed";
}

// "Glider Aero-Tow" with the trainer as the glider: an alert first, then on
// the user's runway with the tug (the trainer again) 55 m ahead; the
// brakes let go start the tow, and the glider leaves the ground behind the
// tug.
struct TowSeen {
  double ahead_start_m = 0.0;  // the tug's distance ahead along the runway just after the start
  double ahead_lift_m  = 0.0;  // the same as the glider leaves the ground
  double tug_above_m   = 0.0;  // the tug's height above the glider then
  int    settled       = 0;    // first frame flying after the start, 0 before
  int    lift_frame    = 0;    // frame the glider was 3 m up, 0 before
  double max_agl_m     = 0.0;  // the glider's greatest height
};
TowSeen s_tow;
double  tug_ahead_m() {
  const double s = std::sin(flt[0].psi * DEG), c = std::cos(flt[0].psi * DEG);
  return (flt[1].dob_x - flt[0].dob_x) * s - (flt[1].dob_z - flt[0].dob_z) * c;
}
TEST_F(ScenarioProgram, GliderAeroTowLeavesTheGroundBehindTheTug) {
  write_prefs(app_, true);
  s_command    = 4206;
  s_tow        = {};
  sr::s_script = [] {
    pick_scenario();
    if (!s_picked || mnw.top_win > 0) return;
    if (!s_tow.settled) s_tow.settled = sr::s_frame;
    const int settled = s_tow.settled;
    if (sr::s_frame == settled + 30) s_tow.ahead_start_m = tug_ahead_m();
    if (sr::s_frame == settled + 60) press_key('B');  // brakes off: the tow starts
    s_tow.max_agl_m = std::max(s_tow.max_agl_m, (double)flt[0].y_agl_mtr);
    if (!s_tow.lift_frame && sr::s_frame > settled + 60 && flt[0].y_agl_mtr > 3.0f) {
      s_tow.lift_frame   = sr::s_frame;
      s_tow.ahead_lift_m = tug_ahead_m();
      s_tow.tug_above_m  = flt[1].dob_y - flt[0].dob_y;
    }
    if ((s_tow.lift_frame && sr::s_frame > s_tow.lift_frame + 600) || sr::seconds() > 240.0) close_window();
  };
  const DataOutRecording rec = run();
  ASSERT_GT(rec.rows.size(), 20u);
  EXPECT_GE(s_alerts, 1) << "the tow alert was drawn and answered";
  ASSERT_GE(s_apt, 0);
  const vec_apt_struct& apt = vec_apt[(size_t)s_apt];
  ASSERT_LT((size_t)s_rwy, apt.rwy.size());
  const LatLonAlt want = take_off_point(apt.rwy[(size_t)s_rwy]);
  EXPECT_LT(metres_apart(rec.at(5, "lat,deg"), rec.at(5, "lon,deg"), want.lat, want.lon), 100.0)
      << "on the user's runway";
  EXPECT_NEAR(s_tow.ahead_start_m, 55.0, 5.0) << "the tug stands 55 m ahead";
  std::printf("tug ahead %.1f m at the start, %.1f m ahead and %.1f m above at lift-off, %.1f s after the brakes\n",
              s_tow.ahead_start_m, s_tow.ahead_lift_m, s_tow.tug_above_m,
              (s_tow.lift_frame - s_tow.settled - 60) / 60.0);
  ASSERT_GT(s_tow.lift_frame, 0) << "the glider left the ground; its greatest height " << s_tow.max_agl_m << " m";
  // The tug lifts off first (at 25 m/s) and climbs: the glider follows it
  // off the ground behind and below, the rope's length away.
  EXPECT_GT(s_tow.ahead_lift_m, 10.0) << "behind the tug";
  EXPECT_GT(s_tow.tug_above_m, 0.0) << "below the tug";
  EXPECT_NEAR(std::hypot(s_tow.ahead_lift_m, s_tow.tug_above_m), 55.0, 10.0) << "on the rope";
  double max_ft = 0.0;
  for (size_t i = 0; i < rec.rows.size(); i++) max_ft = std::max(max_ft, rec.at(i, "alt,ftagl"));
  EXPECT_GT(max_ft, 10.0) << "\"Data.out\" shows the glider off the ground";
}

// "Shuttle Re-entry": an alert first, then 5,340 nm west of the reference
// airport's runway 22 (its seventh runway record), 450,000 ft up.
TEST_F(ScenarioProgram, ShuttleReentryStartsFarDownrangeOfKedw) {
  write_prefs(app_, false);
  s_command    = 4806;
  sr::s_script = [] {
    pick_scenario();
    if (s_picked && mnw.top_win <= 0 && sr::s_frame > s_picked + 60) close_window();
  };
  const DataOutRecording rec = run();
  ASSERT_GT(rec.rows.size(), 2u);
  EXPECT_GE(s_alerts, 1) << "the re-entry alert was drawn and answered";
  const vec_apt_struct* kedw = nullptr;
  for (const vec_apt_struct& a : vec_apt)
    if (std::string(a.apt_id, strnlen(a.apt_id, sizeof a.apt_id)) == "KEDW") kedw = &a;
  ASSERT_NE(kedw, nullptr);
  ASSERT_GE(kedw->rwy.size(), 7u);
  const vec_rwy_struct& r22 = kedw->rwy[6];
  EXPECT_EQ(std::string(r22.num_str, strnlen(r22.num_str, sizeof r22.num_str)).substr(0, 2), "22") << "runway 22";
  const double    lat  = r22.lat;
  const double    lon  = std::remainder(r22.lon - 5340.0 / (60.0 * std::cos(lat * DEG)), 360.0);
  const LatLonAlt got  = at_start(rec);
  EXPECT_LT(metres_apart(got.lat, got.lon, lat, lon), 100.0)
      << got.lat << " " << got.lon << " against " << lat << " " << lon;
  EXPECT_NEAR(got.alt_ft, 450000.0, 330.0);
  EXPECT_NEAR(rec.at(0, "Vtrue,ktas"), 25750.0 * 0.592484, 300.0) << "about 15,400 mph";
}

}  // namespace scenario_program
