// The world map (screen 17) in the whole program, in one start: the globe
// turned so that KSBD lies in the middle of the map, the airports near it
// and near the left edge's point left without runways (so skipped), then
// clicks injected at the window: 1.5 degrees from KSBD the flight starts on
// its runway (and the instructor's peer in slot 17 hears of the airport);
// 3 degrees north of it the flight starts at the clicked point, as on the
// map's left edge, 90 degrees west across the date line; a click on the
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
  int    column_screen = -1, column_starts = -1;
  bool   done = false;
};
Seen s_seen;
int  s_phase = 0, s_at = 0;

// The map's size: W and H its right and top edges (window units).
float map_w() { return mnw.win_dx - 125.0f; }
float map_h() { return mnw.win_dy - 30.0f; }
// Window point of a cursor 'dlon', 'dlat' degrees from the view's centre.
float map_x(double dlon) { return (float)(0.5 * (10.0 + map_w()) + dlon * (map_w() - 10.0) / 180.0); }
float map_y(double dlat) { return (float)(0.5 * (10.0 + map_h()) + dlat * (map_h() - 10.0) / 180.0); }

// Screen 17 opened with the globe settled on KSBD: the view's centre lies
// at longitude -lon_angle - 90 and latitude lat_angle, and the direction it
// turns toward is the same, so nothing moves.
void open_on_ksbd() {
  MACIBM_startwind(17, "test");
  const float lon_angle = wrap180((float)(-s_seen.lon - 90.0));
  const float lat_angle = (float)s_seen.lat;
  WRL_test_set_angles(lon_angle, lat_angle);
  zoom.Pmap3_psi_rad = lon_angle * con.degtorad;
  zoom.Pmap3_the_rad = -lat_angle * con.degtorad;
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
            std::hypot(la - s_seen.lat, lo - (s_seen.lon - 89.5 + 360.0)) < 5.0)  // and round the edge's point
          vec_apt[k].rwy.clear(), s_seen.emptied++;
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
  // The placement column is no part of the map.
  EXPECT_EQ(s_seen.column_screen, 17);
  EXPECT_EQ(s_seen.column_starts, 0);
}

}  // namespace world_map_program
