// kit_objects.cpp -- the airport-object package: two beacon towers and the
// turning beacon head, the buoy, the windsock pole and sock, the three
// distance-remaining signs and the 288 runway and hold-position signs, as
// version-700 objects; their two textures (the landscape sheet and the sign
// glyph atlas with its "_LIT" twin) and the package's "library.txt".
//
// Origins, as the airport drawing places them: towers and head at the foot
// of the beacon, the head centred on the vertical axis it turns about; the
// buoy 2 m above its waterline; the pole at its foot, 3.5 m tall; the sock
// at its hanging point, hanging along -y (free end along +z once pitched
// -90 degrees); the signs at their foot, face toward +z.

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "kit.h"
#include "library_writer.h"
#include "obj_writer.h"

namespace {

// ---------------------------------------------------------------------------
// The sign glyph atlas: 8 x 4 cells of 32 x 64 pixels in a 256 x 256 image.
// Rows 2 and 3 (t up) white on red, rows 0 and 1 white on black; cell g of
// a scheme: column g % 8, row 2 * scheme' + g / 8.
// ---------------------------------------------------------------------------
constexpr int   ATLAS_SIDE = 256, CELL_W = 32, CELL_H = 64;
const char*     GLYPHS     = "0123456789LCR-";  // then two blank cells (14, 15)
constexpr int   BLANK      = 14;
constexpr float SIGN_CHAR_W = 0.45f, SIGN_CHAR_H = 0.9f;  // m, a cell's quad
constexpr float SIGN_LEG_H  = 0.35f, SIGN_DEPTH = 0.3f, SIGN_END = 0.15f;
enum Scheme { RED = 0, BLACK = 1 };

int glyph_index(char c) {
  for (int i = 0; GLYPHS[i]; ++i)
    if (GLYPHS[i] == c) return i;
  return BLANK;
}
// s0, t0, s1, t1 of a cell, half a texel inside it.
void cell_st(int scheme, int g, float st[4]) {
  const int   col = g % 8, row = (scheme == RED ? 2 : 0) + g / 8;
  const float e   = 0.5f / ATLAS_SIDE;
  st[0]           = (float)(col * CELL_W) / ATLAS_SIDE + e;
  st[1]           = (float)(row * CELL_H) / ATLAS_SIDE + e;
  st[2]           = (float)((col + 1) * CELL_W) / ATLAS_SIDE - e;
  st[3]           = (float)((row + 1) * CELL_H) / ATLAS_SIDE - e;
}

KitImage draw_atlas(bool lit) {
  KitImage im(ATLAS_SIDE, ATLAS_SIDE, false);
  for (int scheme = 0; scheme < 2; ++scheme)
    for (int g = 0; g < 16; ++g) {
      const int   col = g % 8, row = (scheme == RED ? 2 : 0) + g / 8;
      const float x0 = (float)(col * CELL_W), y0 = (float)(row * CELL_H);
      const KitRGBA bg = lit ? KitRGBA{0, 0, 0, 1}
                             : (scheme == RED ? KitRGBA{0.72f, 0.06f, 0.05f, 1} : KitRGBA{0.05f, 0.05f, 0.05f, 1});
      kit_rect(im, x0, y0, x0 + CELL_W, y0 + CELL_H, bg);
      if (g >= BLANK) continue;
      const KitRGBA ink = lit ? KitRGBA{1.0f, 0.97f, 0.88f, 1} : KitRGBA{0.97f, 0.97f, 0.97f, 1};
      kit_text(im, std::string(1, GLYPHS[g]), x0 + CELL_W * 0.5f, y0 + 10, 20, 44, 0, 5.5f, ink);
    }
  return im;
}

// ---------------------------------------------------------------------------
// The landscape sheet: 4 x 4 cells of 32 pixels in a 128 x 128 image.
// ---------------------------------------------------------------------------
enum LandCell { L_WHITE, L_RED_WHITE, L_STEEL, L_LENS, L_SOCK, L_RED, L_BUOY_BAND, L_DARK, L_CONCRETE, L_COUNT };

void land_st(int c, float st[4]) {
  const float e = 0.5f / 128;
  st[0]         = (float)((c % 4) * 32) / 128 + e;
  st[1]         = (float)((c / 4) * 32) / 128 + e;
  st[2]         = (float)((c % 4 + 1) * 32) / 128 - e;
  st[3]         = (float)((c / 4 + 1) * 32) / 128 - e;
}

KitImage draw_landscape() {
  KitImage im(128, 128, false);
  kit_fill(im, {0.5f, 0.5f, 0.5f, 1});
  for (int c = 0; c < L_COUNT; ++c) {
    const float x0 = (float)((c % 4) * 32), y0 = (float)((c / 4) * 32);
    auto        band = [&](int n, KitRGBA a, KitRGBA b) {  // n bands along t
      for (int i = 0; i < n; ++i) kit_rect(im, x0, y0 + 32.0f * i / n, x0 + 32, y0 + 32.0f * (i + 1) / n, i % 2 ? b : a);
    };
    switch (c) {
      case L_WHITE: kit_rect(im, x0, y0, x0 + 32, y0 + 32, {0.92f, 0.92f, 0.9f, 1}); break;
      case L_RED_WHITE: band(4, {0.8f, 0.1f, 0.08f, 1}, {0.93f, 0.93f, 0.9f, 1}); break;
      case L_STEEL: kit_rect(im, x0, y0, x0 + 32, y0 + 32, {0.55f, 0.57f, 0.6f, 1}); break;
      case L_LENS:
        kit_rect(im, x0, y0, x0 + 16, y0 + 32, {0.2f, 0.85f, 0.3f, 1});
        kit_rect(im, x0 + 16, y0, x0 + 32, y0 + 32, {0.95f, 0.95f, 0.85f, 1});
        break;
      case L_SOCK: band(5, {0.95f, 0.45f, 0.05f, 1}, {0.95f, 0.95f, 0.92f, 1}); break;
      case L_RED: kit_rect(im, x0, y0, x0 + 32, y0 + 32, {0.78f, 0.08f, 0.06f, 1}); break;
      case L_BUOY_BAND: band(2, {0.78f, 0.08f, 0.06f, 1}, {0.93f, 0.93f, 0.9f, 1}); break;
      case L_DARK: kit_rect(im, x0, y0, x0 + 32, y0 + 32, {0.12f, 0.12f, 0.13f, 1}); break;
      case L_CONCRETE: kit_rect(im, x0, y0, x0 + 32, y0 + 32, {0.7f, 0.69f, 0.66f, 1}); break;
    }
  }
  return im;
}

// ---------------------------------------------------------------------------
// Geometry helpers
// ---------------------------------------------------------------------------
using Stmts = std::vector<OBJW_Statement>;

// A quad whose corners are given counter-clockwise seen from outside, lower
// left first, over the cell st (s0, t0, s1, t1): written in reverse, so
// that it is clockwise seen from outside. The program draws clockwise faces
// as front faces and culls the others (as the object writer's OBJW_Box
// winds its faces); each corner keeps its own s and t, so the image reads
// the same way round.
void quad(Stmts& out, const float p[4][3], const float st[4]) {
  const float q[4][5] = {{p[3][0], p[3][1], p[3][2], st[0], st[3]},
                         {p[2][0], p[2][1], p[2][2], st[2], st[3]},
                         {p[1][0], p[1][1], p[1][2], st[2], st[1]},
                         {p[0][0], p[0][1], p[0][2], st[0], st[1]}};
  out.push_back(OBJW_Quad("quad", q));
}

// A box from x0..x1, y0..y1, z0..z1: four walls and both caps, each face
// outward (corners listed counter-clockwise seen from outside, written
// clockwise by quad), all with one cell.
void box(Stmts& out, float x0, float x1, float y0, float y1, float z0, float z1, const float st[4]) {
  const float faces[6][4][3] = {
      {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},  // +z
      {{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}},  // -z
      {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}},  // +x
      {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},  // -x
      {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}},  // +y
      {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},  // -y
  };
  for (const auto& f : faces) quad(out, f, st);
}

// A closed tube about the y axis from y0 (radius r0) to y1 (radius r1),
// 'sides' facets, the cell wrapped once around it with t along y.
void tube(Stmts& out, float y0, float r0, float y1, float r1, int sides, const float st[4]) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 6.2831853f * (float)i / (float)sides, a1 = 6.2831853f * (float)(i + 1) / (float)sides;
    const float s0 = st[0] + (st[2] - st[0]) * (float)i / (float)sides;
    const float s1 = st[0] + (st[2] - st[0]) * (float)(i + 1) / (float)sides;
    // Around the axis with increasing angle from +z toward +x, along the
    // bottom edge first: counter-clockwise seen from outside when the tube
    // runs up, clockwise when it runs down.
    const float q[4][5] = {{r0 * std::sin(a0), y0, r0 * std::cos(a0), s0, st[1]},
                           {r0 * std::sin(a1), y0, r0 * std::cos(a1), s1, st[1]},
                           {r1 * std::sin(a1), y1, r1 * std::cos(a1), s1, st[3]},
                           {r1 * std::sin(a0), y1, r1 * std::cos(a0), s0, st[3]}};
    if (y1 > y0) {  // reversed, to be clockwise seen from outside
      const float r[4][5] = {{q[1][0], q[1][1], q[1][2], q[1][3], q[1][4]},
                             {q[0][0], q[0][1], q[0][2], q[0][3], q[0][4]},
                             {q[3][0], q[3][1], q[3][2], q[3][3], q[3][4]},
                             {q[2][0], q[2][1], q[2][2], q[2][3], q[2][4]}};
      out.push_back(OBJW_Quad("quad", r));
    } else {
      out.push_back(OBJW_Quad("quad", q));
    }
  }
}

OBJW_Statement attr(const char* keyword) {
  OBJW_Statement s;
  s.keyword = keyword;
  return s;
}

std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
int wrap36(int n) {
  while (n < 1) n += 36;
  while (n > 36) n -= 36;
  return n;
}

// ---------------------------------------------------------------------------
// The objects
// ---------------------------------------------------------------------------
constexpr float BEACON_H = 12.0f;  // m, the head's centre above the foot

OBJW_Object700 beacon_tower(bool lattice) {
  OBJW_Object700 o;
  o.texture = "landscape";
  float st[4];
  if (lattice) {  // four steel legs, leaning in, with a platform
    land_st(L_STEEL, st);
    for (int i = 0; i < 4; ++i) {
      const float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 2) ? 1.0f : -1.0f;
      for (int k = 0; k < 4; ++k) {  // each leg in four straight lengths
        const float y0 = BEACON_H * 0.93f * k / 4, y1 = BEACON_H * 0.93f * (k + 1) / 4;
        const float h0 = 1.4f - 1.0f * k / 4, h1 = 1.4f - 1.0f * (k + 1) / 4;
        const float c  = (h0 + h1) * 0.5f;
        box(o.statements, sx * c - 0.14f, sx * c + 0.14f, y0, y1, sz * c - 0.14f, sz * c + 0.14f, st);
      }
    }
    land_st(L_RED_WHITE, st);
    box(o.statements, -0.6f, 0.6f, BEACON_H * 0.93f, BEACON_H - 0.4f, -0.6f, 0.6f, st);
  } else {  // a banded round mast
    land_st(L_RED_WHITE, st);
    tube(o.statements, 0, 0.45f, BEACON_H - 0.4f, 0.3f, 10, st);
    land_st(L_CONCRETE, st);
    box(o.statements, -0.8f, 0.8f, 0, 0.3f, -0.8f, 0.8f, st);
  }
  return o;
}

OBJW_Object700 beacon_head() {
  OBJW_Object700 o;
  o.texture = "landscape";
  float st[4];
  land_st(L_LENS, st);
  tube(o.statements, BEACON_H - 0.4f, 0.35f, BEACON_H + 0.4f, 0.35f, 8, st);
  land_st(L_DARK, st);
  box(o.statements, -0.37f, 0.37f, BEACON_H + 0.4f, BEACON_H + 0.5f, -0.37f, 0.37f, st);
  // The two lamps face opposite ways: green, then white.
  o.statements.push_back(OBJW_Light(0.5f, BEACON_H, 0, 1, 10, 2));
  o.statements.push_back(OBJW_Light(-0.5f, BEACON_H, 0, 10, 10, 10));
  return o;
}

OBJW_Object700 buoy() {
  OBJW_Object700 o;
  o.texture = "landscape";
  float st[4];
  // Waterline at y = -2: the hull from 0.5 m below it to 1 m above, a cone
  // and a small top mark.
  land_st(L_BUOY_BAND, st);
  tube(o.statements, -2.5f, 0.55f, -1.0f, 0.55f, 10, st);
  land_st(L_RED, st);
  tube(o.statements, -1.0f, 0.55f, -0.3f, 0.05f, 10, st);
  land_st(L_DARK, st);
  box(o.statements, -0.05f, 0.05f, -0.3f, 0.0f, -0.05f, 0.05f, st);
  return o;
}

OBJW_Object700 windsock_pole() {
  OBJW_Object700 o;
  o.texture = "landscape";
  float st[4];
  land_st(L_WHITE, st);
  box(o.statements, -0.05f, 0.05f, 0, 3.5f, -0.05f, 0.05f, st);
  land_st(L_STEEL, st);
  box(o.statements, -0.25f, 0.25f, 3.45f, 3.55f, -0.25f, 0.25f, st);  // the swivel ring
  land_st(L_CONCRETE, st);
  box(o.statements, -0.3f, 0.3f, 0, 0.15f, -0.3f, 0.3f, st);
  return o;
}

OBJW_Object700 windsock_sock() {
  OBJW_Object700 o;
  o.texture = "landscape";
  o.statements.push_back(attr("attr_no_cull"));  // seen from inside at its mouth
  float st[4];
  land_st(L_SOCK, st);
  tube(o.statements, 0, 0.45f, -3.6f, 0.2f, 10, st);
  return o;
}

// A sign: one quad a character on each face, background ends, top, bottom
// and two legs.
OBJW_Object700 sign(const std::string& text, int scheme) {
  OBJW_Object700 o;
  o.texture     = "taxi_signs";
  const int   n = (int)text.size();
  const float w = SIGN_CHAR_W * (float)n + 2 * SIGN_END;
  const float x0 = -w * 0.5f, x1 = w * 0.5f;
  const float y0 = SIGN_LEG_H, y1 = SIGN_LEG_H + SIGN_CHAR_H;
  const float zf = SIGN_DEPTH * 0.5f, zb = -SIGN_DEPTH * 0.5f;
  float       st[4], bg[4];
  cell_st(scheme, BLANK, bg);
  for (int i = 0; i < n; ++i) {
    cell_st(scheme, glyph_index(text[(size_t)i]), st);
    const float a = x0 + SIGN_END + SIGN_CHAR_W * (float)i, b = a + SIGN_CHAR_W;
    // Front, read from +z: left to right along +x.
    const float front[4][3] = {{a, y0, zf}, {b, y0, zf}, {b, y1, zf}, {a, y1, zf}};
    quad(o.statements, front, st);
    // Back, read from -z: left to right along -x.
    const float c = x1 - SIGN_END - SIGN_CHAR_W * (float)i, d = c - SIGN_CHAR_W;
    const float back[4][3] = {{c, y0, zb}, {d, y0, zb}, {d, y1, zb}, {c, y1, zb}};
    quad(o.statements, back, st);
  }
  // The margins at both ends of both faces.
  const float ends[4][4][3] = {
      {{x0, y0, zf}, {x0 + SIGN_END, y0, zf}, {x0 + SIGN_END, y1, zf}, {x0, y1, zf}},
      {{x1 - SIGN_END, y0, zf}, {x1, y0, zf}, {x1, y1, zf}, {x1 - SIGN_END, y1, zf}},
      {{x1, y0, zb}, {x1 - SIGN_END, y0, zb}, {x1 - SIGN_END, y1, zb}, {x1, y1, zb}},
      {{x0 + SIGN_END, y0, zb}, {x0, y0, zb}, {x0, y1, zb}, {x0 + SIGN_END, y1, zb}},
  };
  for (const auto& e : ends) quad(o.statements, e, bg);
  // Sides, top and bottom.
  const float caps[4][4][3] = {
      {{x1, y0, zf}, {x1, y0, zb}, {x1, y1, zb}, {x1, y1, zf}},
      {{x0, y0, zb}, {x0, y0, zf}, {x0, y1, zf}, {x0, y1, zb}},
      {{x0, y1, zf}, {x1, y1, zf}, {x1, y1, zb}, {x0, y1, zb}},
      {{x0, y0, zb}, {x1, y0, zb}, {x1, y0, zf}, {x0, y0, zf}},
  };
  for (const auto& e : caps) quad(o.statements, e, bg);
  // Two legs, dark.
  cell_st(BLACK, BLANK, bg);
  for (float lx : {x0 + 0.25f * w, x1 - 0.25f * w}) box(o.statements, lx - 0.04f, lx + 0.04f, 0, y0, -0.04f, 0.04f, bg);
  return o;
}

struct Entry {
  std::string    real;  // below the package
  OBJW_Object700 obj;
};

}  // namespace

std::vector<std::string> kit_object_paths() {
  std::vector<std::string> out;
  for (const char* n : {"beacon1", "beacon2", "beacon3", "buoy", "windsock_pole", "windsock_sock"})
    out.push_back(std::string("lib/airport/landscape/") + n + ".obj");
  for (int k = 1; k <= 3; ++k) out.push_back("lib/airport/taxi_signs/dis_remain_" + std::to_string(k) + ".obj");
  for (int r = 0; r < 36; ++r) {
    const std::string n = two(wrap36(r)), c = two(wrap36(r + 18));
    for (const std::string& f : {n, n + "L", n + "C", n + "R", n + "_" + c + "_hold", n + "L_" + c + "R_hold",
                                 n + "C_" + c + "C_hold", n + "R_" + c + "L_hold"})
      out.push_back("lib/airport/taxi_signs/" + f + ".obj");
  }
  return out;
}

std::string kit_sign_text(const std::string& library_path) {
  const std::string dir = "lib/airport/taxi_signs/";
  if (library_path.compare(0, dir.size(), dir) != 0 || library_path.size() < dir.size() + 4) return "";
  std::string name = library_path.substr(dir.size(), library_path.size() - dir.size() - 4);
  if (name.compare(0, 11, "dis_remain_") == 0) return name.substr(11);
  const size_t hold = name.find("_hold");
  if (hold != std::string::npos) {
    name.erase(hold);
    for (char& ch : name)
      if (ch == '_') ch = '-';
  }
  return name;
}

bool kit_write_objects(const std::string& pkg, const std::vector<std::pair<std::string, std::string>>& extra_exports) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(pkg + "airport/landscape", ec);
  fs::create_directories(pkg + "airport/taxi_signs", ec);
  bool ok = kit_write_png(pkg + "airport/landscape/landscape.png", draw_landscape()) &&
            kit_write_png(pkg + "airport/taxi_signs/taxi_signs.png", draw_atlas(false)) &&
            kit_write_png(pkg + "airport/taxi_signs/taxi_signs_LIT.png", draw_atlas(true));

  std::vector<LIBW_Export> lines;
  for (const std::string& lib : kit_object_paths()) {
    const std::string real = lib.substr(4);  // "airport/..." below the package
    OBJW_Object700    obj;
    const std::string leaf = lib.substr(lib.find_last_of('/') + 1);
    if (leaf == "beacon1.obj") obj = beacon_tower(true);
    else if (leaf == "beacon2.obj") obj = beacon_tower(false);
    else if (leaf == "beacon3.obj") obj = beacon_head();
    else if (leaf == "buoy.obj") obj = buoy();
    else if (leaf == "windsock_pole.obj") obj = windsock_pole();
    else if (leaf == "windsock_sock.obj") obj = windsock_sock();
    else obj = sign(kit_sign_text(lib), leaf.compare(0, 11, "dis_remain_") == 0 ? BLACK : RED);
    ok = OBJW_WriteText(pkg + real, OBJW_Text(obj)) && ok;
    lines.push_back({lib, real});
  }
  for (const auto& e : extra_exports) lines.push_back({e.first, e.second});
  return LIBW_Write(pkg + "library.txt", lines) && ok;
}
