// radios.cpp -- the user's radios: marker beacons, station reception, the
// GPS direct-to leg, bearings and needle deflections, DME read-outs.
// Runs: main thread, once a frame from WORLD_math_in_flight (stages 5 to 8).
// Reads: flt[0], veh[0], vec_nav, nav_hash, vec_fix, vec_apt, env, con, mnw,
// stg, net, randrat.  Writes: nav (radio slots 0 to 5, marker flags),
// stl.nav_name, the reception globals; sound 50 (glide-slope alert).
// Allocates nothing per frame (a station name longer than any before may
// grow its string once).

#include "sim/radios.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "avionics/p_radios.h"
#include "core/0_math_utils.h"
#include "core/CompGeomUtils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/sound.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"

float sqr_minrange_hdef[NAV_RECEIVERS];
float sqr_minrange_vdef[NAV_RECEIVERS];
float sqr_minrange_dme[NAV_RECEIVERS];
float sig_wander_hdef[NAV_RECEIVERS];
float sig_wander_vdef[NAV_RECEIVERS];
float sig_wander_dme[NAV_RECEIVERS];
int   got_any_course[NAV_RECEIVERS];

namespace {

// Failure ids of the radios (flt_struct's failure list).
constexpr int FAIL_NAV1 = 17, FAIL_NAV2 = 18, FAIL_ADF1 = 19, FAIL_ADF2 = 20, FAIL_GPS = 21, FAIL_DME = 22,
              FAIL_LOC = 23, FAIL_GS = 24;

// On the ground at the aid's height every receiver hears it out to 2/9 of a
// degree (about 13 nm), the line-of-sight floor.
constexpr float kGroundRangeDeg = 0.2222222f;
constexpr float kNoStation      = 999.0f;

// Marker half-widths in degrees of latitude and longitude: outer, middle,
// inner (a fan marker's cone at approach heights).
constexpr float kOuterDeg = 0.004f, kMiddleDeg = 0.002f, kInnerDeg = 0.001f;

// Full-scale deflections: 5 degrees for a VOR, 3 for a localizer, 0.7 for
// a glide slope, each 2.5 dots.
constexpr float kDots = 2.5f;

// The leg of the GPS: start and destination in the local frame; the
// destination kind and index and the region corner it was set for.
struct gps_leg_state {
  Point3 src{0, 0, 0};
  Point3 dst{0, 0, 0};
  int    o_type = -1, o_indx = -1, o_lat = -1, o_lon = -1;
};
gps_leg_state s_gps;
// Half the loaded region's height and width in degrees (Earth, Mars): the
// local frame's origin lies at the region's centre.
constexpr double kPi = 3.14159265358979323846;
constexpr double kLatSecsOs[2] = {1.0, 3.0};
constexpr double kLonSecsOs[2] = {1.5, 4.5};

float o_dme_dist[NAV_RECEIVERS];  // nm, each slot's DME distance of the previous frame
int   in_the_pipe = 0;            // an approach is established (glide-slope alert)


// The network feeds slot n: it is neither reset nor searched.
bool net_fed(int n) {
  switch (n) {
    case NAV_NAV1:
    case NAV_NAV2: return net.getting_nav_NC != 0;
    case NAV_ADF1:
    case NAV_ADF2: return net.getting_nav_ADF != 0;
    case NAV_GPS: return net.getting_nav_GPS != 0;
    default: return net.getting_nav_DME != 0;
  }
}

// The aid's identifier into the slot's text, the bytes after it zeroed up to
// the first eight (the Morse player reads the first four whatever they are).
void take_id(int n, const vec_nav_struct& a) {
  char*  out = nav.nav_id[n];
  size_t i   = 0;
  for (; i < sizeof a.nav_id && a.nav_id[i]; i++) out[i] = a.nav_id[i];
  for (; i < 8; i++) out[i] = 0;
}

void take_name(int n, const vec_nav_struct& a) { stl.nav_name[n].assign(a.nav_name, strnlen(a.nav_name, sizeof a.nav_name)); }

void local_of(const vec_nav_struct& a, float* x, float* y, float* z) {
  double dx, dy, dz;
  xdob_xyz_with_latlonel(&dx, &dy, &dz, a.lat, a.lon, a.ele_mtrs);
  *x = (float)dx, *y = (float)dy, *z = (float)dz;
}

// The reception test of one aid with one pair of globals: accepted when
// inside its range for the aircraft's height and not more than 0.2 squared
// degrees farther than the best so far this frame.
bool receive(const vec_nav_struct& a, float* sqr_min, float* wander) {
  const flt_struct& f    = flt[0];
  const double      dlat = f.dob_lat - a.lat;
  const double      dlon = f.dob_lon - a.lon;
  if (!(std::fabs(dlat) <= 5.0 && std::fabs(dlon) <= 5.0)) return false;  // far (or not a number)
  const float d2 = (float)(dlon * dlon + dlat * dlat);
  const float h  = (float)(f.dob_ele - a.ele_mtrs);
  // Line of sight: the ground floor at or below the aid, the aid's listed
  // range from 800 ft above it, half again as much area from 12,000 ft.
  const float r2 = interp(0.0f, kGroundRangeDeg * kGroundRangeDeg, 800.0f * con.fttomtrs, a.sqr_range_deg,
                          12000.0f * con.fttomtrs, 1.5f * a.sqr_range_deg, h);
  if (!(d2 < r2 && d2 < *sqr_min + 0.2f)) return false;
  *sqr_min = d2;
  *wander  = interp(0.85f, 0.0f, 1.0f, 1.0f, d2 / r2);
  return true;
}

// A glide slope's packed heading: 1000 x (slope in hundredths of a degree)
// + true course. False for a value outside the int range (not received).
bool glide_slope_of(float psi_true, float* slope_deg, float* course_deg) {
  if (!(std::fabs(psi_true) < 2147483648.0f)) return false;
  const int N   = intround(psi_true);
  *slope_deg    = (float)(N / 1000) * 0.01f;
  *course_deg   = (float)(N - 1000 * (N / 1000));
  return true;
}

void reset_slot(int n) {
  nav.nav_type[n] = 0;
  nav.ntf[n][0] = nav.ntf[n][1] = 0;
  nav.has_dme[n]                = 0;
  nav.dme_offset[n]             = 0.0f;
  sqr_minrange_hdef[n] = sqr_minrange_vdef[n] = sqr_minrange_dme[n] = kNoStation;
  sig_wander_hdef[n] = sig_wander_vdef[n] = sig_wander_dme[n] = 0.0f;
  got_any_course[n]                                           = 0;
}

void markers() {
  nav.over_OM = nav.over_MM = nav.over_IM = 0;
  const flt_struct& f = flt[0];
  if (f.onground_any) return;
  const int count = (int)vec_nav.size();
  for (int32_t i : nav_hash.find(0)) {
    if (i < 0 || i >= count) continue;
    const vec_nav_struct& a = vec_nav[(size_t)i];
    if (!a.in_reg) continue;
    const double dlat = std::fabs(f.dob_lat - a.lat), dlon = std::fabs(f.dob_lon - a.lon);
    if (a.type == 7 && dlat < kOuterDeg && dlon < kOuterDeg) nav.over_OM = 1;
    if (a.type == 8 && dlat < kMiddleDeg && dlon < kMiddleDeg) nav.over_MM = 1;
    if (a.type == 9 && dlat < kInnerDeg && dlon < kInnerDeg) nav.over_IM = 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Reception
// ---------------------------------------------------------------------------

void handle_nav(int n) {
  if (n != NAV_NAV1 && n != NAV_NAV2 && n != NAV_DME) return;
  const flt_struct& f     = flt[0];
  const int         count = (int)vec_nav.size();
  for (int32_t i : nav_hash.find(nav.Nfreq[n])) {
    if (i < 0 || i >= count) continue;
    const vec_nav_struct& a = vec_nav[(size_t)i];
    const int             t = a.type;
    if (t == 3 || ((t == 4 || t == 5) && !FAIL_is_failed(flt[0], FAIL_LOC))) {
      if (!receive(a, &sqr_minrange_hdef[n], &sig_wander_hdef[n])) continue;
      const float crs = z_north_os(a.lat, a.lon) + a.psi_true;
      bool        set = false;
      if (t == 3) {
        for (int k = 0; k < NAV_SIDES; k++)
          nav.sel_crs_mag[n][k] = fltwrap(nav.OBS_mag[n][k] + crs + env.mag_var, 0.0f, 360.0f);
        set = true;
      } else if (!got_any_course[n] || std::fabs(wrap180(f.psi - crs)) < 90.0f) {
        got_any_course[n] = 1;
        for (int k = 0; k < NAV_SIDES; k++) {
          nav.sel_crs_true[n][k] = crs;
          nav.sel_crs_mag[n][k]  = crs + env.mag_var;
        }
        set = true;
      }
      if (set) {
        nav.nav_type[n] = t == 3 ? 3 : 5;
        local_of(a, &nav.X_nav[n], &nav.Y_nav[n], &nav.Z_nav[n]);
        take_id(n, a);
      }
      take_name(n, a);
    } else if (t == 6) {
      float slope, course;
      if (!glide_slope_of(a.psi_true, &slope, &course)) continue;
      float x, y, z;
      local_of(a, &x, &y, &z);
      // Bearing to the antenna, grid turned to true, against its course:
      // only an aircraft in front of the antenna hears it.
      const float brg = std::atan2((float)(x - f.dob_x), (float)(f.dob_z - z)) * con.radtodeg - z_north_os(a.lat, a.lon);
      const float off = wrap180(brg - course);
      if (!(off >= -90.0f && off <= 90.0f)) continue;
      if (!receive(a, &sqr_minrange_vdef[n], &sig_wander_vdef[n])) continue;
      nav.nav_type[n] = 4;
      nav.X_gls[n] = x, nav.Y_gls[n] = y, nav.Z_gls[n] = z;
      nav.h_gls[n] = a.ele_mtrs;
      nav.slope[n] = slope;
    } else if ((t == 12 || t == 13) && !FAIL_is_failed(flt[0], FAIL_DME)) {
      if (!receive(a, &sqr_minrange_dme[n], &sig_wander_dme[n])) continue;
      if (nav.nav_type[n] == 0) nav.nav_type[n] = t;
      nav.has_dme[n] = 1;
      local_of(a, &nav.X_dme[n], &nav.Y_dme[n], &nav.Z_dme[n]);
      nav.dme_offset[n] = a.psi_true;
      take_id(n, a);
    }
  }
}

void handle_adf(int n) {
  if (n != NAV_ADF1 && n != NAV_ADF2) return;
  const int count = (int)vec_nav.size();
  for (int32_t i : nav_hash.find(nav.Nfreq[n])) {
    if (i < 0 || i >= count) continue;
    const vec_nav_struct& a = vec_nav[(size_t)i];
    if (a.type != 2) continue;
    if (!receive(a, &sqr_minrange_hdef[n], &sig_wander_hdef[n])) continue;
    nav.nav_type[n] = 2;
    nav.ntf[n][0] = nav.ntf[n][1] = 1;
    take_id(n, a);
    local_of(a, &nav.X_nav[n], &nav.Y_nav[n], &nav.Z_nav[n]);
  }
}

void update_radio_reception() {
  // Marker lamps' inputs first: they need no tuning.
  markers();
  // Every slot the network does not feed starts the frame empty.
  for (int n = 0; n < NAV_RECEIVERS; n++)
    if (!net_fed(n)) reset_slot(n);
  // The receivers, each unless its failure is failed.
  if (!net_fed(NAV_NAV1) && !FAIL_is_failed(flt[0], FAIL_NAV1)) handle_nav(NAV_NAV1);
  if (!net_fed(NAV_NAV2) && !FAIL_is_failed(flt[0], FAIL_NAV2)) handle_nav(NAV_NAV2);
  if (!net_fed(NAV_ADF1) && !FAIL_is_failed(flt[0], FAIL_ADF1)) handle_adf(NAV_ADF1);
  if (!net_fed(NAV_ADF2) && !FAIL_is_failed(flt[0], FAIL_ADF2)) handle_adf(NAV_ADF2);
  if (!net_fed(NAV_DME) && !FAIL_is_failed(flt[0], FAIL_DME)) handle_nav(NAV_DME);
  // The flight-management unit reads what the radios found.
  if (veh[0].has_FMS) update_FMS(0);
}

// ---------------------------------------------------------------------------
// GPS direct-to leg
// ---------------------------------------------------------------------------

void update_gps_leg() {
  if (net.getting_nav_GPS || FAIL_is_failed(flt[0], FAIL_GPS)) return;
  const flt_struct& f = flt[0];
  const int         n = NAV_GPS;

  // 1. The destination, by kind, only for an index inside its list.
  double    lat_d = 0.0, lon_d = 0.0;
  const int idx   = nav.gps_use_index;
  switch (nav.gps_type) {
    case GPS_KIND_NDB:
    case GPS_KIND_VOR:
      if (idx >= 0 && idx < (int)vec_nav.size()) lat_d = vec_nav[(size_t)idx].lat, lon_d = vec_nav[(size_t)idx].lon;
      break;
    case GPS_KIND_FIX:
      if (idx >= 0 && idx < (int)vec_fix.size()) lat_d = vec_fix[(size_t)idx].lat, lon_d = vec_fix[(size_t)idx].lon;
      break;
    case GPS_KIND_APT:
      if (idx >= 0 && idx < (int)vec_apt.size() && !vec_apt[(size_t)idx].rwy.empty())
        lat_d = vec_apt[(size_t)idx].rwy[0].lat, lon_d = vec_apt[(size_t)idx].rwy[0].lon;
      break;
    case GPS_KIND_LATLON: {
      // Plug-ins write the shown entry's index: kept inside the plan.
      const int e = nav.fms_disp_index < 0 ? 0 : nav.fms_disp_index >= FMS_ENTRIES ? FMS_ENTRIES - 1 : nav.fms_disp_index;
      lat_d = nav.fms_lat[e], lon_d = nav.fms_lon[e];
      break;
    }
    default: break;
  }

  // 2. The destination in the local frame at the aircraft's elevation.
  const int    planet = env.planet == 1 ? 1 : 0;
  const double R      = con.planet_rad;
  const double r      = R + f.dob_ele;
  const double deg    = con.degtorad;
  const double phi0   = (env.lat_sou + kLatSecsOs[planet]) * deg;
  const double lam0   = (env.lon_wes + kLonSecsOs[planet]) * deg;
  const double phid   = lat_d * deg;
  const double dlam   = dobwrap(lon_d * deg - lam0, -kPi, kPi);
  const double gx     = std::cos(phid) * std::sin(dlam) * r;
  const double k      = std::cos(phid) * std::cos(dlam) * r - R * std::cos(phi0);
  const double m      = R * std::sin(phi0) - std::sin(phid) * r;
  s_gps.dst           = {gx, k * std::cos(phi0) - m * std::sin(phi0), k * std::sin(phi0) + m * std::cos(phi0)};
  nav.X_nav[n]        = (float)s_gps.dst.x;
  nav.Y_nav[n]        = (float)s_gps.dst.y;
  nav.Z_nav[n]        = (float)s_gps.dst.z;

  // 3. Flat distance up to 10 nm, great circle from 20 nm, blended between.
  const double phia = f.dob_lat * deg, lama = f.dob_lon * deg;
  double       q    = std::cos(phia) * std::cos(phid) * std::cos(lama - lon_d * deg) + std::sin(phia) * std::sin(phid);
  q                 = q < -1.0 ? -1.0 : q > 1.0 ? 1.0 : q;
  const float g     = (float)(std::acos(q) * con.radtodeg * 60.0);
  const float dx    = nav.X_nav[n] - (float)f.dob_x;
  const float dz    = (float)f.dob_z - nav.Z_nav[n];
  const float fl    = pythag(dx, dz) * con.mtrstonm;
  nav.dme_dist_nm[n] = interp(10.0f, fl, 20.0f, g, (fl + g) * 0.5f);

  // 4. Bearing to the destination.
  nav.act_crs_mag[n] = fltwrap(std::atan2(dx, dz) * con.radtodeg, 0.0f, 360.0f) + env.mag_var;

  // 5. A new leg for another destination, a region shift or a new flight.
  const int lat_c = intround(env.lat_sou), lon_c = intround(env.lon_wes);
  if (nav.gps_type != s_gps.o_type || nav.gps_use_index != s_gps.o_indx || lat_c != s_gps.o_lat ||
      lon_c != s_gps.o_lon || mnw.first_miss_cycle != 0) {
    nav.OBS_mag[n][0] = nav.act_crs_mag[n];
    s_gps.o_type      = nav.gps_type;
    s_gps.o_indx      = nav.gps_use_index;
    s_gps.o_lat       = lat_c;
    s_gps.o_lon       = lon_c;
    s_gps.src         = {f.dob_x, f.dob_y, f.dob_z};
  }

  // 6. Slot state.
  nav.has_dme[n]        = 1;
  nav.nav_type[n]       = 21;
  nav.ntf[n][0]         = 1;
  nav.sel_crs_mag[n][0] = nav.OBS_mag[n][0];

  // 7. Cross-track distance from the leg's great-circle plane, four dots a
  // nautical mile, negative right of the leg.
  const Point3 C{0.0, -R, 0.0};
  const Point3 S = s_gps.src, D = s_gps.dst;
  const double ax = C.x - S.x, ay = C.y - S.y, az = C.z - S.z;
  const double bx = D.x - S.x, by = D.y - S.y, bz = D.z - S.z;
  double       Nx = ay * bz - az * by, Ny = az * bx - ax * bz, Nz = ax * by - ay * bx;
  const double len = std::sqrt(Nx * Nx + Ny * Ny + Nz * Nz);
  if (len != 0.0) Nx /= len, Ny /= len, Nz /= len;
  const double nn = Nx * Nx + Ny * Ny + Nz * Nz;
  if (nn != 0.0 && std::isfinite(nn)) {
    const double p0 = Nx * S.x + Ny * S.y + Nz * S.z;
    const double np = Nx * f.dob_x + Ny * f.dob_y + Nz * f.dob_z;
    const double t  = (p0 - np) / nn;
    double       s  = std::sqrt(Nx * t * Nx * t + Ny * t * Ny * t + Nz * t * Nz * t);
    if (np > p0) s = -s;
    nav.hdef_dots[n][0] = fltlim((float)(s * con.mtrstonm * 4.0), -kDots, kDots);
  }
}

// ---------------------------------------------------------------------------
// Indications
// ---------------------------------------------------------------------------

float nav_wander_noise(int o) {
  double t = std::fabs((double)mnw.totl_time);
  if (!std::isfinite(t)) t = 0.0;
  const double ip = std::floor(t);
  const float  fr = (float)(t - ip);
  // 8933 x i + o only matters modulo 10000: take i modulo 10000 first, so
  // the index stays small and non-negative however long the run.
  const int64_t im   = (int64_t)std::fmod(ip, (double)RANDRAT_COUNT);
  const int64_t oo   = ((int64_t)o % RANDRAT_COUNT + RANDRAT_COUNT) % RANDRAT_COUNT;
  const int64_t base = 8933 * im + oo;
  auto          at   = [base](int64_t m) { return randrat[(size_t)((base + m) % RANDRAT_COUNT)]; };
  const float   p    = interp_rat(at(0), at(1), fr);
  const float   q    = interp_rat(at(8932), at(8933), fr);
  return 2.0f * interp_rat(p, q, fr) - 1.0f;
}

namespace {

// The approach state and the aural alert of the glide slope, for NAV j
// shown on side k's HSI; d and v the lateral (deg) and vertical (deg) errors.
void glide_slope_alert(int j, int k, float d, float v) {
  const flt_struct& f = flt[0];
  if (nav.HSI_sel[k] != j) return;
  if (!(veh[0].warn1_EQ || veh[0].warn2_EQ) || !stg.warn_bb) return;
  // Instrument side: the emergency bus only when exactly 1, the electric
  // gyro only when exactly 1 (any other value reads side 0).
  const int   side = ins_emer01 == 1 ? 1 : 0;
  const int   gyro = side + 2 * (nav.otto_dg_is_elec == 1 ? 1 : 0);
  const float e    = std::fabs(wrap180(f.ind_psi_mag[gyro] - nav.act_crs_mag[j]));
  const float vvi  = f.ind_vvi_fpm[side];
  const float dist = pythag(nav.X_nav[j] - (float)f.dob_x, nav.Z_nav[j] - (float)f.dob_z) * con.mtrstonm;
  if (std::fabs(d) < 2.5f && std::fabs(v) < 2.5f && e < 10.0f && vvi < -100.0f && dist < 10.0f) in_the_pipe = 1;
  if (vvi > 1000.0f || f.onground_any || e > 45.0f) in_the_pipe = 0;
  const float h_ft = f.y_agl_mtr * con.mtrstoft;
  if (in_the_pipe && h_ft > 50.0f && h_ft < 1000.0f && v < -1.0f && mnw.puff05) soun.SOUND_set(50, 1.0f, 1.0f);
}

}  // namespace

void update_nav_indications() {
  const flt_struct& f       = flt[0];
  const float       dt      = mnw.prd_FM;
  const bool        powered = stg.avionics && tot_volt_avail(0) > 0.1f;
  if (powered) {
    // 1. Bearings, wandering as the signal weakens (the GPS without).
    for (int n = 0; n <= NAV_GPS; n++) {
      if (net_fed(n)) continue;
      const float wander = n == NAV_GPS ? 0.0f : nav_wander_noise(n) * 180.0f * sig_wander_hdef[n];
      const float brg    = std::atan2(nav.X_nav[n] - (float)f.dob_x, (float)f.dob_z - nav.Z_nav[n]) * con.radtodeg;
      nav.act_crs_mag[n] = fltwrap(brg + env.mag_var + wander, 0.0f, 360.0f);
    }
    // 2. Relative to the nose.
    for (int n = 0; n <= NAV_GPS; n++)
      if (!net_fed(n)) nav.rel_crs[n] = wrap180(nav.act_crs_mag[n] - f.psi - env.mag_var);
    // 3. The ADF card tilts with the aircraft.
    for (int n = NAV_ADF1; n <= NAV_ADF2; n++) {
      if (net_fed(n)) continue;
      const float r   = nav.rel_crs[n] * con.degtorad;
      nav.rel_crs[n] = wrap180(std::atan2(std::sin(r) * f.cos_phi, std::cos(r) * f.cos_the) * con.radtodeg);
    }
    // 4. Course and glide-slope deflections of NAV 1 and NAV 2.
    for (int j = 0; j < 2 && !net.getting_nav_NC; j++) {
      const int t = nav.nav_type[j];
      if (t != 3 && t != 4 && t != 5) continue;
      for (int k = 0; k < NAV_SIDES; k++) {
        float d = wrap180(nav.act_crs_mag[j] - nav.sel_crs_mag[j][k]);
        float v = 0.0f;
        if (d >= -90.0f && d <= 90.0f) {
          nav.ntf[j][k] = 1;
          if (t == 4) {
            const float h = pythag(nav.X_gls[j] - (float)f.dob_x, nav.Z_gls[j] - (float)f.dob_z);
            v = std::atan2((float)f.dob_ele - nav.h_gls[j], h) * con.radtodeg +
                nav_wander_noise(0) * 45.0f * sig_wander_vdef[j] - nav.slope[j];
            if (FAIL_is_failed(flt[0], FAIL_GS)) v = 0.0f;
          }
        } else {
          nav.ntf[j][k] = t == 3 ? 2 : 1;
          d             = -wrap180(d + 180.0f);
        }
        const float l = fltlim(t == 3 ? d / 5.0f * kDots : d / 3.0f * kDots, -kDots, kDots);
        const float g = t == 3 ? 0.0f : fltlim(v / 0.7f * kDots, -kDots, kDots);
        if (t == 4) glide_slope_alert(j, k, d, v);
        nav.hdef_dots[j][k] = dt * l + (1.0f - dt) * nav.hdef_dots[j][k];
        nav.vdef_dots[j][k] = dt * g + (1.0f - dt) * nav.vdef_dots[j][k];
      }
    }
    // 5. Needles with nothing to point at park at 90 degrees.
    for (int n = NAV_NAV1; n <= NAV_NAV2; n++)
      if (nav.nav_type[n] != 3) nav.rel_crs[n] = 90.0f;
    for (int n = NAV_ADF1; n <= NAV_ADF2; n++) {
      if (nav.nav_type[n] != 2) nav.rel_crs[n] = 90.0f;
      if (nav.nav_power[n] == 1) nav.rel_crs[n] = 90.0f;
      if (nav.nav_power[n] == 4) nav.rel_crs[n] = wrap180(nav.rel_crs[n] + 90.0f);
    }
  }
  // 6. A side without power or station lets its needles fall back.
  for (int j = 0; j < 2; j++)
    for (int k = 0; k < NAV_SIDES; k++) {
      if (stg.avionics && tot_volt_avail(k) > 0.1f && nav.nav_type[j] != 0) continue;
      nav.hdef_dots[j][k] *= 1.0f - dt;
      nav.vdef_dots[j][k] *= 1.0f - dt;
    }
}

// ---------------------------------------------------------------------------
// DME read-outs
// ---------------------------------------------------------------------------

void update_dme_readouts() {
  const flt_struct& f = flt[0];
  for (int n = 0; n < NAV_RECEIVERS; n++) {
    if (n == NAV_GPS || !nav.has_dme[n]) continue;
    const double dx = f.dob_x - nav.X_dme[n], dy = f.dob_y - nav.Y_dme[n], dz = f.dob_z - nav.Z_dme[n];
    float        dist = (float)std::sqrt(dx * dx + dy * dy + dz * dz) * con.mtrstonm - nav.dme_offset[n];
    dist              = std::isfinite(dist) ? fltlim(dist, 0.0f, 999.0f) : 0.0f;
    float speed       = mnw.prd_FM > 0.0f ? std::fabs(dist - o_dme_dist[n]) / mnw.prd_FM * 3600.0f : 0.0f;
    speed             = std::isfinite(speed) ? fltlim(speed, 0.0f, 999.0f) : 0.0f;
    nav.dme_dist_nm[n] = dist;
    nav.dme_speed[n]   = speed;
    nav.dme_time[n]    = fltlim(dist / fltlim(speed, 1.0f, 99999.9f) * 60.0f, 0.0f, 999.0f);
    o_dme_dist[n]      = dist;
  }
}

void RADIO_test_reset() {
  s_gps = gps_leg_state{};
  std::memset(o_dme_dist, 0, sizeof o_dme_dist);
  in_the_pipe = 0;
}

int RADIO_test_in_the_pipe() { return in_the_pipe; }
