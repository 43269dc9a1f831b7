// gen_own_panels.cpp -- the forward panels of our own aircraft: the day image
// "<file>_panel.png" and the lit one "<file>_panel_LIT.png" beside each
// aircraft file, drawn from the panel layout table. With its own image the
// aircraft load composes every instrument's base image at its slot, so the
// art draws no wells: a body, instrument fields behind the placed groups,
// screws, placards, and a glareshield whose top edge leaves the horizon in
// view; above it the image is clear (alpha 0), which is also the 3-D
// cockpit's mask.
// Runs: at build time, from cmake/content.cmake, after the aircraft and the
// panel content are written. Also checks, before drawing, that every type of
// a switched-on layout row has its base image, the day layers its drawer
// reads (panel/p_layers.h) and its per-type file.
// With its own forward panel an aircraft's adaptive airspeed and Mach dials
// get no generated scale from the program (that scale is drawn only over the
// default panels): their scale is printed here instead, on the aircraft's
// own copy of the dial's base image beside its file, which the load takes
// before the shared one.
// The ECAM engine gauges, which the program draws over the panel without
// their face, get their face printed at their slot.
// Reads: tools/aircraft/panel_layout.txt, tools/aircraft/*.acfd, the
// aircraft files, the base images, per-type files and scale glyph strips
// under <app>/Resources/bitmaps/cockpit/. Writes: <app>/Aircraft/...
// Deterministic: the same bytes at every build.
//
//   gen_own_panels <tools folder> <app folder>
//   gen_own_panels <tools folder> <app folder> --fixture <design file> <image stem>
// The second form draws the panel of one test aircraft into "<image stem>_panel.png" and
// "<image stem>_panel_LIT.png": its design file places its slots itself (ins_* lines), no
// layout row names its panel, so the image is the body and the shield alone, under the base
// images the load composes.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "core/hl_catalogue.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_veh.h"
#include "hash_mix.h"
#include "interface_font.h"
#include "panel/p_eng_asi.h"
#include "panel/p_inline.h"
#include "panel/p_layers.h"
#include "panel/p_tapes.h"
#include "png_out.h"
#include "shell/hl_tables.h"

namespace fs = std::filesystem;

[[noreturn]] static void die(const std::string& why) {
  std::cerr << "gen_own_panels: " << why << "\n";
  std::exit(1);
}

// The design panel: 1024 x 768 panel pixels, origin at the lower left, and
// under it the panel's lower part, PANEL_BELOW rows more (the layout's rows
// at y under 0): the image is 1024 rows high, the window shows its upper 768
// at the default scroll and its lower 768 scrolled down. The load moves
// every slot up by the image's rows over 768, so the layout's y stay those
// of the design panel.
constexpr int    PANEL_W = 1024, PANEL_H = 768;
constexpr int    PANEL_BELOW = 256, IMAGE_H = PANEL_H + PANEL_BELOW;
constexpr int    HORIZON_CLEAR_ROWS = 20;        // rows kept clear under the HUD centre
// The glareshield's top at the panel's middle, at most: the window's upper
// 40 % (307 of 768 rows) and a few rows more show the world over it in the
// forward view, and the runway stays in view over the shield on an approach
// (it lies 3 degrees under the horizon, the HUD centre's row).
constexpr float  SHIELD_TOP_MAX     = 456;
constexpr float  SHIELD_BAND        = 34;         // the glareshield's depth
constexpr float  SHIELD_FOOT_GAP    = 10;         // rows kept free of slots under its foot

// The glareshield's top at the panel's middle for a HUD centre at row y0.
static float shield_top_of(float hud_ctr_y0) {
  return std::min({hud_ctr_y0 - HORIZON_CLEAR_ROWS - 12, (float)PANEL_H - 12, SHIELD_TOP_MAX});
}
constexpr double PNG_GAMMA          = 1.0 / 2.2;  // the texture manager's gAMA

// [SECTION] The layout table and the design files

struct Slot {
  std::string acf, row;
  int         slot = 0, type = -1;
  float       x = 0, y = 0, scale = 1;
  int         w = 0, h = 0;  // base image size, image pixels (read below)
};
struct Design {
  std::string name;        // the panel rows' aircraft name
  std::string acf_path;    // "Aircraft:...:<file>.acf"
  float       hud_ctr_y0 = 0;
  int         cockpit_type = 0;
  std::string placard;     // the aircraft's placard, when not the one its panel name gives
  bool        legacy = false;  // a legacy panel: no layout rows, its slots in the file
};

static std::map<std::string, bool> s_row_on;
static std::vector<Slot>           s_slots;

static std::vector<std::string> words(const std::string& line) {
  std::istringstream       ss(line.substr(0, line.find('#')));
  std::vector<std::string> w;
  for (std::string t; ss >> t;) w.push_back(t);
  return w;
}

static void read_layout(const std::string& path) {
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "row") {
      if (w.size() < 3 || (w[2] != "on" && w[2] != "off")) die("bad row line in " + path + ": " + line);
      s_row_on[w[1]] = w[2] == "on";
      continue;
    }
    if (w.size() != 7) die("bad panel line in " + path + ": " + line);
    Slot s;
    s.acf   = w[0];
    s.slot  = std::atoi(w[1].c_str());
    s.type  = std::atoi(w[2].c_str());
    s.x     = (float)std::atof(w[3].c_str());
    s.y     = (float)std::atof(w[4].c_str());
    s.scale = (float)std::atof(w[5].c_str());
    s.row   = w[6];
    if (!s_row_on.count(s.row)) die("panel line names an undeclared row: " + line);
    s_slots.push_back(s);
  }
}

// The lines of a design file, an included file's first (as gen_aircraft reads them).
static void read_design_lines(const fs::path& file, Design& d) {
  std::ifstream in(file);
  if (!in) die("cannot read " + file.string());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "include" && w.size() > 1) read_design_lines(file.parent_path() / w[1], d);
    if (w[0] == "path") d.acf_path = line.substr(line.find("path") + 5);
    if (w[0] == "panel" && w.size() > 1) d.name = w[1];
    // A legacy panel's slots are the aircraft file's, not the layout table's.
    if (w[0] == "legacy" && w.size() > 1) d.name = "legacy " + w[1], d.legacy = true;
    if (w[0] == "cockpit_type" && w.size() > 1) d.cockpit_type = std::atoi(w[1].c_str());
    if (w[0] == "HUD_ctr_y" && w.size() > 1) d.hud_ctr_y0 = (float)std::atof(w[1].c_str());
  }
}
static Design read_design(const fs::path& file) {
  Design d;
  read_design_lines(file, d);
  if (d.name.empty() || d.acf_path.size() < 5) die(file.string() + " names no panel or no path");
  return d;
}

// A path of the program's (':' between folders) under a folder of ours.
static std::string on_disk(const std::string& folder, const std::string& colon_path) {
  std::string p = colon_path;
  std::replace(p.begin(), p.end(), ':', '/');
  return folder + p;
}

// [SECTION] The check: every placed type has what its load needs

// The size of a PNG from its header; false when it cannot be read.
static bool png_size(const std::string& path, int* w, int* h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  *w = (int)img.width;
  *h = (int)img.height;
  png_image_free(&img);
  return true;
}

// Reads each placed slot's base size; ends the build naming the first gap:
// the base image, a per-type file or a day layer the type's drawer reads.
static void check_placed(const std::string& bitmaps, const std::string& acf) {
  std::set<int> per_type;
  for (const cus_file_type& c : cus_file_types) per_type.insert(c.type);
  for (Slot& s : s_slots) {
    if (s.acf != acf || !s_row_on[s.row] || s.type < 0) continue;
    const std::string where = acf + " slot " + std::to_string(s.slot) + " (row " + s.row + ", type " +
                              std::to_string(s.type) + ")";
    if (s.type >= INS_TYPE_COUNT) die(where + ": no such instrument type");
    const std::string base = on_disk(bitmaps, ins_path[s.type]);
    if (!png_size(base, &s.w, &s.h)) die(where + ": its base image is missing: " + base);
    if (per_type.count(s.type) && !fs::exists(on_disk(bitmaps, cus_file_name(s.type))))
      die(where + ": its per-type file is missing: " + on_disk(bitmaps, cus_file_name(s.type)));
    // The day layers its drawer reads, by the program's own list of them.
    for (int layer = 0; layer < 4; ++layer) {
      if (!(panel_day_layers(s.type) >> layer & 1)) continue;
      const std::string file = on_disk(bitmaps, panel_day_layer_path(s.type, layer));
      if (!fs::exists(file)) die(where + ": its day layer " + std::to_string(layer) + " is missing: " + file);
    }
  }
}

// [SECTION] Drawing

struct Rgb {
  float r, g, b;
};
static Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
static Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// RGBA, addressed in the layout's rows (0 at the design panel's bottom, the
// lower part under it), the image's bottom row at -PANEL_BELOW.
struct Panel {
  std::vector<float> rgb = std::vector<float>((size_t)PANEL_W * IMAGE_H * 3, 0.0f);
  std::vector<uint8_t> alpha = std::vector<uint8_t>((size_t)PANEL_W * IMAGE_H, 0);
  bool inside(int x, int y) const { return x >= 0 && y >= -PANEL_BELOW && x < PANEL_W && y < PANEL_H; }
  static size_t at(int x, int y) { return (size_t)(y + PANEL_BELOW) * PANEL_W + x; }
  void put(int x, int y, Rgb c, float cover = 1.0f) {
    if (!inside(x, y) || cover <= 0) return;
    float* p = &rgb[at(x, y) * 3];
    p[0] += (c.r - p[0]) * cover, p[1] += (c.g - p[1]) * cover, p[2] += (c.b - p[2]) * cover;
  }
  Rgb get(int x, int y) const {
    const float* p = &rgb[at(x, y) * 3];
    return {p[0], p[1], p[2]};
  }
  bool opaque(int x, int y) const { return alpha[at(x, y)] != 0; }
  bool write(const std::string& path) const {
    std::vector<uint8_t> row((size_t)PANEL_W * 4);
    return png_out_rows(path, PANEL_W, IMAGE_H, 4, PNG_GAMMA, PNG_OUT_LEVEL, [&](int file_row) {
      const int y = PANEL_H - 1 - file_row;
      for (int x = 0; x < PANEL_W; ++x) {
        const float* p = &rgb[at(x, y) * 3];
        for (int c = 0; c < 3; ++c) row[(size_t)x * 4 + c] = (uint8_t)std::lround(std::clamp(p[c], 0.0f, 255.0f));
        row[(size_t)x * 4 + 3] = alpha[at(x, y)];
      }
      return row.data();
    });
  }
};

// A box in panel pixels, inclusive-exclusive.
struct Box {
  float x0, y0, x1, y1;
};
static Box slot_box(const Slot& s) {
  const float w = s.w * s.scale, h = s.h * s.scale;
  return {s.x - w / 2, s.y - h / 2, s.x + w / 2, s.y + h / 2};
}

// Signed distance to a rounded box (negative inside).
static float box_dist(const Box& b, float r, float px, float py) {
  const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  const float qx = std::fabs(px - cx) - ((b.x1 - b.x0) / 2 - r), qy = std::fabs(py - cy) - ((b.y1 - b.y0) / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A screw head: a dull disc lit from the upper left, a slot across it.
static void screw(Panel& p, float cx, float cy, float angle_deg, Rgb metal, Rgb slot_c) {
  const float r = 3.6f, a = angle_deg * 3.14159265f / 180.0f;
  for (int y = (int)(cy - 5); y <= (int)(cy + 5); ++y)
    for (int x = (int)(cx - 5); x <= (int)(cx + 5); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy);
      if (d > r + 1.2f) continue;
      // A dark ring round the head (its countersink), then the head.
      if (d > r) {
        p.put(x, y, scale(p.get(x, y), 0.55f), std::clamp(r + 1.2f - d, 0.0f, 1.0f));
        continue;
      }
      const float lit = std::clamp(0.75f + 0.35f * (-dx + dy) / r, 0.4f, 1.1f);
      Rgb         c   = scale(metal, lit);
      if (std::fabs(-dx * std::sin(a) + dy * std::cos(a)) < 0.8f) c = slot_c;
      p.put(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
    }
}

// Text in the interface's mono glyphs at 'size' panel pixels a glyph cell,
// its left at x, its top row at y_top (panel rows count up).
static void text(Panel& p, float x, float y_top, int size, const std::string& s, Rgb ink) {
  for (char ch : s) {
    mono_glyph_ink(ch, [&](int col, int row) {
      for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) p.put((int)x + col * size + dx, (int)y_top - row * size - dy, ink);
    });
    x += 6 * size;
  }
}
static float text_width(const std::string& s, int size) { return (float)(s.size() * 6 - 1) * size; }

// The placard of each layout row: what the group does, in our words.
static const char* row_placard(const std::string& row) {
  static const std::map<std::string, const char*> names = {
      {"six_pack", "FLIGHT"},      {"panel_controls", "SYSTEMS"},     {"radio_heads", "RADIOS"},
      {"flight_plan_gps", "GPS"},  {"moving_map", "MAP"},             {"autopilot", "AUTOPILOT"},
      {"hsi_vor_rmi", "NAVIGATION"}, {"engine_gauges", "ENGINE"},     {"airliner_engines", "ENGINE"},
      {"efis_ecam", "DISPLAYS"},  {"gns430", "GPS NAV COM"},       {"glass_displays", "DISPLAYS"},
      {"ecam_keys", "PAGES"},       {"argus", "MAP"},
      {"glass_map", "MAP"}};
  const auto it = names.find(row);
  return it == names.end() ? nullptr : it->second;
}

// One instrument field: the placed slots of a row that share a line.
struct Field {
  std::string row;
  Box         box;
};

// The fields of an aircraft, padded round their slots' boxes.
static std::vector<Field> fields_of(const std::string& acf) {
  std::vector<Field> out;
  for (const Slot& s : s_slots) {
    const auto on = s_row_on.find(s.row);
    if (s.acf != acf || on == s_row_on.end() || !on->second || s.type < 0 || !row_placard(s.row)) continue;
    const Box b = slot_box(s);
    Field*    f = nullptr;
    for (Field& g : out)
      if (g.row == s.row && b.y0 < g.box.y1 && b.y1 > g.box.y0) f = &g;
    if (!f) {
      out.push_back({s.row, b});
      continue;
    }
    f->box = {std::min(f->box.x0, b.x0), std::min(f->box.y0, b.y0), std::max(f->box.x1, b.x1),
              std::max(f->box.y1, b.y1)};
  }
  for (Field& f : out) f.box = {f.box.x0 - 6, f.box.y0 - 6, f.box.x1 + 6, f.box.y1 + 14};
  return out;
}

// The look of an aircraft's panel, day and lit.
struct Look {
  Rgb   body, field, shield, placard_ink, metal;
  float grain;  // amplitude of the body's fine grain, 0..255
  bool  dark_fields;
};

// Draws one panel; 'lit' draws the night image with the same geometry.
static Panel draw(const Design& d, const Look& look, bool lit) {
  Panel             p;
  const float       shield_top  = shield_top_of(d.hud_ctr_y0);  // at the middle
  const float       body_top    = shield_top - SHIELD_BAND;
  const Rgb         night_body{10, 10, 12};
  const std::vector<Field> fields = fields_of(d.name);

  // The body, the glareshield and the clear sky above it.
  for (int y = -PANEL_BELOW; y < PANEL_H; ++y)
    for (int x = 0; x < PANEL_W; ++x) {
      const float u    = (x + 0.5f) / PANEL_W * 2 - 1;
      const float edge = shield_top - 10 * u * u;  // the shield's top, lower at the sides
      const float yc   = y + 0.5f;
      if (yc > edge + 0.5f) continue;  // alpha 0: the world shows
      p.alpha[Panel::at(x, y)] = 255;
      Rgb c;
      if (yc > body_top) {
        // The shield: matt black, a soft highlight along its rounded lip.
        const float t = (edge - yc) / (edge - body_top);  // 0 at the top, 1 at its foot
        c             = lit ? Rgb{6, 6, 7} : mix(look.shield, scale(look.shield, 1.8f), std::max(0.0f, 1 - t * 6));
        if (t > 0.85f) c = scale(c, 0.7f);                // its underside
      } else {
        const float below = (body_top - yc) / (body_top + PANEL_BELOW);  // 0 under the shield, 1 at the bottom
        c                 = lit ? night_body : look.body;
        const uint32_t n  = hash_mix((uint32_t)x * 7919u + (uint32_t)y * 104729u + 17u);
        const float grain = ((float)(n & 255) / 255.0f - 0.5f) * look.grain * (lit ? 0.1f : 1.0f);
        c                 = {c.r + grain, c.g + grain, c.b + grain};
        // The shield's shadow on the body, a little shade towards the floor.
        const float shade = std::exp(-(body_top - yc) / 10.0f) * 0.45f + below * 0.18f;
        c                 = scale(c, 1 - shade);
      }
      p.put(x, y, c);
    }

  // Instrument fields: a darker panel on the airliner, a faint recess on the
  // trainer; each with a rim, a screw in each corner and its placard.
  for (const Field& f : fields) {
    const float r = 6;
    for (int y = (int)f.box.y0 - 3; y <= (int)f.box.y1 + 3; ++y)
      for (int x = (int)f.box.x0 - 3; x <= (int)f.box.x1 + 3; ++x) {
        if (!p.inside(x, y) || !p.opaque(x, y)) continue;
        const float dist = box_dist(f.box, r, x + 0.5f, y + 0.5f);
        if (dist > 2) continue;
        if (dist > 0) {  // the rim: lit above-left, shaded below-right
          const bool upper = (y + 0.5f) > (f.box.y0 + f.box.y1) / 2;
          const Rgb  rim   = lit ? Rgb{120, 70, 30} : (upper ? scale(look.body, 1.35f) : scale(look.body, 0.55f));
          p.put(x, y, rim, std::clamp(2 - dist, 0.0f, 1.0f));
        } else if (look.dark_fields || lit) {
          p.put(x, y, lit ? Rgb{6, 6, 7} : look.field, std::clamp(-dist, 0.0f, 1.0f));
        } else {
          p.put(x, y, scale(p.get(x, y), 0.9f), std::clamp(-dist, 0.0f, 1.0f));
        }
      }
    const Rgb metal = lit ? Rgb{40, 40, 42} : look.metal, slot_c = lit ? Rgb{4, 4, 4} : Rgb{30, 30, 32};
    screw(p, f.box.x0 + 5, f.box.y0 + 5, 30, metal, slot_c);
    screw(p, f.box.x1 - 5, f.box.y0 + 5, 75, metal, slot_c);
    screw(p, f.box.x0 + 5, f.box.y1 - 5, 120, metal, slot_c);
    screw(p, f.box.x1 - 5, f.box.y1 - 5, 10, metal, slot_c);
    // The placard: engraved letters in the field's top margin, left.
    const std::string name = row_placard(f.row);
    const Rgb         ink  = lit ? Rgb{255, 214, 150} : look.placard_ink;
    text(p, f.box.x0 + 12, f.box.y1 - 3, 1, name, ink);
  }

  // The aircraft's placard under the shield at the right, and the panel's
  // own screws along its top edge.
  const std::string plate = !d.placard.empty()    ? d.placard
                            : d.name == "airliner" ? "HEAVY TRANSPORT"
                                                   : "TRAINER - NORMAL CATEGORY";
  const Rgb         ink   = lit ? Rgb{255, 214, 150} : look.placard_ink;
  const float       plate_x = PANEL_W - 12 - text_width(plate, 1), plate_y = body_top - 8;
  text(p, plate_x, plate_y, 1, plate, ink);
  for (int i = 0; i < 8; ++i) {
    const float x = 24 + i * (PANEL_W - 48) / 7.0f;
    screw(p, x, 12 - PANEL_BELOW, 20.0f * i, lit ? Rgb{40, 40, 42} : look.metal, lit ? Rgb{4, 4, 4} : Rgb{30, 30, 32});
  }
  return p;
}

// [SECTION] The printed scales of the adaptive airspeed and Mach dials
//
// The program's generated scale, drawn once into the image: the same plan
// (tick steps, label unit, first tick) from the aircraft's own limits and
// calibration, the same limit arcs, the same glyphs of the dial's layer-3
// strip, placed as the program places them but in image pixels (the
// program's panel pixels over the slot's scale). The angles are those the
// needle takes over an own panel, whose scale start is not rounded to a
// major step: each printed value stands where the needle shows it.

// An RGBA image, row 0 at the bottom, as the panel reads it.
struct Rgba {
  int                  w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t*       at(int x, int y) { return &px[((size_t)y * w + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &px[((size_t)y * w + x) * 4]; }
  // Bilinear RGBA at texel coordinates (u, v), 0 outside.
  void sample(float u, float v, float out[4]) const {
    const float fu = u - 0.5f, fv = v - 0.5f;
    const int   x0 = (int)std::floor(fu), y0 = (int)std::floor(fv);
    const float tx = fu - x0, ty = fv - y0;
    for (int c = 0; c < 4; ++c) out[c] = 0;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        const int x = x0 + i, y = y0 + j;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const float k = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
        for (int c = 0; c < 4; ++c) out[c] += k * at(x, y)[c];
      }
  }
};
static bool read_rgba(const std::string& path, Rgba* img) {
  png_image im;
  std::memset(&im, 0, sizeof im);
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&im, path.c_str())) return false;
  im.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> top_first(PNG_IMAGE_SIZE(im));
  if (!png_image_finish_read(&im, nullptr, top_first.data(), 0, nullptr)) return false;
  img->w = (int)im.width, img->h = (int)im.height;
  img->px.resize(top_first.size());
  for (int y = 0; y < img->h; ++y)
    std::memcpy(img->at(0, y), &top_first[(size_t)(img->h - 1 - y) * img->w * 4], (size_t)img->w * 4);
  return true;
}
// [SECTION] The faces of the glass engine gauges
//
// The ECAM engine gauges (types 328 to 360) are drawn each frame over the
// panel, never composited into it (the texture manager's
// drawn_not_composited): their drawer gives the scale, the needle or bar and
// the read-out, not the face, so on a panel of our own their dark face,
// coloured arc and name would be missing. The tool prints each such slot's
// base image into the panel at the slot, as the load composes the others
// (each panel pixel the mean of the texels it covers).
static bool glass_engine_gauge(int type) { return type >= 328 && type <= 360; }

static void print_glass_faces(Panel& p, const std::map<int, Rgba>& faces, const Design& d) {
  for (const Slot& s : s_slots) {
    if (s.acf != d.name || !s_row_on[s.row] || !faces.count(s.type)) continue;
    const Rgba& f = faces.at(s.type);
    const Box   b = slot_box(s);
    const float k = 1.0f / s.scale;  // texels a panel pixel
    for (int y = (int)std::floor(b.y0); y < (int)std::ceil(b.y1); ++y)
      for (int x = (int)std::floor(b.x0); x < (int)std::ceil(b.x1); ++x) {
        const float u0 = (x - b.x0) * k, v0 = (y - b.y0) * k;
        float       sum[4] = {0, 0, 0, 0}, n = 0;
        for (int v = (int)std::floor(v0); v < (int)std::ceil(v0 + k); ++v)
          for (int u = (int)std::floor(u0); u < (int)std::ceil(u0 + k); ++u, ++n) {
            if (u < 0 || v < 0 || u >= f.w || v >= f.h) continue;
            const uint8_t* t = f.at(u, v);
            for (int c = 0; c < 3; ++c) sum[c] += t[c] * t[3] / 255.0f;
            sum[3] += t[3];
          }
        if (n == 0 || sum[3] <= 0) continue;
        const float a = sum[3] / n / 255.0f;
        p.put(x, y, {sum[0] / n / a, sum[1] / n / a, sum[2] / n / a}, a);
      }
  }
}

static bool write_rgba(const std::string& path, const Rgba& img) {
  return png_out_rows(path, img.w, img.h, 4, PNG_GAMMA, PNG_OUT_LEVEL,
                      [&](int file_row) { return img.at(0, img.h - 1 - file_row); });
}
// Lays colour (r, g, b, 0-255) over pixel (x, y) at coverage a (0 to 1).
static void over(Rgba& img, int x, int y, float r, float g, float b, float a) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h || a <= 0) return;
  uint8_t*    p = img.at(x, y);
  const float k = std::min(a, 1.0f);
  p[0]          = (uint8_t)std::lround(p[0] + (r - p[0]) * k);
  p[1]          = (uint8_t)std::lround(p[1] + (g - p[1]) * k);
  p[2]          = (uint8_t)std::lround(p[2] + (b - p[2]) * k);
  p[3]          = (uint8_t)std::lround(p[3] + (255 - p[3]) * k);
}

// The program's arc stepping (p_eng_asi.cpp): both ends rounded to 0.1
// radian, steps of 0.1 from the start while not past the end; the strip
// covers the start to its last step. A mark of one step draws nothing.
static float rad01(float deg) { return std::round(deg * 3.14159265f / 180.0f / 0.1f) * 0.1f; }
static void ring(Rgba& img, float cx, float cy, float a0, float a1, float r0, float r1, const float rgb[3]) {
  float last = a0;
  int   n    = 0;
  for (float a = a0; a <= a1 + 1e-4f && n < 200; a += 0.1f, ++n) last = a;
  if (n < 2) return;
  constexpr int SS = 4;  // samples a side
  for (int y = (int)(cy - r1 - 1); y <= (int)(cy + r1 + 1); ++y)
    for (int x = (int)(cx - r1 - 1); x <= (int)(cx + r1 + 1); ++x) {
      int in = 0;
      for (int j = 0; j < SS; ++j)
        for (int i = 0; i < SS; ++i) {
          const float dx = x + (i + 0.5f) / SS - cx, dy = y + (j + 0.5f) / SS - cy, r = std::hypot(dx, dy);
          if (r < r0 || r > r1) continue;
          // Clockwise from up, taken into the turn that starts at a0.
          const float t = a0 + std::fmod(std::atan2(dx, dy) - a0 + 8 * 3.14159265f, 2 * 3.14159265f);
          if (t <= last) ++in;
        }
      over(img, x, y, rgb[0] * 255, rgb[1] * 255, rgb[2] * 255, (float)in / (SS * SS));
    }
}

// Cell (col, row) of a glyph strip of 'rows' rows laid over the image: the
// cell's point (u, v) from its lower-left corner lands at (ox, oy) plus the
// point turned clockwise by 'deg' degrees.
static void glyph(Rgba& img, const Rgba& strip, int col, int row, int rows, float ox, float oy, float deg) {
  const float cw = (float)strip.w / NUM_DIM, ch = (float)strip.h / rows;
  const float a = deg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  const float reach = cw + ch;
  for (int y = (int)(oy - reach); y <= (int)(oy + reach); ++y)
    for (int x = (int)(ox - reach); x <= (int)(ox + reach); ++x) {
      // The pixel's centre back in the cell's frame (turned counter-clockwise).
      const float dx = x + 0.5f - ox, dy = y + 0.5f - oy;
      const float u = dx * c - dy * s, v = dx * s + dy * c;
      if (u < 0 || v < 0 || u > cw || v > ch) continue;
      float t[4];
      strip.sample(col * cw + u, row * ch + v, t);
      over(img, x, y, t[0], t[1], t[2], t[3] / 255.0f);
    }
}

// The glyph strip of a dial's layer 3: "<base less .png>-4.png".
static std::string layer3_path(const std::string& bitmaps, int type) {
  const std::string base = on_disk(bitmaps, ins_path[type]);
  return base.substr(0, base.size() - 4) + "-4.png";
}

// [SECTION] The numbers' plan of a small printed dial
//
// The program's numbers (the glyph strip's 7-texel digits at the number
// radius) read 6 panel pixels at the trainer's 0.85 and under 5 at the
// airliner's 0.68: too small to read at 1:1. The print sets its own:
// - digits of the interface font drawn ceil(7 / scale) texels high, so that
//   they stand 7 panel pixels or more at the slot's scale, half as wide as
//   high (a dial's narrow figures: a three-figure speed fits between the
//   drum window and the limit arcs), a texel between figures;
// - each number upright on its value's ray, as far out as its box stays 2
//   texels inside the limit arcs' inner edge (0.94 of the tick radius);
// - on every major tick, or every 2, 5 or 10 major steps: the first step
//   that shows the most numbers 2 texels clear of one another; a number
//   meeting the face's own marks (its name) or the drum window the program
//   draws over it is left out. The ticks stay on every step.
constexpr float LABEL_PX = 7.0f;  // the least cap height a pilot reads at 1024 x 768

struct LabelBox {
  float x0, y0, x1, y1;  // image pixels from the pivot
  bool  meets(const LabelBox& o, float gap) const {
    return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
  }
};
struct DialLabel {
  float       value;
  std::string text;
  LabelBox    box;
};
struct LabelFont {
  float gh, gw, gap;  // a figure's height and width, the space between figures (texels)
  float width(const std::string& t) const {
    float w = -gap;
    for (char c : t) w += (c == '.' ? 0.4f * gw : gw) + gap;
    return w;
  }
};
static LabelFont label_font(float slot_scale) {
  const float gh = std::ceil(LABEL_PX / slot_scale - 1e-3f);
  return {gh, 0.5f * gh, 1.0f};
}

// The text of a number as the program prints it: the value over the unit,
// times 100 with a period before the last two figures on a Mach dial.
static std::string label_text(const SCALE_plan& p, float v) {
  int         cells[3];
  const int   n = SCALE_label_cells(p, v, cells);
  std::string t;
  for (int k = 0; k < n; ++k) t += char('0' + cells[k]);
  if (p.period && t != "0") {
    while (t.size() < 2) t = "0" + t;
    t.insert(t.size() - 2, ".");
  }
  return t;
}

// The box of text 't' upright on the ray at 'deg' (clockwise from up), as
// far out as its farthest corner stays within radius 'r_max'.
static LabelBox hug_box(const LabelFont& f, const std::string& t, float deg, float r_max) {
  const float a = deg * 3.14159265f / 180.0f, sx = std::sin(a), sy = std::cos(a);
  const float hw = f.width(t) / 2, hh = f.gh / 2;
  float       r = r_max;
  while (r > 0 && std::hypot(std::fabs(r * sx) + hw, std::fabs(r * sy) + hh) > r_max) r -= 0.25f;
  const float x = r * sx, y = r * sy;
  return {x - hw, y - hh, x + hw, y + hh};
}

// The numbers of a dial's print: 'deg_of' gives a value's angle, 'marks'
// the boxes a number must keep clear of, 'r_max' the radius the numbers
// stay within, 'first' the least value the needle shows. Empty when no step
// leaves two numbers.
template <class DegOf>
static std::vector<DialLabel> plan_labels(SCALE_plan p, const LabelFont& f, DegOf deg_of, float first, float r_max,
                                          const std::vector<LabelBox>& marks) {
  constexpr float        GAP = 2.0f;
  std::vector<DialLabel> best;
  for (int every : {1, 2, 5, 10}) {
    p.label_every = every;
    std::vector<DialLabel> out;
    bool                   apart = true;
    float                  v;
    bool                   major;
    for (int i = 0; apart && i < SCALE_MAX_TICKS && SCALE_tick(p, i, &v, &major); ++i) {
      if (!major || !SCALE_labelled(p, v) || v < first - 1e-3f * p.minor) continue;
      DialLabel l{v, label_text(p, v), {}};
      l.box           = hug_box(f, l.text, deg_of(v), r_max);
      bool meets_mark = false;
      for (const LabelBox& m : marks) meets_mark = meets_mark || l.box.meets(m, GAP);
      if (meets_mark) continue;
      if (!out.empty() && out.back().box.meets(l.box, GAP)) apart = false;
      out.push_back(l);
    }
    if (apart && out.size() >= 2 && out.size() > best.size()) best = out;
  }
  return best;
}

// The ink boxes of a face's marks inside radius 'r': the connected runs of
// pixels off the face's own colour (its name), rows of them joined.
static std::vector<LabelBox> face_marks(const Rgba& face, float cx, float cy, float r) {
  const uint8_t* ground = face.at((int)cx, (int)cy);  // bare face at the pivot
  std::vector<LabelBox> out;
  for (int y = 0; y < face.h; ++y)
    for (int x = 0; x < face.w; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (std::hypot(dx, dy) > r) continue;
      const uint8_t* q = face.at(x, y);
      if (std::abs(q[0] - ground[0]) + std::abs(q[1] - ground[1]) + std::abs(q[2] - ground[2]) < 24) continue;
      const LabelBox px{dx - 0.5f, dy - 0.5f, dx + 0.5f, dy + 0.5f};
      LabelBox*      into = nullptr;
      for (LabelBox& b : out)
        if (b.meets(px, 2.0f)) into = &b;
      if (!into) {
        out.push_back(px);
        continue;
      }
      *into = {std::min(into->x0, px.x0), std::min(into->y0, px.y0), std::max(into->x1, px.x1), std::max(into->y1, px.y1)};
    }
  return out;
}

// Text 't' of font 'f' over the image, its box's lower left at (x0, y0):
// each figure the interface font's 5 x 7 cells stretched over gw x gh
// texels, each texel inked by the share of it the cells cover (4 x 4
// samples).
static void print_text(Rgba& img, const LabelFont& f, const std::string& t, float x0, float y0, const float rgb[3]) {
  float x = x0;
  for (char c : t) {
    const float w = c == '.' ? 0.4f * f.gw : f.gw;
    bool        cell[7][5] = {};
    if (c == '.') {
      cell[6][2] = true;  // a point on the baseline, a cell wide, centred
    } else {
      mono_glyph_ink(c, [&](int col, int row) {
        if (row < 7 && col < 5) cell[row][col] = true;
      });
    }
    constexpr int SS = 4;
    for (int py = (int)std::floor(y0); py < (int)std::ceil(y0 + f.gh); ++py)
      for (int px = (int)std::floor(x); px < (int)std::ceil(x + w); ++px) {
        int in = 0;
        for (int j = 0; j < SS; ++j)
          for (int i = 0; i < SS; ++i) {
            const float u = (px + (i + 0.5f) / SS - x) / w, v = (y0 + f.gh - (py + (j + 0.5f) / SS)) / f.gh;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            const int col = c == '.' ? 2 : (int)(u * 5), row = (int)(v * 7);
            if (cell[row][c == '.' ? 2 : col]) ++in;
          }
        over(img, px, py, rgb[0], rgb[1], rgb[2], (float)in / (SS * SS));
      }
    x += w + f.gap;
  }
}

// Prints the scale of slot 's' (an adaptive airspeed or Mach dial) of the
// aircraft now in veh[0] on the dial's base image; false when a file cannot
// be read.
static bool print_scale(const std::string& bitmaps, const Slot& s, Rgba* face) {
  if (!read_rgba(on_disk(bitmaps, ins_path[s.type]), face)) return false;
  Rgba strip;
  if (!read_rgba(layer3_path(bitmaps, s.type), &strip)) return false;
  const float rows = 4;  // the airspeed and Mach strips' rows (the program's rule)
  const float cw = (float)strip.w / NUM_DIM;
  // Geometry in image pixels: the program's, less the slot's scale.
  const float cx = face->w / 2.0f + cus_dat_1[s.type], cy = face->h / 2.0f + cus_dat_2[s.type];
  const float R1 = cus_dat_3[s.type], R2 = cus_dat_4[s.type];
  GAUGE_desc  d;
  if (!GAUGE_asi_desc(s.type, &d)) return false;
  const SCALE_plan p   = SCALE_make_plan(s.type, d, R2 * s.scale, true);
  const auto       ang = [&](float v) { return val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, 0, v); };
  // The numbers' plan, before anything is printed: the face's marks inside
  // the arcs, and the drum window the program draws over the face.
  const float           r_max = 0.94f * R1 - 2.0f;
  std::vector<LabelBox> marks = face_marks(*face, cx, cy, r_max);
  const float           drum_y = GAUGE_drum_y(s.type);
  if (!std::isnan(drum_y)) {
    int ww = 0, wh = 0;
    const std::string win = layer3_path(bitmaps, s.type);
    if (!png_size(win.substr(0, win.size() - 6) + "-3.png", &ww, &wh)) return false;
    // Its grey rim, 2 texels wide, is margin enough: a number may come a
    // texel nearer it than to another mark.
    marks.push_back({-ww / 2.0f + 1, drum_y - wh / 2.0f + 1, ww / 2.0f - 1, drum_y + wh / 2.0f - 1});
  }
  const LabelFont              font   = label_font(s.scale);
  const std::vector<DialLabel> labels = plan_labels(p, font, ang, d.lo, r_max, marks);
  if (labels.empty()) return false;
  float ink[3];
  {
    // The strip's brightest texel: its digits' colour.
    int best = -1;
    for (size_t i = 0; i < strip.px.size(); i += 4) {
      const int sum = strip.px[i] + strip.px[i + 1] + strip.px[i + 2];
      if (strip.px[i + 3] == 255 && sum > best) best = sum, ink[0] = strip.px[i], ink[1] = strip.px[i + 1], ink[2] = strip.px[i + 2];
    }
    if (best < 0) return false;
  }
  // The limit arcs and lines under the ticks, airspeed dials only.
  if (s.type >= 499 && s.type <= 504) {
    SCALE_mark marks[SCALE_MARKS];
    const int  n = SCALE_asi_marks(marks);
    for (int i = 0; i < n; ++i) {
      const SCALE_mark& m = marks[i];
      if (m.line)
        ring(*face, cx, cy, rad01(ang(m.from)) - 0.06f, rad01(ang(m.from)) + 0.06f, 0.94f * R1, 1.06f * R1,
             col_rgb[m.colour]);
      else
        ring(*face, cx, cy, rad01(ang(m.from)), rad01(ang(m.to)), 0.94f * R1, R1, col_rgb[m.colour]);
    }
  }
  // Ticks from the cell NUM_tick along the radius (row 0 major, row 1
  // minor), the inner edge 6 pixels inward of the tick point; numbers
  // upright, centred on the number point, their cells' bottoms 6 pixels
  // below it (hundreds from row 2, tens row 1, units row 0); the period 2
  // pixels lower, 2.5 cells back from the number's end.
  float v;
  bool  major;
  for (int i = 0; i < SCALE_MAX_TICKS && SCALE_tick(p, i, &v, &major); ++i) {
    if (v < d.lo - 1e-3f * p.minor) continue;  // before the needle's start
    const float a = ang(v), rad = a * 3.14159265f / 180.0f;
    const float tx = std::round(cx + R1 * std::sin(rad)), ty = std::round(cy + R1 * std::cos(rad));
    // The cell's lower-left corner: half a cell left of the radius, 6 in.
    glyph(*face, strip, NUM_tick, major ? 0 : 1, (int)rows, tx - (cw / 2 * std::cos(rad) + 6 * std::sin(rad)),
          ty - (-cw / 2 * std::sin(rad) + 6 * std::cos(rad)), a);
  }
  // The numbers, by the plan above, in the strip's ink (its digits' white).
  for (const DialLabel& l : labels) print_text(*face, font, l.text, cx + l.box.x0, cy + l.box.y0, ink);
  return true;
}

// Each adaptive airspeed and Mach dial of the aircraft's switched-on rows,
// printed and written beside the aircraft file under the base image's own
// path; ends the build naming what it could not read or write.
static void print_scales(const std::string& app, const std::string& bitmaps, const Design& design) {
  const std::string acf = app + design.acf_path;
  clear_acf(0);
  ACF_forget_design(0);
  clear_flt(0);
  TEXT_copy(veh[0].path, acf);
  TEXT_copy(veh[0].name, acf.substr(acf.find_last_of(':') + 1));
  if (IO_acf(0, 0, 0) != 1) die("cannot read " + on_disk("", acf));
  const std::string folder = design.acf_path.substr(0, design.acf_path.find_last_of(':') + 1);
  std::map<int, float> done;  // type -> the slot scale its print was planned for
  for (const Slot& s : s_slots) {
    if (s.acf != design.name || !s_row_on[s.row] || !((s.type >= 499 && s.type <= 504) || s.type == 513)) continue;
    if (!(cus_dat_3[s.type] >= 1.0f && cus_dat_4[s.type] >= 1.0f)) continue;  // no scale drawn on such a dial
    if (done.count(s.type)) {
      if (done[s.type] != s.scale) die(design.name + ": type " + std::to_string(s.type) + " placed at two scales");
      continue;
    }
    done[s.type] = s.scale;
    Rgba face;
    if (!print_scale(bitmaps, s, &face)) die(design.name + ": cannot read the art of type " + std::to_string(s.type));
    const std::string out = on_disk(app, folder + ins_path[s.type]);
    fs::create_directories(fs::path(out).parent_path());
    if (!write_rgba(out, face)) die("cannot write " + out);
  }
}

// The body must not reach over the shield's foot: the art would cover the
// slot's instrument under the shield's shadow, and the shield could not be
// lowered to show the horizon.
static void check_fits(const Design& d) {
  const float body_top = shield_top_of(d.hud_ctr_y0) - SHIELD_BAND - SHIELD_FOOT_GAP;
  for (const Slot& s : s_slots) {
    if (s.acf != d.name || !s_row_on[s.row] || s.type < 0) continue;
    // The head-up display's elements are drawn over the outside view, not
    // on the panel.
    if (s.type >= 479 && s.type <= 498) continue;
    if (slot_box(s).y1 > body_top)
      die(d.name + " slot " + std::to_string(s.slot) + " reaches row " + std::to_string((int)slot_box(s).y1) +
          ", into the glareshield (its foot at row " + std::to_string((int)body_top) + ")");
    // The lower part ends at the image's bottom: a slot under it would hang
    // below the panel when it is scrolled down.
    if (slot_box(s).y0 < -PANEL_BELOW)
      die(d.name + " slot " + std::to_string(s.slot) + " reaches row " + std::to_string((int)slot_box(s).y0) +
          ", under the panel's bottom (row " + std::to_string(-PANEL_BELOW) + ")");
  }
}

// A legacy panel's slots whose type has no base image among the program's
// art get a plain face of their own in the aircraft's cockpit folder (the
// load composes a base image for every occupied slot and requires one): a
// dark square with a light rim, 24 image pixels across (a switch's click box). The legacy pass
// draws the instrument itself from the legacy sheets over it.
static void legacy_faces(const std::string& app, const std::string& bitmaps, const Design& design) {
  const std::string acf = app + design.acf_path;
  clear_acf(0);
  ACF_forget_design(0);
  clear_flt(0);
  TEXT_copy(veh[0].path, acf);
  TEXT_copy(veh[0].name, acf.substr(acf.find_last_of(':') + 1));
  if (IO_acf(0, 0, 0) != 1) die("cannot read " + on_disk("", acf));
  const std::string folder = design.acf_path.substr(0, design.acf_path.find_last_of(':') + 1);
  std::set<int>     per_type;
  for (const cus_file_type& c : cus_file_types) per_type.insert(c.type);
  for (int slot = 0; slot < VEH_INS; ++slot) {
    const int type = veh[0].ins_type[slot];
    if (type < 0 || type >= INS_TYPE_COUNT) continue;
    if (per_type.count(type) && !fs::exists(on_disk(bitmaps, cus_file_name(type))))
      die(design.name + " slot " + std::to_string(slot) + ": type " + std::to_string(type) + " lacks its per-type file");
    if (fs::exists(on_disk(bitmaps, ins_path[type]))) continue;
    const std::string out = on_disk(app, folder + ins_path[type]);
    if (fs::exists(out)) continue;
    constexpr int N = 24;
    Rgba          face;
    face.w = face.h = N;
    face.px.assign((size_t)N * N * 4, 255);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        const bool     rim = x < 1 || y < 1 || x > N - 2 || y > N - 2;
        const uint8_t  c[3] = {(uint8_t)(rim ? 96 : 28), (uint8_t)(rim ? 96 : 28), (uint8_t)(rim ? 100 : 30)};
        std::memcpy(face.at(x, y), c, 3);
      }
    fs::create_directories(fs::path(out).parent_path());
    if (!write_rgba(out, face)) die("cannot write " + out);
  }
}

int main(int argc, char** argv) {
  const bool fixture = argc == 6 && std::string(argv[3]) == "--fixture";
  if (argc != 3 && !fixture)
    die("usage: gen_own_panels <tools folder> <app folder> [--fixture <design file> <image stem>]");
  const std::string tools = std::string(argv[1]) + "/", app = std::string(argv[2]) + "/";
  const std::string bitmaps = app + "Resources/bitmaps/";
  read_layout(tools + "aircraft/panel_layout.txt");

  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(tools + "aircraft"))
    if (e.path().extension() == ".acfd") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  // Trainer: dark grey with a fine crackle-paint grain (the usual finish of
  // light aircraft panels). Airliner: mid grey (the "Boeing grey" of
  // airliner flight decks, about RGB 120 124 128) with darker fields behind
  // the instruments.
  const Look trainer{{58, 58, 62}, {44, 44, 48}, {20, 20, 22}, {226, 226, 218}, {150, 150, 156}, 14, false};
  const Look airliner{{120, 124, 128}, {58, 62, 66}, {22, 22, 24}, {236, 236, 230}, {176, 178, 182}, 4, true};

  if (fixture) {
    Design d  = read_design(argv[4]);
    d.placard = "TEST PANEL";
    for (const Slot& sl : s_slots)
      if (sl.acf == d.name) die(d.name + ": a test aircraft's panel has no layout rows");
    const std::string stem = argv[5];
    fs::create_directories(fs::path(stem).parent_path());
    for (const bool lit : {false, true}) {
      const std::string out = stem + (lit ? "_panel_LIT.png" : "_panel.png");
      if (!draw(d, d.cockpit_type == 1 ? airliner : trainer, lit).write(out)) die("cannot write " + out);
    }
    return 0;
  }

  // Every aircraft checked before any image is written: a gap leaves none.
  std::vector<Design> designs;
  for (const fs::path& f : files) {
    designs.push_back(read_design(f));
    if (designs.back().legacy) designs.back().placard = "LEGACY PANEL";
    check_placed(bitmaps, designs.back().name);
    check_fits(designs.back());
  }
  // The printed scales, one aircraft after another through the program's
  // own readers (the aircraft file into slot 0, the per-type files).
  set_resource_paths(app.c_str());
  init_palette();
  init_tapes_specs();
  for (const Design& d : designs) print_scales(app, bitmaps, d);
  for (const Design& d : designs)
    if (d.legacy) legacy_faces(app, bitmaps, d);
  // Each image drawn and written on a thread of its own: the build waits
  // for the last image (this ran about 7 CPU-s, one image after another,
  // nearly all of it zlib's when it wrote at level 9). Drawing only
  // reads the layout and the design; each image's bytes are the same.
  std::map<int, Rgba> glass_faces;  // read here, only read by the threads
  for (const Slot& s : s_slots) {
    if (!s_row_on[s.row] || !glass_engine_gauge(s.type) || glass_faces.count(s.type)) continue;
    if (!read_rgba(on_disk(bitmaps, ins_path[s.type]), &glass_faces[s.type]))
      die("cannot read the face of type " + std::to_string(s.type));
  }
  std::vector<std::string> paths, failed;
  std::vector<std::thread> pool;
  for (const Design& d : designs) {
    const std::string stem = on_disk(app, d.acf_path.substr(0, d.acf_path.size() - 4));
    fs::create_directories(fs::path(stem).parent_path());
    paths.push_back(stem + "_panel.png");
    paths.push_back(stem + "_panel_LIT.png");
  }
  failed.resize(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    pool.emplace_back([&, i] {
      const Design& d    = designs[i / 2];
      const Look&   look = d.cockpit_type == 1 ? airliner : trainer;
      Panel         p    = draw(d, look, i % 2 == 1);
      print_glass_faces(p, glass_faces, d);
      if (!p.write(paths[i])) failed[i] = paths[i];
    });
  for (std::thread& t : pool) t.join();
  for (const std::string& f : failed)
    if (!f.empty()) die("cannot write " + f);
  return 0;
}
