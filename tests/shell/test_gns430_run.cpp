// The glass trainer's GPS/NAV/COM units in the whole program: started in
// this process on an offscreen window in a fresh copy of the app folder,
// the glass trainer chosen in the main preference file, at KSBD, with data
// group 90 (the COM frequencies) written to "Data.out". Two clicks on the
// upper unit's COM flip-flop each swap COM1's pair in the recording; then,
// paused, the navigation page and the map page at 10 nm (the aircraft
// 3 nm west and 2 nm south of KSBD) are drawn with values the test writes, checked by their pixels and saved for a person
// to look at.
// ctest: one process per test (the test starts the whole program once).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_gns430.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace gns430_run_test {

namespace sr = scripted_run;

constexpr const char* GLASS_ACF = "Aircraft:General Aviation:Trainer Glass:Trainer Glass.acf";
constexpr int         UPPER     = 56;  // the upper unit's slot (panel_layout.txt)
// Frames of the script.
constexpr int CLICK_1 = 60, CLICK_2 = 120, PAUSE = 200, NAV_PAGE = 620, MAP_PAGE = 640, LAST = 650;

// The upper unit's centre and scale as the last pass set them.
struct UnitSeen {
  float win_x = NAN, win_y = NAN, size = NAN;
};
UnitSeen s_unit;
void note_unit(const PanelDrawerCall& c) {
  if (std::strcmp(c.name, "update_430") == 0 && c.slot == UPPER) s_unit = {mnw.win_x, mnw.win_y, ins_size};
}

// What the pictures showed.
struct PagesSeen {
  bool o_marker = false, o_mirror = false, com_digits = false, dist_digits = false;
  bool aircraft = false;
  int  objects_inside = 0, objects_shown = 0;
};
PagesSeen s_seen;

// Kinds of colour the art uses, as the filtered and lit screen shows them
// (the program samples the layers with linear filtering: a glyph's texels
// come out dimmer than the art's colour).
enum Ink { INK_TEXT, INK_LABEL, INK_MAGENTA, INK_WHITE };
bool is_ink(const TestPixel& p, Ink k) {
  const int r = p.rgba[0], g = p.rgba[1], b = p.rgba[2];
  switch (k) {
    case INK_TEXT: return g > 100 && g > r + 40 && g > b + 30;        // the screen's green
    case INK_LABEL: return b > 120 && b > r + 50 && g > r + 30;        // the map's cyan
    case INK_MAGENTA: return r > 120 && b > 120 && g + 60 < r;         // NDBs
    default: return r > 120 && g > 120 && b > 120 && std::abs(r - b) < 40;  // own aircraft, fixes
  }
}
// A pixel of ink 'k' in the box of window pixels [x0, x1) x [y0, y1) (y up).
bool ink_in(int x0, int y0, int x1, int y1, Ink k) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (is_ink(test_read_pixel(x, y), k)) return true;
  return false;
}
// The finished frame saved into the build folder for a person to look at.
void grab(const char* name) { EXPECT_TRUE(test_write_build_png(name, 1024, 768, test_read_frame(1024, 768))) << name; }

// The window pixel of unit point (x, y).
int ux(float x) { return (int)std::lround(s_unit.win_x + x * s_unit.size); }
int uy(float y) { return (int)std::lround(s_unit.win_y + y * s_unit.size); }

// The click on the upper unit's COM flip-flop, down at 'from', up two frames later.
void flip_click(int from) {
  const float x = veh[0].ins_x[UPPER] - 54.0f * veh[0].ins_size[UPPER];
  const float y = veh[0].ins_y[UPPER] + 21.0f * veh[0].ins_size[UPPER];
  if (sr::s_frame == from) panel_mouse_at(SYS_IN_MOUSEMOVE, x, y), panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  if (sr::s_frame == from + 2) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}

// The destination and the aircraft's motion the pages show, written each
// paused frame: KSBD 12.3 nm ahead, 100 kt, course 090, one dot right.
void write_values() {
  for (size_t i = 0; i < vec_apt.size(); ++i)
    if (std::strcmp(vec_apt[i].apt_id, "KSBD") == 0) nav.gps_apt_index = (int32_t)i;
  nav.dme_dist_nm[NAV_GPS]  = 12.3f;
  nav.act_crs_mag[NAV_GPS]  = 90.0f;
  nav.hdef_dots[NAV_GPS][0] = 1.0f;
  flt[0].V_msc              = 100.0f * con.ktstomsc;
  // For the map: the aircraft 3 nm west and 2 nm south of KSBD's runway, so
  // that the airport stands clear of the aircraft symbol.
  if (sr::s_frame >= MAP_PAGE - 4 && nav.gps_apt_index >= 0 && (size_t)nav.gps_apt_index < vec_apt.size() &&
      !vec_apt[(size_t)nav.gps_apt_index].rwy.empty()) {
    const vec_rwy_struct& r = vec_apt[(size_t)nav.gps_apt_index].rwy[0];
    flt[0].dat_lat          = r.lat - 2.0f / 60.0f;
    flt[0].dat_lon          = r.lon - 3.0f / 60.0f / (float)std::cos(r.lat * con.degtorad);
  }
}

void script() {
  const int f = sr::s_frame;
  // The panel takes clicks only while it is drawn.
  const bool drawn = (f >= CLICK_1 - 2 && f <= CLICK_2 + 4) || f >= NAV_PAGE - 4;
  sr::s_draw_every = drawn ? 1 : 1 << 20;
  if (f == 2) {
    nav.Cfreq[0] = 11800, nav.CfreqSTDBY[0] = 12150;
    stg.battery = 1, stg.avionics = 1;
  }
  flip_click(CLICK_1);
  flip_click(CLICK_2);
  if (f == PAUSE) mnw.paused = 1;
  if (f > PAUSE) write_values();
  if (f == NAV_PAGE - 3) {
    GnsUnit u   = GNS_unit(0);
    u.main_mode = GNS_NAV_GROUP, u.page = 1;
    GNS_set_unit(0, u);
  }
  if (f == NAV_PAGE) {
    grab("gns430_glass_trainer_nav_page.png");
    // The deviation marker at 11 + 13 units (one dot right), none at the mirror place.
    s_seen.o_marker    = ink_in(ux(24), uy(25), ux(28) + 1, uy(31) + 1, INK_TEXT);
    s_seen.o_mirror    = ink_in(ux(-2), uy(25), ux(2) + 1, uy(31) + 1, INK_TEXT);
    s_seen.com_digits  = ink_in(ux(-47), uy(19), ux(-23), uy(26), INK_TEXT);
    s_seen.dist_digits = ink_in(ux(-18), uy(-6), ux(-2), uy(1), INK_TEXT);
    GnsUnit u = GNS_unit(0);
    u.page = 2, u.g_zoom = 3;  // the map at 10 nm
    GNS_set_unit(0, u);
  }
  if (f == MAP_PAGE) {
    grab("gns430_glass_trainer_map_page.png");
    const float cx = s_unit.win_x + 13.0f * s_unit.size, cy = s_unit.win_y + 7.0f * s_unit.size;
    s_seen.aircraft = ink_in((int)cx - 2, (int)cy - 2, (int)cx + 3, (int)cy + 3, INK_WHITE);
    const float k = s_unit.size * 45.0f / (10.0f * con.nmtomtrs);
    // Each object of the region well inside the window, away from the
    // aircraft symbol at its centre, shows its symbol's ink at its place.
    auto object = [&](float lat, float lon, Ink ink) {
      const float x = (float)std::cos(lat * con.degtorad) * (lon - flt[0].dat_lon) * con.planet_deg_mtrs * k;
      const float y = (lat - flt[0].dat_lat) * con.planet_deg_mtrs * k;
      if (std::fabs(x) > 30 * s_unit.size || std::fabs(y) > 21 * s_unit.size || std::hypot(x, y) < 12) return;
      ++s_seen.objects_inside;
      const int px = (int)std::lround(x + cx), py = (int)std::lround(y + cy);
      if (ink_in(px - 3, py - 3, px + 4, py + 4, ink)) ++s_seen.objects_shown;
    };
    for (int i = 0; i <= apt_lcl_max && i < APT_LCL_SLOTS; ++i) {
      const int w = apt_lcl_to_wrl[i];
      if (w < 0 || (size_t)w >= vec_apt.size() || vec_apt[(size_t)w].apt_type != 1 || vec_apt[(size_t)w].rwy.empty())
        continue;
      object(vec_apt[(size_t)w].rwy[0].lat, vec_apt[(size_t)w].rwy[0].lon, INK_LABEL);
    }
    for (int i = 0; i <= vor_lcl_max && i < 300; ++i)
      if (vor_lcl_to_wrl[i] >= 0 && (size_t)vor_lcl_to_wrl[i] < vec_nav.size())
        object(vec_nav[(size_t)vor_lcl_to_wrl[i]].lat, vec_nav[(size_t)vor_lcl_to_wrl[i]].lon, INK_LABEL);
    for (int i = 0; i <= ndb_lcl_max && i < 300; ++i)
      if (ndb_lcl_to_wrl[i] >= 0 && (size_t)ndb_lcl_to_wrl[i] < vec_nav.size())
        object(vec_nav[(size_t)ndb_lcl_to_wrl[i]].lat, vec_nav[(size_t)ndb_lcl_to_wrl[i]].lon, INK_MAGENTA);
  }
  if (f >= LAST) close_window();
}

class Gns430Run : public sr::ScriptedProgramTest {
protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    PANEL_test_record_bind(note_unit);
  }
  void TearDown() override {
    PANEL_test_record_bind(nullptr);
    sr::ScriptedProgramTest::TearDown();
  }
};

TEST_F(Gns430Run, FlipFlopInDataOutAndThePagesPictures) {
  if (IsSkipped()) return;
  const int groups[] = {90};
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false, groups, 1, [] {
    std::snprintf(veh[0].path, sizeof veh[0].path, "%s%s", app_path.c_str(), GLASS_ACF);
    std::snprintf(veh[0].name, sizeof veh[0].name, "%s", "Trainer Glass.acf");
  }));
  s_seen = PagesSeen{}, s_unit = UnitSeen{};
  PANEL_test_record_bind(note_unit);  // after the preferences' reset of the records
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  // COM1's pair in the recording: as written, swapped, restored.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.names.size(), 2u);
  int act = -1, sby = -1;
  for (size_t c = 0; c < rec.names.size() && !rec.rows.empty(); ++c) {
    for (const auto& row : rec.rows)
      if (row[c] == 11800 && act < 0) act = (int)c;
    if (act >= 0) break;
  }
  ASSERT_GE(act, 0) << "no column of COM1's active frequency";
  sby = act + 1;
  std::vector<int> seq;  // 0 as written, 1 swapped
  for (const auto& row : rec.rows) {
    const int state = row[(size_t)act] == 11800 && row[(size_t)sby] == 12150   ? 0
                      : row[(size_t)act] == 12150 && row[(size_t)sby] == 11800 ? 1
                                                                               : -1;
    if (state >= 0 && (seq.empty() || seq.back() != state)) seq.push_back(state);
  }
  EXPECT_EQ(seq, (std::vector<int>{0, 1, 0})) << "each click swaps the pair";

  SCOPED_TRACE("upper unit at " + std::to_string(s_unit.win_x) + ", " + std::to_string(s_unit.win_y) + " scale " +
               std::to_string(s_unit.size));
  EXPECT_TRUE(s_seen.o_marker) << "the deviation marker one dot right";
  EXPECT_FALSE(s_seen.o_mirror);
  EXPECT_TRUE(s_seen.com_digits) << "COM1's active frequency";
  EXPECT_TRUE(s_seen.dist_digits) << "the distance field";
  EXPECT_TRUE(s_seen.aircraft) << "the aircraft symbol at the map's centre";
  EXPECT_GE(s_seen.objects_inside, 1) << "KSBD at least";
  EXPECT_EQ(s_seen.objects_shown, s_seen.objects_inside) << "airports, VORs and NDBs of the region in the map";
}

}  // namespace gns430_run_test
