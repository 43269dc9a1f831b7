// The flight-management unit as a user works it in the whole program: the
// airliner started on KSBD's 10-nm final, run in this process on an
// offscreen window, a script run before each buffer swap. A route written
// by our plan writer (a point just ahead on the final, KSBD, a region VOR)
// is opened with the unit's open key and the program's own file dialog,
// clicked on the panel; the GPS flies it: "Data.out" group 96 shows the
// distance to the point falling, then KSBD as the destination once the
// point is passed. The plan is then saved under a typed name, and the file
// reads back equal to the plan the program held.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "avionics/p_radios.h"
#include "core/IO_PRF.h"
#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/data_out_reader.h"
#include "support/test_support.h"

namespace fms_flight_program {

namespace sr = scripted_run;

const int GROUPS[] = {1, 96};  // times, the GPS destination

// The plan's fields as the program held them when it saved.
struct PlanCopy {
  int   type[FMS_ENTRIES];
  char  idstr[FMS_ENTRIES][FMS_IDSTR_CHARS];
  char  altstr[FMS_ENTRIES][FMS_ALTSTR_CHARS];
  float lat[FMS_ENTRIES], lon[FMS_ENTRIES];
  void  take() {
    std::memcpy(type, nav.fms_type, sizeof type);
    std::memcpy(idstr, nav.fms_idstr, sizeof idstr);
    std::memcpy(altstr, nav.fms_altstr, sizeof altstr);
    std::memcpy(lat, nav.fms_lat, sizeof lat);
    std::memcpy(lon, nav.fms_lon, sizeof lon);
  }
};

// What the script saw and did.
struct Seen {
  int      unit_slot = -1;           // the panel slot of the 207 unit
  int      ksbd      = -1;           // KSBD's index in the airport list
  int      vor       = -1;           // the route's VOR in the navaid list
  bool     wrote     = false;        // the route file written
  int      opened_at = 0, passed_at = 0, saved_at = 0;  // frames
  int      open_frames = 0, save_frames = 0;             // dialog frames seen
  double   start_nm    = 0.0;       // aircraft to the point ahead at the open
  int      type_after_open = 0, type_after_pass = 0, index_after_pass = -1, shown_after_pass = -1;
  PlanCopy saved;
} s_seen;

// A click at instrument point (x, y) of panel slot 'slot', where the panel
// pass places it: a move there, the left button down and up.
void click_slot(int slot, float x, float y) {
  const float s  = veh[0].ins_size[slot];
  const float cx = std::round(veh[0].ins_x[slot] + mnw.extra_sx) + x * s;
  const float cy = std::round(veh[0].ins_y[slot] - zoom.Pscroll_pix) + y * s;
  SysInput    in;
  in.x    = (int)std::lround(cx * mnw.xy_scale_now);
  in.y    = mnw.y_res_now - (int)std::lround(cy * mnw.xy_scale_now);
  for (SysInputKind k : {SYS_IN_MOUSEMOVE, SYS_IN_BUTTONDOWN, SYS_IN_BUTTONUP}) {
    in.kind = k;
    SYS_inject_input(in);
  }
}

// Window events at point (wx, wy) of the current screen (its lower left
// the origin): a move there, and a click when 'click'.
void mouse_on_screen(float wx, float wy, bool click) {
  SysInput in;
  in.x    = (int)((wx + mnw.win_x) * mnw.xy_scale_now);
  in.y    = (int)(mnw.y_res_now - (wy + mnw.win_y) * mnw.xy_scale_now);
  in.kind = SYS_IN_MOUSEMOVE;
  SYS_inject_input(in);
  if (!click) return;
  in.kind = SYS_IN_BUTTONDOWN;
  SYS_inject_input(in);
  in.kind = SYS_IN_BUTTONUP;
  SYS_inject_input(in);
}

// Nautical miles between two points, on the sphere.
double nm_between(double lat1, double lon1, double lat2, double lon2) {
  const double d = M_PI / 180.0;
  double       c = std::sin(lat1 * d) * std::sin(lat2 * d) + std::cos(lat1 * d) * std::cos(lat2 * d) * std::cos((lon1 - lon2) * d);
  c              = c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c;
  return std::acos(c) / d * 60.0;
}

// One entry of the plan in memory, as the unit or a file leaves it.
void put_entry(int i, int type, const char* id, const char* alt, double lat, double lon) {
  clear_an_entry(i);
  nav.fms_type[i] = type;
  std::snprintf(nav.fms_idstr[i], FMS_IDSTR_CHARS, "%s", id);
  std::snprintf(nav.fms_altstr[i], FMS_ALTSTR_CHARS, "%s", alt);
  nav.fms_lat[i] = (float)lat;
  nav.fms_lon[i] = (float)lon;
}

// The route, from where the flight start left the aircraft: the point it
// starts at, a point 0.3 nm ahead on the final (toward the runway's
// centre), KSBD, and the nearest VOR of the region; written by the plan
// writer, then the plan emptied again as a flight start leaves it.
void write_route() {
  const double lat = flt[0].dob_lat, lon = flt[0].dob_lon;
  const double to_rwy = nm_between(lat, lon, ksbd::lat, ksbd::lon);
  const double k      = 0.3 / to_rwy;
  const double lat1 = lat + (ksbd::lat - lat) * k, lon1 = lon + (ksbd::lon - lon) * k;
  char id0[FMS_IDSTR_CHARS], id1[FMS_IDSTR_CHARS];
  std::snprintf(id0, sizeof id0, "%+06.2f %+07.2f", lat, lon);
  std::snprintf(id1, sizeof id1, "%+06.2f %+07.2f", lat1, lon1);
  put_entry(0, FMS_TYPE_LATLON, id0, "3000", lat, lon);
  put_entry(1, FMS_TYPE_LATLON, id1, "2900", lat1, lon1);
  put_entry(2, FMS_TYPE_AIRPORT, ksbd::id, "0", ksbd::lat, ksbd::lon);
  double best = 1e9;
  for (size_t i = 0; i < vec_nav.size(); ++i) {
    const double d = nm_between(vec_nav[i].lat, vec_nav[i].lon, ksbd::lat, ksbd::lon);
    if (vec_nav[i].type == 3 && d < best) best = d, s_seen.vor = (int)i;
  }
  if (s_seen.vor >= 0) {
    const vec_nav_struct& v = vec_nav[(size_t)s_seen.vor];
    put_entry(3, 3, v.nav_id, "9000", v.lat, v.lon);
  }
  s_seen.wrote = IO_fms(fms_path + "route.fms", 7);
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
  nav.fms_next_index = nav.fms_disp_index = 0;
  s_seen.start_nm = nm_between(lat, lon, lat1, lon1);
}

// The save dialog's typing: the offered name removed, "flown.fms" typed,
// Return.
void type_new_name() {
  for (int i = 0; i < 12; ++i) press_key(VK_BACK);
  for (int vk : {'F', 'L', 'O', 'W', 'N'}) press_key(vk);
  press_key(VK_OEM_PERIOD);
  for (int vk : {'F', 'M', 'S'}) press_key(vk);
  press_key(VK_RETURN);
}

// The unit's open key (keyboard column 0, row 4) and save key (column 1).
constexpr float OPEN_X = -60.0f, SAVE_X = -43.0f, FILE_KEYS_Y = -86.0f;

void script() {
  const int f = sr::s_frame;
  Seen&     s = s_seen;
  if (f == 1) make_sure_of_land();
  if (f == 3) init_flt_0(608, 603);  // 10 nm final of the first runway end
  if (f == 6) {
    for (int i = 0; i < VEH_INS; ++i)
      if (veh[0].ins_type[i] == 207) s.unit_slot = i;
    for (size_t i = 0; i < vec_apt.size(); ++i)
      if (std::strcmp(vec_apt[i].apt_id, ksbd::id) == 0) s.ksbd = (int)i;
    write_route();
    if (s.unit_slot < 0 || !s.wrote) close_window();
  }
  if (s.unit_slot < 0) return;

  // Open: the key pressed on the panel; in the dialog, the listing's
  // centre row (the only file) hovered, then clicked.
  if (f == 10) click_slot(s.unit_slot, OPEN_X, FILE_KEYS_Y);
  if (mnw.top_win == 998) {
    ++s.open_frames;
    if (s.open_frames == 2) mouse_on_screen(70.0f, 180.0f, false);
    if (s.open_frames == 4) mouse_on_screen(70.0f, 180.0f, true);
    if (s.open_frames > 200) close_window();
    return;
  }
  if (f > 10 && !s.opened_at && nav.fms_type[1] != 0) {
    s.opened_at = f;
    sr::s_step  = 0.08;  // the longest frame the flight model takes
  }
  if (s.opened_at && f == s.opened_at + 40) s.type_after_open = nav.gps_type;

  // Passed: the destination moves on to KSBD.
  if (s.opened_at && !s.passed_at && nav.fms_next_index == 2) {
    s.passed_at        = f;
    s.type_after_pass  = nav.gps_type;
    s.index_after_pass = nav.gps_use_index;
    s.shown_after_pass = nav.fms_disp_index;
  }

  // Save, a second after the pass: the key, then the new name typed.
  if (s.passed_at && f == s.passed_at + 12) click_slot(s.unit_slot, SAVE_X, FILE_KEYS_Y);
  if (mnw.top_win == 999) {
    ++s.save_frames;
    if (s.save_frames == 3) type_new_name();
    if (s.save_frames > 200) close_window();
    return;
  }
  if (s.passed_at && !s.saved_at && s.save_frames > 0) {
    s.saved_at = f;
    s.saved.take();
  }
  if (s.saved_at && f >= s.saved_at + 5) close_window();
  if (sr::seconds() > 40.0) close_window();
}

class FmsFlightProgram : public sr::ScriptedProgramTest {
protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    s_seen = {};
  }
};

TEST_F(FmsFlightProgram, AirlinerFliesAnOpenedRouteAndSavesItUnderANewName) {
  write_main_prefs(app_, false, GROUPS, std::size(GROUPS));  // the airliner
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;
  ASSERT_GE(s.unit_slot, 0) << "the airliner's panel carries the 207 unit";
  ASSERT_TRUE(s.wrote);
  ASSERT_GE(s.ksbd, 0);
  ASSERT_GT(s.open_frames, 0) << "the open key brought up the file dialog";
  ASSERT_GT(s.opened_at, 0) << "the dialog's click opened the route";
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_EQ(s.type_after_open, FMS_TYPE_LATLON) << "the GPS flies to the point ahead";
  ASSERT_GT(s.passed_at, 0) << "the point was passed within the run";
  EXPECT_EQ(s.type_after_pass, FMS_TYPE_AIRPORT);
  EXPECT_EQ(s.index_after_pass, s.ksbd);
  EXPECT_EQ(s.shown_after_pass, 2) << "the unit's page shows the new destination";

  // Group 96: while the point is the destination its distance falls, from
  // about the 0.3 nm it lay ahead to nearly nothing; the pass, once a
  // second, may see the point behind up to a second after its abeam (some
  // 0.04 nm at the airliner's approach speed); then KSBD.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  for (const char* n : {"gps,type", "gps,index", "gps,nm"}) ASSERT_GE(rec.column(n), 0) << n;
  std::vector<double> to_point;
  size_t              first_ksbd = 0;
  for (size_t i = 0; i < rec.rows.size(); ++i) {
    const int type = (int)rec.at(i, "gps,type");
    if (type == FMS_TYPE_LATLON && !first_ksbd) to_point.push_back(rec.at(i, "gps,nm"));
    if (type == FMS_TYPE_AIRPORT && (int)rec.at(i, "gps,index") == s.ksbd && !to_point.empty() && !first_ksbd)
      first_ksbd = i;
  }
  ASSERT_GE(to_point.size(), 10u);
  EXPECT_NEAR(to_point.front(), s.start_nm, 0.06);
  const size_t nearest = (size_t)(std::min_element(to_point.begin(), to_point.end()) - to_point.begin());
  EXPECT_LT(to_point[nearest], 0.05);
  EXPECT_LT(to_point.back(), to_point[nearest] + 0.06);
  for (size_t i = 1; i <= nearest; ++i) EXPECT_LE(to_point[i], to_point[i - 1] + 1e-3) << "row " << i;
  ASSERT_GT(first_ksbd, 0u) << "KSBD became the destination in the data file";
  EXPECT_GT(rec.at(first_ksbd, "gps,nm"), 9.0) << "KSBD's runway is some 10 nm ahead";

  // The saved file: under the typed name, equal to the plan held then.
  ASSERT_GT(s.saved_at, 0);
  const std::string text = test_read_file(app_.path() + "Output/FMS plans/flown.fms");
  ASSERT_FALSE(text.empty()) << "flown.fms written";
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
  ASSERT_TRUE(IO_fms(fms_path + "flown.fms", 6));
  EXPECT_EQ(nav.fms_type[3], s.vor >= 0 ? FMS_TYPE_VOR : 0);
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    EXPECT_EQ(nav.fms_type[i], s.saved.type[i]) << i;
    EXPECT_STREQ(nav.fms_idstr[i], s.saved.idstr[i]) << i;
    EXPECT_STREQ(nav.fms_altstr[i], s.saved.altstr[i]) << i;
    EXPECT_NEAR(nav.fms_lat[i], s.saved.lat[i], 1e-6) << i;
    EXPECT_NEAR(nav.fms_lon[i], s.saved.lon[i], 1e-6) << i;
  }
  EXPECT_STREQ(nav.fms_idstr[2], "KSBD");

  // The run's end forgets the destination the unit's page last followed
  // (KSBD, entry 2): with the plan just read and entry 2 the destination
  // again, the first pass brings the page to it, as in a fresh program
  // (the page kept on entry 0 sent a GPS flying to a point there).
  nav.fms_next_index = 2;
  ins_avio           = 1;
  mnw.puff1          = 1;
  update_FMS(0);
  mnw.puff1 = 0;
  EXPECT_EQ(nav.fms_next_index, 2);
  EXPECT_EQ(nav.fms_disp_index, 2) << "the page follows a destination the last run's page had";
}

}  // namespace fms_flight_program
