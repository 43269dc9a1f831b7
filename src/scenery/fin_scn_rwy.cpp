// fin_scn_rwy.cpp -- the region's runway geometry: each runway row's pavement
// strip (cross-sections with paint codes and normals) and its light points.
// Runs: main thread, once per airport of the region in the region finish,
// after the last tile is finished (heights come from the loaded scenery).
// Reads: vec_apt, the loaded tiles (return_terrain_y slot 26), env (region
// frame), con, stg.flat_airports. Writes: vec_rwy_geo (appends), the rows'
// geo_ind and markings.
//
// [SECTION] Helpers: extrap, inside_cw_reg_vecs, packed end lengths, counts
// [SECTION] Pavement pass
// [SECTION] Light pass
// [SECTION] UTIL_build_runways

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "models/pln_build_geo.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

float extrap(float x1, float y1, float x2, float y2, float x) {
  if (x1 == x2) return (y1 + y2) * 0.5f;
  return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

char inside_cw_reg_vecs(const float* p1, const float* p2, const float* p3, const float* p4, float x, float z) {
  const float* p[5] = {p1, p2, p3, p4, p1};
  for (int k = 0; k < 4; ++k) {
    const float* a  = p[k];
    const float* b  = p[k + 1];
    const float  dx = b[0] - a[0];
    const float  dz = b[2] - a[2];
    if (dx == 0.0f && dz == 0.0f) return 0;
    const float c = (x - a[0]) * dz - (z - a[2]) * dx;
    if (c > 0.0f) return 0;
  }
  return 1;
}

namespace {

// A ratio rounded to the nearest integer, halves away from zero, after
// clamping it in floating point to lo .. hi (NaN counts as 0), so that the
// conversion is always defined.
int round_clamped(double v, double lo, double hi) {
  if (std::isnan(v)) v = 0.0;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return (int)std::round(v);
}

// The end counts of the pavement pass stay well inside int however far a
// packed length runs past the strip: anything beyond the strip's ends acts
// alike.
constexpr double kCountLimit = 20000.0;
// A strip of at most 10,000 segments (300 km at 30 m): each cross-section
// costs two terrain queries.
constexpr double kMaxSegments = 10000.0;

// The two lengths packed in a row's disp or blast field, in feet: the whole
// part (toward zero) for the row's own end, the fraction x 10000, as the
// float gives it, for the far end. A field that is not finite holds 0; a
// whole part beyond a million feet is held there.
void unpack_ft(float packed, float* own_ft, float* far_ft) {
  *own_ft = *far_ft = 0.0f;
  if (!std::isfinite(packed)) return;
  if (packed > 1.0e6f) packed = 1.0e6f;
  if (packed < -1.0e6f) packed = -1.0e6f;
  const float whole = std::trunc(packed);
  *own_ft           = whole;
  *far_ft           = (packed - whole) * 10000.0f;
}

// A row's end lengths in metres: the displaced threshold and the blast pad
// at its own end and at the far end, from its disp and blast fields.
struct end_lengths {
  float disp, dispr, blas, blasr;
};
end_lengths end_lengths_mtrs(const vec_rwy_struct& row) {
  end_lengths e;
  unpack_ft(row.disp, &e.disp, &e.dispr);
  unpack_ft(row.blast, &e.blas, &e.blasr);
  e.disp *= con.fttomtrs;
  e.dispr *= con.fttomtrs;
  e.blas *= con.fttomtrs;
  e.blasr *= con.fttomtrs;
  return e;
}

// The paint of a surface letter, first pass; 'end' for the first and last
// quad of the blended surfaces.
uint16_t surface_code(uint8_t surf, bool end) {
  switch (surf) {
    case 'q': return 107;
    case 'r': return 108;
    case 's': return end ? 123 : 115;
    case 't': return end ? 124 : 116;
    case 'u': return end ? 125 : 117;
    case 'v': return end ? 126 : 118;
    case 'w': return 119;
    case 'x': return 120;
    case 'y': return 121;
    case 'z': return 122;
    case 'i': return 105;
    case 'j': return 106;
    case 128: return 128;
    default: return 0;  // the airport reader makes no other letter
  }
}

// One designator character's share of the runway number.
int designator_digit(char c) {
  if (c == '+') return 1;
  if (c == '-') return -1;
  if (chr_is_int(c)) return c - '0';
  return 0;
}

int wrap_1_36(int n) {
  while (n < 1) n += 36;
  while (n > 36) n -= 36;
  return n;
}

// Marking segment base codes (asphalt; concrete adds 1).
enum : int {
  TEX_BLAST = 1,
  TEX_DISP_OUTER = 3,
  TEX_DISP_MID = 5,
  TEX_DISP_NEXT = 7,
  TEX_THR_VISUAL = 9,
  TEX_THR_NARROW = 11,
  TEX_THR_WIDE = 13,
  TEX_LETTER_L = 15,
  TEX_LETTER_C = 17,
  TEX_LETTER_R = 19,
  TEX_LETTER_NONE = 21,
  TEX_SEMI = 95,
  TEX_FDMK = 97,
  TEX_TDZ45 = 99,
  TEX_TDZ23 = 101,
  TEX_TDZ1 = 103,
  TEX_LINE = 113,
};

constexpr int NO_SEGMENT = -999;

// The marking plan of one row: the segment index of each marking at the
// own end and its twin at the far end (NO_SEGMENT: none).
struct marking_plan {
  int thr0 = NO_SEGMENT, thr1 = NO_SEGMENT, thr2 = NO_SEGMENT, lcrx = NO_SEGMENT, rnum = NO_SEGMENT;
  int semi = NO_SEGMENT, fdmk = NO_SEGMENT, tdz1 = NO_SEGMENT, tdz2 = NO_SEGMENT, tdz3 = NO_SEGMENT;
  int tdz4 = NO_SEGMENT, tdz5 = NO_SEGMENT;
};

// ---------------------------------------------------------------------------
// [SECTION] Pavement pass
// ---------------------------------------------------------------------------

void build_pavement(int apt_wrl, int rwy_wrl) {
  vec_apt_struct& apt = vec_apt[(size_t)apt_wrl];
  vec_rwy_struct& row = apt.rwy[(size_t)rwy_wrl];
  const uint8_t   surf = row.surf_tex;

  // Markings only on paved runways.
  if (surf > 'r') row.markings = 0;
  if (row.num_str[0] == 'x') row.markings = 0;

  const int rwy_geo = (int)vec_rwy_geo.size();
  row.geo_ind       = rwy_geo;
  vec_rwy_geo.emplace_back();

  float corner[4][3];
  build_rwy_layout(apt_wrl, rwy_wrl, corner);

  // End lengths in metres.
  const auto [disp, dispr, blas, blasr] = end_lengths_mtrs(row);
  const int   tex_os  = surf == 'r' ? 1 : 0;
  const float tot_len = blas + row.len + blasr;

  // Segments about as long as the runway is wide; a zero width (an infinite
  // ratio) gives one.
  const float ratio = tot_len / row.width;
  int         smax  = std::isfinite(ratio) ? round_clamped(ratio, 1.0, kMaxSegments) : 1;
  if (smax < 1) smax = 1;
  const double sm     = (double)smax;
  int          blasS  = round_clamped(sm * blas / tot_len, -kCountLimit, kCountLimit);
  int          blasSR = round_clamped(sm * blasr / tot_len, -kCountLimit, kCountLimit);
  if (blas > 0.0f && blasS == 0) blasS = 1;
  if (blasr > 0.0f && blasSR == 0) blasSR = 1;
  int dispS  = round_clamped(sm * (blas + disp) / tot_len, -kCountLimit, kCountLimit);
  int dispSR = round_clamped(sm * (blasr + dispr) / tot_len, -kCountLimit, kCountLimit);
  if (disp > 0.0f && dispS == blasS) dispS = blasS + 1;
  if (dispr > 0.0f && dispSR == blasSR) dispSR = blasSR + 1;

  const bool is_rwy = row.num_str[0] != 'x' && row.num_str[0] != 'H';
  const bool a_blnd = surf == 's' || surf == 't' || surf == 'u' || surf == 'v' || surf == 'y' || surf == 'z';
  if ((is_rwy || a_blnd) && smax < 3) smax = 3;
  const float sflt_max = (float)smax;
  if (row.markings == 2 || row.markings == 3) smax += 4;
  if (row.markings == 1) smax += 3;

  // Runway numbers of the two ends.
  const int num_  = wrap_1_36(10 * designator_digit(row.num_str[0]) + designator_digit(row.num_str[1]));
  const int numR  = wrap_1_36(num_ + 18);
  const char side = row.num_str[2];

  // Marking plan: offset k from the own threshold is segment dispS + k, its
  // far twin smax - 1 - dispSR - k.
  marking_plan P, R;
  auto         mark = [&](int& own, int& far, int k) {
    own = dispS + k;
    far = smax - 1 - dispSR - k;
  };
  const int m = row.markings;
  if (m >= 1 && m <= 3) {
    if (m == 1) mark(P.thr0, R.thr0, 0);
    if (m == 2) mark(P.thr1, R.thr1, 0);
    if (m == 3) {
      if (row.width <= 40.0f)
        mark(P.thr1, R.thr1, 0);
      else
        mark(P.thr2, R.thr2, 0);
    }
    mark(P.lcrx, R.lcrx, 1);
    mark(P.rnum, R.rnum, 2);
    if (m >= 2) {
      mark(P.semi, R.semi, 3);
      mark(P.fdmk, R.fdmk, 6);
    }
    if (m == 3) {
      mark(P.tdz1, R.tdz1, 4);
      mark(P.tdz2, R.tdz2, 8);
      mark(P.tdz3, R.tdz3, 10);
      mark(P.tdz4, R.tdz4, 12);
      mark(P.tdz5, R.tdz5, 14);
    }
  }

  std::vector<vec_rwy_pol_struct>& pols = vec_rwy_geo[(size_t)rwy_geo].vec_rwy_pol;
  pols.assign((size_t)smax + 1, vec_rwy_pol_struct{});
  float sflt = 0.0f;
  for (int s = 0; s <= smax; ++s) {
    vec_rwy_pol_struct& pol = pols[(size_t)s];

    // Position between the near and far corners, then the height of the
    // scenery (or of the airport's elevation surface where that is higher
    // and the airports are flattened).
    for (int sd = 0; sd < 2; ++sd) {
      float* p = pol.xyz[sd];
      for (int c = 0; c < 3; ++c) p[c] = extrap(0.0f, corner[sd][c], sflt_max, corner[sd + 2][c], sflt);
      const float y_terrain = return_terrain_y(p[0], p[2], TERRAIN_SLOT_SCENERY);
      if (!stg.flat_airports) {
        p[1] = y_terrain;
      } else {
        double lat, lon, ele;
        xdob_latlonel_with_xyz(&lat, &lon, &ele, p[0], apt.ele_mtrs, p[2]);
        float fx, fy, fz;
        xyz_with_latlonel(&fx, &fy, &fz, lat, lon, apt.ele_mtrs);
        p[1] = y_terrain > fy ? y_terrain : fy;
      }
    }

    // The letter and number segments are a quarter, the half segment a
    // half of a plain one.
    if (s == P.rnum || s == R.rnum || s == P.lcrx || s == R.lcrx)
      sflt += 0.25f;
    else if (s == P.semi || s == R.semi)
      sflt += 0.5f;
    else
      sflt += 1.0f;

    pol.tex = surface_code(surf, s == 0 || s == smax - 1);
    if (row.markings == 0) continue;
    int base;
    if (s < blasS || s >= smax - blasSR)
      base = TEX_BLAST;
    else if (s < dispS || s >= smax - dispSR)
      base = TEX_DISP_MID;
    else if (s == P.thr0 || s == R.thr0)
      base = TEX_THR_VISUAL;
    else if (s == P.thr1 || s == R.thr1)
      base = TEX_THR_NARROW;
    else if (s == P.thr2 || s == R.thr2)
      base = TEX_THR_WIDE;
    else if (s == P.lcrx)
      base = side == 'L'   ? TEX_LETTER_L
             : side == 'C' ? TEX_LETTER_C
             : side == 'R' ? TEX_LETTER_R
             : side == 'x' ? TEX_LETTER_NONE
                           : TEX_LINE;
    else if (s == R.lcrx)  // the far end shows the opposite side
      base = side == 'L'   ? TEX_LETTER_R
             : side == 'C' ? TEX_LETTER_C
             : side == 'R' ? TEX_LETTER_L
             : side == 'x' ? TEX_LETTER_NONE
                           : TEX_LINE;
    else if (s == P.rnum)
      base = 21 + 2 * num_;
    else if (s == R.rnum)
      base = 21 + 2 * numR;
    else if (s == P.semi || s == R.semi)
      base = TEX_SEMI;
    else if (s == P.fdmk || s == R.fdmk)
      base = TEX_FDMK;
    else if (s == P.tdz1 || s == R.tdz1)
      base = TEX_TDZ1;
    else if (s == P.tdz2 || s == R.tdz2 || s == P.tdz3 || s == R.tdz3)
      base = TEX_TDZ23;
    else if (s == P.tdz4 || s == R.tdz4 || s == P.tdz5 || s == R.tdz5)
      base = TEX_TDZ45;
    else
      base = TEX_LINE;
    pol.tex = (uint16_t)(base + tex_os);
  }

  // Displaced areas: the outermost segment, the middle ones and the one
  // next to the threshold, seen from either end.
  const int h   = smax / 2;
  auto      tex = [&](int s) { return (int)pols[(size_t)s].tex; };
  for (int s = 0; s <= smax; ++s) {
    if (tex(s) != tex_os + TEX_DISP_MID) continue;
    uint16_t& t = pols[(size_t)s].tex;
    if (s == 0 || (s > 0 && s < h && tex(s - 1) == tex_os + TEX_BLAST) ||
        (s > h && s < smax && tex(s + 1) == tex_os + TEX_BLAST))
      t = (uint16_t)(tex_os + TEX_DISP_OUTER);
    if (s < h && tex(s + 1) != tex_os + TEX_DISP_MID && tex(s + 1) != tex_os + TEX_DISP_NEXT)
      t = (uint16_t)(tex_os + TEX_DISP_NEXT);
    if (s > h && tex(s - 1) != tex_os + TEX_DISP_MID && tex(s - 1) != tex_os + TEX_DISP_NEXT)
      t = (uint16_t)(tex_os + TEX_DISP_NEXT);
  }

  // Normals: along the right edge, crossed with the way to the left edge.
  for (int s = 0; s <= smax; ++s) {
    const int    a  = s < smax - 1 ? s : smax - 1;
    const float* ra = pols[(size_t)a].xyz[1];
    const float* rb = pols[(size_t)a + 1].xyz[1];
    const float* la = pols[(size_t)a].xyz[0];
    const float  A[3] = {rb[0] - ra[0], rb[1] - ra[1], rb[2] - ra[2]};
    const float  B[3] = {la[0] - ra[0], la[1] - ra[1], la[2] - ra[2]};
    const float  n[3] = {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
    const float  l    = pythag(n[0], n[1], n[2]);
    float*       nrm  = pols[(size_t)s].nrm;
    if (l == 0.0f) {
      nrm[0] = 0.0f, nrm[1] = 1.0f, nrm[2] = 0.0f;
    } else {
      const float inv = 1.0f / l;
      for (int c = 0; c < 3; ++c) nrm[c] = n[c] * inv;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Light pass
// ---------------------------------------------------------------------------

struct xz {
  float x, z;
};
inline xz operator+(xz a, xz b) { return {a.x + b.x, a.z + b.z}; }
inline xz operator-(xz a, xz b) { return {a.x - b.x, a.z - b.z}; }
inline xz operator*(float k, xz a) { return {k * a.x, k * a.z}; }
inline xz operator-(xz a) { return {-a.x, -a.z}; }
// The point at fraction t of the line a..b.
inline xz along(xz a, xz b, float t) { return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t}; }
inline xz extrap_xz(float x1, xz a, float x2, xz b, float x) {
  return {extrap(x1, a.x, x2, b.x, x), extrap(x1, a.z, x2, b.z, x)};
}

// The light index where a zone starts: L x part / len, truncated. On a
// runway near the float range L x part overflows; the quotient then comes
// from doubles (it never exceeds L).
int zone_index(float Lf, float part, float len) {
  float v = Lf * part / len;
  if (!std::isfinite(v)) v = (float)((double)Lf * (double)part / (double)len);
  if (!(v > -1.0f)) v = -1.0f;  // NaN too
  if (v > Lf + 1.0f) v = Lf + 1.0f;
  return (int)v;
}

// Palette indices of the light kinds.
enum : int {
  LIT_END_BAR = 52,  // runway-end bar, red approach side rows
  LIT_CAUTION = 58,
  LIT_BLUE = 65,
  LIT_VASI_NEAR = 76,
  LIT_VASI_FAR = 77,
  LIT_PAPI_1 = 78,  // 78 .. 81 outer to inner unit
  LIT_RABBIT = 82,
  LIT_STROBE = 83,
  LIT_CENTRE = 84,
  LIT_CENTRE_RED = 85,
  LIT_EDGE = 86,
  LIT_APPROACH = 87,
  LIT_THRESHOLD = 88,
};

// The outline of another runway's strip (last left, last right, first
// right, first left) and the box around it, which turns most lights away
// before the quadrilateral test.
struct outline {
  const float* p[4];
  float        x_min, x_max, z_min, z_max;
};

// What the light pass of one runway needs: its light list, and the outlines
// of the airport's other strips for the crossing test.
struct light_sink {
  std::vector<vec_apt_lit_struct>* lits;
  const std::vector<outline>*      others;

  // A suppressible light standing on another runway's pavement is dropped.
  void emit(int code, xz p, float h, int dir, bool suppressible) const {
    if (suppressible)
      for (const outline& o : *others) {
        if (p.x < o.x_min || p.x > o.x_max || p.z < o.z_min || p.z > o.z_max) continue;
        if (inside_cw_reg_vecs(o.p[0], o.p[1], o.p[2], o.p[3], p.x, p.z)) return;
      }
    vec_apt_lit_struct l{};
    l.color  = (uint16_t)(code + dir);
    l.xyz[0] = p.x;
    l.xyz[1] = return_terrain_y(p.x, p.z, TERRAIN_SLOT_SCENERY) + h;
    l.xyz[2] = p.z;
    lits->push_back(l);
  }
};

void build_lights(int apt_wrl, int rwy_wrl, std::vector<outline>& others) {
  const vec_apt_struct& apt = vec_apt[(size_t)apt_wrl];
  const vec_rwy_struct& row = apt.rwy[(size_t)rwy_wrl];
  const int             geo = row.geo_ind;
  if (geo < 0 || (size_t)geo >= vec_rwy_geo.size()) return;
  const std::vector<vec_rwy_pol_struct>& pols = vec_rwy_geo[(size_t)geo].vec_rwy_pol;
  if (pols.empty()) return;

  int32_t gls[2], lit[2], app[2];
  code_to_lgts(gls, lit, app, row.i_code);

  const auto [disp, dispr, blas, blasr] = end_lengths_mtrs(row);
  const float len = disp + row.len + dispr;  // len_MIRL_mtrs
  // The zone formulas divide by the length: a runway without one has no
  // lights at all.
  if (!(len > 0.0f) || !std::isfinite(len)) return;
  const bool  is_taxi = row.num_str[0] == 'x';
  const float spacing = (len < 100.0f && !is_taxi) ? 3.0f : 30.0f;
  const int   L       = round_clamped(len / spacing, 3.0, 100.0);
  const int   W       = round_clamped(row.width / spacing, 3.0, 100.0);

  // The other strips of the airport, for the crossing test. (A box of NaN
  // turns nothing away: the test itself decides.)
  others.clear();
  for (const vec_rwy_struct& o : apt.rwy) {
    if (o.geo_ind == geo || o.geo_ind < 0 || (size_t)o.geo_ind >= vec_rwy_geo.size()) continue;
    const std::vector<vec_rwy_pol_struct>& op = vec_rwy_geo[(size_t)o.geo_ind].vec_rwy_pol;
    if (op.empty()) continue;
    outline ol{{op.back().xyz[0], op.back().xyz[1], op.front().xyz[1], op.front().xyz[0]}, 0, 0, 0, 0};
    ol.x_min = ol.x_max = ol.p[0][0];
    ol.z_min = ol.z_max = ol.p[0][2];
    for (const float* q : ol.p) {
      ol.x_min = q[0] < ol.x_min ? q[0] : ol.x_min;
      ol.x_max = q[0] > ol.x_max ? q[0] : ol.x_max;
      ol.z_min = q[2] < ol.z_min ? q[2] : ol.z_min;
      ol.z_max = q[2] > ol.z_max ? q[2] : ol.z_max;
    }
    if (!(ol.x_min <= ol.x_max && ol.z_min <= ol.z_max)) ol.x_min = ol.z_min = -INFINITY, ol.x_max = ol.z_max = INFINITY;
    others.push_back(ol);
  }
  std::vector<vec_apt_lit_struct>& lits = vec_rwy_geo[(size_t)geo].vec_apt_lit;
  // Room for every kind at this spacing, so that the list grows once.
  lits.reserve(4 * (size_t)L + 400);
  const light_sink out{&lits, &others};

  // The true heading as stored (the pavement's corners carry the grid
  // correction, the lights' offsets do not).
  const float psi  = row.psi_true * con.degtorad;
  const float sinp = std::sin(psi), cosp = std::cos(psi);
  const xz    f    = {sinp, -cosp};  // end 0's landing direction

  const xz PAVE3 = {pols.front().xyz[0][0], pols.front().xyz[0][2]};
  const xz PAVE2 = {pols.front().xyz[1][0], pols.front().xyz[1][2]};
  const xz PAVE0 = {pols.back().xyz[0][0], pols.back().xyz[0][2]};
  const xz PAVE1 = {pols.back().xyz[1][0], pols.back().xyz[1][2]};
  const xz frnt  = 0.5f * (PAVE3 + PAVE2);
  const xz back  = 0.5f * (PAVE0 + PAVE1);
  const xz xz_blas  = blas * f;
  const xz xz_blasr = -(blasr * f);
  const xz xz_disp  = xz_blas + disp * f;
  const xz xz_dispr = xz_blasr - dispr * f;

  // Blue perimeter, once per runway, seen from everywhere.
  if (lit[0] == 5 || lit[1] == 5) {
    for (int i = 0; i <= L; ++i) {
      const float t = (float)i / (float)L;
      out.emit(LIT_BLUE, along(PAVE3, PAVE0, t), 1.0f, 0, true);
      out.emit(LIT_BLUE, along(PAVE2, PAVE1, t), 1.0f, 0, true);
    }
    for (int i = 0; i <= W; ++i) {
      const float t = (float)i / (float)W;
      out.emit(LIT_BLUE, along(PAVE0, PAVE1, t), 1.0f, 0, true);
      out.emit(LIT_BLUE, along(PAVE3, PAVE2, t), 1.0f, 0, true);
    }
  }
  if (is_taxi) return;

  const xz left0 = PAVE3 + xz_blas, left1 = PAVE0 + xz_blasr;  // edge lines, runway end to runway end
  const xz right0 = PAVE2 + xz_blas, right1 = PAVE1 + xz_blasr;
  const xz centre0 = frnt + xz_blas, centre1 = back + xz_blasr;
  const xz thr[2][2] = {{PAVE3 + xz_disp, PAVE2 + xz_disp}, {PAVE0 + xz_dispr, PAVE1 + xz_dispr}};
  const float Lf = (float)L;

  for (int e = 0; e < 2; ++e) {
    const float sgn     = e == 0 ? 1.0f : -1.0f;
    const float sin_psi = sgn * sinp, cos_psi = sgn * cosp;
    const xz    fwd     = {sin_psi, -cos_psi};
    const xz    outward = -fwd;
    const xz    left    = {-cos_psi, -sin_psi};
    const xz    right   = -left;
    const int   dir     = e == 0 ? 1000 : 2000;

    // Edge lights, amber over the last 600 m (or the far half).
    if (lit[e] > 0) {
      const int c_switch = e == 0 ? zone_index(Lf, std::fmax(len * 0.5f, len - 600.0f), len)
                                  : zone_index(Lf, std::fmin(len * 0.5f, 600.0f), len);
      for (int i = 0; i <= L; ++i) {
        const float t    = (float)i / Lf;
        const bool  caut = e == 0 ? i > c_switch : i < c_switch;
        const int   k    = caut ? LIT_CAUTION : LIT_EDGE;
        out.emit(k, along(left0, left1, t), 1.0f, dir, true);
        out.emit(k, along(right0, right1, t), 1.0f, dir, true);
      }
    }

    // Centre line, alternating red over the last 1000 m, red over the last
    // 500 m (or quarter).
    if (lit[e] == 3 || lit[e] == 4) {
      const int c_altred = e == 0 ? zone_index(Lf, std::fmax(len * 0.5f, len - 1000.0f), len)
                                  : zone_index(Lf, std::fmin(len * 0.5f, 1000.0f), len);
      const int c_solred = e == 0 ? zone_index(Lf, std::fmax(0.75f * len, len - 500.0f), len)
                                  : zone_index(Lf, std::fmin(0.25f * len, 500.0f), len);
      for (int i = 1; i <= L - 1; ++i) {
        const bool alt = (i % 2 == 0) && (e == 0 ? i > c_altred : i < c_altred);
        const bool sol = e == 0 ? i > c_solred : i < c_solred;
        out.emit(alt || sol ? LIT_CENTRE_RED : LIT_CENTRE, along(centre0, centre1, (float)i / Lf), 0.5f, dir,
                 false);
      }
    }

    // Threshold and end bars: green 6 m before the landing threshold, red
    // 2 m beyond the far one; strobes at the green bar's outer ends.
    if ((lit[e] >= 2 && lit[e] <= 4) || (app[e] >= 1 && app[e] <= 4)) {
      const bool fill = app[e] >= 1 && app[e] <= 4;
      const xz   os   = 2.0f * outward;
      for (int b = 0; b < 2; ++b) {
        const xz  shift = os + (b == 0 ? -(4.0f * f) : 4.0f * f);
        const int k     = b == e ? LIT_THRESHOLD : LIT_END_BAR;
        for (int i = -2; i <= 13; ++i) {
          if (i >= 2 && i <= 9 && !fill) continue;
          const xz p = along(thr[b][0], thr[b][1], (float)i / 11.0f) + shift;
          out.emit(k, p, 1.0f, dir, false);
          if (b == e && (i == -2 || i == 13)) out.emit(LIT_STROBE, p, 1.0f, dir, true);
        }
      }
    }

    // Touchdown zone: six rows of 26, laid from the row's far end back
    // toward end 0's threshold, from end 1's threshold outward. A row stops
    // at 26 lights, however far p + 20 is from p in single precision.
    if (lit[e] == 4) {
      static const float lat_rat[6] = {-0.24f, -0.20f, -0.16f, 0.16f, 0.20f, 0.24f};
      const float        half       = len * 0.5f;
      for (float lr : lat_rat) {
        const xz    F  = along(thr[0][0], thr[0][1], lr + 0.5f);
        const xz    B  = along(thr[1][0], thr[1][1], lr + 0.5f);
        float       p  = e == 0 ? half - 510.0f : -half + 10.0f;
        const float hi = e == 0 ? half - 10.0f : -half + 510.0f;
        for (int n = 0; n < 26 && p <= hi; ++n, p += 20.0f)
          out.emit(LIT_CENTRE, extrap_xz(half, F, -half, B, p), 0.5f, dir, false);
      }
    }

    // Approach lights, in the frame of this runway end: a metres out, l
    // metres right of the landing direction.
    const xz origin = e == 0 ? centre0 : centre1;
    auto     A      = [&](float a, float l) { return origin + a * outward + l * right; };
    const int  ap          = app[e];
    const bool yellow      = ap >= 1 && ap != 5;
    const int  num_yellow  = ap >= 3 ? 40 : 20;
    const bool many_crosses = ap == 6 || ap == 7;
    if (yellow) {
      for (int i = 0; i <= num_yellow; ++i) {
        out.emit(LIT_APPROACH, extrap_xz(0.0f, A(25, -2.5f), 11.0f, A(300, -2.5f), (float)i), 2.0f, dir, true);
        out.emit(LIT_APPROACH, extrap_xz(0.0f, A(25, 2.5f), 11.0f, A(300, 2.5f), (float)i), 2.0f, dir, true);
      }
      if (many_crosses)
        for (int i = 24; i <= num_yellow; ++i) {
          out.emit(LIT_APPROACH, extrap_xz(0.0f, A(25, -7.5f), 11.0f, A(300, -7.5f), (float)i), 2.0f, dir, true);
          out.emit(LIT_APPROACH, extrap_xz(0.0f, A(25, 7.5f), 11.0f, A(300, 7.5f), (float)i), 2.0f, dir, true);
        }
      // Crossbars at a metres: i from lo to hi, the centre gap skipped.
      auto crossbar = [&](float a, int lo, int hi, int gap_lo, int gap_hi) {
        for (int i = lo; i <= hi; ++i) {
          if (i >= gap_lo && i <= gap_hi) continue;
          out.emit(LIT_APPROACH, extrap_xz(0.0f, A(a, -2.5f), 1.0f, A(a, 2.5f), (float)i), 2.0f, dir, true);
        }
      };
      if (many_crosses) crossbar(150, -2, 3, 0, 1);
      crossbar(300, -4, 5, 0, 1);
      if (many_crosses) {
        crossbar(450, -4, 5, 0, 1);
        crossbar(600, -8, 9, -3, 4);
        crossbar(750, -8, 9, -3, 4);
      }
    }
    if (ap == 4 || ap == 7)
      for (int i = 0; i <= 10; ++i) {
        const float a = 25.0f + 25.0f * (float)i;
        for (float l : {-17.5f, -12.5f, 12.5f, 17.5f}) out.emit(LIT_END_BAR, A(a, l), 2.0f, dir, true);
      }

    // Glide-slope indicator, left of the landing direction past the
    // threshold.
    const xz base = e == 0 ? PAVE3 + xz_disp : PAVE1 + xz_dispr;
    auto     G    = [&](float a, float l) { return base + a * fwd + l * left; };
    switch (gls[e]) {
      case 1:
        out.emit(LIT_VASI_NEAR, G(100, 20), 2.0f, dir, false);
        out.emit(LIT_VASI_NEAR, G(100, 18), 2.0f, dir, false);
        out.emit(LIT_VASI_FAR, G(250, 20), 2.0f, dir, false);
        out.emit(LIT_VASI_FAR, G(250, 18), 2.0f, dir, false);
        break;
      case 2:
        for (int u = 0; u < 4; ++u) out.emit(LIT_PAPI_1 + u, G(200, 34.0f - 8.0f * (float)u), 2.0f, dir, false);
        break;
      case 3:
        out.emit(LIT_STROBE, G(200, 240), 2.0f, dir, false);
        for (int u = 0; u < 4; ++u) out.emit(LIT_PAPI_1 + u, G(200, 200.0f - 40.0f * (float)u), 2.0f, dir, false);
        out.emit(LIT_STROBE, G(200, 40), 2.0f, dir, false);
        break;
      default: break;
    }

    // One sequenced flasher, 500 m out for approach kind 5, else 1000 m.
    if (ap >= 1 && ap <= 7) out.emit(LIT_RABBIT, A(ap == 5 ? 500.0f : 1000.0f, 0.0f), 2.0f, dir, true);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] UTIL_build_runways
// ---------------------------------------------------------------------------

void UTIL_build_runways(int apt_wrl) {
  if (apt_wrl < 0 || (size_t)apt_wrl >= vec_apt.size()) return;
  const int rows = (int)vec_apt[(size_t)apt_wrl].rwy.size();
  // Every strip first: the lights of one runway look at the others'.
  for (int r = 0; r < rows; ++r) build_pavement(apt_wrl, r);
  std::vector<outline> others;  // reused across the rows
  for (int r = 0; r < rows; ++r) build_lights(apt_wrl, r, others);
}
