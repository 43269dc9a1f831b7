// test_legacy_gauges_picture.cpp -- a picture of the legacy gauges, lights
// and switches for a person to look at (legacy_gauges.png in the build
// folder): on the left an aircraft without its own forward panel image
// (drawn scales, arcs and labels), on the right the same gauges over one
// (needles only); the engine running, the gear down, one caution lit. The
// sheets are a stand-in drawn here (white needles and ticks, 3 x 5 dot
// digits in the label fonts' cells, green and red gear lamps, amber and
// red annunciator cells); the pixels checked are ones only the right
// drawing gives.
#include <cstring>

#include "legacy_panel/OLD_eng_asi.h"
#include "legacy_panel/OLD_prims.h"
#include "legacy_panel/OLD_switches.h"
#include "panel/panel_test_support.h"

namespace legacy_gauges_picture_test {

// 3 x 5 dot glyphs, top row first.
const char* glyph_rows(char c) {
  switch (c) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001001001";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case '.': return "000000000000010";
    case 'K': return "101110100110101";
    case 'N': return "111101101101101";
    case 'O': return "111101101101111";
    case 'T': return "111010010010010";
    case 'S': return "111100111001111";
  }
  return "000000000000000";
}
// Whether texel (s, t) of a glyph drawn with its lower-left corner at (s0,
// t0) and dots 'dw' x 'dh' texels is ink.
bool glyph_ink(char c, int s0, int t0, int dw, int dh, int s, int t) {
  const int col = (s - s0) / dw, row = 4 - (t - t0) / dh;
  if (s < s0 || t < t0 || col > 2 || row < 0) return false;
  return glyph_rows(c)[row * 3 + col] == '1';
}

// The linear sheet: white (needles, ticks), the label fonts' digit cells
// (116 at t 148, 117 at t 130, 6 x 11 from s 25.5) black with white
// digits of 3 x 5 dots, each 1 x 2 texels, the unit patch reading KNOTS.
unsigned linear_texel(int s, int t) {
  for (int t0 : {130, 148})
    if (t >= t0 && t < t0 + 11 && s >= 25 && s < 25 + 66) {
      const int  cell = (s - 25) / 6;
      const char c    = cell == 10 ? '.' : (char)('0' + cell);
      return glyph_ink(c, 25 + cell * 6 + 1, t0 + 1, 1, 2, s, t) ? 0xFFFFFF : 0x000000;
    }
  if (s >= 26 && s < 46 && t >= 114 && t < 122) {
    const char* word = "KNOTS";
    const int   i    = (s - 26) / 4;
    return glyph_ink(word[i], 26 + i * 4, 115, 1, 1, s, t) ? 0xFFFFFF : 0x202020;
  }
  return 0xFFFFFF;
}
// The nearest sheet: gear lamps (s 160 to 168) green when lit, red in
// transit; annunciator cells (s 449 to 489) amber, master caution red;
// white elsewhere.
unsigned nearest_texel(int s, int t) {
  if (s >= 160 && s < 168 && t >= 345 && t < 368) return t < 360 ? 0x20E020 : 0xE02020;
  if (s >= 449 && s < 489 && t >= 171 && t < 351) return t >= 341 ? 0xE02020 : 0xF0A000;
  return 0xFFFFFF;
}

class LegacyGaugesPicture : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    load_image(OLD_SLOT_LIN, 512, 512, linear_texel);
    load_image(OLD_SLOT_NEAR, 512, 512, nearest_texel);
    ins_esys = 1;
    // A light twin's handbook speeds and a piston engine at cruise.
    veh[0].Vso_kts = 60, veh[0].Vs_kts = 70, veh[0].Vfe_kts = 110, veh[0].Vno_kts = 170, veh[0].Vne_kts = 210;
    veh[0].Vmca_kts = 80, veh[0].Vyse_kts = 100, veh[0].Mmo = 0;
    veh[0].num_engines = 2;
    veh[0].RSC_redline_ENGN = 2700 / con.rsctorpm;
    veh[0].RSC_mingreen_ENGN = 2100 / con.rsctorpm, veh[0].RSC_maxgreen_ENGN = 2600 / con.rsctorpm;
    veh[0].max_ITT = 1000;
    flt[0].ind_v_kts[0] = 135, flt[0].ind_vvi_fpm[0] = 500;
    flt[0].engn[0].tacrad_ENGN = 2400 / con.rsctorpm, flt[0].engn[0].N1 = 85, flt[0].engn[0].ITT = 640;
    flt[0].gear_handle = 1;
    for (int g = 0; g < 3; ++g) veh[0].gear[g].dep_rat = 1;
    stg.ann_code[0] = 1;       // master caution
    stg.ann_code[11] = 1;      // oil pressure, engine 0
  }
  // The gauges of one aircraft, their slots in a column at x.
  static void gauges(float x, int own_image) {
    ren.view_bmp_avail[0] = own_image;
    struct G {
      int   type;
      float dx, dy;
    } gs[] = {{499, 0, 600}, {296, 170, 620}, {570, 0, 460}, {308, 170, 480}, {325, 290, 560}};
    for (const G& g : gs) {
      context_for(0, g.type, 1.0f, x + g.dx, g.dy);
      OLD_update_eng_asi(g.type, 0, 0, 0, 0);
    }
    for (int n = 0; n < 3; ++n) {
      context_for(0, 82, 2.0f, x + 40 + 40 * n, 300);
      OLD_update_dashbool(OLD_DASH_PANEL_PASS, n);
    }
    for (int type : {377, 390}) {
      context_for(0, type, 2.0f, x + 80, 240 - 30 * (type - 377) / 13);
      OLD_update_annunciator(0);
    }
  }
};

TEST_F(LegacyGaugesPicture, WithAndWithoutTheOwnPanelImage) {
  glClearColor(0.15f, 0.15f, 0.17f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  set_panel_mouse(PanelMouse{}, 0, 0);
  gauges(130, 0);
  gauges(630, 1);
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("legacy_gauges.png", 1024, 768, px));
  // Only the drawn scale puts the green arc on the airspeed dial: at 122.5
  // knots (between two ticks), radius 50.5; over the own image it is bare.
  const float a = (122.5f - 40) * 330 / 190 * con.degtorad, r = 50.5f;
  const int   lx = (int)std::lround(130 + r * std::sin(a)), ly = (int)std::lround(600 + r * std::cos(a));
  const unsigned left = pixel_at(lx, ly), right = pixel_at(lx + 500, ly);
  EXPECT_GT((int)(left >> 8 & 255), 150) << std::hex << left;
  EXPECT_LT((int)(left >> 16), 100) << std::hex << left;
  EXPECT_LT((int)(right >> 8 & 255), 100) << std::hex << right;
  // The gear lamps show green, the master caution red, the oil-pressure
  // light amber.
  const unsigned gear = pixel_at(170, 300), caution = pixel_at(210, 240), oil = pixel_at(210, 210);
  EXPECT_GT((int)(gear >> 8 & 255), 180) << std::hex << gear;
  EXPECT_LT((int)(gear >> 16), 80) << std::hex << gear;
  EXPECT_GT((int)(caution >> 16), 180) << std::hex << caution;
  EXPECT_LT((int)(caution >> 8 & 255), 80) << std::hex << caution;
  EXPECT_GT((int)(oil >> 16), 200) << std::hex << oil;
  EXPECT_GT((int)(oil >> 8 & 255), 120) << std::hex << oil;
  EXPECT_LT((int)(oil & 255), 60) << std::hex << oil;
}

}  // namespace legacy_gauges_picture_test
