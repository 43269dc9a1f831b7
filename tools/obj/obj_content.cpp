// obj_content.cpp -- the project's own object models and their images.
//
// Image atlases (s across, t up, both 0..1):
//   navaids.png  -- lower left: red and white mast paint; lower right: grey
//                   metal; upper left: white shelter panels; upper right:
//                   dark base concrete.
//   demo_objects.png -- lower left: brick with windows; lower right:
//                   corrugated hangar metal; upper left: roof grey; upper
//                   right: screen frame and concrete.
// The "_LIT" twins are black but for the lit windows.

#include "obj_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "obj_writer.h"

namespace {

// A texture rectangle of an atlas.
struct Tex {
  float s0, t0, s1, t1;
};
constexpr Tex kMastPaint{0.0f, 0.0f, 0.5f, 0.5f};
constexpr Tex kMetal{0.5f, 0.0f, 1.0f, 0.5f};
constexpr Tex kPanel{0.0f, 0.5f, 0.5f, 1.0f};
constexpr Tex kBase{0.5f, 0.5f, 1.0f, 1.0f};
constexpr Tex kBrick  = kMastPaint;  // the demo atlas uses the same quarters
constexpr Tex kHangar = kMetal;
constexpr Tex kRoof   = kPanel;
constexpr Tex kConcrete{0.5f, 0.5f, 1.0f, 0.75f};
constexpr Tex kScreen{0.5f, 0.75f, 1.0f, 1.0f};

using Statements = std::vector<OBJW_Statement>;

// A quad of four corners (counter-clockwise seen from outside) over a
// texture rectangle.
OBJW_Statement quad(const char* keyword, const float c[4][3], const Tex& t) {
  const float st[4][2] = {{t.s0, t.t0}, {t.s1, t.t0}, {t.s1, t.t1}, {t.s0, t.t1}};
  float       p[4][5];
  for (int i = 0; i < 4; ++i) {
    p[i][0] = c[i][0], p[i][1] = c[i][1], p[i][2] = c[i][2];
    p[i][3] = st[i][0], p[i][4] = st[i][1];
  }
  return OBJW_Quad(keyword, p);
}

// Four walls from y0 to y1 around (cx, cz), w east-west and d north-south,
// and a roof ("" for none, else its keyword).
void box(Statements& out, float cx, float cz, float w, float d, float y0, float y1, const Tex& walls,
         const char* roof = "quad", const Tex& top = kRoof) {
  const float x0 = cx - w / 2, x1 = cx + w / 2, z0 = cz - d / 2, z1 = cz + d / 2;
  const float faces[4][4][3] = {
      {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},  // south
      {{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}},  // north
      {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}},  // east
      {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},  // west
  };
  for (const auto& f : faces) out.push_back(quad("quad", f, walls));
  if (roof[0]) {
    const float r[4][3] = {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}};
    out.push_back(quad(roof, r, top));
  }
}

OBJW_Statement word(const char* keyword, std::vector<float> values = {}) {
  OBJW_Statement s;
  s.keyword = keyword;
  s.values  = std::move(values);
  return s;
}

// One "light" statement per point (x y z r g b; the file's colours are
// tenths, 99/98/97 the pulsing, strobe and traffic codes, negative ones
// flash); the reader joins them into one run.
void lights(Statements& out, const std::vector<std::vector<float>>& points) {
  for (const auto& p : points) out.push_back(OBJW_Light(p[0], p[1], p[2], p[3], p[4], p[5]));
}

// One "line" statement per segment: each pair of points x y z r g b.
void lines(Statements& out, const std::vector<std::vector<float>>& points) {
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    OBJW_Statement s;
    s.keyword = "line";
    s.points  = {points[i], points[i + 1]};
    out.push_back(s);
  }
}

// A flat-topped pyramid cap as a fan round its apex.
OBJW_Statement fan_cap(float cx, float cz, float r, float y0, float y1, const Tex& t) {
  OBJW_Statement s;
  s.keyword      = "tri_fan";
  const float sm = (t.s0 + t.s1) / 2, tm = (t.t0 + t.t1) / 2;
  s.points.push_back({cx, y1, cz, sm, tm});
  // Counter-clockwise seen from above: in (x, z) with z south that runs
  // east, north, west, south.
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    const float a = -6.2831853f * (float)i / n;
    s.points.push_back({cx + r * std::cos(a), y0, cz + r * std::sin(a), t.s0 + (t.s1 - t.s0) * (float)(i % 2), t.t0});
  }
  s.count = (int)s.points.size();
  return s;
}

// ---------------------------------------------------------------------------
// The NAVAID objects
// ---------------------------------------------------------------------------

Statements ndb(int variant) {
  Statements st;
  box(st, 0, 0, 3, 3, 0, 2.5f, kPanel, "quad", kBase);
  if (variant == 0) {  // one mast beside the hut
    box(st, 3, 0, 0.4f, 0.4f, 0, 12, kMastPaint, "");
    lights(st, {{3, 12.2f, 0, 10, 0, 0}});
  } else if (variant == 1) {  // two masts with the aerial strung between them
    box(st, -8, 0, 0.4f, 0.4f, 0, 10, kMastPaint, "");
    box(st, 8, 0, 0.4f, 0.4f, 0, 10, kMastPaint, "");
    lines(st, {{-8, 9.8f, 0, 3, 3, 3}, {8, 9.8f, 0, 3, 3, 3}, {0, 9.8f, 0, 3, 3, 3}, {0, 2.5f, 0, 3, 3, 3}});
    lights(st, {{-8, 10.2f, 0, 10, 0, 0}, {8, 10.2f, 0, 10, 0, 0}});
  } else {  // a taller mast on the hut
    box(st, 0, 0, 0.5f, 0.5f, 2.5f, 16, kMastPaint, "");
    lights(st, {{0, 16.2f, 0, 10, 0, 0}});
  }
  return st;
}

Statements vor() {
  Statements st;
  box(st, 0, 0, 8, 8, 0, 3, kPanel, "");
  st.push_back(fan_cap(0, 0, 5.7f, 3, 4.5f, kBase));
  for (int i = 0; i < 8; ++i) {  // the ring of aerials on the roof
    const float a = 6.2831853f * (float)i / 8;
    box(st, 4.5f * std::cos(a), 4.5f * std::sin(a), 0.2f, 0.2f, 3, 5, kMetal, "");
  }
  return st;
}

// The localizer array lies across the course: along x, with the course
// along the object's -z (its heading).
Statements ils() {
  Statements st;
  for (int i = 0; i < 11; ++i) box(st, -15 + 3.0f * (float)i, 0, 0.3f, 0.3f, 0, 2.2f, kMetal, "");
  box(st, 0, 0.4f, 31, 0.3f, 2.2f, 2.5f, kMetal, "quad", kMetal);
  box(st, 0, 6, 3, 2, 0, 2.4f, kPanel, "quad", kBase);
  lights(st, {{-15, 2.7f, 0, 10, 0, 0}, {15, 2.7f, 0, 10, 0, 0}});
  return st;
}

Statements glideslope() {
  Statements st;
  box(st, 0, 0, 3, 3, 0, 2.5f, kPanel, "quad", kBase);
  box(st, 0, -2.5f, 0.5f, 0.5f, 0, 14, kMastPaint, "");
  lights(st, {{0, 14.2f, -2.5f, 10, 0, 0}});
  return st;
}

Statements marker(float w) {
  Statements st;
  box(st, 0, 0, w, 2, 0, 2.4f, kPanel, "quad", kBase);
  box(st, 0, -3, w + 2, 0.2f, 0, 0.3f, kMetal, "quad", kMetal);  // ground aerial frame
  box(st, -w / 2 - 1, -3, 0.2f, 0.2f, 0, 2, kMetal, "");
  box(st, w / 2 + 1, -3, 0.2f, 0.2f, 0, 2, kMetal, "");
  return st;
}

// ---------------------------------------------------------------------------
// The demonstration area's objects
// ---------------------------------------------------------------------------

// A small control tower: shaft, cab with lit windows, lights on the roof.
Statements tower() {
  Statements st;
  box(st, 0, 0, 6, 6, 0, 14, kConcrete, "");
  box(st, 0, 0, 9, 9, 14, 17, kBrick, "quad", kRoof);
  lights(st, {{4.5f, 17.2f, 4.5f, 10, 0, 0}, {-4.5f, 17.2f, -4.5f, 10, 0, 0}, {0, 17.5f, 0, 99, 0, 0}});
  return st;
}

// A hangar whose flat roof is a hard surface.
Statements hangar() {
  Statements st;
  box(st, 0, 0, 40, 30, 0, 14, kHangar, "quad_hard", kRoof);
  return st;
}

// A lattice mast with every kind of light: plain red, flashing red (a
// negative colour), strobe (98), pulsing red (99) and a traffic light (97).
Statements lit_mast() {
  Statements st;
  box(st, 0, 0, 1.5f, 1.5f, 0, 60, kMastPaint, "");
  box(st, 0, 0, 6, 6, 0, 1, kConcrete, "quad", kConcrete);
  lights(st, {{0.9f, 20, 0.9f, 10, 0, 0},
              {-0.9f, 20, -0.9f, 10, 0, 0},
              {0.9f, 40, 0.9f, -10, 0, 0},
              {-0.9f, 40, -0.9f, -10, 0, 0},
              {0, 50, 0.9f, 98, 0, 0},
              {0, 60.5f, 0, 99, 0, 0},
              {3.2f, 1.5f, 3.2f, 97, 0, 0}});
  return st;
}

// A chimney with black smoke at its top and white steam from a vent.
Statements chimney() {
  Statements st;
  box(st, 0, 0, 12, 10, 0, 6, kBrick, "quad", kRoof);
  box(st, 0, 0, 3, 3, 6, 40, kBrick, "quad", kBase);
  st.push_back(word("smoke_black", {0, 41, 0, 3}));
  st.push_back(word("smoke_white", {4, 7, 3, 1.5f}));
  return st;
}

// An open-air screen facing south (+z) on two posts; the movie plays on it
// while the lights are on.
Statements movie_screen() {
  Statements st;
  box(st, -6, 0, 0.6f, 0.6f, 0, 4, kConcrete, "quad", kConcrete);
  box(st, 6, 0, 0.6f, 0.6f, 0, 4, kConcrete, "quad", kConcrete);
  box(st, 0, -0.3f, 13, 0.4f, 3.5f, 11.5f, kScreen, "quad", kScreen);
  const float face[4][3] = {{-6, 4, 0.01f}, {6, 4, 0.01f}, {6, 11, 0.01f}, {-6, 11, 0.01f}};
  st.push_back(quad("quad_movie", face, kScreen));
  return st;
}

// An office block: windows and a roof box near, a plain box far.
Statements office() {
  Statements st;
  st.push_back(word("ATTR_LOD", {0, 800}));
  box(st, 0, 0, 20, 16, 0, 30, kBrick, "quad", kRoof);
  box(st, 4, 2, 6, 5, 30, 33, kConcrete, "quad", kRoof);
  lines(st, {{-10, 30.5f, 8, 6, 6, 6}, {10, 30.5f, 8, 6, 6, 6}});
  st.push_back(word("ATTR_LOD", {800, 4000}));
  box(st, 0, 0, 20, 16, 0, 30, kConcrete, "quad", kRoof);
  return st;
}

// The version-2 shed: four walls and a roof as numbered quads. Corners
// run top right, top left, bottom left, bottom right seen from outside,
// taking t across the face and s up it from the record's header.
OBJW_Object2 shed_v2() {
  OBJW_Object2 o;
  o.texture      = "demo_objects";
  const float x0 = -3, x1 = 3, z0 = -2, z1 = 2, h = 3;
  const float walls[5][4][3] = {
      {{x1, h, z1}, {x0, h, z1}, {x0, 0, z1}, {x1, 0, z1}},  // south
      {{x0, h, z0}, {x1, h, z0}, {x1, 0, z0}, {x0, 0, z0}},  // north
      {{x1, h, z0}, {x1, h, z1}, {x1, 0, z1}, {x1, 0, z0}},  // east
      {{x0, h, z1}, {x0, h, z0}, {x0, 0, z0}, {x0, 0, z1}},  // west
      {{x1, h, z0}, {x0, h, z0}, {x0, h, z1}, {x1, h, z1}},  // roof
  };
  for (int f = 0; f < 5; ++f) {
    OBJW_Record2 r;
    r.type       = 4;
    const Tex& t = f == 4 ? kRoof : kBrick;
    r.header     = {t.t0, t.t1, t.s0, t.s1};
    for (const auto& p : walls[f]) r.points.push_back({p[0], p[1], p[2]});
    o.records.push_back(r);
  }
  OBJW_Record2 l;  // a lamp over the door
  l.type   = 1;
  l.header = {10, 9, 6};
  l.points = {{0, 2.6f, 2.3f}};
  o.records.push_back(l);
  return o;
}

struct Entry {
  const char* name;
  bool        navaid;
  unsigned    flags;
  Statements (*make)();
};

Statements ndb1() { return ndb(0); }
Statements ndb2() { return ndb(1); }
Statements ndb3() { return ndb(2); }
Statements marker1() { return marker(3); }
Statements marker2() { return marker(2); }
Statements none() { return {}; }

const Entry kEntries[] = {
    {"NDB_1.obj", true, OBJC_LIGHTS, ndb1},
    {"NDB_2.obj", true, OBJC_LIGHTS | OBJC_LINES, ndb2},
    {"NDB_3.obj", true, OBJC_LIGHTS, ndb3},
    {"VOR.obj", true, 0, vor},
    {"ILS.obj", true, OBJC_LIGHTS, ils},
    {"glideslope.obj", true, OBJC_LIGHTS, glideslope},
    {"Marker1.obj", true, 0, marker1},
    {"Marker2.obj", true, 0, marker2},
    {"KSBD_example.obj", false, OBJC_LIGHTS | OBJC_NIGHT, tower},
    {"hangar.obj", false, OBJC_HARD | OBJC_NIGHT, hangar},
    {"lit_mast.obj", false, OBJC_LIGHTS | OBJC_NIGHT, lit_mast},
    {"chimney.obj", false, OBJC_SMOKE | OBJC_NIGHT, chimney},
    {"movie_screen.obj", false, OBJC_MOVIE | OBJC_NIGHT, movie_screen},
    {"office.obj", false, OBJC_LODS | OBJC_LINES | OBJC_NIGHT, office},
    {"shed_v2.obj", false, OBJC_V2 | OBJC_LIGHTS | OBJC_NIGHT, none},
};

const Entry* entry(const std::string& name) {
  for (const Entry& e : kEntries)
    if (name == e.name) return &e;
  return nullptr;
}

// Level 0's box: the points up to a second "ATTR_LOD".
void level0_box(const Statements& st, float mn[3], float mx[3]) {
  for (int k = 0; k < 3; ++k) mn[k] = 1e30f, mx[k] = -1e30f;
  int lods = 0;
  for (const OBJW_Statement& s : st) {
    if (s.keyword == "ATTR_LOD" && ++lods > 1) break;
    if (s.keyword.rfind("smoke", 0) == 0) continue;
    for (const auto& p : s.points)
      for (int k = 0; k < 3; ++k) mn[k] = std::min(mn[k], p[(size_t)k]), mx[k] = std::max(mx[k], p[(size_t)k]);
  }
}

std::vector<OBJC_Object> build_table() {
  std::vector<OBJC_Object> out;
  for (const Entry& e : kEntries) {
    OBJC_Object o;
    o.name    = e.name;
    o.folder  = e.navaid ? OBJC_navaid_folder() : OBJC_demo_folder();
    o.library = e.navaid ? std::string("lib/airport/NAVAIDS/") + e.name : std::string();
    o.texture = e.navaid ? "navaids" : "demo_objects";
    o.flags   = e.flags | (e.navaid ? OBJC_NAVAID : 0u);
    if (e.flags & OBJC_V2) {
      Statements st;
      for (const OBJW_Record2& r : shed_v2().records) {
        OBJW_Statement s;
        for (const auto& p : r.points) s.points.push_back(p);
        st.push_back(s);
      }
      level0_box(st, o.min_xyz, o.max_xyz);
    } else {
      level0_box(e.make(), o.min_xyz, o.max_xyz);
    }
    out.push_back(o);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h          = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

struct RGB {
  int r, g, b;
};

// One texel of an atlas at (s, t), s across and t up, both 0..1; 'cell' is
// the texel's size in s or t, for patterns measured in texels.
RGB navaid_texel(float s, float t, int x, int y, bool lit) {
  if (lit) return {0, 0, 0};
  const int n = (int)(hash((uint32_t)x, (uint32_t)y, 7) & 15) - 8;  // grain
  if (t < 0.5f) {
    if (s < 0.5f) {  // mast paint: red and white bands along t
      const bool red = ((int)(t * 2 * 7)) % 2 == 0;
      return red ? RGB{200 + n, 40 + n, 30 + n} : RGB{235 + n, 235 + n, 230 + n};
    }
    return {150 + n, 155 + n, 160 + n};  // galvanised metal
  }
  if (s < 0.5f) {  // white panels with dark seams every eighth
    const bool seam = ((int)(s * 2 * 32)) % 8 == 0;
    return seam ? RGB{120, 120, 120} : RGB{225 + n, 225 + n, 220 + n};
  }
  return {95 + n, 92 + n, 88 + n};  // base concrete
}

RGB demo_texel(float s, float t, int x, int y, bool lit) {
  const int n = (int)(hash((uint32_t)x, (uint32_t)y, 11) & 15) - 8;
  if (t < 0.5f && s < 0.5f) {                  // brick with a grid of windows
    const float u = s * 2 * 8, v = t * 2 * 8;  // 8 x 8 window bays
    const float fu = u - std::floor(u), fv = v - std::floor(v);
    const bool  window = fu > 0.25f && fu < 0.75f && fv > 0.3f && fv < 0.8f;
    if (window) {
      const bool on = (hash((uint32_t)u, (uint32_t)v, 3) & 3) != 0;  // three in four lit at night
      if (lit) return on ? RGB{250, 215, 130} : RGB{0, 0, 0};
      return {70 + n, 90 + n, 110 + n};
    }
    if (lit) return {0, 0, 0};
    const bool mortar = (y % 4) == 0 || ((x + ((y / 4) % 2) * 4) % 8) == 0;
    return mortar ? RGB{190, 185, 175} : RGB{150 + n, 70 + n, 50 + n};
  }
  if (lit) return {0, 0, 0};
  if (t < 0.5f) {  // corrugated metal: ridges along t
    const int ridge = (x / 2) % 3;
    return {130 + ridge * 20 + n, 140 + ridge * 20 + n, 140 + ridge * 18 + n};
  }
  if (s < 0.5f) return {85 + n, 85 + n, 90 + n};      // roof
  if (t < 0.75f) return {165 + n, 160 + n, 150 + n};  // concrete
  // Screen: a dark grey face inside a black frame.
  const float fs = (s - 0.5f) * 2, ft = (t - 0.75f) * 4;
  const bool  frame = fs < 0.05f || fs > 0.95f || ft < 0.08f || ft > 0.92f;
  return frame ? RGB{15, 15, 15} : RGB{60, 62, 66};
}

}  // namespace

const std::vector<OBJC_Object>& OBJC_objects() {
  static const std::vector<OBJC_Object> table = build_table();
  return table;
}

const OBJC_Object* OBJC_find(const std::string& name) {
  for (const OBJC_Object& o : OBJC_objects())
    if (o.name == name) return &o;
  return nullptr;
}

std::string OBJC_text(const OBJC_Object& obj) {
  const Entry* e = entry(obj.name);
  if (!e) return std::string();
  if (e->flags & OBJC_V2) return OBJW_Text(shed_v2());
  OBJW_Object700 o;
  o.texture    = obj.texture;
  o.statements = e->make();
  return OBJW_Text(o);
}

const std::vector<OBJC_Image>& OBJC_images() {
  static const std::vector<OBJC_Image> images = {
      {std::string(OBJC_navaid_folder()) + "navaids.png", 128, false},
      {std::string(OBJC_demo_folder()) + "demo_objects.png", 256, false},
      {std::string(OBJC_demo_folder()) + "demo_objects_LIT.png", 256, true},
  };
  return images;
}

std::vector<uint8_t> OBJC_image_pixels(const OBJC_Image& image) {
  const int            n    = image.side;
  const bool           demo = image.path.find("demo_objects") != std::string::npos;
  std::vector<uint8_t> px((size_t)n * n * 3);
  for (int row = 0; row < n; ++row)
    for (int x = 0; x < n; ++x) {
      const int   y = n - 1 - row;  // t up: the last row is t 0
      const float s = ((float)x + 0.5f) / n, t = ((float)y + 0.5f) / n;
      const RGB   c = demo ? demo_texel(s, t, x, y, image.lit) : navaid_texel(s, t, x, y, image.lit);
      uint8_t*    p = &px[((size_t)row * n + x) * 3];
      p[0] = (uint8_t)std::clamp(c.r, 0, 255), p[1] = (uint8_t)std::clamp(c.g, 0, 255);
      p[2] = (uint8_t)std::clamp(c.b, 0, 255);
    }
  return px;
}

std::vector<std::string> OBJC_library_lines() {
  std::vector<std::string> out;
  for (const OBJC_Object& o : OBJC_objects())
    if (!o.library.empty()) out.push_back("EXPORT " + o.library + " navaids/" + o.name);
  return out;
}
