// pln_build_geo.cpp -- the drawable model of one aircraft slot, built from its design when the
// aircraft loads: wing and blade points with their control hinges, unit normals, paint
// coordinates, the aircraft's textures and its shadow image.
// Runs: main thread, once per aircraft load (load_plane_geo); control_crat also in the flight
// model's sub-steps.
// Reads: veh[p] (design), flt[p].wing (present sweep and dihedral), afl (thickness), mnw.tex_res.
// Writes: veh[p].wing[].co_xyz / ca_xyz, veh[p].part[] and wpn[].part geo_xyz (wings only),
// nrm_xyz and st; has_litemap_tex_1/2, old_cus_layers, size_x, size_z, size_tot; texture slots
// 278 + p, 307-310, 319, 355-361, 362 + 4p ... 365 + 4p, 406 + 24p + a; scratch_array.
//
// [SECTION] index
//   Helpers                   pythag, fltmax3, tex_p_en, control_crat
//   Wing and blade surfaces   build_wing
//   Normals                   build_normals
//   Paint coordinates         map_wing, map_body
//   Textures                  load_aircraft_textures
//   Shadow image              build_shadow
//   The build                 load_plane_geo

#include "models/pln_build_geo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_WPN.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"
#include "render/hl_world_tex_table.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// ===========================================================================
// [SECTION] Helpers
// ===========================================================================

float pythag(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

float fltmax3(float a, float b, float c) { return std::max(std::max(a, b), c); }

int tex_p_en(int lit, int t, int p) { return 362 + lit + 2 * t + 4 * p; }

// The wing chord at span position x (elements from the root): linear from
// Croot at 0 to Ctip at els; the mean of the two for a wing of no elements.
static float wing_chord(const veh_wing_struct& w, float x) {
  if (w.els == 0) return (w.Croot + w.Ctip) * 0.5f;
  return w.Croot + (w.Ctip - w.Croot) * x / (float)w.els;
}

// Each control's extent on the wing and its chord ratios at the two ends.
struct crat_row {
  int   code;
  float veh_wing_struct::*elR;
  float veh_wing_struct::*elT;
  float veh_stored_struct::*cratR;
  float veh_stored_struct::*cratT;
};
static const crat_row crat_rows[] = {
    {1, &veh_wing_struct::ail1_elR, &veh_wing_struct::ail1_elT, &veh_stored_struct::ail1_cratR,
     &veh_stored_struct::ail1_cratT},
    {2, &veh_wing_struct::ail2_elR, &veh_wing_struct::ail2_elT, &veh_stored_struct::ail2_cratR,
     &veh_stored_struct::ail2_cratT},
    {3, &veh_wing_struct::spo1_elR, &veh_wing_struct::spo1_elT, &veh_stored_struct::spo1_cratR,
     &veh_stored_struct::spo1_cratT},
    {4, &veh_wing_struct::spo2_elR, &veh_wing_struct::spo2_elT, &veh_stored_struct::spo2_cratR,
     &veh_stored_struct::spo2_cratT},
    {5, &veh_wing_struct::yawb_elR, &veh_wing_struct::yawb_elT, &veh_stored_struct::yawb_cratR,
     &veh_stored_struct::yawb_cratT},
    {6, &veh_wing_struct::elv1_elR, &veh_wing_struct::elv1_elT, &veh_stored_struct::elv1_cratR,
     &veh_stored_struct::elv1_cratT},
    {7, &veh_wing_struct::rud1_elR, &veh_wing_struct::rud1_elT, &veh_stored_struct::rud1_cratR,
     &veh_stored_struct::rud1_cratT},
    {8, &veh_wing_struct::rud2_elR, &veh_wing_struct::rud2_elT, &veh_stored_struct::rud2_cratR,
     &veh_stored_struct::rud2_cratT},
    {9, &veh_wing_struct::fla1_elR, &veh_wing_struct::fla1_elT, &veh_stored_struct::fla1_cratR,
     &veh_stored_struct::fla1_cratT},
    {10, &veh_wing_struct::fla2_elR, &veh_wing_struct::fla2_elT, &veh_stored_struct::fla2_cratR,
     &veh_stored_struct::fla2_cratT},
    {12, &veh_wing_struct::sbrk_elR, &veh_wing_struct::sbrk_elT, &veh_stored_struct::sbrk_cratR,
     &veh_stored_struct::sbrk_cratT},
    {24, &veh_wing_struct::elv2_elR, &veh_wing_struct::elv2_elT, &veh_stored_struct::elv2_cratR,
     &veh_stored_struct::elv2_cratT},
};
static_assert(std::size(crat_rows) == 12, "twelve control codes");

float control_crat(int p, int en, float el, int control) {
  const veh_struct&      v   = veh[p];
  const veh_wing_struct& w   = v.wing[en];
  const crat_row*        row = nullptr;
  for (const crat_row& r : crat_rows)
    if (r.code == control) row = &r;
  if (!row) return 0.0f;
  const float elR = w.*row->elR, elT = w.*row->elT;
  const float cR    = wing_chord(w, elR) * (v.*row->cratR);
  const float cT    = wing_chord(w, elT) * (v.*row->cratT);
  const float c     = elR == elT ? (cR + cT) * 0.5f : cR + (cT - cR) * (el - elR) / (elT - elR);
  const float chord = wing_chord(w, el);
  if (chord == 0.0f) return 0.0f;  // no wing there to take a share of
  return c / chord;
}

namespace {

// The part kinds of the index 0 to 94: what builds their points, how their
// normals look around the section and how they are painted.
bool is_blade(int en) { return en < 8; }
bool is_wing_or_blade(int en) { return en < 56; }

// Present parts, by the presence tests every drawing step uses (a failed
// part is absent).
bool part_present(int p, int en) { return en < 56 ? has_this_wing(p, en) != 0 : has_this_body(p, en) != 0; }

// Stations and points of a part record, held to its arrays.
int sdim_of(const veh_part_struct& b) { return intlim(b.s_dim, 0, VEH_SECTIONS); }
int rdim_of(const veh_part_struct& b) { return intlim(b.r_dim, 0, VEH_SECT_PTS); }
int els_of(const veh_wing_struct& w) { return intlim(w.els, 0, VEH_ELS); }

// The name the build-up log gives a part slot (the interface's part names),
// with its index.
std::string part_label(int en) {
  const std::string& name = stl.text[(size_t)(1200 + en)];
  return "part " + std::to_string(en) + (name.empty() ? std::string() : " (" + name + ")");
}

// A body needs two stations for its neighbours along it: with one, the
// clamp to 1 ... s_dim - 2 would read station -1. Such a body is left out
// of every later step and says so once per build.
bool body_usable(int p, int en, const veh_part_struct& b) {
  if (sdim_of(b) >= 2) return true;
  cyc << "load_plane_geo: " << part_label(en) << " of aircraft " << p << " has " << b.s_dim
      << " stations (s_dim); it needs 2 and gets no normals, paint or shadow\n";
  return false;
}

// The letters of the sixteen places that ask for a spanwise base point, one
// table for the surfaces, the paint mapping and the shadow (places 1 to 16).
constexpr char AXIS_LETTERS[] = "XYZXYZZZZZXZZXZZ";
static_assert(sizeof(AXIS_LETTERS) - 1 == 16, "sixteen places");
enum : int {
  PL_IN_X = 0, PL_IN_Y, PL_IN_Z, PL_OUT_X, PL_OUT_Y, PL_OUT_Z,
  PL_MAP_LE_ROOT, PL_MAP_LE_TIP, PL_MAP_TE_ROOT, PL_MAP_TE_TIP,
  PL_SH_ROOT_X, PL_SH_ROOT_LE, PL_SH_ROOT_TE, PL_SH_TIP_X, PL_SH_TIP_LE, PL_SH_TIP_TE,
};

// The base point of wing slot en at span position e for the letter of place 'place'.
float base_at(int p, int en, float e, int place) { return get_el_base_loc(p, en, e, AXIS_LETTERS[place]); }

// Leading and trailing edge lie a quarter chord ahead of and three quarters behind the base line.
constexpr float LE_OF_CHORD = -0.25f;
constexpr float TE_OF_CHORD = 0.75f;

// ===========================================================================
// [SECTION] Wing and blade surfaces
// ===========================================================================

// The section outline: chordwise x aft of the quarter chord (fraction of the chord) and y
// (fraction of the thickness). Points 5 and 8 are the hinge and are set per edge.
struct sec_pt {
  float x, y;
};
constexpr sec_pt SECTION[14] = {
    {-0.25f, 0.0f}, {-0.22f, 0.2f}, {-0.15f, 0.4f},  {0.0f, 0.5f},   {0.2f, 0.5f},    {0.5f, 0.0f},  {0.75f, 0.0f},
    {0.75f, 0.0f},  {0.5f, 0.0f},   {0.2f, -0.5f},   {0.0f, -0.5f},  {-0.15f, -0.4f}, {-0.22f, -0.2f}, {-0.25f, 0.0f},
};
constexpr int SEC_PTS     = 14;
constexpr int HINGE_UPPER = 5;
constexpr int HINGE_LOWER = 8;
// Without a control surface the hinge sits at half the chord aft of the quarter chord.
constexpr float HINGE_X_PLAIN = 0.5f;
// The thick part ends at 0.2 and the section tapers straight to the trailing edge at 0.75.
constexpr float THICK_END_X = 0.2f;
constexpr float TAPER_LEN_X = 0.55f;

// The controls that put the hinge line, in the order they are tested: a later one wins.
struct hinge_ctl {
  int32_t (veh_wing_struct::*flags)[VEH_ELS];
  int                       code;
};
constexpr hinge_ctl HINGE_CTLS[] = {
    {&veh_wing_struct::ail1, 1}, {&veh_wing_struct::ail2, 2}, {&veh_wing_struct::elv1, 6},
    {&veh_wing_struct::elv2, 24}, {&veh_wing_struct::rud1, 7}, {&veh_wing_struct::rud2, 8},
    {&veh_wing_struct::fla1, 9}, {&veh_wing_struct::fla2, 10},
};
static_assert(std::size(HINGE_CTLS) == 8, "eight hinge controls");

// Flap types 0 and 5 turn about a hinge in the section; the others drop below it.
bool flap_hinge_lowered(int32_t type) { return type != 0 && type != 5; }

// The two edge values of a per-element quantity: each inner edge takes the mean of its two
// elements, the root and the tip edge continue the trend of their neighbour.
void edge_values(const float* per_el, int k, int els, float* at_in, float* at_out) {
  const int   last  = std::max(els - 1, 0);
  const float mid   = per_el[k];
  const float lo    = per_el[intlim(k - 1, 0, last)];
  const float hi    = per_el[intlim(k + 1, 0, last)];
  float       below = lo - mid, above = hi - mid;
  if (k == 0) below = -above;
  if (k == els - 1) above = -below;
  *at_in  = mid + below / 2.0f;
  *at_out = mid + above / 2.0f;
}

// Points and hinge axes of wing or blade en.
void build_wing(int p, int en) {
  veh_struct&            v   = veh[p];
  veh_wing_struct&       w   = v.wing[(size_t)en];
  veh_part_struct&       b   = v.part[(size_t)en];
  const afl_struct&      afl = v.afl[(size_t)en];
  const int              els = els_of(w);
  const int              n_k = std::min(sdim_of(b) / 2, VEH_ELS);
  const int              n_r = std::min(rdim_of(b), SEC_PTS);
  const bool             blade = is_blade(en);
  const float            dihed = w.dihed1 * w.lat_sign * con.degtorad;
  const float            sin_d = std::sin(dihed), cos_d = std::cos(dihed);
  const veh_engn_struct& eng   = v.engn[(size_t)(en & 7)];

  // Chord and thickness at span position e; the means of their two ends without elements.
  const float h_root = w.Croot * afl.t_rat[0], h_tip = w.Ctip * afl.t_rat[1];
  auto        chord_at = [&](float e) { return wing_chord(w, e); };
  auto        thick_at = [&](float e) {
    return els == 0 ? (h_root + h_tip) * 0.5f : h_root + (h_tip - h_root) * e / (float)els;
  };

  for (int k = 0; k < n_k; ++k) {
    // Hinge x at the two edges, from the last control in the list that the element carries.
    float hx_in = HINGE_X_PLAIN, hx_out = HINGE_X_PLAIN;
    for (const hinge_ctl& c : HINGE_CTLS)
      if ((w.*c.flags)[k]) {
        hx_in  = TE_OF_CHORD - control_crat(p, en, (float)k, c.code);
        hx_out = TE_OF_CHORD - control_crat(p, en, (float)(k + 1), c.code);
      }

    float angin1, angin2;
    edge_values(w.incidence, k, els, &angin1, &angin2);
    float sweep1 = 0.0f, sweep2 = 0.0f;
    if (blade) {
      angin1 *= eng.prop_dir;
      angin2 *= eng.prop_dir;
      edge_values(eng.bladesweep, k, els, &sweep1, &sweep2);
    }

    for (int edge = 0; edge < 2; ++edge) {
      const float e     = (float)(k + edge);
      const float chord = chord_at(e), thick = thick_at(e);
      const float a     = (edge ? angin2 : angin1) * con.degtorad;
      const float sg    = (edge ? sweep2 : sweep1) * con.degtorad;
      const float hx    = edge ? hx_out : hx_in;
      const float bx    = base_at(p, en, e, edge ? PL_OUT_X : PL_IN_X);
      const float by    = base_at(p, en, e, edge ? PL_OUT_Y : PL_IN_Y);
      const float bz    = base_at(p, en, e, edge ? PL_OUT_Z : PL_IN_Z);
      const float sa = std::sin(a), ca = std::cos(a), ss = std::sin(sg), cs = std::cos(sg);
      for (int r = 0; r < n_r; ++r) {
        float sx = SECTION[r].x, sy = SECTION[r].y;
        if (r == HINGE_UPPER || r == HINGE_LOWER) {
          sx = hx;
          sy = 0.5f * (1.0f - (hx - THICK_END_X) / TAPER_LEN_X) * (r == HINGE_UPPER ? 1.0f : -1.0f);
        }
        const float x = sx * chord, y = sy * thick;
        // Positive incidence raises the leading edge.
        const float zt = x * ca + y * sa;
        const float yt = y * ca - x * sa;
        float*      g  = b.geo_xyz[2 * k + edge][r];
        g[0]           = bx - zt * ss - yt * sin_d;
        g[1]           = by + yt * cos_d;
        g[2]           = bz + zt * cs;
      }
    }

    // The hinge axis through the middle of the hinge points of both stations.
    if (n_r <= HINGE_LOWER) continue;
    const bool lowered = (w.fla1[k] && flap_hinge_lowered(v.fla1_type)) ||
                         (w.fla2[k] && flap_hinge_lowered(v.fla2_type));
    for (int s = 2 * k; s <= 2 * k + 1; ++s) {
      const float* hu = b.geo_xyz[s][HINGE_UPPER];
      const float* hl = b.geo_xyz[s][HINGE_LOWER];
      for (int i = 0; i < 3; ++i) {
        w.co_xyz[s][i] = (hu[i] + hl[i]) * 0.5f;
        // A lowered hinge: one and a half hinge thicknesses below the lower hinge point.
        if (lowered) w.co_xyz[s][i] -= 2.0f * (hu[i] - hl[i]);
      }
    }
    // The axis direction per unit of span; a wing of no length keeps the plain difference.
    const float per_len = w.semilen_SEG != 0.0f ? (float)w.els / w.semilen_SEG : 1.0f;
    for (int i = 0; i < 3; ++i) w.ca_xyz[2 * k][i] = (w.co_xyz[2 * k + 1][i] - w.co_xyz[2 * k][i]) * per_len;
  }
}

// ===========================================================================
// [SECTION] Normals
// ===========================================================================

// Normals of one part. Wings and blades look at the next point around the section (the last of
// each half looks back); bodies and weapons at both neighbours, the section taken as closed.
void build_normals(veh_part_struct& b, bool wing, float rfac) {
  const int sdim = sdim_of(b), rdim = rdim_of(b), rsem = rdim / 2;
  for (int s = 0; s < sdim; ++s)
    for (int r = 0; r < rdim; ++r) {
      const int s_lo = intlim(s - 1, 0, sdim - 1), s_hi = intlim(s + 1, 0, sdim - 1);
      int       s_lo_xy = s_lo, s_hi_xy = s_hi;
      int       r_lo, r_hi;
      if (wing) {
        r_lo = intlim(r, 0, rdim - 1);
        r_hi = intlim(r + 1, 0, rdim - 1);
        if (r == rsem - 1) r_lo = rsem - 2, r_hi = rsem - 1;
        if (r == rdim - 1) r_lo = rdim - 2, r_hi = rdim - 1;
      } else {
        // The first and last stations are left out for x and y.
        s_lo_xy = intlim(s - 1, 1, sdim - 2);
        s_hi_xy = intlim(s + 1, 1, sdim - 2);
        r_lo    = intlim(r - 1, 0, rdim - 1);
        r_hi    = intlim(r + 1, 0, rdim - 1);
        if (r == rsem - 1) r_hi++;
        if (r == rsem) r_lo--;
        if (r == 0) r_lo = rdim - 2;
        if (r == rdim - 1) r_hi = 1;
      }
      // Sections too small for these rules (a design of one or two points) stay inside the record.
      r_lo = intlim(r_lo, 0, rdim - 1);
      r_hi = intlim(r_hi, 0, rdim - 1);

      const auto& P = b.geo_xyz;
      const float A[3] = {P[s_hi_xy][r_lo][0] - P[s_lo_xy][r_lo][0], P[s_hi_xy][r_lo][1] - P[s_lo_xy][r_lo][1],
                          P[s_hi][r_lo][2] - P[s_lo][r_lo][2]};
      const float B[3] = {(P[s_lo_xy][r_hi][0] - P[s_lo_xy][r_lo][0]) * rfac,
                          (P[s_lo_xy][r_hi][1] - P[s_lo_xy][r_lo][1]) * rfac,
                          (P[s_lo][r_hi][2] - P[s_lo][r_lo][2]) * rfac};
      const float n[3] = {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
      const float len  = pythag(n[0], n[1], n[2]);
      float*      out  = b.nrm_xyz[s][r];
      if (len == 0.0f) {
        out[0] = 0.0f, out[1] = 1.0f, out[2] = 0.0f;  // a point of no extent: straight up
      } else {
        out[0] = n[0] / len, out[1] = n[1] / len, out[2] = n[2] / len;
      }
    }
}

// ===========================================================================
// [SECTION] Paint coordinates
// ===========================================================================

// y1 + (y2 - y1) (x - x1) / (x2 - x1), unclamped; the mean of the two ends when x1 equals x2.
float interp(float x1, float y1, float x2, float y2, float x) {
  if (x1 == x2) return (y1 + y2) * 0.5f;
  return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

// A share of a range that has no length: the middle, as interp gives for equal ends.
float share(float num, float den) { return den == 0.0f ? 0.5f : num / den; }

// Wings and blades: a planform seen from above, chord along s and span along t.
void map_wing(int p, int en, veh_part_struct& b) {
  const veh_wing_struct& w    = veh[p].wing[(size_t)en];
  const int              sdim = sdim_of(b), rdim = rdim_of(b), rsem = rdim / 2;
  const float            e_tip = (float)w.els;
  const float le_root = base_at(p, en, 0.0f, PL_MAP_LE_ROOT) + LE_OF_CHORD * w.Croot;
  const float le_tip  = base_at(p, en, e_tip, PL_MAP_LE_TIP) + LE_OF_CHORD * w.Ctip;
  const float te_root = base_at(p, en, 0.0f, PL_MAP_TE_ROOT) + TE_OF_CHORD * w.Croot;
  const float te_tip  = base_at(p, en, e_tip, PL_MAP_TE_TIP) + TE_OF_CHORD * w.Ctip;
  const float zmin = std::min(le_root, le_tip), zmax = std::max(te_root, te_tip);
  for (int i = 0; i < sdim; ++i) {
    const float span = 2.0f * (float)((i + 1) / 2) / (float)sdim;
    for (int r = 0; r < rdim; ++r) {
      const bool  top = r < rsem;
      const float s1 = top ? b.top_s1 : b.bot_s1, s2 = top ? b.top_s2 : b.bot_s2;
      const float t1 = top ? b.top_t1 : b.bot_t1, t2 = top ? b.top_t2 : b.bot_t2;
      b.st[i][r][0]  = interp(zmin, s1, zmax, s2, b.geo_xyz[i][r][2]);
      b.st[i][r][1]  = interp(0.0f, t1, w.semilen_SEG, t2, span * w.semilen_SEG);
    }
  }
}

// Bodies and weapons: a skin unrolled around the body from its centre height (t) and along it
// (s). by_top_line: s follows the length of the body's top line (weapons and jet nacelles).
void map_body(veh_part_struct& b, bool by_top_line) {
  const int sdim = sdim_of(b), rdim = rdim_of(b), rsem = rdim / 2;
  if (sdim == 0 || rdim == 0) return;
  const auto& P = b.geo_xyz;

  // The centre height sums at most 12 stations but divides by all of them: paint images drawn
  // for the stored bodies rely on that height.
  float y_sum = 0.0f;
  for (int i = 0; i < std::min(sdim, 12); ++i)
    for (int r = 0; r < rdim; ++r) y_sum += P[i][r][1];
  const float y_ctr = y_sum / (float)(rdim * sdim);

  float t[VEH_SECTIONS][VEH_SECT_PTS] = {};
  float lo = 999.0f, hi = -999.0f, lo_z = 999.0f, hi_z = -999.0f;
  for (int i = 0; i < sdim; ++i) {
    auto seg_len = [&](int k) {
      return std::sqrt((P[i][k + 1][0] - P[i][k][0]) * (P[i][k + 1][0] - P[i][k][0]) +
                       (P[i][k + 1][1] - P[i][k][1]) * (P[i][k + 1][1] - P[i][k][1]));
    };
    for (int r = 0; r < rsem; ++r) {
      float      h     = 0.0f;
      const bool above = P[i][r][1] > y_ctr;
      if (above) {
        for (int k = r; k < rsem && k + 1 < rdim; ++k) {
          const float y0 = P[i][k][1], y1 = P[i][k + 1][1];
          if (y0 > y_ctr && y1 > y_ctr)
            h += seg_len(k);
          else if (y0 >= y_ctr && y1 <= y_ctr && y0 != y1)
            h += seg_len(k) * (y0 - y_ctr) / (y0 - y1);
        }
      } else {
        for (int k = 0; k < r; ++k) {
          const float y0 = P[i][k][1], y1 = P[i][k + 1][1];
          if (y0 < y_ctr && y1 < y_ctr)
            h -= seg_len(k);
          else if (y0 >= y_ctr && y1 <= y_ctr && y0 != y1)
            h -= seg_len(k) * (y_ctr - y1) / (y0 - y1);
        }
      }
      if (rsem < rdim && P[i][rsem][1] >= y_ctr) h += P[i][rsem][1] - y_ctr;
      if (P[i][0][1] <= y_ctr) h += P[i][0][1] - y_ctr;
      t[i][r] = h;
      lo      = std::min(lo, h);
      hi      = std::max(hi, h);
      lo_z    = std::min(lo_z, P[i][r][2]);
      hi_z    = std::max(hi_z, P[i][r][2]);
    }
  }
  for (int i = 0; i < sdim; ++i) {
    for (int r = 0; r < rsem; ++r) t[i][r] = share(t[i][r] - lo, hi - lo);
    // Both sides carry the same heights.
    for (int r = rsem; r < rdim; ++r) t[i][r] = t[i][rdim - 1 - r];
  }

  float line_tot = 0.0f;
  if (by_top_line)
    for (int i = 0; i + 1 < sdim; ++i)
      line_tot += std::sqrt((P[i + 1][0][2] - P[i][0][2]) * (P[i + 1][0][2] - P[i][0][2]) +
                            (P[i + 1][0][1] - P[i][0][1]) * (P[i + 1][0][1] - P[i][0][1]));
  float line_now = 0.0f;
  for (int i = 0; i < sdim; ++i) {
    if (by_top_line && i > 0)
      line_now += std::sqrt((P[i][0][2] - P[i - 1][0][2]) * (P[i][0][2] - P[i - 1][0][2]) +
                            (P[i][0][1] - P[i - 1][0][1]) * (P[i][0][1] - P[i - 1][0][1]));
    for (int r = 0; r < rdim; ++r) {
      const float s   = by_top_line ? share(line_now, line_tot) : share(P[i][r][2] - lo_z, hi_z - lo_z);
      const bool  top = r < rsem;
      b.st[i][r][0]   = top ? b.top_s1 + (b.top_s2 - b.top_s1) * s : b.bot_s1 + (b.bot_s2 - b.bot_s1) * s;
      b.st[i][r][1]   = top ? b.top_t1 + (b.top_t2 - b.top_t1) * t[i][r] : b.bot_t1 + (b.bot_t2 - b.bot_t1) * t[i][r];
    }
  }
}

// ===========================================================================
// [SECTION] Textures
// ===========================================================================

constexpr int32_t IMG_OPTIONAL = 0;  // an image beside the aircraft may be missing
constexpr int32_t IMG_REQUIRED = 1;  // a default must exist
constexpr int32_t FILTER_PLAIN = 1;  // four channels, no mipmaps
constexpr int32_t FILTER_FLAME = 5;  // four channels with mipmaps

constexpr int32_t SLOT_PROP_DISC = 319;
constexpr int32_t SLOT_FLAME_0   = 307;  // to 310
constexpr int32_t SLOT_LEGACY_0  = 355;  // to 361
constexpr int32_t SLOT_WPN_0     = 406;  // + 24 p + a
constexpr int32_t SLOT_SHADOW_0  = 278;  // + p

// The legacy panel layers: the image beside the aircraft, the one tried when that is missing,
// and the default.
struct legacy_row {
  const char* own;
  const char* own_else;
  const char* dflt;
};
constexpr legacy_row LEGACY[] = {
    {"_test_nearest.png", nullptr, "legacy custom panels:panel_test_nearest.png"},
    {"_test_nearest_LIT.png", "_test_nearest.png", "legacy custom panels:panel_test_nearest_LIT.png"},
    {"_test_linear.png", nullptr, "legacy custom panels:panel_test_linear.png"},
    {"_test_linear_LIT.png", "_test_linear.png", "legacy custom panels:panel_test_linear_LIT.png"},
    {"_blend_linear.png", nullptr, "legacy custom panels:panel_blend_linear.png"},
    {"_compass_rose.png", nullptr, "legacy custom panels:panel_compass_rose.png"},
    {"_HSI_rose.png", nullptr, "legacy custom panels:panel_HSI_rose.png"},
};
static_assert(std::size(LEGACY) == 7, "slots 355 to 361");

// The built-in image of a start-up slot (the flames' defaults are the start-up's own rows).
const wtex_row& start_up_row(int32_t slot) {
  for (const wtex_row& r : WTEX_TABLE)
    if (r.slot == slot) return r;
  __MACIBM_alert(0, "load_plane_geo: no start-up image for slot", std::to_string(slot), "", "", ALERT_FATAL,
                 "pln_build_geo", __LINE__);
  return WTEX_TABLE[0];
}

// Loads 'suffix' beside the aircraft into a slot; non-zero when it loaded.
int32_t load_own(const std::string& base, const char* suffix, int32_t slot, int32_t filter) {
  return tman.load_texture(IMG_OPTIONAL, TEX_LOAD_TEXTURE, slot, filter, base + suffix);
}
void load_default(const char* name, int32_t slot, int32_t filter) {
  tman.load_texture(IMG_REQUIRED, TEX_LOAD_TEXTURE, slot, filter, name);
}

void load_aircraft_textures(int p) {
  veh_struct&       v = veh[p];
  const std::string acf(v.path, TEXT_len(v.path));
  const std::string base = acf.size() > 4 ? acf.substr(0, acf.size() - 4) : acf;

  // A plain state with one texture unit, so that the uploads leave no other unit bound.
  OGL_setstate(1, 1, 0, 4, 0, 0);
  OGL_setcolorINDEX(44, 1.0f);
  // Only the loads below write the image buffer; their files are unmapped together at the end.
  TexScratchBatch scratch;

  // Paint images, by day and night-lit.
  for (int lit = 0; lit < 2; ++lit)
    for (int t = 0; t < 2; ++t) tman.unload_texture(tex_p_en(lit, t, p));
  if (!load_own(base, "_paint.png", tex_p_en(0, 0, p), FILTER_PLAIN)) load_default("blank.png", tex_p_en(0, 0, p), FILTER_PLAIN);
  if (!load_own(base, "_paint2.png", tex_p_en(0, 1, p), FILTER_PLAIN))
    load_default("blank.png", tex_p_en(0, 1, p), FILTER_PLAIN);
  v.has_litemap_tex_1 = load_own(base, "_paint_LIT.png", tex_p_en(1, 0, p), FILTER_PLAIN);
  v.has_litemap_tex_2 = load_own(base, "_paint2_LIT.png", tex_p_en(1, 1, p), FILTER_PLAIN);

  // The user's aircraft brings the propeller disc, the flames and the legacy panel of everyone.
  if (p == 0) {
    tman.unload_texture(SLOT_PROP_DISC);
    if (!load_own(base, "_prop.png", SLOT_PROP_DISC, FILTER_PLAIN))
      load_default("world:overlays:prop_disc.png", SLOT_PROP_DISC, FILTER_PLAIN);
    // One image of the aircraft's stands for all four kinds of flame.
    for (int32_t s = SLOT_FLAME_0; s < SLOT_FLAME_0 + 4; ++s)
      if (!load_own(base, "_flame.png", s, FILTER_FLAME)) load_default(start_up_row(s).path, s, FILTER_FLAME);

    // The legacy slots are never emptied, so what an earlier aircraft left in them tells
    // nothing: only the images of this aircraft count, and every slot it does not fill takes
    // its default.
    bool own_layer[std::size(LEGACY)] = {};
    for (size_t i = 0; i < std::size(LEGACY); ++i) {
      const int32_t slot = SLOT_LEGACY_0 + (int32_t)i;
      own_layer[i]       = load_own(base, LEGACY[i].own, slot, FILTER_PLAIN) != 0;
      if (!own_layer[i] && LEGACY[i].own_else) own_layer[i] = load_own(base, LEGACY[i].own_else, slot, FILTER_PLAIN) != 0;
    }
    v.old_cus_layers = std::any_of(std::begin(own_layer), std::end(own_layer), [](bool b) { return b; }) ? 1 : 0;
    if (v.old_cus_layers)
      for (size_t i = 0; i < std::size(LEGACY); ++i)
        if (!own_layer[i]) load_default(LEGACY[i].dflt, SLOT_LEGACY_0 + (int32_t)i, FILTER_PLAIN);
  }

  // Each weapon's image lies beside its file, with ".png" for the file's extension.
  for (int a = 0; a < VEH_WATT; ++a) {
    if (v.wpn[(size_t)a].type == 0) continue;
    const veh_watt_struct& at = v.watt[(size_t)a];
    std::string            path;
    get_wpn_path(p, std::string(at.watt_name, strnlen(at.watt_name, sizeof at.watt_name)), &path);
    if (path.size() > 4) path = path.substr(0, path.size() - 4) + ".png";
    const int32_t slot = SLOT_WPN_0 + 24 * p + a;
    if (!tman.load_texture(IMG_OPTIONAL, TEX_LOAD_TEXTURE, slot, FILTER_PLAIN, path))
      load_default("blank.png", slot, FILTER_PLAIN);
  }
}

// ===========================================================================
// [SECTION] Shadow image
// ===========================================================================

// The shadow's reach of one wing: root and tip base x, leading- and trailing-edge z.
struct wing_reach {
  float xr, xt, le_r, te_r, le_t, te_t;
};
wing_reach wing_reach_of(int p, int en) {
  const veh_wing_struct& w = veh[p].wing[(size_t)en];
  const float            e = (float)w.els;
  return {base_at(p, en, 0.0f, PL_SH_ROOT_X),
          base_at(p, en, e, PL_SH_TIP_X),
          base_at(p, en, 0.0f, PL_SH_ROOT_LE) + LE_OF_CHORD * w.Croot,
          base_at(p, en, 0.0f, PL_SH_ROOT_TE) + TE_OF_CHORD * w.Croot,
          base_at(p, en, e, PL_SH_TIP_LE) + LE_OF_CHORD * w.Ctip,
          base_at(p, en, e, PL_SH_TIP_TE) + TE_OF_CHORD * w.Ctip};
}

// Corner (s, r) of a body seen from above, turned by its cant c about the part origin.
struct plan_pt {
  float x, z;
};
plan_pt body_corner(const veh_part_struct& b, int s, int r, float sin_c, float cos_c) {
  const float gx = b.geo_xyz[s][r][0], gz = b.geo_xyz[s][r][2];
  return {b.part_x + gx * cos_c - gz * sin_c, b.part_z + gz * cos_c + gx * sin_c};
}

// The nacelles of engines 0 to 7 turn with the engine's side cant.
void body_cant(int p, int en, float* sin_c, float* cos_c) {
  const float c = en >= 77 && en <= 84 ? veh[p].engn[(size_t)(en - 77)].side_init * con.degtorad : 0.0f;
  *sin_c = std::sin(c), *cos_c = std::cos(c);
}

bool finite2(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

// A pixel coordinate truncated and held to the image. The clamp comes before the conversion, so
// that no value (a huge one, or one made of an infinite extent) makes the conversion undefined.
int pix_index(float f, int pix_dim) {
  float held = f > -1.0f ? f : -1.0f;  // not a number ends here too
  held       = held < (float)pix_dim ? held : (float)pix_dim;
  return intlim((int)held, 0, pix_dim - 1);
}

void build_shadow(int p) {
  veh_struct& v = veh[p];
  v.size_x = v.size_z = 0.01f;
  const int pix_dim = shadow_pix_dim();
  uint8_t*  img     = scratch_array;
  for (int i = 0; i < pix_dim * pix_dim; ++i) img[4 * i] = img[4 * i + 1] = img[4 * i + 2] = 255, img[4 * i + 3] = 0;
  tex_scratch_written((size_t)pix_dim * (size_t)pix_dim * 4);

  // Pass 0: the extent. A design can hold a coordinate that is not finite; such a point has no
  // place in the image and is left out.
  auto reach = [&](float x, float z) {
    if (!finite2(x, z)) return;
    v.size_x = std::max(v.size_x, std::fabs(x));
    v.size_z = std::max(v.size_z, std::fabs(z));
  };
  for (int en = 8; en < 56; ++en) {
    if (!part_present(p, en)) continue;
    const wing_reach w = wing_reach_of(p, en);
    for (float z : {w.le_r, w.te_r}) reach(w.xr, z);
    for (float z : {w.le_t, w.te_t}) reach(w.xt, z);
  }
  for (int en = 56; en < VEH_PART; ++en) {
    const veh_part_struct& b = v.part[(size_t)en];
    if (!part_present(p, en) || sdim_of(b) < 2) continue;
    float sc, cc;
    body_cant(p, en, &sc, &cc);
    for (int s = 0; s < sdim_of(b); ++s)
      for (int r = 0; r < rdim_of(b); ++r) {
        const plan_pt c = body_corner(b, s, r, sc, cc);
        reach(c.x, c.z);
      }
  }

  // Pass 1: the silhouette, with about two pixels of margin.
  v.size_x *= (float)(pix_dim + 4) / (float)pix_dim;
  v.size_z *= (float)(pix_dim + 4) / (float)pix_dim;
  auto        u_of = [&](float x) { return (0.5f + 0.5f * x / v.size_x) * (float)pix_dim; };
  auto        v_of = [&](float z) { return (0.5f - 0.5f * z / v.size_z) * (float)pix_dim; };
  auto        fill = [&](int i, int j) { img[4 * (j * pix_dim + i) + 3] = 255; };

  for (int en = 8; en < 56; ++en) {
    if (!part_present(p, en)) continue;
    const wing_reach w = wing_reach_of(p, en);
    if (!finite2(w.xr, w.xt) || !finite2(w.le_r, w.te_r) || !finite2(w.le_t, w.te_t)) continue;
    const int   xr = pix_index(u_of(w.xr), pix_dim), xt = pix_index(u_of(w.xt), pix_dim);
    const float ler = (float)pix_index(v_of(w.le_r), pix_dim), let = (float)pix_index(v_of(w.le_t), pix_dim);
    const float ter = (float)pix_index(v_of(w.te_r), pix_dim), tet = (float)pix_index(v_of(w.te_t), pix_dim);
    for (int i = std::min(xr, xt); i < std::max(xr, xt); ++i) {
      float le, te;
      if (xr == xt) {
        le = (ler + let) / 2.0f, te = (ter + tet) / 2.0f;
      } else {
        le = ler + (let - ler) * (float)(i - xr) / (float)(xt - xr);
        te = ter + (tet - ter) * (float)(i - xr) / (float)(xt - xr);
        le = std::min(std::max(le, std::min(ler, let)), std::max(ler, let));
        te = std::min(std::max(te, std::min(ter, tet)), std::max(ter, tet));
      }
      for (int j = (int)te; j < (int)le; ++j) fill(i, j);
    }
  }

  for (int en = 56; en < VEH_PART; ++en) {
    const veh_part_struct& b = v.part[(size_t)en];
    if (!part_present(p, en) || sdim_of(b) < 2) continue;
    const int sdim = sdim_of(b), rdim = rdim_of(b);
    float     sc, cc;
    body_cant(p, en, &sc, &cc);
    for (int s = 0; s + 1 < sdim; ++s)
      for (int r = 0; r < rdim; ++r) {
        const int     r1   = r + 1 < rdim ? r + 1 : 0;
        const plan_pt q[4] = {body_corner(b, s, r, sc, cc), body_corner(b, s + 1, r, sc, cc),
                              body_corner(b, s + 1, r1, sc, cc), body_corner(b, s, r1, sc, cc)};
        float u[4], w[4];
        bool  ok = true;
        for (int k = 0; k < 4; ++k) {
          ok   = ok && finite2(q[k].x, q[k].z);
          u[k] = u_of(q[k].x), w[k] = v_of(q[k].z);
        }
        if (!ok) continue;
        auto coloc = [&](int a, int c) { return std::fabs(u[a] - u[c]) < 0.0001f && std::fabs(w[a] - w[c]) < 0.0001f; };
        const bool c12 = coloc(0, 1), c23 = coloc(1, 2), c34 = coloc(2, 3), c41 = coloc(3, 0);
        if (4 - (int)c12 - (int)c23 - (int)c34 - (int)c41 < 3) continue;
        const int i0 = pix_index(std::min({u[0], u[1], u[2], u[3]}), pix_dim);
        const int i1 = pix_index(std::max({u[0], u[1], u[2], u[3]}), pix_dim);
        const int j0 = pix_index(std::min({w[0], w[1], w[2], w[3]}), pix_dim);
        const int j1 = pix_index(std::max({w[0], w[1], w[2], w[3]}), pix_dim);
        // Edges 1-4, 4-3, 3-2, 2-1: a pixel on the inner side of all of them is inside.
        const int  ea[4] = {0, 3, 2, 1}, eb[4] = {3, 2, 1, 0};
        const bool ec[4] = {c41, c34, c23, c12};
        for (int i = i0; i <= i1; ++i)
          for (int j = j0; j <= j1; ++j) {
            bool in = true;
            for (int k = 0; k < 4 && in; ++k) {
              const int a = ea[k], c = eb[k];
              in          = ec[k] || ((float)i - u[a]) * (w[c] - w[a]) - ((float)j - w[a]) * (u[c] - u[a]) <= 0.0f;
            }
            if (in) fill(i, j);
          }
      }
  }

  // Soften in place, columns outer: each pixel sees the softened pixels left of and above it.
  // The alpha goes through a column-major copy, so that the inner loop runs along memory; the
  // order of the updates, and so every value, is the same.
  static uint8_t col_major[TEX_MAX_SIDE * TEX_MAX_SIDE];
  for (int j = 0; j < pix_dim; ++j)
    for (int i = 0; i < pix_dim; ++i) col_major[i * pix_dim + j] = img[4 * (j * pix_dim + i) + 3];
  for (int i = 1; i < pix_dim - 1; ++i) {
    const uint8_t* left  = col_major + (i - 1) * pix_dim;
    uint8_t*       here  = col_major + i * pix_dim;
    const uint8_t* right = col_major + (i + 1) * pix_dim;
    for (int j = 1; j < pix_dim - 1; ++j) {
      const int sum = left[j - 1] + left[j] + left[j + 1] + here[j - 1] + here[j] + here[j + 1] + right[j - 1] +
                      right[j] + right[j + 1];
      here[j] = (uint8_t)(sum / 9);
    }
  }
  for (int j = 0; j < pix_dim; ++j)
    for (int i = 0; i < pix_dim; ++i) img[4 * (j * pix_dim + i) + 3] = col_major[i * pix_dim + j];

  // sqrt(size_x^2 + size_z^2), without overflowing for a design at the float limit.
  v.size_tot = std::hypot(v.size_x, v.size_z);
}

}  // namespace

void aircraft_textures_ahead(int p, TexAheadList* list) {
  const veh_struct& v = veh[p];
  const std::string acf(v.path, TEXT_len(v.path));
  const std::string base = acf.size() > 4 ? acf.substr(0, acf.size() - 4) : acf;
  list->chain({base + "_paint.png", "blank.png"}, FILTER_PLAIN);
  list->chain({base + "_paint2.png", "blank.png"}, FILTER_PLAIN);
  list->chain({base + "_paint_LIT.png"}, FILTER_PLAIN);
  list->chain({base + "_paint2_LIT.png"}, FILTER_PLAIN);
}

int shadow_pix_dim() { return std::min(std::max((int)(tman.scale_rat() * 512.0f), 1), (int)TEX_MAX_SIDE); }

// ===========================================================================
// [SECTION] The build
// ===========================================================================

void load_plane_geo(int load_tex, int /*dump_start*/, int /*touch_up*/, int p) {
  veh_struct& v = veh[p];

  // 1. Wing and blade points and hinge axes.
  for (int en = 0; en < 56; ++en)
    if (part_present(p, en)) build_wing(p, en);

  // 2, 3. Normals of the parts, then of the weapons (as bodies). rfac turns the section's
  // direction so that upper surfaces face up on both sides: blades -1, wings -lat_sign.
  for (int en = 0; en < VEH_PART; ++en) {
    if (!part_present(p, en)) continue;
    veh_part_struct& b = v.part[(size_t)en];
    if (is_wing_or_blade(en))
      build_normals(b, true, is_blade(en) ? -1.0f : -v.wing[(size_t)en].lat_sign);
    else if (body_usable(p, en, b))
      build_normals(b, false, 1.0f);
  }
  for (int a = 0; a < VEH_WATT; ++a)
    if (wpn_can_exist(p, a)) build_normals(v.wpn[(size_t)a].part, false, 1.0f);

  // 4. Paint coordinates: parts, then weapons. Jet nacelles paint along their top line.
  for (int en = 0; en < VEH_PART; ++en) {
    if (!part_present(p, en)) continue;
    veh_part_struct& b = v.part[(size_t)en];
    if (is_wing_or_blade(en)) {
      map_wing(p, en, b);
    } else if (sdim_of(b) >= 2) {
      const bool jet = en >= 77 && en <= 84 && ENGN_is_jet(v.engn[(size_t)(en - 77)].engn_type);
      map_body(b, jet);
    }
  }
  for (int a = 0; a < VEH_WATT; ++a)
    if (wpn_can_exist(p, a)) map_body(v.wpn[(size_t)a].part, true);

  // 5. Textures.
  if (load_tex) load_aircraft_textures(p);

  // 6. Shadow image and the aircraft's size; the image goes to its slot under one name for all
  // ten slots (a scratch name is never answered from the name cache).
  build_shadow(p);
  if (load_tex) {
    scratch_dx = scratch_dy = shadow_pix_dim();
    tman.load_texture(IMG_REQUIRED, TEX_LOAD_TEXTURE, SLOT_SHADOW_0 + p, FILTER_PLAIN, "scratch_array-t_shadow0");
  }
}
