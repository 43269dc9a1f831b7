// io_env.cpp -- the ENV tile reader: scanners, position and texture codes,
// the grid height lookup, the land-use table, the section decoder, the
// steps of a tile load that build the terrain grid, and the load itself,
// which runs them and the texture, layer and road passes in their order.
// Runs: main thread, inside IO_scene. Reads: env.planet, stg.flat_airports,
// rev_inf_bin, the seam table. Writes: the working grid, the land-use table,
// the tile's xdeg entry, the seam table's east and north records (through
// the layers pass).
//
// [SECTION] Scanners and codes
// [SECTION] Grid height lookup
// [SECTION] Land-use table
// [SECTION] Section decoder
// [SECTION] Tile load

#include "scenery/io_env.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/0_math_trig.h"
#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "core/hl_types_xdeg.h"
#include "platform/sys_platform.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"

// The alerts' source lines are part of what the user reports: fixed.
constexpr int ENV_LINE_NAN       = 207;
constexpr int ENV_LINE_NO_LU     = 480;
constexpr int ENV_LINE_BAD_LU    = 489;
constexpr int ENV_LINE_OUT_RANGE = 512;

float    plane_xyz7[ENV_GRID_I][ENV_GRID_J][3];
float    plane_nrm7[ENV_GRID_I][ENV_GRID_J][3];
uint16_t land_use7[ENV_GRID_I][ENV_GRID_J];
uint8_t  ter_body_id7[ENV_GRID_I][ENV_GRID_J];
uint64_t find_local_y_edge_tests = 0;

void ENV_release_working_grid() {
  const SysStore grids[] = {{plane_xyz7, sizeof plane_xyz7},         {plane_nrm7, sizeof plane_nrm7},
                            {land_use7, sizeof land_use7},           {ter_body_id7, sizeof ter_body_id7},
                            {plane_tex_ref7, sizeof plane_tex_ref7}, {plane_bor_ref7, sizeof plane_bor_ref7},
                            {color_st7, sizeof color_st7},           {alpha_st7, sizeof alpha_st7}};
  SYS_release_stores(grids, sizeof grids / sizeof grids[0]);
  ENV_release_layer_scratch();
}

std::map<int, std::string> landuse_path;
std::map<int, int>         landuse_rank;
int                        land_use_inited = 0;

static int env_planet() { return env.planet == 1 ? 1 : 0; }

// ---------------------------------------------------------------------------
// [SECTION] Scanners and codes
// ---------------------------------------------------------------------------

void rev_byte_order4(void* p) {
  unsigned char* b = (unsigned char*)p;
  unsigned char  t = b[0];
  b[0] = b[3], b[3] = t;
  t = b[1], b[1] = b[2], b[2] = t;
}

char BIN_MAP_chr_scan(const unsigned char* buf, int& pos, int end) {
  if (pos < 0 || pos >= end) return 0;
  return (char)buf[pos++];
}

// The 4 bytes at pos in the machine's order, or false (nothing read, pos
// unchanged) when fewer than 4 remain. The subtraction cannot overflow:
// both offsets are within 0 .. INT_MAX.
static bool scan4(const unsigned char* buf, int& pos, int end, unsigned char out[4]) {
  if (pos < 0 || pos >= end || end - pos < 4) return false;
  std::memcpy(out, buf + pos, 4);
  if (rev_inf_bin) rev_byte_order4(out);
  pos += 4;
  return true;
}

int32_t BIN_MAP_int_scan(const unsigned char* buf, int& pos, int end) {
  unsigned char b[4];
  if (!scan4(buf, pos, end, b)) return 0;
  int32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

float BIN_MAP_flt_scan(const unsigned char* buf, int& pos, int end) {
  unsigned char b[4];
  if (!scan4(buf, pos, end, b)) return 0.0f;
  float v;
  std::memcpy(&v, b, 4);
  return v;
}

namespace {
// A position code's steps north (q) and east (r) of the tile's corner.
inline void code_steps(int64_t code, int64_t& q, int64_t& r) {
  if (code < 0) code += ENV_CODE_SPLIT;
  q = code / ENV_CODE_SPLIT;
  r = code - ENV_CODE_SPLIT * q;
}
// A step count in degrees, rounded to float before the edge is added, so
// that step 0 and step 9999 land exactly on the edges.
inline float step_degrees(int64_t n) { return (float)((double)n / ENV_CODE_STEPS); }
}  // namespace

void code_to_lat_lon64(int64_t code, float& lat, float& lon, float south, float west) {
  int64_t q, r;
  code_steps(code, q, r);
  lat = south + step_degrees(q);
  lon = west + step_degrees(r);
}

void code_to_lat_lon(int32_t code, float& lat, float& lon, float south, float west) {
  code_to_lat_lon64(code, lat, lon, south, west);
}

int check_nan(float v) {
  if (std::isnan(v) || std::isinf(v)) return 1;
  return (v <= min_val || v >= max_val) ? 1 : 0;
}

int intmin2(int a, int b) { return a < b ? a : b; }

ENV_TexCode ENV_decode_texture_code(int32_t code) {
  // Valid files hold non-negative codes; the remainders of a negative one
  // stay negative and land in rotation 0, its land use cut to 16 bits.
  ENV_TexCode t{};
  t.col       = code / 100000000;
  t.row       = (code % 100000000) / 10000000;
  t.tiles     = (code % 10000000) / 1000000;
  int r       = code % 1000000;
  t.rotation  = r >= 400000 ? 4 : r >= 300000 ? 3 : r >= 200000 ? 2 : r >= 100000 ? 1 : 0;
  r -= t.rotation * 100000;
  t.land_use  = (uint16_t)r;
  t.body      = (uint8_t)(100 * t.col + 10 * t.row + t.tiles);
  if (t.land_use >= ENV_CUSTOM_TEXTURE) t.body = 0;
  return t;
}

// ---------------------------------------------------------------------------
// [SECTION] Grid height lookup
// ---------------------------------------------------------------------------
// Cell (i, j) has the corners P[i][j], P[i][j+1], P[i+1][j], P[i+1][j+1],
// cut along P[i][j+1]-P[i+1][j]: the first triangle P[i][j], P[i][j+1],
// P[i+1][j], the second P[i][j+1], P[i+1][j+1], P[i+1][j]. Both run
// clockwise seen from above (x east, z south), so a point inside lies right
// of (or on) every edge.

namespace {

using Vtx = const float*;
inline Vtx P(int i, int j) { return plane_xyz7[i][j]; }

// The point right of or on the edge e -> f; a zero-length edge fails, and
// so does a NaN anywhere. 'n' counts the tests (added to the global count
// once a call: an increment of a global at every test cost a tenth of a
// lookup).
inline bool edge_passes(Vtx e, Vtx f, float x, float z, uint32_t& n) {
  ++n;
  const float dx = f[0] - e[0];
  const float dz = f[2] - e[2];
  if (dx == 0.0f && dz == 0.0f) return false;
  return ((double)x - e[0]) * dz - ((double)z - e[2]) * dx <= 0.0;
}

// The cached cell's test: the two triangles as the window tests them, but
// the shared diagonal first and once. Its side names the one triangle that
// can hold the point (the other's diagonal test has the opposite sign), so
// a hit costs three tests, not up to six. Only a point exactly on the
// diagonal's line tests both triangles. 0 none, 1 first, 2 second.
inline int in_cached_cell(int i, int j, float x, float z, uint32_t& n) {
  ++n;
  Vtx         e = P(i, j + 1), f = P(i + 1, j);
  const float dx = f[0] - e[0], dz = f[2] - e[2];
  if (dx == 0.0f && dz == 0.0f) return 0;  // fails in both triangles
  const double v = ((double)x - e[0]) * dz - ((double)z - e[2]) * dx;
  if (v <= 0.0 && edge_passes(P(i, j), P(i, j + 1), x, z, n) && edge_passes(P(i + 1, j), P(i, j), x, z, n)) return 1;
  if (v >= 0.0 && edge_passes(P(i, j + 1), P(i + 1, j + 1), x, z, n) &&
      edge_passes(P(i + 1, j + 1), P(i + 1, j), x, z, n))
    return 2;
  return 0;  // also for a NaN: every test fails
}

// The window's tests: an edge on the grid's outer border counts as passed,
// so a point beyond the grid finds the border triangle next to it.
inline bool in_first_bordered(int i, int j, int imax, int jmax, float x, float z, uint32_t& n) {
  (void)imax, (void)jmax;
  return (i == 0 || edge_passes(P(i, j), P(i, j + 1), x, z, n)) && edge_passes(P(i, j + 1), P(i + 1, j), x, z, n) &&
         (j == 0 || edge_passes(P(i + 1, j), P(i, j), x, z, n));
}
inline bool in_second_bordered(int i, int j, int imax, int jmax, float x, float z, uint32_t& n) {
  return (j == jmax - 1 || edge_passes(P(i, j + 1), P(i + 1, j + 1), x, z, n)) &&
         (i == imax - 1 || edge_passes(P(i + 1, j + 1), P(i + 1, j), x, z, n)) &&
         edge_passes(P(i + 1, j), P(i, j + 1), x, z, n);
}

}  // namespace

// Steps 3 to 5 of the lookup, away from its cached path (which then keeps
// its values in registers): the walk, the window, and the fallback. Leaves
// the cell in i and j; true for the cell's second triangle.
[[gnu::noinline]] static bool find_cell_by_walk(float x, float z, int imax, int jmax, int& i, int& j, uint32_t& n) {
  bool found = false, second = false;
  // 3. Walk towards the point until a pass brings the cell back to where
  // it stood two passes ago. A grid that does not grow along i and j can
  // swing for ever: the passes are limited, and the window goes on from
  // the cell reached.
  int       prev_i = -999, prev_j = -999;
  const int max_passes = imax + jmax + 2;
  for (int pass = 0; pass < max_passes; ++pass) {
    const int start_i = i, start_j = j;
    while (P(i, j)[0] <= x && i < imax - 1) ++i;
    while (P(i, j)[0] >= x && i > 0) --i;
    while (P(i, j)[2] >= z && j < jmax - 1) ++j;
    while (P(i, j)[2] <= z && j > 0) --j;
    if (i == prev_i && j == prev_j) break;
    prev_i = start_i, prev_j = start_j;
  }

  // 4. The 3 x 3 cells round it, border edges passed.
  const int i0 = intmax2(i - 1, 0), i1 = intmin2(i + 1, imax - 1);
  const int j0 = intmax2(j - 1, 0), j1 = intmin2(j + 1, jmax - 1);
  for (int ii = i0; ii <= i1 && !found; ++ii)
    for (int jj = j0; jj <= j1 && !found; ++jj) {
      if (in_first_bordered(ii, jj, imax, jmax, x, z, n)) found = true, second = false;
      else if (in_second_bordered(ii, jj, imax, jmax, x, z, n)) found = true, second = true;
      if (found) i = ii, j = jj;
    }
  // 5. None: the walked cell's first triangle, its plane extended.
  if (!found) second = false;
  return second;
}

float find_local_y(float x, float z, int& i_io, int& j_io) {
  const int pl   = env_planet();
  const int imax = file_imax[pl], jmax = file_jmax[pl];

  // 1. The cached cell, held to the grid.
  int      i = i_io < 0 ? 0 : i_io > imax - 1 ? imax - 1 : i_io;
  int      j = j_io < 0 ? 0 : j_io > jmax - 1 ? jmax - 1 : j_io;
  bool     second;
  uint32_t n = 0;

  // 2. Its two triangles; 3. to 5. when neither holds the point.
  const int hit = in_cached_cell(i, j, x, z, n);
  second        = hit == 2;
  if (hit == 0) second = find_cell_by_walk(x, z, imax, jmax, i, j, n);

  // 6. The plane through the triangle K, L, M.
  Vtx K, L, M;
  if (!second) K = P(i, j), L = P(i + 1, j), M = P(i, j + 1);
  else K = P(i + 1, j + 1), L = P(i, j + 1), M = P(i + 1, j);
  const float  lx = L[0] - K[0], lz = L[2] - K[2], ly = L[1] - K[1];
  const float  mx = M[0] - K[0], mz = M[2] - K[2], my = M[1] - K[1];
  const double D  = (double)lx * mz - (double)mx * lz;
  float        y;
  if (std::fabs(D) < 1.0) {
    y = K[1];  // a triangle with no area: its first vertex
  } else {
    i_io = i, j_io = j;
    y = (float)(K[1] + ((double)x - K[0]) * ((double)ly * mz - (double)my * lz) / D +
                ((double)z - K[2]) * ((double)lx * my - (double)mx * ly) / D);
  }

  find_local_y_edge_tests += n;
  // 7.
  if (check_nan(y)) __MACIBM_alert(0, "Nan value!", "", "", "", ALERT_FATAL, "io_env", ENV_LINE_NAN);
  return y;
}

// ---------------------------------------------------------------------------
// [SECTION] Land-use table
// ---------------------------------------------------------------------------

void ENV_read_land_use() {
  std::string path = bmp_path + "terrain:land_use.txt";
  set_dir_chars(path);
  if (!inf_open(path, FTYPE_ANY, 3, 1, 1 << 20))
    return __MACIBM_alert(0, "Could not open the land_use7 file!", "You should re-install Tolvik!", "Exact path is:",
                          path, ALERT_FATAL, "io_env", ENV_LINE_NO_LU);
  // Five line remainders: the rest of the version line, which inf_open has
  // already read (into C_s), and the four comment lines.
  char line[256];
  for (int k = 1; k < 5; ++k) str_scan(line, 256, 0);
  for (int n = 0; n < ENV_LANDUSE_ENTRIES; ++n) {
    char word[64];
    wrd_scan(word, 64, 0);
    const int code = int_scan(path);
    if (code < 0 || code > ENV_LU_MAX) {
      inf[inf_use].close();
      return __MACIBM_alert(0, "Invalid land-use!", "A 'land_use7.txt' file is corrupted!",
                            "Re-install it or revert to backup of it!", path, ALERT_FATAL, "io_env", ENV_LINE_BAD_LU);
    }
    str_scan(line, 256, 0);
    landuse_path.emplace(code, std::string("terrain:") + line + "0_000");
    landuse_rank.emplace(code, n);
  }
  inf[inf_use].close();
}

// ---------------------------------------------------------------------------
// [SECTION] Section decoder
// ---------------------------------------------------------------------------

int ENV_line_sections(int version) {
  switch (version) {
    case ENV_VERSION_61: return 4;
    case ENV_VERSION_631: return 5;
    case ENV_VERSION_650: return 6;
    default: return 0;
  }
}

// A 150-byte name field at pos: the bytes up to the first NUL inside the
// field and the file (all of them when there is none); pos passes the
// field, or stops at the end of the file.
static std::string name_field(const unsigned char* buf, int& pos, int end) {
  if (pos < 0 || pos >= end) return std::string();
  const int   n   = intmin2(ENV_NAME_BYTES, end - pos);
  const void* nul = std::memchr(buf + pos, 0, (size_t)n);
  const int   len = nul ? (int)((const unsigned char*)nul - (buf + pos)) : n;
  std::string s((const char*)buf + pos, (size_t)len);
  pos += n;
  return s;
}

static bool is_untitled(const std::string& s) {
  static const char kWord[] = "untitled";
  if (s.size() != sizeof kWord - 1) return false;
  for (size_t k = 0; k < s.size(); ++k)
    if ((char)std::tolower((unsigned char)s[k]) != kWord[k]) return false;
  return true;
}

void ENV_decode_sections(const unsigned char* buf, int& pos, int end, int version, float south, float west,
                         ENV_Sections& out) {
  // Objects: type 99 ends them; so does the end of the file (every further
  // record would read as zeros).
  out.objects.clear();
  while (pos >= 0 && end - pos >= 4) {
    ENV_Object o;
    o.type = BIN_MAP_int_scan(buf, pos, end);
    if (o.type == ENV_SECTION_END) break;
    o.lat = BIN_MAP_flt_scan(buf, pos, end);
    o.lon = BIN_MAP_flt_scan(buf, pos, end);
    o.psi = BIN_MAP_flt_scan(buf, pos, end);
    if (o.type == ENV_OBJ_CUSTOM) o.name = name_field(buf, pos, end);
    out.objects.push_back(std::move(o));
  }

  // Linear features: one int per point (a negative one ends its chain), or
  // in section 4 two floats and a mark byte.
  out.line_count = ENV_line_sections(version);
  for (int s = 0; s < ENV_LINE_SECTIONS_MAX; ++s) out.lines[s].clear();
  for (int s = 0; s < out.line_count; ++s) {
    std::vector<ENV_Point>& pts = out.lines[s];
    // An integer point needs 4 bytes; a float point ends at the end too,
    // its mark byte always moving on.
    while (pos >= 0 && (s == ENV_LINE_FLOATS ? pos < end : end - pos >= 4)) {
      ENV_Point p{};
      if (s == ENV_LINE_FLOATS) {
        p.lat        = BIN_MAP_flt_scan(buf, pos, end);
        p.lon        = BIN_MAP_flt_scan(buf, pos, end);
        const char m = BIN_MAP_chr_scan(buf, pos, end);
        if (m == ENV_FLOAT_POINT_END) break;
        p.last = m == ENV_FLOAT_CHAIN_END;
      } else {
        const int32_t v = BIN_MAP_int_scan(buf, pos, end);
        if (v == ENV_SECTION_END) break;
        // -2^31 has no int32 magnitude: taken in 64 bits, it lies far
        // outside any tile, which the roads pass then reports.
        p.last = v < 0;
        p.code = p.last ? -(int64_t)v : (int64_t)v;
        code_to_lat_lon64(p.code, p.lat, p.lon, south, west);
      }
      pts.push_back(p);
    }
  }

  // The custom texture names: 500 fields; a field the file cuts short and
  // every later one are empty.
  for (int k = 0; k < ENV_TEXTURE_NAMES; ++k) {
    std::string& name = out.tex_names[k];
    name.clear();
    if (pos < 0 || end - pos < ENV_NAME_BYTES) continue;
    name = name_field(buf, pos, end);
    if (is_untitled(name)) name.clear();
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Tile load
// ---------------------------------------------------------------------------

std::string ENV_tile_path(int lat_sou, int lon_wes, const std::string& package) {
  char name[ENV_TILE_NAME_CHARS];
  return_latlon_str_ENV(lat_sou, lon_wes, name);
  std::string file = name;
  if (file.size() > 4) file.resize(file.size() - 4);
  std::string path = package + (env.planet == 1 ? "Mars nav data:" : "Earth nav data:") + file + ".env";
  set_dir_chars(path);
  return path;
}

// A bound of the accepted vertex box: computed in double, compared as float.
static inline float bound_f(double v) { return (float)v; }

void ENV_read_grid(ENV_Load& ld) {
  const int   pl = env_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  const float S = (float)ld.lat_sou, W = (float)ld.lon_wes;
  const float lon_lo = bound_f(ld.lon_wes - 0.001), lon_hi = bound_f(ld.lon_wes + 1.001);
  const float lat_lo = bound_f(ld.lat_sou - 0.001), lat_hi = bound_f(ld.lat_sou + 1.001);
  const bool  flatten = stg.flat_airports != 0;
  // The grid's vertices lie on a few rows and columns: their sines and
  // cosines come from a table kept across tiles (the same results as
  // computed afresh, bit for bit).
  static xdob_trig_table trig;
  // A grid the file holds whole is read record by record in place; a file
  // cut short goes through the scanners, whose reads past its end give 0.
  const bool whole = ld.buf && ld.pos >= 0 && ld.pos <= ld.end &&
                     (int64_t)(ld.end - ld.pos) >= (int64_t)(imax + 1) * (jmax + 1) * ENV_VERTEX_BYTES;

  // A row's records share their latitude step and a column's their
  // longitude step: each step's fraction of a degree (a division) is kept
  // for the records after it with the same step.
  struct step_fraction {
    int64_t steps = -1;
    float   degrees = 0.0f;
    float   of(int64_t n) {
      if (n != steps) steps = n, degrees = step_degrees(n);
      return degrees;
    }
  };
  step_fraction lat_step, lon_step[ENV_GRID_I];

  for (int j = 0; j <= jmax; ++j)
    for (int i = 0; i <= imax; ++i) {
      // 1. to 3. The record: position code, elevation bytes, texture code.
      int32_t pos_code, tex_code;
      int     hi, lo;
      if (whole) {
        unsigned char b[ENV_VERTEX_BYTES];
        std::memcpy(b, ld.buf + ld.pos, sizeof b);
        ld.pos += ENV_VERTEX_BYTES;
        if (rev_inf_bin) rev_byte_order4(b), rev_byte_order4(b + 6);
        std::memcpy(&pos_code, b, 4);
        hi = b[4], lo = b[5];
        std::memcpy(&tex_code, b + 6, 4);
      } else {
        pos_code = BIN_MAP_int_scan(ld.buf, ld.pos, ld.end);
        hi       = (unsigned char)BIN_MAP_chr_scan(ld.buf, ld.pos, ld.end);
        lo       = (unsigned char)BIN_MAP_chr_scan(ld.buf, ld.pos, ld.end);
        tex_code = BIN_MAP_int_scan(ld.buf, ld.pos, ld.end);
      }
      // 1. Position, as code_to_lat_lon gives it.
      int64_t q, r;
      code_steps(pos_code, q, r);
      float lat = S + lat_step.of(q), lon = W + lon_step[i].of(r);
      if (!(lon >= lon_lo && lon <= lon_hi && lat >= lat_lo && lat <= lat_hi))
        __MACIBM_alert(0, "Terrain lat/lon out of range!", ld.path, "", "", ALERT_FATAL, "io_env", ENV_LINE_OUT_RANGE);
      // 2. Elevation, high byte first in either byte order.
      const double ele_m = hi * 256 + lo - ENV_ELEVATION_BIAS_M;
      // 3. Texture code; a custom-texture tile's coordinates of layer 0.
      const ENV_TexCode t = ENV_decode_texture_code(tex_code);
      ter_body_id7[i][j]  = t.body;
      if (t.rotation) ENV_custom_tile_st(i, j, t);  // rotation 0: no coordinates
      land_use7[i][j] = t.land_use;
      // 4. Exact edges.
      if (i == 0) lon = W;
      if (i == imax) lon = W + 1.0f;
      if (j == 0) lat = S;
      if (j == jmax) lat = S + 1.0f;
      // 5. Local frame.
      double x, y, z;
      xdob_xyz_with_latlonel(trig, &x, &y, &z, lat, lon, ele_m);
      float* v = plane_xyz7[i][j];
      v[0] = (float)x, v[1] = (float)y, v[2] = (float)z;
      // 6. Airport flattening: the airport's height at this vertex's own
      // x and z (the local frame curves, so the height is converted back).
      if (flatten) {
        d3_struct   pt{{v[0], v[1], v[2]}};
        const float h = handle_airport(&pt, 1);
        if (h > 0.0f) {
          double la, lo_, el;
          xdob_latlonel_with_xyz(&la, &lo_, &el, v[0], h, v[2]);
          float fx, fy, fz;
          xyz_with_latlonel(&fx, &fy, &fz, la, lo_, h);
          v[1] = fy;
        }
      }
      // 7. No texture or border reference yet.
      std::memset(plane_tex_ref7[i][j], 0, sizeof plane_tex_ref7[i][j]);
      std::memset(plane_bor_ref7[i][j], 0, sizeof plane_bor_ref7[i][j]);
      // 8. West and south seams: the neighbour's recorded vertex.
      if ((ld.lon_index > 0 && i == 0) || (ld.lat_index > 0 && j == 0)) {
        d3_struct geo{{v[0], v[1], v[2]}}, nrm{{0.0f, 1.0f, 0.0f}};
        if (ld.lon_index > 0 && i == 0) handle_edge(ld.lon_index, ld.lat_index, &geo, &nrm, 3);
        if (ld.lat_index > 0 && j == 0) handle_edge(ld.lon_index, ld.lat_index, &geo, &nrm, 4);
        v[0] = geo.xyz[0], v[1] = geo.xyz[1], v[2] = geo.xyz[2];
      }
    }
}

void ENV_copy_top_land_use() {
  // Fixed rows: on Mars this touches only entries outside the used grid.
  const int imax = file_imax[env_planet()];
  for (int i = 0; i <= imax; ++i) land_use7[i][200] = land_use7[i][199];
}

// P on the folded side of the line A -> B (or on it); a zero-length A -> B
// is no test.
static bool folded(const float* A, const float* B, const float* Pt) {
  const float dx = B[0] - A[0], dz = B[2] - A[2];
  if (dx == 0.0f && dz == 0.0f) return false;
  return ((double)Pt[0] - A[0]) * dz - ((double)Pt[2] - A[2]) * dx <= 0.0;
}

void ENV_unfold_grid() {
  const int pl = env_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  for (int j = 1; j <= jmax - 2; ++j)
    for (int i = 1; i <= imax - 2; ++i) {
      float* p = plane_xyz7[i][j];
      // West of its south neighbour and south of its west one: north-east.
      {
        const float *A = plane_xyz7[i - 1][j], *B = plane_xyz7[i][j - 1];
        while (folded(A, B, p) && p[0] < B[0] && p[2] > A[2]) p[0] += 10.0f, p[2] -= 10.0f;
      }
      // East of its north neighbour and north of its east one: south-west.
      {
        const float *A = plane_xyz7[i + 1][j], *B = plane_xyz7[i][j + 1];
        while (folded(A, B, p) && p[0] > B[0] && p[2] < A[2]) p[0] -= 10.0f, p[2] += 10.0f;
      }
    }
}

void ENV_water_codes() {
  const int imax = file_imax[0], jmax = file_jmax[0];
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j)
      if (land_use7[i][j] == ENV_LU_WATER) land_use7[i][j] = ENV_LU_WATER_EDGE;
  for (int j = 0; j <= jmax; ++j)
    for (int i = 0; i <= imax; ++i) {
      if (land_use7[i][j] != ENV_LU_WATER_EDGE) continue;
      const int is[3] = {intlim(i - 2, 0, imax), i, intlim(i + 2, 0, imax)};
      const int js[3] = {intlim(j - 2, 0, jmax), j, intlim(j + 2, 0, jmax)};
      bool      open  = true;
      for (int a : is)
        for (int b : js) open = open && land_use7[a][b] >= ENV_LU_WATER_EDGE;
      if (open) land_use7[i][j] = ENV_LU_WATER_OPEN;
      if (i % 10 <= 3 && j % 10 <= 3) land_use7[i][j] = ENV_LU_WATER_GRID;
      if (i % 8 <= 1 && j % 8 <= 1) land_use7[i][j] = ENV_LU_WATER_DOT;
    }
}

void ENV_grid_normals(int lat_index, int lon_index) {
  const int pl = env_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j) {
      const float *ie = plane_xyz7[intmin2(i + 1, imax)][j], *iw = plane_xyz7[intmax2(i - 1, 0)][j];
      const float *jn = plane_xyz7[i][intmin2(j + 1, jmax)], *js = plane_xyz7[i][intmax2(j - 1, 0)];
      // Heights doubled: the shading of a surface twice as steep.
      const float ux = ie[0] - iw[0], uy = (ie[1] - iw[1]) * 2.0f, uz = ie[2] - iw[2];
      const float vx = jn[0] - js[0], vy = (jn[1] - js[1]) * 2.0f, vz = jn[2] - js[2];
      float       n[3] = {uy * vz - vy * uz, vx * uz - ux * vz, ux * vy - vx * uy};
      const float len  = pythag(pythag(n[0], n[1]), n[2]);
      float*      out  = plane_nrm7[i][j];
      if (len == 0.0f) out[0] = 0.0f, out[1] = 1.0f, out[2] = 0.0f;
      else out[0] = n[0] / len, out[1] = n[1] / len, out[2] = n[2] / len;
      if ((lon_index > 0 && i == 0) || (lat_index > 0 && j == 0)) {
        const float* v = plane_xyz7[i][j];
        d3_struct    geo{{v[0], v[1], v[2]}}, nrm{{out[0], out[1], out[2]}};
        if (lon_index > 0 && i == 0) handle_edge(lon_index, lat_index, &geo, &nrm, 3);
        if (lat_index > 0 && j == 0) handle_edge(lon_index, lat_index, &geo, &nrm, 4);
        out[0] = nrm.xyz[0], out[1] = nrm.xyz[1], out[2] = nrm.xyz[2];
      }
    }
}

int ENV_read_mapped(TolvMappedFile* file, int lat_sou, int lat_index, int lon_wes, int lon_index,
                    const std::string& path, const std::string& package) {
  // 1. The header: versions 650, 631, 61 in that order.
  ENV_Load ld;
  ld.buf = file ? file->begin() : nullptr;
  static const char* const kVersions[] = {"650", "631", "61"};
  for (const char* v : kVersions)
    if (MAP_check_file(FTYPE_ENV, file, ld.buf, &ld.pos, &ld.end, v)) {
      ld.version = std::atoi(v);
      break;
    }
  if (!ld.version) return 0;
  ld.lat_sou = lat_sou, ld.lat_index = lat_index, ld.lon_wes = lon_wes, ld.lon_index = lon_index;
  ld.path = path;
  const bool earth = env_planet() == 0;

  // 2. The land-use table, once a run.
  if (!land_use_inited) {
    land_use_inited = 1;
    ENV_read_land_use();
  }
  // 3. to 6. The grid.
  ENV_read_grid(ld);
  ENV_copy_top_land_use();
  ENV_unfold_grid();
  if (earth) ENV_water_codes();
  // 7. Earth: the objects, the linear features and the custom texture
  // names, read in file order right after the grid.
  xdeg_struct&                 d = xdeg[lon_index][lat_index];
  ENV_Sections                 sections;
  std::vector<io_objct_struct> objects;
  std::map<int, int>           tex_pairs;
  if (earth) {
    ENV_decode_sections(ld.buf, ld.pos, ld.end, ld.version, (float)lat_sou, (float)lon_wes, sections);
    ENV_place_objects(sections, lat_sou, lon_wes, package, path, objects, tex_pairs);
    ENV_linear_features(d.road_data, sections, lat_sou, lon_wes);
  }
  // 8. The normals, then each vertex's texture, the transitions between
  // land uses and the texture coordinates.
  ENV_grid_normals(lat_index, lon_index);
  ENV_grid_textures(sections, package);
  // 9. The terrain layers, their patches and the height patches.
  ENV_build_layers(&d, ENV_terrain_types(), lat_index, lon_index);
  // 10. The roads over the tile's extent, then roads and objects filed.
  ENV_finish_roads(&d, lat_sou, lon_wes, ENV_tile_extent(), objects, tex_pairs);
  // 11. The texture ranks and remembered types belong to this tile alone.
  ENV_textures_done();
  return 1;
}

int read_ENV_file(int lat_sou, int lat_index, int lon_wes, int lon_index, const std::string& package) {
  const std::string path  = ENV_tile_path(lat_sou, lon_wes, package);
  unsigned char*    begin = nullptr;
  // Offsets are int32: a file of 2^31 bytes or more is no ENV tile.
  TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &begin, MAP_MAX_BYTES);
  if (file.too_large()) IO_log_too_large("ENV load", path, (long long)file.too_large(), (long long)MAP_MAX_BYTES);
  if (!begin || file.size() == 0) return 0;
  return ENV_read_mapped(&file, lat_sou, lat_index, lon_wes, lon_index, path, package);
}
