// test_legacy_rmi.cpp -- the legacy RMI and ADF indicators (needle motion
// through north at the rate limit, frozen NAV needles, hand-set and slaved
// cards, the selector's frame order, DME read-outs, non-finite bearings)
// and the stormscope (scale, range, bearing, one record per strike).

#include "legacy_radio_support.h"

#include "render/lightning-stars.h"

#include <cmath>
#include <limits>

namespace legacy_radio_test {

class LegacyRmi : public LegacyRadios {
protected:
  // Frames of 'type' with the frame period 'prd'.
  static void frames(int n, float prd) {
    mnw.prd_FM = prd;
    for (int i = 0; i < n; ++i) OLD_update_RMI_ADF();
  }
  // The needle quads (kinds 16 to 18 read texels 268 to 317 of t 0 to 98).
  static std::vector<LegacyQuad> needles() {
    std::vector<LegacyQuad> out;
    for (const LegacyQuad& q : quads_of([] { OLD_update_RMI_ADF(); }))
      if (q.t1 <= 98.5f && q.s0 >= 267.5f && q.s1 <= 317.5f) out.push_back(q);
    return out;
  }
  // A needle's direction, degrees clockwise from up: from the middle of its
  // quad to the middle of the two corners at the cell's tip end (t 98).
  static float pointing(const LegacyQuad& q) {
    float cx = 0, cy = 0, tx = 0, ty = 0;
    int   tips = 0;
    for (const FeedbackVertex& v : q.corners) {
      cx += v.x / q.corners.size(), cy += v.y / q.corners.size();
      if (v.t > q.t1 - 0.5f) tx += v.x, ty += v.y, ++tips;
    }
    if (!tips) return -1;
    const float a = std::atan2(tx / tips - cx, ty / tips - cy) * 180.0f / (float)M_PI;
    return a < 0 ? a + 360 : a;
  }
  // The needle of the first style (kind 16) among 'n'.
  static const LegacyQuad* first_style(const std::vector<LegacyQuad>& n) {
    for (const LegacyQuad& q : n)
      if (std::fabs(q.s0 - 268) < 1e-3) return &q;
    return nullptr;
  }
};

TEST_F(LegacyRmi, NeedleTurnsThroughNorthAtMost45PerSecond) {
  slot(596);
  nav.rel_crs[2] = 350;
  frames(1, 1.0f);  // gain 1: the needle stands on its bearing
  EXPECT_FLOAT_EQ(OLD_test_needle_angle(2), 350);
  nav.rel_crs[2] = 10;
  float last = 350;
  for (int i = 0; i < 200; ++i) {
    frames(1, 0.05f);
    const float a    = OLD_test_needle_angle(2);
    float       step = a - last;
    step += step < -180 ? 360 : 0;
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 360);
    ASSERT_GE(step, 0) << "clockwise through north, frame " << i;
    ASSERT_LE(step, 45 * 0.05f + 1e-4f);
    last = a;
  }
  EXPECT_NEAR(OLD_test_needle_angle(2), 10, 0.01);
  // From 10 to 150 the error is held to 45: one second at gain 1 gives 55.
  nav.rel_crs[2] = 150;
  frames(1, 1.0f);
  EXPECT_NEAR(OLD_test_needle_angle(2), 55, 0.01);
  // A frame period of 5 s is held to a gain of 1.
  nav.rel_crs[2] = 70;
  frames(1, 5.0f);
  EXPECT_FLOAT_EQ(OLD_test_needle_angle(2), 70);
}

TEST_F(LegacyRmi, NeedlesByTypeAndSelector) {
  struct Case {
    const char* note;
    int         type, rmi_sel, nav_type0;
    float       want[5];  // angles of NAV 1, NAV 2, ADF 1, ADF 2, GPS after one frame at gain 1
    int         drawn;
  };
  const Case cases[] = {
      {"595: both ADF needles", 595, 0, 3, {0, 0, 20, 30, 0}, 2},
      {"605: slaved card, no needle", 605, 0, 3, {0, 0, 0, 0, 0}, 0},
      {"608 selector 2: GPS", 608, 2, 3, {0, 0, 0, 0, 40}, 1},
      {"609 selector 0 on a VOR", 609, 0, 3, {10, 0, 0, 0, 0}, 1},
      {"610 selector 0 on an ILS: frozen", 610, 0, 5, {0, 0, 0, 0, 0}, 1},
      {"610 selector 7: none", 610, 7, 3, {0, 0, 0, 0, 0}, 0},
      {"611: NAV 1 on an ILS frozen, NAV 2 moves", 611, 0, 5, {0, 15, 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OLD_test_reset_radios();
    slot(c.type);
    nav.RMI_sel[0] = c.rmi_sel;
    nav.nav_type[0] = c.nav_type0, nav.nav_type[1] = 3;
    const float target[5] = {10, 15, 20, 30, 40};
    for (int i = 0; i < 5; ++i) nav.rel_crs[i] = target[i];
    frames(1, 1.0f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(OLD_test_needle_angle(i), c.want[i]) << i;
    const auto n = needles();
    EXPECT_EQ((int)n.size(), c.drawn);
    // On 608 to 610 the one needle is always the first style.
    if (c.type >= 608 && c.type <= 610 && c.drawn) EXPECT_NEAR(n[0].s0, 268, 1e-3);
    if (c.type == 608) EXPECT_NEAR(pointing(n[0]), 40, 0.5);
  }
}

TEST_F(LegacyRmi, CardsHandSetOrSlaved) {
  flt[0].ind_psi_mag[2] = 60, flt[0].ind_psi_mag[3] = 75;
  nav.CARD_mag[2][0] = 120;
  // A conventional ADF keeps its hand-set card whatever the heading.
  slot(593);
  OLD_update_RMI_ADF();
  EXPECT_FLOAT_EQ(nav.CARD_mag[2][0], 120);
  EXPECT_FLOAT_EQ(nav.CARD_mag[0][0], 0);
  // A slaved one follows the electric gyro of its bus while AC is on...
  slot(599);
  ins_emer01 = 1, ins_copi01 = 1;
  OLD_update_RMI_ADF();
  EXPECT_FLOAT_EQ(nav.CARD_mag[0][1], 75);
  // ...and freezes without it.
  flt[0].ind_psi_mag[3] = 200;
  ins_ac = 0;
  OLD_update_RMI_ADF();
  EXPECT_FLOAT_EQ(nav.CARD_mag[0][1], 75);
}

// The left selector of a NAV/ADF RMI: the ADF image in the click's frame,
// the ADF 1 needle from the next frame on, and on 613 the ADF 1 distance
// (or dashes without DME) on the left.
TEST_F(LegacyRmi, SelectorImageThisFrameNeedleNext) {
  slot(613);
  nav.nav_type[0] = nav.nav_type[1] = 3;
  nav.rel_crs[0] = 0, nav.rel_crs[2] = 90;
  nav.has_dme[0] = 1, nav.dme_dist_nm[0] = 12.3f, nav.has_dme[2] = 0;
  nav.has_dme[1] = 1, nav.dme_dist_nm[1] = 7.25f;
  frames(1, 1.0f);
  nav.RMI_L_adf[0] = 1;
  frames(2, 1.0f);  // ADF 1 settles on 90, 45 degrees a frame
  nav.RMI_L_adf[0] = 0;
  mnw.prd_FM       = 0;
  mouse(-55, -58, true);
  const auto click_frame = quads_of([] { OLD_update_RMI_ADF(); });
  EXPECT_EQ(nav.RMI_L_adf[0], 1);
  EXPECT_EQ(mnw.cursor_type, 10);
  away();
  // The click's frame: the left needle still NAV 1 (up), the selector image there.
  bool image = false;
  for (const LegacyQuad& q : click_frame)
    image |= std::fabs((q.x0 + q.x1) / 2 + 54) < 1e-3 && std::fabs((q.y0 + q.y1) / 2 + 52) < 1e-3 && q.s0 == 472;
  EXPECT_TRUE(image);
  const auto click_needles = [&] {
    std::vector<LegacyQuad> v;
    for (const LegacyQuad& q : click_frame)
      if (q.t1 <= 98.5f && q.s0 >= 267.5f && q.s1 <= 317.5f) v.push_back(q);
    return v;
  }();
  ASSERT_NE(first_style(click_needles), nullptr);
  EXPECT_NEAR(pointing(*first_style(click_needles)), 0, 0.5) << "the click's frame still shows NAV 1";
  const auto n = needles();
  ASSERT_EQ(n.size(), 2u);
  ASSERT_NE(first_style(n), nullptr);
  EXPECT_NEAR(pointing(*first_style(n)), 90, 0.5) << "the next frame shows ADF 1";
  // The left read-out: dashes in colour 45, font 110, since ADF 1 has no DME.
  const auto got  = frame_of(300, 300, [] { OLD_update_RMI_ADF(); });
  const auto want = frame_of(300, 300, [] {
    ins_type = 613;
    OLD_plot_DG(0, 1, 0);
    OLD_plot_INS_needle(0, 0, 0, 17);  // NAV 2 before ADF 1
    OLD_plot_INS_needle(0, 0, 90, 16);
    OLD_plot_INS_handle(-54, -52, 4);
    OLD_OGL_string(45, -56, 62, "---", 9999, 110);
    OLD_OGL_number(44, 44, 62, 7.25f, 3, 1, 0, 114);
  });
  EXPECT_EQ(differing(got, want), 0);
  // ADF 1 with a DME: the distance held to 99.
  nav.has_dme[2] = 1, nav.dme_dist_nm[2] = 250;
  const auto held      = frame_of(300, 300, [] { OLD_update_RMI_ADF(); });
  const auto held_want = frame_of(300, 300, [] {
    OLD_plot_DG(0, 1, 0);
    OLD_plot_INS_needle(0, 0, 0, 17);
    OLD_plot_INS_needle(0, 0, 90, 16);
    OLD_plot_INS_handle(-54, -52, 4);
    OLD_OGL_number(44, -56, 62, 99, 3, 1, 0, 114);
    OLD_OGL_number(44, 44, 62, 7.25f, 3, 1, 0, 114);
  });
  EXPECT_EQ(differing(held, held_want), 0);
}

TEST_F(LegacyRmi, NonFiniteBearingsEnd) {
  const float vals[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN(), 3e38f, -1e30f};
  for (float v : vals) {
    SCOPED_TRACE(v);
    OLD_test_reset_radios();
    slot(602);
    nav.rel_crs[2] = v, nav.rel_crs[3] = 100;
    nav.CARD_mag[0][0] = v, flt[0].ind_psi_mag[2] = v;
    frames(3, 1.0f);
    const float a = OLD_test_needle_angle(2);
    EXPECT_TRUE(a >= 0 && a <= 360) << a;
    EXPECT_FLOAT_EQ(OLD_test_needle_angle(3), 100);
  }
}

class LegacyStormscope : public LegacyRadios {
protected:
  void SetUp() override {
    LegacyRadios::SetUp();
    slot(620);
    flt[0].dob_x = 1000, flt[0].dob_z = -2000, flt[0].psi = 0;
    mnw.totl_time = 50;
  }
  // A strike at 'nm' nautical miles on true bearing 'brg' begins now.
  static void strike(float nm, float brg) {
    const float m = nm / con.mtrstonm;
    ligt.strike_xyz[0][0][0] = (float)flt[0].dob_x + m * std::sin(brg * con.degtorad);
    ligt.strike_xyz[0][0][2] = (float)flt[0].dob_z - m * std::cos(brg * con.degtorad);
    ligt.strike_stop_time    = mnw.totl_time + 0.5f;
  }
  static std::vector<LegacyQuad> scope() { return quads_of([] { OLD_update_stormscope(); }); }
  static std::vector<LegacyQuad> plus_at(float x, float y) {
    return quads_of([=] { OLD_OGL_string(45, x, y, "+", 9999, 110); });
  }
};

TEST_F(LegacyStormscope, StrikesByRangeAndBearing) {
  struct Case {
    const char* note;
    float       nm, brg, psi, size;
    bool        marked;
    float       x, y;  // expected mark position before the -2 (canvas)
  };
  const Case cases[] = {
      {"100 nm dead ahead: 25 px up", 100, 0, 0, 1, true, 0, 25},
      {"100 nm ahead at size 2: 50 px up", 100, 0, 0, 2, true, 0, 50},
      {"48 nm to the right of the nose", 48, 90, 0, 1, true, 12, 0},
      {"north while heading east: to the left", 80, 0, 90, 1, true, -20, 0},
      {"200 nm: off the scope", 200, 0, 0, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OLD_test_reset_radios();
    slot(620, c.size);
    flt[0].psi = c.psi;
    strike(c.nm, c.brg);
    const auto got = scope();
    if (!c.marked) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    const auto want = plus_at(c.x - 2, c.y - 2);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x0, want[i].x0, 1e-3);
      EXPECT_NEAR(got[i].y0, want[i].y0, 1e-3);
    }
  }
}

TEST_F(LegacyStormscope, EachStrikeRecordedOnceAndForgotten) {
  strike(100, 0);
  // Two stormscopes in one frame and the strike still on next frame: one mark each.
  EXPECT_EQ(scope().size(), 1u);
  EXPECT_EQ(scope().size(), 1u);
  mnw.totl_time += 0.1f;
  EXPECT_EQ(scope().size(), 1u);
  // It ends; a second one begins 10 s later: two marks.
  mnw.totl_time += 1;
  EXPECT_EQ(scope().size(), 1u);
  mnw.totl_time += 10;
  strike(60, 45);
  EXPECT_EQ(scope().size(), 2u);
  // Without power nothing shows and a new strike is not recorded.
  mnw.totl_time += 5;
  ins_esys = 0;
  strike(30, 180);
  EXPECT_TRUE(scope().empty());
  ins_esys = 1;
  mnw.totl_time += 1;
  EXPECT_EQ(scope().size(), 2u);
  // 120 s after the first strike it is forgotten.
  mnw.totl_time = 50 + 120.01f;
  EXPECT_EQ(scope().size(), 1u);
}

}  // namespace legacy_radio_test
