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
#include <vector>

#include "core/INITGEN.h"
#include "core/hl_alert.h"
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
std::vector<AlertRecord> s_shown;  // each alert answered, as it was drawn

// Each informing alert answered with Return, as it was on the screen.
void answer_alert() {
  if (sr::s_frame % 4 != 0) return;
  if (const AlertRecord* r = ALERT_test_drawn()) s_shown.push_back(*r);
  press_key(VK_RETURN), s_alerts++;
}

// The four lines, the source and the line of the alert answered i-th.
void expect_shown(size_t i, const std::vector<std::string>& lines, int line) {
  ASSERT_GT(s_shown.size(), i) << "alert " << i << " was drawn";
  const AlertRecord& a = s_shown[i];
  EXPECT_EQ(a.l1, lines[0]);
  EXPECT_EQ(a.l2, lines[1]);
  EXPECT_EQ(a.l3, lines[2]);
  EXPECT_EQ(a.l4, lines[3]);
  EXPECT_EQ(a.kind, ALERT_INFORM2);
  EXPECT_STREQ(a.file, "SIM_MAIN");
  EXPECT_EQ(a.line, line);
}

const std::vector<std::string> REFUEL_LINES = {
    "You will now try to fly the refueling probe of your airplane to within a few feet of the probe on the "
    "refueler craft and hold it there.",
    "You will recieve fuel as you do this.", "You should probably try this in a fighter like the F-4 Phantom.",
    "You can try this in any plane with a refueling probe, including ones you design in Corvix."};
const std::string SHUTTLE_EFIS =
    "Watch the right EFIS to fly the vertical part of the re-entry, and the middle EFIS for the horizontal guidance "
    "to Edwards.";
const std::string SHUTTLE_DRAG =
    "If you have too much speed, pull up to a higher pitch for more drag, and do steep S-turns to descend!";

// Opens the menus and picks s_command; answers each drawn alert with Return.
void pick_scenario() {
  if (sr::s_frame == 1) make_sure_of_land();
  if (mnw.top_win == ALERT_SCREEN) {
    answer_alert();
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
    s_shown.clear();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_draw_every(1);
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
    // The start reads no screen: once picked, the world is drawn no more
    // once the first frames are over.
    if (s_picked && mnw.top_win <= 0) sr::s_draw_every = 1 << 20;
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
  expect_shown(0, REFUEL_LINES, 191);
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
    // The tow reads no screen: from the start on, the world is drawn no
    // more once the first frames are over (the alert and the menus before it
    // every frame).
    sr::s_draw_every = 1 << 20;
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
  expect_shown(0,
               {"You will now be towed aloft by another plane.",
                "Your goal is to hold formation behind the towplane, not pulling to either side.",
                "Drop the cable when you are ready to glide on your own.",
                "You may try this with any glider, including ones you design in Corvix."},
               190);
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
  expect_shown(0,
               {"This will start you off 5,340 miles downrange at 450,000 feet and 15,400 mph!",
                "The re-entry takes a long time and is an EXTREME challenge!", SHUTTLE_EFIS, SHUTTLE_DRAG},
               533);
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

// More starts picked one after another in one run, each from the menus as
// a user picks it, each alert drawn and answered; where each start put the
// aircraft is read as the first frame after it is drawn.
struct Pick {
  int                      command;
  double                   lat0 = 0, lon0 = 0;  // the user before the start
  int                      apt = -1, rwy = -1;  // the user's airport and runway before it
  size_t                   first_alert = 0;     // index into s_shown of its first alert
  size_t                   alerts      = 0;
  double                   lat = 0, lon = 0, alt_ft = 0, v_msc = 0;
  double                   to_slot1_m = 0;   // the user to slot 1
  double                   to_winch_m = 0;   // the user to the winch
  int                      win_waiting = 0, car_inprog = 0;
  std::string              path0, path1;
};
std::vector<Pick> s_picks;
size_t            s_pick_i    = 0;
int               s_pick_base = 40;  // frame of the next pick's first click
int               s_pick_done = 0;   // frame the current pick was clicked, 0 before

void pick_one_after_another() {
  const int f = sr::s_frame;
  if (f == 1) make_sure_of_land();
  if (mnw.top_win == ALERT_SCREEN) {
    answer_alert();
    return;
  }
  if (s_pick_i >= s_picks.size()) {
    close_window();
    return;
  }
  Pick& p = s_picks[s_pick_i];
  if (s_pick_done) {
    if (f < s_pick_done + 2) return;
    // The first frame drawn after the start.
    const flt_struct& u = flt[0];
    p.lat = u.dob_lat, p.lon = u.dob_lon, p.alt_ft = u.dob_ele / 0.3048, p.v_msc = u.V_msc;
    p.to_slot1_m  = std::sqrt((flt[1].dob_x - u.dob_x) * (flt[1].dob_x - u.dob_x) +
                              (flt[1].dob_y - u.dob_y) * (flt[1].dob_y - u.dob_y) +
                              (flt[1].dob_z - u.dob_z) * (flt[1].dob_z - u.dob_z));
    p.to_winch_m  = std::hypot(stg.winxyz[0] - u.dob_x, stg.winxyz[2] - u.dob_z);
    p.win_waiting = stg.win_waiting, p.car_inprog = stg.car_inprog;
    p.path0 = veh[0].path, p.path1 = veh[1].path;
    p.alerts = s_shown.size() - p.first_alert;
    s_pick_i++, s_pick_done = 0, s_pick_base = f + 10;
    return;
  }
  if (f == s_pick_base) click_at(menu[2].menux1 + 5, menu[2].menuy1 + 5);  // "Location"
  if (f == s_pick_base + 4) {
    const item_struct* scen = find_item(2, 610);  // "Scenario Starts"
    if (mnw.menu_up != 2 || !scen) s_menu_failed = true, close_window();
    else click_at(scen->itemx1 + 20, scen->itemy1 + 4);
  }
  if (f == s_pick_base + 8) {
    const item_struct* it = find_item(14, p.command);
    if (mnw.menu_up != 14 || !it) {
      s_menu_failed = true, close_window();
      return;
    }
    p.lat0 = flt[0].dob_lat, p.lon0 = flt[0].dob_lon;
    p.apt = msc.loc_apt_wrl, p.rwy = msc.lcl_rwy_ram;
    p.first_alert = s_shown.size();
    if (!s_picked) s_picked = f, s_start_time = mnw.totl_time;
    s_pick_done = f;
    click_at(it->itemx1 + 20, it->itemy1 + 4);
  }
  if (f > 20000) close_window();
}

// The take-off point of the runway of 'surface' (any helipad code for 'w')
// nearest (lat, lon), 'x' designators skipped; the distance to it.
double nearest_take_off_point_m(char surface, double lat0, double lon0, double lat, double lon) {
  const vec_rwy_struct* best = nullptr;
  double                best_d = 1e30;
  for (const vec_apt_struct& a : vec_apt)
    for (const vec_rwy_struct& r : a.rwy) {
      const bool match = surface == 'w' ? (r.surf_tex >= 'w' && r.surf_tex <= 'z') : r.surf_tex == surface;
      if (r.num_str[0] == 'x' || !match) continue;
      const double d = std::hypot(r.lon - lon0, r.lat - lat0);
      if (d < best_d) best_d = d, best = &r;
    }
  if (!best) return 1e30;
  const LatLonAlt t = take_off_point(*best);
  return std::min(metres_apart(lat, lon, t.lat, t.lon), metres_apart(lat, lon, best->lat, best->lon));
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(ScenarioProgram, MoreStartsPickedOneAfterAnother) {
  write_prefs(app_, true);
  s_picks.clear();
  for (int c : {4207, 4201, 4202, 4203, 4500, 4502, 4503, 4807}) s_picks.push_back(Pick{c});
  s_pick_i = 0, s_pick_base = 40, s_pick_done = 0;
  sr::s_script = pick_one_after_another;
  run();
  ASSERT_EQ(s_pick_i, s_picks.size()) << "every start was picked";
  for (const Pick& p : s_picks) {
    SCOPED_TRACE(p.command);
    std::printf("start %d: %zu alert(s), at %.5f %.5f, %.0f ft, %.1f m/s, %.1f m to slot 1, %.1f m to the winch\n",
                p.command, p.alerts, p.lat, p.lon, p.alt_ft, p.v_msc, p.to_slot1_m, p.to_winch_m);
    switch (p.command) {
      case 4207: {
        // On the user's runway, waiting for the winch 950 m ahead.
        EXPECT_EQ(p.alerts, 0u);
        EXPECT_EQ(p.win_waiting, 1);
        ASSERT_GE(p.apt, 0);
        const LatLonAlt want = take_off_point(vec_apt[(size_t)p.apt].rwy[(size_t)p.rwy]);
        EXPECT_LT(metres_apart(p.lat, p.lon, want.lat, want.lon), 100.0);
        EXPECT_NEAR(p.to_winch_m, 950.0, 5.0);
        break;
      }
      case 4201:
      case 4202:
      case 4203: {
        const char surface = p.command == 4201 ? 't' : p.command == 4202 ? 'u' : 'w';
        EXPECT_EQ(p.alerts, 0u);
        EXPECT_LT(nearest_take_off_point_m(surface, p.lat0, p.lon0, p.lat, p.lon), 100.0);
        EXPECT_LT(p.v_msc, 0.5);
        break;
      }
      case 4500:
      case 4502:
        // 0.2 nm behind slot 1: a copy of the user's own aircraft, or the
        // Navy's tanker after the refuelling alert.
        EXPECT_NEAR(p.to_slot1_m, 0.2 * 1852.0, 30.0);
        if (p.command == 4500) {
          EXPECT_EQ(p.alerts, 0u);
          EXPECT_EQ(p.path1, p.path0);
        } else {
          EXPECT_EQ(p.alerts, 1u);
          expect_shown(p.first_alert, REFUEL_LINES, 192);
          EXPECT_TRUE(ends_with(p.path1, "KC-10.acf")) << p.path1;
        }
        break;
      case 4503:
        // Carried under the carrier aircraft's wing.
        EXPECT_EQ(p.alerts, 1u);
        expect_shown(p.first_alert,
                     {"You will now be dropped from the wing of another airplane. (The B-52 in cruise configuration is "
                      "the default).",
                      "If you are in the X-15, you can then proceed to fly at full throttle to the edge of space.",
                      "This will burn the paint off the aircraft in only one flight.",
                      "X-15's sometimes blew up or crashed. Presumably your life insurance is up to date."},
                     193);
        EXPECT_TRUE(ends_with(p.path1, "B-52G NASA.acf")) << p.path1;
        EXPECT_EQ(p.car_inprog, 1);
        EXPECT_LT(p.to_slot1_m, 40.0);
        break;
      case 4807: {
        // The orbiter 591 nm due west of the reference airport's runway 22,
        // 167,270 ft up at 14,000 ft/s.
        EXPECT_EQ(p.alerts, 1u);
        expect_shown(p.first_alert,
                     {"This will start you off 591 miles downrange at 167,000 feet, Mach 10!",
                      "This will be the final 12-minute glide to Edwards, and is a moderate challenge.", SHUTTLE_EFIS,
                      SHUTTLE_DRAG},
                     534);
        EXPECT_TRUE(ends_with(p.path0, "Shuttle Orbiter.acf")) << p.path0;
        const vec_apt_struct* kedw = nullptr;
        for (const vec_apt_struct& a : vec_apt)
          if (std::string(a.apt_id, strnlen(a.apt_id, sizeof a.apt_id)) == "KEDW") kedw = &a;
        ASSERT_NE(kedw, nullptr);
        ASSERT_GE(kedw->rwy.size(), 7u);
        const vec_rwy_struct& r22 = kedw->rwy[6];
        const double lon = std::remainder(r22.lon - 591.0 / (60.0 * std::cos(r22.lat * DEG)), 360.0);
        // Two frames at 14,000 ft/s: within 100 m of the start and the
        // frames' travel.
        EXPECT_LT(metres_apart(p.lat, p.lon, r22.lat, lon), 100.0 + 2.0 / 60.0 * 14000.0 * 0.3048);
        EXPECT_NEAR(p.alt_ft, 167270.0, 330.0);
        EXPECT_NEAR(p.v_msc, 14000.0 * 0.3048, 0.03 * 14000.0 * 0.3048);
        break;
      }
      default: ADD_FAILURE() << "no check for this start";
    }
  }
}

}  // namespace scenario_program
