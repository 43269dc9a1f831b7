// test_old_sheets.cpp -- the default legacy panel sheets against their
// region map (every region carries art), and the primitives against probe
// sheets whose every region is one flat colour: a glyph, a drum, a needle's
// tip and a control image land on the region they are meant to read.

#include "legacy_panel/legacy_test_support.h"

#include "../../tools/legacy_sheet_map.h"
#include "support/png_read.h"

#include <array>
#include <set>
#include <utility>

namespace {

const char* const SHEET_FILES[LS_SHEETS] = {"panel_test_nearest.png", "panel_test_linear.png",
                                            "panel_blend_linear.png", "panel_compass_rose.png",
                                            "panel_HSI_rose.png"};

// Texels of [s0, s1) x [t0, t1) with any ink (alpha above 0).
int inked(const PngPixels& p, int s0, int s1, int t0, int t1) {
  int n = 0;
  for (int t = std::max(t0, 0); t < std::min(t1, p.h); t++)
    for (int s = std::max(s0, 0); s < std::min(s1, p.w); s++)
      n += p.px[((size_t)(p.h - 1 - t) * p.w + s) * 4 + 3] > 0;
  return n;
}

TEST(OldSheets, EveryRegionOfTheDefaultSheetsCarriesArt) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
  const std::string dir = app + "Resources/bitmaps/legacy custom panels/";
  PngPixels         sheets[LS_SHEETS];
  for (int i = 0; i < LS_SHEETS; i++) {
    sheets[i] = png_read_pixels(dir + SHEET_FILES[i]);
    ASSERT_TRUE(sheets[i].ok()) << SHEET_FILES[i];
    EXPECT_EQ(sheets[i].w, i >= LS_COMPASS ? 128 : 512);
  }
  for (const LegacyRegion& r : LEGACY_REGIONS)
    EXPECT_GT(inked(sheets[r.sheet], r.s0, r.s1, r.t0, r.t1), 0) << r.what;
  for (int k = 0; k < OLD_NEEDLE_KINDS; k++) {
    const LegacyNeedle& n = LEGACY_NEEDLES[k];
    EXPECT_GT(inked(sheets[LS_LIN], n.s0, n.s1, n.t0, n.t1), 0) << "needle kind " << k;
  }
  // The lit sheets are the same regions in their own ink.
  const PngPixels near_lit = png_read_pixels(dir + "panel_test_nearest_LIT.png");
  const PngPixels lin_lit  = png_read_pixels(dir + "panel_test_linear_LIT.png");
  ASSERT_TRUE(near_lit.ok() && lin_lit.ok());
  EXPECT_GT(inked(near_lit, 1, 127, 387, 442), 100);  // font 110
  EXPECT_GT(inked(lin_lit, 246, 252, 257, 375), 100);  // the drum
  // The blend sheet's window is clear in its middle, framed around it.
  EXPECT_EQ(inked(sheets[LS_BLEND], 186, 326, 10, 30), 0);
  EXPECT_EQ(inked(sheets[LS_BLEND], 176, 336, 0, 3), 160 * 3);
}

// The art the engine and airspeed gauges, the gear lamps, the magneto keys
// and the annunciators read, texel by texel on the default day sheet.
TEST(OldSheets, GaugePiecesLampsKeysAndLegendsCarryTheirArt) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
  const std::string dir   = app + "Resources/bitmaps/legacy custom panels/";
  const PngPixels   near_ = png_read_pixels(dir + "panel_test_nearest.png");
  const PngPixels   lin   = png_read_pixels(dir + "panel_test_linear.png");
  ASSERT_TRUE(near_.ok() && lin.ok());
  auto px = [](const PngPixels& p, int s, int t) {
    const uint8_t* q = &p.px[((size_t)(p.h - 1 - t) * p.w + s) * 4];
    return std::array<int, 4>{q[0], q[1], q[2], q[3]};
  };
  auto white = [](std::array<int, 4> c) { return c[0] > 240 && c[1] > 240 && c[2] > 240 && c[3] == 255; };
  // Tick bars (major at s 330-333, minor at 338-341, t 98-108) and the tape
  // bar's texel: plain white ink that the gauge's colour tints.
  for (int t = 98; t < 108; ++t)
    for (int s : {330, 332, 338, 340}) EXPECT_TRUE(white(px(lin, s, t))) << s << ", " << t;
  EXPECT_FALSE(white(px(lin, 334, 103))) << "nothing between the bars";
  EXPECT_TRUE(white(px(near_, 85, 103)));
  // The unit patch: "KNOTS", five letters of three columns with a clear
  // column after each; the K's stem and the T's bar.
  int letter_columns = 0;
  for (int s = 26; s < 46; ++s) {
    bool ink = false;
    for (int t = 114; t < 122; ++t) ink |= white(px(lin, s, t));
    letter_columns += ink;
  }
  EXPECT_EQ(letter_columns, 15);
  // Lamps by state: type 82's red (state 0, t 360-368) over green (state 1,
  // t 353-361), type 84's 15 rows lower.
  auto red   = [](std::array<int, 4> c) { return c[0] > 200 && c[1] < 80 && c[2] < 80; };
  auto green = [](std::array<int, 4> c) { return c[1] > 200 && c[0] < 100 && c[2] < 120; };
  auto amber = [](std::array<int, 4> c) { return c[0] > 200 && c[1] > 140 && c[1] < 210 && c[2] < 80; };
  EXPECT_TRUE(red(px(near_, 164, 364)));
  EXPECT_TRUE(green(px(near_, 164, 356)));
  EXPECT_TRUE(red(px(near_, 164, 349)));
  EXPECT_TRUE(green(px(near_, 164, 341)));
  // Magneto keys: the light end of the key points left at off (state 0), up
  // at left (2), right at start (4); each cell 16 texels, 15 apart.
  struct Key {
    int state, ds, dt;
  };
  for (const Key& k : {Key{0, -4, 0}, Key{2, 0, 4}, Key{4, 4, 0}}) {
    const int cs = 15 * k.state + 8, ct = 205;
    EXPECT_TRUE(white(px(near_, cs + k.ds, ct + k.dt))) << "state " << k.state;
    EXPECT_FALSE(white(px(near_, cs - k.ds, ct - k.dt))) << "state " << k.state << ": the key's other end is dark";
  }
  // Annunciators: 18 lenses, 10 rows a type from 377 at the top, red for
  // the master warning, GPWS, autopilot disconnect and fire, amber for the
  // rest; each carries a dark legend. The stall light's cell (s 449-473,
  // t 207-221) lies over the oil-pressure lens (t 211-221) and is drawn
  // after it; the autopilot's mode-11 column (from s 481) over the lowest
  // lenses: the colour is counted left of it.
  for (int i = 0; i < 18; ++i) {
    const int type = 377 + i, t0 = 341 - 10 * i;
    if (type == 390) continue;
    const bool warning = type == 378 || type == 380 || type == 381 || type == 394;
    int dark = 0, lens = 0;
    for (int t = t0 + 1; t < t0 + 9; ++t)
      for (int s = 451; s < 480; ++s) {
        const auto c = px(near_, s, t);
        dark += c[0] < 60 && c[1] < 60 && c[3] == 255;
        lens += warning ? red(c) : amber(c);
      }
    EXPECT_GT(lens, 100) << "type " << type << (warning ? ": red" : ": amber");
    EXPECT_GT(dark, 12) << "type " << type << " has its legend";
  }
}

// Regions that share texels are the ones the cell table itself lays over
// each other (two instruments' cells on the same texels) and font 118's
// block, which lies under the switch cells: no legacy instrument draws in
// font 118, so the cells win. Any other overlap is a mistake of the map.
TEST(OldSheets, RegionsOverlapOnlyWhereAccepted) {
  const std::set<std::pair<std::string, std::string>> accepted = {
      {"font 118 (under the switch cells)", "switches and buttons, first row (types 1-3, 30-33, 67-70, 76, 90-95, 616)"},
      {"font 118 (under the switch cells)", "switches and buttons, second row (types 4-5, 11-12, 21, 36-44, 60-65, 74, 94)"},
      {"font 118 (under the switch cells)", "DME source lights (types 256, 257)"},
      {"font 118 (under the switch cells)", "autopilot annunciators and engage buttons, modes -1 to 6"},
      {"font 118 (under the switch cells)", "course deviation pieces (types 581-588)"},
      // The cell table's own: DME digits from 5 on the starters' cells, the
      // third DME source light under the auto-throttle HM button and the
      // course-deviation pieces, the gear lights beside both, the last
      // annunciators under the wing-levelling buttons and the stall light,
      // the auto-throttle annunciator's top row under the AOA cue.
      {"starters (types 87, 88)", "DME digits (types 193-197)"},
      {"DME source lights (types 256, 257)", "autopilot annunciators and engage buttons, modes -1 to 6"},
      {"DME source lights (types 256, 257)", "course deviation pieces (types 581-588)"},
      {"gear lights (type 264)", "autopilot annunciators and engage buttons, modes -1 to 6"},
      {"gear lights (type 264)", "course deviation pieces (types 581-588)"},
      {"annunciators (types 377-394)", "autopilot annunciators and engage buttons, mode 11"},
      {"annunciators (types 377-394)", "stall light (type 621)"},
      {"autopilot annunciators and engage buttons, modes -1 to 6", "angle-of-attack cue (type 519)"},
      // The engine tape's bar reads one texel of a DME source light's cell,
      // drawn plain over it.
      {"font 118 (under the switch cells)", "engine tape bar texel (85, 103)"},
      {"DME source lights (types 256, 257)", "engine tape bar texel (85, 103)"},
      // The transponder's selector rows lie over each other, the selector
      // knobs and the RMI selectors; its reply lamp under the gear lights.
      {"selector knobs (types 6-7, 16-27, 34-35, 46-59)", "transponder mode selector BC (type 201)"},
      {"selector knobs (types 6-7, 16-27, 34-35, 46-59)", "transponder mode selector HMs (type 203)"},
      {"RMI selectors, states 0 and 1 (types 611-613)", "transponder mode selector BC (type 201)"},
      {"gear and clutch lights (types 81, 82, 84)", "transponder reply lamp (types 200-203)"},
      {"transponder mode selector GA (type 200)", "transponder mode selector BC (type 201)"},
      {"transponder mode selector GA (type 200)", "transponder mode selector HM (type 202)"},
  };
  std::set<std::pair<std::string, std::string>> found;
  for (size_t i = 0; i < LEGACY_REGION_COUNT; i++)
    for (size_t j = i + 1; j < LEGACY_REGION_COUNT; j++) {
      const LegacyRegion &a = LEGACY_REGIONS[i], &b = LEGACY_REGIONS[j];
      if (a.sheet == b.sheet && a.s0 < b.s1 && b.s0 < a.s1 && a.t0 < b.t1 && b.t0 < a.t1) found.insert({a.what, b.what});
    }
  // The needles of the linear sheet overlap nothing.
  for (int k = 0; k < OLD_NEEDLE_KINDS; k++) {
    const LegacyNeedle& n = LEGACY_NEEDLES[k];
    for (const LegacyRegion& r : LEGACY_REGIONS)
      if (r.sheet == LS_LIN && n.s0 < r.s1 && r.s0 < n.s1 && n.t0 < r.t1 && r.t0 < n.t1)
        found.insert({"needle kind " + std::to_string(k), r.what});
    for (int m = k + 1; m < OLD_NEEDLE_KINDS; m++) {
      const LegacyNeedle& o = LEGACY_NEEDLES[m];
      if (n.s0 < o.s1 && o.s0 < n.s1 && n.t0 < o.t1 && o.t0 < n.t1)
        found.insert({"needle kind " + std::to_string(k), "needle kind " + std::to_string(m)});
    }
  }
  EXPECT_EQ(found, accepted);
}

// The probe colour of region i (as the sheet tool's probe set).
unsigned probe_colour(size_t i) { return legacy_region_probe(i); }

class OldProbe : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    // Each sheet: its regions in their own colours, the last one on top.
    load_legacy_probe_sheets();
    mnw.win_x = 300, mnw.win_y = 300;
  }
  static unsigned region_colour(const char* what) {
    for (size_t i = 0; i < LEGACY_REGION_COUNT; i++)
      if (std::string(LEGACY_REGIONS[i].what) == what) return probe_colour(i);
    ADD_FAILURE() << "no region " << what;
    return 0;
  }
};

TEST_F(OldProbe, PrimitivesReadTheirRegions) {
  glClear(GL_COLOR_BUFFER_BIT);
  // A glyph of font 110 at size 3, a drum, a needle and a control image,
  // each read at a pixel well inside what it drew.
  ins_size = 3;
  OLD_OGL_string(0, -100, 0, "A", 10000, 110);  // cell from (-100, -2), 18 x 33
  ins_size = 2;
  OLD_plot_solid_tape(0, 0, 0, 4);             // quad (0.5, -9.5) to (12.5, 10.5)
  ins_size = 1;
  OLD_plot_INS_needle(100, 0, 90, 0);           // turned to point right from (100, 0)
  ins_type = 68;
  ins_size = 2;
  OLD_plot_INS_handle(-100, 100, 0);            // 60 x 60 about (-100, 100)
  struct Probe {
    const char* note;
    int         x, y;
    unsigned    want;
  };
  const Probe probes[] = {
      {"glyph", 300 - 100 + 9, 300 - 2 + 16, region_colour("font 110")},
      {"drum", 300 + 6, 300, region_colour("solid tape kind 0, the digit drum")},
      {"needle tip", 300 + 100 + 60, 300, 0x010080u},
      {"handle cell", 300 - 100, 300 + 100, region_colour("switches and buttons, first row (types 1-3, 30-33, 67-70, 76, 90-95, 616)")},
  };
  for (const Probe& p : probes) {
    const unsigned got = pixel_at(p.x, p.y);
    EXPECT_EQ(got, p.want) << p.note << std::hex << " got " << got << " want " << p.want;
  }
}

}  // namespace
