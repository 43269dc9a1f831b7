// The radio heads through injected mouse events and their drawing: knobs, switches and
// transfer buttons of the NAV, COM, ADF and DME heads, the combined head,
// the transponder, the audio selector and the marker lamps; the digit
// readouts read back as pixels from colour-coded digit strips.

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "avionics/p_radios.h"
#include "panel/panel_test_support.h"
#include "core/hl_catalogue.h"
#include "platform/sys_input.h"

namespace {

constexpr int   SLOT   = 3;
// The slot centre. At scale 1.5 half a pixel more in x, so that the
// diagonal of a knob at an odd x (15 x 1.5 = 22.5) passes through whole
// window pixels, where injected events land.
constexpr float WIN_Y = 400.0f;
float win_x(float s) { return s == 1.0f ? 400.0f : 400.5f; }
constexpr int   CELL_W = 6, ROW_H = 10;  // texels of one digit cell

// Cell (c, r) of a coded strip: red carries the column, green the row.
unsigned cell_colour(int c, int r) { return (unsigned)(c * 15 + 10) << 16 | (unsigned)(r * 50 + 20) << 8 | 0x40; }

// A digit strip of 16 cells by 'rows' rows in layer 3 of the test slot.
void load_digit_strip(int rows) {
  load_image(1547 + SLOT, 16 * CELL_W, rows * ROW_H,
             [](int x, int y) { return cell_colour(x / CELL_W, y / ROW_H); });
}
// 'frames' frames of 8 x 8 texels in layer 'layer', frame f coloured
// 0x0000F0 + f (blue with the frame in its low bits).
void load_strip(int layer, int frames) {
  load_image(647 + 300 * layer + SLOT, 8 * frames, 8, [](int x, int) { return 0x0000F0u + (unsigned)(x / 8); });
}

struct Cell {
  int col, row;  // -1, -1: no digit pixel
  bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
};
std::ostream& operator<<(std::ostream& o, const Cell& c) { return o << "(" << c.col << "," << c.row << ")"; }

// The cells drawn in a readout of 'count' cells whose left end is
// instrument point (x, y) at scale s, read from the frame.
std::vector<Cell> cells_at(const std::vector<uint8_t>& px, float x, float y, int count, float s) {
  const int         x0 = (int)std::lround(x * s + win_x(s)), y0 = (int)std::lround(y * s + WIN_Y);
  const float       w = CELL_W * s, h = ROW_H * s;
  std::vector<Cell> out;
  for (int i = 0; i < count; i++) {
    const int      sx = (int)(x0 + w * i + w / 2), sy = (int)(y0 - 6 * s + h / 2);
    const uint8_t* p  = &px[((size_t)sy * 1024 + sx) * 4];
    Cell           c{-1, -1};
    if (p[0] || p[1]) c = {(p[0] - 10) / 15, (p[1] - 20) / 50};
    out.push_back(c);
  }
  return out;
}

std::vector<Cell> want_cells(std::initializer_list<int> cols, std::initializer_list<int> rows) {
  std::vector<Cell> out;
  auto              r = rows.begin();
  for (int c : cols) out.push_back({c, *r++});
  return out;
}

class RadioHeads : public PanelGL, public ::testing::WithParamInterface<float> {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    if (HasFatalFailure()) return;
    tune_test_radios();
  }
  float size() const { return GetParam(); }
  // The instrument context of the test slot for 'type', powered or not.
  void context(int type, int avio = 1) {
    context_for(SLOT, type, size(), win_x(size()), WIN_Y);
    ins_avio = avio;
  }
  // Window events at instrument point (x, y) of the slot: a move there,
  // with 'press' the left button going down, with 'lift' coming up.
  void inject(float x, float y, bool press, bool lift) {
    SysInput in;
    in.x    = (int)std::lround(win_x(size()) + x * size());
    in.y    = 768 - (int)std::lround(WIN_Y + y * size());
    in.kind = SYS_IN_MOUSEMOVE;
    SYS_inject_input(in);
    if (press) in.kind = SYS_IN_BUTTONDOWN, SYS_inject_input(in);
    if (lift) in.kind = SYS_IN_BUTTONUP, SYS_inject_input(in);
    // The window procedure measures the mouse from the canvas origin, as
    // the frame's message pump runs before the panel sets a slot's.
    mnw.win_x = mnw.win_y = 0.0f;
    SYS_pump_messages();
  }
  // One frame of 'type' (powered with 'avio') with the mouse at instrument
  // point (x, y), clicked there or held down; the button comes up after.
  void frame(int type, float x, float y, bool click, bool held = false, int avio = 1) {
    mnw.mouse_clicked = 0;  // as each frame's input starts
    inject(x, y, click, false);
    mnw.now_dragging = held || click;  // the frame's bookkeeping of a held button
    context(type, avio);
    PANEL_dispatch(type);
    if (click) inject(x, y, false, true);
    mnw.mouse_clicked = 0;
    mnw.now_dragging  = 0;
  }
  void click(int type, float x, float y) { frame(type, x, y, true); }
  // One frame with the mouse far away.
  void idle(int type) { frame(type, 5000.0f, 5000.0f, false); }
};

// ---------------------------------------------------------------------------
// Knobs, switches and buttons
// ---------------------------------------------------------------------------

TEST_P(RadioHeads, KnobsTuneAndTransferSwaps) {
  // Full COM1 head (182): knob at (15, -22); inner box half size 5, ring 15.
  nav.CfreqSTDBY[0] = 12100;
  click(182, 15 - 2, -22 - 2);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12197) << "inner knob down: no borrow into the MHz";
  click(182, 15 + 10, -22 + 10);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12297) << "outer ring up";
  click(182, 15 + 8, -22 - 8);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12297) << "on the diagonal nothing";
  frame(182, 15 - 2, -22 - 2, false, true);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12297) << "holding does not repeat";
  click(182, 26, 19);  // transfer (kx + 11, ky + 41)
  EXPECT_EQ(nav.Cfreq[0], 12297);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);

  // A plain NAV head with the avionics off still tunes the active frequency.
  frame(177, 11, -12, true, false, 0);
  EXPECT_EQ(nav.Nfreq[0], 11172);

  // Full NAV/COM head: NAV knob at (55, -22), COM at (-24, -22).
  click(188, 55 + 1, -22 + 1);
  EXPECT_EQ(nav.NfreqSTDBY[1], 11172);
  click(188, -24 - 1, -22 - 1);
  EXPECT_EQ(nav.CfreqSTDBY[1], 12197);
}

TEST_P(RadioHeads, SwitchesAndAdfDigitCursor) {
  // Full NAV head switch at (kx - 35, ky) = (-20, -22): 1 -> 2, stays 2, 0.
  click(178, -20 + 3, -22 + 3);
  EXPECT_EQ(nav.nav_power[0], 2);
  click(178, -20 + 3, -22 + 3);
  EXPECT_EQ(nav.nav_power[0], 2);
  click(178, -20 - 3, -22 - 3);
  click(178, -20 - 3, -22 - 3);
  click(178, -20 - 3, -22 - 3);
  EXPECT_EQ(nav.nav_power[0], 0);
  // Full ADF switch: 3 -> 4 while held, 3 again after the release.
  nav.nav_power[2] = 3;
  click(190, -20 + 3, -22 + 3);
  EXPECT_EQ(nav.nav_power[2], 4);
  idle(190);
  EXPECT_EQ(nav.nav_power[2], 3);
  // The ADF1 full head's ring moves the digit both ADF heads use.
  click(190, 15 + 10, -22 + 10);  // hundreds -> tens
  click(192, 15 - 2, -22 - 2);    // ADF2 inner down: tens of 210
  EXPECT_EQ(nav.NfreqSTDBY[3], 200);
  click(190, 15 - 10, -22 - 10);  // back to the hundreds
  click(190, 15 - 10, -22 - 10);  // and round to the units
  click(190, 15 - 2, -22 - 2);
  EXPECT_EQ(nav.NfreqSTDBY[2], 219);
  click(190, 15 + 10, -22 + 10);  // units -> hundreds again, for later tests
  // Plain ADF head: three zones, and the thousands go while it is drawn.
  nav.Nfreq[2] = 1750;
  idle(189);
  EXPECT_EQ(nav.Nfreq[2], 750);
  click(189, 0 + 2, -10 + 2);
  EXPECT_EQ(nav.Nfreq[2], 760);
}

TEST_P(RadioHeads, DmeSelectorsAndFollowedRadio) {
  // 197: the mode boxes along y -2..10, the NAV boxes along y -12..0.
  click(197, 18, 4);
  EXPECT_EQ(nav.DME_mode, 0);
  click(197, 36, -6);
  EXPECT_EQ(nav.DME_01, 1);
  // 194's selector button: 0 -> 1 -> 2 -> 1.
  click(194, 26, 19);
  EXPECT_EQ(nav.DME_mode, 1);
  click(194, 26, 19);
  EXPECT_EQ(nav.DME_mode, 2);
  // 196 follows DME_01 through the pass: its knob tunes NAV2.
  click(196, 15 + 10, -22 + 10);
  EXPECT_EQ(nav.Nfreq[1], 11270);
  // A DME_01 outside 0 and 1 (plug-ins, received data) tunes NAV1 and keeps its value.
  nav.DME_01 = 7;
  click(196, 15 + 10, -22 + 10);
  EXPECT_EQ(nav.Nfreq[0], 11270);
  EXPECT_EQ(nav.DME_01, 7);
  nav.DME_01 = INT_MIN;
  click(195, 70, 0);
  EXPECT_EQ(nav.DME_01, 1) << "the selector still sets it";
}

TEST_P(RadioHeads, CombinedHead) {
  // Large head: ADF1 is button 4 at column 9, upper row -6.
  click(198, 9, -6);
  // Three ring clicks up: hundreds -> tens -> units -> hundreds.
  for (int i = 0; i < 2; i++) click(198, 54 + 10, -18 + 10);
  click(198, 54 - 2, -18 - 2);  // units down
  EXPECT_EQ(nav.NfreqSTDBY[2], 219);
  click(198, 54 + 10, -18 + 10);
  click(198, 54 - 2, -18 - 2);  // hundreds down
  EXPECT_EQ(nav.NfreqSTDBY[2], 119);
  // COM1 tunes with its switch off; the transfer swaps only with power.
  nav.com_power[0] = 0;
  click(198, -18, -6);
  click(198, 54 + 1, -18 + 1);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12102);
  frame(198, 0, 18, true, false, 0);
  EXPECT_EQ(nav.Cfreq[0], 12100) << "no transfer without power";
  click(198, 0, 18);
  EXPECT_EQ(nav.Cfreq[0], 12102);
  // The small head shares the selection: its NAV2 button (-35, -11).
  click(199, -35, -11);
  click(198, 54 + 1, -18 + 1);
  EXPECT_EQ(nav.NfreqSTDBY[1], 11172);
  click(198, -45, -6);  // back to NAV1 for later tests
}

TEST_P(RadioHeads, TransponderControls) {
  // Mode knob of 200 at (62, -2): clamped to 0..4.
  stg.tran_mode = 4;
  click(200, 62 + 3, -2 + 3);
  EXPECT_EQ(stg.tran_mode, 4);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 1.0f) << "mode 4 holds the light";
  // Ident in mode 4: the flag is set, the timer back at 1 s.
  frame(200, -68, 8, false, true);
  EXPECT_EQ(stg.tran_ID, 1);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 1.0f);
  stg.tran_mode = 0;
  click(200, 62 - 3, -2 - 3);
  EXPECT_EQ(stg.tran_mode, 0);
  // A mode from outside 0..4 is kept while the knob is not clicked.
  for (int m : {-3, 9}) {
    stg.tran_mode = m;
    idle(201);
    EXPECT_EQ(stg.tran_mode, m);
  }
  stg.tran_mode = 1;
  // 200: the code 1289 written from elsewhere is stored as 1201.
  nav.transponder = 1289;
  idle(200);
  EXPECT_EQ(nav.transponder, 1201);
  // Its units knob (32, -11) up.
  click(200, 32 + 3, -11 + 3);
  EXPECT_EQ(nav.transponder, 1202);
  // 201 leaves the code alone until the inner knob steps; the ring down
  // from the thousands picks the units.
  nav.transponder = 1289;
  idle(201);
  EXPECT_EQ(nav.transponder, 1289);
  click(201, 16 - 10, -21 - 10);
  click(201, 16 + 2, -21 + 2);
  EXPECT_EQ(nav.transponder, 1282) << "units 9 + 1 is 10, wrapped by 8";
  click(201, 16 + 10, -21 + 10);  // back to the thousands
  // 202: keys 7, 7, 0, 0 from the entry position 0 (the reset key) give 7700.
  nav.transponder = 11289;
  idle(202);
  EXPECT_EQ(nav.transponder, 1289);
  click(202, -2, -19);
  EXPECT_EQ(nav.transponder, 1289) << "the reset key changes no digit";
  for (auto k : {std::pair{-30, -19}, {-30, -19}, {-16, -19}, {-16, -19}}) click(202, k.first, k.second);
  EXPECT_EQ(nav.transponder, 7700);
  click(202, -2, -19);   // entry reset
  click(202, -30, 11);   // 1
  click(202, -16, 11);   // 2
  EXPECT_EQ(nav.transponder, 1200);
  // Ident with everything off, from the keys.
  ins_avio = 0;
  stg.tran_mode = 0;
  stg.tran_ID   = 0;
  update_XPNDR(1);
  EXPECT_EQ(stg.tran_ID, 1);
  EXPECT_FLOAT_EQ(stg.tran_wink_time_left, 5.0f);
}

TEST_P(RadioHeads, AudioSelector) {
  nav.audio_sel = 99;
  frame(173, 10, 6, true, false, 0);
  EXPECT_EQ(nav.audio_sel, 0) << "NAV1 selected without power";
  const int mkr = nav.marker_aud;
  click(174, 76, 2);
  EXPECT_EQ(nav.marker_aud, !mkr);
  click(174, 76, 2);
  EXPECT_EQ(nav.marker_aud, mkr);
  click(174, -56, 2);
  EXPECT_EQ(nav.audio_sel, 11);
  click(174, -56, 2);
  EXPECT_EQ(nav.audio_sel, 11);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

TEST_P(RadioHeads, ReadoutsShowTheirDigits) {
  const float s = size();
  struct Case {
    const char*       note;
    int               type, rows;
    void              (*set)();
    float             x, y;
    std::vector<Cell> want;
  };
  const Case cases[] = {
      {"NAV 110.90", 177, 5, [] { nav.Nfreq[0] = 11090; }, -13, 14, want_cells({1, 1, 0, 10, 9, 0}, {4, 3, 2, 0, 1, 0})},
      {"NAV 108.00", 177, 5, [] { nav.Nfreq[0] = 10800; }, -13, 14, want_cells({1, 0, 8, 10, 0, 0}, {4, 3, 2, 0, 1, 0})},
      {"ADF 219", 189, 3, [] { nav.Nfreq[2] = 219; }, -6, 8, want_cells({2, 1, 9}, {2, 1, 0})},
      {"ADF 9: two blanks", 189, 3, [] { nav.Nfreq[2] = 9; }, -6, 8, want_cells({14, 14, 9}, {2, 1, 0})},
      {"DME 12.3 nm", 195, 5, [] { nav.has_dme[0] = 1, nav.dme_dist_nm[0] = 12.3f; }, -76, 4,
       want_cells({14, 14, 1, 2, 10, 3}, {4, 3, 2, 1, 0, 0})},
      {"DME 0.5 nm", 195, 5, [] { nav.has_dme[0] = 1, nav.dme_dist_nm[0] = 0.5f; }, -76, 4,
       want_cells({14, 14, 14, 14, 10, 5}, {4, 3, 2, 1, 0, 0})},
      {"DME NaN nm shows 0", 195, 5, [] { nav.has_dme[0] = 1, nav.dme_dist_nm[0] = NAN; }, -76, 4,
       want_cells({14, 14, 14, 14, 10, 14}, {4, 3, 2, 1, 0, 0})},
      // In float, |INT_MIN| x 0.01 is 21474836 (24-bit mantissa), x 100 is
      // 2^31: 83648 modulo 10^5, as INT_MAX gives.
      {"NAV INT_MIN from the magnitude", 177, 5, [] { nav.Nfreq[0] = INT_MIN; }, -13, 14,
       want_cells({8, 3, 6, 10, 4, 8}, {4, 3, 2, 0, 1, 0})},
      {"NAV INT_MAX", 177, 5, [] { nav.Nfreq[0] = INT_MAX; }, -13, 14, want_cells({8, 3, 6, 10, 4, 8}, {4, 3, 2, 0, 1, 0})},
  };
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    load_digit_strip(c.rows);
    c.set();
    idle(c.type);
    test_read_frame_into(px, 1024, 768);
    EXPECT_EQ(cells_at(px, c.x, c.y, (int)c.want.size(), s), c.want) << c.note;
  }
}

TEST_P(RadioHeads, NoDigitsWithoutPower) {
  load_digit_strip(5);
  std::vector<uint8_t> px;  // one buffer for every type's frame
  for (int t = 177; t <= 203; t++) {
    glClear(GL_COLOR_BUFFER_BIT);
    context(t, 0);
    mnw.mx = mnw.my = 5000;
    PANEL_dispatch(t);
    test_read_frame_into(px, 1024, 768);
    // Through a plain pointer: the test code runs unoptimised under the
    // sanitizers, where a call per pixel cost seconds.
    const uint8_t* p            = px.data();
    const size_t   n            = px.size();
    int            digit_pixels = 0;
    for (size_t i = 0; i < n; i += 4) digit_pixels += p[i] != 0 || p[i + 1] != 0;
    EXPECT_EQ(digit_pixels, 0) << "type " << t;
  }
}

TEST_P(RadioHeads, TransponderDigitsShowAFrameLater) {
  const float s = size();
  load_digit_strip(4);
  nav.transponder = 1289;
  glClear(GL_COLOR_BUFFER_BIT);
  idle(200);
  std::vector<uint8_t> px = test_read_frame(1024, 768);
  const float          xs[4] = {-38, -15, 8, 31};
  std::vector<Cell>    got;
  for (float x : xs) got.push_back(cells_at(px, x, 10, 1, s)[0]);
  EXPECT_EQ(got, want_cells({1, 2, 8, 9}, {0, 0, 0, 0})) << "the digits read before the knobs ran";
  EXPECT_EQ(nav.transponder, 1201);
  nav.transponder = 7700;
  glClear(GL_COLOR_BUFFER_BIT);
  idle(200);
  test_read_frame_into(px, 1024, 768);
  got.clear();
  for (float x : xs) got.push_back(cells_at(px, x, 10, 1, s)[0]);
  EXPECT_EQ(got, want_cells({7, 7, 14, 14}, {0, 0, 0, 0}));
}

TEST_P(RadioHeads, MarkerLampsAndAudioButtons) {
  const float s = size();
  load_strip(1, 3);
  nav.OM_lit = nav.IM_lit = 1;
  nav.MM_lit = 0;
  glClear(GL_COLOR_BUFFER_BIT);
  idle(175);
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  auto blue_at = [&](float x) {
    const uint8_t* p = &px[((size_t)std::lround(WIN_Y) * 1024 + std::lround(win_x(s) + x * s)) * 4];
    return (int)p[2];
  };
  EXPECT_EQ(blue_at(-11), 0xF0) << "outer: frame 0";
  EXPECT_EQ(blue_at(0), 0) << "middle dark";
  EXPECT_EQ(blue_at(11), 0xF2) << "inner: frame 2";
}

// Every radio field at the values outside writers may leave, through one
// frame of every type: no fault (the sanitizer build runs this too).
TEST_P(RadioHeads, SweepOfOutsideValues) {
  load_digit_strip(5);
  const int values[] = {INT_MIN, INT_MAX, -1, 99999999};
  for (int v : values) {
    for (int i = 0; i < 6; i++) {
      nav.Nfreq[i] = nav.NfreqSTDBY[i] = nav.Cfreq[i] = nav.CfreqSTDBY[i] = v;
      nav.nav_power[i] = nav.com_power[i] = v;
      nav.has_dme[i]     = v;
      nav.dme_dist_nm[i] = NAN;
      nav.dme_speed[i]   = (float)v;
      nav.dme_time[i]    = -INFINITY;
    }
    nav.transponder = v;
    nav.audio_sel   = v;
    nav.marker_aud  = v;
    nav.OM_lit = nav.MM_lit = nav.IM_lit = v;
    for (int dme01 : {7, INT_MIN})
      for (int mode : {-3, 9, v}) {
        nav.DME_01    = dme01;
        nav.DME_mode  = mode;
        stg.tran_mode = mode;
        stg.tran_alpha = NAN;
        for (int t = 173; t <= 203; t++) {
          const int keep = nav.transponder;
          idle(t);
          click(t, 3, -3);
          nav.transponder = keep;
        }
      }
  }
  SUCCEED();
}

// The pass over the 31 radio types, after a first one, takes nothing from
// the heap: the mouse as the frame's input left it (a click, then a hold).
TEST_P(RadioHeads, NoHeapInThePass) {
  load_digit_strip(5);
  auto pass = [&](int clicked, int held) {
    for (int t = 173; t <= 203; t++) {
      context(t);
      mnw.mx = win_x(size()) + 3 * size(), mnw.my = WIN_Y - 3 * size();
      mnw.mouse_clicked = clicked, mnw.now_dragging = held;
      PANEL_dispatch(t);
    }
    mnw.mouse_clicked = mnw.now_dragging = 0;
  };
  pass(0, 0);
  const int64_t before = test_alloc_count();
  pass(1, 1);
  pass(0, 1);
  pass(0, 0);
  EXPECT_EQ(test_alloc_count() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RadioHeads, ::testing::Values(1.0f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& i) { return i.param == 1.0f ? "size1" : "size1_5"; });

// ---------------------------------------------------------------------------
// A picture for a person
// ---------------------------------------------------------------------------

// Seven-segment digits in cells of 6 x 10 texels (y up): segments a top,
// b upper right, c lower right, d bottom, e lower left, f upper left,
// g middle; cell 10 the period, 11 the underscore, 12 the dash.
bool segment_texel(int cell, int x, int y) {
  static const char* SEGMENTS[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  auto has = [&](char seg) {
    if (cell == 12) return seg == 'g';
    if (cell < 0 || cell > 9) return false;
    for (const char* p = SEGMENTS[cell]; *p; ++p)
      if (*p == seg) return true;
    return false;
  };
  if (cell == 10) return x == 2 && y == 1;
  if (cell == 11) return y == 0 && x < 5;
  const bool h = x >= 1 && x <= 4, up = y >= 5 && y <= 8, lo = y >= 1 && y <= 5;
  return (has('a') && h && y == 8) || (has('g') && h && y == 5) || (has('d') && h && y == 1) ||
         (has('f') && x == 1 && up) || (has('b') && x == 4 && up) || (has('e') && x == 1 && lo) ||
         (has('c') && x == 4 && lo);
}

// The art of one slot: frames of 16 x 16 in layer 0 (a grey knob face,
// lighter for each later frame), one lamp disc per frame of layer 1 in
// 'lamp' colours, and the amber digit strip of 'rows' rows in layer 3.
void load_head_art(int slot, int frames0, int frames1, const unsigned* lamp, int rows) {
  if (frames0 > 0)
    load_image(647 + slot, 16 * frames0, 16, [&](int x, int y) {
      const int  fx = x % 16, f = x / 16;
      const bool rim = fx == 0 || fx == 15 || y == 0 || y == 15;
      const unsigned g = rim ? 30 : 90 + 6 * f;
      return g << 16 | g << 8 | g;
    });
  if (frames1 > 0)
    load_image(947 + slot, 12 * frames1, 12, [&](int x, int y) {
      const int dx = x % 12 - 6, dy = y - 6;
      return dx * dx + dy * dy <= 20 ? lamp[x / 12] : 0u;
    });
  if (rows > 0)
    load_image(1547 + slot, 16 * CELL_W, rows * ROW_H,
               [](int x, int y) { return segment_texel(x / CELL_W, x % CELL_W, y % ROW_H) ? 0xFFB020u : 0x101010u; });
}

using RadioPicture = PanelGL;

// Both stacks' heads drawn over the test's own plain art (grey knob frames,
// lamp discs, amber digit strips), lit: radio_heads_test_art.png in the
// build folder. The stacks as the panels draw them are in radio_stacks.png
// (shell.NightPictures).
TEST_F(RadioPicture, BothStacksLitForAPerson) {
  for (int i = 0; i < 6; i++) {
    nav.nav_power[i] = nav.com_power[i] = 1;
    nav.has_dme[i] = 1;
  }
  nav.Nfreq[0] = 11090, nav.NfreqSTDBY[0] = 10800, nav.Nfreq[1] = 11370, nav.NfreqSTDBY[1] = 11625;
  nav.Cfreq[0] = 12180, nav.CfreqSTDBY[0] = 12100, nav.Cfreq[1] = 13260, nav.CfreqSTDBY[1] = 11970;
  nav.Nfreq[2] = 219, nav.NfreqSTDBY[2] = 350, nav.Nfreq[5] = 11170;
  nav.dme_dist_nm[0] = 12.3f, nav.dme_speed[0] = 112, nav.dme_time[0] = 7;
  nav.DME_mode = 1, nav.DME_01 = 0;
  nav.transponder = 7700;
  nav.audio_sel   = 0;
  nav.marker_aud  = 1;
  nav.OM_lit      = 1;
  stg.tran_mode   = 1;
  stg.tran_alpha  = 1.0f;
  // Lamps: the marker colours (blue, amber, white); the DME labels and the
  // combined head's lamp in layer 1 (frames 2 to 5: speed, distance, time,
  // frequency); the reply light.
  const unsigned markers[3] = {0x4060FF, 0xFFB000, 0xFFFFFF};
  const unsigned labels[6]  = {0x40FF40, 0x40FF40, 0xFF8040, 0xFFFFFF, 0x20A0A0, 0x40FF40};
  const unsigned reply[1]   = {0xFFA000};
  // The trainer's stack at scale 0.75 above, the airliner's at 0.6 below.
  const struct {
    int   slot, type;
    float x, y, size;
  } heads[] = {
      {0, 185, 120, 640, 0.75f}, {1, 187, 120, 560, 0.75f}, {2, 189, 120, 480, 0.75f}, {3, 195, 320, 480, 0.75f},
      {4, 200, 320, 640, 0.75f}, {5, 173, 320, 560, 0.75f}, {6, 175, 470, 640, 0.75f},
      {7, 186, 120, 300, 0.6f},  {8, 188, 120, 220, 0.6f},  {9, 190, 120, 140, 0.6f},  {10, 194, 300, 140, 0.6f},
      {11, 201, 300, 300, 0.6f}, {12, 174, 320, 220, 0.6f}, {13, 176, 470, 300, 0.6f},
  };
  for (const auto& h : heads) {
    const int t = h.type;
    const int frames0 = t == 173 ? 22 : t == 174 ? 16 : t == 189 || t == 190 ? 8 : t == 200 ? 4 : t == 201 ? 8 : t == 195 ? 2 : 7;
    const bool markers_type = t == 175 || t == 176;
    const int  rows = t == 189 || t == 190 ? 3 : t >= 200 ? 4 : 5;
    load_head_art(h.slot, markers_type ? 0 : frames0, markers_type ? 3 : t >= 200 ? 1 : 6, markers_type ? markers : t >= 200 ? reply : labels,
                  markers_type || t == 173 || t == 174 ? 0 : rows);
  }
  for (const auto& h : heads) {
    context_for(h.slot, h.type, h.size, h.x, h.y);
    ins_avio = 1;
    mnw.mx = mnw.my = -1000;
    PANEL_dispatch(h.type);
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  ASSERT_TRUE(test_write_build_png("radio_heads_test_art.png", 1024, 768, px));
  auto at = [&](float x, float y) {
    const uint8_t* p = &px[((size_t)std::lround(y) * 1024 + std::lround(x)) * 4];
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
  };
  // Reply light of 200 at (-66, -6): the left half of its disc, 6 pixels
  // across at this scale, so its centre takes some of the filter's black.
  const unsigned r = at(320 - 66 * 0.75f, 640 - 6 * 0.75f);
  EXPECT_TRUE((r >> 16) > 0xA0 && (r >> 8 & 0xFF) > 0x60 && (r & 0xFF) < 0x30) << std::hex << r;
  // The outer marker lamp at (-11, 0).
  EXPECT_EQ(at(470 - 11 * 0.75f, 640), 0x4060FFu);
  EXPECT_EQ(at(470, 640), 0u) << "the middle lamp is dark";
}

// The content tool's art of both aircraft's heads at their panel places
// and scales (tools/aircraft/panel_layout.txt; the airliner's line raised
// 300 rows, clear of the trainer's, and its slots renumbered apart from
// them), faces in layer 2 (which the heads leave alone), lit, the reply
// light on and the outer marker lit: radio_panels.png in the build folder.
TEST_F(RadioPicture, GeneratedArtAtThePanelPlaces) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated radio art");
  const std::string saved_bmp = bmp_path, saved_app = app_path;
  app_path                    = app;
  bmp_path                    = app + "Resources/bitmaps/";
  for (int i = 0; i < 6; i++) nav.nav_power[i] = nav.com_power[i] = 1, nav.has_dme[i] = 1;
  nav.Nfreq[0] = 11090, nav.NfreqSTDBY[0] = 10800, nav.Nfreq[1] = 11370, nav.NfreqSTDBY[1] = 11625;
  nav.Cfreq[0] = 12180, nav.CfreqSTDBY[0] = 12100, nav.Cfreq[1] = 13260, nav.CfreqSTDBY[1] = 11970;
  nav.Nfreq[2] = 219, nav.NfreqSTDBY[2] = 350, nav.Nfreq[5] = 11170;
  nav.dme_dist_nm[0] = 12.3f, nav.dme_speed[0] = 112, nav.dme_time[0] = 7;
  nav.dme_dist_nm[5] = 4.5f, nav.dme_speed[5] = 98, nav.dme_time[5] = 3;
  nav.DME_mode = 1, nav.DME_01 = 0, nav.transponder = 1200, nav.audio_sel = 0, nav.marker_aud = 1, nav.OM_lit = 1;
  stg.tran_mode = 1, stg.tran_alpha = 1.0f;
  const struct {
    int   slot, type;
    float x, y, size;
  } heads[] = {
      {32, 185, 392, 116, 0.75f}, {33, 187, 488, 116, 0.75f}, {34, 189, 584, 116, 0.75f}, {35, 195, 680, 116, 0.75f},
      {36, 200, 776, 116, 0.75f}, {37, 173, 872, 116, 0.75f}, {38, 175, 968, 116, 0.75f},
      {31, 186, 492, 444, 0.6f},  {39, 188, 60, 444, 0.6f},   {40, 190, 132, 444, 0.6f},  {41, 194, 204, 444, 0.6f},
      {42, 201, 276, 444, 0.6f},  {43, 174, 348, 444, 0.6f},  {44, 176, 420, 444, 0.6f},
  };
  auto file = [](int type, const char* suffix) {
    std::string p = ins_path[type].substr(0, ins_path[type].size() - 4) + suffix;
    for (char& c : p)
      if (c == ':') c = '/';
    return p;
  };
  glClearColor(0.25f, 0.25f, 0.27f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const auto& h : heads) {
    ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 1247 + h.slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                  file(h.type, ".png")))
        << h.type;
    for (int L : {0, 1, 3}) {
      const std::string f = file(h.type, ("-" + std::to_string(L + 1) + ".png").c_str());
      if (std::filesystem::exists(bmp_path + f))
        EXPECT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L + h.slot,
                                      TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, f))
            << f;
    }
  }
  for (const auto& h : heads) {
    context_for(h.slot, h.type, h.size, h.x, h.y);
    ins_avio = 1;
    mnw.mx = mnw.my = -1000;
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);  // the face, as the panel image carries it
    PANEL_dispatch(h.type);
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  ASSERT_TRUE(test_write_build_png("radio_panels.png", 1024, 768, px));
  auto at = [&](float x, float y) {
    const uint8_t* p = &px[((size_t)std::lround(y) * 1024 + std::lround(x)) * 4];
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
  };
  // Amber digit ink in the trainer's NAV/COM 1 active windows ("121.80" at
  // (-52, 14), "110.90" at (27, 14)), none in its face's lower left corner.
  auto amber = [&](float x0, float y0, float w, float h) {
    int n = 0;
    for (float y = y0; y < y0 + h; y += 1)
      for (float x = x0; x < x0 + w; x += 1) {
        const unsigned c = at(x, y);
        n += (c >> 16) > 0xC0 && (c >> 8 & 0xFF) > 0x80 && (c & 0xFF) < 0x60;
      }
    return n;
  };
  EXPECT_GT(amber(392 - 52 * 0.75f, 116 + 8 * 0.75f, 36 * 0.75f, 10 * 0.75f), 15);
  EXPECT_GT(amber(392 + 27 * 0.75f, 116 + 8 * 0.75f, 36 * 0.75f, 10 * 0.75f), 15);
  EXPECT_EQ(amber(392 - 60 * 0.75f, 116 - 34 * 0.75f, 20, 10), 0);
  // The outer marker lamp (blue) at (-11, 0) of the trainer's marker lights.
  const unsigned om = at(968 - 11 * 0.75f, 116);
  EXPECT_TRUE((om & 0xFF) > 0xC0 && (om >> 16) < 0x80) << std::hex << om;
  bmp_path = saved_bmp;
  app_path = saved_app;
}

}  // namespace
