// INITPLN_wing.cpp -- the wings' build-up at aircraft load: element geometry and positions,
// finite-wing ratios and span efficiency, and the downwash map with its strength.
// Runs: at aircraft load, main thread, in the order of acf_build_up.
// Reads: veh[p], con, stl.text.  Writes: veh[p].wing and in_downwash, flt[p].wing, the report in cyc.

#include "aircraft/INITPLN.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "aircraft/INITPLN_e.h"
#include "aircraft/INITPLN_local.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"

using namespace initpln;


// ===========================================================================
// [SECTION] Wing preparation and element positions
// ===========================================================================
// The sines and cosines of wing slot w's current sweep and dihedral, into flt[p].
static void set_act_angles(int p, int w) {
  const veh_wing_struct& wg = veh[p].wing[w];
  flt_wing_struct&       fw = flt[p].wing[w];
  fw.sin_act_dihed          = std::sin(wg.dihednow * con.degtorad);
  fw.cos_act_dihed          = std::cos(wg.dihednow * con.degtorad);
  fw.sin_act_sweep          = std::sin(wg.sweepnow * con.degtorad);
  fw.cos_act_sweep          = std::cos(wg.sweepnow * con.degtorad);
}

void acf_prepare_wings(int p) {
  for (int w = 0; w < VEH_WING; w++) {
    if (!has_this_wing(p, w)) continue;
    veh_wing_struct& wg = veh[p].wing[w];
    const int        n  = els_of(wg);
    // A slot without elements has no element length (and no element values further on).
    wg.element_len      = n > 0 ? wg.semilen_SEG / n : 0.0f;
    const afl_struct& a = veh[p].afl[w];
    wg.alpha_max        = (a.almax[0][0] + a.almax[0][1] + a.almax[1][0] + a.almax[1][1]) / 4.0f;
    wg.sweepnow         = wg.sweep1;
    wg.dihednow         = wg.dihed1;
    set_act_angles(p, w);
  }
}

void acf_wing_act_angles(int p) {
  // The lifting surfaces, as the flight model's step updates them (a
  // blade's element positions do not read them); none in a slot that holds
  // no design yet.
  const veh_struct& v = veh[p];
  const size_t      n = std::min({v.wing.size(), v.part.size(), flt[p].wing.size(), (size_t)VEH_WING});
  for (int w = 8; w < (int)n; w++)
    if (has_this_wing(p, w)) set_act_angles(p, w);
}

float get_el_base_loc(int p, int w, float s, char axis) {
  const veh_wing_struct& wg = veh[p].wing[w];
  if (w < 8) {
    // A blade, from the hub: each element up to station s counts with the part of it that lies
    // below s, turned by that element's sweep.
    const int n_els = els_of(wg);
    if (n_els == 0 || (axis != 'X' && axis != 'Z')) return 0.0f;
    int n     = (int)s;  // toward zero
    n         = n < 0 ? 0 : (n > n_els - 1 ? n_els - 1 : n);
    float sum = 0.0f;
    for (int i = 0; i <= n; i++) {
      const float f  = initpln_clampf(s - i, 0.0f, 1.0f);
      const float sw = veh[p].engn[w].bladesweep[i] * con.degtorad;
      sum += f * wg.element_len * (axis == 'X' ? std::cos(sw) : std::sin(sw));
    }
    return sum;
  }
  const flt_wing_struct& fw   = flt[p].wing[w];
  const veh_part_struct& root = veh[p].part[w];
  const float            L    = s * wg.element_len;
  switch (axis) {
    case 'X': return L * fw.cos_act_sweep * fw.cos_act_dihed * wg.lat_sign + root.part_x;
    case 'Y': return L * fw.cos_act_sweep * fw.sin_act_dihed + root.part_y;
    case 'Z': return L * fw.sin_act_sweep + root.part_z;
    default: return 0.0f;
  }
}

static_assert(sizeof blade_arms_struct::x / sizeof(float) == VEH_ELS, "one arm an element");

void get_blade_arms(int p, int w, blade_arms_struct* out) {
  const veh_wing_struct& wg = veh[p].wing[w];
  const int              n  = els_of(wg);
  // get_el_base_loc's sum for station el + 0.5: every element below el at
  // its full length (the factor 1), then half of el's own; for the tip,
  // every element in full. The running sums hold the full elements.
  float whole_x = 0.0f, whole_z = 0.0f;
  out->els = n;
  for (int i = 0; i < n; i++) {
    const float sw = veh[p].engn[w].bladesweep[i] * con.degtorad;
    float       c, sn;
    flt_sincos(sw, &sn, &c);
    const float half = 0.5f, full = 1.0f;
    out->cos_sweep[i] = c;
    out->sin_sweep[i] = sn;
    out->x[i]         = whole_x + half * wg.element_len * c;
    out->z[i]         = whole_z + half * wg.element_len * sn;
    whole_x += full * wg.element_len * c;
    whole_z += full * wg.element_len * sn;
  }
  out->tip_x = whole_x;
}

// ===========================================================================
// [SECTION] Finite wings
// ===========================================================================
// asin in degrees of a quotient that rounding may push just past +-1.
static float asin_deg(float num, float den) {
  if (!(den > 0.0f)) return 0.0f;
  return std::asin(initpln_clampf(num / den, -1.0f, 1.0f)) * con.radtodeg;
}

struct wing_point {
  float x, y, z;
};

static wing_point el_point(int p, int w, float s) {
  return {get_el_base_loc(p, w, s, 'X'), get_el_base_loc(p, w, s, 'Y'), get_el_base_loc(p, w, s, 'Z')};
}

static bool within(const wing_point& a, const wing_point& b, float tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

static float half_area(const veh_wing_struct& wg) { return wg.semilen_SEG * (wg.Croot + wg.Ctip) / 2.0f; }

static void join_note(int p, int w, int s) {
  if (p == 0)
    cyc << "\tNOTE! I AM JOINING " << slot_name(w) << " TO " << slot_name(s)
        << " (through any intermediate wings) TO FORM ONE CONTINUOUS WING!\n";
}

static void wing_report_head(int p, int w) {
  const veh_wing_struct& wg = veh[p].wing[w];
  const afl_struct&      a  = veh[p].afl[w];
  cyc << "Finite-Wing & Element Build-Up for " << slot_name(w) << ":\n";
  static const char* const heads[4] = {
      "\troot lo Re: alphamax=", "\troot hi Re: alphamax=", "\ttip  lo Re: alphamax=", "\ttip  hi Re: alphamax="};
  const char* const names[4] = {wg.Rafl0, wg.Rafl1, wg.Tafl0, wg.Tafl1};
  const size_t      name_len = sizeof wg.Rafl0;
  for (int i = 0; i < 4; i++) {
    const int rt = i / 2, re = i % 2;
    cyc << heads[i];
    put(a.almax[rt][re], 6, 2);
    cyc << " deg, trat=";
    put(a.t_rat[rt], 6, 3);
    cyc << ", Re=";
    put(a.re_num[rt][re], 6, 2);
    cyc << " meg for " << std::string(names[i], strnlen(names[i], name_len)) << ".\n";
  }
  for (int el = 0; el < els_of(wg); el++) {
    cyc << "\tElement #" << el + 1 << ": S=";
    put(wg.el_s[el], 8, 3);
    cyc << " sqr mtrs, MAC=";
    put(wg.mac[el], 7, 3);
    cyc << " mtrs, incidence=";
    put(wg.incidence[el], 6, 2);
    cyc << " deg.\n";
  }
}

// Biplane interference of wing w with the present slots stacked above or below it: the last
// qualifying slot gives e (Munk's biplane factor through the gap-to-span fit of sigma).
static float biplane_e(int p, int w, float e) {
  const veh_wing_struct& a  = veh[p].wing[w];
  const veh_part_struct& pa = veh[p].part[w];
  for (int s = 8; s < 40; s++) {
    if (s == w || !has_this_wing(p, s)) continue;
    const veh_wing_struct& b  = veh[p].wing[s];
    const veh_part_struct& pb = veh[p].part[s];
    const float            dx = std::fabs(pa.part_x - pb.part_x), dy = std::fabs(pa.part_y - pb.part_y),
                dz = std::fabs(pa.part_z - pb.part_z);
    const float dl = std::fabs(a.semilen_SEG - b.semilen_SEG);
    if (!(std::fabs(a.dihed1) < 45.0f && std::fabs(b.dihed1) < 45.0f && std::fabs(a.dihed1 - b.dihed1) < 10.0f))
      continue;
    if (!(dx < a.Ctip && dx < b.Ctip)) continue;
    if (!(dl < 2.0f * a.Ctip && dl < 2.0f * b.Ctip)) continue;
    if (!(dy > 0.1f * a.Ctip && dy > 0.1f * b.Ctip && dy < 2.0f * a.Ctip && dy < 2.0f * b.Ctip && dy > dx && dy > dz))
      continue;
    const float span = a.semilen_SEG + b.semilen_SEG;
    const float r    = span > 0.0f ? dy / span : 0.0f;
    const float sig  = 0.9962f - 4.896f * r + 17.98f * r * r - 37.8f * r * r * r + 31.0f * r * r * r * r;
    const float big = std::fmax(a.semilen_SEG, b.semilen_SEG), small = std::fmin(a.semilen_SEG, b.semilen_SEG);
    const float mu = big > 0.0f ? small / big : 1.0f;
    e              = std::fmax(2.0f * mu * mu / (1.0f + 2.0f * sig * mu + mu * mu), 0.5f);
    if (p == 0)
      cyc << "\tApplying biplane interference factor to Oswalds Efficiency! between " << slot_name(w) << " and "
          << slot_name(s) << "\n";
  }
  return e;
}

static void finite_wing(int p, int w) {
  veh_wing_struct& wg = veh[p].wing[w];
  const int        n  = els_of(wg);
  if (p == 0) wing_report_head(p, w);

  // 2. The slot's own root and tip, chords, incidences and half-wing area.
  wing_point R = el_point(p, w, 0.0f), T = el_point(p, w, (float)n);
  float      c_root = wg.Croot, c_tip = wg.Ctip, inc_root = wg.incidence[0], inc_tip = wg.incidence[n - 1];
  float      S_h = half_area(wg);

  // 3. Joining: one pass per present main slot, so a chain of panels joins whatever the order of
  // its slots. R only moves inboard and T outboard.
  if (w >= 8 && w < 40) {
    int passes = 0;
    for (int s = 8; s < 40; s++) passes += has_this_wing(p, s) ? 1 : 0;
    for (int pass = 0; pass < passes; pass++)
      for (int s = 8; s < 40; s++) {
        if (s == w || !has_this_wing(p, s)) continue;
        const veh_wing_struct& o   = veh[p].wing[s];
        const int              o_n = els_of(o);
        if (o_n == 0) continue;
        if (within(el_point(p, s, (float)o_n), R, 0.1f * c_root)) {
          c_root   = o.Croot;
          inc_root = o.incidence[0];
          S_h += half_area(o);
          join_note(p, w, s);
          R = el_point(p, s, 0.0f);
        }
        if (within(el_point(p, s, 0.0f), T, 0.1f * c_tip)) {
          c_tip   = o.Ctip;
          inc_tip = o.incidence[o_n - 1];
          S_h += half_area(o);
          join_note(p, w, s);
          T = el_point(p, s, (float)o_n);
        }
      }
  }

  // 4. A near-horizontal wing is measured from the centreline.
  if (std::fabs(wg.dihed1) < 45.0f) R.x = 0.0f;

  // 5.-9. Span, sweeps, taper and aspect ratio; coinciding root and tip give no sweep.
  const float L    = std::sqrt((R.x - T.x) * (R.x - T.x) + (R.y - T.y) * (R.y - T.y) + (R.z - T.z) * (R.z - T.z));
  wg.semilen_JND   = L;
  const float sw25 = asin_deg(T.z - R.z, L);
  const float le_r = R.z - 0.25f * c_root, le_t = T.z - 0.25f * c_tip;
  const float L_LE = std::sqrt((le_r - le_t) * (le_r - le_t) + (R.x - T.x) * (R.x - T.x) + (R.y - T.y) * (R.y - T.y));
  const float sw0  = asin_deg(le_t - le_r, L_LE);
  wg.TR            = c_root != 0.0f ? c_tip / c_root : 1.0f;  // a root without chord counts as untapered
  wg.AR            = S_h > 0.0f ? std::fmax((2.0f * L) * (2.0f * L) / (2.0f * S_h), 0.5f) : 0.5f;

  // 10. Delta-wing factor: swept leading edge, taper and low aspect ratio together.
  wg.delta_fac = initpln_clampf(sw0 / 65.0f, 0.0f, 1.0f) * initpln_clampf(1.0f - wg.TR, 0.0f, 1.0f) *
                 initpln_clampf(1.0f - (wg.AR - 0.5f) / 9.5f, 0.0f, 1.0f);

  // 11.-14. Span efficiency.
  const float washout = w < 8 ? 0.0f : inc_root - inc_tip;
  wg.e                = ret_e(wg.AR, washout, sw25, wg.TR);
  if (w >= 8 && w < 40) wg.e = biplane_e(p, w, wg.e);
  if (w < 8 && veh[p].engn[w].is_ducted) {
    wg.e = 1.0f;
    wg.AR *= 10.0f;  // the duct keeps the tip from shedding: nearly the section's own slope
  }

  // 15.-18. Lift-slope reduction by lifting-line theory with a0 = 0.1 per degree, split between a
  // stretch of the angle of attack and a cut of the lift coefficient.
  const float a0    = 18.0f / con.pi;
  const float rho_L = 1.0f / (1.0f + a0 / (con.pi * wg.e * wg.AR));
  wg.cl_D_cl0       = (1.0f + std::sqrt(1.0f + 8.0f * rho_L)) / 4.0f;
  wg.al_D_al0       = rho_L / wg.cl_D_cl0;
  const float cs    = std::cos(sw25 * con.degtorad);
  wg.cm_D_cm0       = wg.AR * cs * cs / (wg.AR + 2.0f * cs);
  wg.alpha_max /= wg.al_D_al0;

  // 19. Summary.
  if (p != 0) return;
  const char* const only_eff = ".      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our semi-length        is ";
  put(L, 8, 3);
  cyc << " mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our root chord         is ";
  put(c_root, 8, 3);
  cyc << " mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our tip chord          is ";
  put(c_tip, 8, 3);
  cyc << " mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our leading-edge sweep is ";
  put(sw0, 8, 3);
  cyc << " deg.  (for purposes of\t\t\t\t\t\t\t\tDelta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our mean aero\t sweep is ";
  put(sw25, 8, 3);
  cyc << " deg.  (for purposes of Oswalds Efficiency\t\t\t\t\t\t\t  determination only)\n";
  cyc << "\tAfter any wing-joining, our aspect ratio       is ";
  put(wg.AR, 8, 3);
  cyc << only_eff;
  cyc << "\tAfter any wing-joining, our taper ratio        is ";
  put(wg.TR, 8, 3);
  cyc << only_eff;
  cyc << "\tAfter any wing-joining, our washout            is ";
  put(washout, 8, 3);
  cyc << only_eff;
  cyc << "\tOswalds efficiency is therefore ";
  put(wg.e, 6, 3);
  cyc << ", for lift-slope reduction to ";
  put(100.0f * rho_L, 6, 2);
  cyc << "% of the 2-D value.\n";
  cyc << "\tWe will accomplish this by:\n";
  cyc << "\t\tusing coefficient data at an angle of attack that is ";
  put(100.0f * wg.al_D_al0, 6, 2);
  cyc << "% of actual (stall alpha=";
  put(wg.alpha_max, 6, 2);
  cyc << " deg),\n";
  cyc << "\t\tand reducing airfoil lift coefficients to            ";
  put(100.0f * wg.cl_D_cl0, 6, 2);
  cyc << "% of their 2-D value.\n";
  cyc << "\t\tBased on AR and sweep, cm change is to               ";
  put(100.0f * wg.cm_D_cm0, 6, 2);
  cyc << "% of the 2-D value.\n";
  cyc << "\t\tBased on AR and TR, aerodynamic center is moved      ";
  put(100.0f * wg.delta_fac, 6, 2);
  cyc << "% of the way from the the 25% chord to the 50% chord.\n\n";
}

void acf_finite_wings(int p) {
  for (int w = 0; w < VEH_WING; w++)
    if (has_this_wing(p, w) && els_of(veh[p].wing[w]) > 0) finite_wing(p, w);
}

// ===========================================================================
// [SECTION] Downwash map and strength
// ===========================================================================
// Washee w flies in washer r's air: both wing-like and present, r's root ahead, similar dihedral,
// same side.
static bool wash_pair(int p, int w, int r) {
  const veh_wing_struct &a = veh[p].wing[w], &b = veh[p].wing[r];
  return std::fabs(a.dihed1) < 45.0f && std::fabs(b.dihed1) < 45.0f && r != w && has_this_wing(p, w) &&
         has_this_wing(p, r) && veh[p].part[r].part_z < veh[p].part[w].part_z &&
         std::fabs(b.dihednow - a.dihednow) < 45.0f && a.lat_sign == b.lat_sign;
}

static void downwash_row_half(int p, int w, int first_washer, bool left) {
  static const char* const marks[6] = {"W1", "W2", "W3", "W4", "HS", "VS"};
  const int                n        = els_of(veh[p].wing[w]);
  for (int i = 0; i < VEH_ELS; i++) {
    const int el = left ? VEH_ELS - 1 - i : i;
    cyc << " ";
    if (el >= n) {
      cyc << "\t\t\t\t";
    } else {
      for (int k = 0; k < 6; k++) cyc << (veh[p].in_downwash[w][first_washer + 2 * k][el] ? marks[k] : "--");
    }
    cyc << " ";
  }
}

void acf_downwash(int p) {
  veh_struct& v = veh[p];

  // The map: the centre of each washee element within the lateral reach of the washer.
  for (int w = 8; w < 40; w++)
    for (int r = 8; r < 40; r++) {
      if (!wash_pair(p, w, r)) continue;
      const float x_t = std::fabs(get_el_base_loc(p, r, (float)els_of(v.wing[r]), 'X'));
      const float x_r = std::fabs(get_el_base_loc(p, r, 0.0f, 'X'));
      for (int el = 0; el < els_of(v.wing[w]); el++) {
        const float x_e = std::fabs(get_el_base_loc(p, w, el + 0.5f, 'X'));
        if (x_r <= x_e && x_e <= x_t) v.in_downwash[w][r][el] = 1;
      }
    }
  if (p != 0) return;

  cyc << "DOWNWASH SITUATION:  W1=wing 1\n";
  cyc << "                     W2=wing 2\n";
  cyc << "                     W3=wing 3\n";
  cyc << "                     HS=horiz stab (additional 'misc' wings not shown, though they are calculated)\n\n";
  for (int w = 8; w < 40; w += 2) {
    if (!has_this_wing(p, w)) continue;
    cyc << slot_name(w) << ": ";
    downwash_row_half(p, w, 8, true);
    cyc << "FUSE";
    downwash_row_half(p, w + 1, 9, false);
    cyc << "\n";
  }
  cyc << "\n";

  // Strength: an empirical fit in the washer's gap, planform and distance; the washee handled
  // last decides it.
  for (int w = 8; w < 40; w++)
    for (int r = 8; r < 40; r++) {
      bool any = false;
      for (int el = 0; el < els_of(v.wing[w]); el++) any = any || v.in_downwash[w][r][el];
      if (!any) continue;
      const veh_wing_struct &we = v.wing[w], &wr = v.wing[r];
      const float            dy   = std::fabs(v.part[w].part_y - v.part[r].part_y);
      const float            dz   = std::fabs(v.part[w].part_z - v.part[r].part_z);
      const float            cbar = wr.average_mac;
      // A washer level with its washee (flags kept from the file) has no distance to fit.
      if (!(dz > 0.0f)) continue;
      const float k       = std::fmax(cbar == 0.0f ? 19.0f : 20.0f - 2.0f * dy / cbar, 0.0f);
      const float q       = (wr.TR > 0.0f && wr.AR > 0.0f) ? std::pow(wr.TR, 0.3f) / std::pow(wr.AR, 0.725f) : 0.0f;
      const float f       = std::pow(std::fmax(3.0f * cbar / dz, 0.0f), 0.25f);
      float       sw      = q * k * f;
      const bool  overlap = dz < std::fabs(we.Croot + wr.Croot);
      if (overlap) sw *= 0.5f;
      v.wing[r].spec_wash = sw;
      if (overlap) {
        cyc << "The root chord of the " << slot_name(r) << " and the " << slot_name(w) << " overlap,\n";
        cyc << "so the downwash is halved from the " << slot_name(r) << " onto the " << slot_name(w) << ".\n\n";
      }
      cyc << "The downwash of the " << slot_name(r) << " onto the " << slot_name(w) << " will be ";
      put(sw, 7, 3);
      cyc << " deg per coefficient of lift TIMES THE COSINE of the " << slot_name(r) << " sweep.\n\n";
    }
}
