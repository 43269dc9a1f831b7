// HL_NET_stat.cpp -- "STAT", the state message that keeps linked machines in
// one world: its packing by the sender and its unpacking by the receiver,
// one beside the other so that every scale is read back by its own rule.
// Runs: main thread; STAT_pack from the per-frame send cycle, handle_STAT
// inside NET_listen.
// Reads/writes: mnw (paused, zulu_time, locl_date_jan1, top_win), stg.num_acf,
// atm (weather), con (sea-level temperature and pressure), env.planet,
// flt[0] (failures, centre of gravity, loading), veh[0] (chord), clou
// (cloud grid origin), net_stat.

#include <cmath>

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "render/clouds.h"

static constexpr int STAT_FAIL_IDS     = 590;  // failures 0 to 589 travel
static constexpr int STAT_SCREEN_WEIGHT  = 6;  // the sender's weight screen: the fuel travels
static constexpr int STAT_SCREEN_WEATHER = 4;  // the receiver's weather screen keeps its weather
static constexpr int STAT_SCREEN_TIME    = 5;  // the receiver's time screen keeps its time
static constexpr float STAT_NO_FUEL      = -999.9f;  // fuel not sent
static_assert(STAT_FAIL_IDS <= STAT_FAIL_WORDS * 32, "every failure has its bit");

// The scales of the quantised bytes (value = q / 255 x scale).
static constexpr float SCALE_WIND_DIR   = 360.0f;   // degrees
static constexpr float SCALE_WIND_KTS   = 200.0f;   // knots
static constexpr float SCALE_SHEAR_DIR  = 180.0f;   // degrees
static constexpr float SCALE_SHEAR_KTS  = 50.0f;    // knots
static constexpr float SCALE_TURB       = 9.0f;
static constexpr float SCALE_DAY_S      = 86400.0f;
static constexpr float SCALE_YEAR_DAYS  = 365.0f;
static constexpr float SCALE_WAVE_M     = 20.0f;
static constexpr float SCALE_WAVE_DIR   = 360.0f;
// Sea level: 15 degC +-50 and 101325 Pa +-3000 over the byte's range.
static constexpr float SL_T_MID_C = 15.0f, SL_T_SPAN_C = 50.0f;
static constexpr float SL_P_MID_PA = 101325.0f, SL_P_SPAN_PA = 3000.0f;

uint8_t STAT_byte(float v) {
  const float q = v * 255.0f;
  if (!(q > 0.0f)) return 0;  // also NaN
  if (q >= 255.0f) return 255;
  return (uint8_t)lroundf(q);
}

// Byte q of the record back to 0..1.
static float stat_unit(uint8_t q) { return q / 255.0f; }
// A byte around the middle back to -1..1.
static float stat_centred(uint8_t q) { return (q / 255.0f - 0.5f) * 2.0f; }

// ---------------------------------------------------------------------------
// Packing
// ---------------------------------------------------------------------------
void STAT_pack() {
  stat_struct& s = net_stat;
  s              = {};
  uint8_t* b     = s.stat_byt_dat;
  b[0]           = (uint8_t)mnw.paused;
  b[1]           = (uint8_t)stg.num_acf;
  b[2]           = (uint8_t)atm.weather_seed;
  b[3]           = (uint8_t)atm.cld_type[0];
  b[4]           = (uint8_t)atm.cld_type[1];
  for (int l = 0; l < 3; l++) {
    b[5 + l]  = STAT_byte(atm.set_wind_dir_mag[l] / SCALE_WIND_DIR);
    b[8 + l]  = STAT_byte(atm.set_wind_spd_kts[l] / SCALE_WIND_KTS);
    b[11 + l] = STAT_byte(atm.set_shear_dir[l] / SCALE_SHEAR_DIR);
    b[14 + l] = STAT_byte(atm.set_shear_spd_kts[l] / SCALE_SHEAR_KTS);
    b[17 + l] = STAT_byte(atm.set_turb_inc[l] / SCALE_TURB);
  }
  b[20] = STAT_byte(mnw.zulu_time / SCALE_DAY_S);
  b[21] = STAT_byte(mnw.locl_date_jan1 / SCALE_YEAR_DAYS);
  b[22] = STAT_byte(atm.vis_rep / max_vis_ter_mtrs[env.planet == 1 ? 1 : 0]);
  b[23] = STAT_byte(atm.rain_set);
  b[24] = STAT_byte(atm.tstm_set);
  b[25] = STAT_byte(((con.sl_T_cel - SL_T_MID_C) / SL_T_SPAN_C + 1.0f) * 0.5f);
  b[26] = STAT_byte(((con.sl_P_pas - SL_P_MID_PA) / SL_P_SPAN_PA + 1.0f) * 0.5f);
  b[27] = STAT_byte(atm.wave_height / SCALE_WAVE_M);
  b[28] = STAT_byte(atm.wave_dir / SCALE_WAVE_DIR);
  // With no design loaded the chord is 0: the byte is then 0, not undefined.
  b[29] = STAT_byte((flt[0].cgz_ref_to_default / veh[0].average_mac_acf + 1.0f) * 0.5f);

  for (int i = 0; i < STAT_FAIL_IDS; i++)
    if (FAIL_is_failed(flt[0], i)) s.fail_int_dat[i / 32] |= 1u << (i % 32);
  for (int l = 0; l < 2; l++) {
    s.tops_h_MSL[l] = atm.tops_h_MSL[l];
    s.base_h_MSL[l] = atm.base_h_MSL[l];
  }
  for (int l = 0; l < 3; l++) s.wind_h_MSL[l] = atm.set_wind_alt_mtrs[l];
  // Receivers apply no fuel unless the weight screen is open here.
  for (int t = 0; t < 3; t++) s.m_payloads[t] = mnw.top_win == STAT_SCREEN_WEIGHT ? flt[0].m_fuel[t] : STAT_NO_FUEL;
  s.m_payloads[3]      = flt[0].m_fixed;
  s.m_payloads[4]      = flt[0].m_jettison;
  s.cld_buc00_origin_x = clou.cld_buc00_origin_x;
  s.cld_buc00_origin_z = clou.cld_buc00_origin_z;
}

// ---------------------------------------------------------------------------
// Unpacking
// ---------------------------------------------------------------------------
static bool stat_floats_finite(const stat_struct& s) {
  const float* f[] = {s.tops_h_MSL, s.base_h_MSL, s.wind_h_MSL, s.m_payloads};
  const int    n[] = {2, 2, 3, 5};
  for (int k = 0; k < 4; k++)
    for (int i = 0; i < n[k]; i++)
      if (!std::isfinite(f[k][i])) return false;
  return std::isfinite(s.cld_buc00_origin_x) && std::isfinite(s.cld_buc00_origin_z);
}

void handle_STAT(int index) {
  const stat_struct& s = net_stat;
  const uint8_t*     b = s.stat_byt_dat;
  // 1. A record out of its ranges, or holding a float that is no number, is
  // ignored whole.
  if (b[0] > 1 || b[1] > VEH_SLOTS || b[2] > 127 || b[3] > 6 || b[4] > 6) return;
  if (!stat_floats_finite(s)) return;

  // 2. A multiplayer peer shares only weather and time, and not those the
  // user has open on a screen.
  const bool from_mp      = index >= NET_SLOT_MP_FIRST && index <= NET_SLOT_MP_LAST;
  const bool keep_weather = from_mp && mnw.top_win == STAT_SCREEN_WEATHER;
  const bool keep_time    = from_mp && mnw.top_win == STAT_SCREEN_TIME;

  // 3. Pause and aircraft count.
  if (!from_mp) {
    mnw.paused  = b[0];
    stg.num_acf = b[1];
  }
  // 4. Seed, clouds, wind, shear, turbulence.
  if (!keep_weather) {
    atm.weather_seed = (int8_t)b[2];
    atm.cld_type[0]  = b[3];
    atm.cld_type[1]  = b[4];
    for (int l = 0; l < 3; l++) {
      atm.set_wind_dir_mag[l]  = stat_unit(b[5 + l]) * SCALE_WIND_DIR;
      atm.set_wind_spd_kts[l]  = stat_unit(b[8 + l]) * SCALE_WIND_KTS;
      atm.set_shear_dir[l]     = stat_unit(b[11 + l]) * SCALE_SHEAR_DIR;
      atm.set_shear_spd_kts[l] = stat_unit(b[14 + l]) * SCALE_SHEAR_KTS;
      atm.set_turb_inc[l]      = stat_unit(b[17 + l]) * SCALE_TURB;
    }
  }
  // 5. Time and date.
  if (!keep_time) {
    mnw.zulu_time      = stat_unit(b[20]) * 24.0f * 3600.0f;
    mnw.locl_date_jan1 = (int32_t)(stat_unit(b[21]) * SCALE_YEAR_DAYS);
  }
  // 6. Visibility (not from a peer), rain, storms, sea level, waves.
  if (!keep_weather) {
    if (!from_mp) atm.vis_rep = stat_unit(b[22]) * max_vis_ter_mtrs[env.planet == 1 ? 1 : 0];
    atm.rain_set    = stat_unit(b[23]);
    atm.tstm_set    = stat_unit(b[24]);
    con.sl_T_cel    = stat_centred(b[25]) * SL_T_SPAN_C + SL_T_MID_C;
    con.sl_P_pas    = stat_centred(b[26]) * SL_P_SPAN_PA + SL_P_MID_PA;
    atm.wave_height = stat_unit(b[27]) * SCALE_WAVE_M;
    atm.wave_dir    = (int32_t)(stat_unit(b[28]) * SCALE_WAVE_DIR);
  }
  // 7. Centre of gravity and the failures, taken over wholesale.
  if (!from_mp) {
    flt[0].cgz_ref_to_default = veh[0].average_mac_acf * stat_centred(b[29]);
    for (int n = 0; n < STAT_FAIL_IDS; n++)
      flt[0].fail_stat[n] = (s.fail_int_dat[n / 32] >> (n % 32)) & 1u ? FAIL_STAT_FAILED : 0;
  }
  // 8. Cloud and wind layer altitudes.
  if (!keep_weather) {
    for (int l = 0; l < 2; l++) {
      atm.tops_h_MSL[l] = s.tops_h_MSL[l];
      atm.base_h_MSL[l] = s.base_h_MSL[l];
    }
    for (int l = 0; l < 3; l++) atm.set_wind_alt_mtrs[l] = s.wind_h_MSL[l];
  }
  // 9. Loading: a tank sent as -999.9 keeps its fuel.
  if (!from_mp) {
    for (int t = 0; t < 3; t++)
      if (s.m_payloads[t] >= 0.0f) flt[0].m_fuel[t] = s.m_payloads[t];
    flt[0].m_fixed    = s.m_payloads[3];
    flt[0].m_jettison = s.m_payloads[4];
  }
  // 10. The cloud grid's origin.
  if (!keep_weather) {
    clou.cld_buc00_origin_x = s.cld_buc00_origin_x;
    clou.cld_buc00_origin_z = s.cld_buc00_origin_z;
  }
}
