// integ_wrl.cpp -- the per-frame and in-flight world steps.
// Runs: main thread.
// Reads: mnw, atm, con, env, flt[0], net, clou (the cloud densities around
// the aircraft), the servers file (the weather server) and the weather report
// "METAR.rwx".  Writes: mnw's clocks and date, atm (weather, clouds, winds,
// precipitation at the aircraft, waves), con's local atmosphere (through
// set_local_atmosphere), wind, pat's ring, env.mag_var, and through their own
// steps the logbook's times and landings (sim/logbook.h), the sound scene and
// the controllers, the user aircraft's systems (sim/systems.h) and the data
// output (graph samples, "Data.out" rows, "DATA" packets); "METAR.rwx" (a
// whole download renamed over it).

#include "sim/integ_wrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "devices/HTTPClient.h"
#include "devices/Hl_JOY.h"
#include "devices/sound.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/wind.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/clouds.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
#include "sim/snapshots.h"
#include "sim/mag_var_table.h"
#include "sim/logbook.h"
#include "sim/metar.h"
#include "sim/radios.h"
#include "sim/systems.h"

namespace {

constexpr int   kDaysInMonth[12]  = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr float kMaxVisTerMtrs[2] = {46300.0f, 185200.0f};
// The weather download's file while it arrives, beside the report file.
constexpr const char* kDownloadSuffix = ".part";

// Nearest whole number, halves away from zero.
int wrl_round_half_away(double v) { return (int)(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// v brought into lo .. hi by whole periods, in one exact step however large
// v is (a value from a file or a packet may be huge).
float wrl_wrap_into(float v, float lo, float hi) { return fltwrap(v, lo, hi); }

float rand_unit() { return SYS_rand() / 32767.0f; }

struct utc_time {
  int month, day, hour, minute, second;  // month 1..12, day 1..31
};
bool     s_utc_override = false;
utc_time s_utc_test{};

utc_time utc_now() {
  if (s_utc_override) return s_utc_test;
  const std::time_t now = std::time(nullptr);
  std::tm           t{};
  if (const std::tm* g = std::gmtime(&now)) t = *g;
  return {t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// Statics of the per-frame step.
struct world_state {
  bool        first          = true;
  float       prev_locl_time = 0.0f;
  int         dld_in_prog    = 0;
  int         o_lat = 0, o_lon = 0;
  std::string server, file, disk;
  float       wxr_baseMSL[2] = {}, wxr_topsMSL[2] = {}, wxr_vis = 0.0f, wxr_rain = 0.0f, wxr_tstm = 0.0f;
  float       next_send_time = 0.0f;
};
world_state s_w;

void weather_download() {
  atm_struct&       a        = atm;
  const flt_struct& u        = flt[0];
  bool              read_now = false;
  if (a.download_rwx && mnw.puff20 && !s_w.dld_in_prog) {
    const int la     = (int)u.dob_lat,
              lo     = (int)u.dob_lon;  // truncated towards zero
    const bool moved = la != s_w.o_lat || lo != s_w.o_lon;
    if (mnw.real_time >= a.rwx_next_check_time || moved) {
      s_w.o_lat = la, s_w.o_lon = lo;
      s_w.dld_in_prog = 1;
      const int hour  = (utc_now().hour + 23) % 24;  // the previous hour's cycle file
      char      name[16];
      std::snprintf(name, sizeof name, "%02dZ.TXT", hour);
      net_read_servers();  // the installation's servers file, as edited now
      s_w.server = net_weather_server;
      s_w.file   = std::string("/pub/data/observations/metar/cycles/") + name;
      s_w.disk   = app_path + METAR_FILE_NAME + kDownloadSuffix;
    }
  }
  if (mnw.puff20 && s_w.dld_in_prog) {
    a.rwx_percent_downloaded = percent_done(0);
    // The download lands beside the report file and replaces it only when
    // it is whole: the reader (also the ATIS's, at any time) never sees an
    // error page or a cut body. A failed one is thrown away; the next
    // request starts over.
    const int         got  = net_check(0, s_w.server, s_w.file, s_w.disk);
    const std::string part = SYS_map_path(s_w.disk.c_str());
    if (got == NET_CHECK_OK) {
      s_w.dld_in_prog          = 0;
      read_now                 = std::rename(part.c_str(), SYS_map_path((app_path + METAR_FILE_NAME).c_str()).c_str()) == 0;
      a.rwx_next_check_time    = mnw.real_time + 60.0f * a.rwx_check_minutes;
      a.rwx_percent_downloaded = 100.0f;
      if (!read_now) std::remove(part.c_str());
    } else if (got == NET_CHECK_FAILED) {
      std::remove(part.c_str());
    }
  }
  if (read_now) {
    metar_report r{};
    r.altimeter_hg  = con.sl_P_pas * con.pasto_hg;
    const int found = get_METAR((float)u.dob_lat, (float)u.dob_lon, &r);
    a.has_rwx       = found >= 0 ? 1 : 0;
    if (found >= 0) {
      for (int l = 0; l < 2; l++) {
        a.cld_type[l]      = r.cld_type[l];
        s_w.wxr_baseMSL[l] = r.base_MSL[l];
        s_w.wxr_topsMSL[l] = r.tops_MSL[l];
      }
      s_w.wxr_vis            = r.vis;
      con.sl_T_cel           = r.sl_T_cel;
      a.dewp_sea_C           = r.dewp_C;
      a.set_wind_dir_mag[0]  = r.wind_dir;
      a.set_wind_spd_kts[0]  = r.wind_spd;
      a.set_shear_spd_kts[0] = r.gust_spd;
    }
    s_w.wxr_vis   = std::clamp(s_w.wxr_vis, 0.0f, a.rwx_max_vis_nm * con.nmtomtrs);
    con.sl_P_pas  = r.altimeter_hg * con.hg_topas;
    a.rate_change = 0.0f;
    if (found >= 0) {
      a.rway_fric_code = 0;
      a.burst_prob = s_w.wxr_tstm = s_w.wxr_rain = 0.0f;
      const float lvl                            = r.intensity >= 1 && r.intensity <= 3 ? 0.25f * r.intensity : 0.0f;
      if (r.kind == 2) a.burst_prob = s_w.wxr_tstm = lvl;
      if (r.kind == 1) s_w.wxr_rain = lvl;
      if ((r.kind == 1 || r.kind == 2) && r.intensity >= 1 && r.intensity <= 3) a.rway_fric_code = r.intensity - 1;
      a.wind_tbl             = 0.0f;
      a.set_shear_dir[0]     = a.set_shear_spd_kts[0];
      a.set_turb_inc[0]      = 0.05f * a.set_wind_spd_kts[0];
      a.set_wind_dir_mag[1]  = a.set_wind_dir_mag[0];
      a.set_wind_spd_kts[1]  = 2.0f * a.set_wind_spd_kts[0];
      a.set_shear_spd_kts[1] = 0.5f * a.set_shear_spd_kts[0];
      a.set_shear_dir[1]     = a.set_shear_spd_kts[1];
      a.set_turb_inc[1]      = 0.025f * a.set_shear_spd_kts[1];
      a.set_wind_dir_mag[2]  = a.set_wind_dir_mag[1];
      a.set_wind_spd_kts[2]  = 2.0f * a.set_wind_spd_kts[1];
      a.set_shear_spd_kts[2] = a.set_shear_dir[2] = a.set_turb_inc[2] = 0.0f;
      for (int l = 0; l < 3; l++) a.set_wind_alt_mtrs[l] = u.terrain_y_cg + 4000.0f * (l + 1);
    }
  }
  if (a.has_rwx) {
    const float k = mnw.prd_FM * 0.005f;
    a.vis_rep     = a.vis_rep * (1.0f - k) + s_w.wxr_vis * k;
    for (int l = 0; l < 2; l++) {
      a.base_h_MSL[l] = s_w.wxr_baseMSL[l];
      a.tops_h_MSL[l] = s_w.wxr_topsMSL[l];
    }
    a.rain_set = s_w.wxr_rain;
    a.tstm_set = s_w.wxr_tstm;
  }
}

void random_weather() {
  atm_struct& a = atm;
  if (!(std::fabs(a.rate_change) > 0.05f)) return;
  float d      = a.rate_change * mnw.prd_FM;
  auto  redraw = [&](bool at_extreme) {
    if (at_extreme && d < 0.0f) d = mnw.prd_FM * (2.0f * SYS_rand() / 32767.0f - 1.0f);
  };
  redraw(a.rain_set > 0.8f);
  redraw(a.tstm_set > 0.8f);
  redraw(a.wind_tbl > 0.8f);
  redraw(a.burst_prob > 0.8f);
  redraw(a.vis_rep < 3000.0f);
  auto f = [] { return rand_unit() + 0.5f; };
  a.tops_h_MSL[0] *= 1.0f - 0.001f * d * f();
  a.base_h_MSL[0] *= 1.0f + 0.001f * d * f();
  a.vis_rep *= 1.0f + 0.001f * d * f();
  a.rain_set   = std::clamp(a.rain_set - 0.001f * d * f(), 0.0f, 1.0f);
  a.tstm_set   = std::clamp(a.tstm_set - 0.0005f * d * f(), 0.0f, 1.0f);
  a.wind_tbl   = std::clamp(a.wind_tbl - 0.0005f * d * f(), 0.0f, 1.0f);
  a.burst_prob = std::clamp(a.burst_prob - 0.0005f * d * f(), 0.0f, 1.0f);
  assign_wind_tbl(mnw.prd_FM);
}

// v limited to lo .. hi; with lo above hi the lower limit wins.
float limit(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void weather_limits() {
  atm_struct& a   = atm;
  const float H   = 99999.0f * con.fttomtrs;
  a.base_h_MSL[0] = limit(a.base_h_MSL[0], 0.0f, H - 2743.2f);
  a.tops_h_MSL[0] = std::max(a.tops_h_MSL[0], a.base_h_MSL[0] + ret_min_layer_thick_mtrs(0));
  a.tops_h_MSL[0] = std::min(a.tops_h_MSL[0], H - 1828.8f);
  a.base_h_MSL[1] = limit(a.base_h_MSL[1], a.tops_h_MSL[0] + 914.4f, H - 914.4f);
  a.tops_h_MSL[1] = std::max(a.tops_h_MSL[1], a.base_h_MSL[1] + ret_min_layer_thick_mtrs(1));
  a.tops_h_MSL[1] = std::min(a.tops_h_MSL[1], H);
  for (int l = 0; l < 2; l++)
    if (a.cld_type[l] != 6) a.tops_h_MSL[l] = a.base_h_MSL[l] + ret_min_layer_thick_mtrs(l);
  limit_cloud_typ_rat(0);

  const int pl = env.planet == 1 ? 1 : 0;
  a.vis_rep    = limit(a.vis_rep, 100.0f, kMaxVisTerMtrs[pl]);
  a.tstm_set   = limit(a.tstm_set, 0.0f, 1.0f);
  a.rain_set   = limit(a.rain_set, a.tstm_set, 1.0f);
  a.wind_tbl   = limit(a.wind_tbl, 0.0f, 1.0f);
  a.burst_prob = limit(a.burst_prob, 0.0f, 1.0f);
  for (int l = 0; l < 3; l++) {
    a.set_wind_dir_mag[l]  = wrl_wrap_into(a.set_wind_dir_mag[l], 0.0f, 360.0f);
    a.set_shear_dir[l]     = limit(a.set_shear_dir[l], 0.0f, 180.0f);
    a.set_wind_spd_kts[l]  = limit(a.set_wind_spd_kts[l], 0.0f, 200.0f);
    a.set_shear_spd_kts[l] = limit(a.set_shear_spd_kts[l], 0.0f, 50.0f);
    a.set_turb_inc[l]      = limit(a.set_turb_inc[l], 0.0f, 9.0f);
  }
  a.rate_change = limit(a.rate_change, -1.0f, 1.0f);
}

void precipitation_at_aircraft() {
  atm_struct& a   = atm;
  a.prim_layer    = a.cld_type[0] > a.cld_type[1] ? 0 : 1;
  const int   pl  = a.prim_layer;
  const float T_c = find_temp_cel(0.5f * (a.base_h_MSL[pl] + a.tops_h_MSL[pl]));
  // The cloud around the aircraft (27 parcels, i, j, k each +-1) and the
  // cloud above it (i, k +-1, j to j + 19: 180 parcels over 18, so a full
  // column reads 10/9); neighbours beyond the grid repeat its edge.
  const flt_struct& u = flt[0];
  const int         i = clou.ret_parcel_i((float)u.dob_x);
  const int         j = clou.ret_parcel_j((float)u.dob_ele);
  const int         k = clou.ret_parcel_k((float)u.dob_z);
  float             near_sum = 0.0f, over_sum = 0.0f;
  for (int di = -1; di <= 1; di++)
    for (int dk = -1; dk <= 1; dk++) {
      const int ii = clou_class::CLOU_intlim(i + di, 0, CLOU_PARCELS_I - 1);
      const int kk = clou_class::CLOU_intlim(k + dk, 0, CLOU_PARCELS_K - 1);
      for (int dj = -1; dj <= 1; dj++)
        near_sum += clou.parcel_rho_ijk(ii, clou_class::CLOU_intlim(j + dj, 0, CLOU_PARCELS_J - 1), kk);
      for (int dj = 0; dj < 20; dj++)
        over_sum += clou.parcel_rho_ijk(ii, clou_class::CLOU_intlim(j + dj, 0, CLOU_PARCELS_J - 1), kk);
    }
  const float near_rho = near_sum / 27.0f, over_rho = over_sum / 18.0f;
  const float p    = std::clamp((over_rho * std::sqrt(std::max(a.rain_set, 0.0f)) - 0.25f) / 0.75f, 0.0f, 1.0f);
  const float T    = con.lcl_T_cel;
  const float w    = std::clamp((T + 1.0f) / 2.0f, 0.0f, 1.0f);
  const float v    = std::clamp((1.0f - T) / 2.0f, 0.0f, 1.0f);
  const float h    = std::clamp(1.0f - 0.1f * std::fabs(T_c), 0.0f, 1.0f);
  const float dt   = mnw.prd_FM;
  auto        ease = [dt](float& x, float target) { x = target * dt + x * (1.0f - dt); };
  ease(a.level_rat_acf, near_rho);
  ease(a.rain_rat_acf, p * w);
  ease(a.snow_rat_acf, p * v);
  ease(a.hail_rat_acf, p * h);
}

bool recording_active() {
  if (mnw.replay_mode != 0 || mnw.paused) return false;
  if (mnw.top_win <= 0) return true;
  for (int i = 14; i <= 17; i++)
    if (net.use_ip[i]) return true;
  return false;
}

}  // namespace

void WORLD_math_all_cases() {
  // 1. The plug-ins' per-frame event.
  TolvPEventHook(0, mnw.real_time, 0.0f, 0, 0);
  const flt_struct& u = flt[0];
  if (s_w.first) {
    s_w.first          = false;
    s_w.prev_locl_time = mnw.locl_time;
    for (int l = 0; l < 2; l++) s_w.wxr_baseMSL[l] = atm.base_h_MSL[l], s_w.wxr_topsMSL[l] = atm.tops_h_MSL[l];
    s_w.wxr_vis  = atm.vis_rep;
    s_w.wxr_rain = atm.rain_set;
    s_w.wxr_tstm = atm.tstm_set;
  }

  // 2. The computer's clock.
  if (mnw.use_sys_time) {
    const utc_time t = utc_now();
    mnw.zulu_time    = t.hour * 3600.0f + t.minute * 60.0f + t.second;
    int day          = 0;
    for (int m = 0; m < std::clamp(t.month, 1, 12) - 1; m++) day += kDaysInMonth[m];
    mnw.locl_date_jan1 = day + t.day - 1;
    if (std::isfinite(u.dob_lon)) {
      float l = mnw.zulu_time + 3600.0f * wrl_round_half_away(u.dob_lon / 15.0);
      if (l < 0.0f) l += 86400.0f;
      if (l > 86400.0f) l -= 86400.0f;
      mnw.locl_time = l;
    }
  }

  // 3. Midnight, both ways.
  if (s_w.prev_locl_time > 86399.0f && mnw.locl_time < 1.0f) mnw.locl_date_jan1++;
  if (s_w.prev_locl_time < 1.0f && mnw.locl_time > 86399.0f) mnw.locl_date_jan1--;
  if (mnw.locl_date_jan1 > 364) mnw.locl_date_jan1 = 0;
  if (mnw.locl_date_jan1 < 0) mnw.locl_date_jan1 = 364;
  s_w.prev_locl_time = mnw.locl_time;

  // 4. Sound.
  if (!mnw.sound_on || mnw.paused || mnw.top_win != 0)
    soun.SOUND_stop();
  else
    soun.SOUND_maintain();

  // 5. Controllers.
  JOY_get();

  // 6, 7. Real weather, random change.
  if (atm.use_rwx) weather_download();
  random_weather();

  // 8, 9. Cloud layers and ranges.
  weather_limits();

  // 10, 11. Primary layer, precipitation at the aircraft.
  precipitation_at_aircraft();

  // 12, 13. Wind, local atmosphere, waves.
  wind.per_cycle();
  set_local_atmosphere(u.dob_ele, u.dob_y);
  con.lcl_T_cel_total = (con.lcl_T_cel + 273.15f) * (1.0f + 0.2f * std::pow(u.AV_msc / con.lcl_a, 2.0f)) - 273.15f;
  atm.wave_length     = atm.wave_height * atm.wave_length_to_height;
  atm.wave_speed      = 1.34f * std::sqrt(std::max(atm.wave_length * con.mtrstoft, 0.0f)) * con.ktstomsc;

  // 14. Replay ring, five times a second.
  const bool recording = recording_active();
  if (mnw.puff5 && recording) {
    pat.cntr_record = (pat.cntr_record + 1) % PAT_SNAPS;
    snap_save(&pat.snap[pat.cntr_record], 0);
    pat.snap[(pat.cntr_record + 1) % PAT_SNAPS].byt_dat[SNAP_BYT_VALID] = 0;
  }

  // 15. Data output: graph samples, "Data.out" rows and, on send frames,
  // the "DATA" packet. A rate of zero or less sends nothing and leaves the
  // next send due, so sending resumes as soon as the rate is raised.
  const bool send_frame = net.data_rate > 0.0f && mnw.real_time > s_w.next_send_time;
  if (send_frame) s_w.next_send_time = mnw.real_time + 1.0f / net.data_rate - 0.5f * mnw.prd_FM;
  DAT_output_per_frame(send_frame);
}

float WORLD_mag_var(float lat, float lon) { return MAG_VAR_at(lat, lon); }

void WORLD_math_in_flight() {
  const flt_struct& u      = flt[0];
  const float       dt     = mnw.prd_FM;
  const bool        pos_ok = std::isfinite(u.dob_lat) && std::isfinite(u.dob_lon);

  // 1. Clocks.
  mnw.miss_time += dt;
  mnw.totl_time += dt;
  mnw.zulu_time = wrl_wrap_into(mnw.zulu_time + dt, 0.0f, 86400.0f);
  if (pos_ok) mnw.locl_time = wrl_wrap_into(mnw.zulu_time + 3600.0f * wrl_round_half_away(u.dob_lon / 15.0), 0.0f, 86400.0f);
  if (mnw.timer_running) mnw.timr_time = std::fmod(mnw.timr_time + dt, 3600.0f);
  mnw.hobs_time += dt;

  // 2. Logbook times and landings, on the current entry when there is one.
  logbook_accrue();

  // 3. Magnetic variation; a position that is not finite keeps the last.
  if (env.planet == 1)
    env.mag_var = 0.0f;
  else if (pos_ok)
    env.mag_var = WORLD_mag_var((float)u.dob_lat, (float)u.dob_lon);

  // 4. Icing, once a second.
  update_icing();
  // 5. Marker beacons and the radios find their stations.
  update_radio_reception();
  // 6. The GPS flies its direct-to leg.
  update_gps_leg();
  // 7. Bearings and needles from what the radios and the GPS found.
  update_nav_indications();
  // 8. DME read-outs from this frame's stations.
  update_dme_readouts();

  // 9. Transponder reply light and fuel tanks.
  update_transponder_and_fuel();
  // 10. Engine power shares, hydraulics, transmission and vacuum.
  update_hydraulics_and_vacuum();
  // 11. Cabin pressurisation, APU and stall warning.
  update_cabin_apu_and_stall();

  // 12. Annunciators and master lights, from the systems just advanced.
  update_annunciators();
  // 13. Views, wire, launches, limit latches and the frame-rate guard,
  // before the crash judgement reads the latches.
  update_limits_and_launch();
  // 14. Crash judgement last: a restart starts the next frame afresh.
  judge_crash();
}

void WORLD_test_set_utc(int month, int day, int hour, int minute, int second) {
  s_utc_override = hour >= 0;
  s_utc_test     = {month, day, hour, minute, second};
}

void WORLD_test_reset() {
  s_w = world_state{};
  logbook_test_reset_accrual();
  SIM_test_reset_limits();
  RADIO_test_reset();
}

void WORLD_test_download(std::string* server, std::string* file, std::string* disk) {
  *server = s_w.server;
  *file   = s_w.file;
  *disk   = s_w.disk;
}
