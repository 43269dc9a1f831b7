// test_legacy_gps_fms_picture.cpp -- the legacy flight-management units and GPS heads drawn from
// the default sheets of the app folder, saved for a person to look at (legacy_gps_fms.png in the
// build folder): the full-size unit (207) and the small one (208) on entry 3 of the KSBD route
// with distance and time to go and their keys outlined, and the GA, BC and HM receivers aimed at
// the Istor VOR 30 nm off, one dot left of course. The faces belong to the aircraft's panel image
// and are not drawn here. A few pixels only the right drawing gives are checked.
#include <algorithm>
#include <cstring>

#include "avionics/plan_test_support.h"
#include "legacy_panel/OLD_gps_fms.h"
#include "legacy_panel/legacy_test_support.h"

namespace legacy_gps_fms_picture_test {

using namespace plan_test;

class LegacyGpsFmsPicture : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    if (HasFatalFailure()) return;
    sheets_.load(4);
    if (IsSkipped() || HasFatalFailure()) return;
    glClearColor(0.16f, 0.17f, 0.19f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    load_route_database();
    OLD_GPS_reset();
    OLD_FMS_reset();
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -119.0f, env.mag_var = 0.0f;
    con.planet_rad = 6378145.0f;
    ins_avio = 1, ins_copi01 = 0, mnw.menu_up = -1;
  }
  void TearDown() override {
    sheets_.restore();
    clear_database();
    msc.show_hotspots = 0;
    LegacyGL::TearDown();
  }
  AppLegacySheets sheets_;
};

// The brightest green (0 to 255) in the window block x0 .. x1, y0 .. y1 (y up).
unsigned ink_in(int x0, int y0, int x1, int y1) {
  unsigned best = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) best = std::max(best, (pixel_at(x, y) >> 8) & 255u);
  return best;
}

constexpr float FMS_X = 220, FMS207_Y = 560, FMS208_Y = 230;
constexpr float GPS_X = 700, GA_Y = 640, BC_Y = 420, HM_Y = 190;

void draw_all() {
  // The units: the route from KSBD, the aircraft 12 nm short of ZPSHC at 120 kt, the page on
  // entry 3 (MQX) with the active entry 1, the keys outlined.
  msc.show_hotspots = 1;
  for (int type : {207, 208}) {
    mnw.win_x = FMS_X, mnw.win_y = type == 207 ? FMS207_Y : FMS208_Y, ins_type = type, ins_size = 1;
    mnw.mx = mnw.my = -1000;
    OLD_update_FMS();
  }
  msc.show_hotspots = 0;
  // The receivers.
  const float ys[3] = {GA_Y, BC_Y, HM_Y};
  for (int k = 0; k < 3; ++k) {
    mnw.win_x = GPS_X, mnw.win_y = ys[k], ins_type = 204 + k, ins_size = 1;
    OLD_update_GPS(0);
  }
  mnw.win_x = mnw.win_y = 0;
}

TEST_F(LegacyGpsFmsPicture, UnitsOnTheRouteAndReceiversOnAVor) {
  if (sheets_.app.empty() || HasFatalFailure()) return;
  set_route();
  nav.fms_next_index = 1, nav.fms_disp_index = 2;
  flt[0].dob_lat = 34.154715 - 12.0 / 60.0, flt[0].dob_lon = -117.489168, flt[0].psi = 0;
  flt[0].V_msc = 120.0f / 1.943844f;
  mnw.puff1    = 1;
  // One pass: the page follows the active entry once (to 1); the user pages on to entry 3.
  ins_type = 207;
  mnw.win_x = mnw.win_y = 0, mnw.mx = mnw.my = -1000;
  OLD_update_FMS();
  mnw.puff1          = 0;
  nav.fms_disp_index = 2;
  OLD_update_FMS();
  mnw.puff1 = 1;
  OLD_update_FMS();
  mnw.puff1 = 0;
  ASSERT_EQ(nav.fms_disp_index, 2);
  ASSERT_GT(OLD_FMS_readout().dis_to_go_nm, 50.0f);
  // The receivers: MQX, 30 nm, course 063, one dot left.
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 2;
  nav.sel_crs_mag[NAV_GPS][0] = 63, nav.dme_dist_nm[NAV_GPS] = 30, nav.hdef_dots[NAV_GPS][0] = -1;

  glClear(GL_COLOR_BUFFER_BIT);
  draw_all();
  EXPECT_TRUE(test_write_build_png("legacy_gps_fms.png", 1024, 768, test_read_frame(1024, 768)));

  // The GA's dot one dot (10 units) left of the centre mark: ink in its cell, none where a
  // centred or right-hand dot would stand between the marks.
  const int dx = (int)GPS_X - 7, dy = (int)GA_Y - 4 - 10 - 2;
  EXPECT_GT(ink_in(dx - 10 + 1, dy + 2, dx - 10 + 4, dy + 7), 120u) << "the dot at -10";
  EXPECT_LT(ink_in(dx + 8, dy + 2, dx + 14, dy + 7), 60u) << "nothing at +10";
  // The HM's kind label at (-40, 28) from its centre, lit.
  EXPECT_GT(ink_in((int)GPS_X - 40 - 12, (int)HM_Y + 28 - 4, (int)GPS_X - 40 + 12, (int)HM_Y + 28 + 4), 120u);
  // The 207's segment number "03" at (39, 68): ink in both cells.
  for (int c = 0; c < 2; ++c)
    EXPECT_GT(ink_in((int)FMS_X + 39 + 6 * c, (int)FMS207_Y + 66, (int)FMS_X + 39 + 6 * c + 5, (int)FMS207_Y + 76),
              120u)
        << "digit " << c;
  // The 208's page 19 units lower: its "Plan Segment:" row at 49, nothing of it at the 207's 68.
  EXPECT_GT(ink_in((int)FMS_X - 45, (int)FMS208_Y + 47, (int)FMS_X + 30, (int)FMS208_Y + 57), 120u);
  EXPECT_LT(ink_in((int)FMS_X - 45, (int)FMS208_Y + 70, (int)FMS_X + 30, (int)FMS208_Y + 76), 60u);
}

}  // namespace legacy_gps_fms_picture_test
