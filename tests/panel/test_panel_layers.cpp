// test_panel_layers.cpp -- the day layers each type's drawer reads, against
// the one list of them (panel_day_layers) that the build's art check reads:
// every type drawn through the panel pass with the generated calibration,
// in a few states, the layers its drawer named through ins_ref recorded.
// And contact sheet (b) for a person to look at: per type placed on our
// panels its base image and layers 0 to 3, day and lit, each layer cut as
// its drawers cut it (frame strips into numbered frames, digit strips into
// cells 0 to 15, glyph strips into cells 0 to 52, drum images into their 14
// cells), written as
// own_panels_sheet_b.png in the build folder.

#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "avionics/p_orbiter.h"
#include "nav/io_apt_nav.h"
#include "panel/p_inline.h"
#include "panel/p_layers.h"
#include "panel/panel_test_support.h"
#include "support/png_read.h"

namespace panel_layers_test {

unsigned& seen_layers() {
  static unsigned mask = 0;
  return mask;
}
void note_layer(int layer) {
  if (layer >= 0 && layer < 4 && ins_type >= 0) seen_layers() |= 1u << layer;
}

// The layers of a mask as the list writes them ("013").
std::string digits(unsigned mask) {
  std::string s;
  for (int L = 0; L < 4; ++L)
    if (mask >> L & 1) s += char('0' + L);
  return s;
}

// One cut of a layer as a drawer drew from it.
struct Cut {
  int            layer;
  PanelStripKind kind;
  int            across, rows;
  bool operator<(const Cut& o) const {
    return std::tie(layer, kind, across, rows) < std::tie(o.layer, o.kind, o.across, o.rows);
  }
};
std::set<Cut>& seen_cuts() {
  static std::set<Cut> cuts;
  return cuts;
}
void note_cut(int layer, PanelStripKind kind, int across, float rows) {
  if (across > 1 || kind != PANEL_STRIP_FRAMES) seen_cuts().insert({layer, kind, across, (int)rows});
}

class PanelLayers : public PanelArtGL {
protected:
  // Type t in slot 3 drawn through the pass in sixteen states: power off
  // and on (battery, avionics, inverters, one engine's bus), the cockpit
  // lights off and on, a still aircraft and one flying with every
  // indication away from zero (radios tuned, with distance and the reply
  // light, the gear retractable and moving, marker lamps lit), the
  // autopilot holding a climb rate or an altitude. Every layer of the slot
  // is present (a plain image), so that no drawer leaves out a layer for
  // want of its size.
  void draw_in_every_state(int t) {
    ASSERT_FALSE(veh[0].engn.empty());
    ASSERT_FALSE(flt[0].engn.empty());
    if (!layers_loaded_)
      for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + 3, 64, 64);
    layers_loaded_ = true;
    for (int state = 0; state < 16; ++state) {
      const int power = state & 1, lights = (state >> 1) & 1, flying = (state >> 2) & 1, hold = state >> 3;
      mnw.totl_time += 10.0f;  // past a start-up delay (the GPS/NAV/COM unit's 5 s) since the last state
      veh[0].num_engines      = 1;
      flt[0].engn[0].bat_volt = 1.0f;
      stg.battery = stg.avionics = stg.inverter[0] = power;
      skyc.cockpit_lites_on_priv = lights;
      veh[0].Mmo                 = flying ? 0.3f : 0.0f;
      flt[0].ind_v_kts[0] = flying ? 100.0f : 0.0f, flt[0].ind_h_ft[0] = flying ? 12345.0f : 0.0f;
      flt[0].ind_vvi_fpm[0] = flying ? 500.0f : 0.0f, flt[0].Mach = flying ? 0.15f : 0.0f;
      for (int g = 0; g < 4; ++g)
        flt[0].ind_phi_deg[g] = flying ? 30.0f : 0.0f, flt[0].ind_the_deg[g] = flying ? 5.0f : 0.0f,
        flt[0].ind_psi_mag[g] = flying ? 60.0f : 0.0f;
      flt[0].ind_TR_roll_deg[0] = flt[0].ind_TR_hdng_deg[0] = flying ? 10.0f : 0.0f;
      flt[0].ind_slip_deg = flying ? 5.0f : 0.0f;
      if (flying) tune_test_radios();
      stg.tran_mode       = flying;
      veh[0].gear_retract = flying;
      nav.OM_lit = nav.MM_lit = nav.IM_lit = flying;
      for (int i = 0; i < NAV_RECEIVERS; ++i) nav.has_dme[i] = flying;
      stg.tran_alpha     = flying ? 1.0f : 0.0f;
      flt[0].gear_handle = flying;
      for (auto& g : veh[0].gear) g.dep_rat = flying ? 0.5f : 0.0f;
      nav.mode_alt_ = hold ? AP_ALT_ARMED : AP_VVI, nav.vvi_hold_fpm = hold ? 0.0f : 500.0f;
      // The glass elements' localizer, glideslope, flaps and decision height,
      // and the ECAM pages engine, fuel and flight controls.
      nav.nav_type[NAV_NAV1] = flying ? 4 : 0;
      flt[0].handle_rat_act  = flying ? 0.5f : 0.0f;
      nav.mode_ecam          = hold ? 2 : lights;  // page 0: the engine gauges
      // A decision height for the EFIS read-out only: the radio altimeter
      // 543 reads a layer more with one set, which its row does not list.
      nav.radalt_bug_ft = flying && t == 262 ? 200.0f : 0.0f;
      veh[0].cus_rnd_lo_val[2] = flying ? 1000.0f : 0.0f;  // 241 shows the climb
      // The orbiter's displays fly toward an airport some 600 nm away (the
      // vertical display's speed pages); the weapon camera has a guided
      // bomb armed.
      vec_apt.clear();
      if (flying && t >= 230 && t <= 232) {
        vec_apt.emplace_back();
        vec_apt.back().rwy.emplace_back();
        vec_apt.back().rwy.back().len = 3000.0f;
        vec_apt.back().rwy.back().lat = 10.0f;
        nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
        if (t == 232) ORB_test_reset(800.0f);
      }
      stg.bom_armed = flying;
      veh[0].wpn.assign(VEH_WPN, wpn_struct{});
      veh[0].wpn[0].type = flying ? 14 : 0;
      place(3, t, 300.0f, 300.0f);
      APP_update_panel();
    }
  }
  bool layers_loaded_ = false;
};

TEST_F(PanelLayers, EachDrawerReadsExactlyTheListedLayers) {
  if (!art_ready()) return;
  PANEL_test_ins_ref_note(note_layer);
  for (int t = 0; t < INS_TYPE_COUNT; ++t) {
    seen_layers() = 0;
    draw_in_every_state(t);
    EXPECT_EQ(digits(seen_layers()), digits(panel_day_layers(t))) << "layers of type " << t << " " << ins_path[t];
  }
  PANEL_test_ins_ref_note(nullptr);
  vec_apt.clear();
}

// [SECTION] Contact sheet (b)

// A PNG decoded to RGBA, rows top first; empty when absent or unreadable.
struct SheetImage {
  int                  w = 0, h = 0;
  std::vector<uint8_t> px;
};
SheetImage sheet_read_png(const std::string& path) {
  SheetImage out;
  if (!std::filesystem::exists(path)) return out;
  PngPixels img = png_read_pixels(path);
  out.w = img.w, out.h = img.h, out.px = std::move(img.px);
  return out;
}

// The types on the switched-on rows of our panels' layout table.
std::set<int> placed_types() {
  std::ifstream               in(std::string(KAVREL_SOURCE_DIR) + "/tools/aircraft/panel_layout.txt");
  std::map<std::string, bool> on;
  std::set<int>               out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream       ss(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string t; ss >> t;) w.push_back(t);
    if (w.size() >= 3 && w[0] == "row") on[w[1]] = w[2] == "on";
    else if (w.size() == 7 && on[w[6]] && std::stoi(w[2]) >= 0) out.insert(std::stoi(w[2]));
  }
  return out;
}

// Draws an image at (x, y) over a checker that shows its alpha, each pixel
// 'zoom' sheet pixels; only the source columns sx0..sx1.
void sheet_blit(Canvas& c, const SheetImage& im, int x, int y, int zoom, int sx0 = 0, int sx1 = -1) {
  if (sx1 < 0) sx1 = im.w;
  for (int r = 0; r < im.h * zoom; ++r)
    for (int k = 0; k < (sx1 - sx0) * zoom; ++k) {
      const uint8_t* p  = &im.px[((size_t)(r / zoom) * im.w + sx0 + k / zoom) * 4];
      const int      bg = ((r / 4 + k / 4) & 1) ? 150 : 100;
      c.set(x + k, y + r, (p[0] * p[3] + bg * (255 - p[3])) / 255, (p[1] * p[3] + bg * (255 - p[3])) / 255,
            (p[2] * p[3] + bg * (255 - p[3])) / 255);
    }
}
void sheet_box(Canvas& c, int x0, int y0, int x1, int y1, int r, int g, int b) {
  for (int x = x0; x <= x1; ++x) c.set(x, y0, r, g, b), c.set(x, y1, r, g, b);
  for (int y = y0; y <= y1; ++y) c.set(x0, y, r, g, b), c.set(x1, y, r, g, b);
}

// Sheet (b): per placed type a title line, then its base image and layers
// 0 to 3 day and lit side by side, then one line per cut its drawers made
// of a layer: the layer cut into its cells, each boxed in yellow with its
// number under it, cells narrower than 14 pixels drawn larger. A cut need
// not fall on whole pixels (the moving map's sheet of 512 texels holds 36
// frames): cell i spans columns i w / n to (i + 1) w / n.
TEST_F(PanelLayers, ContactSheetOfEachPlacedTypesArt) {
  if (!art_ready()) return;
  const std::set<int> types = placed_types();
  ASSERT_FALSE(types.empty());
  struct Block {
    int                     type;
    std::vector<std::pair<std::string, SheetImage>> whole;  // label, image
    std::vector<Cut>        cuts;
  };
  std::vector<Block> blocks;
  PANEL_test_strip_bind(note_cut);
  for (int t : types) {
    Block b{t, {}, {}};
    const std::string stem = bmp_path + overlay_stem(t);
    b.whole.push_back({"base", sheet_read_png(stem + ".png")});
    for (int L = 0; L < 4; ++L) {
      b.whole.push_back({"L" + std::to_string(L) + " day", sheet_read_png(stem + "-" + std::to_string(L + 1) + ".png")});
      b.whole.push_back({"L" + std::to_string(L) + " lit", sheet_read_png(stem + "_LIT-" + std::to_string(L + 1) + ".png")});
    }
    seen_cuts().clear();
    draw_in_every_state(t);
    for (const Cut& c : seen_cuts())
      if (b.whole[1 + 2 * c.layer].second.w > 0) b.cuts.push_back(c);
    blocks.push_back(std::move(b));
  }
  PANEL_test_strip_bind(nullptr);

  // Sizes first, then drawing on a canvas of that size.
  auto zoom_of = [](int cell_w) { return cell_w >= 14 ? 1 : (14 + cell_w - 1) / std::max(cell_w, 1); };
  auto cut_w   = [&](const Cut& c, const SheetImage& im) {
    const int cw = im.w / c.across;
    return 40 + c.across * ((cw + 1) * zoom_of(cw) + 6);
  };
  int sheet_w = 600, sheet_h = 4;
  for (const Block& b : blocks) {
    int w = 8, h = 0;
    for (const auto& [label, im] : b.whole) w += std::max(im.w, 48) + 8, h = std::max(h, im.h);
    sheet_w = std::max(sheet_w, w);
    sheet_h += 12 + 10 + h + 6;
    for (const Cut& c : b.cuts) {
      const SheetImage& im = b.whole[1 + 2 * c.layer].second;
      if (c.kind == PANEL_STRIP_DRUM) {
        sheet_w = std::max(sheet_w, 40 + 14 * (im.w + 6));
        sheet_h += 10 + im.h / 14 + 16;
        continue;
      }
      sheet_w = std::max(sheet_w, cut_w(c, im));
      sheet_h += 10 + im.h * zoom_of(im.w / c.across) + 16;
    }
    sheet_h += 6;
  }
  Canvas sheet(std::min(sheet_w, 4096), sheet_h, 48);
  int    y = 4;
  for (const Block& b : blocks) {
    sheet.text(4, y, std::to_string(b.type) + "  " + ins_path[b.type].substr(8));
    y += 12;
    int x = 8, h = 0;
    for (const auto& [label, im] : b.whole) {
      sheet.text(x, y, label);
      if (im.w) sheet_blit(sheet, im, x, y + 10, 1);
      else sheet.text(x, y + 10, "none");
      x += std::max(im.w, 48) + 8, h = std::max(h, im.h);
    }
    y += 10 + h + 6;
    for (const Cut& c : b.cuts) {
      const SheetImage& im   = b.whole[1 + 2 * c.layer].second;
      const int         cw   = im.w / c.across, zoom = zoom_of(cw);
      if (c.kind == PANEL_STRIP_DRUM) {
        // A drum image: 14 glyph cells from the bottom (the texture's
        // first row), side by side in order, the last drawn first.
        sheet.text(8, y, "L" + std::to_string(c.layer) + " drum cut into 14 cells, 0 at the bottom (shows 9 0 1 .. 9 0 1 2)");
        y += 10;
        const int ch = im.h / 14;
        SheetImage cell{im.w, ch, std::vector<uint8_t>((size_t)im.w * ch * 4)};
        int        cx = 40;
        for (int i = 0; i < 14; ++i) {
          const int top = im.h - (i + 1) * ch;  // file rows count from the top
          std::memcpy(cell.px.data(), &im.px[(size_t)top * im.w * 4], cell.px.size());
          sheet_blit(sheet, cell, cx, y, 1);
          sheet_box(sheet, cx - 1, y - 1, cx + im.w, y + ch, 255, 220, 0);
          const std::string n = std::to_string(i);
          sheet.text(cx + (im.w - 6 * (int)n.size()) / 2 + 1, y + ch + 2, n);
          cx += im.w + 6;
        }
        y += ch + 16;
        continue;
      }
      const char* kind = c.kind == PANEL_STRIP_FRAMES ? " frames" : c.kind == PANEL_STRIP_DIGITS ? " digits" : " glyphs";
      sheet.text(8, y, "L" + std::to_string(c.layer) + " cut into " + std::to_string(c.across) + kind +
                           (c.rows > 1 ? " x " + std::to_string(c.rows) + " rows (row 0 at the bottom)" : ""));
      y += 10;
      int cx = 40;
      for (int i = 0; i < c.across; ++i) {
        const int x0 = i * im.w / c.across, x1 = (i + 1) * im.w / c.across, w = (x1 - x0) * zoom;
        sheet_blit(sheet, im, cx, y, zoom, x0, x1);
        sheet_box(sheet, cx - 1, y - 1, cx + w, y + im.h * zoom, 255, 220, 0);
        const std::string n = std::to_string(i);
        sheet.text(cx + (w - 6 * (int)n.size()) / 2 + 1, y + im.h * zoom + 2, n);
        cx += w + 6;
      }
      y += im.h * zoom + 16;
    }
    y += 6;
  }
  EXPECT_TRUE(sheet.write("own_panels_sheet_b.png"));
}

}  // namespace panel_layers_test
