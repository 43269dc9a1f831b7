// IO_AFL.cpp -- airfoil files, the airfoil lookup of a wing slot and the
// section model of the older files.
// Runs: at aircraft load, main thread (the shared streams inf and ouf).
// Reads: veh[p].path, veh[p].name, afl_path, stl.text, con.degtorad.
// Writes: veh[p].afl (one table and its per-end and shared values per call).
//
// [SECTION] index
//   The angle grid
//   Airfoil files        IO_afl: version 700 read and written; 650, 641, 613, 363 read
//   Airfoil lookup       load_foil_for_part and the checks of a loaded table
//   Section model        ret_cl, ret_cd, ret_cm, gen_cl_cd_cm

#include "aircraft/IO_AFL.h"

#include <cmath>
#include <iomanip>

#include "core/IO_UTILS.h"
#include "core/0_math_utils.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_alert.h"

// A table value must lie strictly between these; anything else (NaN and the
// infinities included) marks the table as corrupt.
static constexpr float min_val = -1e10f;
static constexpr float max_val = 1e10f;

// The generator's reversed-flow ratios: a section in reversed flow gives half
// its forward lift and four times its forward drag at the same angle.
static constexpr float cl_rat = 0.5f;
static constexpr float cd_rat = 4.0f;

// The airfoil file's marker on its third line.
static constexpr int AFL_MARKER = 1234;

static inline bool afl_valid(float x) { return x > min_val && x < max_val; }  // false for NaN

// ===========================================================================
// [SECTION] The angle grid
// ===========================================================================
float AFL_alpha(int row) {
  const int k = row - (AFL_ROWS - 1) / 2;  // -360 .. 360
  if (k < -200) return (float)(k + 200 - 20);
  if (k > 200) return (float)(k - 200 + 20);
  return 0.1f * (float)k;
}

// ===========================================================================
// [SECTION] Airfoil files
// ===========================================================================
// The numbers of each version's parameter list, in file order. A null entry
// is a number read and thrown away.
static int afl_param_list(afl_struct* a, int RT, int Re, int version, float** out) {
  int n = 0;
  if (version == 700 || version == 650 || version == 641) {
    out[n++] = &a->re_num[RT][Re];
    out[n++] = &a->t_rat[RT];
    out[n++] = &a->mach_div[RT];
    if (version == 641) out[n++] = nullptr;
    out[n++] = &a->clM[RT][Re];
    out[n++] = &a->clB[RT][Re];
    if (version == 700) {
      out[n++] = &a->almin[RT][Re];
      out[n++] = &a->almax[RT][Re];
      out[n++] = &a->Llinrange;
    }
    for (float* f : {&a->Lpow, &a->Lstall, &a->Ldrop1, &a->Lpowstl, &a->Ldrop2, &a->Dmin,
                     // DminCL, Dal10 and Dpow stand twice; the second of each is kept
                     &a->DminCL, &a->Dal10, &a->Dpow, &a->DminCL, &a->Dal10, &a->Dpow, &a->Bloc, &a->Bwidth,
                     &a->Bdepth, &a->Bpower, &a->cmal2, &a->cmal3, &a->cm1, &a->cm2, &a->cm3, &a->cm4})
      out[n++] = f;
    if (version != 700) {
      out[n++] = &a->almin[RT][Re];
      out[n++] = &a->almax[RT][Re];
    }
    return n;
  }
  // 613 and 363, after a word that is thrown away.
  for (float* f : {&a->t_rat[RT], &a->re_num[RT][Re], &a->almin[RT][Re], &a->almax[RT][Re], &a->clB[RT][Re],
                   &a->clM[RT][Re], &a->Lpow, &a->Lstall, &a->Ldrop1, &a->Ldrop2, &a->Lpowstl, &a->DminCL,
                   &a->Dmin, &a->Dal10, &a->Dpow, &a->cmal2, &a->cmal3, &a->cm1, &a->cm2, &a->cm3, &a->cm4,
                   &a->Bwidth, &a->Bdepth, &a->Bpower, &a->Bloc})
    out[n++] = f;
  return n;
}

// The header, some 30 parameters and 721 rows of four numbers, each line
// under 500 characters: under 0.4 MB. Ten times that is the most an
// airfoil file may hold; a larger one is refused from its size.
static constexpr long long AFL_FILE_MAX_BYTES = 4ll << 20;

static int afl_read(afl_struct* afl, int RT, int Re, const std::string& path) {
  // 1. The first version whose header matches; a lenient open of any other
  // fails quietly.
  static const int versions[] = {700, 650, 641, 613, 363};
  int version = 0;
  for (int v : versions)
    if (inf_open(path, FTYPE_AFL, v, 0, AFL_FILE_MAX_BYTES)) {
      version = v;
      break;
    } else if (inf_too_large()) {
      break;  // said once in the log; no other version fits either
    }
  if (!version) return 0;

  std::string label = path;  // the scanners name the file as the system sees it
  set_dir_chars(label);

  // 2, 3. The marker line.
  if (int_scan(label) != AFL_MARKER)
    __MACIBM_alert(0, "This does not appear to be a valid Airfoil for Lindrel!", "", "", "", ALERT_FATAL, "IO_AFL",
                   189);
  lin_scan(label);

  // 4. The parameters.
  if (version == 613 || version == 363) {
    char word[500];
    wrd_scan(word, (int)sizeof word, 0);
  }
  float* params[32];
  const int n = afl_param_list(afl, RT, Re, version, params);
  for (int i = 0; i < n; i++) {
    const float x = flt_scan(label);
    if (params[i]) *params[i] = x;
  }

  // 5. The table: the rest of the parameter line and the column heads go,
  // then four numbers a row, the angle thrown away (rows count by position).
  if (version == 700 || version == 650 || version == 641) {
    lin_scan(label);
    lin_scan(label);
    for (int i = 0; i < AFL_ROWS; i++) {
      flt_scan(label);
      afl->cl[RT][Re][i] = flt_scan(label);
      afl->cd[RT][Re][i] = flt_scan(label);
      afl->cm[RT][Re][i] = flt_scan(label);
    }
  }

  // 6. Older files kept the linear range fixed.
  if (version != 700) afl->Llinrange = 10.0f;

  // 7. Section-model files: the table is generated. Version 613 gives the
  // drag-divergence Mach number on the next line; 363 has none (nothing
  // follows its parameters, so no line end is needed after them either).
  if (version == 613) {
    lin_scan(label);
    afl->mach_div[RT] = flt_scan(label);
  }
  if (version == 363) afl->mach_div[RT] = 0.75f;
  if (version == 613 || version == 363) gen_cl_cd_cm(afl, RT, Re);

  // 8.
  inf[inf_use].close();
  return version;
}

static int afl_write(afl_struct* afl, int RT, int Re, const std::string& path) {
  if (!ouf_open(path, FTYPE_AFL, 700)) return 0;  // the user has been told

  ouf << AFL_MARKER << " device type code" << '\n';

  // The parameter line carries six decimals; the format does not fix them.
  const std::streamsize old_precision = ouf.precision(6);
  const float params[30] = {afl->re_num[RT][Re], afl->t_rat[RT], afl->mach_div[RT], afl->clM[RT][Re], afl->clB[RT][Re],
                            afl->almin[RT][Re], afl->almax[RT][Re], afl->Llinrange, afl->Lpow, afl->Lstall,
                            afl->Ldrop1, afl->Lpowstl, afl->Ldrop2, afl->Dmin, afl->DminCL, afl->Dal10, afl->Dpow,
                            afl->DminCL, afl->Dal10, afl->Dpow, afl->Bloc, afl->Bwidth, afl->Bdepth, afl->Bpower,
                            afl->cmal2, afl->cmal3, afl->cm1, afl->cm2, afl->cm3, afl->cm4};
  for (int i = 0; i < 30; i++) ouf << (i ? " " : "") << params[i];
  ouf << '\n' << "alpha cl cd cm:" << '\n';

  for (int i = 0; i < AFL_ROWS; i++) {
    ouf << std::setprecision(1) << std::setw(6) << AFL_alpha(i) << std::setprecision(5);
    ouf << ' ' << std::setw(8) << afl->cl[RT][Re][i];
    ouf << ' ' << std::setw(8) << afl->cd[RT][Re][i];
    ouf << ' ' << std::setw(8) << afl->cm[RT][Re][i] << '\n';
  }
  ouf.precision(old_precision);

  const bool written = ouf.good();
  ouf.close();
  return (written && !ouf.fail()) ? 700 : 0;
}

int IO_afl(int IO_type, afl_struct* afl, int RT, int Re, const std::string& path) {
  if (!afl || RT < 0 || RT > 1 || Re < 0 || Re > 1) return 0;
  if (IO_type == 0) return afl_read(afl, RT, Re, path);
  if (IO_type == 1) return afl_write(afl, RT, Re, path);
  return 0;
}

// ===========================================================================
// [SECTION] Airfoil lookup
// ===========================================================================
// The folder of the aircraft file, with its trailing separator: the path up
// to its last separator (a plug-in may have changed the name, so the path is
// not cut by the name's length); empty when it has none.
static std::string acf_folder(const veh_struct& v) {
  std::string folder(v.path, TEXT_len(v.path));
  set_dir_chars(folder);
  const size_t slash = folder.rfind('/');
  folder.resize(slash == std::string::npos ? 0 : slash + 1);
  return folder;
}

void load_foil_for_part(const std::string& foil_name, int p, int en, int RT, int Re) {
  if (p < 0 || p >= VEH_SLOTS || en < 0 || en >= VEH_WING || (size_t)en >= veh[p].afl.size() || RT < 0 || RT > 1 ||
      Re < 0 || Re > 1) {
    __MACIBM_alert(0, "load_foil_for_part: slot out of range",
                   "aircraft " + std::to_string(p) + ", wing " + std::to_string(en) + ", end " + std::to_string(RT) +
                       ", Reynolds index " + std::to_string(Re),
                   "", "", ALERT_FATAL, "IO_AFL", __LINE__);
    return;
  }
  veh_struct& v   = veh[p];
  afl_struct* afl = &v.afl[en];

  // 1. The aircraft's own airfoils, then the common ones.
  const std::string own    = acf_folder(v) + "airfoils:" + foil_name;
  const std::string common = afl_path + foil_name;

  // 2. The name comes from the aircraft file: one that leaves its folder is
  // not opened, and is reported as not found.
  char why[160];
  const bool name_ok = IO_check_rel_path(nullptr, foil_name.c_str(), why, sizeof why);
  int        found   = 0;
  if (name_ok) found = IO_afl(0, afl, RT, Re, own);
  if (name_ok && !found) found = IO_afl(0, afl, RT, Re, common);

  // 3.
  if (!found) {
    __MACIBM_alert(0, "An airfoil file could not be found! The airfoil paths I checked are:", own, common,
                   std::string(v.name, TEXT_len(v.name)) + " " + stl.text[1200 + en], ALERT_FATAL, "IO_AFL", 349);
    return;
  }

  // 4. Every row of the table, and the model values the flight model divides
  // by or looks up with (the element force divides by clM whatever the
  // file's version).
  bool invalid  = false;
  bool neg_drag = false;
  for (int i = 0; i < AFL_ROWS; i++) {
    const float cl = afl->cl[RT][Re][i], cd = afl->cd[RT][Re][i], cm = afl->cm[RT][Re][i];
    if (!afl_valid(cl) || !afl_valid(cd) || !afl_valid(cm)) invalid = true;
    if (cd < 0.0f) neg_drag = true;
  }
  for (float x : {afl->clM[RT][Re], afl->clB[RT][Re], afl->almin[RT][Re], afl->almax[RT][Re], afl->re_num[RT][Re],
                  afl->t_rat[RT], afl->mach_div[RT]})
    if (!std::isfinite(x)) invalid = true;
  if (afl->clM[RT][Re] == 0.0f) invalid = true;

  // 5.
  if (invalid)
    __MACIBM_alert(0, "I have found a NAN value for this aifoil:", foil_name, "It is corrupt!",
                   "Throw it away or fix it in Lindrel!", ALERT_FATAL, "IO_AFL", 361);
  else if (neg_drag)
    __MACIBM_alert(0, "I have found a NEGATIVE DRAG for this aifoil:", foil_name, "It is corrupt!",
                   "Throw it away or fix it in Lindrel!", ALERT_FATAL, "IO_AFL", 362);
}

// ===========================================================================
// [SECTION] Section model
// ===========================================================================
// Every power goes through xpow, which gives a single-precision result; all
// other arithmetic is single precision too.

float ret_cl(float al, afl_struct* afl, int RT, int Re) {
  const float m = afl->clM[RT][Re], b = afl->clB[RT][Re];
  const float amin = afl->almin[RT][Re], amax = afl->almax[RT][Re];
  const float L       = afl->Llinrange;
  const float cl_plus = b + m * L;  // lift at the ends of the linear range
  const float cl_mins = b - m * L;
  const float span    = afl->Lstall - cl_plus;

  // Beyond the negative stall: the mirror of the positive side about b.
  if (al >= -20.0f && al <= amin) {
    const float x = (amin - al) / (amin + 20.0f);
    return afl->Ldrop2 * xpow(x, afl->Lpowstl) + (2.0f * b - afl->Lstall + afl->Ldrop1);
  }
  // Approaching the negative stall.
  if (al >= amin && al <= -L) {
    const float x = (amin - al) / (amin + L);
    return (xpow(x, afl->Lpow) - 1.0f) * span + cl_mins;
  }
  // Approaching the positive stall, up to Lstall at amax.
  if (al >= L && al <= amax) {
    const float x = (amax - al) / (amax - L);
    return cl_plus - (xpow(x, afl->Lpow) - 1.0f) * span;
  }
  // Beyond the positive stall: Ldrop1 lost at once, Ldrop2 more by 20 degrees.
  if (al >= amax && al <= 20.0f) {
    const float x = (amax - al) / (amax - 20.0f);
    return (afl->Lstall - afl->Ldrop1) - afl->Ldrop2 * xpow(x, afl->Lpowstl);
  }
  if (al >= -L && al <= L) return m * al + b;
  return 0.0f;
}

float ret_cd(float al, afl_struct* afl, int RT, int Re) {
  const float m = afl->clM[RT][Re], b = afl->clB[RT][Re];

  // The angle at which the lift is DminCL carries the minimum drag.
  const float a0 = (afl->DminCL - b) / m;
  float       cd = afl->Dmin + (afl->Dal10 - afl->Dmin) * xpow(std::fabs((al - a0) / (10.0f - a0)), afl->Dpow);

  // The low-drag bucket: Bdepth deep at its centre, half as deep B1 away,
  // closed B2 away (half-widths in degrees from the width in lift).
  if (afl->Bwidth > 0.0f && afl->Bdepth > 0.0f && afl->Bpower > 0.0f) {
    const float B1 = 0.5f * afl->Bwidth / m;
    const float B2 = afl->Bwidth / m;
    const float d  = std::fabs(al - (afl->Bloc - b) / m);
    if (d >= B1 && d <= B2) cd -= 0.5f * afl->Bdepth * xpow((B2 - d) / B1, afl->Bpower);
    if (d < B1) cd -= 0.5f * afl->Bdepth * (1.0f + xpow((B1 - d) / B1, 1.0f / afl->Bpower));
  }
  return cd;
}

float ret_cm(float al, afl_struct* afl) {
  const float xs[4] = {-20.0f, afl->cmal2, afl->cmal3, 20.0f};
  const float ys[4] = {afl->cm1, afl->cm2, afl->cm3, afl->cm4};
  for (int s = 0; s < 3; s++) {
    const float x1 = xs[s], x2 = xs[s + 1], y1 = ys[s], y2 = ys[s + 1];
    if (al >= x1 && al <= x2) return (x1 == x2) ? 0.5f * (y1 + y2) : y1 + (al - x1) * (y2 - y1) / (x2 - x1);
  }
  return 0.0f;
}

// Sine of an angle in degrees.
static inline float sin_deg(float a) { return std::sin(a * con.degtorad); }

void gen_cl_cd_cm(afl_struct* afl, int RT, int Re) {
  float* cl = afl->cl[RT][Re];
  float* cd = afl->cd[RT][Re];
  float* cm = afl->cm[RT][Re];

  // 1.
  for (int i = 0; i < AFL_ROWS; i++) cl[i] = cd[i] = cm[i] = 0.0f;

  // 2. The analytic curves' ends, where the rest of the circle joins them.
  const float cl20p = ret_cl(20.0f, afl, RT, Re), cl20m = ret_cl(-20.0f, afl, RT, Re);
  const float cd20p = ret_cd(20.0f, afl, RT, Re), cd20m = ret_cd(-20.0f, afl, RT, Re);
  const float cm20p = ret_cm(20.0f, afl), cm20m = ret_cm(-20.0f, afl);

  // 3.
  bool invalid = false;
  for (int i = 0; i < AFL_ROWS; i++) {
    const float a = AFL_alpha(i);

    // 3.1 The section model.
    if (a >= -20.0f && a <= 20.0f) {
      cl[i] = ret_cl(a, afl, RT, Re);
      cd[i] = ret_cd(a, afl, RT, Re);
      cm[i] = ret_cm(a, afl);
    }

    // 3.2 Lift round the circle: from the stall curves to +-1.17 at +-45,
    // the flat plate 1.17 sin 2a through +-90, back to the reversed-flow copy
    // of the model (times cl_rat) at +-160. Where two ranges meet the later
    // one is taken; their values agree there.
    if (a >= -180.0f && a <= -160.0f) cl[i] = cl_rat * ret_cl(a + 180.0f, afl, RT, Re);
    if (a >= -160.0f && a <= -135.0f)
      cl[i] = cl_rat * cl20p + (1.17f - cl_rat * cl20p) * sin_deg((a + 160.0f) * 90.0f / 25.0f);
    if (a >= -135.0f && a <= -45.0f) cl[i] = 1.17f * sin_deg(2.0f * a);
    if (a >= -45.0f && a <= -20.0f) cl[i] = cl20m + (cl20m + 1.17f) * sin_deg((a + 20.0f) * 90.0f / 25.0f);
    if (a >= 20.0f && a <= 45.0f) cl[i] = cl20p + (1.17f - cl20p) * sin_deg((a - 20.0f) * 90.0f / 25.0f);
    if (a >= 45.0f && a <= 135.0f) cl[i] = 1.17f * sin_deg(2.0f * a);
    if (a >= 135.0f && a <= 160.0f)
      cl[i] = cl_rat * cl20m + (cl_rat * cl20m + 1.17f) * sin_deg((a - 160.0f) * 90.0f / 25.0f);
    if (a >= 160.0f && a <= 180.0f) cl[i] = cl_rat * ret_cl(a - 180.0f, afl, RT, Re);

    // 3.3 Drag and moment beyond +-20: a parabola from the model's end drag
    // blended into the flat plate's 1.28 sin u, the model again (times
    // cd_rat) in reversed flow; the moment runs from the model's end value
    // to the flat plate's, a quarter chord behind the centre of pressure.
    if (a < -20.0f || a > 20.0f) {
      const float k = (std::fabs(a) <= 90.0f) ? 1.0f : cd_rat;
      const float u = (a > 90.0f) ? 180.0f - a : (a < -90.0f) ? -180.0f - a : a;  // from the nearer edge
      const float s = 1.28f * sin_deg(std::fabs(u));
      float       q = 0.0f;
      if (u < 0.0f) {
        const float t = (u + 20.0f) / 70.0f;
        q             = k * cd20m + (1.28f - k * cd20m) * (t * t);
      } else if (u > 0.0f) {
        const float t = (u - 20.0f) / 70.0f;
        q             = k * cd20p + (1.28f - k * cd20p) * (t * t);
      }
      if ((a >= -180.0f && a <= -160.0f) || (a >= 160.0f && a <= 180.0f))
        cd[i] = k * ret_cd(u, afl, RT, Re);
      else
        cd[i] = q + (s - q) * (std::fabs(u) - 20.0f) / 70.0f;

      const float f    = cd[i] * sin_deg(-a) * 0.25f;
      const float cm20 = (a < 0.0f) ? cm20m : cm20p;
      const float v    = cm20 + (std::fabs(a) - 20.0f) * (f - cm20) / 25.0f;
      const float lo   = cm20 < f ? cm20 : f;
      const float hi   = cm20 < f ? f : cm20;
      cm[i]            = v < lo ? lo : v > hi ? hi : v;
    }

    // 3.4
    if (!afl_valid(cl[i]) || !afl_valid(cd[i]) || !afl_valid(cm[i])) invalid = true;
  }

  // 4.
  if (invalid)
    __MACIBM_alert(0, "I have generated a NAN value for this aifoil:",
                   "You have entered some parameter that has caused a div by zero!", "", "", ALERT_FATAL, "IO_AFL",
                   126);
}
