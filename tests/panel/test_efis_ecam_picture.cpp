// test_efis_ecam_picture.cpp -- a glass primary display built of EFIS
// elements, the ECAM on three pages and the rotorcraft display, through the
// panel pass in view 1500 with the generated art and instrument files, at
// scale 1: written as efis_pfd.png, ecam_pages.png and rotorcraft.png in
// the build folder for a person to look at, and checked at the pixels:
// each read-out and text cell equals the cell of its strip that the
// drawers' tables name. The glass display is drawn twice: from the table
// below, and from the panel of the test aircraft tests/data/aircraft/
// glass_pfd.acf read through the aircraft reader; the rotorcraft display
// likewise from the panel and rotor of tests/data/aircraft/rotorcraft.acf.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "core/hl_text.h"
#include "avionics/p_EFIS.h"
#include "flightmodel/wind.h"
#include "panel/p_layers.h"
#include "panel/panel_test_support.h"
#include "support/png_read.h"

namespace efis_picture_test {

struct Slot {
  int   slot, type;
  float x, y;
};
// The glass display: speed tape, horizon, altitude tape and vertical speed
// in a row, the rose under the horizon, the small read-outs around them.
constexpr Slot PFD[] = {{10, 235, 250, 430}, {11, 236, 380, 430}, {12, 243, 510, 430}, {13, 238, 600, 430},
                        {14, 246, 380, 270}, {15, 250, 230, 280}, {16, 252, 250, 520}, {17, 253, 380, 520},
                        {18, 261, 510, 520}, {19, 262, 510, 540}, {20, 263, 640, 300}, {21, 264, 640, 360}};
constexpr Slot ECAM[] = {{30, 266, 200, 400}, {31, 265, 450, 400}, {32, 265, 750, 400}, {33, 268, 120, 200},
                         {34, 269, 160, 200}, {35, 270, 200, 200}, {36, 271, 240, 200}, {37, 272, 280, 200}};
constexpr Slot CARTER[] = {{40, 267, 300, 400}, {41, 267, 600, 400}};

// A strip image of one layer of a type's art, rows from the bottom.
struct Strip {
  PngPixels img;
  bool      ink(int x, int y) const {  // texel (x, y), y from the bottom
    if (x < 0 || y < 0 || x >= img.w || y >= img.h) return false;
    const uint8_t* p = &img.px[((size_t)(img.h - 1 - y) * img.w + x) * 4];
    return p[3] > 128 && std::max({p[0], p[1], p[2]}) > 120;
  }
};
bool ink_at(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
  return std::max({p[0], p[1], p[2]}) > 120;
}
// The pixels at which the frame's cell at (X, Y) (its lower-left) and the
// strip's cell at texel (sx, sy) disagree in ink, over w x h.
int cell_misses(const std::vector<uint8_t>& px, int X, int Y, const Strip& s, int sx, int sy, int w, int h) {
  int miss = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) miss += ink_at(px, X + i, Y + j) != s.ink(sx + i, sy + j);
  return miss;
}
// The colour of the first ink pixel of the cell at (X, Y), 0 for none.
unsigned ink_colour(const std::vector<uint8_t>& px, int X, int Y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (ink_at(px, X + i, Y + j)) {
        const uint8_t* p = &px[((size_t)(Y + j) * 1024 + X + i) * 4];
        return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
      }
  return 0;
}

// The slot that holds 'type' on the panel, -1 for none.
int slot_of(int type) {
  for (int s = 0; s < VEH_INS; ++s)
    if (veh[0].ins_type[s] == type) return s;
  return -1;
}

// The glass display's values: 250 kt, 10,000 ft, -1234 fpm, Mach 0.412,
// heading 060, baro 29.92, DH 200, the flaps moving, the gear in transit.
void set_pfd_values() {
  // A jet's speed limits (the tape's markers), the speed bug at 250.
  veh[0].engn[0].engn_type = ENGN_JET_HI_BYPASS;
  veh[0].Vso_kts = 110, veh[0].Vs_kts = 125, veh[0].Vfe_kts = 180, veh[0].Vno_kts = 300, veh[0].Vne_kts = 340;
  nav.asi_hold_kts_mac = 250, nav.km_is_mach = 0, nav.alt_hold_ft_dial = 10500;
  flt[0].ind_v_kts[0] = 250, flt[0].ind_h_ft[0] = 10000, flt[0].ind_vvi_fpm[0] = -1234;
  flt[0].Mach = 0.412f;
  for (int g = 0; g < 4; ++g) flt[0].ind_psi_mag[g] = 60;
  nav.baro_setting_HG[0] = 29.92f, nav.radalt_bug_ft = 200;
  // 250 kt through the air and over the ground, the wind from 270 at 10.
  flt[0].AV_msc = 250 / con.msctokts, flt[0].vx = 0, flt[0].vz = -250 / con.msctokts;
  wind.final_dir_true = 270, wind.final_spd_msc = 10 / con.msctokts, env.mag_var = 0;
  // Flaps half way to full (15 of 30 degrees), the gear in transit.
  veh[0].flap_detents = 3, veh[0].fla1_dn[3] = 30;
  flt[0].handle_rat_act = 0.5f, flt[0].handle_rat_req = 1.0f, flt[0].fla1_rat = 0.5f;
  veh[0].gear_retract = 1;
  for (auto& g : veh[0].gear) g.dep_rat = 0.5f;
}

class EfisEcamPicture : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    EFIS_reset();
    ren.ins_brt = 1.0f;
    // Every bus powered, as the pass reads it.
    veh[0].num_engines      = 1;
    flt[0].engn[0].bat_volt = 1.0f;
    stg.battery = stg.avionics = stg.inverter[0] = 1;
    skyc.cockpit_lites_on_priv = 0;
    veh[0].asi_is_kts = 1;
    mnw.totl_time = 100.0f;
  }
  void TearDown() override {
    EFIS_reset();
    PanelArtGL::TearDown();
  }
  template <size_t N> void load_slots(const Slot (&slots)[N]) {
    for (int t = 0; t < VEH_INS; ++t) veh[0].ins_type[t] = -1;
    for (const Slot& s : slots) {
      place(s.slot, s.type, s.x, s.y, 1.0f);
      ASSERT_NO_FATAL_FAILURE(load_overlay_art(s.slot, s.type));
    }
  }
  // A few passes (the trend and gear settle), the frame read before the swap.
  std::vector<uint8_t> draw(const char* png, int passes = 3) {
    for (int i = 0; i < passes; ++i) {
      glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      seen_calls().clear();
      APP_update_panel();
    }
    std::vector<uint8_t> px = test_read_frame(1024, 768);
    EXPECT_TRUE(test_write_build_png(png, 1024, 768, px));
    return px;
  }
  // The window origin the pass gave slot 'slot'.
  static bool origin(int slot, float* x, float* y) {
    for (const SeenCall& c : seen_calls())
      if (c.slot == slot) {
        *x = c.win_x, *y = c.win_y;
        return true;
      }
    return false;
  }
  static Strip strip(int type, int layer) {
    return Strip{png_read_pixels(bmp_path + overlay_stem(type) + "-" + std::to_string(layer + 1) + ".png")};
  }
  // A glyph read-out of 'cells' (cell, row) of an R-row digit strip, its
  // first cell at instrument point (x, y) of slot 'slot'.
  void expect_readout(const std::vector<uint8_t>& px, int slot, int type, float x, float y, int R,
                      const std::vector<std::pair<int, int>>& cells, const char* what) {
    float wx = 0, wy = 0;
    ASSERT_TRUE(origin(slot, &wx, &wy)) << what;
    const Strip s = strip(type, 3);
    ASSERT_TRUE(s.img.ok()) << what;
    const int X0 = (int)std::lround(x + wx), Y0 = (int)std::lround(y + wy) - 6;
    const int rh = s.img.h / R;
    for (size_t i = 0; i < cells.size(); ++i)
      EXPECT_EQ(cell_misses(px, X0 + 6 * (int)i, Y0, s, cells[i].first * 6, cells[i].second * rh, 6, rh), 0)
          << what << " cell " << i;
  }
  // Text from instrument point (x, y) of slot 'slot', glyph row 'row' of
  // the strip's rows.
  void expect_text(const std::vector<uint8_t>& px, int slot, int type, float x, float y, const std::string& t, int row,
                   const char* what) {
    float wx = 0, wy = 0;
    ASSERT_TRUE(origin(slot, &wx, &wy)) << what;
    const Strip s = strip(type, 3);
    ASSERT_TRUE(s.img.ok()) << what;
    const int X0 = (int)std::lround(x + wx), Y0 = (int)std::lround(y + wy);
    for (size_t i = 0; i < t.size(); ++i) {
      const int cell = TEXT_glyph_cell(t[i]);
      // Rows 2 to 9 of the cell: lines 8 apart (the failure page) cover the
      // lowest two, empty below the ink, with the next line's top.
      EXPECT_EQ(cell_misses(px, X0 + 6 * (int)i, Y0 + 2, s, cell * 6, row * 10 + 2, 6, 8), 0)
          << what << " '" << t[i] << "'";
    }
  }
  // A test aircraft of tests/data/aircraft read into slot 1 through the
  // aircraft reader, its panel's slots put on the drawn panel with their
  // art; 'placed' gets the slots that hold an instrument.
  void load_test_aircraft(const char* file, std::vector<Slot>* placed) {
    const char* data = getenv("KAVREL_TEST_DATA");
    ASSERT_NE(data, nullptr);
    clear_acf(1);
    TEXT_copy(veh[1].path, std::string(data) + "/aircraft/" + file);
    TEXT_copy(veh[1].name, file);
    ASSERT_EQ(IO_acf(0, 1, 0), 1) << file;
    for (int s = 0; s < VEH_INS; ++s) {
      const int t = veh[1].ins_type[s];
      place(s, t, veh[1].ins_x[s], veh[1].ins_y[s], veh[1].ins_size[s]);
      if (t < 0) continue;
      placed->push_back({s, t, veh[1].ins_x[s], veh[1].ins_y[s]});
      ASSERT_NO_FATAL_FAILURE(load_overlay_art(s, t));
    }
  }
  // The glass display's read-outs and drums in 'px', wherever its panel
  // placed them.
  void expect_pfd(const std::vector<uint8_t>& px) {
    constexpr int LZ = NUM_lead_zero;
    expect_readout(px, slot_of(252), 252, -17, 1, 5, {{LZ, 4}, {LZ, 3}, {NUM_period, 0}, {4, 2}, {1, 1}, {2, 0}},
                   "Mach .412");
    expect_readout(px, slot_of(253), 253, -5, 0, 3, {{LZ, 2}, {6, 1}, {0, 0}}, "heading 060");
    expect_readout(px, slot_of(261), 261, -16, 0, 4, {{2, 3}, {9, 2}, {9, 1}, {2, 0}}, "baro 2992");
    expect_readout(px, slot_of(262), 262, -4, 0, 4, {{LZ, 3}, {2, 2}, {0, 1}, {0, 0}}, "DH 200");
    expect_readout(px, slot_of(250), 250, -16, 15, 9, {{LZ, 8}, {2, 7}, {5, 6}, {0, 5}}, "GS 250");
    expect_readout(px, slot_of(250), 250, 13, 15, 9, {{LZ, 8}, {2, 7}, {5, 6}, {0, 5}}, "TAS 250");
    expect_readout(px, slot_of(250), 250, -25, 6, 9, {{2, 4}, {7, 3}, {0, 2}}, "wind 270");
    expect_readout(px, slot_of(250), 250, 1, 6, 9, {{1, 1}, {0, 0}}, "wind 10 kt");
    // Flaps: the bar ends at the scale's middle (yb 0), 15 in the moving rows.
    expect_readout(px, slot_of(263), 263, 7, 0, 4, {{1, 3}, {5, 2}}, "flaps 15, moving");
    // The drums: 250 kt in three drums of the speed tape, centred at x -9.
    float wx = 0, wy = 0;
    ASSERT_TRUE(origin(slot_of(235), &wx, &wy));
    int drum_ink = 0;
    for (int y = -6; y <= 6; ++y)
      for (int x = -20; x <= 2; ++x) drum_ink += ink_at(px, (int)wx + x, (int)wy + y);
    EXPECT_GT(drum_ink, 20) << "the speed drums show digits in the box";
  }
};

TEST_F(EfisEcamPicture, EveryTypeOfTheseDrawersHasItsArt) {
  if (!art_ready()) return;
  for (int t : {235, 240, 241, 242, 243, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262,
                263, 264, 634, 265, 266, 267, 268, 269, 270, 271, 272, 688}) {
    EXPECT_TRUE(std::filesystem::exists(bmp_path + overlay_stem(t) + ".png")) << t << " base";
    for (int L = 0; L < 4; ++L)
      if (panel_day_layers(t) >> L & 1) {
        std::string f = panel_day_layer_path(t, L);
        for (char& c : f)
          if (c == ':') c = '/';
        EXPECT_TRUE(std::filesystem::exists(bmp_path + f)) << t << " layer " << L;
      }
  }
}

TEST_F(EfisEcamPicture, GlassPrimaryDisplay) {
  if (!art_ready()) return;
  ASSERT_NO_FATAL_FAILURE(load_slots(PFD));
  set_pfd_values();
  ASSERT_NO_FATAL_FAILURE(expect_pfd(draw("efis_pfd.png")));
}

// The test aircraft's glass panel, read from its file: every element it
// places draws, and the read-outs show what the table's display shows.
TEST_F(EfisEcamPicture, GlassPrimaryDisplayOfTheTestAircraft) {
  if (!art_ready()) return;
  std::vector<Slot> slots;
  ASSERT_NO_FATAL_FAILURE(load_test_aircraft("glass_pfd.acf", &slots));
  std::vector<int> placed;
  for (const Slot& p : slots) placed.push_back(p.type);
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(placed, (std::vector<int>{235, 236, 238, 243, 246, 247, 250, 252, 253, 261, 262, 263, 264}));
  set_pfd_values();
  const std::vector<uint8_t> px = draw("efis_pfd_test_aircraft.png");
  for (int t : placed) {
    float wx = 0, wy = 0;
    EXPECT_TRUE(origin(slot_of(t), &wx, &wy)) << "type " << t << " drew nothing";
  }
  ASSERT_NO_FATAL_FAILURE(expect_pfd(px));
}

TEST_F(EfisEcamPicture, EcamPagesAndKeys) {
  if (!art_ready()) return;
  ASSERT_NO_FATAL_FAILURE(load_slots(ECAM));
  veh[0].num_engines = 2, veh[0].num_tanks = 2;
  flt[0].m_fuel[0] = 1000 / con.kgstolbs, flt[0].m_fuel[1] = 500 / con.kgstolbs, flt[0].m_fuel[2] = 0;
  flt[0].m_total = 20000 / con.kgstolbs;
  flt[0].engn[0].FF_kgs = flt[0].engn[1].FF_kgs = 0.0f;
  flt[0].FC_roll = 0.5f, flt[0].FC_hdng = 0.0f, flt[0].FC_ptch = -0.5f;
  flt[0].fail_stat[326] = flt[0].fail_stat[341] = FAIL_STAT_FAILED;
  veh[0].hydraulic_sys = 1, flt[0].hyd_press[0] = flt[0].hyd_press[1] = 1.0f;
  // The page key 269 clicked selects the fuel page, drawn from the next pass.
  nav.mode_ecam = 0;
  float kx = 0, ky = 0;
  draw("ecam_pages.png", 1);
  ASSERT_TRUE(origin(34, &kx, &ky));
  mouse_event_at((int)kx, (int)ky - 3, true);
  draw("ecam_pages.png", 1);
  EXPECT_EQ(nav.mode_ecam, 1) << "the fuel key";
  mouse_event_at(0, 0, false);
  std::vector<uint8_t> px = draw("ecam_pages.png", 1);
  expect_text(px, 31, 265, -65, 48, "FUEL 1:", 0, "fuel line 1");
  expect_text(px, 31, 265, -5, 48, "001000", 0, "fuel 1 value");
  expect_text(px, 31, 265, -5, 38, "000500", 0, "fuel 2 value");
  expect_text(px, 31, 265, -5, 28, "001500", 0, "total");
  expect_text(px, 30, 266, -65, 48 + 15 - 30, "FF", 0, "266: flow right under the total, 15 up");
  expect_text(px, 31, 265, -65, 48 - 40, "FF", 0, "265: an empty line before the flows");
  // Pages 2 and 4 side by side: a second display of each page is drawn in
  // its own pass with the page set for it.
  nav.mode_ecam = 2;
  draw("ecam_pages_2.png", 1);
  ASSERT_TRUE(origin(31, &kx, &ky));
  std::vector<uint8_t> px2 = test_read_frame(1024, 768);
  // The markers (8 texels about their point, the stem just under it) at
  // 20 + 30 x deflection.
  EXPECT_TRUE(ink_at(px2, (int)std::lround(kx + 35), (int)std::lround(ky + 3))) << "aileron marker at 35";
  EXPECT_FALSE(ink_at(px2, (int)std::lround(kx + 20), (int)std::lround(ky + 3))) << "none at the aileron's centre";
  EXPECT_TRUE(ink_at(px2, (int)std::lround(kx + 20), (int)std::lround(ky - 19))) << "rudder marker at 20";
  EXPECT_TRUE(ink_at(px2, (int)std::lround(kx + 5), (int)std::lround(ky - 41))) << "elevator marker at 5";
  nav.mode_ecam = 4;
  px = draw("ecam_pages_4.png", 1);
  expect_text(px, 31, 265, -68, 50, "AILERONS", 2, "failed: row 2");
  expect_text(px, 31, 265, -68, 42, "ELEVATORS", 1, "working: row 1");
  expect_text(px, 31, 265, -68, 50 - 6 * 8, "NOSE GEAR", 2, "failed: row 2");
  expect_text(px, 31, 265, -68, 50 - 7 * 8, "LEFT GEAR", 1, "working: row 1");
  expect_text(px, 31, 265, 2, 50, "ENGINE", 1, "engine 1");
  // The keys' frames follow the page: 272 lit, 269 not.
  ASSERT_TRUE(origin(37, &kx, &ky));
  EXPECT_EQ(ink_colour(px, (int)kx - 4, (int)ky - 6, 8, 8) >> 8 & 0xFF, 210u) << "272 lit green";
  ASSERT_TRUE(origin(34, &kx, &ky));
  EXPECT_NE(ink_colour(px, (int)kx - 4, (int)ky - 6, 8, 8) >> 8 & 0xFF, 210u) << "269 not lit";
}

TEST_F(EfisEcamPicture, RotorcraftPageAndWarning) {
  if (!art_ready()) return;
  ASSERT_NO_FATAL_FAILURE(load_slots(CARTER));
  veh[0].wing.resize(VEH_WING);
  nav.mode_ecam = 1;
  flt[0].gear_handle = 1, flt[0].ind_v_kts[0] = 100;
  flt[0].engn[1].tacrad_PROP = 300 / con.rsctorpm;
  std::vector<uint8_t> px = draw("rotorcraft.png", 1);
  expect_text(px, 40, 267, -70, 40, "AIRSPEED ANEM", 0, "page 1, line 1");
  expect_text(px, 40, 267, -70, 0, "ROTOR RPM", 0, "line 5");
  expect_text(px, 40, 267, 30, 0, "0300", 0, "rotor rpm");
  // Gear up at 60 kt: the warning in place of the page.
  flt[0].gear_handle = 0, flt[0].ind_v_kts[0] = 60;
  px = draw("rotorcraft_gear_up.png", 1);
  expect_text(px, 40, 267, -70, 40, "GEAR UP", 0, "the warning");
  EXPECT_EQ(stg.ecam_warning, 4);
}

// The rotorcraft test aircraft read from its file: its panel's display
// reads engine 0 as the engine and engine 1 as the rotor, the advance ratio
// over the tip speed of the file's rotor blade (wing 1: 16.5 ft, the stored
// feet made metres as the build-up makes them). At 300 rotor rpm the tip
// moves 300 x 2 pi / 60 x 16.5 x 0.3048 = 158.0 m/s: 39.5 m/s over the
// ground is an advance ratio of 0.250.
TEST_F(EfisEcamPicture, RotorcraftDisplayOfTheTestAircraft) {
  if (!art_ready()) return;
  std::vector<Slot> slots;
  ASSERT_NO_FATAL_FAILURE(load_test_aircraft("rotorcraft.acf", &slots));
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].type, 267);
  const int display = slots[0].slot;
  ASSERT_EQ(veh[1].num_engines, 2);
  EXPECT_EQ(veh[1].engn[1].prop_type, 3) << "engine 1 turns a collective-pitch rotor";
  ASSERT_GT(veh[1].wing.size(), 1u);
  EXPECT_FLOAT_EQ(veh[1].wing[1].semilen_SEG, 16.5f) << "the rotor blade, in the file's feet";
  veh[0].wing = veh[1].wing;
  veh[0].wing[1].semilen_SEG *= con.fttomtrs;
  veh[0].num_engines = veh[1].num_engines;
  nav.mode_ecam = 1;
  flt[0].gear_handle = 1, flt[0].ind_v_kts[0] = 100;
  flt[0].engn[0].tacrad_ENGN = 2700 / con.rsctorpm;
  flt[0].engn[1].tacrad_PROP = 300 / con.rsctorpm;
  flt[0].V_msc = 39.5f;
  const std::vector<uint8_t> px = draw("rotorcraft_test_aircraft.png", 1);
  expect_text(px, display, 267, -70, 30, "MU", 0, "line 2");
  expect_text(px, display, 267, 30, 30, "0.250", 0, "the advance ratio");
  expect_text(px, display, 267, 30, 0, "0300", 0, "rotor rpm, engine 1");
  expect_text(px, display, 267, 30, -20, "2700", 0, "engine rpm, engine 0");
}

}  // namespace efis_picture_test
