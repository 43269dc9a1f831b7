// The map window as a user works it in the whole program: the trainer on
// KSBD's runway, run in this process on an offscreen window with a clock of
// 1/60 s a frame; a script run before each buffer swap types the map keys
// (Ctrl with W, R, T, Y, I: the map on tabs 0 to 4), clicks the grey tab,
// the 3-D view and back, zooms in, pans by an arrow key, centres the map by
// the follow button, and then clicks a neighbouring airport's symbol, which
// starts the flight there ("Data.out" shows where). With an instructor
// station in peer slot 17 the program opens on the instructor map: a map
// click sends one placement message, a runway button one airport start and
// the quit button "QUIT" before the program ends with its logbook written.
// After 15 s flown down runway 06's final, KSBD's approach screen and the
// instructor map show the recorded path above the glide path in their
// profile panes. Each tab, the 3-D view, the instructor map and the two
// approach screens are saved for a person in the build folder
// (map_program_*.png).
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/IO_PRF.h"
#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "shell/scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "sim/logbook.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace map_program {

namespace sr = scripted_run;

const int GROUPS[] = {1, 18};  // times, position

int  px(float x) { return (int)((x + mnw.win_x) * mnw.xy_scale_now); }
int  py(float y) { return (int)(mnw.y_res_now - (y + mnw.win_y) * mnw.xy_scale_now); }
// A left click on the pixel nearest window point (x, y).
void click(float x, float y) { click_at_window(x, y); }
// Ctrl with a letter key.
void ctrl_key(int vk) {
  SysInput in;
  in.kind = SYS_IN_KEYDOWN, in.vk = VK_CONTROL;
  SYS_inject_input(in);
  press_key(vk);
  in.kind = SYS_IN_KEYUP;
  SYS_inject_input(in);
}

void save(const std::string& name) {
  EXPECT_TRUE(test_write_build_png(name, 1024, 768, test_read_frame(1024, 768))) << name;
}

// Share of the map rectangle's pixels in the grey of tab 5 (204 ± 2).
double grey_share() {
  const std::vector<uint8_t> f = test_read_frame(1024, 768);
  const int x0 = px(zoom.Pmap_x1_pix) + 2, x1 = px(zoom.Pmap_x2_pix) - 2;
  const int y0 = 768 - py(zoom.Pmap_y1_pix) + 2, y1 = 768 - py(zoom.Pmap_y2_pix) - 2;
  int grey = 0, n = 0;
  for (int y = std::max(y0, 0); y <= std::min(y1, 767); y += 3)
    for (int x = std::max(x0, 0); x <= std::min(x1, 1023); x += 3, n++) {
      const uint8_t* p = &f[((size_t)y * 1024 + x) * 4];
      grey += std::abs(p[0] - 204) <= 2 && std::abs(p[1] - 204) <= 2 && std::abs(p[2] - 204) <= 2;
    }
  return n ? (double)grey / n : 0.0;
}

// A target on the map: an airport's symbol away from the user's airport and
// the map's edges, with the metres one window unit spans there east and
// north (the map's two scales differ with the region's shape).
struct Target {
  int    apt = -1;
  float  x = 0, y = 0;
  double lat = 0, lon = 0, east_per_pix = 0, north_per_pix = 0;
};
// Metres east and north from the first point to the second, on the sphere
// of the planet.
double north_of(double lat1, double lat2) { return (lat2 - lat1) * M_PI / 180.0 * 6378145.0; }
double east_of(double lat1, double lon1, double lat2, double lon2) {
  return (lon2 - lon1) * M_PI / 180.0 * 6378145.0 * std::cos(0.5 * (lat1 + lat2) * M_PI / 180.0);
}
// Whether a point lies within 1.5 window units' worth of a target each
// way: the program's one unit and the pixel the click landed on.
bool within_a_unit(double lat, double lon, const Target& t) {
  return std::fabs(east_of(t.lat, t.lon, lat, lon)) < 1.5 * t.east_per_pix &&
         std::fabs(north_of(t.lat, lat)) < 1.5 * t.north_per_pix;
}

Target pick_airport() {
  Target t;
  const int home = msc.loc_apt_wrl;
  if (home < 0 || home >= (int)vec_apt.size() || vec_apt[(size_t)home].rwy.empty()) return t;
  const plot_2d_struct* home_sym = nullptr;
  for (const plot_2d_struct& s : plot_2d)
    if (s.type == 1 && s.index == home) home_sym = &s;
  if (!home_sym) return t;
  const vec_rwy_struct& hr = vec_apt[(size_t)home].rwy[0];
  float best = 1e9f;
  for (const plot_2d_struct& s : plot_2d) {
    if (s.type != 1 || s.index == home || s.index < 0 || s.index >= (int)vec_apt.size()) continue;
    if (s.x_pix < zoom.Pmap_x1_pix + 40 || s.x_pix > zoom.Pmap_x2_pix - 40 || s.y_pix < zoom.Pmap_y1_pix + 40 ||
        s.y_pix > zoom.Pmap_y2_pix - 40)
      continue;
    const float dx = s.x_pix - home_sym->x_pix, dy = s.y_pix - home_sym->y_pix;
    if (std::fabs(dx) < 40.0f || std::fabs(dy) < 40.0f) continue;  // clear of the user's airport, both ways
    const float from_centre = std::hypot(s.x_pix - zoom.Pmap_xc_pix, s.y_pix - zoom.Pmap_yc_pix);
    if (from_centre >= best) continue;
    const vec_rwy_struct& r = vec_apt[(size_t)s.index].rwy[0];
    best = from_centre;
    t.apt = s.index, t.x = s.x_pix, t.y = s.y_pix, t.lat = r.lat, t.lon = r.lon;
    t.east_per_pix  = std::fabs(east_of(hr.lat, hr.lon, r.lat, r.lon) / dx);
    t.north_per_pix = std::fabs(north_of(hr.lat, r.lat) / dy);
  }
  return t;
}

// Metres between two points given in degrees, on the sphere of the planet.
double metres_apart(double lat1, double lon1, double lat2, double lon2) {
  const double k = M_PI / 180.0, R = 6378145.0;
  const double dlat = (lat2 - lat1) * k, dlon = (lon2 - lon1) * k * std::cos(0.5 * (lat1 + lat2) * k);
  return R * std::hypot(dlat, dlon);
}

// ---------------------------------------------------------------------------
// The map at KSBD
// ---------------------------------------------------------------------------

struct MapSeen {
  int    tab_ok[6]    = {};
  double grey[6]      = {};
  int    three_d      = -1, two_d = -1;
  int    ksbd_symbol  = 0;
  int    clicked_at   = 0, flying_after = -1;
  float  zoom_level = 0, start_x = 0, panned_x = 0, follow_x = 0, follow_z = 0, acf_x = 0, acf_z = 0;
  int    follow_latched = -1;
  Target target;
  double start_lat = 0, start_lon = 0;
} s_map;

void map_script() {
  MapSeen&  s = s_map;
  const int f = sr::s_frame;
  if (f == 1) make_sure_of_land();
  if (f == 10) s.start_lat = flt[0].dob_lat, s.start_lon = flt[0].dob_lon;
  // Tabs 0 to 4 by their keys, each read three frames later: the key is
  // taken in the next frame, which draws its tab.
  static const int keys[5] = {'W', 'R', 'T', 'Y', 'I'};
  for (int tab = 0; tab < 5; tab++) {
    if (f == 20 + 4 * tab) ctrl_key(keys[tab]);
    if (f == 23 + 4 * tab) {
      s.tab_ok[tab] = mnw.top_win == MAP_SCREEN_MAP && stg.mapW_tab == tab && !mnw.map_is_3d;
      s.grey[tab]   = grey_share();
      save("map_program_tab_" + std::to_string(tab) + ".png");
      if (tab == 0)
        for (const plot_2d_struct& p : plot_2d) s.ksbd_symbol |= p.type == 1 && p.index == msc.loc_apt_wrl;
    }
  }
  // Tab 5 by its button, the 3-D view and back.
  if (f == 40) click(88.0f * 5 + 53.0f, mnw.win_dy - 38.0f);
  if (f == 43) {
    s.tab_ok[5] = mnw.top_win == MAP_SCREEN_MAP && stg.mapW_tab == 5;
    s.grey[5]   = grey_share();
    save("map_program_tab_5.png");
  }
  if (f == 45) click(mnw.win_dx - 50.0f, mnw.win_dy - 33.0f);
  if (f == 48) s.three_d = mnw.map_is_3d, save("map_program_3d.png");
  if (f == 50) click(mnw.win_dx - 100.0f, mnw.win_dy - 33.0f);
  // Zoom in a step (the pan and zoom control's "+"), pan east a step by the
  // arrow key, then the follow button: the map centres on the aircraft once.
  if (f == 53) s.two_d = mnw.top_win == MAP_SCREEN_MAP && !mnw.map_is_3d, click(mnw.win_dx - 58.0f + 15.0f, 40.0f);
  if (f == 56) s.zoom_level = zoom.Pmap_zoom, s.start_x = zoom.Pmap_osx_mtr, press_key(VK_RIGHT);
  if (f == 59) s.panned_x = zoom.Pmap_osx_mtr, click(mnw.win_dx - 60.0f, 18.0f);
  if (f == 62) {
    s.follow_x = zoom.Pmap_osx_mtr, s.follow_z = zoom.Pmap_osz_mtr;
    s.acf_x = (float)flt[0].dob_x, s.acf_z = (float)flt[0].dob_z;
    s.follow_latched = map_reset_to_acf();
  }
  if (f == 65) {
    s.target = pick_airport();
    // The speed field at 0 (as typed): the new flight does not drift off the
    // point before the data file's next row.
    stg.cus_v_msc = 0.0f;
    if (s.target.apt >= 0) click(s.target.x, s.target.y), s.clicked_at = f;
  }
  if (s.clicked_at && f == s.clicked_at + 5) s.flying_after = mnw.top_win;
  // From then on the new flight only has to record its rows in "Data.out",
  // which undrawn frames fly as drawn ones do: no frame read, no click.
  if (s.clicked_at && f >= s.clicked_at + 5) sr::s_draw_every = 1 << 20;
  if (f >= 130) close_window();
}

class MapProgram : public sr::ScriptedProgramTest {
protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    map_test_reset();
    NET_test_record(true);
  }
};

TEST_F(MapProgram, TabKeysDrawEachLayerAndAClickOnTheMapStartsTheFlightThere) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, GROUPS, std::size(GROUPS)));
  s_map        = {};
  sr::s_script = map_script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  for (int tab = 0; tab < 6; tab++) EXPECT_TRUE(s_map.tab_ok[tab]) << "tab " << tab;
  EXPECT_TRUE(s_map.ksbd_symbol) << "KSBD's symbol is in the map's queue";
  // Terrain on the tabs that draw it; plain grey on tab 5.
  EXPECT_LT(s_map.grey[0], 0.2);
  EXPECT_GT(s_map.grey[5], 0.6);
  EXPECT_EQ(s_map.three_d, 1);
  EXPECT_TRUE(s_map.two_d);
  // Zoomed in past 1, panned east by the arrow, then centred on the
  // aircraft by the follow button, which does not latch on this screen.
  EXPECT_GT(s_map.zoom_level, 1.0f);
  EXPECT_GT(s_map.panned_x, s_map.start_x);
  EXPECT_NE(s_map.panned_x, s_map.acf_x);
  EXPECT_EQ(s_map.follow_x, s_map.acf_x);
  EXPECT_EQ(s_map.follow_z, s_map.acf_z);
  EXPECT_EQ(s_map.follow_latched, 0);

  // The click on the neighbouring airport: flying again, from there.
  ASSERT_GE(s_map.target.apt, 0) << "no airport on the map to click";
  ASSERT_GT(s_map.target.east_per_pix, 0.0);
  ASSERT_GT(s_map.target.north_per_pix, 0.0);
  EXPECT_EQ(s_map.flying_after, 0);
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.column("lat,deg"), 0);
  ASSERT_GE(rec.column("lon,deg"), 0);
  // The first row away from the start (KSBD) is the new flight's.
  size_t moved = rec.rows.size();
  for (size_t r = 0; r < rec.rows.size() && moved == rec.rows.size(); r++)
    if (metres_apart(rec.at(r, "lat,deg"), rec.at(r, "lon,deg"), s_map.start_lat, s_map.start_lon) > 2000.0) moved = r;
  ASSERT_LT(moved, rec.rows.size()) << "the flight never left KSBD";
  const double lat = rec.at(moved, "lat,deg"), lon = rec.at(moved, "lon,deg");
  EXPECT_TRUE(within_a_unit(lat, lon, s_map.target))
      << "east " << east_of(s_map.target.lat, s_map.target.lon, lat, lon) << " m, north "
      << north_of(s_map.target.lat, lat) << " m; a unit " << s_map.target.east_per_pix << " m by "
      << s_map.target.north_per_pix << " m";
}

// ---------------------------------------------------------------------------
// The instructor map (peer 17)
// ---------------------------------------------------------------------------

struct StationSeen {
  int                      opened = -1, clicked_at = 0, button_at = 0, quit_at = 0;
  Target                   target;
  std::vector<NetSentPacket> pmap, papt;
  std::string              ksbd;
} s_sta;

std::vector<NetSentPacket> sent(const char* label) {
  std::vector<NetSentPacket> out;
  for (const NetSentPacket& p : NET_test_sent())
    if (p.label == label) out.push_back(p);
  return out;
}

void station_script() {
  StationSeen& s = s_sta;
  const int    f = sr::s_frame;
  if (f == 1) {
    make_sure_of_land();
    // The station's address is known, as the network's address refresh
    // finds it for "127.0.0.1" (the least network has none).
    net.got_ip[NET_SLOT_INSTRUCTED] = 1;
  }
  if (f == 10) {
    s.opened = mnw.top_win;
    save("map_program_instructor.png");
    s.target = pick_airport();
    NET_test_record(true);
    if (s.target.apt >= 0) click(s.target.x, s.target.y), s.clicked_at = f;
  }
  if (s.clicked_at && f == s.clicked_at + 5) {
    s.pmap = sent("PMAP");
    // The reference field names the user's airport: its runway buttons.
    if (msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl < (int)vec_apt.size()) {
      s.ksbd = vec_apt[(size_t)msc.loc_apt_wrl].apt_id;
      map_set_ref_apt(s.ksbd.c_str(), msc.loc_apt_wrl);
    }
  }
  // The reference field set, its runway buttons are drawn (and take a
  // click) in the next frame; each button and command sends in the frame
  // that takes its click.
  if (s.clicked_at && f == s.clicked_at + 8) {
    NET_test_record(true);
    click(36.0f, zoom.Pmap_y2_pix - 6.0f - 31.0f);
    s.button_at = f;
  }
  if (s.button_at && f == s.button_at + 5) {
    s.papt = sent("PAPT");
    NET_test_record(true);
  }
  if (s.button_at && f == s.button_at + 10) {
    s.quit_at = f;
    click(79.0f, 238.0f - 20.0f * 11);  // below the eight commands, pause, print
  }
  if (f >= 400) close_window();
}

TEST_F(MapProgram, InstructorStationSendsAPlacementAnAirportStartAndQuit) {
  // The main preference file of a first run with the trainer, the data
  // groups, and an instructor station as peer 17.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, GROUPS, std::size(GROUPS), [] {
    net.use_ip[NET_SLOT_INSTRUCTED] = 1;
    snprintf(net.their_ip_str[NET_SLOT_INSTRUCTED], sizeof net.their_ip_str[0], "127.0.0.1");
    snprintf(net.their_port_str[NET_SLOT_INSTRUCTED], sizeof net.their_port_str[0], "49000");
  }));
  net = {};

  s_sta        = {};
  sr::s_script = station_script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const std::vector<NetSentPacket> quit = sent("QUIT");
  no_network_peers();

  EXPECT_EQ(s_sta.opened, MAP_SCREEN_INSTRUCTOR) << "the instructor map opens by itself";
  ASSERT_GE(s_sta.target.apt, 0) << "no airport on the map to click";

  // One placement message of 33 characters at the clicked point.
  ASSERT_EQ(s_sta.pmap.size(), 1u);
  EXPECT_EQ(s_sta.pmap[0].slot, NET_SLOT_INSTRUCTED);
  ASSERT_EQ(s_sta.pmap[0].data.size(), (size_t)PMAP_CHARS);
  const std::string text(s_sta.pmap[0].data.begin(), s_sta.pmap[0].data.end());
  for (char c : text) ASSERT_TRUE(c >= '0' && c <= '9') << text;
  const double lon = std::stod(text.substr(0, 7)) / 10000.0 - 500.0;
  const double lat = std::stod(text.substr(7, 7)) / 10000.0 - 500.0;
  EXPECT_TRUE(within_a_unit(lat, lon, s_sta.target)) << text;

  // One airport start of 20 bytes: the user's airport, take-off, first end.
  ASSERT_EQ(s_sta.papt.size(), 1u);
  ASSERT_EQ(s_sta.papt[0].data.size(), sizeof(papt_struct));
  papt_struct got;
  std::memcpy(&got, s_sta.papt[0].data.data(), sizeof got);
  EXPECT_STREQ(got.apt_ID, s_sta.ksbd.c_str());
  EXPECT_EQ(got.type_start, 601);
  EXPECT_EQ(got.backwards, 0);

  // The quit button: "QUIT" to the station, and the program ended by it
  // (before the script's own close) with the logbook written.
  ASSERT_GT(s_sta.quit_at, 0);
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_TRUE(quit[0].data.empty());
  EXPECT_LT(sr::s_frame, 400) << "the program ran on after the quit button";
  const std::string book = test_read_file(app_.file("Output/logbooks/Tolvik Pilot.txt"));
  ASSERT_FALSE(book.empty()) << "no logbook written";
  EXPECT_TRUE(logbook_parse((const unsigned char*)book.data(), book.size(), nullptr, nullptr, nullptr)) << book;
}

// ---------------------------------------------------------------------------
// The approach views after a recorded ILS approach
// ---------------------------------------------------------------------------

// The trainer placed 6 nm before runway 06's threshold on its course,
// 2500 ft above the field (well above the 3-degree path from the touchdown
// zone, 900 ft past the threshold), flies 15 s while the replay ring
// records it five times a second; then KSBD's approach screen (23) and the
// instructor map (18) show that path in their profile panes.
constexpr double APPROACH_NM = 6.0, APPROACH_AGL_FT = 2500.0, APPROACH_KTS = 120.0, FLOWN_SEC = 15.0;

struct Pane {
  int   screen = -1, plt_apt = -1;
  float x1 = 0, x2 = 0, ybot = 0;
  int   path = 0, red = 0, below_line = 0, off_height = 0, off_distance = 0;
  int   min_x = 9999, max_x = -1;
};
struct ApproachSeen {
  int  ksbd = -1, local = -1, open23_at = 0, open18_at = 0;
  bool red_is_red = false;
  Pane p23, p18;
} s_app;

// The profile pane's path: palette 75 (red) at every third ring slot,
// palette 74 (black by day) at the others, blended along the strip, so
// every pixel of it has neither green nor blue; where it lies against the
// 3-degree line and the place the start gives it.
Pane read_pane(float ybot) {
  Pane p;
  p.screen = mnw.top_win, p.plt_apt = msc.plt_apt_wrl;
  p.x1 = zoom.Pmap_x1_pix, p.x2 = zoom.Pmap_x2_pix, p.ybot = ybot;
  const std::vector<uint8_t> f = test_read_frame(1024, 768);
  // Runway 06 (70 degrees) is drawn from the left: its touchdown zone at
  // x2 - 15, the path to its left.
  const float x0 = p.x2 - 15.0f;
  // Distance from the touchdown zone at the start and after the flight,
  // 40 m a unit; height above it, 6 x 0.025 units a metre.
  const double near_m = APPROACH_NM * 1852.0 + 900.0 * 0.3048 - FLOWN_SEC * APPROACH_KTS * 0.514444;
  const double far_m  = APPROACH_NM * 1852.0 + 900.0 * 0.3048;
  const float  lo_x = x0 - (float)(far_m * 0.025) - 8.0f, hi_x = x0 - (float)(near_m * 0.025) + 8.0f;
  const float  v    = (float)(APPROACH_AGL_FT * 0.3048 * 6.0 * 0.025);
  for (int y = (int)ybot + 1; y < (int)ybot + 189; y++)
    for (int x = (int)p.x1 + 52; x < (int)p.x2; x++) {
      const int col = (int)((x + mnw.win_x) * mnw.xy_scale_now), row = (int)((y + mnw.win_y) * mnw.xy_scale_now);
      if (col < 0 || col >= 1024 || row < 0 || row >= 768) continue;
      const uint8_t* q = &f[((size_t)row * 1024 + col) * 4];
      if (q[1] > 2 || q[2] > 2) continue;
      p.path++;
      p.red += q[0] >= 128;
      p.min_x = std::min(p.min_x, x), p.max_x = std::max(p.max_x, x);
      // The 3-degree line: up from the touchdown zone to the left.
      const float line_y = ybot + (x0 - x) * std::sin(3.0f * (float)M_PI / 180.0f) * 6.0f;
      if (y < line_y + 3.0f) p.below_line++;
      if (std::fabs(y - (ybot + v)) > 25.0f) p.off_height++;
      if (x < lo_x || x > hi_x) p.off_distance++;
    }
  return p;
}

void approach_script() {
  ApproachSeen& s = s_app;
  const int     f = sr::s_frame;
  if (f == 1) make_sure_of_land();
  if (f == 3) {
    s.ksbd = msc.loc_apt_wrl;
    const double c = ksbd::rwy_psi * M_PI / 180.0, d = APPROACH_NM / 60.0;
    stg.cus_lat      = (float)(ksbd::thr06_lat - d * std::cos(c));
    stg.cus_lon      = (float)(ksbd::thr06_lon - d * std::sin(c) / std::cos(ksbd::thr06_lat * M_PI / 180.0));
    stg.cus_alt_mtrs = (float)((ksbd::elev_ft + APPROACH_AGL_FT) * 0.3048);
    stg.cus_psi_true = (float)ksbd::rwy_psi;
    stg.cus_v_msc    = (float)(APPROACH_KTS * 0.514444);
    stg.cus_pwr      = 0.6f;
    init_flt_0(1200, 0);
    // The flight only has to fill the replay ring, which undrawn frames
    // record as drawn ones do; the two screens read below draw every frame.
    sr::s_draw_every = 1 << 20;
  }
  // Flown, then KSBD's approach screen by its command.
  const int flown = 3 + (int)std::lround(FLOWN_SEC / sr::s_step);
  if (f == flown) {
    for (int j = 0; j <= apt_lcl_max && j < APT_LCL_SLOTS; j++)
      if (apt_lcl_to_wrl[j] == s.ksbd) s.local = j;
    if (s.local < 0) return close_window();
    APP_handlemenu(2100 + s.local);
    s.open23_at = f;
  }
  if (s.open23_at && f == s.open23_at + 3) {
    // The path's colours by day: red and black, neither with green or blue.
    s.red_is_red = col_rgb[75][0] > 0.5f && col_rgb[75][1] + col_rgb[75][2] + col_rgb[74][1] + col_rgb[74][2] < 0.005f;
    s.p23        = read_pane(15.0f);
    save("map_program_approach_23.png");
    // The instructor map with KSBD in the reference field.
    map_set_ref_apt(ksbd::id, s.ksbd);
    APP_handlemenu(1202);
    s.open18_at = f;
  }
  // A second on, the reference field has been looked up.
  if (s.open18_at && f == s.open18_at + (int)std::lround(1.5 / sr::s_step)) {
    s.p18 = read_pane(55.0f);
    save("map_program_approach_18.png");
    close_window();
  }
  if (f >= 600) close_window();
}

TEST_F(MapProgram, ApproachScreensShowTheRecordedPathAboveTheGlidePath) {
  // Still air: the flown path must not hang on the gusts, which draw from
  // the program's random sequence as the exhaust puffs do (each puff takes
  // eight draws), so every change in the puffs flew another path.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app_, true));
  s_app        = {};
  sr::s_step   = 0.08;  // the longest flight-model step: few frames for the flight
  sr::s_script = approach_script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  ASSERT_GE(s_app.ksbd, 0);
  ASSERT_GE(s_app.local, 0) << "KSBD is not in the local airport list";
  EXPECT_TRUE(s_app.red_is_red);
  const struct {
    const char* name;
    const Pane& p;
    int         screen;
  } panes[] = {{"approach screen", s_app.p23, MAP_SCREEN_APPROACH}, {"instructor map", s_app.p18, MAP_SCREEN_INSTRUCTOR}};
  for (const auto& c : panes) {
    EXPECT_EQ(c.p.screen, c.screen) << c.name;
    EXPECT_EQ(c.p.plt_apt, s_app.ksbd) << c.name;
    // The flown stretch: 15 s at 90 to 120 kt is 17 to 23 units, drawn two
    // wide, a red vertex every 0.6 s.
    EXPECT_GT(c.p.path, 20) << c.name;
    EXPECT_GT(c.p.red, 2) << c.name;
    EXPECT_GT(c.p.max_x - c.p.min_x, 10) << c.name;
    EXPECT_EQ(c.p.below_line, 0) << c.name;
    EXPECT_EQ(c.p.off_height, 0) << c.name;
    EXPECT_EQ(c.p.off_distance, 0) << c.name << ": path from x " << c.p.min_x << " to " << c.p.max_x;
  }
}

}  // namespace map_program
