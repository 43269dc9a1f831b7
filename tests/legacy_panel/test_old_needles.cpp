// test_old_needles.cpp -- legacy needles, the preset airspeed scales and
// the compass cards: the turned quads read back, the scales against hand
// sums of their segments.

#include "legacy_panel/legacy_test_support.h"

#include <array>

namespace {

class OldNeedles : public LegacyGL {};

// (x, y) turned 'deg' degrees clockwise.
std::array<float, 2> turn_cw(float x, float y, float deg) {
  const double a = -deg * M_PI / 180.0;
  return {(float)(x * std::cos(a) - y * std::sin(a)), (float)(x * std::sin(a) + y * std::cos(a))};
}

TEST_F(OldNeedles, NeedleTurnsClockwiseAboutItsScaledPivot) {
  // Kind 0: s 88-99, t 0-98, pivot a third up. At (10, 20), 30 degrees, size
  // 2: about the pivot (20, 40) the quad spans x -11 to 11, y -65.33 to 130.67.
  ins_size      = 2;
  const auto qs = quads_of([] { OLD_plot_INS_needle(10, 20, 30, 0); });
  ASSERT_EQ(qs.size(), 1u);
  const float L = 98 * 2, g = 0.3333f;
  const std::array<std::array<float, 4>, 4> want = {{
      {-11, -g * L, 88, 0}, {-11, (1 - g) * L, 88, 98}, {11, (1 - g) * L, 99, 98}, {11, -g * L, 99, 0}}};
  EXPECT_NEAR(-g * L, -65.33f, 0.01f);
  for (const auto& w : want) {
    const auto p = turn_cw(w[0], w[1], 30);
    bool       found = false;
    for (const FeedbackVertex& v : qs[0].corners)
      if (std::fabs(v.x - (20 + p[0])) < 0.01f && std::fabs(v.y - (40 + p[1])) < 0.01f) {
        found = true;
        EXPECT_NEAR(v.s, w[2], 1e-3);
        EXPECT_NEAR(v.t, w[3], 1e-3);
      }
    EXPECT_TRUE(found) << w[0] << ", " << w[1];
  }
}

TEST_F(OldNeedles, PivotFractionsAndTheTransparentPanel) {
  struct Case {
    int   kind;
    float y0, y1;  // upright, pivot at the origin
  };
  for (const Case c : {Case{61, -36, 0}, Case{62, 0, 36}, Case{9, -44, 44}}) {
    SCOPED_TRACE(c.kind);
    const auto qs = quads_of([&] { OLD_plot_INS_needle(0, 0, 0, c.kind); });
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_NEAR(qs[0].y0, c.y0, 1e-3);
    EXPECT_NEAR(qs[0].y1, c.y1, 1e-3);
    EXPECT_NEAR(qs[0].alpha, 1.0f, 1e-3);
  }
  ren.trans_panel = 1;
  const auto see = quads_of([] { OLD_plot_INS_needle(0, 0, 0, 1); });
  ASSERT_EQ(see.size(), 1u);
  EXPECT_NEAR(see[0].alpha, 0.4f, 1e-3);
  // Cards stay opaque.
  load_white_image(357, 512, 512);
  const auto card = quads_of([] { OLD_plot_DG(0, 1, 0); });
  ASSERT_EQ(card.size(), 1u);
  EXPECT_NEAR(card[0].alpha, 1.0f, 1e-3);
  // Kinds outside the table draw nothing.
  EXPECT_TRUE(quads_of([] {
                OLD_plot_INS_needle(0, 0, 0, -1);
                OLD_plot_INS_needle(0, 0, 0, 69);
              }).empty());
}

TEST_F(OldNeedles, AirspeedScales) {
  struct Case {
    int   type;
    float speed, angle, tol;
  };
  const Case cases[] = {
      {505, -10, 0, 1e-4f},   {505, 0, 0, 1e-4f},     {505, 40, 30, 1e-3f},   {505, 60, 74, 1e-3f},
      {505, 100, 162, 1e-3f}, {505, 120, 206, 1e-3f}, {505, 140, 241.1f, 0.05f}, {505, 200, 320, 1e-3f},
      {505, 900, 320, 1e-3f}, {506, 300, 336, 1e-3f}, {507, 400, 330, 0.01f}, {508, 999, 330, 0.01f},
      {509, 0, 0, 1e-4f},     {509, 60, 0, 1e-4f},    {509, 100, 51.4f, 0.05f}, {509, 250, 244, 0.05f},
      {509, 450, 334, 0.05f}, {510, 1e9f, 334, 0.05f}, {511, 200, 0, 0},       {504, 200, 0, 0},
  };
  for (const Case& c : cases) {
    ins_type = c.type;
    EXPECT_NEAR(OLD_a_of_v(c.speed), c.angle, c.tol) << c.type << " at " << c.speed;
  }
  ins_type = 505;
  EXPECT_EQ(OLD_a_of_v(NAN), 0.0f);
}

TEST_F(OldNeedles, CardsTurnCounterClockwiseAtTheirTexturesWidth) {
  load_white_image(357, 512, 512);
  ins_size = 1.5f;
  float r  = 0;
  auto  qs = quads_of([&] { r = OLD_plot_DG(0, 1, 0); });
  EXPECT_FLOAT_EQ(r, 88.5f);
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR(qs[0].x0, -88.5f, 1e-3);
  EXPECT_NEAR(qs[0].s0, 1, 1e-3);
  EXPECT_NEAR(qs[0].s1, 119, 1e-3);
  EXPECT_NEAR(qs[0].t0, 258, 1e-3);
  // Kind 2 the second card; 90 degrees brings the card's left-bottom corner
  // (s0, t0) to the right-bottom.
  ins_size = 1;
  qs       = quads_of([&] { r = OLD_plot_DG(90, 2, 1); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_NEAR(qs[0].s0, 122, 1e-3);
  for (const FeedbackVertex& v : qs[0].corners)
    if (std::fabs(v.s - 122) < 1e-3 && std::fabs(v.t - 258) < 1e-3) {
      EXPECT_NEAR(v.x, 59, 1e-3);
      EXPECT_NEAR(v.y, -59, 1e-3);
    }
  // The roses take their own image's width.
  load_white_image(360, 128, 128);
  EXPECT_FLOAT_EQ(OLD_plot_DG(0, 3, 1), 64);
}

}  // namespace
