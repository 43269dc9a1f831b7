// flight_test_support.h -- the flight-model tests' fresh state and small designs set up in code:
// one wing slot in SI units with airfoil tables of a chosen shape, an aircraft in steady flight
// in still air, and a propeller disc.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "aircraft/IO_AFL.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/log_repeat.h"
#include "flightmodel/FLTCALC.h"
#include "nav/io_apt_nav.h"
#include "shell/hl_tables.h"
#include "support/test_support.h"

namespace flight_test {

constexpr float RHO   = 1.225f;    // kg/m^3, sea level
constexpr float SOUND = 340.29f;   // m/s
constexpr float MU    = 1.79e-5f;  // kg/(m s)
constexpr float G_LCL = 9.8f;      // m/s^2

// The environment, weather, constants, rendering, settings, window and
// flight-state records zeroed, no local airport, then the unit factors,
// Earth's constants, the whole-degree tables and a 15 C standard day at
// the planet's gravity. (Earth's constants set the altimeter settings:
// callers clearing the nav record clear it first.)
inline void fresh_records_on_earth() {
  std::memset(&env, 0, sizeof env);
  std::memset(&atm, 0, sizeof atm);
  std::memset(&con, 0, sizeof con);
  std::memset(&ren, 0, sizeof ren);
  std::memset(&stg, 0, sizeof stg);
  std::memset(&mnw, 0, sizeof mnw);
  std::memset(&msc, 0, sizeof msc);
  apt_lcl_max = -1;
  set_unit_factors();
  set_planet_specs(0);
  init_lookup_tables();
  con.lcl_T_cel = 15.0f;
  con.lcl_g     = con.g;
}

// Every global record the flight model reads or writes, fresh: the
// records as before the entry point (test_reset_records), then the unit
// factors, clear aircraft slots 0 and 1 and the standard day the flight
// model's cases assume.
inline void reset_flight_records() {
  test_reset_records();
  set_unit_factors();
  LOG_repeat_reset();
  for (int p = 0; p < 2; p++) {
    clear_acf(p);
    clear_flt(p);
  }
  fms             = fm_state_struct{};
  mnw.cyc_out     = 0;
  mnw.damp_rat[0] = mnw.damp_rat[1] = mnw.damp_rat[2] = 0.0f;
  mnw.prd_FM                                          = 0.01f;
  mnw.totl_time                                       = 100.0f;
  msc.crash_damp_timeout                              = 0.0f;
  stg.car_inprog                                      = 0;
  stg.chute_on                                        = 0;
  stg.chute_deploy_rat                                = 0.0f;
  stg.chute_vector_wrl[0] = stg.chute_vector_wrl[1] = stg.chute_vector_wrl[2] = 0.0f;
  msc.stab_ptch_test = msc.stab_hdng_test = 0;
  con.lcl_r_met                           = RHO;
  con.lcl_a                               = SOUND;
  con.planet_mu_air                       = MU;
  con.lcl_g                               = G_LCL;
  con.lcl_sig                             = 1.0f;
  con.planet_rad                          = 6378145.0f;
  flt_struct& f                           = flt[0];
  f.cos_psi = f.cos_the = f.cos_phi = f.cos_alph = f.cos_beta = 1.0f;
  test_alerts().clear();
}

// Airfoil tables of wing slot w, all four alike: cl = slope x alpha (per degree), constant cd
// and cm; section model values to match. Names all "LIN".
inline void linear_foil(int w, float slope, float cd0, float cm0) {
  afl_struct& a = veh[0].afl[w];
  for (int rt = 0; rt < 2; rt++) {
    a.t_rat[rt]    = 0.12f;
    a.mach_div[rt] = 0.8f;
    for (int re = 0; re < 2; re++) {
      a.re_num[rt][re] = re == 0 ? 0.0f : 99.9f;
      a.clM[rt][re]    = slope;
      a.clB[rt][re]    = 0.0f;
      a.almin[rt][re]  = -15.0f;
      a.almax[rt][re]  = 15.0f;
      for (int i = 0; i < AFL_ROWS; i++) {
        a.cl[rt][re][i] = slope * AFL_alpha(i);
        a.cd[rt][re][i] = cd0;
        a.cm[rt][re][i] = cm0;
      }
    }
  }
  veh_wing_struct& wg = veh[0].wing[w];
  TEXT_copy(wg.Rafl0, "LIN");
  TEXT_copy(wg.Rafl1, "LIN");
  TEXT_copy(wg.Tafl0, "LIN");
  TEXT_copy(wg.Tafl1, "LIN");
}

// Wing slot w in SI: rectangular, 'els' elements, root at (x, y, z) m, the given dihedral; the
// finite-wing ratios 1 (a section seen as it is), e 1, AR 10, stall at 15 degrees, full dynamic
// pressure, out of ground effect. Airfoils linear at 0.1 per degree, cd 0.01, cm 0.
inline void code_wing(int w, float semilen, float chord, int els, float x, float y, float z, float dihed = 0) {
  veh_wing_struct& wg = veh[0].wing[w];
  veh_part_struct& pt = veh[0].part[w];
  pt.part_eq          = 1;
  pt.part_x           = x;
  pt.part_y           = y;
  pt.part_z           = z;
  wg.lat_sign         = w % 2 == 0 ? -1.0f : 1.0f;
  wg.is_left          = w % 2 == 0;
  wg.els              = els;
  wg.semilen_SEG      = semilen;
  wg.element_len      = semilen / els;
  wg.Croot = wg.Ctip = chord;
  for (int el = 0; el < els; el++) {
    wg.mac[el]  = chord;
    wg.el_s[el] = chord * semilen / els;
  }
  wg.AR       = 10.0f;
  wg.e        = 1.0f;
  wg.al_D_al0 = wg.cl_D_cl0 = wg.cm_D_cm0 = 1.0f;
  wg.alpha_max                            = 15.0f;
  wg.slat_effect                          = 1.0f;
  wg.dihed1 = wg.dihednow = dihed;
  flt_wing_struct& fw     = flt[0].wing[w];
  fw.sin_act_dihed        = sinf(dihed * con.degtorad);
  fw.cos_act_dihed        = cosf(dihed * con.degtorad);
  fw.sin_act_sweep        = 0.0f;
  fw.cos_act_sweep        = 1.0f;
  for (float& q : fw.Q_centroid_loc) q = 1.0f;
  fw.CL_grndeffect = fw.CD_grndeffect = fw.wash_grndeffect = 1.0f;
  linear_foil(w, 0.1f, 0.01f, 0.0f);
}

// The user's aircraft level, north, at airspeed V (m/s), angle of attack and sideslip (degrees),
// in still air; dynamic pressure and Mach to match. Every blade station at full dynamic
// pressure, out of ground effect.
inline void fly(float V, float alpha_deg, float beta_deg) {
  flt_struct& f = flt[0];
  const float a = alpha_deg * con.degtorad, b = beta_deg * con.degtorad;
  const float ax = V * sinf(b), ay = V * sinf(a) * cosf(b), az = V * cosf(a) * cosf(b);
  f.vx            = -ax;
  f.vy            = -ay;
  f.vz            = -az;
  f.vx_air_on_acf = ax;
  f.vy_air_on_acf = ay;
  f.vz_air_on_acf = az;
  f.alpha         = alpha_deg;
  f.beta          = beta_deg;
  f.sin_alph      = sinf(a);
  f.cos_alph      = cosf(a);
  f.sin_beta      = sinf(b);
  f.cos_beta      = cosf(b);
  f.AV_msc        = V;
  f.Mach          = V / SOUND;
  f.Qstatic       = 0.5f * RHO * V * V;
  for (int w = 0; w < FLT_WING_COUNT; w++) {
    flt_wing_struct& fw = f.wing[w];
    for (float& q : fw.Q_centroid_loc) q = 1.0f;
    fw.CL_grndeffect = fw.CD_grndeffect = fw.wash_grndeffect = 1.0f;
  }
}

// A little mass and inertia, so that the sub-step has something to divide by.
inline void some_mass(float kg = 1000.0f) {
  veh[0].m_empty      = kg;
  veh[0].Jxx_unitmass = 2.0f;
  veh[0].Jyy_unitmass = 3.0f;
  veh[0].Jzz_unitmass = 1.5f;
}

// Captures one of the log streams while it lives.
class StreamCapture {
public:
  explicit StreamCapture(std::ostream& s) : mStream(s), mOld(s.rdbuf(&mBuf)) {}
  ~StreamCapture() { mStream.rdbuf(mOld); }
  std::string text() const { return mBuf.str(); }
  int         lines() const {
            const std::string t = text();
            int               n = 0;
            for (char c : t) n += c == '\n';
    return n;
  }

private:
  std::ostream&   mStream;
  std::stringbuf  mBuf;
  std::streambuf* mOld;
};

}  // namespace flight_test
