// The GPS/NAV/COM unit (type 660) drawn from colour-coded fixture layers:
// every frame, glyph, symbol, page picture and digit cell is a flat colour
// naming it, so a pixel read back tells which cell was drawn where. Its
// controls are worked with the mouse records as a frame leaves them, and
// through injected window events in a full panel pass.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "avionics/p_gns430.h"
#include "core/hl_math_fun.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"
#include "support/ksbd_airport.h"

namespace gns430_test {

constexpr int   SLOT = 3;
constexpr float WX = 400.0f, WY = 400.0f;  // the slot centre

// Colour tags of the fixture's cells: red names the kind, green and blue
// the cell.
enum Tag : unsigned {
  TAG_BUTTON = 0x10,  // layer 0 frame, blue the frame
  TAG_SCREEN = 0x20,  // layer 1 frame 0 to 5, blue the frame
  TAG_GLYPH  = 0x30,  // layer 1 glyph, green the row, blue the code
  TAG_SYMBOL = 0x40,  // layer 1 symbol, blue (x - 292) / 16
  TAG_PAGE   = 0x50,  // layer 2 picture, green the row, blue the column
  TAG_DIGIT  = 0x60,  // layer 3 digit cell, green the row, blue the column
};
unsigned tag(unsigned t, unsigned g, unsigned b) { return t << 16 | g << 8 | b; }

// Layer 1: 576 x 64 visible in a 1024 x 64 texture; glyphs 4 x 6 from x 292
// (rows 0 and 1), symbols 16 x 12 at y 48.
unsigned layer1(int x, int y) {
  if (x >= 292 && x < 292 + 53 * 4 && y < 12) return tag(TAG_GLYPH, (unsigned)(y / 6), (unsigned)((x - 292) / 4));
  if (x >= 292 && y >= 48 && y < 60) return tag(TAG_SYMBOL, 0, (unsigned)((x - 292) / 16));
  if (x < 288) return tag(TAG_SCREEN, 0, (unsigned)(x / 96));
  return tag(TAG_SCREEN, 0, 0xFF);
}
// Layer 3: digit cells of 4 x 7 texels, 16 columns by 8 rows.
constexpr int DIG_W = 4, DIG_H = 7;

// A cell read back: its tag, green and blue.
struct Seen {
  unsigned t, g, b;
  bool     operator==(const Seen& o) const { return t == o.t && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << std::hex << "{" << s.t << "," << s.g << "," << s.b << "}" << std::dec;
}
Seen seen_at(int x, int y) {
  const unsigned c = pixel_at(x, y);
  return {c >> 16, (c >> 8) & 0xFF, c & 0xFF};
}

// Digit cell names for the expectations.
constexpr int LZ = NUM_lead_zero, DOT = NUM_period, DASH = NUM_dash;

class Gns430 : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    if (HasFatalFailure()) return;
    load_image(647 + SLOT, 32 * 8, 16, [](int x, int) { return tag(TAG_BUTTON, 0, (unsigned)(x / 8)); });
    load_image(947 + SLOT, 576, 64, layer1);
    load_image(1247 + SLOT, 432, 186,
               [](int x, int y) { return tag(TAG_PAGE, (unsigned)(y / 62), (unsigned)(x / 72)); });
    load_image(1547 + SLOT, 16 * DIG_W, 8 * DIG_H,
               [](int x, int y) { return tag(TAG_DIGIT, (unsigned)(y / DIG_H), (unsigned)(x / DIG_W)); });
    ren.current_alpha   = 1.0f;
    con.planet_deg_mtrs = 111120.0f;  // Earth's, as the planet set-up gives it
    GNS_reset_units();
    mnw.totl_time = 100.0f;
    mnw.puff1     = 0;
    tune_test_radios();
    std::memset(nav.nav_id[NAV_GPS], 0, sizeof nav.nav_id[NAV_GPS]);
    nav.gps_apt_index = 0;
    size_             = 1.0f;
  }

  // The context of the test slot, powered or not.
  void context(int avio = 1) {
    context_for(SLOT, 660, size_, WX, WY);
    ins_avio = avio;
  }
  // One frame of 'unit' with the mouse at instrument point (x, y), clicked
  // or held there; a cleared window first.
  void frame(int unit = 0, int avio = 1, float x = 1000.0f, float y = 1000.0f, bool click = false, bool held = false) {
    glClear(GL_COLOR_BUFFER_BIT);
    context(avio);
    set_panel_mouse(PanelMouse{x * size_, y * size_, click ? 1 : 0, (held || click) ? 1 : 0, 0}, WX, WY);
    update_430(unit);
    mnw.mouse_clicked = mnw.now_dragging = 0;
  }
  void click(float x, float y, int unit = 0, int avio = 1) { frame(unit, avio, x, y, true); }

  // The window pixel of instrument point (x, y).
  int px(float x) const { return (int)std::lround(WX + x * size_); }
  int py(float y) const { return (int)std::lround(WY + y * size_); }
  Seen at(float x, float y) const { return seen_at(px(x), py(y)); }

  // The digit cells of a field of 'count' cells at instrument point (x, y).
  std::vector<Seen> field(float x, float y, int count, int from = 0) const {
    std::vector<Seen> out;
    const float       w = DIG_W * size_;
    const int         x0 = intround(WX + x * size_), y0 = intround(WY + y * size_);
    for (int i = from; i < from + count; ++i)
      out.push_back(seen_at((int)(x0 + w * i + w / 2), (int)(y0 - 3 * size_ + DIG_H * size_ / 2)));
    return out;
  }
  // Digit cells of row 'row' for the expected columns.
  static std::vector<Seen> digits(std::initializer_list<int> cols, unsigned row) {
    std::vector<Seen> out;
    for (int c : cols) out.push_back({TAG_DIGIT, row, (unsigned)c});
    return out;
  }
  // The glyph codes of a text of 'count' characters at (x, y).
  // Sampled in the glyph's upper part: a cursor may overlap the lower.
  std::vector<Seen> text(float x, float y, int count) const {
    std::vector<Seen> out;
    const int         x0 = intround(WX + x * size_), y0 = intround(WY + y * size_);
    for (int i = 0; i < count; ++i)
      out.push_back(seen_at((int)(x0 + 4 * size_ * i + 2 * size_), (int)(y0 + 4 * size_)));
    return out;
  }
  static std::vector<Seen> glyphs(const std::string& s, unsigned row = 1) {
    std::vector<Seen> out;
    for (char c : s) out.push_back({TAG_GLYPH, row, (unsigned)GNS_glyph_code(c)});
    return out;
  }
  // A running unit on 'mode' and 'page' (buttons and knobs only).
  void go_to(int mode, int page) {
    const float button_x[5] = {2, 42, 58, 73, 73};
    const float button_y[5] = {-33, -33, 13, 0, 0};
    click(button_x[mode], button_y[mode]);
    if (mode == GNS_WPT_GROUP) click(71 + 10, -29 + 10);  // the ring: group 3 -> 4
    for (int p = 1; p < page; ++p) click(71 + 2, -29 + 2);  // inner knob up
    ASSERT_EQ(GNS_unit(0).main_mode, mode);
    ASSERT_EQ(GNS_unit(0).page, page);
  }
  // 'id' entered on the direct-to screen and looked up in a pulse frame.
  void direct_to(const char* id) {
    std::strcpy(nav.nav_id[NAV_GPS], id);
    go_to(GNS_DIRECT_TO, 1);
    mnw.puff1 = 1;
    frame();
    mnw.puff1 = 0;
  }
  // An airport of 'id' at 'lat', 'lon' (one runway there), appended.
  static int add_airport(const char* id, float lat, float lon, int type = 1) {
    vec_apt_struct a{};
    std::strncpy(a.apt_id, id, 4);
    a.apt_type = (uint8_t)type;
    a.apt_name = std::string("Field ") + id;
    vec_rwy_struct r{};
    r.lat = lat, r.lon = lon;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    return (int)vec_apt.size() - 1;
  }

  float size_ = 1.0f;
};

// ---------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------

TEST_F(Gns430, NumericFieldsTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float             v;
    int               k, d;
    std::vector<int>  cells;  // from the first digit; a dash is checked apart
    bool              dash;
    const char*       note;
  } cases[] = {
      {121.5f, 3, 2, {1, 2, 1, DOT, 5, 0}, false, "three digits, two decimals"},
      {0.05f, 3, 2, {LZ, LZ, LZ, DOT, LZ, 5}, false, "lead-zero cells in the decimals too"},
      {1234.0f, 3, 0, {2, 3, 4}, false, "the lowest three digits"},
      {1034.0f, 3, 0, {0, 3, 4}, false, "a zero inside the number is a digit"},
      {-33.5f, 3, 3, {LZ, 3, 3, DOT, 5, 0, 0}, true, "a dash left of the first digit"},
      {0.0f, 2, 0, {LZ, LZ}, false, "zero: lead-zero cells only"},
      // 1e30 as a float is 1000000015047466219876688855040.
      {1.0e30f, 5, 0, {5, 5, 0, 4, 0}, false, "huge: the value's lowest digits, no overflow"},
      // 123456789012 as a float is 123456790528.
      {123456789012.0f, 4, 0, {0, 5, 2, 8}, false, "beyond the int range"},
      {nan, 3, 0, {LZ, LZ, LZ}, false, "NaN: lead-zero cells"},
      {inf, 3, 1, {LZ, LZ, LZ, DOT, LZ}, false, "infinity: lead-zero cells"},
  };
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    context();
    g_num(c.v, -40, 0, c.k, c.d, 2);
    std::vector<Seen> want;
    for (int cell : c.cells) want.push_back({TAG_DIGIT, 2, (unsigned)cell});
    EXPECT_EQ(field(-40, 0, (int)c.cells.size()), want) << c.note;
    const Seen left = field(-40, 0, 1, -1)[0];
    if (c.dash)
      EXPECT_EQ(left, (Seen{TAG_DIGIT, 2, (unsigned)DASH})) << c.note;
    else
      EXPECT_EQ(left.t, 0u) << c.note << ": nothing left of the field";
  }
}

TEST_F(Gns430, TextCellsAndButtons) {
  // Lower case as upper case; a character outside the table the blank cell,
  // still 4 units wide; row 0 and 1 styles.
  context();
  g_str(-30, 0, "aZ#9", 1);
  g_str(-30, 10, "k", 0);
  EXPECT_EQ(text(-30, 0, 4), (std::vector<Seen>{{TAG_GLYPH, 1, 11}, {TAG_GLYPH, 1, 36}, {TAG_GLYPH, 1, 0}, {TAG_GLYPH, 1, 10}}));
  EXPECT_EQ(text(-30, 10, 1)[0], (Seen{TAG_GLYPH, 0, 21}));
  // The punctuation the pages use.
  EXPECT_EQ(GNS_glyph_code('_'), 41);
  EXPECT_EQ(GNS_glyph_code('.'), 47);
  EXPECT_EQ(GNS_glyph_code('*'), 52);

  // A button shows its held frame and answers the click; in the 3-D cockpit
  // pass it is drawn idle and never answers.
  set_panel_mouse(PanelMouse{0, 0, 1, 1, 0}, WX, WY);
  EXPECT_EQ(g_but(0, 0, 6), 1);
  EXPECT_EQ(at(0, 0), (Seen{TAG_BUTTON, 0, 7}));
  is_3dc = 1;
  EXPECT_EQ(g_but(0, 0, 6), 0);
  EXPECT_EQ(at(0, 0), (Seen{TAG_BUTTON, 0, 6}));
  is_3dc = 0;
  // The box is 16 units: at 8 from the centre still, at 9 not.
  set_panel_mouse(PanelMouse{8, -8, 1, 1, 0}, WX, WY);
  EXPECT_EQ(g_but(0, 0, 6), 1);
  set_panel_mouse(PanelMouse{9, 0, 1, 1, 0}, WX, WY);
  EXPECT_EQ(g_but(0, 0, 6), 0);
  mnw.mouse_clicked = mnw.now_dragging = 0;
}

TEST_F(Gns430, HotspotOutlinesShowWithTheMouseElsewhere) {
  msc.show_hotspots = 1;
  frame(0, 0);
  // The COM flip-flop's box (-62, 13) to (-46, 29): its left edge column.
  EXPECT_NE(pixel_at(px(-62) , py(21)), 0u);
  msc.show_hotspots = 0;
}

// ---------------------------------------------------------------------------
// Power, buttons and knobs
// ---------------------------------------------------------------------------

TEST_F(Gns430, FlipFlopsWorkUnpoweredAndEachUnitItsRadios) {
  nav.Cfreq[0] = 11800, nav.CfreqSTDBY[0] = 12150;
  click(-54, 21, 0, 0);
  EXPECT_EQ(nav.Cfreq[0], 12150);
  click(-54, 21, 0, 0);
  EXPECT_EQ(nav.Cfreq[0], 11800) << "twice restores both";
  EXPECT_EQ(nav.CfreqSTDBY[0], 12150);
  EXPECT_EQ(at(-54, 34), (Seen{TAG_BUTTON, 0, 27})) << "the power knob's off frame";
  EXPECT_EQ(at(10, 10).t, 0u) << "the screen stays dark";

  // The second unit flips COM2 and NAV2; a third shares its state.
  nav.Nfreq[1] = 11000, nav.NfreqSTDBY[1] = 11500;
  click(-54, 0, 1);
  EXPECT_EQ(nav.Nfreq[1], 11500);
  EXPECT_EQ(nav.Nfreq[0], 11170);
  click(2, -33, 1);  // unit 1 to screen 0
  EXPECT_EQ(GNS_unit(1).main_mode, GNS_PICTURE_0);
  EXPECT_EQ(GNS_unit(0).main_mode, GNS_NAV_GROUP);
  click(-54, 21, 7);  // any unit past the first is the second
  EXPECT_EQ(nav.Cfreq[1], 12100);
  EXPECT_EQ(GNS_unit(7).main_mode, GNS_PICTURE_0);
}

TEST_F(Gns430, StartUpFiveSecondsAfterTheLastUnpoweredFrame) {
  frame(0, 1);
  EXPECT_EQ(at(-40, 30), (Seen{TAG_SCREEN, 0, 1})) << "powered from the first frame: no start-up";
  mnw.totl_time = 200.0f;
  frame(0, 0);
  mnw.totl_time = 204.9f;
  frame(0, 1);
  EXPECT_EQ(at(-40, 30), (Seen{TAG_SCREEN, 0, 0})) << "start-up picture";
  EXPECT_EQ(at(-54, 34), (Seen{TAG_BUTTON, 0, 28}));
  click(-71 + 10, -29 + 10);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100) << "no tuning while starting";
  click(-54, 21);
  EXPECT_EQ(nav.Cfreq[0], 12100);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);
  nav.CfreqSTDBY[0] = 12000;
  click(-54, 21);
  EXPECT_EQ(nav.Cfreq[0], 12000) << "the flip-flop works while starting";
  mnw.totl_time = 205.0f;
  frame(0, 1);
  EXPECT_EQ(at(-40, 30), (Seen{TAG_SCREEN, 0, 1})) << "running with the COM cursor";
  EXPECT_EQ(field(-47, 22, 6), digits({1, 2, 0, DOT, 0, 0}, 7));
  EXPECT_EQ(field(-47, 15, 6), digits({1, 2, 1, DOT, 0, 0}, 5));
  EXPECT_EQ(field(-47, -6, 6), digits({1, 1, 1, DOT, 7, 0}, 3));
}

TEST_F(Gns430, LeftKnobsCentrePushBoxAndTuning) {
  frame();
  // Outer ring up: the MHz; inner square up: one channel.
  click(-71 + 10, -29 + 10);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12200);
  click(-71 + 4, -29 + 4);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12202);
  click(-71 - 4, -29 - 3);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12200) << "lower-left half steps down";
  // Exactly on the centre: the push box only.
  click(-71, -29);
  frame();
  EXPECT_EQ(GNS_unit(0).nc_mode, GNS_TUNE_NAV);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12200);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11170);
  EXPECT_EQ(at(-40, 30), (Seen{TAG_SCREEN, 0, 2})) << "the NAV cursor screen";
  EXPECT_EQ(field(-47, -6, 1)[0].g, 5u) << "the NAV standby in the tuning style";
  // Elsewhere in the push box: toggles and steps the newly chosen standby.
  click(-71 + 2, -29 + 1);
  EXPECT_EQ(GNS_unit(0).nc_mode, GNS_TUNE_COM);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12202);
  // The cursor: small-knob arrows over the inner square, large over the ring.
  frame(0, 1, -71 + 4, -29 + 4);
  EXPECT_EQ(mnw.cursor_type, 3);
  frame(0, 1, -71 + 12, -29 + 12);
  EXPECT_EQ(mnw.cursor_type, 5);
  // Holding the knob does not turn it.
  frame(0, 1, -71 + 12, -29 + 12, false, true);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12202);
}

TEST_F(Gns430, ScreensAndPagesFromTheRightKnobs) {
  const struct {
    int         mode, page;  // before
    float       dx, dy;      // click offset from the knob centre
    int         want_mode, want_page;
    const char* note;
  } cases[] = {
      {0, 1, 10, 10, 3, 1, "screen 0, ring up: group 3"},
      {0, 1, -10, -10, 3, 1, "screen 0, ring down: group 3"},
      {1, 1, 10, 10, 4, 1, "screen 1, ring up: group 4"},
      {1, 1, -10, -10, 4, 1, "screen 1, ring down: group 4"},
      {3, 5, 10, 10, 4, 5, "group 3 page 5: group 4 page 5"},
      {4, 5, -10, -10, 3, 5, "and back"},
      {3, 6, 2, 2, 3, 6, "page 6 is the last"},
      {3, 1, -2, -2, 3, 1, "page 1 the first"},
      {0, 1, 2, 2, 0, 1, "picture screens have one page"},
  };
  for (const auto& c : cases) {
    GNS_reset_units();
    if (c.mode == 0) click(2, -33);
    if (c.mode == 1) click(42, -33);
    if (c.mode == 4) click(71 + 10, -29 + 10);
    for (int p = 1; p < c.page; ++p) click(71 + 2, -29 + 2);
    ASSERT_EQ(GNS_unit(0).main_mode, c.mode) << c.note;
    ASSERT_EQ(GNS_unit(0).page, c.page) << c.note;
    click(71 + c.dx, -29 + c.dy);
    EXPECT_EQ(GNS_unit(0).main_mode, c.want_mode) << c.note;
    EXPECT_EQ(GNS_unit(0).page, c.want_page) << c.note;
  }
  // The range rocker: held halves show their frames, clicks step 0 to 5.
  frame(0, 1, 56, 26, false, true);
  EXPECT_EQ(at(66, 26 + 7), (Seen{TAG_BUTTON, 0, 19}));
  for (int i = 0; i < 4; ++i) click(76, 26);
  EXPECT_EQ(GNS_unit(0).g_zoom, 5);
  for (int i = 0; i < 8; ++i) click(56, 26);
  EXPECT_EQ(GNS_unit(0).g_zoom, 0);
}

TEST_F(Gns430, DirectToEntrySteps) {
  std::strcpy(nav.nav_id[NAV_GPS], "KZS");
  go_to(GNS_DIRECT_TO, 1);
  EXPECT_EQ(std::string(nav.nav_id[NAV_GPS]), "KZS") << "a letter under the cursor stays";
  click(71 + 2, -29 + 2);  // place 1 up: K -> L
  EXPECT_EQ(nav.nav_id[NAV_GPS][0], 'L');
  click(71 + 10, -29 + 10);  // cursor to place 2 ('Z')
  click(71 + 2, -29 + 2);
  EXPECT_EQ(nav.nav_id[NAV_GPS][1], ' ') << "'Z' up gives a space";
  click(71 - 2, -29 - 2);
  EXPECT_EQ(nav.nav_id[NAV_GPS][1], 'Z') << "a space down gives 'Z'";
  click(71 + 10, -29 + 10);  // place 3
  click(71 + 10, -29 + 10);  // place 4: the terminator becomes '0' at once
  EXPECT_EQ(GNS_unit(0).scroll_char, 4);
  EXPECT_EQ(std::string(nav.nav_id[NAV_GPS]), "LZS0");
  click(71 + 10, -29 + 10);
  EXPECT_EQ(GNS_unit(0).scroll_char, 1) << "right of place 4 wraps to 1";
  click(71 - 10, -29 - 10);
  EXPECT_EQ(GNS_unit(0).scroll_char, 4) << "left of place 1 wraps to 4";
  // A '-' under the cursor becomes a space; character 4 is always cut.
  std::strcpy(nav.nav_id[NAV_GPS], "AB-DEFG");
  click(71 - 10, -29 - 10);
  EXPECT_EQ(std::string(nav.nav_id[NAV_GPS]), "AB D");
  // The identifier and the cursor under place 3.
  frame();
  EXPECT_EQ(text(-20, 20, 4), glyphs("AB D"));
  EXPECT_EQ(text(-24 + 4 * 3, 18, 1), glyphs("_"));
  EXPECT_EQ(nav.gps_type, GPS_KIND_APT);
  // The ring leaves mode 2 only through a button.
  click(73, 0);
  EXPECT_EQ(GNS_unit(0).main_mode, GNS_NAV_GROUP);
}

// ---------------------------------------------------------------------------
// Destination data and pages
// ---------------------------------------------------------------------------

TEST_F(Gns430, NavigationPageAndDirectToKeepsTheMeasuredDestination) {
  const int ksbd = add_airport("KSBD", 34.0954f, -117.2349f);
  add_airport("KXYZ", 35.0f, -118.0f);
  vec_apt[0].apt_name = "San Bernardino International";  // longer than 17
  nav.gps_apt_index   = ksbd;
  nav.dme_dist_nm[NAV_GPS]  = 12.3f;
  nav.act_crs_mag[NAV_GPS]  = 90.0f;
  nav.hdef_dots[NAV_GPS][0] = -2.5f;
  flt[0].V_msc  = 100.0f / con.msctokts;
  flt[0].h_path = 80.0f, env.mag_var = -370.0f;  // track 70 after one wrap
  frame();
  EXPECT_EQ(text(-20, 12, 17), glyphs("San Bernardino In"));
  EXPECT_NE(text(-20 + 17 * 4, 12, 1)[0], glyphs("t")[0]) << "cut to 17 characters";
  EXPECT_EQ(seen_at(px(-21.5f) + 2, py(25) + 4), glyphs("O")[0]) << "\"O\" at -21.5, from the nearest pixel";
  EXPECT_EQ(field(-18, -3, 4), digits({LZ, LZ, 1, 2}, 0));
  EXPECT_EQ(field(-18, -12, 4), digits({LZ, 1, 0, 0}, 0));
  EXPECT_EQ(field(7, -3, 3), digits({LZ, 9, 0}, 0));
  EXPECT_EQ(field(7, -12, 3), digits({LZ, 7, 0}, 0));
  EXPECT_EQ(field(29, -12, 3), digits({LZ, LZ, 7}, 0)) << "12.3 nm at 100 kt: 7.38 min";

  // Direct-to "KXYZ": the pages describe the new airport, the GPS channel's
  // distance and course stay.
  direct_to("KXYZ");
  EXPECT_EQ(nav.gps_apt_index, 1);
  click(73, 0);
  EXPECT_EQ(text(-20, 12, 10), glyphs("Field KXYZ"));
  EXPECT_EQ(field(-18, -3, 4), digits({LZ, LZ, 1, 2}, 0));
  EXPECT_EQ(field(7, -3, 3), digits({LZ, 9, 0}, 0));
  // An unknown identifier keeps the destination.
  direct_to("QQQQ");
  EXPECT_EQ(nav.gps_apt_index, 1);
}

// The track wrap ends for any angle: taken at once, 360 kept as 360.
TEST_F(Gns430, TrackOfAnyAngle) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float            h_path, mag_var;
    std::vector<int> track;  // field 3.0 at (7, -12)
    const char*      note;
  } cases[] = {
      {1.0e30f, 0.0f, {1, 2, 0}, "1e30 (as a float ...855040) lies 120 past a whole turn"},
      {350.0f, 10.0f, {3, 6, 0}, "360 stays 360"},
      {-30.0f, -320.0f, {LZ, 1, 0}, "a turn up"},
      {730.0f, 0.0f, {LZ, 1, 0}, "two turns down"},
      {nan, 0.0f, {LZ, LZ, LZ}, "not a number: lead-zero cells"},
      {inf, 5.0f, {LZ, LZ, LZ}, "infinite: lead-zero cells"},
  };
  for (const auto& c : cases) {
    flt[0].h_path = c.h_path, env.mag_var = c.mag_var;
    frame();
    EXPECT_EQ(field(7, -12, 3), digits({c.track[0], c.track[1], c.track[2]}, 0)) << c.note;
  }
}

TEST_F(Gns430, RequiredVerticalSpeedAndTimeEnRoute) {
  const int a     = add_airport("KSBD", 34.0f, -117.0f);
  vec_apt[a].ele_mtrs = 1000.0f / con.mtrstoft;  // 1000 ft
  nav.gps_apt_index   = a;
  go_to(GNS_NAV_GROUP, 6);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float       alt_ft, dist_nm, gs_kts;
    std::vector<int> vs;  // field 4.0 at (25, -15)
    const char* note;
  } cases[] = {
      {5000.0f, 5.0f, 60.0f, {LZ, 6, 0, 0}, "3000 ft over 5 min"},
      {3000.0f, 0.5f, 60.0f, {1, 0, 0, 0}, "0.5 min: divided by 1"},
      {1800.0f, 10.0f, 60.0f, {LZ, LZ, LZ, LZ}, "below 1000 ft above the field: 0"},
      {90000.0f, 0.0f, 0.0f, {9, 9, 0, 0}, "limited to 9900"},
      {5000.0f, nan, 60.0f, {3, 0, 0, 0}, "a time en route not finite counts as 0: divided by 1"},
  };
  for (const auto& c : cases) {
    flt[0].ind_h_ft[0] = c.alt_ft;
    nav.dme_dist_nm[NAV_GPS] = c.dist_nm;
    flt[0].V_msc       = c.gs_kts / con.msctokts;
    frame();
    EXPECT_EQ(field(25, -15, 4), digits({c.vs[0], c.vs[1], c.vs[2], c.vs[3]}, 0)) << c.note;
  }
  EXPECT_EQ(text(-17, 15, 15), glyphs("1000 ft Abv Wpt"));
  EXPECT_EQ(text(-17, 0, 15), glyphs("0.0 nm Befr Wpt"));
  EXPECT_EQ(text(-17, -15, 6), glyphs("500 fm"));
  // 1234.6 minutes en route show 235 on the navigation page.
  nav.dme_dist_nm[NAV_GPS] = 1234.6f;
  flt[0].V_msc             = 60.0f / con.msctokts;
  click(73, 0);
  EXPECT_EQ(field(29, -12, 3), digits({2, 3, 5}, 0));
}

TEST_F(Gns430, FrequencyPositionAirportAndRunwayPages) {
  const int a = add_airport("KSBD", 34.0954f, -117.2349f);
  vec_apt_struct& k = vec_apt[(size_t)a];
  k.int_unicom = 12270, k.str_unicom = "CTAF";
  k.int_tower = 11830, k.str_tower = "TWR";
  k.ele_mtrs = 1159.0f / con.mtrstoft;
  k.rwy[0].len = 10000.0f / con.mtrstoft, k.rwy[0].width = 200.0f / con.mtrstoft;
  std::memcpy(k.rwy[0].num_str, "09x", 3);
  vec_rwy_struct second = k.rwy[0];
  nav.gps_apt_index = a;

  go_to(GNS_WPT_GROUP, 3);
  EXPECT_EQ(field(-20, 17, 6), digits({1, 2, 2, DOT, 7, 0}, 0)) << "UNICOM first (AWOS 0 skipped)";
  EXPECT_EQ(text(10, 17, 4), glyphs("CTAF"));
  EXPECT_EQ(field(-20, 11, 6), digits({1, 1, 8, DOT, 3, 0}, 0)) << "then the tower";
  EXPECT_EQ(text(10, 11, 3), glyphs("TWR"));
  EXPECT_EQ(field(-20, 5, 1)[0].t, TAG_PAGE) << "nothing below";
  EXPECT_EQ(text(10, 27, 4), glyphs("KSBD"));

  go_to(GNS_WPT_GROUP, 1);
  EXPECT_EQ(field(-16, -3, 7), digits({LZ, 3, 4, DOT, 0, 9, 5}, 0));
  EXPECT_EQ(field(-16, -9, 7), digits({1, 1, 7, DOT, 2, 3, 5}, 0));
  EXPECT_EQ(field(-16, -9, 1, -1)[0], (Seen{TAG_DIGIT, 0, (unsigned)DASH}));
  EXPECT_EQ(field(23, -6, 5), digits({LZ, 1, 1, 5, 9}, 0));

  go_to(GNS_WPT_GROUP, 2);
  EXPECT_EQ(at(0, 0), (Seen{TAG_PAGE, 0, 1}));
  EXPECT_EQ(text(25, 12, 3), (std::vector<Seen>{glyphs("09")[0], glyphs("09")[1], {TAG_PAGE, 0, 1}}));
  EXPECT_EQ(field(22, -4, 5), digits({1, 0, 0, 0, 0}, 0));
  EXPECT_EQ(field(30, -10, 3), digits({2, 0, 0}, 0));
  std::memcpy(k.rwy[0].num_str, "27L", 3);
  // A length from a file beyond any int shows its lowest digits.
  k.rwy[0].len = 1.0e30f;
  frame();
  EXPECT_EQ(text(25, 12, 3), glyphs("27L"));

  // Group 3 page 4: the position.
  flt[0].dat_lat = -33.5f, flt[0].dat_lon = 151.25f;
  go_to(GNS_NAV_GROUP, 4);
  EXPECT_EQ(field(-16, -1, 7), digits({LZ, 3, 3, DOT, 5, 0, 0}, 0));
  EXPECT_EQ(field(-16, -1, 1, -1)[0], (Seen{TAG_DIGIT, 0, (unsigned)DASH}));
  EXPECT_EQ(text(-8, -17, 4), glyphs("KSBD"));

  // Group 3 page 5: the fixed satellite texts.
  go_to(GNS_NAV_GROUP, 5);
  EXPECT_EQ(text(20, 23, 6), glyphs("2D Nav"));
  EXPECT_EQ(text(-19, 27, 2), glyphs("17"));

  // Pages 4 to 6 of group 4 differ only in their picture.
  for (int p = 4; p <= 6; ++p) {
    go_to(GNS_WPT_GROUP, p);
    EXPECT_EQ(at(0, 0), (Seen{TAG_PAGE, 0, (unsigned)(p - 1)}));
    EXPECT_EQ(text(-5, 27, 4), glyphs("KSBD"));
  }
  (void)second;
}

TEST_F(Gns430, NoDestinationRecordShowsNothingOfIt) {
  // Index outside the table, and an airport without runways.
  nav.gps_apt_index = 5;
  go_to(GNS_WPT_GROUP, 1);
  EXPECT_EQ(at(-16 + 2, -3).t, TAG_PAGE) << "no latitude field";
  EXPECT_EQ(at(25, -6).t, TAG_PAGE) << "no elevation field";
  const int a = add_airport("EMPT", 0, 0);
  vec_apt[(size_t)a].rwy.clear();
  nav.gps_apt_index = a;
  go_to(GNS_WPT_GROUP, 2);
  EXPECT_EQ(text(-5, 27, 4), glyphs("EMPT"));
  EXPECT_EQ(at(24, -4 + 1).t, TAG_PAGE) << "no runway length";
}

// ---------------------------------------------------------------------------
// Moving map
// ---------------------------------------------------------------------------

class Gns430Map : public Gns430 {
protected:
  void SetUp() override {
    Gns430::SetUp();
    if (HasFatalFailure()) return;
    flt[0].dat_lat = 0.0f, flt[0].dat_lon = 0.0f, flt[0].psi = 0.0f;
    apt_lcl_max = ndb_lcl_max = vor_lcl_max = fix_lcl_max = -1;
    go_to(GNS_NAV_GROUP, 2);
  }
  // A VOR, NDB or fix 'east_nm' east and 'north_nm' north of the aircraft.
  static float lon_of(float east_nm) { return east_nm * con.nmtomtrs / con.planet_deg_mtrs; }
  static void add_nav(int type, const char* id, float east_nm, float north_nm) {
    vec_nav_struct v{};
    v.type = type;
    std::strncpy(v.nav_id, id, 5);
    v.lat = north_nm * con.nmtomtrs / con.planet_deg_mtrs, v.lon = lon_of(east_nm);
    vec_nav.push_back(v);
    int32_t* list = type == 2 ? ndb_lcl_to_wrl : vor_lcl_to_wrl;
    int32_t& max  = type == 2 ? ndb_lcl_max : vor_lcl_max;
    list[++max]   = (int32_t)vec_nav.size() - 1;
  }
  static void add_fix(const char* id, float east_nm, float north_nm) {
    vec_fix_struct f{};
    std::strncpy(f.fix_name, id, 5);
    f.lat = north_nm * con.nmtomtrs / con.planet_deg_mtrs, f.lon = lon_of(east_nm);
    vec_fix.push_back(f);
    fix_lcl_to_wrl[++fix_lcl_max] = (int32_t)vec_fix.size() - 1;
  }
  // The symbol pixel at map offset (x, y) units from the map centre (13, 7).
  Seen map_at(float x, float y) const { return at(13 + x, 7 + y); }
};

TEST_F(Gns430Map, WindowEdgeLabelsAndSymbols) {
  add_nav(3, "VEE", 7.9f, 0.0f);    // 35.6 units: drawn
  add_nav(3, "OUT", 8.1f, 0.0f);    // 36.5 units: not drawn
  add_nav(2, "NB", 0.0f, 4.0f);     // 18 units up
  add_fix("FIXX", 0.0f, -4.0f);     // 18 units down
  add_airport("SEA", -2.0f * con.nmtomtrs / con.planet_deg_mtrs, 0, 16);  // a seaplane base: never drawn
  apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
  frame();
  const float vx = 7.9f / 10.0f * 45.0f;
  EXPECT_EQ(map_at(std::round(vx) - 4, 0), (Seen{TAG_SYMBOL, 0, 6})) << "the VOR at 35.6 units";
  EXPECT_EQ(map_at(0, 0), (Seen{TAG_SYMBOL, 0, 0})) << "the aircraft at the centre";
  EXPECT_EQ(map_at(0, -9).t, TAG_PAGE) << "no seaplane base";
  EXPECT_EQ(map_at(0, 18), (Seen{TAG_SYMBOL, 0, 8}));
  EXPECT_EQ(map_at(0, -18), (Seen{TAG_SYMBOL, 0, 12}));
  // Labels centred under the symbols at range 10: NDB and fix.
  EXPECT_EQ(seen_at(px(13 - 4) + 2, py(7 + 18 - 11) + 4), glyphs("N", 0)[0]);
  EXPECT_EQ(seen_at(px(13 - 8) + 2, py(7 - 18 - 11) + 4), glyphs("F", 0)[0]);
  EXPECT_EQ(seen_at(px(13 + 36 - 6) + 2, py(7 - 11) + 4), glyphs("V", 0)[0]) << "the VOR label, cut at the edge";
  // The range readout.
  EXPECT_EQ(field(-22, -19, 2), digits({1, 0}, 7));

  // At 20 nm the fix label goes, at 50 the VOR's.
  click(76, 26);
  EXPECT_EQ(seen_at(px(13 - 8) + 2, py(7 - 9 - 11) + 4).t, TAG_PAGE) << "no fix label at 20 nm";
  // Both VORs now lie at 431 (17.8 and 18.2 units): the later label on top.
  EXPECT_EQ(seen_at(intround(WX + 13 + 17.775f) - 6 + 2, py(7 - 11) + 4), glyphs("O", 0)[0]) << "VOR label at 20 nm";
  click(76, 26);
  EXPECT_EQ(GNS_range_nm(GNS_unit(0).g_zoom), 50);
  EXPECT_NE(seen_at(intround(WX + 13 + 7.11f) - 6 + 2, py(7 - 11) + 4), glyphs("V", 0)[0]) << "no VOR label at 50 nm";
}

TEST_F(Gns430Map, SymbolsKeepTheirSizeAndTheAircraftTurns) {
  add_nav(3, "VEE", 4.0f, 0.0f);
  size_ = 2.0f;
  frame();
  // At scale 2 the VOR lies 2 x 18 units right; its symbol is still 16 wide.
  const int cx = px(13) + 36, cy = py(7);
  EXPECT_EQ(seen_at(cx + 7, cy).t, TAG_SYMBOL);
  EXPECT_EQ(seen_at(cx + 9, cy).t, TAG_PAGE);
  EXPECT_EQ(seen_at(cx, cy + 5).t, TAG_SYMBOL);
  EXPECT_EQ(seen_at(cx, cy + 7).t, TAG_PAGE);
  // Heading 90: the aircraft symbol turned a quarter, 12 wide and 16 high.
  size_       = 1.0f;
  flt[0].psi  = 90.0f;
  frame();
  EXPECT_EQ(seen_at(px(13) + 7, py(7)).t, TAG_PAGE);
  EXPECT_EQ(seen_at(px(13), py(7) + 7).t, TAG_SYMBOL);
}

TEST_F(Gns430, AFrameOfEachPageAllocatesNothing) {
  const int a = add_airport("KSBD", 34.0f, -117.0f);
  vec_apt[(size_t)a].apt_name = "A name longer than the sso buffer";
  vec_apt[(size_t)a].int_tower = 11830, vec_apt[(size_t)a].str_tower = "A tower name longer than sso";
  nav.gps_apt_index = a;
  apt_lcl_to_wrl[0] = a, apt_lcl_max = 0;
  for (int mode = 2; mode <= 4; ++mode)
    for (int page = 1; page <= (mode == 2 ? 1 : 6); ++page) {
      go_to(mode, page);
      mnw.puff1 = mode == 2;
      EXPECT_EQ(allocations_after_warmup([&] { frame(); }), 0) << "mode " << mode << " page " << page;
      mnw.puff1 = 0;
    }
}

}  // namespace gns430_test

// ---------------------------------------------------------------------------
// Through the panel pass, with our art and injected window events
// ---------------------------------------------------------------------------

namespace gns430_test {

constexpr float PCX = 512.0f, PCY = 384.0f;  // the unit's slot centre in the window

// One glyph or digit cell the pass drew: its lower-left corner and what it shows.
struct DrawnCell {
  float x, y;
  char  c;
};

class Gns430Panel : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    place(0, 660, PCX, PCY, 1.0f);
    ASSERT_NO_FATAL_FAILURE(load_overlay_art(0, 660));
    veh[0].num_engines      = 1;
    stg.battery             = 1;
    stg.avionics            = 1;
    flt[0].engn[0].bat_volt = 1.0f;
    tune_test_radios();
    GNS_reset_units();
    std::memset(nav.nav_id[NAV_GPS], 0, sizeof nav.nav_id[NAV_GPS]);
    // KSBD as our planet data's airport file gives it, and another airport
    // the destination starts on.
    ksbd_lay_alone(ksbd_runway_record());
    vec_apt_struct& k = vec_apt[0];
    k.apt_type        = 1;
    k.apt_name        = ksbd::name;
    k.int_AWOS = 12745, k.str_AWOS = "ATIS";
    k.int_unicom = 12280, k.str_unicom = "UNICOM";
    k.int_clearance = 12190, k.str_clearance = "CLNC DEL";
    k.int_ground = 12170, k.str_ground = "GND";
    k.int_tower = 11965, k.str_tower = "TWR";
    vec_apt_struct other{};
    std::strcpy(other.apt_id, "KXXX");
    other.apt_type = 1;
    other.apt_name = "Elsewhere";
    vec_apt.push_back(other);
    nav.gps_apt_index = 1;
    flt[0].dob_lat = ksbd::lat, flt[0].dob_lon = ksbd::lon;
    flt[0].dat_lat = (float)ksbd::lat, flt[0].dat_lon = (float)ksbd::lon;
  }
  // One pass of the panel with the pointer at the unit's point (x, y),
  // clicked there or not; the glyph and digit cells it drew.
  std::vector<DrawnCell> pass(float x, float y, bool click) {
    mnw.win_x = mnw.win_y = 0.0f;
    mouse_event_at((int)std::lround(PCX + x), (int)std::lround(PCY + y), click);
    mnw.now_dragging = click;
    static Feedback fb(1 << 20);
    fb.textured = true;
    fb.begin();
    APP_update_panel();
    fb.end();
    mnw.mouse_clicked = mnw.now_dragging = 0;
    // Glyph quads are 4 x 6 (layer 1, s from 73/256), digit cells 4 x 7
    // (layer 3, 16 columns of its visible width).
    const float dig_w = tman.tex_dx_vis(1547) / 16.0f / tman.tex_dx_tot(1547);
    std::vector<DrawnCell> out;
    for (const FeedbackPrimitive& pr : fb.primitives) {
      if (pr.token != GL_POLYGON_TOKEN) continue;
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, s0 = 1e9f;
      for (int j = 0; j < pr.count; j++) {
        const FeedbackVertex& v = fb.vertices[(size_t)(pr.first + j)];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        s0 = std::min(s0, v.s);
      }
      const float w = x1 - x0, h = y1 - y0;
      char        c = 0;
      if (std::fabs(w - 4) < 0.1f && std::fabs(h - 6) < 0.1f) {
        const int code = (int)std::lround(s0 * 256.0f) - 73;
        if (code >= 0 && code < TXT_DIM) c = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%()-_+=|:<.>,\0`*"[code];
      } else if (std::fabs(w - 4) < 0.1f && std::fabs(h - 7) < 0.1f) {
        const int cell = (int)std::lround(s0 / dig_w);
        c = cell >= 0 && cell <= 9 ? (char)('0' + cell) : " ._-: |"[std::min(std::max(cell - 9, 0), 6)];
      }
      if (!c) continue;
      // A quad comes back as two triangles over the same box: kept once.
      if (!out.empty() && std::fabs(out.back().x - x0) < 0.01f && std::fabs(out.back().y - y0) < 0.01f) continue;
      out.push_back({x0, y0, c});
    }
    return out;
  }
  void click(float x, float y) { pass(x, y, true); }
  // The text drawn on the row whose cells start at unit point (x, y):
  // cells 4 apart from there on, until a gap.
  static std::string text_at(const std::vector<DrawnCell>& cells, float x, float y, float cell_dy = 0.0f) {
    std::string s;
    float       want = PCX + x;
    for (bool more = true; more;) {
      more = false;
      for (const DrawnCell& c : cells)
        if (std::fabs(c.x - want) < 0.5f && std::fabs(c.y - (PCY + y + cell_dy)) < 0.5f) {
          s += c.c, want += 4.0f, more = true;
          break;
        }
    }
    return s;
  }
  // A numeric field at unit point (x, y): its cells sit 3 below.
  static std::string field_at(const std::vector<DrawnCell>& cells, float x, float y) {
    return text_at(cells, x, y, -3.0f);
  }
};

TEST_F(Gns430Panel, TuningAndDirectToByClicks) {
  if (!art_ready()) return;
  // COM1 standby 121.00: outer ring up, inner up, flip.
  click(-71 + 10, -29 + 10);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12200);
  click(-71 + 3, -29 + 3);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12202);
  click(-54, 21);
  EXPECT_EQ(nav.Cfreq[0], 12202);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);
  // The push box, then the ring tunes NAV1's standby.
  click(-71, -29);
  click(-71 + 10, -29 + 10);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11270);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);
  std::vector<DrawnCell> cells = pass(1000, 1000, false);
  EXPECT_EQ(field_at(cells, -47, 22), "122.02");  // the thousandth shows .025 as .02
  EXPECT_EQ(field_at(cells, -47, -6), "112.70");

  // Direct-to "KSBD" with the right knobs: each character from '0' up.
  click(58, 13);
  const char* want = "KSBD";
  for (int place = 0; place < 4; ++place) {
    if (place > 0) click(71 + 10, -29 + 10);
    const int steps = char_to_code(want[place]) - char_to_code('0');
    for (int k = 0; k < steps; ++k) click(71 + 3, -29 + 3);
  }
  EXPECT_EQ(std::string(nav.nav_id[NAV_GPS]), "KSBD");
  cells = pass(1000, 1000, false);
  EXPECT_EQ(text_at(cells, -20, 20), "KSBD");
  EXPECT_EQ(nav.gps_apt_index, 1) << "no look-up before the pulse";
  mnw.puff1 = 1;
  cells     = pass(1000, 1000, false);
  mnw.puff1 = 0;
  EXPECT_EQ(nav.gps_apt_index, 0);
  cells = pass(1000, 1000, false);
  EXPECT_EQ(text_at(cells, -20, 10), "SAN BERNARDINO IN") << "our name, cut to 17";
  // The airport page and the frequency page of the waypoint group.
  click(73, 0);
  click(71 + 10, -29 + 10);
  cells = pass(1000, 1000, false);
  EXPECT_EQ(text_at(cells, -6, 27), "KSBD");
  EXPECT_EQ(field_at(cells, 23, -6), " 1159");
  click(71 + 3, -29 + 3);
  click(71 + 3, -29 + 3);
  cells = pass(1000, 1000, false);
  const char* lines[5][2] = {{"127.45", "ATIS"}, {"122.80", "UNICOM"}, {"121.90", "CLNC DEL"}, {"121.70", "GND"}, {"119.65", "TWR"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(field_at(cells, -20, 17.0f - 6.0f * i), lines[i][0]);
    EXPECT_EQ(text_at(cells, 10, 17.0f - 6.0f * i), lines[i][1]);
  }
}

}  // namespace gns430_test
