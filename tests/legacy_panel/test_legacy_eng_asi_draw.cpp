// test_legacy_eng_asi_draw.cpp -- what the legacy engine and airspeed
// gauges draw over the panel image, as recorded quads: the labels of their
// drawn scales read back from the glyph cells, and their needles, bars and
// read-outs compared with the primitive drawn at the angle worked out by
// hand.
#include <cmath>

#include "legacy_panel/OLD_eng_asi.h"
#include "legacy_test_support.h"

namespace legacy_eng_asi_draw_test {

class LegacyEngAsiDraw : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    ins_esys               = 1;
    ren.view_bmp_avail[0]  = 1;  // needles only unless a test draws the scale
    veh[0].Vso_kts         = 50.0f;
    veh[0].Vne_kts         = 200.0f;
    veh[0].num_engines     = 2;
    veh[0].num_thrustpoints = 2;
    veh[0].RSC_redline_ENGN = veh[0].RSC_redline_PROP = 2700.0f / con.rsctorpm;
  }
  static std::vector<LegacyQuad> gauge(int type, int engine = 0, float size = 1.0f) {
    context_for(0, type, size, 0, 0);
    return quads_of([&] { OLD_update_eng_asi(type, 0, 0, engine, 0); });
  }
  static std::vector<LegacyQuad> needle(float angle, int kind) {
    return quads_of([&] { OLD_plot_INS_needle(0, 0, angle, kind); });
  }
  // Whether 'want' (one needle) is among 'got', corner for corner.
  static bool has_quad(const std::vector<LegacyQuad>& got, const std::vector<LegacyQuad>& want) {
    if (want.size() != 1) return false;
    for (const LegacyQuad& q : got) {
      if (q.corners.size() != want[0].corners.size()) continue;
      bool same = true;
      for (size_t i = 0; i < q.corners.size(); ++i)
        same &= std::fabs(q.corners[i].x - want[0].corners[i].x) < 0.01f &&
                std::fabs(q.corners[i].y - want[0].corners[i].y) < 0.01f &&
                q.corners[i].s == want[0].corners[i].s && q.corners[i].t == want[0].corners[i].t;
      if (same) return true;
    }
    return false;
  }
  // The labels of a drawn scale in font 116 (25.5, 148) or 117 (25.5,
  // 130): digits are cells 0 to 9 and "." cell 10 of a 6 x 11 grid. A
  // label's glyphs follow its tick bar in the one block: each run of glyph
  // quads is one label, read left to right.
  static std::vector<std::string> labels(const std::vector<LegacyQuad>& qs, float t0) {
    std::vector<std::string>            out;
    std::vector<std::pair<float, char>> cs;
    auto flush = [&] {
      std::stable_sort(cs.begin(), cs.end(), [](auto& a, auto& b) { return a.first < b.first; });
      std::string s;
      for (auto& c : cs) s += c.second;
      if (!s.empty()) out.push_back(s);
      cs.clear();
    };
    for (const LegacyQuad& q : qs) {
      if (!(q.t0 >= t0 - 0.5f && q.t1 <= t0 + 11.5f && q.s0 >= 20 && q.s1 <= 100)) {
        flush();
        continue;
      }
      const int cell = (int)std::lround((q.s0 + 1.0f - 25.5f) / 6.0f);  // the cell's left edge is 0.5 in
      cs.push_back({q.x0 + (cell == 10 ? 0.5f : 0.0f), cell == 10 ? '.' : (char)('0' + cell)});
    }
    flush();
    return out;
  }
};

TEST_F(LegacyEngAsiDraw, ScaleLabels) {
  ren.view_bmp_avail[0] = 0;
  veh[0].thrust_max = 1.3f, veh[0].face_jet = 1.0f, con.sl_P_pas = 1.0f;  // EPR 1 to 2.3
  struct Case {
    int                      type;
    float                    size, font_t;
    std::vector<std::string> want;
    const char*              note;
  } cases[] = {
      {499, 1, 148, {"40", "60", "80", "100", "120", "140", "160", "180", "200", "220"}, "airspeed in knots"},
      {296, 1, 130, {"0", "5", "10", "15", "20", "25", "30"}, "rpm in hundreds"},
      {296, 2, 130, {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30", "32"},
       "rpm at size 2: majors every 200"},
      // The point sits two units right of and two below the first digit:
      // read before the second digit's x.
      {300, 1, 130, {"1.00", "1.20", "1.40", "1.60", "1.80", "2.00"}, "EPR times 100 with a point"},
      {570, 1, 148, {"10", "5", "0", "5", "10"}, "vertical speed without a sign"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = labels(gauge(c.type, 0, c.size), c.font_t);
    EXPECT_EQ(got, c.want) << c.note;
  }
}

TEST_F(LegacyEngAsiDraw, NeedlesOverTheOwnPanelImage) {
  // Airspeed: lo 30 unsnapped, hi 220 over 330 degrees.
  flt[0].ind_v_kts[0] = 125.0f;
  veh[0].Mmo          = 0.0f;
  std::vector<LegacyQuad> q = gauge(499);
  EXPECT_EQ(q.size(), 2u) << "the unit patch and the speed needle; no limit needle at Mmo 0";
  EXPECT_TRUE(has_quad(q, needle((125 - 30) * 330.0f / 190, 0)));
  // A limit Mach far above Vne: the limit needle stops at Vne.
  veh[0].Mmo = 2.0f, con.lcl_sig = 1.0f, con.lcl_a = 340.0f;
  q = gauge(501);
  EXPECT_EQ(q.size(), 3u);
  EXPECT_TRUE(has_quad(q, needle((200 - 30) * 330.0f / 190, 2)));
  EXPECT_TRUE(has_quad(q, needle((125 - 30) * 330.0f / 190, 1)));

  // Torque of an engine whose torque limit is 1 or less: 100 x the newton-metres.
  veh[0].trq_max_eng = 0.5f;
  flt[0].engn[1].TRQ_nm = 0.25f;
  q = gauge(301, 1);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(has_quad(q, needle(-135 + 25 * 2.7f, 53)));
  // The window dial: kind 54 and the drums.
  q = gauge(312, 1);
  EXPECT_TRUE(has_quad(q, needle(-135 + 25 * 2.7f, 54)));
  EXPECT_GT(q.size(), 1u);

  // Vertical speed: -1000 to 1000 over 110 to 440.
  flt[0].ind_vvi_fpm[0] = 500.0f;
  q = gauge(570);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(has_quad(q, needle(357.5f, 11)));
}

TEST_F(LegacyEngAsiDraw, RotorGauges) {
  // A two-engine helicopter: the rotor and each engine at rotor speed.
  veh[0].engn[0].prop_gear_rat = 10.0f;
  flt[0].engn[0].tacrad_PROP = 100.0f / con.rsctorpm;
  flt[0].engn[0].tacrad_ENGN = 1000.0f / con.rsctorpm;
  flt[0].engn[1].tacrad_ENGN = 2000.0f / con.rsctorpm;
  std::vector<LegacyQuad> q = gauge(366);
  ASSERT_EQ(q.size(), 3u);
  const float k = 270.0f / 3240.0f;  // degrees a rpm
  EXPECT_TRUE(has_quad(q, needle(-135 + 100 * k, 53)));
  EXPECT_TRUE(has_quad(q, needle(-135 + 200 * k, 53)));
  // A gyroplane without a rotor thrust point: the engine needle alone.
  veh[0].engn[0].prop_type = veh[0].engn[1].prop_type = 0;
  q = gauge(367);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(has_quad(q, needle(-135 + 1000 * k, 54)));
}

TEST_F(LegacyEngAsiDraw, DigitalAndTapes) {
  flt[0].engn[0].N1 = 87.0f;
  // The digital read-out needs power; the dial and tape do not.
  ins_esys = 0;
  EXPECT_TRUE(gauge(286).empty());
  EXPECT_EQ(gauge(297).size(), 1u);
  ins_esys = 1;
  EXPECT_EQ(gauge(286).size(), 4u) << "three digits and the sign's blank";
  // The tape's bar: from the foot of the scale (-48) up to the value.
  auto bar = [](const std::vector<LegacyQuad>& qs) -> const LegacyQuad* {
    for (const LegacyQuad& q : qs)
      if (q.s0 == 85 && q.s1 == 85 && q.t0 == 103 && q.t1 == 103) return &q;
    return nullptr;
  };
  std::vector<LegacyQuad> q = gauge(319);
  const LegacyQuad*       b = bar(q);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->x0, -2, 0.01f);
  EXPECT_NEAR(b->x1, 2, 0.01f);
  EXPECT_NEAR(b->y0, -48, 0.01f);
  EXPECT_NEAR(b->y1, -48 + 0.87f * 81, 0.01f);
  flt[0].engn[0].N1 = 0.0f;
  q = gauge(319);
  b = bar(q);
  if (b) EXPECT_NEAR(b->y1 - b->y0, 0.0f, 0.01f) << "a bar of zero height";
}

}  // namespace legacy_eng_asi_draw_test
