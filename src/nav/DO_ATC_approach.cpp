// DO_ATC_approach.cpp -- approaches: vectors onto an ILS or localizer course, the
// precision-radar talk-down, and the carrier's landing-signal officer.
// Runs: main thread; on a request, then once a second while vectored; the officer every 5 s.
// Reads: flt[0], veh[0], atc, env, con, mnw, fpl, vec_apt, vec_nav.  Writes: atc, fpl, stl (speech).

#include "nav/DO_ATC.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "nav/DO_ATC_local.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"

using namespace do_atc;

// ===========================================================================
// [SECTION] Approach vectoring and precision-radar talk-down
// ===========================================================================
namespace {

constexpr double RAD_TO_DEG = 180.0 / 3.14159265358979323846;

// The earliest totl_time of the next call, and the last magnetic heading and
// altitude given. Kept across approaches, as the controller remembers them.
float time_next_vec  = 0;
int   old_hdg_des_ma = 0;
int   old_alt_des_ft = 0;

// The aid's true course: its value to the nearest degree, last three whole
// digits. A glide slope stores its angle in the higher digits, and a value
// from a file can be beyond int or not finite at all (then 0).
int aid_course(float psi_true) {
  if (!std::isfinite(psi_true)) return 0;
  return (int)std::fmod(std::round((double)psi_true), 1000.0);
}

// The airport of the region whose first runway lies nearest the aid (0 when
// the region has none): degrees, longitude scaled by the cosine of latitude.
int airport_nearest_aid(const vec_nav_struct& n) {
  float best = 9.9e9f;
  int   out  = 0;
  const float c = std::cos(n.lat * (float)(1.0 / RAD_TO_DEG));
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_SLOTS; l++) {
    const vec_apt_struct* a = apt_at(apt_lcl_to_wrl[l]);
    if (!a || a->rwy.empty()) continue;
    const float dlon = c * (a->rwy[0].lon - n.lon), dlat = a->rwy[0].lat - n.lat;
    const float d    = std::sqrt(dlon * dlon + dlat * dlat);
    if (d < best) {
      best = d;
      out  = apt_lcl_to_wrl[l];
    }
  }
  return out;
}

// Step 4, PAR: the heading to fly and where the aircraft sits on the glide path.
void app_talk_down(std::string* reply, float off, int crs, float glide) {
  const int des = inttrunc(2.0f * off + (float)crs + env.mag_var);
  if (std::llabs((int64_t)des - inttrunc(flt[0].psi_mag_act)) > 5) app_turn_to(reply, des, 1);
  else *reply += "heading is OK";
  *reply += glide < 2.0f   ? ", well below glide path."
            : glide < 2.7f ? ", slightly below glide path."
            : glide < 3.3f ? ", on glide path."
            : glide < 4.0f ? ", slightly above glide path."
                           : ", well above glide path.";
}

}  // namespace

namespace do_atc {

void approach_respond(ApproachKind kind, int nav_i, double nx, double nz, float ne, std::string* reply,
                      const std::string& command) {
  const flt_struct&     f   = flt[0];
  const vec_nav_struct& N   = vec_nav[(size_t)nav_i];
  const bool            par = kind == APPROACH_PAR;
  const bool            vectoring = atc.vectors_in_progress != 0;

  // 1. One call in 20 to 40 s (PAR 15 to 20 s).
  if (!vectoring) time_next_vec = 0;
  if (mnw.totl_time < time_next_vec) return;
  time_next_vec = mnw.totl_time + (par ? 15.0f + SYS_rand() * 5.0f / 32767.0f : 20.0f + SYS_rand() * 20.0f / 32767.0f);

  // 2. Geometry.
  const double dx = nx - f.dob_x, dz = f.dob_z - nz;
  const double dist    = std::sqrt(dx * dx + dz * dz);
  const float  dist_nm = (float)(dist * con.mtrstonm);
  const float  brg     = (float)(std::atan2(dx, dz) * RAD_TO_DEG);
  const float  glide   = (float)(std::atan2(f.dob_ele - ne, dist) * RAD_TO_DEG);
  const int    crs     = aid_course(N.psi_true);
  const float  off     = wrap180(brg - (float)crs);
  const float  herr    = wrap180(f.psi - (float)crs);

  // 3. Established on the course (the first call always vectors).
  const bool captured = vectoring && (std::fabs(off) < 8.0f || (par && dist_nm < 3.0f)) && std::fabs(herr) < 45.0f &&
                        dist_nm < 20.0f;

  // 4. Cleared, or talked down.
  if (captured) {
    if (!par) {
      *reply += "intercept localizer ";
      app_altimeter_string(reply, con.sl_P_pas * con.pasto_hg);
      *reply += " cleared ";
      *reply += N.nav_name;
      *reply += " contact tower.";
      atc.plan_phase          = 7;
      atc.waiting_new_frq     = 1;
      fpl.onfile              = 1;
      fpl.activated           = 1;
      atc.vectors_in_progress = 0;
      atc.plan_apt_wrl        = airport_nearest_aid(N);
    } else {
      if (f.onground_any) {
        *reply += rand_frac() < 0.5f ? "good job." : "I have not done that in a while!";
        atc.vectors_in_progress = 0;
        atc.plan_phase          = 8;
        atc.waiting_new_frq     = 0;
      }
      if (!f.onground_all) app_talk_down(reply, off, crs, glide);
    }
    speak(*reply);
    return;
  }

  // 5. Vectors. 5.1: the gate 9 nm before the aid on the final course.
  const double crs_rad = crs / RAD_TO_DEG;
  const double gate_m  = 9.0 * con.nmtomtrs;
  const double gx = nx - std::sin(crs_rad) * gate_m, gz = nz + std::cos(crs_rad) * gate_m;
  // 5.2: the side the aircraft is on.
  const int    perp     = wrap_deg(off > 0.0f ? crs - 90 : crs + 90, 0);
  const double perp_rad = perp / RAD_TO_DEG;
  // 5.3: the turn radius for the speed.
  const float r_nm = lim((f.AV_sig_kts - 100.0f) * 0.025f + 1.5f, 1.5f, 4.0f);
  const float r    = r_nm * con.nmtomtrs;
  // 5.4: aim at a point abeam the gate, 1.1 turn radii out.
  const double px = gx + std::sin(perp_rad) * 1.1 * r, pz = gz - std::cos(perp_rad) * 1.1 * r;
  const int    bP = intround(bearing_to(px, pz));
  const double pdx = px - f.dob_x, pdz = pz - f.dob_z;
  const float  dP  = (float)std::sqrt(pdx * pdx + pdz * pdz);
  // 5.5: the lead angle.
  const int t = dP > r ? inttrunc((float)intround((float)(std::asin(r / dP) * RAD_TO_DEG)))
                       : inttrunc(180.0f - 90.0f * dP / r);
  // 5.6: the true heading.
  const int h = wrap_deg(off > 0.0f ? (int64_t)bP + t : (int64_t)bP - t, 0);
  // 5.7: the altitude band for the distance, above the ground, to 500 ft.
  const int   cruise = fpl.cruise_alt;
  const float ne_ft  = ne * con.mtrstoft;
  float       alt    = (float)cruise;
  static constexpr float BAND_NM[4] = {100, 60, 30, 15}, BAND_FT[4] = {14000, 10000, 6000, 4000};
  for (int k = 0; k < 4; k++)
    if (dist_nm < BAND_NM[k]) alt = (float)inttrunc(std::fmin((float)cruise, ne_ft + BAND_FT[k]));
  const float ground_ft = (float)((f.dob_ele - f.dob_y + f.terrain_y_cg) * con.mtrstoft);
  if (alt < ground_ft + 1500.0f) alt = (float)inttrunc(ground_ft + 1500.0f);
  const int alt_ft = inttrunc((float)((double)intround(alt / 500.0f) * 500.0));
  // 5.8: the magnetic heading to 5 degrees.
  const int J = inttrunc((float)((double)intround((float)inttrunc((float)h + env.mag_var) / 5.0f) * 5.0));
  // 5.9: what is new.
  const int  acft     = intround((float)(f.dob_ele * con.mtrstoft));
  const bool say_hdg  = !vectoring || std::llabs((int64_t)J - old_hdg_des_ma) > 10;
  const bool say_alt  = !vectoring || std::llabs((int64_t)alt_ft - old_alt_des_ft) > 1 ||
                       ((int64_t)acft > (int64_t)alt_ft + 200 && f.Vh_fpm > -400.0f) ||
                       ((int64_t)acft < (int64_t)alt_ft - 200 && f.Vh_fpm < 400.0f);
  // 5.10, 5.11.
  if (say_hdg) {
    old_hdg_des_ma = J;
    app_turn_to(reply, J, 5);
    *reply += ' ';
  }
  if (say_alt) {
    old_alt_des_ft = alt_ft;
    *reply += acft < alt_ft ? "climb and maintain " : "descend and maintain ";
    app_int(reply, alt_ft);
    *reply += " feet";
  }
  // 5.12: the first call starts the vectoring.
  if (!vectoring) {
    atc.vectors_in_progress = 1;
    C_to_C(command, atc.command_string);
    *reply += " vectors ";
    *reply += par ? std::string(N.nav_name, strnlen(N.nav_name, 8)) : std::string(N.nav_name);
    *reply += ", if you would like another approach instead just tell me";
  }
  // 5.13: nothing new is no call to the user.
  if (!say_hdg && !say_alt) {
    make_random_call(0, 0);
    return;
  }
  *reply += ".";
  speak(*reply);
}

}  // namespace do_atc

// ===========================================================================
// [SECTION] Landing-signal officer
// ===========================================================================
void LSO_respond() {
  // 2. Only with the carrier well inside the loaded region.
  const float margin = 2500.0f;  // m
  const float bx = env.boat_x[0], bz = env.boat_z[0];
  if (!(env.reg_x1_mtr + margin <= bx && bx <= env.reg_x2_mtr - margin && env.reg_z1_mtr + margin <= bz &&
        bz <= env.reg_z2_mtr - margin))
    return;

  // 1. Where the aircraft is, seen from the deck's landing line.
  const float dx = atc.carr_dxyz[0], dy = atc.carr_dxyz[1], dz = atc.carr_dxyz[2];
  const float dist = std::sqrt(dx * dx + dz * dz) * con.mtrstonm;
  const float deck = env.boat_psi[0] - 8.0f;  // the angled deck
  const float A    = wrap180((float)(std::atan2(-dx, dz) * RAD_TO_DEG) - deck);
  const float D    = wrap180(flt[0].psi - deck);
  const float M    = (float)(std::atan2(dy, dist * con.nmtomtrs) * RAD_TO_DEG);

  // 3. The approach cone.
  if (!(std::fabs(A) < 15.0f && std::fabs(D) < 15.0f && M >= 1.0f && M <= 9.0f && dist >= 0.1f && dist <= 5.0f)) {
    atc.car_in_groove = 0;
    return;
  }
  // 4. The ball call, once an approach.
  if (!atc.car_in_groove) {
    std::string t = "Call the ball, I L S 1 0 8 point 1 0, heading ";
    app_heading_string(&t, inttrunc(deck), 1);
    atc.car_in_groove = 1;
    speak(t);
    return;
  }
  // 5. Corrections, glide path first; none for a helicopter.
  if (veh[0].collective_EQ) return;
  const bool high = M > 6, low = M < 2, fast = flt[0].alpha < 6, slow = flt[0].alpha > 12;
  const bool right = A > 3, left = A < -3;
  const char* call = nullptr;
  if (dist < 0.25f) call = high || low ? "Wave Off!" : fast ? "Attitude!" : nullptr;
  else if (high) call = "Power Off";
  else if (low) call = "Power";
  else if (fast) call = "Power Off";
  else if (slow) call = "Power";
  else if (right) call = "Right for line up";
  else if (left) call = "Come left";
  if (call) speak(call);
}
