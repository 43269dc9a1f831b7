// test_old_tapes.cpp -- the legacy tapes read back from their quads: the
// drums' and strips' windows on the linear sheet, the drum counter's roll,
// and the see-through tape's ticks, labels, shading and index line.

#include "legacy_panel/legacy_test_support.h"

#include <array>

namespace {

// Adds nothing to LegacyGL; it only gives the tape tests a suite name of their own over the same
// GL setup.
class OldTapes : public LegacyGL {};

// Each case fixes the quad and the window of texels it reads. A drum digit is 9 rows high in a
// window of 10, so value v starts at row 266 + 9v: 9.5 gives 266 + 85.5 = 351.5, halfway between
// two digits.
TEST_F(OldTapes, SolidStripsWindowsOnTheLinearSheet) {
  struct Case {
    const char* note;
    int         kind;
    float       value, size;
    std::array<float, 8> q;  // x0 x1 y0 y1 s0 s1 t0 t1
  };
  const Case cases[] = {
      {"drum at 0: rows 266-276", 0, 0, 1, {0.5f, 6.5f, -4.5f, 5.5f, 246, 252, 266, 276}},
      {"drum at 9.5: rows 351.5-361.5", 0, 9.5f, 1, {0.5f, 6.5f, -4.5f, 5.5f, 246, 252, 351.5f, 361.5f}},
      {"drum at size 2", 0, 1, 2, {0.5f, 12.5f, -9.5f, 10.5f, 246, 252, 275, 285}},
      {"compass strip at 90: 36 columns left", 1, 90, 1, {-19.5f, 20.5f, -4.5f, 5.5f, 108, 148, 231, 241}},
      {"heading strip at 10: 12 columns right", 2, 10, 1, {-39.5f, 40.5f, -10.5f, 3.5f, 13, 93, 242, 256}},
      {"another kind: every corner at the half-unit offset", 7, 3, 1, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The size reaches the drawing call through this global, not as an argument, so it must be set
    // before the quads are captured.
    ins_size      = c.size;
    const auto qs = quads_of([&] { OLD_plot_solid_tape(c.kind, 0, 0, c.value); });
    ASSERT_EQ(qs.size(), c.kind > 2 ? 0u : 1u);  // a degenerate quad leaves no polygon
    if (c.kind > 2) continue;
    const LegacyQuad& q = qs[0];
    const float got[8] = {q.x0, q.x1, q.y0, q.y1, q.s0, q.s1, q.t0, q.t1};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], c.q[i], 2e-3) << i;
    // The region's bottom row on the quad's bottom edge.
    for (const FeedbackVertex& v : q.corners) EXPECT_NEAR(v.t, v.y == q.y0 ? q.t0 : q.t1, 2e-3);
  }
}

// A drum takes on the part above 9 of the drum to its right. In 1299.5 the units stand at 9.5, so
// the tens show 9.5 and the hundreds 2.5, while the thousands stay at 1 because 2.5 is below 9. In
// 1239.95 the roll stops at the tens, 3.95.
TEST_F(OldTapes, DrumCounterRollsTheNextDrumInTheLastTenth) {
  struct Case {
    const char*          note;
    float                value;
    int                  drums;
    std::vector<float>   shown;  // left to right
    bool                 minus;
  };
  const Case cases[] = {
      {"1239.95: the tens roll with the units", 1239.95f, 4, {1, 2, 3.95f, 9.95f}, false},
      {"1299.5: tens and hundreds both roll", 1299.5f, 4, {1, 2.5f, 9.5f, 9.5f}, false},
      {"-5 in two drums: the minus left of x", -5, 2, {0, 5}, true},
      {"eight drums: the leftmost two stay empty", 123456, 8, {1, 2, 3, 4, 5, 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const auto qs = quads_of([&] { OLD_plot_solid_tape_group(0, 0, c.value, c.drums); });
    // The minus is one more quad, drawn after the drums. The drums themselves show the magnitude,
    // padded with zeros: -5 gives 0 and 5.
    ASSERT_EQ(qs.size(), c.shown.size() + (c.minus ? 1 : 0));
    // At most six drums are drawn, and they keep to the right of the group. With eight asked for,
    // the first one shown is in place 2, at x = 7 * 2 + 0.5 = 14.5.
    const int first = c.drums > 6 ? c.drums - 6 : 0;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_NEAR(qs[i].t0, 266 + 9 * c.shown[i], 0.05f) << i;
      EXPECT_NEAR(qs[i].x0, 7.0f * (float)(first + (int)i) + 0.5f, 1e-3) << i;
    }
    if (c.minus) {
      const LegacyQuad& m = qs.back();
      EXPECT_FLOAT_EQ(m.x0, -4);
      EXPECT_FLOAT_EQ(m.x1, -1);
      EXPECT_FLOAT_EQ(m.y0, -3);
      EXPECT_FLOAT_EQ(m.y1, 2);
      EXPECT_NEAR(m.s0, 81, 1e-3);
      EXPECT_NEAR(m.t0, 124, 1e-3);
    }
  }
}

// The see-through tape's glyphs, split into ticks and labels (font 110).
struct TapeRead {
  std::vector<float>       ticks;   // each tick's position along the axis
  std::vector<std::string> labels;  // each label's text, in drawing order
  // One entry a label, parallel to labels: its centre along the axis.
  std::vector<float>       label_at;
  std::vector<LegacyQuad>  fills;
};
// Turns captured quads back into text by their texture corner. Font cells are 6 by 11 texels, 21
// to a row, from (1, 387): a quad at (13, 398) is column 2 of row 1, so character 23 of the set.
// The offsets added to x0 and y0 move from a glyph's corner to the centre of the tick or of a
// three-digit label, and hold for size 1 only.
TapeRead read_tape(const std::vector<LegacyQuad>& qs, bool vertical) {
  TapeRead r;
  const std::string& set = legacy_full_set();
  std::vector<std::pair<float, char>> label;  // the open label's glyphs by x
  // Ends the open label, if there is one, so ticks in a row add no empty text. Only a tick or the
  // end of the quads closes a label: two labels with no tick between them would read as one.
  auto close = [&] {
    if (label.empty()) return;
    std::stable_sort(label.begin(), label.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string text;
    for (auto& g : label) text += g.second;
    r.labels.push_back(text);
    label.clear();
  };
  for (const LegacyQuad& q : qs) {
    if (q.s1 - q.s0 < 1) {  // untextured: a fill
      r.fills.push_back(q);
      continue;
    }
    const int  cell = (int)std::lround((q.s0 - 1) / 6) + 21 * (int)std::lround((q.t0 - 387) / 11);
    const char c    = cell >= 0 && cell < (int)set.size() ? set[(size_t)cell] : '?';
    // Either mark counts as a tick, whichever way the tape runs.
    if (c == '_' || c == '|') {
      close();
      r.ticks.push_back(vertical ? q.y0 + 2 : q.x0 + 3);
      continue;
    }
    // A label's first glyph is its leftmost digit.
    if (label.empty()) r.label_at.push_back(vertical ? q.y0 + 5 : q.x0 + 9);
    label.push_back({q.x0, c});
  }
  // The last label may have no tick after it.
  close();
  return r;
}

TEST_F(OldTapes, AirspeedTapeTicksAndLabels) {
  // Airspeed at 123.4: step 2, labels every 10, 2 units a knot, half length 58.
  const auto qs = quads_of([] { OLD_plot_clear_tape(0, 1, -13, 9, 0, 58, -999, 123.4f, 2, 10, 2, 1, 0, 110); });
  const TapeRead r = read_tape(qs, true);
  ASSERT_EQ(r.ticks.size(), 38u);  // 86 to 160
  // The cast truncates toward zero: (86 - 123.4) * 2 + 0.5 = -74.3 becomes -74. The ticks run past
  // the half length of 58 at both ends.
  EXPECT_FLOAT_EQ(r.ticks.front(), (float)(int)((86 - 123.4) * 2 + 0.5));
  EXPECT_FLOAT_EQ(r.ticks.back(), (float)(int)((160 - 123.4) * 2 + 0.5));
  const std::vector<std::string> want = {"090", "100", "110", "120", "130", "140", "150", "160"};
  EXPECT_EQ(r.labels, want);
  // Each label's cells centred on its tick.
  for (size_t i = 0; i < r.labels.size(); ++i)
    EXPECT_FLOAT_EQ(r.label_at[i], (float)(int)((90 + 10 * (int)i - 123.4) * 2 + 0.5)) << r.labels[i];
}

// The cases vary one limit each. With a gap of 10 only the label at 100 goes, being at the centre;
// 95 and 105 are 25 units away and stay. The k form drops the ten thousands. At 1e30 adding a step
// of 1 leaves a float unchanged, so only a cap on the count can end the loop.
TEST_F(OldTapes, LayoutsGapsAndTheKForm) {
  struct Case {
    const char* note;
    float       half, gap, value, step;
    int         every;
    float       upv;
    int         layout;
    std::vector<std::string> labels;
    size_t      ticks;
  };
  const Case cases[] = {
      {"altitude below zero: the lowest tick becomes 0", 58, -999, -3.2f, 1, 5, 10, 1, {"000"}, 5},
      {"layout 2 at -12: labels without sign", 30, -999, -12, 1, 5, 5, 2, {"020", "015", "010", "005"}, 19},
      {"heading at 355: wrapped labels", 40, -999, 355, 5, 10, 5, 0, {"350", "360"}, 5},
      {"label gap 10: ticks stay, labels within 13 go", 58, 10, 100, 1, 5, 5, 1, {"085", "090", "095", "105", "110", "115"}, 31},
      {"12345 reads 2.3k", 1, -999, 12345, 5, 5, 1, 1, {"2.3k", "2.3k", "2.3k", "2.3k", "2.3k", "2.3k", "2.3k"}, 7},
      {"a step of zero draws no ticks", 58, -999, 100, 0, 5, 5, 1, {}, 0},
      {"a huge value ends after its tick count", 58, -999, 1e30f, 1, 0, 1, 1, {}, 1000},
      {"a value that is no number draws nothing", 58, -999, NAN, 1, 1, 1, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const auto qs = quads_of([&] {
      OLD_plot_clear_tape(0, -1, -13, 9, 0, c.half, c.gap, c.value, c.step, c.every, c.upv, c.layout, 0, 110);
    });
    // Layout 0 is the horizontal tape; the others are read along y.
    const TapeRead r = read_tape(qs, c.layout != 0);
    EXPECT_EQ(r.labels, c.labels);
    if (c.ticks < 1000) EXPECT_EQ(r.ticks.size(), c.ticks);
    else EXPECT_LE(r.ticks.size(), 1000u);
  }
}

TEST_F(OldTapes, DrumCounterPastItsRangeStillDrawsItsDrums) {
  for (float v : {1e12f, -INFINITY, NAN}) {
    SCOPED_TRACE(v);
    const auto qs = quads_of([&] { OLD_plot_solid_tape_group(0, 0, v, 2); });
    // NaN is not below zero, so it expects two drums and no minus; negative infinity expects the
    // minus as a third quad.
    ASSERT_EQ(qs.size(), v < 0 ? 3u : 2u);
    for (const LegacyQuad& q : qs) EXPECT_TRUE(std::isfinite(q.t0) && std::isfinite(q.t1));
  }
}

TEST_F(OldTapes, AltitudeBelowZeroPlacesTheZeroTickAndLabel) {
  // -3.2 hundred feet at 10 units a hundred: the 0 tick 32 above, its label from 27.
  const auto qs = quads_of([] { OLD_plot_clear_tape(0, -1, -10, -14, 0, 58, -999, -3.2f, 1, 5, 10, 1, 0, 110); });
  const TapeRead r = read_tape(qs, true);
  ASSERT_FALSE(r.ticks.empty());
  EXPECT_FLOAT_EQ(r.ticks.front(), 32);
  ASSERT_FALSE(r.labels.empty());
  // label_at holds the centre, 5 above the glyph's bottom edge, which is the 27 wanted here.
  EXPECT_FLOAT_EQ(r.label_at.front() - 5, 27);
}

TEST_F(OldTapes, GroundShadingAndIndexLine) {
  flt[0].y_agl_mtr = 10;  // 10 m: 32.8 ft, 1.64 units at 5 a hundred feet
  const auto qs = quads_of([] { OLD_plot_clear_tape(0, 1, -13, 9, 0, 30, -999, 0.33f, 1, 5, 5, 1, 2, 110); });
  const TapeRead r = read_tape(qs, true);
  ASSERT_EQ(r.fills.size(), 2u);
  // The two fills meet at the ground, 1.64 below the origin, and together cover the full length
  // from -30 to 30.
  EXPECT_NEAR(r.fills[0].y0, -30, 1e-3);
  EXPECT_NEAR(r.fills[0].y1, -1.64f, 1e-3);
  EXPECT_NEAR(r.fills[0].x0, -14, 1e-3);
  EXPECT_NEAR(r.fills[0].w(), 19, 1e-3);
  EXPECT_NEAR(r.fills[1].y0, -1.64f, 1e-3);
  EXPECT_NEAR(r.fills[1].y1, 30, 1e-3);
  // The index line across the origin: one line from -12 to 12 (through pixel centres).
  Feedback fb;
  glPushMatrix();
  glTranslatef(OX, OY, 0);
  fb.begin();
  // The same tape with 0 in place of 2 for the shading argument.
  OLD_plot_clear_tape(0, 1, -13, 9, 0, 30, -999, 0.33f, 1, 5, 5, 1, 0, 110);
  fb.end();
  glPopMatrix();
  ASSERT_EQ(fb.lines, 1);
  const FeedbackVertex& a = fb.vertices[(size_t)fb.line_first[0]];
  const FeedbackVertex& b = fb.vertices[(size_t)fb.line_first[0] + 1];
  // The line may be drawn from either end, hence the absolute length here and the smaller x below.
  // Feedback gives window coordinates, so OX is taken off again.
  EXPECT_NEAR(std::fabs(b.x - a.x), 24, 1e-3);
  EXPECT_NEAR(std::min(a.x, b.x) - OX, -12 + 0.5f, 1e-3);
}

}  // namespace
