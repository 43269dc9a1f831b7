// The world map (screen 17) in the whole program, in one start: the globe
// turned so that KSBD lies in the middle of the map, the airports near it
// and near the left edge's point left without runways (so skipped), then
// clicks injected at the window: 1.5 degrees from KSBD the flight starts on
// its runway (and the instructor's peer in slot 17 hears of the airport);
// 3 degrees north of it the flight starts at the clicked point, as on the
// map's left edge, 90 degrees west across the date line, and on its right
// edge, 90 degrees east; with the ramp start set, the click near KSBD starts
// at its ramp; an airport just across the date line from the click is far
// (plain degrees), so the flight starts at the point; a click on the
// placement column starts nothing. The globe is saved for a person to look at
// (world_map_program.png, and world_map_program_near.png magnified ten
// times round KSBD, in the build folder).
// ctest: one process per test (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "screens/WINDOWS.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/picture_support.h"

namespace world_map_program {

namespace sr = scripted_run;

struct Seen {
  int    ksbd = -1;
  int    emptied = 0;
  int    yellow  = 0;                     // pixels of the aircraft's symbol                     // airports near KSBD left without runways
  double lat = 0, lon = 0;                // KSBD's first runway
  int    near_screen = -1, near_apt = -1;  // after the click 1.5 degrees off
  double near_lat = 0, near_lon = 0;      // where the flight then stands
  int    papt = 0;                        // PAPT packets to slot 17 naming KSBD
  int    far_screen = -1;
  float  cus_lat = 0, cus_lon = 0;
  double far_lat = 0, far_lon = 0;
  float  edge_lat = 0, edge_lon = 0;      // the click on the map's left edge
  float  right_lat = 0, right_lon = 0;    // and on its right edge
  int    ramp_screen = -1;                // the click near KSBD with the ramp start set
  double ramp_lat = 0, ramp_lon = 0;      // where the flight then stands
  int    across = -1;                     // the airport moved just across the date line
  int    line_screen = -1;                // the click just west of the line
  float  line_cus_lat = 0, line_cus_lon = 0;
  double line_lat = 0, line_lon = 0;
  int    column_screen = -1, column_starts = -1;
  bool   done = false;
};
Seen s_seen;
int  s_phase = 0, s_at = 0;

// KSBD's ramp for the ramp start: 0.05 degrees north of its first runway,
// farther than a runway start can stand from it.
constexpr double kRampNorth = 0.05;
// The date-line case: the click at 179.8 east, an airport at 179.9 west
// (0.3 degrees away round the globe, 359.7 in plain degrees).
constexpr double kLineLat = 10.0, kLineClick = 179.8, kLineAirport = -179.9;

// The map's size: W and H its right and top edges (window units).
float map_w() { return mnw.win_dx - 125.0f; }
float map_h() { return mnw.win_dy - 30.0f; }
// Window point of a cursor 'dlon', 'dlat' degrees from the view's centre.
float map_x(double dlon) { return (float)(0.5 * (10.0 + map_w()) + dlon * (map_w() - 10.0) / 180.0); }
float map_y(double dlat) { return (float)(0.5 * (10.0 + map_h()) + dlat * (map_h() - 10.0) / 180.0); }

// Screen 17 opened with the globe settled on a point: the view's centre
// lies at longitude -lon_angle - 90 and latitude lat_angle, and the
// direction it turns toward is the same, so nothing moves.
void open_on(double lat, double lon) {
  MACIBM_startwind(17, "test");
  const float lon_angle = wrap180((float)(-lon - 90.0));
  const float lat_angle = (float)lat;
  WRL_test_set_angles(lon_angle, lat_angle);
  zoom.Pmap3_psi_rad = lon_angle * con.degtorad;
  zoom.Pmap3_the_rad = -lat_angle * con.degtorad;
}
void open_on_ksbd() { open_on(s_seen.lat, s_seen.lon); }

// Degrees between two points, the longitude taken the short way round.
double wrapped_deg(double la, double lo, double lb, double ob) {
  return std::hypot(la - lb, wrap180((float)(lo - ob)));
}

void script() {
  const int f = sr::s_frame;
  switch (s_phase) {
    case 0:
      if (f < 5) return;
      for (size_t k = 0; k < vec_apt.size(); k++)
        if (std::strcmp(vec_apt[k].apt_id, "KSBD") == 0 && !vec_apt[k].rwy.empty()) s_seen.ksbd = (int)k;
      if (s_seen.ksbd < 0) {
        close_window();
        s_phase = 9;
        return;
      }
      s_seen.lat = vec_apt[(size_t)s_seen.ksbd].rwy[0].lat;
      s_seen.lon = vec_apt[(size_t)s_seen.ksbd].rwy[0].lon;
      // KSBD alone within 5 degrees: the other airports there lose their
      // runways, and an airport without runways is no place to start.
      for (size_t k = 0; k < vec_apt.size(); k++) {
        if ((int)k == s_seen.ksbd || vec_apt[k].rwy.empty()) continue;
        const double la = vec_apt[k].rwy[0].lat, lo = vec_apt[k].rwy[0].lon;
        if (std::hypot(la - s_seen.lat, lo - s_seen.lon) < 5.0 ||
            std::hypot(la - s_seen.lat, lo - (s_seen.lon - 89.5 + 360.0)) < 5.0 ||  // and round the edges' points
            wrapped_deg(la, lo, s_seen.lat, s_seen.lon + 89.5) < 5.0 ||
            wrapped_deg(la, lo, kLineLat, 180.0) < 5.0)  // and on both sides of the date line
          vec_apt[k].rwy.clear(), s_seen.emptied++;
      }
      // One ramp at KSBD, and one airport moved just across the date line.
      {
        vec_apt_struct& a = vec_apt[(size_t)s_seen.ksbd];
        a.sta.clear();
        a.sta.push_back(vec_sta_struct{(float)(s_seen.lat + kRampNorth), (float)s_seen.lon, 90.0f, "Ramp"});
      }
      for (size_t k = 0; k < vec_apt.size() && s_seen.across < 0; k++)
        if ((int)k != s_seen.ksbd && !vec_apt[k].rwy.empty()) {
          vec_apt[k].rwy[0].lat = kLineLat, vec_apt[k].rwy[0].lon = kLineAirport;
          s_seen.across = (int)k;
        }
      open_on_ksbd();
      s_at = f, s_phase = 1;
      return;
    case 1:  // the pictures, then a click 1.5 degrees east of KSBD
      if (f == s_at + 1) {
        zoom.Pmap3_zoom = 10.0f;  // KSBD's surroundings: the aircraft, the cross
        SysInput in;
        in.kind = SYS_IN_MOUSEMOVE;
        in.x    = (int)std::lround((map_x(4.0) + mnw.win_x) * mnw.xy_scale_now);
        in.y    = (int)std::lround(mnw.y_res_now - (map_y(3.0) + mnw.win_y) * mnw.xy_scale_now);
        SYS_inject_input(in);
      }
      if (f == s_at + 2) {
        test_write_build_png("world_map_program_near.png", 1024, 768, test_read_frame(1024, 768));
        zoom.Pmap3_zoom = 1.0f;
      }
      if (f == s_at + 3) {
        const std::vector<uint8_t> px = test_read_frame(1024, 768);
        test_write_build_png("world_map_program.png", 1024, 768, px);
        // The aircraft's yellow silhouette at KSBD, the view's centre.
        const int cx = (int)((map_x(0.0) + mnw.win_x) * mnw.xy_scale_now);
        const int cy = (int)((map_y(0.0) + mnw.win_y) * mnw.xy_scale_now);
        for (int y = cy - 8; y <= cy + 8; y++)
          for (int x = cx - 8; x <= cx + 8; x++) {
            const uint8_t* q = &px[((size_t)y * 1024 + x) * 4];
            s_seen.yellow += q[0] > 140 && q[1] > 140 && q[2] < 110;
          }
        NET_test_record(true);
        net.use_ip[17] = 1;
        click_at_window(map_x(1.5), map_y(0.0));
      }
      if (f == s_at + 6) {
        s_seen.near_screen = mnw.top_win;
        s_seen.near_apt    = msc.loc_apt_wrl;
        s_seen.near_lat    = flt[0].dob_lat;
        s_seen.near_lon    = flt[0].dob_lon;
        for (const NetSentPacket& q : NET_test_sent())
          if (q.label == "PAPT" && q.slot == 17 && q.data.size() >= 4 && std::memcmp(q.data.data(), "KSBD", 4) == 0)
            s_seen.papt++;
        net.use_ip[17] = 0;
        NET_test_record(false);
        open_on_ksbd();
        s_at = f, s_phase = 2;
      }
      return;
    case 2:  // 3 degrees north: no airport that near, the flight starts there
      if (f == s_at + 3) click_at_window(map_x(0.0), map_y(3.0));
      if (f == s_at + 6) {
        s_seen.far_screen = mnw.top_win;
        s_seen.cus_lat    = stg.cus_lat;
        s_seen.cus_lon    = stg.cus_lon;
        s_seen.far_lat    = flt[0].dob_lat;
        s_seen.far_lon    = flt[0].dob_lon;
        open_on_ksbd();
        s_at = f, s_phase = 4;
      }
      return;
    case 4:  // half a degree in from the map's left edge (90 degrees west of
             // the view's centre), so that the pixel lies on the map
      if (f == s_at + 3) click_at_window(map_x(-89.5), map_y(0.0));
      if (f == s_at + 6) {
        s_seen.edge_lon = stg.cus_lon;
        s_seen.edge_lat = stg.cus_lat;
        open_on_ksbd();
        s_at = f, s_phase = 5;
      }
      return;
    case 5:  // the map's right edge, half a degree in
      if (f == s_at + 3) click_at_window(map_x(89.5), map_y(0.0));
      if (f == s_at + 6) {
        s_seen.right_lon = stg.cus_lon;
        s_seen.right_lat = stg.cus_lat;
        open_on_ksbd();
        stg.start_ramp = 1;
        s_at = f, s_phase = 6;
      }
      return;
    case 6:  // 1.5 degrees west of KSBD with the ramp start set
      if (f == s_at + 3) click_at_window(map_x(-1.5), map_y(0.0));
      if (f == s_at + 6) {
        stg.start_ramp     = 0;
        s_seen.ramp_screen = mnw.top_win;
        s_seen.ramp_lat    = flt[0].dob_lat;
        s_seen.ramp_lon    = flt[0].dob_lon;
        open_on(kLineLat, kLineClick);
        s_at = f, s_phase = 7;
      }
      return;
    case 7:  // the view's centre, just west of the date line
      if (f == s_at + 3) click_at_window(map_x(0.0), map_y(0.0));
      if (f == s_at + 6) {
        s_seen.line_screen  = mnw.top_win;
        s_seen.line_cus_lat = stg.cus_lat;
        s_seen.line_cus_lon = stg.cus_lon;
        s_seen.line_lat     = flt[0].dob_lat;
        s_seen.line_lon     = flt[0].dob_lon;
        open_on_ksbd();
        init_flt_test_reset_count();
        s_at = f, s_phase = 3;
      }
      return;
    case 3:  // the placement column, right of the map
      if (f == s_at + 3) click_at_window(map_w() + 40.0f, map_y(0.0));
      if (f == s_at + 6) {
        s_seen.column_screen = mnw.top_win;
        s_seen.column_starts = init_flt_test_count();
        s_seen.done          = true;
        close_window();
        s_phase = 9;
      }
      return;
    default:
      close_window();
      return;
  }
}

class WorldMapProgram : public sr::ScriptedProgramTest {};

TEST_F(WorldMapProgram, ClicksStartAtTheAirportOrThePoint) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app_, true));
  s_seen  = Seen{};
  s_phase = 0, s_at = 0;
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  ASSERT_GE(s_seen.ksbd, 0) << "KSBD in the planet's airports";
  ASSERT_TRUE(s_seen.done) << "the script ran to its end";
  EXPECT_GT(s_seen.emptied, 10) << "the generated planet's airports near KSBD";
  EXPECT_GT(s_seen.yellow, 10) << "the aircraft drawn at KSBD, facing the viewer";
  // 1.5 degrees is within Earth's catch distance 0.5 sqrt(3^2 + 2^2) = 1.80.
  EXPECT_NE(s_seen.near_screen, 17) << "the click left the map";
  EXPECT_EQ(s_seen.near_apt, s_seen.ksbd);
  EXPECT_NEAR(s_seen.near_lat, s_seen.lat, 0.03) << "on KSBD's runway";
  EXPECT_NEAR(s_seen.near_lon, s_seen.lon, 0.03);
  EXPECT_EQ(s_seen.papt, 1) << "the instructor's peer hears of KSBD";
  // 3 degrees north: the point itself, to the pixel (180 degrees over the
  // map's 885 x 710 units: half a pixel is 0.10 degrees across, 0.13 up).
  EXPECT_EQ(s_seen.far_screen, 0);
  EXPECT_NEAR(s_seen.cus_lat, s_seen.lat + 3.0, 0.13);
  EXPECT_NEAR(s_seen.cus_lon, s_seen.lon, 0.11);
  EXPECT_NEAR(s_seen.far_lat, s_seen.cus_lat, 0.01) << "the flight starts at the clicked point";
  EXPECT_NEAR(s_seen.far_lon, s_seen.cus_lon, 0.01);
  // The left edge is 90 degrees west of the centre, across the date line.
  EXPECT_NEAR(s_seen.edge_lon, s_seen.lon - 89.5 + 360.0, 0.11);
  EXPECT_NEAR(s_seen.edge_lat, s_seen.lat, 0.13);
  // The right edge 90 degrees east.
  EXPECT_NEAR(s_seen.right_lon, s_seen.lon + 89.5, 0.11);
  EXPECT_NEAR(s_seen.right_lat, s_seen.lat, 0.13);
  // With the ramp start set, KSBD's ramp, not its runway.
  EXPECT_NE(s_seen.ramp_screen, 17) << "the click left the map";
  EXPECT_NEAR(s_seen.ramp_lat, s_seen.lat + kRampNorth, 0.003) << "on KSBD's ramp";
  EXPECT_NEAR(s_seen.ramp_lon, s_seen.lon, 0.003);
  // An airport 0.3 degrees away across the date line is 359.7 plain degrees
  // away: the flight starts at the clicked point.
  ASSERT_GE(s_seen.across, 0);
  EXPECT_EQ(s_seen.line_screen, 0);
  EXPECT_NEAR(s_seen.line_cus_lon, kLineClick, 0.11);
  EXPECT_NEAR(s_seen.line_cus_lat, kLineLat, 0.13);
  EXPECT_NEAR(s_seen.line_lon, s_seen.line_cus_lon, 0.01) << "at the point, not the airport across the line";
  EXPECT_NEAR(s_seen.line_lat, s_seen.line_cus_lat, 0.01);
  // The placement column is no part of the map.
  EXPECT_EQ(s_seen.column_screen, 17);
  EXPECT_EQ(s_seen.column_starts, 0);
}

}  // namespace world_map_program
