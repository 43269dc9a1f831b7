// test_efis_ecam.cpp -- the EFIS elements, the ECAM pages and page keys,
// and the rotorcraft warning display. Each drawer runs in an offscreen
// context with the instrument context of one slot; digit and text cells are
// read back from the pixels of coloured strips, overlays from the calls.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_EFIS.h"
#include "devices/sound.h"
#include "panel/p_hsi.h"
#include "panel/panel_test_support.h"
#include "flightmodel/wind.h"

// Named: the panel tests build in batches, whose other files have helpers
// of the same names.
namespace efis_test {

// Instrument coordinates in this file count from this centre, with y upward. Instrument point
// (-10, 0) is window pixel (490, 400).
constexpr float WX = 500.0f, WY = 400.0f;  // the slot centre in window pixels
constexpr int   SLOT = 3;
// The panel keeps its four layers 300 texture slots apart, starting at 647, the same rule
// load_overlay_art follows. Layer 3 of slot 3 is therefore texture 647 + 900 + 3 = 1550.
constexpr int   layer_slot(int L) { return 647 + 300 * L + SLOT; }

// Filled by note_overlay while a drawer runs and emptied by in_slot, so it holds the calls of the
// latest draw only.
std::vector<PanelOverlayCall>& overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
void note_overlay(const PanelOverlayCall& c) { overlays().push_back(c); }
// Gives the last call with this layer and frame, or null if there was none. The pointer goes into
// the vector behind overlays(), so it must be used before the next draw clears and refills that
// vector.
const PanelOverlayCall* drawn(int layer, int frame) {
  const PanelOverlayCall* out = nullptr;
  for (const PanelOverlayCall& c : overlays())
    if (c.layer == layer && c.frame == frame) out = &c;
  return out;
}

// A see-through image: it sizes its layer and covers nothing.
void load_clear(int slot, int w, int h) {
  scratch_dx = w;
  scratch_dy = h;
  // The byte count takes rows of exactly w texels, which matches the padded rows of the upload
  // only for power-of-two sizes, such as the 128 x 128 used here.
  std::memset(scratch_array, 0, (size_t)w * h * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA,
                    "scratch_array-clear-" + std::to_string(slot) + "-" + std::to_string(w) + "x" + std::to_string(h));
}

// Layer 3 as a digit strip: 16 cells of 8 x 8 texels by 'rows' rows; cell
// c red 16 c + 8, row r green 12 r + 6.
void load_digits(int rows) {
  // The colour of a texel tells which cell it came from, so one pixel read back identifies a
  // digit. The added 8 gives cell 0 a red of 8, which keeps it distinct from the cleared screen.
  // Cell 5 in row 1 is red 88, green 18.
  load_image(layer_slot(3), 128, 8 * rows,
             [](int x, int y) { return (unsigned)((x / 8) * 16 + 8) << 16 | (unsigned)((y / 8) * 12 + 6) << 8; });
}
struct Cell {
  int  cell, row;
  bool operator==(const Cell& o) const { return cell == o.cell && row == o.row; }
};
// Lets a failed EXPECT_EQ print the cell and row instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Cell& c) { return os << "{" << c.cell << ", " << c.row << "}"; }
// Stands for a place where nothing was drawn. Decoding a drawn pixel cannot give it, as both of
// its divisions come out at 0 or above.
constexpr Cell NONE{-1, -1};
constexpr int  LZ = NUM_lead_zero, DASH = NUM_dash, PT = NUM_period;
// The digit cell drawn i cells right of instrument point (x, y), scale 1.
Cell cell_at(float x, float y, int i) {
  // Samples the middle column of the 8 pixel wide cell, two pixels below y. For x = -10, y = 0, i
  // = 0 that is pixel (494, 398). An i of -1 reads the cell before the first digit, where a minus
  // would stand.
  const unsigned p = pixel_at((int)(WX + x + 8 * i + 4), (int)(WY + y - 2));
  const int      r = (int)(p >> 16 & 0xFF), g = (int)(p >> 8 & 0xFF);
  // Every strip cell has a red of at least 8, so red 0 can only be the cleared background. This
  // works only if the screen was cleared to black before the draw.
  if (r == 0) return NONE;
  return {(r - 8) / 16, (g - 6) / 12};
}

// Layer 3 as a glyph strip: 53 cells of 6 x 8 texels by 'rows' rows; cell
// c red 4 c + 2, row r green 40 r + 20.
void load_glyphs(int rows) {
  // Same scheme as the digit strip with finer steps in red, since 53 cells must fit into 256
  // levels: the last one, cell 52, is red 210. Rows 0, 1 and 2 are green 20, 60 and 100.
  load_image(layer_slot(3), 6 * TXT_DIM, 8 * rows,
             [](int x, int y) { return (unsigned)((x / 6) * 4 + 2) << 16 | (unsigned)((y / 8) * 40 + 20) << 8; });
}
// The character of a glyph cell (the strip's order), '?' for none.
char glyph_char(int cell) {
  // Searches backwards through the program's own character-to-cell mapping. Lower-case letters are
  // left out, so a cell shared by both cases reads as the capital. If other characters share a
  // cell, the lowest code wins.
  for (int c = 32; c < 127; ++c)
    if (TEXT_glyph_cell((char)c) == cell && !(c >= 'a' && c <= 'z')) return (char)c;
  return '?';
}
// The text of n glyphs from instrument point (x, y), their row in *row
// (of the first glyph); a cell with nothing drawn reads '~'.
std::string text_at(float x, float y, int n, int* row = nullptr) {
  // A blank that was drawn reads as ' ', because its cell has a colour too, while an untouched
  // place reads as '~'. Expected texts use this difference to tell padding from nothing at all.
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Glyphs are 6 pixels apart, and each is sampled 3 pixels in and 4 pixels up from the text's
    // origin. The origin is rounded first, so a fractional position does not shift the sample by a
    // truncated pixel.
    const unsigned p = pixel_at((int)std::round(WX + x) + 6 * i + 3, (int)std::round(WY + y) + 4);
    const int      r = (int)(p >> 16 & 0xFF), g = (int)(p >> 8 & 0xFF);
    if (r == 0) {
      out += '~';
      continue;
    }
    // Written only when the first glyph was drawn. Callers set their variable to -1 beforehand, so
    // that a missing text cannot pass for a row.
    if (i == 0 && row) *row = (g - 20) / 40;
    out += glyph_char((r - 2) / 4);
  }
  return out;
}

// Runs one drawer at a time, without the panel's whole pass, in a powered slot 3 at (WX, WY). A
// test sets the records, loads the strip it wants into layer 3, calls draw, then reads pixels
// through cell_at or text_at and overlay calls through drawn. The clock stands at 100 s until a
// test moves it, and the elements that blank after ten seconds are timed against it.
class EfisEcam : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    // Must follow the base SetUp, which opens the GL context and resets the records. The overlay
    // hook is bound after the list is emptied, so no call of an earlier test is left in it.
    EFIS_reset();
    overlays().clear();
    PANEL_test_overlay_bind(note_overlay);
    mnw.totl_time = 100.0f;
    ins_esys = ins_avio = 1;
    ins_emer01 = ins_copi01 = 0;
    veh[0].asi_is_kts = 1;
    ren.ins_brt       = 1.0f;  // the glass elements' lit tint: white
    // Layers 0 to 2 only need a size: 128 texels high makes half a window 64, the figure the bar
    // and pointer tests rely on. Layer 3 is left to each test, as digits and glyphs need different
    // strips.
    for (int L = 0; L < 3; ++L) load_clear(layer_slot(L), 128, 128);
    // The default PanelMouse is 1000 pixels away with no button down, so no key answers unless a
    // test moves the pointer.
    set_panel_mouse(PanelMouse{}, WX, WY);
  }
  void TearDown() override {
    // The hook is unbound before the base class closes the context, so nothing records into this
    // file's list once the test is over.
    PANEL_test_overlay_bind(nullptr);
    set_panel_mouse(PanelMouse{}, WX, WY);
    EFIS_reset();
    PanelGL::TearDown();
  }
  void in_slot(int type) {
    // Both lists are emptied here, so what a test finds in them afterwards belongs to a single
    // draw.
    context_for(SLOT, type, 1.0f, WX, WY);
    overlays().clear();
    seen_calls().clear();
  }
  // One draw of 'type' on a cleared screen.
  void draw(int type) {
    // The slot's context must be set before the drawer runs, and the screen cleared so that
    // undrawn places read as red 0. The type then picks the drawer: 268 to 272 are the page keys,
    // 265, 266 and 688 the pages, 267 the rotorcraft display, and the rest are EFIS elements.
    in_slot(type);
    glClear(GL_COLOR_BUFFER_BIT);
    if (type >= 268 && type <= 272)
      update_ECAM_mode();
    else if (type == 265 || type == 266 || type == 688)
      update_ECAM();
    else if (type == 267)
      update_CARTER();
    else
      update_EFIS_element();
  }
};

// [SECTION] EFIS elements

TEST_F(EfisEcam, GlyphReadoutsByTheTable) {
  // The minus is expected one cell left of the first, at index -1, and the cells run rightwards
  // from index 0.
  struct Case {
    const char*       note;
    int               type;
    void (*set)();
    int               rows;
    float             x, y;  // the first cell
    Cell              minus;
    std::vector<Cell> cells;
  };
  // A digit's row is its place counted from the right, so {1, 3} is a 1 in the thousands, and the
  // period uses row 0. Wind: -30 - 5 = -35, shown as 325. Ground speed: sqrt(30² + 40²) = 50,
  // times 2 gives 100. Mach 0.412 is drawn as the number 412 with the period after the second
  // digit.
  const Case cases[] = {
      {"-1234 fpm rounds to -1230", 240, [] { flt[0].ind_vvi_fpm[0] = -1234; }, 5, -10, 0, {DASH, 0},
       {{LZ, 4}, {1, 3}, {2, 2}, {3, 1}, {0, 0}}},
      {"-1234 fpm on 241 rounds to -1200, below the low limit", 241,
       [] { flt[0].ind_vvi_fpm[0] = -1234, veh[0].cus_rnd_lo_val[2] = -1000; }, 5, -10, 0, {DASH, 0},
       {{LZ, 4}, {1, 3}, {2, 2}, {0, 1}, {0, 0}}},
      {"241 within the low limit shows nothing", 241,
       [] { flt[0].ind_vvi_fpm[0] = -1234, veh[0].cus_rnd_lo_val[2] = -2000; }, 5, -10, 0, NONE,
       {NONE, NONE, NONE, NONE, NONE}},
      {"242 above the high limit", 242, [] { flt[0].ind_vvi_fpm[0] = 2460, veh[0].cus_rnd_hi_val[2] = 2000; }, 5,
       -10, 0, NONE, {{LZ, 4}, {2, 3}, {5, 2}, {0, 1}, {0, 0}}},
      {"123450 fpm: the high digit dropped", 240, [] { flt[0].ind_vvi_fpm[0] = 123450; }, 5, -10, 0, NONE,
       {{2, 4}, {3, 3}, {4, 2}, {5, 1}, {0, 0}}},
      {"a vertical speed not a number: leading zeros only", 240, [] { flt[0].ind_vvi_fpm[0] = NAN; }, 5, -10, 0,
       NONE, {{LZ, 4}, {LZ, 3}, {LZ, 2}, {LZ, 1}, {LZ, 0}}},
      {"-infinite: no minus, leading zeros", 240, [] { flt[0].ind_vvi_fpm[0] = -INFINITY; }, 5, -10, 0, NONE,
       {{LZ, 4}, {LZ, 3}, {LZ, 2}, {LZ, 1}, {LZ, 0}}},
      {"Mach 0.05: n = 50", 252, [] { flt[0].Mach = 0.05f; }, 5, -17, 1, NONE,
       {{LZ, 4}, {LZ, 3}, {PT, 0}, {LZ, 2}, {5, 1}, {0, 0}}},
      {"Mach 0.412", 252, [] { flt[0].Mach = 0.412f; }, 5, -17, 1, NONE,
       {{LZ, 4}, {LZ, 3}, {PT, 0}, {4, 2}, {1, 1}, {2, 0}}},
      {"heading 5", 253, [] { flt[0].ind_psi_mag[2] = 5; }, 3, -5, 0, NONE, {{LZ, 2}, {LZ, 1}, {5, 0}}},
      {"course -10 reads 350", 254, [] { nav.OBS_mag[0][0] = -10; }, 3, -6, -3, NONE, {{3, 2}, {5, 1}, {0, 0}}},
      {"course 360 stays", 255, [] { nav.OBS_mag[1][0] = 360; }, 3, -6, -3, NONE, {{3, 2}, {6, 1}, {0, 0}}},
      {"course 1e30 ends in 0..360", 254, [] { nav.OBS_mag[0][0] = NAN; }, 3, -6, -3, NONE,
       {{LZ, 2}, {LZ, 1}, {LZ, 0}}},
      {"baro 29.92", 261, [] { nav.baro_setting_HG[0] = 29.92f; }, 4, -16, 0, NONE, {{2, 3}, {9, 2}, {9, 1}, {2, 0}}},
      {"decision height 0: not shown", 262, [] { nav.radalt_bug_ft = 0; }, 4, -4, 0, NONE, {NONE, NONE, NONE, NONE}},
      {"decision height 200", 262, [] { nav.radalt_bug_ft = 200; }, 4, -4, 0, NONE, {{LZ, 3}, {2, 2}, {0, 1}, {0, 0}}},
      {"wind from -30 true, 5 W variation: 325", 250,
       [] { wind.final_dir_true = -30, env.mag_var = -5, wind.final_spd_msc = 0; }, 9, -25, 6, NONE,
       {{3, 4}, {2, 3}, {5, 2}}},
      {"wind direction 1e30: ends", 248, [] { wind.final_dir_true = INFINITY, env.mag_var = 0; }, 9, -24, 6, NONE,
       {{LZ, 4}, {LZ, 3}, {LZ, 2}}},
      {"ground speed 100 kt on 251", 251, [] { flt[0].vx = 30.0f, flt[0].vz = 40.0f, con.msctokts = 2.0f; }, 3, -1,
       0, NONE, {{1, 2}, {0, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    c.set();
    // The strip gets one row for each digit place, which makes the row read back name the place
    // directly.
    load_digits(c.rows);
    draw(c.type);
    EXPECT_EQ(cell_at(c.x, c.y, -1), c.minus) << "minus";
    for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(cell_at(c.x, c.y, (int)i), c.cells[i]) << "cell " << i;
  }
  // The table's wind rows end with an infinite direction and must not leave it in the shared
  // record.
  wind.final_dir_true = wind.final_spd_msc = 0;
}

TEST_F(EfisEcam, EntryGateAndHandOver) {
  load_digits(3);
  // The heading 123 starts with a 1 in the hundreds, so {1, 2} shows that the element draws at all
  // before the same draw is tried without power and with the failure.
  flt[0].ind_psi_mag[2] = 123;
  draw(253);
  EXPECT_EQ(cell_at(-5, 0, 0), (Cell{1, 2})) << "powered";
  ins_avio = 0;
  draw(253);
  EXPECT_EQ(cell_at(-5, 0, 0), NONE) << "no avionics power";
  EXPECT_TRUE(overlays().empty());
  ins_avio = 1;
  flt[0].fail_stat[14] = FAIL_STAT_FAILED;
  ins_copi01 = 1;
  draw(253);
  EXPECT_EQ(cell_at(-5, 0, 0), NONE) << "the EFIS failure blanks the copilot's side too";
  // The failure has to be lifted before the hand-over part, which expects its elements to draw.
  flt[0].fail_stat[14] = 0, ins_copi01 = 0;
  // The HSI and trend elements go to the glass HSI's drawers.
  const struct {
    int         type;
    const char* drawer;
  } hand[] = {{244, "update_glass_HSI"}, {245, "update_glass_HSI"}, {246, "update_glass_HSI"},
              {247, "update_glass_ASI_trend"}};
  for (const auto& h : hand) {
    draw(h.type);
    EXPECT_EQ(calls_named(h.drawer).size(), 1u) << h.type;
  }
}

TEST_F(EfisEcam, DmeTexts) {
  struct Case {
    const char* note;
    int         type, sel, nav_type, has_dme;
    float       dist;
    int         frame;  // -1 nothing drawn
    const char* id;
    const char* dist_text;
  };
  const Case cases[] = {
      {"NAV 1, a VOR: 5.25 nm reads 005.3", 256, 2, 3, 1, 5.25f, 0, "ABC", "005.3"},
      {"NAV 2, not a VOR, -0.04 nm: no minus", 257, 2, 4, 1, -0.04f, 2, "ABC", "000.0"},
      {"ADF 1 without distance", 256, 0, 2, 0, 9.0f, 1, "ABC", "---~~"},
      {"NAV 1, -12.35 nm: the minus one cell left", 256, 2, 3, 1, -12.35f, 0, "ABC", "012.4"},
      {"selector 1 draws nothing", 256, 1, 3, 1, 5.0f, -1, "~~~", "~~~~~"},
      {"selector out of range", 257, 99, 3, 1, 5.0f, -1, "~~~", "~~~~~"},
  };
  load_glyphs(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Repeats the selector's rule: 2 means the NAV radio, 0 the ADF, and type 256 takes the first
    // radio of the kind, 257 the second. For selectors 1 and 99 this falls through to an ADF that
    // the element must not show.
    const int radio = c.type == 256 ? (c.sel == 2 ? NAV_NAV1 : NAV_ADF1) : (c.sel == 2 ? NAV_NAV2 : NAV_ADF2);
    nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = c.sel;
    std::strcpy(nav.nav_id[radio], "ABC");
    nav.nav_type[radio] = c.nav_type, nav.has_dme[radio] = c.has_dme, nav.dme_dist_nm[radio] = c.dist;
    draw(c.type);
    // Stays -1 if no identifier is drawn, since text_at writes the row only for a drawn glyph.
    int row = -1;
    EXPECT_EQ(text_at(0, -7, 3, &row), c.id);
    EXPECT_EQ(text_at(0, -15, 5), c.dist_text);
    if (c.frame >= 0) {
      EXPECT_EQ(row, c.frame) << "text row follows the frame";
      EXPECT_NE(drawn(0, c.frame), nullptr);
    } else {
      EXPECT_TRUE(overlays().empty());
    }
    // The minus stands one glyph, 6 pixels, before the distance. The next check covers -0.04,
    // which rounds to 000.0 and so must lose its sign.
    if (c.dist < -1.0f) EXPECT_EQ(text_at(-6, -15, 1), "-");
    if (c.dist < 0.0f && c.dist > -0.05f) EXPECT_EQ(text_at(-6, -15, 1), "~");
  }
}

TEST_F(EfisEcam, WaypointArrival) {
  struct Case {
    const char* note;
    float       dist, v_msc, zulu;
    const char* hh;
    const char* mm;
    const char* dist_text;
  };
  // The clock is in seconds, and con.msctokts = 2 turns 60 m/s into 120 kt. With neither distance
  // nor speed the time to go is 0, so 3600 s reads 01:00.
  const Case cases[] = {
      // 999 h + 1 h = 1000 h = 41 days and 16 h.
      {"standstill: 999 hours, into one day", 10.0f, 0.0f, 3600.0f, "16", "00", "010.0"},
      {"neither distance nor speed: nothing to go", 0.0f, 0.0f, 3600.0f, "01", "00", "000.0"},
      // 60 nm at 120 kt (v = 60 m/s at 2 kt per m/s): 30 min after 23:45.
      {"arrival past midnight", 60.0f, 60.0f, 23 * 3600.0f + 45 * 60.0f, "00", "15", "060.0"},
      {"a clock of 1e30", 60.0f, 60.0f, 1e30f, nullptr, nullptr, "060.0"},
  };
  load_glyphs(3);
  con.msctokts = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    nav.dme_dist_nm[NAV_GPS] = c.dist, flt[0].V_msc = c.v_msc, mnw.zulu_time = c.zulu;
    draw(258);
    // A null text skips the comparison: at a clock of 1e30 no particular time is expected, only
    // that the draw ends and the distance is still right.
    if (c.hh) EXPECT_EQ(text_at(-4, -6, 2), c.hh);
    if (c.mm) EXPECT_EQ(text_at(6, -6, 2), c.mm);
    EXPECT_EQ(text_at(-10, -14, 5), c.dist_text);
  }
}

TEST_F(EfisEcam, GearShowsWhileMovingAndTenSecondsAfter) {
  veh[0].gear.resize(VEH_GEAR);
  auto set = [](float r) {
    // A ratio of 1 is down, 0 is up, and anything between counts as moving. All three legs are set
    // alike.
    for (int i = 0; i < 3; ++i) veh[0].gear[(size_t)i].dep_rat = r;
  };
  // The steps depend on their order, because the element remembers when it last saw the gear
  // moving. That is at 101 s, so it still shows at 110.9 s and is blank at 111.1 s. The final jump
  // from 0 to 1 passes through no ratio between them, so it does not start the ten seconds again.
  const struct {
    float t, ratio;
    int   frame;  // -1 blank
    const char* note;
  } steps[] = {
      {100, 1.0f, -1, "down after start: blank"},
      {101, 0.5f, 1, "moving"},
      {105, 0.0f, 2, "up"},
      {110.9f, 0.0f, 2, "9.9 s after the last move"},
      {111.1f, 0.0f, -1, "10 s after: blank"},
      {120, 1.0f, -1, "down again without a move seen"},
  };
  for (const auto& s : steps) {
    mnw.totl_time = s.t;
    set(s.ratio);
    draw(264);
    if (s.frame < 0)
      EXPECT_TRUE(overlays().empty()) << s.note;
    else {
      // Stops the test here when nothing was drawn, as the next checks index the first call.
      ASSERT_EQ(overlays().size(), 1u) << s.note;
      EXPECT_EQ(overlays()[0].frame, s.frame) << s.note;
      EXPECT_EQ(overlays()[0].frames, 3.0f);
    }
  }
}

TEST_F(EfisEcam, FlapsBarPointerAndReadout) {
  load_digits(4);
  veh[0].flap_detents = 25;  // from the file: held to the ten angles
  // A detent count of 25 is held to the ten angles, so the last one applies: 4 x 9 = 36 degrees,
  // and half of that is the 18 the readout must show.
  for (int i = 0; i < VEH_DETENTS; ++i) veh[0].fla1_dn[i] = 4.0f * i;  // 36 at detent 9
  // A handle position that differs from the requested one means the flaps are moving. That selects
  // pointer frame 1 and digit rows 3 and 2. Once both are equal, it is frame 2 and rows 1 and 0.
  flt[0].handle_rat_act = 0.5f, flt[0].handle_rat_req = 1.0f, flt[0].fla1_rat = 0.5f;
  draw(263);
  // 128-high layer 0: the bar ends 64 - 64 = 0.
  const PanelOverlayCall* p = drawn(1, 1);
  ASSERT_NE(p, nullptr) << "moving pointer";
  EXPECT_FLOAT_EQ(p->y, 0.0f);
  EXPECT_EQ(cell_at(7, 0, 0), (Cell{1, 3})) << "18 degrees, moving rows";
  EXPECT_EQ(cell_at(7, 0, 1), (Cell{8, 2}));
  flt[0].handle_rat_req = 0.5f;
  draw(263);
  EXPECT_NE(drawn(1, 2), nullptr) << "settled pointer";
  EXPECT_EQ(cell_at(7, 0, 0), (Cell{1, 1}));
  EXPECT_EQ(cell_at(7, 0, 1), (Cell{8, 0}));
  // A negative count is held to detent 0, whose angle is 0, so the readout gives a leading zero in
  // place of the units digit.
  veh[0].flap_detents = -3;
  draw(263);
  EXPECT_EQ(cell_at(7, 0, 1), (Cell{LZ, 0})) << "detent 0: 0 degrees";
  // Up for 10 s: blank.
  flt[0].handle_rat_act = flt[0].handle_rat_req = 0.0f;
  // The flaps were last drawn extended at 100 s, so 110.5 s lies past the ten seconds for which
  // the element stays on.
  mnw.totl_time = 110.5f;
  draw(263);
  EXPECT_TRUE(overlays().empty());
}

TEST_F(EfisEcam, LocalizerAndGlideslopeBars) {
  nav.HSI_sel[0] = 0, nav.nav_type[NAV_NAV1] = STATION_LOC_GS;
  // One dot sideways is 15 pixels, so 1.0 gives 15 and the GPS's -0.5 gives -7.5. The vertical -10
  // dots would run off the layer and is held to 64, half its height; a negative deviation moves
  // the bar up.
  nav.hdef_dots[NAV_NAV1][0] = 1.0f, nav.vdef_dots[NAV_NAV1][0] = -10.0f;
  draw(259);
  ASSERT_NE(drawn(1, 0), nullptr);
  EXPECT_FLOAT_EQ(drawn(1, 0)->x, 15.0f);
  EXPECT_EQ(drawn(1, 0)->rotate, 1);
  draw(260);
  ASSERT_NE(drawn(1, 0), nullptr);
  EXPECT_FLOAT_EQ(drawn(1, 0)->y, 64.0f) << "held to half the window";
  // Selector 2 takes the GPS, whose lateral bar is drawn without a station type being set for it
  // here.
  nav.HSI_sel[0] = 2;
  nav.hdef_dots[NAV_GPS][0] = -0.5f;
  draw(259);
  ASSERT_NE(drawn(1, 0), nullptr);
  EXPECT_FLOAT_EQ(drawn(1, 0)->x, -7.5f) << "the GPS's deviation";
  draw(260);
  EXPECT_TRUE(overlays().empty()) << "no glideslope from the GPS";
  nav.HSI_sel[0] = 0, nav.nav_type[NAV_NAV1] = STATION_VOR;
  draw(260);
  EXPECT_TRUE(overlays().empty()) << "no glideslope on a VOR";
  nav.nav_type[NAV_NAV1] = STATION_NONE;
  draw(259);
  EXPECT_TRUE(overlays().empty()) << "nothing received";
}

// [SECTION] Numbers of the texts and the rotorcraft rows

TEST_F(EfisEcam, NumberTexts) {
  // The places count digits only, not the point or the minus, and are held to six, so 7 gives six
  // characters. Halves round away from zero: 2.5 becomes 003. Digits that do not fit are dropped
  // from the left, as in 12345 to 2345. With five decimals and four places, 3.14159 keeps only
  // 4159 and no point. A value that rounds to zero loses its minus.
  const struct {
    double      v;
    int         places, dec;
    const char* text;
  } cases[] = {
      {5.25, 4, 1, "005.3"},   {-0.04, 4, 1, "000.0"},  {-1.25, 3, 1, "-01.3"}, {12345, 4, 0, "2345"},
      {0.35, 3, 3, ".350"},    {2.5, 3, 0, "003"},      {1, 0, 1, "."},         {123, 7, 0, "000123"},
      {450, 6, 0, "000450"},   {2.5, 3, 1, "02.5"},     {1234567, 6, 0, "234567"}, {14, 4, 0, "0014"},
      {NAN, 4, 1, "---.-"},    {-INFINITY, 3, 0, "---"}, {3.14159, 4, 5, "4159"},
      {-7, 4, -2, "0000"},
  };
  for (const auto& c : cases) {
    char t[EFIS_NUMBER_CHARS];
    // The function returns the length of the text, and the string is built from that length.
    EXPECT_EQ(std::string(t, (size_t)EFIS_number_text(t, c.v, c.places, c.dec)), c.text)
        << c.v << " " << c.places << " " << c.dec;
  }
  // A huge value still shows digits in every place.
  char t[EFIS_NUMBER_CHARS];
  ASSERT_EQ(EFIS_number_text(t, 1e30, 4, 0), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(t[i] >= '0' && t[i] <= '9') << t;
}

TEST_F(EfisEcam, RotorcraftRowColumns) {
  load_glyphs(1);
  // In these rows the first digit stands at 54 - 6 x dig, with a minus one cell further left.
  // Three digits start at 36, and -1.25 has its minus at 30. For dig 7 the start is 12 although
  // only six digits are drawn, so that number ends one cell early.
  const struct {
    float       val;
    int         dig, dec;
    float       first;  // instrument x of the first character drawn
    const char* text;
  } cases[] = {
      {1.0f, 4, 0, 30, "0001"},    {-1.25f, 3, 1, 30, "-01.3"}, {2.5f, 3, 0, 36, "003"},
      {-0.04f, 4, 1, 30, "000.0"}, {1.0f, 0, 1, 54, "."},       {123.0f, 7, 0, 12, "000123"},
  };
  for (const auto& c : cases) {
    // The row function is called directly and not through draw, so the slot's context and the
    // clear have to be done here.
    in_slot(267);
    glClear(GL_COLOR_BUFFER_BIT);
    plot_CC_ecam(-70, 0, "Mu", c.val, c.dig, c.dec);
    EXPECT_EQ(text_at(-70, 0, 2), "MU") << "glyphs of capitals";
    EXPECT_EQ(text_at(c.first, 0, (int)std::strlen(c.text)), c.text) << c.val << " dig " << c.dig;
    EXPECT_EQ(text_at(c.first - 6, 0, 1), "~") << "nothing before the number";
  }
}

// [SECTION] ECAM

TEST_F(EfisEcam, PageKeysByClick) {
  // The types 268 to 272 stand for pages 0 to 4. Each row starts on page 1, so an unchanged 1
  // means the click was ignored: beside the key, under an open menu, or in the 3-D cockpit pass.
  const struct {
    const char* note;
    int         type;
    float       dx, dy;
    int         menu, is3d;
    int         page;  // afterwards, from 1
  } cases[] = {
      {"272 selects page 4", 272, 0, 0, -1, 0, 4},
      {"268 at the corner (-5, -8): edges belong", 268, -5, -8, -1, 0, 0},
      {"269 just outside", 269, 5.5f, 0, -1, 0, 1},
      {"270 with a menu open", 270, 0, 0, 3, 0, 1},
      {"271 in the 3-D cockpit pass", 271, 0, 0, -1, 1, 1},
  };
  for (const auto& c : cases) {
    nav.mode_ecam = 1;
    mnw.menu_up = c.menu, is_3dc = c.is3d;
    set_panel_mouse(PanelMouse{c.dx, c.dy, 1}, WX, WY);
    draw(c.type);
    EXPECT_EQ(nav.mode_ecam, c.page) << c.note;
    mnw.menu_up = -1, is_3dc = 0;
  }
  // The keys' frames from the next pass on.
  set_panel_mouse(PanelMouse{}, WX, WY);
  // With page 4 showing, key 269 belongs to page 1 and draws its unlit frame 0, while 272 draws
  // the lit frame 1.
  nav.mode_ecam = 4;
  draw(269);
  EXPECT_NE(drawn(0, 0), nullptr);
  draw(272);
  EXPECT_NE(drawn(0, 1), nullptr);
  ins_esys = 0;
  set_panel_mouse(PanelMouse{0, 0, 1}, WX, WY);
  draw(268);
  EXPECT_EQ(nav.mode_ecam, 4) << "unpowered: no answer";
  EXPECT_TRUE(overlays().empty());
}

TEST_F(EfisEcam, BuiltInKeysOf266) {
  for (int k = 0; k < 5; ++k) {
    // No key selects -1, so even the first key, which selects page 0, has to change the value to
    // pass.
    nav.mode_ecam = -1;
    // The five keys are 28 pixels apart from x = -58. The pointer is put 9.5 pixels right of a
    // key's centre, near its edge; for k = 2 the key is at -2 and the pointer at 7.5.
    set_panel_mouse(PanelMouse{-58.0f + 28 * k + 9.5f, -63}, WX, WY);
    mnw.mouse_clicked = 1;
    draw(266);
    EXPECT_EQ(nav.mode_ecam, k);
    int lit = 0;
    for (const PanelOverlayCall& o : overlays())
      if (o.layer == 1 && o.frame == 1) {
        ++lit;
        EXPECT_FLOAT_EQ(o.x, -58.0f + 28 * k);
      }
    // Exactly one key is lit, and already in the draw that took the click.
    EXPECT_EQ(lit, 1);
  }
  nav.mode_ecam = 2;
  set_panel_mouse(PanelMouse{0, -72, 1}, WX, WY);
  draw(265);
  EXPECT_EQ(nav.mode_ecam, 2) << "265 has no keys";
}

TEST_F(EfisEcam, FuelPage) {
  load_glyphs(3);
  // With both factors at 2 the expected numbers can be worked by hand. Tank 1 holds 225 kg = 450
  // lb. The flow is 0.05 x 3600 x 2 = 360 lb an hour. Endurance is 325 / 180 = 1.8 h, and at 50 x
  // 2 = 100 kt the range is 181.
  con.kgstolbs = 2.0f, con.msctokts = 2.0f;
  flt[0].engn.resize(8);
  veh[0].engn.resize(8);
  nav.mode_ecam = 1;
  flt[0].m_fuel[0] = 225, flt[0].m_fuel[1] = 100, flt[0].m_fuel[2] = 0;
  flt[0].m_total = 1000, flt[0].V_msc = 50;
  struct Case {
    const char* note;
    int         type, tanks, engines;
    float       ff;
    std::vector<std::string> lines;  // label start (6) and value (6) of each line from y 48;
                                     // "#" is not in the strip: it repeats the blank before it
  };
  const Case cases[] = {
      {"one tank, one engine", 265, 1, 1, 0.05f,
       {"FUEL 1 000450", "~~~~~~ ~~~~~~", "FF  1: 000360", "ENDURA 01.8  ", "RANGE: 00181 ", "WEIGHT 002000"}},
      {"two tanks: both and the total", 688, 2, 1, 0.05f,
       {"FUEL 1 000450", "FUEL 2 000200", "FUEL T 000650", "~~~~~~ ~~~~~~", "FF  1: 000360", "ENDURA 01.8  "}},
      // 325 kg / (0.00001 x 3600) = 9027.8 h: 27.8; range 9027.8 x 100 = 902778 -> 02778.
      {"266: no empty line; no flow", 266, 2, 2, 0.0f,
       {"FUEL 1 000450", "FUEL 2 000200", "FUEL T 000650", "FF  1: 000000", "FF  2: 000000", "ENDURA 27.8  ",
        "RANGE: 02778 "}},
      {"no engine: no page", 265, 2, 0, 0.0f, {"~~~~~~ ~~~~~~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    veh[0].num_tanks = c.tanks, veh[0].num_engines = c.engines;
    // All eight engine records get the flow, not just the installed ones. An endurance of 01.8
    // with one engine thus also shows that only num_engines of them are summed.
    for (auto& e : flt[0].engn) e.FF_kgs = c.ff;
    draw(c.type);
    // Type 266 starts its page 15 pixels higher than the other two.
    const float up = c.type == 266 ? 15.0f : 0.0f;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const float y = 48.0f - 10.0f * i + up;
      EXPECT_EQ(text_at(-65, y, 6) + " " + text_at(-5, y, 6), c.lines[i]) << "line " << i;
    }
  }
}

TEST_F(EfisEcam, FlightControlMarkersAndHydraulics) {
  nav.mode_ecam = 2;
  // Three deflections give three markers in the order roll, heading, pitch. The pitch is not a
  // number, to show that its marker still gets a finite position.
  flt[0].FC_roll = 0.5f, flt[0].FC_hdng = -1.0f, flt[0].FC_ptch = NAN;
  draw(265);
  std::vector<PanelOverlayCall> m;
  for (const PanelOverlayCall& o : overlays())
    if (o.layer == 0 && o.frame == 0) m.push_back(o);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_FLOAT_EQ(m[0].x, 35.0f);
  EXPECT_FLOAT_EQ(m[0].y, 4.0f);
  EXPECT_FLOAT_EQ(m[1].x, -10.0f);
  EXPECT_FLOAT_EQ(m[1].y, -18.0f);
  EXPECT_TRUE(std::isfinite(m[2].x)) << "a deflection not a number stays on the page";
  // Pumps: by engine count, kind and N1.
  load_glyphs(3);
  nav.mode_ecam = 3;
  flt[0].engn.resize(8);
  veh[0].engn.resize(8);
  // Row 1 is a running pump and row 2 a stopped one. A single engine drives both pumps, so the
  // second engine's N1 of 50 must not help when the first is stopped. Without engines, or with a
  // rocket, N1 does not count and both run.
  const struct {
    const char* note;
    int         engines, kind;
    float       n1_0, n1_1;
    int         row1, row2;
  } pumps[] = {
      {"one engine running: both", 1, ENGN_JET_HI_BYPASS, 50, 0, 1, 1},
      {"one engine stopped: neither", 1, ENGN_JET_HI_BYPASS, 5, 50, 2, 2},
      {"two engines, the second stopped", 2, ENGN_JET_HI_BYPASS, 50, 5, 1, 2},
      {"no engine: both run", 0, ENGN_JET_HI_BYPASS, 0, 0, 1, 1},
      {"a rocket: both run", 2, ENGN_ROCKET, 0, 0, 1, 1},
  };
  for (const auto& p : pumps) {
    veh[0].num_engines = p.engines, veh[0].engn[0].engn_type = p.kind;
    flt[0].engn[0].N1 = p.n1_0, flt[0].engn[1].N1 = p.n1_1;
    draw(265);
    int r1 = -1, r2 = -1;
    EXPECT_EQ(text_at(-68, 40, 9, &r1), "HYDRAULIC") << p.note;
    // Only the row of the second pump's line is wanted here, so the text itself is not compared.
    text_at(-68, 30, 1, &r2);
    EXPECT_EQ(r1, p.row1) << p.note;
    EXPECT_EQ(r2, p.row2) << p.note;
  }
}

TEST_F(EfisEcam, FailurePageLines) {
  load_glyphs(3);
  flt[0].engn.resize(8);
  nav.mode_ecam = 4;
  // Failed items draw in row 2 and working ones in row 1. These two indices are the ailerons and
  // the nose gear. The pressures set below put one hydraulic system at fault, 0.2, and leave the
  // other, 0.9, in order.
  flt[0].fail_stat[326] = flt[0].fail_stat[341] = FAIL_STAT_FAILED;
  flt[0].fail_stat[384 + 1] = FAIL_STAT_FAILED;  // fire of engine 2
  flt[0].hyd_press[0] = 0.2f, flt[0].hyd_press[1] = 0.9f;
  struct Case {
    const char* note;
    int         skids, hyd;
    std::vector<std::pair<std::string, int>> left;  // first 6 characters and row, from y 50
  };
  // With skids the three gear lines go, and without hydraulics the two pressure lines. The lines
  // below move up, leaving no gap, which is why the shorter list ends in an untouched line with
  // row -1.
  const Case cases[] = {
      {"wheels, hydraulics", 0, 1,
       {{"AILERO", 2}, {"ELEVAT", 1}, {"RUDDER", 1}, {"L FLAP", 1}, {"R FLAP", 1}, {"SLATS~", 1}, {"NOSE G", 2},
        {"LEFT G", 1}, {"RIGHT ", 1}, {"ANTI-I", 1}, {"HYD PR", 2}, {"HYD PR", 1}, {"S.A.S.", 1}}},
      {"skids, no hydraulics", 1, 0, {{"AILERO", 2}, {"ELEVAT", 1}, {"RUDDER", 1}, {"L FLAP", 1}, {"R FLAP", 1},
                                      {"SLATS~", 1}, {"ANTI-I", 1}, {"S.A.S.", 1}, {"~~~~~~", -1}}},
  };
  veh[0].num_engines = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    veh[0].skid_EQ = c.skids, veh[0].hydraulic_sys = c.hyd;
    draw(265);
    for (size_t i = 0; i < c.left.size(); ++i) {
      int row = -1;
      EXPECT_EQ(text_at(-68, 50.0f - 8.0f * i, 6, &row), c.left[i].first) << i;
      EXPECT_EQ(row, c.left[i].second) << i;
    }
  }
  const std::pair<const char*, int> right[] = {{"ENGINE  1", 1}, {"ENGINE  2", 2}, {"OIL PRES  ", 1},
                                               {"OIL PRES  ", 1}, {"REVERSE  1", 1}, {"REVERSE  2", 1}};  // "#" repeats the blank
  for (size_t i = 0; i < std::size(right); ++i) {
    int row = -1;
    const std::string want = right[i].first;
    EXPECT_EQ(text_at(2, 50.0f - 8.0f * i, (int)want.size(), &row), want) << i;
    EXPECT_EQ(row, right[i].second) << i;
  }
  // Three kinds of line for each of the two engines make six, so the seventh place stays empty.
  EXPECT_EQ(text_at(2, 50.0f - 8.0f * 6, 3), "~~~") << "two engines: six lines";
}

// Every element and page drawn through the pass in a flying state: the
// numbers and texts are built in fixed buffers.
TEST_F(EfisEcam, EveryTypeDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  const int types[] = {235, 240, 241, 242, 243, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257,
                       258, 259, 260, 261, 262, 263, 264, 634, 265, 266, 688, 268, 269, 270, 271, 272};
  for (int s = 0; s < (int)std::size(types); ++s) {
    // Twenty to a row at 40 pixels each: index 19 is at x = 780, y = 200, and index 20 starts the
    // next row at x = 20, y = 400.
    place(s, types[s], 40.0f * (s % 20) + 20.0f, 200.0f + 200.0f * (s / 20));
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 64, 64);
  }
  veh[0].num_engines = 2, veh[0].num_tanks = 3;
  flt[0].engn[0].bat_volt = 1.0f;
  // This test runs the panel's real pass, so the power has to come from the switches and the
  // battery, not from ins_esys and ins_avio as in the single draws.
  stg.battery = stg.avionics = stg.inverter[0] = 1;
  flt[0].ind_v_kts[0] = 250, flt[0].ind_h_ft[0] = 10000, flt[0].ind_vvi_fpm[0] = -1234, flt[0].V_msc = 100;
  nav.EFIS_1_sel[0] = 2, nav.has_dme[0] = 1, nav.nav_type[0] = STATION_LOC_GS, nav.radalt_bug_ft = 200;
  flt[0].handle_rat_act = 0.5f;
  // Both hooks append to vectors, which would allocate and be counted against the drawers.
  PANEL_test_record_bind(nullptr);
  PANEL_test_overlay_bind(nullptr);
  for (int page = 1; page <= 4; ++page) {
    nav.mode_ecam = page;
    EXPECT_EQ(allocations_after_warmup(APP_update_panel), 0) << "page " << page;
  }
}

// [SECTION] Rotorcraft display

class Rotorcraft : public EfisEcam {
protected:
  void SetUp() override {
    EfisEcam::SetUp();
    flt[0].engn.resize(8);
    veh[0].wing.resize(VEH_WING);
    // Factors of 1 let the tests write rpm and knots straight into the records.
    con.rsctorpm = 1.0f, con.ntntolbs = 1.0f, con.msctokts = 1.0f;
    flt[0].engn[1].tacrad_PROP = 300;  // rotor rpm 300
    // With the gear down at 100 kt neither gear warning applies, so a test starts without a
    // warning and brings in just the one it wants.
    flt[0].gear_handle = 1;
    flt[0].ind_v_kts[0] = 100;
    stl.verbal_string.clear();
  }
  // Puts the whole angle in one of the two components and zeroes the other, so the total flapping
  // is deg itself.
  void set_flapping(float deg) { flt[0].engn[1].cyclic_elev_blad_alph = deg, flt[0].engn[1].cyclic_ailn_blad_alph = 0; }
};

TEST_F(Rotorcraft, LimitChecksInTableOrder) {
  // The first limit broken in the table's order wins: the first row breaks both the collective and
  // the critical flapping limit, yet gives code 1. Flapping is not judged at a rotor speed as low
  // as 40. The gear-up band includes both its ends, 50 and 80 kt, while the gear-down limit is
  // broken only above 130.
  const struct {
    const char* note;
    float       collective, rotor_rpm, flapping, ias;
    int         gear;
    int         code;
  } cases[] = {
      {"collective high wins over critical flapping", 7, 200, 8, 100, 1, 1},
      {"flapping critical", 0, 300, 7.5f, 100, 1, 2},
      {"flapping warning", 0, 300, 6.5f, 100, 1, 3},
      {"flapping 6.5 at rotor 40: none", 0, 40, 6.5f, 100, 1, 0},
      {"exactly 50 kt, gear up", 0, 300, 0, 50, 0, 4},
      {"exactly 80 kt, gear up", 0, 300, 0, 80, 0, 4},
      {"80.1 kt, gear up", 0, 300, 0, 80.1f, 0, 0},
      {"130 kt, gear down", 0, 300, 0, 130, 1, 0},
      {"130.1 kt, gear down", 0, 300, 0, 130.1f, 1, 5},
  };
  static const char* const TEXT[] = {"", "Collective High", "Flapping Critical", "Flapping Warning", "Gear Up",
                                     "Gear Down"};
  for (const auto& c : cases) {
    flt[0].engn[1].pitch_deg_use = c.collective, flt[0].engn[1].tacrad_PROP = c.rotor_rpm;
    set_flapping(c.flapping);
    flt[0].ind_v_kts[0] = c.ias, flt[0].gear_handle = c.gear;
    draw(267);
    EXPECT_EQ(stg.ecam_warning, c.code) << c.note;
    if (c.code) EXPECT_STREQ(CARTER_warn_text(), TEXT[c.code]) << c.note;
  }
  EXPECT_STREQ(CARTER_warn_text(), "Gear Down") << "the last text stays after the warning";
}

TEST_F(Rotorcraft, SpeechCautionAndSuppression) {
  flt[0].ind_v_kts[0] = 60, flt[0].gear_handle = 0;  // Gear Up
  // The steps build on each other. The unpowered draw leaves the code from the step before it, and
  // the suppressed one clears it to 0. Suppression lasts until its timeout of 130 s, so the pulse
  // at 130.5 s speaks again.
  const struct {
    const char* note;
    float       t;
    int         puff, esys;
    float       suppress;
    bool        spoken;
    int         warning;
  } steps[] = {
      {"pulse: spoken", 100.0f, 1, 1, 0, true, 4},
      {"no pulse: silent", 100.1f, 0, 1, 0, false, 4},
      {"unpowered pulse: silent, the code kept", 100.2f, 1, 0, 0, false, 4},
      {"suppressed pulse: silent, no warning", 100.3f, 1, 1, 130.0f, false, 0},
      {"suppression over: spoken", 130.5f, 1, 1, 130.0f, true, 4},
  };
  for (const auto& s : steps) {
    // Emptied before each step, so a text found afterwards was spoken in that step.
    stl.verbal_string.clear();
    mnw.totl_time = s.t, mnw.puff05 = s.puff, stg.warning_suppress_timeout = s.suppress;
    ins_esys = s.esys;
    draw(267);
    EXPECT_EQ(stl.verbal_string, s.spoken ? "Gear Up" : "") << s.note;
    EXPECT_EQ(stg.ecam_warning, s.warning) << s.note;
  }
  ins_esys = 1;
  EXPECT_FLOAT_EQ(stg.master_caution_timeout, 130.6f) << "lit for 0.1 s after the last warning frame";
  // Lowering the gear at 60 kt ends the warning. The draw at 130.55 s must then leave the timeout
  // at 130.6, not move it to 130.65.
  flt[0].gear_handle = 1;
  mnw.totl_time = 130.55f;
  draw(267);
  EXPECT_FLOAT_EQ(stg.master_caution_timeout, 130.6f) << "the warning over: not renewed";
  EXPECT_GT(stg.master_caution_timeout, mnw.totl_time) << "still lit";
}

TEST_F(Rotorcraft, PageValues) {
  load_glyphs(1);
  // A stopped rotor would make Mu a division by zero; the tip speed is held to at least 0.1, so
  // 0.0123 / 0.1 gives 0.123.
  flt[0].engn[1].tacrad_PROP = 0;  // tip speed 0: Mu = V / 0.1
  flt[0].engn[1].pitch_deg_use = 0;
  flt[0].V_msc = 0.0123f;
  flt[0].AV_msc = 0;
  flt[0].ind_v_kts[0] = 100;
  nav.mode_ecam = 1;
  draw(267);
  EXPECT_EQ(text_at(-70, 30, 2), "MU");
  EXPECT_EQ(text_at(30, 30, 5), "0.123") << "0.0123 / 0.1";
  nav.mode_ecam = 0;
  draw(267);
  // The lines are 10 pixels apart starting at y = 40, so this is the ninth one.
  EXPECT_EQ(text_at(-70, 40 - 80, 7), "BATTERY");
  EXPECT_EQ(text_at(30, 40 - 80, 4), "0014");
  nav.mode_ecam = 7;
  draw(267);
  EXPECT_EQ(text_at(-70, 40, 3), "~~~") << "no page 7";
  // A warning draws its text instead of the page.
  nav.mode_ecam = 0;
  // 60 kt with the gear up lies inside the 50 to 80 kt band, which raises the gear-up warning. Its
  // text takes the page's first line, and the line below it must be empty.
  flt[0].ind_v_kts[0] = 60, flt[0].gear_handle = 0;
  draw(267);
  EXPECT_EQ(text_at(-70, 40, 7), "GEAR UP");
  EXPECT_EQ(text_at(-70, 30, 3), "~~~");
}

}  // namespace efis_test
