// test_legacy_eng_asi.cpp -- the legacy engine and airspeed gauges called
// directly with the instrument context set: the scale each type derives
// from the aircraft's limits, the ticks and labels it draws (caught in GL
// feedback), and the colour of its limit arcs (read back as pixels).
#include <cmath>

#include "legacy_panel/OLD_eng_asi.h"
#include "legacy_panel/OLD_prims.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"

namespace legacy_eng_asi_test {

constexpr float CX = 400.0f, CY = 380.0f;  // the slot centre, window pixels

class LegacyEngAsi : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    context_for(0, 499, 1.0f, CX, CY);
    ins_esys = 1;
    ren.view_bmp_avail[0] = 0;
    veh[0].Vso_kts = 50.0f;
    veh[0].Vne_kts = 200.0f;
    veh[0].num_engines = 2;
    veh[0].num_thrustpoints = 2;
  }
  // The rpm a redline of 'rpm' is stored as (radians a second).
  static float rsc(float rpm) { return rpm / con.rsctorpm; }
  static OLD_scale scale(int type, float size = 1.0f, int engine = 0) {
    context_for(0, type, size, CX, CY);
    OLD_scale sc{};
    EXPECT_TRUE(OLD_eng_asi_scale(type, engine, &sc)) << type;
    return sc;
  }
  // The tick bars of one call: quads whose texels lie in the tick columns,
  // major ticks first in texel column 330.
  struct Tick {
    bool  major;
    float x[4], y[4];
  };
  static std::vector<Tick> ticks_of(int type, int engine = 0) {
    Feedback fb(1 << 20);
    fb.textured = true;
    fb.begin();
    OLD_update_eng_asi(type, 0, 0, engine, 0);
    fb.end();
    // The software renderer hands a quad back as two triangles, (0, 1, 3)
    // and (1, 2, 3): put the corners back in order.
    std::vector<Tick> out;
    for (size_t p = 0; p < fb.polygon_first.size(); ++p) {
      const FeedbackVertex* v = &fb.vertices[fb.polygon_first[p]];
      FeedbackVertex        q[4];
      if (fb.polygon_size[p] == 4) {
        for (int i = 0; i < 4; ++i) q[i] = v[i];
      } else if (fb.polygon_size[p] == 3 && p + 1 < fb.polygon_first.size() && fb.polygon_size[p + 1] == 3) {
        const FeedbackVertex* w = &fb.vertices[fb.polygon_first[p + 1]];
        q[0] = v[0], q[1] = v[1], q[3] = v[2], q[2] = w[1];
        ++p;
      } else {
        continue;
      }
      const float s = q[0].s * 512.0f, t = q[0].t * 512.0f;
      if (!(t > 97.5f && t < 98.5f)) continue;
      if (std::fabs(s - 330.0f) < 0.5f || std::fabs(s - 338.0f) < 0.5f) {
        Tick k{std::fabs(s - 330.0f) < 0.5f, {}, {}};
        for (int i = 0; i < 4; ++i) k.x[i] = q[i].x, k.y[i] = q[i].y;
        out.push_back(k);
      }
    }
    return out;
  }
};

TEST_F(LegacyEngAsi, ScalesFromTheAircraftsLimits) {
  veh[0].RSC_redline_ENGN = rsc(2700.0f);
  veh[0].thrust_max = 1.3f, veh[0].face_jet = 1.0f, con.sl_P_pas = 1.0f;  // EPR limit 2.3
  struct Case {
    int   type;
    float size;
    float lo, hi, D, minor, major, divisor;
    const char* note;
  } cases[] = {
      // Vso 50 - 20 = 30, Vne 200 + 20 = 220; D = 190 x 330 / 330; lo snaps to 40.
      {499, 1, 40, 220, 190, 5, 20, 1, "adaptive airspeed"},
      // 1.2 x 2700 = 3240 over 270 of 330 degrees: 2650.9.
      {296, 1, 0, 3240, 3240.0f * 270 / 330, 100, 500, 100, "engine rpm dial"},
      {296, 2, 0, 3240, 3240.0f * 270 / 330 / 2, 50, 200, 100, "the same at size 2"},
      // S 1, E 2 over 270 degrees: D 0.82, labels in whole units.
      {300, 1, 1, 2.3f, 270.0f / 330, 0.05f, 0.2f, 1, "EPR dial"},
      // -1000 to 1000 over 110 to 440 degrees.
      {570, 1, -1000, 1000, 2000, 100, 500, 100, "adaptive vertical speed"},
  };
  for (const Case& c : cases) {
    const OLD_scale sc = scale(c.type, c.size);
    EXPECT_TRUE(sc.drawn) << c.note;
    EXPECT_FLOAT_EQ(sc.lo, c.lo) << c.note;
    EXPECT_NEAR(sc.hi, c.hi, c.hi * 1e-5f) << c.note;
    EXPECT_NEAR(sc.D, c.D, 0.5f) << c.note;
    EXPECT_FLOAT_EQ(sc.minor, c.minor) << c.note;
    EXPECT_FLOAT_EQ(sc.major, c.major) << c.note;
    EXPECT_FLOAT_EQ(sc.divisor, c.divisor) << c.note;
  }
  // The airspeed needle reads 40 knots at 0 degrees and 220 at 330.
  const OLD_scale asi = scale(499);
  EXPECT_FLOAT_EQ(OLD_scale_pos(asi, 40, 0, true), 0.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(asi, 220, 0, true), 330.0f);
  EXPECT_FLOAT_EQ(asi.lo_unsnapped, 30.0f);
  // Thrust vectoring starts the scale at 0.
  veh[0].vect_EQ = 1;
  EXPECT_FLOAT_EQ(scale(499).lo_unsnapped, 0.0f);
}

TEST_F(LegacyEngAsi, OwnPanelImageDrawsNoScale) {
  ren.view_bmp_avail[0] = 1;
  const OLD_scale sc = scale(499);
  EXPECT_FALSE(sc.drawn);
  // The needle keeps the unsnapped start: 30 knots at 0 degrees.
  EXPECT_FLOAT_EQ(sc.lo, 30.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(sc, 30, 0, true), 0.0f);
  EXPECT_TRUE(ticks_of(499).empty());
  // Without it, no scale for the engine-rpm read-out and tape.
  ren.view_bmp_avail[0] = 0;
  EXPECT_FALSE(scale(285).drawn);
  EXPECT_FALSE(scale(318).drawn);
  EXPECT_TRUE(scale(284).drawn);
}

TEST_F(LegacyEngAsi, CustomScalesMirrorAndHalfRate) {
  veh[0].cus_rnd_use[4] = 1;
  veh[0].cus_rnd_lo_val[4] = 0, veh[0].cus_rnd_hi_val[4] = 3000;
  veh[0].cus_rnd_lo_ang[4] = -120, veh[0].cus_rnd_hi_ang[4] = 120;
  veh[0].cus_rnd_mirror[4] = 1;
  const OLD_scale sc = scale(295, 1, 1);
  EXPECT_FLOAT_EQ(sc.p_lo, -120.0f);
  // An odd engine's dial is mirrored; an even one's is not.
  EXPECT_FLOAT_EQ(OLD_scale_pos(sc, 0, 0, true), -120.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(sc, 0, 1, true), 480.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(sc, 3000, 1, true), 240.0f);
  // The ticks follow the mirror: the first tick of engine 1 lies where the
  // last of engine 0 would, reflected about the vertical.
  const std::vector<Tick> even = ticks_of(295, 0), odd = ticks_of(295, 1);
  ASSERT_FALSE(even.empty());
  ASSERT_EQ(even.size(), odd.size());
  EXPECT_NEAR(odd[0].x[0] - CX, -(even[0].x[3] - CX), 0.05f);
  EXPECT_NEAR(odd[0].y[0], even[0].y[3], 0.05f);

  // A non-linear scale runs at half rate above its doubling value: 0 to
  // 100 takes 200 of 300 degrees, 100 to 200 the other 100.
  veh[0].cus_rnd_use[0] = 1, veh[0].cus_non_lin[0] = 1;
  veh[0].cus_rnd_lo_val[0] = 0, veh[0].cus_rnd_hi_val[0] = 200, veh[0].cus_doub_val[0] = 100;
  veh[0].cus_rnd_lo_ang[0] = 0, veh[0].cus_rnd_hi_ang[0] = 300;
  const OLD_scale nl = scale(499);
  EXPECT_FLOAT_EQ(OLD_scale_pos(nl, 50, 0, true), 100.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(nl, 100, 0, true), 200.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(nl, 150, 0, true), 250.0f);
  EXPECT_FLOAT_EQ(OLD_scale_pos(nl, 400, 0, true), 300.0f);

  // A tape's custom positions are instrument units, scaled.
  veh[0].cus_rnd_use[11] = 1;
  veh[0].cus_rnd_lo_val[11] = 0, veh[0].cus_rnd_hi_val[11] = 900;
  veh[0].cus_rnd_lo_ang[11] = -40, veh[0].cus_rnd_hi_ang[11] = 30;
  const OLD_scale tape = scale(325, 2);
  EXPECT_TRUE(tape.tape);
  EXPECT_FLOAT_EQ(tape.p_lo, -80.0f);
  EXPECT_FLOAT_EQ(tape.p_hi, 60.0f);
}

TEST_F(LegacyEngAsi, BadScaleEndsAreWidened) {
  struct Case {
    float lo, hi;
    float want_lo, want_hi;
    const char* note;
  } cases[] = {
      {NAN, 100, 0, 100, "NaN start becomes 0"},
      {10, NAN, 10, 11, "NaN end becomes start + 1"},
      {10, INFINITY, 10, 11, "infinite end"},
      {-INFINITY, 5, 0, 5, "minus infinite start"},
      {50, 20, 50, 51, "reversed range"},
      {50, 50.5f, 50, 51, "less than one unit"},
  };
  veh[0].cus_rnd_use[9] = 1;
  veh[0].cus_rnd_lo_ang[9] = -135, veh[0].cus_rnd_hi_ang[9] = 135;
  for (const Case& c : cases) {
    veh[0].cus_rnd_lo_val[9] = c.lo, veh[0].cus_rnd_hi_val[9] = c.hi;
    ren.view_bmp_avail[0] = 1;  // unsnapped
    const OLD_scale sc = scale(301);
    EXPECT_FLOAT_EQ(sc.lo, c.want_lo) << c.note;
    EXPECT_FLOAT_EQ(sc.hi, c.want_hi) << c.note;
    ren.view_bmp_avail[0] = 0;
    ticks_of(301);  // draws and ends
  }
  // An aircraft without an inlet face: EPR's limit is infinite.
  veh[0].thrust_max = 1000.0f, veh[0].face_jet = 0.0f;
  const OLD_scale epr = scale(300);
  EXPECT_FLOAT_EQ(epr.lo_unsnapped, 1.0f);
  EXPECT_FLOAT_EQ(epr.hi, 2.0f);
}

TEST_F(LegacyEngAsi, TicksOfTheAirspeedDial) {
  const std::vector<Tick> t = ticks_of(499);
  // 40 to 220 in steps of 5: 37 ticks, 10 of them major (every 20).
  ASSERT_EQ(t.size(), 37u);
  int majors = 0;
  for (const Tick& k : t) majors += k.major;
  EXPECT_EQ(majors, 10);
  // The first at 0 degrees: a bar 3 wide from radius 42 to 57 straight up.
  EXPECT_TRUE(t.front().major);
  EXPECT_NEAR(t.front().x[0], CX - 1.5f, 0.01f);
  EXPECT_NEAR(t.front().y[0], CY + 42.0f, 0.01f);
  EXPECT_NEAR(t.front().y[1], CY + 57.0f, 0.01f);
  EXPECT_NEAR(t.front().x[2], CX + 1.5f, 0.01f);
  // The last at 330 degrees, 30 left of straight up.
  const float a = 330.0f * con.degtorad;
  const float mx = 0.5f * (t.back().x[0] + t.back().x[3]), my = 0.5f * (t.back().y[0] + t.back().y[3]);
  EXPECT_NEAR(mx, CX + 42.0f * std::sin(a), 0.01f);
  EXPECT_NEAR(my, CY + 42.0f * std::cos(a), 0.01f);
}

TEST_F(LegacyEngAsi, TickCounts) {
  struct Case {
    int         type;
    float       epr_hi;
    size_t      ticks, majors;
    const char* note;
  } cases[] = {
      {300, 2.3f, 21, 6, "EPR 1 to 2 by 0.05, majors every 0.2"},
      {300, 1.9f, 21, 6, "EPR below 2 is widened to 1 + 1: the same ticks"},
      {570, 0, 21, 5, "vertical speed -1000 to 1000 by 100, majors every 500"},
  };
  for (const Case& c : cases) {
    veh[0].thrust_max = c.epr_hi - 1.0f, veh[0].face_jet = 1.0f, con.sl_P_pas = 1.0f;
    context_for(0, c.type, 1.0f, CX, CY);
    const std::vector<Tick> t = ticks_of(c.type);
    size_t majors = 0;
    for (const Tick& k : t) majors += k.major;
    EXPECT_EQ(t.size(), c.ticks) << c.note;
    EXPECT_EQ(majors, c.majors) << c.note;
  }
  // A custom EPR scale with both ends at one position sweeps nothing: its
  // values are all the middle, 1.5, and its one tick is at 1.
  veh[0].cus_rnd_use[8] = 1;
  veh[0].cus_rnd_lo_val[8] = 1, veh[0].cus_rnd_hi_val[8] = 2;
  veh[0].cus_rnd_lo_ang[8] = veh[0].cus_rnd_hi_ang[8] = -135;
  context_for(0, 300, 1.0f, CX, CY);
  const std::vector<Tick> one = ticks_of(300);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0].major);
  // A huge custom range ends after the most ticks one scale draws.
  veh[0].cus_rnd_use[9] = 1;
  veh[0].cus_rnd_lo_val[9] = 0, veh[0].cus_rnd_hi_val[9] = 3e9f;
  veh[0].cus_rnd_lo_ang[9] = -135, veh[0].cus_rnd_hi_ang[9] = 135;
  context_for(0, 301, 0.01f, CX, CY);
  EXPECT_EQ(ticks_of(301).size(), 1000u);
}

TEST_F(LegacyEngAsi, LabelDigits) {
  struct Case {
    float n;
    int   d[3];
    const char* note;
  } cases[] = {
      {120, {1, 2, 0}, "EPR 1.2 times 100"},
      {10, {0, 1, 0}, "vertical speed 1000 / 100"},
      {220, {2, 2, 0}, "airspeed"},
      {1000, {0, 0, 0}, "1000 shows 0 in its hundreds"},
      {1990, {0, 9, 0}, "hundreds past 9 read 0"},
      {3e9f, {0, 0, 0}, "out of int range"},
      {NAN, {0, 0, 0}, "not a number"},
  };
  for (const Case& c : cases) {
    int d[3];
    OLD_label_digits(c.n, d);
    EXPECT_EQ(d[0], c.d[0]) << c.note;
    EXPECT_EQ(d[1], c.d[1]) << c.note;
    EXPECT_EQ(d[2], c.d[2]) << c.note;
  }
}

TEST_F(LegacyEngAsi, OtherTypes) {
  // The airspeed instrument's types without a scale draw nothing and go on.
  for (int type : {511, 515, 516}) {
    Feedback fb;
    fb.begin();
    OLD_update_eng_asi(type, 0, 0, 0, 0);
    fb.end();
    EXPECT_TRUE(fb.vertices.empty()) << type;
  }
  // Any other type is fatal.
  context_for(0, 600, 1.0f, CX, CY);
  snprintf(veh[0].name, sizeof(veh[0].name), "%s", "Aircraft/Test/Trainer.acf");
  const AlertRecord a = expect_fatal_alert([] { OLD_update_eng_asi(600, 0, 0, 0, 0); });
  EXPECT_EQ(a.l1, "Bad OLD_update_eng_asi argument!");
  EXPECT_EQ(a.l2, ins_path[600]);
  EXPECT_EQ(a.l3, "Aircraft/Test/Trainer.acf");
  EXPECT_EQ(a.l4, "");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_EQ(a.line, 1300);
  // An engine outside the records draws nothing.
  OLD_scale sc;
  EXPECT_FALSE(OLD_eng_asi_scale(296, 8, &sc));
  EXPECT_FALSE(OLD_eng_asi_scale(296, -1, &sc));
}

TEST_F(LegacyEngAsi, AirspeedArcColours) {
  veh[0].Vso_kts = 50, veh[0].Vs_kts = 60, veh[0].Vfe_kts = 100, veh[0].Vno_kts = 150, veh[0].Vne_kts = 200;
  veh[0].Vmca_kts = 70, veh[0].Vyse_kts = 90;
  context_for(0, 499, 1.0f, CX, CY);
  OLD_update_eng_asi(499, 0, 0, 0, 0);
  // Positions: lo 40, hi 220 over 330 degrees. Samples lie between the
  // ticks (every 5 knots); a mark's strip steps 0.1 radian from 0.06 below
  // its speed, so it ends 0.04 above: sampled 0.045 below.
  auto at = [&](float kts, float r, float off) {
    const float a = (kts - 40.0f) * 330.0f / 180.0f * con.degtorad + off;
    return pixel_at((int)std::lround(CX + r * std::sin(a)), (int)std::lround(CY + r * std::cos(a)));
  };
  auto colour = [](int index) {
    float rgba[4];
    OGL_colorINDEX_rgba(index, 1.0f, rgba);
    return (unsigned)std::lround(rgba[0] * 255) << 16 | (unsigned)std::lround(rgba[1] * 255) << 8 |
           (unsigned)std::lround(rgba[2] * 255);
  };
  struct Case {
    float kts, r, off;
    int   palette;
    const char* note;
  } cases[] = {
      {177.5f, 50.5f, 0, 2, "yellow from Vno to Vne"},
      {122.5f, 50.5f, 0, 10, "green from Vs to Vno"},
      {77.5f, 53.0f, 0, 0, "white from Vso to Vfe, outer ring"},
      {200, 51.5f, -0.045f, 1, "red at Vne"},
      {70, 53.0f, -0.045f, 1, "red at Vmca"},
      {90, 53.0f, -0.045f, 13, "blue at Vyse"},
  };
  for (const Case& c : cases) {
    const unsigned want = colour(c.palette), got = at(c.kts, c.r, c.off);
    EXPECT_NEAR((int)(got >> 16), (int)(want >> 16), 2) << c.note;
    EXPECT_NEAR((int)(got >> 8 & 255), (int)(want >> 8 & 255), 2) << c.note;
    EXPECT_NEAR((int)(got & 255), (int)(want & 255), 2) << c.note;
  }
  // Outside the ring and beyond the bands: background.
  EXPECT_EQ(at(122.5f, 56.0f, 0), 0u);
  EXPECT_EQ(at(210.0f, 50.5f, 0.07f), 0u);
}

}  // namespace
