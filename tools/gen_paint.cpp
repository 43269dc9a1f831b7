// gen_paint.cpp -- paints the project's own aircraft: "<aircraft>_paint.png" (1024 x 1024 RGB)
// beside each aircraft file of the app folder, the airliner's night-lit "_paint_LIT.png", and
// for a person to look at a contact sheet per aircraft with every part's two paint rectangles
// outlined and labelled. Run at build time, after gen_aircraft.
// Usage: gen_paint <app folder> <sheet folder>
//
// Each aircraft is read and built up as the user's aircraft is, and its drawable model built
// without OpenGL (load_plane_geo), so the paint lands where the program maps it: every quad of
// every present part is drawn in paint-image space through the part's own texture coordinates,
// each pixel coloured by where on the aircraft it lies (interpolated in 3-D). Deterministic: the
// same files give the same bytes on every run; gAMA 1/2.2 as the program's other images.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/hl_inline.h"
#include "interface_font.h"
#include "models/pln_build_geo.h"
#include "png_out.h"

namespace {

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "gen_paint: %s\n", what.c_str());
  std::exit(1);
}

constexpr int SIDE = 1024;  // paint images are 1024 x 1024

struct Rgb {
  uint8_t r, g, b;
};

// The livery of one aircraft. Colours are our own scheme; the window layout is the source noted.
struct Livery {
  const char* key;           // the sheet's name
  const char* acf;           // below the app folder
  Rgb         top, belly, stripe, window, screen, fin;
  float       stripe_lo, stripe_hi;      // cheat line, in half-heights from the station's middle
  float       win_lo, win_hi;            // window band, the same measure
  float       win_z0, win_z1;            // window run, fractions of the fuselage length from the nose
  float       win_pitch_m, win_width_m;  // 0 pitch: one long pane
  float       screen_z0, screen_z1;      // windscreen, fractions of the length
  bool        lit;                       // also a night-lit image
};

const Livery LIVERIES[] = {
    // The trainer: white with a red cheat line. Its cabin glazing is one pane each side from the
    // door post behind the windscreen to the rear window, a third of the way along a fuselage of
    // this type (by eye from the type's published three-view; the same for the windscreen).
    {"trainer", "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf", {246, 246, 244}, {214, 216, 220},
     {168, 24, 34}, {38, 48, 66}, {50, 64, 88}, {246, 246, 244}, -0.30f, -0.12f, 0.20f, 0.95f, 0.20f, 0.40f, 0.0f,
     0.0f, 0.14f, 0.20f, false},
    // The glass trainer: the trainer's livery with a blue cheat line, to tell the two apart.
    {"trainer_glass", "Aircraft/General Aviation/Trainer Glass/Trainer Glass.acf", {246, 246, 244}, {214, 216, 220},
     {24, 60, 150}, {38, 48, 66}, {50, 64, 88}, {246, 246, 244}, -0.30f, -0.12f, 0.20f, 0.95f, 0.20f, 0.40f, 0.0f,
     0.0f, 0.14f, 0.20f, false},
    // The airliner: white top, grey belly, blue cheat line and fin. Cabin windows about 0.25 m
    // (10 in) wide at a pitch of 0.508 m (20 in), the frame spacing of the type's family, from
    // behind the flight deck to the rear pressure bulkhead (10 % to 86 % of the length, by eye
    // from the type's published three-view).
    {"airliner", "Aircraft/Heavy Metal/B747-400 United/United-Air.acf", {246, 246, 246}, {196, 200, 208},
     {22, 52, 124}, {34, 40, 52}, {40, 48, 66}, {22, 52, 124}, -0.25f, -0.08f, 0.10f, 0.34f, 0.10f, 0.86f, 0.508f,
     0.25f, 0.02f, 0.06f, true},
};

// An RGB canvas, rows top first.
struct Canvas {
  std::vector<uint8_t> px;
  int                  w, h;
  Canvas(int w_, int h_, Rgb c) : px((size_t)w_ * h_ * 3), w(w_), h(h_) {
    for (size_t i = 0; i < px.size(); i += 3) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b;
  }
  void set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[((size_t)y * w + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  Rgb get(int x, int y) const {
    const uint8_t* p = &px[((size_t)y * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
  void line(float x0, float y0, float x1, float y1, Rgb c) {
    const int n = std::max(1, (int)std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
    for (int i = 0; i <= n; ++i) set((int)(x0 + (x1 - x0) * i / n), (int)(y0 + (y1 - y0) * i / n), c);
  }
  // Text of the 5 x 7 mono glyphs, 'scale' pixels a glyph pixel, top left at (x, y); mirrored
  // reads right to left with each glyph flipped.
  void text(int x, int y, const std::string& s, int scale, Rgb c, bool mirrored = false) {
    const int adv = 6 * scale;
    for (size_t k = 0; k < s.size(); ++k) {
      const int gx = mirrored ? x - (int)(k + 1) * adv : x + (int)k * adv;
      for (const GlyphArt& g : MONO_GLYPHS) {
        if (g.c != s[k]) continue;
        int row = 0, col = 0;
        for (const char* r = g.rows; *r; ++r) {
          if (*r == '/') {
            ++row, col = 0;
            continue;
          }
          if (*r == '#')
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) set(gx + (mirrored ? 4 - col : col) * scale + dx, y + row * scale + dy, c);
          ++col;
        }
        break;
      }
    }
  }
  bool write(const std::string& path) const { return png_out(path, w, h, 3, px.data(), 0.45455, 9); }
};

// Paint coordinates to pixels: s across, t up from the image's last row (the texture manager
// stores rows bottom first).
float px_of(float s) { return s * SIDE; }
float py_of(float t) { return (1.0f - t) * SIDE; }

// One point of a part: paint position (pixels) and aircraft position (m).
struct Vtx {
  float u, v, x, y, z;
};

// Fills a triangle in pixel space, colouring each pixel from its interpolated aircraft position.
template <class Colour>
void fill_triangle(Canvas& c, const Vtx& a, const Vtx& b, const Vtx& d, Colour&& colour) {
  const float area = (b.u - a.u) * (d.v - a.v) - (d.u - a.u) * (b.v - a.v);
  if (std::fabs(area) < 1e-6f) return;
  const int x0 = std::max(0, (int)std::floor(std::min({a.u, b.u, d.u})));
  const int x1 = std::min(SIDE - 1, (int)std::ceil(std::max({a.u, b.u, d.u})));
  const int y0 = std::max(0, (int)std::floor(std::min({a.v, b.v, d.v})));
  const int y1 = std::min(SIDE - 1, (int)std::ceil(std::max({a.v, b.v, d.v})));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float w1 = ((px - a.u) * (d.v - a.v) - (d.u - a.u) * (py - a.v)) / area;
      const float w2 = ((b.u - a.u) * (py - a.v) - (px - a.u) * (b.v - a.v)) / area;
      const float w0 = 1.0f - w1 - w2;
      if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
      c.set(x, y, colour(w0 * a.x + w1 * b.x + w2 * d.x, w0 * a.y + w1 * b.y + w2 * d.y, w0 * a.z + w1 * b.z + w2 * d.z));
    }
}

bool present(int en) { return en < 56 ? has_this_wing(0, en) != 0 : has_this_body(0, en) != 0; }

// Point (s, r) of part en in the aircraft frame: wings carry their origin, bodies add it.
Vtx vertex(int en, int s, int r) {
  const veh_part_struct& b   = veh[0].part[(size_t)en];
  const float*           g   = b.geo_xyz[s][r];
  const bool             off = en >= 56;
  return {px_of(b.st[s][r][0]),
          py_of(b.st[s][r][1]),
          g[0] + (off ? b.part_x : 0.0f),
          g[1] + (off ? b.part_y : 0.0f),
          g[2] + (off ? b.part_z : 0.0f)};
}

// Every quad of a part within one half of its sections (so that no quad spans the two
// rectangles), through 'colour'.
template <class Colour>
void paint_part(Canvas& c, int en, Colour&& colour) {
  const veh_part_struct& b    = veh[0].part[(size_t)en];
  const int              rsem = b.r_dim / 2;
  // Wings: element k joins stations 2k and 2k + 1; bodies join every neighbour.
  const int step = en < 56 ? 2 : 1;
  for (int s = 0; s + 1 < b.s_dim; s += step)
    for (int r = 0; r + 1 < b.r_dim; ++r) {
      if (r == rsem - 1) continue;
      const Vtx q[4] = {vertex(en, s, r), vertex(en, s + 1, r), vertex(en, s + 1, r + 1), vertex(en, s, r + 1)};
      fill_triangle(c, q[0], q[1], q[2], colour);
      fill_triangle(c, q[0], q[2], q[3], colour);
    }
}

// The fuselage's reach along z and each station's middle and half-height, for the livery.
struct Fuselage {
  float z_nose = 0, z_tail = 1;
  float yc[VEH_SECTIONS] = {}, hh[VEH_SECTIONS] = {}, zs[VEH_SECTIONS] = {};
  int   n = 0;
  // Middle and half-height at z, linear between stations.
  void at(float z, float* mid, float* half) const {
    int i = 0;
    while (i + 2 < n && zs[i + 1] < z) ++i;
    const float f = zs[i + 1] != zs[i] ? std::clamp((z - zs[i]) / (zs[i + 1] - zs[i]), 0.0f, 1.0f) : 0.0f;
    *mid          = yc[i] + (yc[i + 1] - yc[i]) * f;
    *half         = std::max(hh[i] + (hh[i + 1] - hh[i]) * f, 0.05f);
  }
};
Fuselage measure_fuselage() {
  Fuselage               f;
  const veh_part_struct& b = veh[0].part[56];
  f.n                      = std::min(b.s_dim, VEH_SECTIONS);
  if (f.n < 2) die("the aircraft has no fuselage of two stations");
  for (int s = 0; s < f.n; ++s) {
    float lo = 1e9f, hi = -1e9f;
    for (int r = 0; r < b.r_dim; ++r) lo = std::min(lo, b.geo_xyz[s][r][1]), hi = std::max(hi, b.geo_xyz[s][r][1]);
    f.yc[s] = b.part_y + (lo + hi) / 2, f.hh[s] = (hi - lo) / 2, f.zs[s] = b.part_z + b.geo_xyz[s][0][2];
  }
  f.z_nose = f.zs[0], f.z_tail = f.zs[f.n - 1];
  return f;
}

// Whether a fuselage point lies in a window pane; 'lit' marks the panes only.
bool in_window(const Livery& L, const Fuselage& f, float y, float z) {
  float mid, half;
  f.at(z, &mid, &half);
  const float ys = (y - mid) / half, zf = (z - f.z_nose) / (f.z_tail - f.z_nose);
  if (ys < L.win_lo || ys > L.win_hi || zf < L.win_z0 || zf > L.win_z1) return false;
  if (L.win_pitch_m <= 0) return true;
  const float along = z - (f.z_nose + L.win_z0 * (f.z_tail - f.z_nose));
  return std::fmod(along, L.win_pitch_m) < L.win_width_m;
}

Rgb fuselage_colour(const Livery& L, const Fuselage& f, float, float y, float z) {
  float mid, half;
  f.at(z, &mid, &half);
  const float ys = (y - mid) / half, zf = (z - f.z_nose) / (f.z_tail - f.z_nose);
  if (zf >= L.screen_z0 && zf <= L.screen_z1 && ys > 0.25f) return L.screen;
  if (in_window(L, f, y, z)) return L.window;
  if (ys >= L.stripe_lo && ys <= L.stripe_hi) return L.stripe;
  return ys < L.stripe_lo ? L.belly : L.top;
}

// The hinge line and the outline of each control surface of wing en, in both rectangles.
void outline_controls(Canvas& c, int en) {
  const veh_wing_struct& w = veh[0].wing[(size_t)en];
  const veh_part_struct& b = veh[0].part[(size_t)en];
  const Rgb              ink{70, 74, 80};
  for (int k = 0; k < std::min(w.els, b.s_dim / 2); ++k) {
    const bool ctl = w.ail1[k] || w.ail2[k] || w.elv1[k] || w.elv2[k] || w.rud1[k] || w.rud2[k] || w.fla1[k] || w.fla2[k];
    if (!ctl) continue;
    for (int hinge : {5, 8}) {
      const int edge = hinge == 5 ? 6 : 7;
      const Vtx h0 = vertex(en, 2 * k, hinge), h1 = vertex(en, 2 * k + 1, hinge);
      const Vtx e0 = vertex(en, 2 * k, edge), e1 = vertex(en, 2 * k + 1, edge);
      c.line(h0.u, h0.v, h1.u, h1.v, ink);
      c.line(h0.u, h0.v, e0.u, e0.v, ink);
      c.line(h1.u, h1.v, e1.u, e1.v, ink);
    }
  }
}

// The registration on the fin's two sides at half its height, centred on the chord there and as
// large as the chord allows, reading forward on each side; white on a dark fin.
void paint_tailnum(Canvas& c, int en, Rgb fin) {
  const veh_part_struct& b = veh[0].part[(size_t)en];
  const std::string      reg(veh[0].tailnum, TEXT_len(veh[0].tailnum));
  if (reg.empty() || b.s_dim < 2) return;
  const int rsem = b.r_dim / 2, mid = b.s_dim / 2;
  const Rgb ink  = fin.r + fin.g + fin.b < 3 * 128 ? Rgb{250, 250, 250} : Rgb{20, 20, 24};
  for (int side = 0; side < 2; ++side) {
    float lo = 1e9f, hi = -1e9f, t = 0.0f;
    for (int r = side ? rsem : 0; r < (side ? b.r_dim : rsem); ++r) {
      lo = std::min(lo, px_of(b.st[mid][r][0]));
      hi = std::max(hi, px_of(b.st[mid][r][0]));
      t  = py_of(b.st[mid][r][1]);
    }
    const int scale = std::max(1, (int)((hi - lo) * 0.8f) / (6 * (int)reg.size()));
    const int tw = 6 * scale * (int)reg.size(), cx = (int)((lo + hi) / 2), cy = (int)t - 7 * scale / 2;
    // The upper surface's rectangle is the fin's left side; the right side sees s run the other way.
    if (side == 0)
      c.text(cx - tw / 2, cy, reg, scale, ink);
    else
      c.text(cx + tw / 2, cy, reg, scale, ink, true);
  }
}

void paint_aircraft(const std::string& app, const std::string& sheets, const Livery& L) {
  const std::string path = app + L.acf;
  clear_acf(0);
  ACF_forget_design(0);
  clear_flt(0);
  TEXT_copy(veh[0].path, path);
  TEXT_copy(veh[0].name, std::filesystem::path(path).filename().string());
  if (IO_acf(0, 0, 0) != 1) die("cannot read " + path);
  acf_build_up(0);
  load_plane_geo(0, 0, 0, 0);

  const Fuselage f = measure_fuselage();
  Canvas         day(SIDE, SIDE, {128, 128, 128}), night(SIDE, SIDE, {0, 0, 0});
  for (int en = 0; en < VEH_PART; ++en) {
    if (!present(en) || veh[0].part[(size_t)en].part_tex != 0) continue;
    if (en == 56) {
      paint_part(day, en, [&](float x, float y, float z) { return fuselage_colour(L, f, x, y, z); });
      // Warm cabin light in the panes (incandescent, about 3000 K).
      paint_part(night, en, [&](float, float y, float z) { return in_window(L, f, y, z) ? Rgb{255, 214, 150} : Rgb{0, 0, 0}; });
    } else if (en == 18 || en == 19) {
      paint_part(day, en, [&](float, float, float) { return L.fin; });
    } else if (en >= 56) {
      paint_part(day, en, [&](float, float, float) { return L.top; });
    } else {
      paint_part(day, en, [&](float, float, float) { return L.top; });
    }
  }
  for (int en = 8; en < 40; ++en)
    if (present(en)) outline_controls(day, en);
  for (int en : {18, 19})
    if (present(en)) paint_tailnum(day, en, L.fin);

  const std::string base = path.substr(0, path.size() - 4);
  if (!day.write(base + "_paint.png")) die("cannot write " + base + "_paint.png");
  if (L.lit && !night.write(base + "_paint_LIT.png")) die("cannot write " + base + "_paint_LIT.png");

  // The contact sheet: the paint dimmed, every part's rectangles outlined and labelled with its
  // index, T for the first half of its sections and B for the second.
  Canvas sheet = day;
  for (size_t i = 0; i < sheet.px.size(); ++i) sheet.px[i] = (uint8_t)(sheet.px[i] / 2);
  // A left half shares its master's rectangles: one label names both.
  struct Rect {
    float x1, y1, x2, y2;
    bool  bot;
    std::string label;
  };
  std::vector<Rect> rects;
  for (int en = 0; en < VEH_PART; ++en) {
    if (!present(en)) continue;
    const veh_part_struct& b = veh[0].part[(size_t)en];
    for (int side = 0; side < 2; ++side) {
      const Rect r{px_of(side ? b.bot_s1 : b.top_s1), py_of(side ? b.bot_t1 : b.top_t1), px_of(side ? b.bot_s2 : b.top_s2),
                   py_of(side ? b.bot_t2 : b.top_t2), side == 1, std::to_string(en)};
      auto same = std::find_if(rects.begin(), rects.end(), [&](const Rect& o) {
        return o.x1 == r.x1 && o.y1 == r.y1 && o.x2 == r.x2 && o.y2 == r.y2 && o.bot == r.bot;
      });
      if (same != rects.end())
        same->label += "/" + r.label;
      else
        rects.push_back(r);
    }
  }
  for (const Rect& r : rects) {
    const Rgb ink = r.bot ? Rgb{255, 200, 60} : Rgb{90, 220, 255};
    sheet.line(r.x1, r.y1, r.x2, r.y1, ink);
    sheet.line(r.x2, r.y1, r.x2, r.y2, ink);
    sheet.line(r.x2, r.y2, r.x1, r.y2, ink);
    sheet.line(r.x1, r.y2, r.x1, r.y1, ink);
    sheet.text((int)std::min(r.x1, r.x2) + 3, (int)std::min(r.y1, r.y2) + 3, r.label + (r.bot ? "B" : "T"), 2, ink);
  }
  if (!sheet.write(sheets + "paint_sheet_" + L.key + ".png")) die("cannot write the contact sheet in " + sheets);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) die("usage: gen_paint <app folder> <sheet folder>");
  const std::string app = std::string(argv[1]) + "/", sheets = std::string(argv[2]) + "/";
  std::filesystem::create_directories(sheets);
  set_resource_paths(app.c_str());
  set_unit_factors();
  for (int n = 1200; n < 1300; ++n) stl.text[(size_t)n] = "slot " + std::to_string(n - 1200);
  mnw.tex_res = 5;
  for (const Livery& L : LIVERIES) paint_aircraft(app, sheets, L);
  return 0;
}
