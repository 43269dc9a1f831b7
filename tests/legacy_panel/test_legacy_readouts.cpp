// test_legacy_readouts.cpp -- what the legacy pass's clocks, chronometer, hour meter, cabin
// counters and angle-of-attack dial and tape show, read back from the quads they draw: each
// needle's angle from its tip and tail corners, each digit from its glyph cell or drum window.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../tools/legacy_sheet_map.h"
#include "core/hl_types_env.h"
#include "flightmodel/2_math_frame.h"
#include "legacy_panel/OLD_p_update.h"
#include "legacy_panel/OLD_prims.h"
#include "legacy_panel/legacy_test_support.h"

namespace {

class LegacyReadouts : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    veh[0].old_cus_layers = 1;
    veh[0].num_engines    = 1;
    stg.battery = stg.avionics = 1;
    for (auto& e : flt[0].engn) e.bat_volt = 1.0f;
  }
  // The quads the pass draws for 'type' alone in slot 0 at the origin.
  static std::vector<LegacyQuad> pass_quads(int type, float size = 1.0f) {
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    place(0, type, 0.0f, 0.0f, size);
    return quads_of([] { OLD_ins_loop(); });
  }
  // The quads read from the linear sheet's region of needle kind k.
  static std::vector<LegacyQuad> needles_of(const std::vector<LegacyQuad>& qs, int k) {
    const LegacyNeedle&     n = LEGACY_NEEDLES[k];
    std::vector<LegacyQuad> out;
    for (const LegacyQuad& q : qs)
      if (q.s0 >= n.s0 - 0.5f && q.s1 <= n.s1 + 0.5f && q.t0 >= n.t0 - 0.5f && q.t1 <= n.t1 + 0.5f) out.push_back(q);
    return out;
  }
  // A needle's angle, degrees clockwise from up in [0, 360): from the middle of its texture's
  // foot to the middle of its tip.
  static float angle_of(const LegacyQuad& q) {
    float fx = 0, fy = 0, tx = 0, ty = 0;
    int   nf = 0, nt = 0;
    for (const FeedbackVertex& v : q.corners) {
      if (std::fabs(v.t - q.t1) < 0.5f) tx += v.x, ty += v.y, ++nt;
      if (std::fabs(v.t - q.t0) < 0.5f) fx += v.x, fy += v.y, ++nf;
    }
    if (!nf || !nt) return NAN;
    const float a = std::atan2(tx / nt - fx / nf, ty / nt - fy / nf) * 180.0f / (float)M_PI;
    return a < 0 ? a + 360.0f : a;
  }
  // The digits of the drums (linear sheet, s 246-252) whose quads lie at y within [y0, y1] of the
  // origin, left to right; each drum's reading (its window's foot at 266 + 9 d).
  static std::vector<float> drums_at(const std::vector<LegacyQuad>& qs, float y0, float y1) {
    std::vector<std::pair<float, float>> d;
    for (const LegacyQuad& q : qs)
      if (q.s0 >= 245.5f && q.s1 <= 252.5f && q.y0 >= y0 && q.y1 <= y1) d.push_back({q.x0, (q.t0 - 266.0f) / 9.0f});
    std::sort(d.begin(), d.end());
    std::vector<float> out;
    for (auto& p : d) out.push_back(p.second);
    return out;
  }
};

// Clocks at 13:45:30 local: hour hand 412.75 degrees (52.75), minute hand 45.5 minutes (273), second
// hand 180; the chronometer's date on day 364 of the year (13th month of 30 days, day 5) and
// its hours and minutes in font 114.
TEST_F(LegacyReadouts, ClockHandsAndChronometerDigits) {
  mnw.locl_time      = 13 * 3600 + 45 * 60 + 30;
  mnw.locl_date_jan1 = 364;
  for (int type : {166, 167, 172}) {
    const auto qs = pass_quads(type);
    const struct {
      int   kind;
      float deg;
    } hands[] = {{35, 52.75f}, {36, 273.0f}, {37, 180.0f}};
    for (const auto& h : hands) {
      const auto n = needles_of(qs, h.kind);
      ASSERT_EQ(n.size(), 1u) << "type " << type << " kind " << h.kind;
      EXPECT_NEAR(angle_of(n[0]), h.deg, 0.2f) << "type " << type << " kind " << h.kind;
    }
    std::vector<LegacyQuad> date, time;
    for (const LegacyQuad& q : qs)
      if (q.s0 >= 0.5f && q.s1 <= 127.5f && q.t0 >= 260.5f && q.t1 <= 316.5f) (q.y0 > 0 ? date : time).push_back(q);
    if (type != 172) {
      EXPECT_TRUE(date.empty() && time.empty()) << "type " << type << " has no digits";
      continue;
    }
    EXPECT_EQ(read_full(date, 1, 261), "1305") << "day 364: month 13, day 5";
    EXPECT_EQ(read_full(time, 1, 261), "1345");
  }
}

// The hour meter's four drums read the flight hours (tenths of an hour: totl_time / 360) plus the
// aircraft's own offset, 1000 x randrat[length of its path]; the last drum rolls with the tenths.
TEST_F(LegacyReadouts, HourMeterDrums) {
  veh[0].path[0]   = 0;
  const float base = 1000.0f * randrat[0];
  mnw.totl_time    = 360.0f * 12.25f;  // 12.25 tenths
  const float v    = mnw.totl_time / 360.0f + base;
  const auto  d    = drums_at(pass_quads(622), -20.0f, 20.0f);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_NEAR(d[3], std::fmod(v, 10.0f), 0.01f) << "the tenths' drum turns continuously";
  const int whole = (int)v;
  for (int i = 0; i < 3; ++i) {
    const int place = i == 0 ? 1000 : i == 1 ? 100 : 10;
    EXPECT_NEAR(d[(size_t)i], (float)(whole / place % 10), 0.01f) << "drum " << i;
  }
}

// The cabin selector's counters in hundreds of feet: the cabin altitude set (12,000 -> 120) on the
// upper group and the limit altitude (45,000 -> 450) on the lower, the limit held where its density
// is the cabin's less the aircraft's largest pressure difference.
TEST_F(LegacyReadouts, CabinCountersShowHundredsOfFeet) {
  stg.cabin_alt_set_ft     = 12000.0f;
  stg.max_allowable_alt_ft = 45000.0f;
  const float rho0 = con.sl_r_met, P0 = 101325.0f;
  auto        rho  = [](float ft) { return find_standard_rho(env.planet, ft * con.fttomtrs); };
  veh[0].max_press_diff = (rho(12000.0f) - rho(45000.0f)) / rho0 * P0;
  mnw.mx = mnw.my = -10000.0f;  // the pointer far from the knobs
  const auto qs = pass_quads(397);
  EXPECT_NEAR(stg.max_allowable_alt_ft, 45000.0f, 1.0f) << "the limit stays where its density is";
  const auto set = drums_at(qs, 12.0f, 26.0f), limit = drums_at(qs, -6.0f, 8.0f);
  ASSERT_EQ(set.size(), 3u);
  ASSERT_EQ(limit.size(), 3u);
  const float want_set[3] = {1, 2, 0}, want_limit[3] = {4, 5, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(set[(size_t)i], want_set[i], 0.02f) << "set drum " << i;
    EXPECT_NEAR(limit[(size_t)i], want_limit[i], 0.02f) << "limit drum " << i;
  }
}

// The angle-of-attack dial's needle (kind 35) stands at 90 - 6 a degrees, a held to +-30 (the
// angle faded in with the square of the speed below 1 m/s); the tape's window moves with a times
// the speed held to 1 m/s.
TEST_F(LegacyReadouts, AngleOfAttackDialAndTape) {
  const struct {
    float v, alpha, needle;
  } cases[] = {// 10 degrees; a quarter of it at 0.5 m/s; held at +30 (-90, that is 270) and -30 (270)
               {5.0f, 10.0f, 30.0f}, {0.5f, 10.0f, 75.0f}, {5.0f, 40.0f, 270.0f}, {5.0f, -40.0f, 270.0f}};
  for (const auto& c : cases) {
    flt[0].V_msc = c.v, flt[0].alpha = c.alpha;
    const auto n = needles_of(pass_quads(517), 35);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_NEAR(angle_of(n[0]), c.needle, 0.2f) << c.v << " m/s, " << c.alpha << " deg";
  }
  // The tape's ticks (font 110's glyph at x 6, a degree every 10 pixels, each glyph's foot a
  // pixel under its tick, rounded to whole pixels) stand where the reading puts them: tick k at
  // 10 (k - t) from the index, t the angle times the speed held to 1 m/s. 10 degrees at 5 m/s
  // read 10; at 0.5 m/s a quarter of the angle at half the speed reads 1.25. A label every five
  // degrees (three digits left of the ticks): at 10 and 0 the one on the index reads "010", "000".
  const struct {
    float       v, alpha, t;
    const char* on_index;
  } tapes[] = {{5.0f, 10.0f, 10.0f, "010"}, {0.5f, 10.0f, 1.25f, ""}, {5.0f, 0.0f, 0.0f, "000"}};
  for (const auto& c : tapes) {
    flt[0].V_msc = c.v, flt[0].alpha = c.alpha;
    int                     ticks = 0;
    std::vector<LegacyQuad> label;
    for (const LegacyQuad& q : pass_quads(518)) {
      if (q.x0 < 0 && std::fabs((q.y0 + q.y1) / 2) < 3) label.push_back(q);
      if (q.x0 != 6.0f) continue;
      ++ticks;
      EXPECT_NEAR(std::remainder(q.y0 + 1.0f + 10.0f * c.t, 10.0f), 0.0f, 1.01f) << "reading " << c.t << " y " << q.y0;
    }
    EXPECT_GE(ticks, 11) << "reading " << c.t << ": ticks over the window's 116 pixels";
    EXPECT_EQ(read_full(label, 1, 387), c.on_index) << "reading " << c.t;
  }
}

}  // namespace
