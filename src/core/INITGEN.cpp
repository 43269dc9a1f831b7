// INITGEN.cpp -- the first-start values of the global records.
// Runs: main thread, once, from the start-up sequence at "Will init gen.".
// Reads: con (unit factors), app_path, key_path, wav_path, the random
// generator.  Writes: soun (chatter slots 73..120), wrk_path, g_file,
// g_file_type, mnw, stg, msc, veh[0].name and .path, env, atm, con (planet
// constants), nav, net, ren.
//
// Index
//   [SECTION] Radio chatter
//   [SECTION] Keys file
//   [SECTION] Default paths
//   [SECTION] Numeric defaults

#include "core/INITGEN.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

static_assert(sizeof(mnw_struct::key) == KEY_SLOTS, "one key per command slot");

void init_gen() {
  init_gen_chatter();
  init_gen_keys();
  init_gen_paths();
  init_gen_values();
}

// ===========================================================================
// [SECTION] Radio chatter
// ===========================================================================

constexpr int CHATTER_PICKS = 102;  // picks per slot before the folder is judged empty of sounds

void init_gen_chatter() {
  // 1, 2. The chatter folder's WAV files and sub-folders.
  const std::string folder = wav_path + "radio chatter:";
  wrk_path                 = folder;
  const int n              = opensave_getitems(FTYPE_WAV);

  // No chatter at all is a broken installation.
  if (n == 0)
    __MACIBM_alert(0, "Could not find ATC chatter files!", "I am searching ", folder, "", ALERT_FATAL, "INITGEN", 279);

  // 4. Each slot its own pick; a pick that lands on a sub-folder is drawn
  // again. rand() * n / 32768 never reaches n. The files are unmapped
  // together at the end. Each sound's lookups are answered from its
  // folders' listings, each read once.
  SoundLoadBatch files;
  SysPathBatch   paths;
  for (int slot = SOUND_CHATTER_LO; slot <= SOUND_CHATTER_HI; ++slot) {
    for (int picks = 1;; ++picks) {
      const int entry = n == 1 ? 0 : SYS_rand() * n / (SYS_RAND_MAX + 1);
      if (g_file_type[entry] != FTYPE_FOLDER) {
        soun.SOUND_fill_buffer(slot, "radio chatter:", g_file[entry]);
        break;
      }
      if (picks == CHATTER_PICKS)
        __MACIBM_alert(0, "Could not find WAV files for radio chatter in the following path:", wav_path,
                       "Be sure there are WAV files here for ATC chatter!",
                       "They can be called anything you like, and may be any number of them.", ALERT_FATAL, "INITGEN",
                       291);
    }
  }
}

// ===========================================================================
// [SECTION] Keys file
// ===========================================================================

constexpr int KEYS_FILE_VERSION = 2;
// Two header lines and 98 slot lines of at most 500 characters come to
// some 50 kB; twenty times that is the most a keys file may hold.
constexpr long long KEYS_FILE_MAX_BYTES = 1 << 20;

void init_gen_keys() {
  const std::string path = key_path + "Tolvik.txt";
  if (!inf_open(path, FTYPE_ANY, KEYS_FILE_VERSION, 1, KEYS_FILE_MAX_BYTES))
    __MACIBM_alert(0, "Cannot open the keys file!", path, "", "", ALERT_FATAL, "INITGEN", 307);

  // The first byte of each slot line is the key, taken as it is; the rest
  // of the line is the user's note. A line with nothing on it would give
  // its line end as a key and swallow the next line with the skip, so it
  // gives no key and the next slot reads the next line.
  TolvInStream& in = inf[inf_use];
  for (int slot = 0; slot < KEY_SLOTS; ++slot) {
    char c = 0;
    in.get(c);
    if (in && (c == '\n' || c == '\r')) {
      mnw.key[slot] = 0;
      continue;
    }
    mnw.key[slot] = c;
    lin_scan(path);  // a file that ends before the 98th line end is fatal here
  }
  in.close();
}

// ===========================================================================
// [SECTION] Default paths
// ===========================================================================

// Joins two texts into a 500-character field. Each part, then the joined
// text, must be under 500 characters; the first that is not raises the
// guarded copy's "String too long!" and the field is left as it was.
static void join_guarded(const std::string& first, const char* second, char* field) {
  char probe[C_TO_C_FIELD];
  C_to_C(first, probe);
  C_to_C(second, probe);
  C_to_C(first + second, field);
}

void init_gen_paths() {
  C_to_C("Aircraft:Heavy Metal:B747-400 United:United-Air.acf", stg.def_pln_path);
  C_to_C("United-Air.acf", stg.def_pln_file);
  TEXT_copy(msc.apt_id_str_NOW, "KSBD");
  join_guarded(app_path, stg.def_pln_path, veh[0].path);
  C_to_C(stg.def_pln_file, veh[0].name);

  // Calibration ranges start empty: the first reading of a lever sets both
  // ends.
  for (float& v : mnw.PFC_thro_min) v = 9999.9f;
  for (float& v : mnw.PFC_thro_max) v = -9999.9f;

  join_guarded(app_path, "Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf", stg.acf_path_shuttle);
  join_guarded(app_path, "Aircraft:General Aviation:Cessna 172SP:Cessna 172SP.acf", stg.acf_path_tow);
  join_guarded(app_path, "Aircraft:Heavy Metal:KC-10:KC-10.acf", stg.acf_path_ref_airforce);
  join_guarded(app_path, "Aircraft:Heavy Metal:KC-10:KC-10.acf", stg.acf_path_ref_navy);
  join_guarded(app_path, "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", stg.acf_path_carry);

  C_to_C("not yet selected", stg.cus_sit_1);
  C_to_C("not yet selected", stg.cus_sit_2);
  C_to_C("not yet selected", stg.cus_sit_3);
}

// ===========================================================================
// [SECTION] Numeric defaults
// ===========================================================================
// Only the random draws and the values computed from others depend on the
// order below; it is kept as the draws need it.

// A random ratio held in single precision before it is scaled: 0 and 1 are
// both reachable.
static float rand_unit() { return (float)SYS_rand() / (float)SYS_RAND_MAX; }
static float rand_signed() { return (float)SYS_rand() * 2.0f / (float)SYS_RAND_MAX - 1.0f; }

constexpr float DAY_SECS = 86400.0f;

void init_gen_values() {
  // Special flight starts: the tanker (4501, 4502), the carrier aircraft
  // (4503) and the formation lead (4500).
  stg.ref_v_ktas   = 400.0f;
  stg.ref_alt_ft   = 25000.0f;
  stg.ref_psi_true = 0.0f;
  stg.car_v_ktas   = 500.0f;
  stg.car_alt_ft   = 45000.0f;
  stg.car_psi_true = 0.0f;
  stg.for_v_rat    = 1.0f;
  stg.for_alt_ft   = 10000.0f;
  stg.for_psi_true = 0.0f;

  // Earth.
  set_planet_specs(0);
  env.planet = 0;

  // Visibility, two cloud layers (base and tops at one height) and the
  // altitudes of the three wind layers.
  atm.vis_rep                = 10.0f * con.nmtomtrs;
  atm.cld_type[0]            = 2;
  atm.base_h_MSL[0]          = 8000.0f * con.fttomtrs;
  atm.tops_h_MSL[0]          = atm.base_h_MSL[0];
  atm.cld_type[1]            = 1;
  atm.base_h_MSL[1]          = 18000.0f * con.fttomtrs;
  atm.tops_h_MSL[1]          = atm.base_h_MSL[1];
  atm.set_wind_alt_mtrs[0]   = 5000.0f * con.fttomtrs;
  atm.set_wind_alt_mtrs[1]   = 7500.0f * con.fttomtrs;
  atm.set_wind_alt_mtrs[2]   = 25000.0f * con.fttomtrs;

  // Light random winds: five draws per layer, in this order.
  for (int i = 0; i < ATM_WIND_LAYERS; ++i) {
    atm.set_wind_dir_mag[i]  = 30.0f + 30.0f * rand_signed();  // 0 .. 60 degrees
    atm.set_shear_dir[i]     = 10.0f + 10.0f * rand_unit();    // 10 .. 20 degrees
    atm.set_wind_spd_kts[i]  = 10.0f * rand_unit();            // 0 .. 10 kt
    atm.set_shear_spd_kts[i] = 5.0f * rand_unit();             // 0 .. 5 kt
    atm.set_turb_inc[i]      = rand_unit();                    // 0 .. 1
  }

  // 1 April, 08:00 local; Zulu eight hours later, within the day (86400
  // itself stays).
  mnw.locl_date_jan1 = 90;
  mnw.locl_time      = 28800.0f;
  mnw.zulu_time      = mnw.locl_time + 28800.0f;
  while (mnw.zulu_time < 0.0f) mnw.zulu_time += DAY_SECS;
  while (mnw.zulu_time > DAY_SECS) mnw.zulu_time -= DAY_SECS;

  // Joystick: roll, pitch, and a reversed throttle on axis 3.
  mnw.joy_AXIS_use[0] = 2;
  mnw.joy_AXIS_use[1] = 1;
  mnw.joy_AXIS_use[3] = 4;
  mnw.joy_rev_axis[3] = 1;
  mnw.radio_chatter_on = 1;

  // Sea: 4 ft waves, 15 times as long as high, at the deep-water speed of
  // 1.34 kt per square root of a foot of wave length.
  atm.wave_height           = 4.0f * con.fttomtrs;
  atm.wave_length_to_height = 15.0f;
  atm.wave_length           = atm.wave_height * atm.wave_length_to_height;
  atm.wave_speed            = 1.34f * std::sqrt(atm.wave_length * con.mtrstoft) * con.ktstomsc;
  atm.wave_dir              = 0;

  atm.meteorite_code = 2;
  atm.rway_fric_code = 0;
  atm.therm_vvi_fpm  = 500.0f;
  atm.therm_alt_ft   = 10000.0f;

  // One draw after the winds: 0 .. 127.
  atm.weather_seed = (int8_t)(SYS_rand() * 128 / (SYS_RAND_MAX + 1));

  atm.plot_aurora       = 0;
  atm.rwx_check_minutes = 30.0f;
  atm.rwx_max_vis_nm    = 15.0f;

  // Options.
  stg.num_acf          = 1;
  stg.draw_reso_04     = 2;
  stg.LOD_bias_rat     = 1.0f;
  stg.draw_objs_06     = 1;
  stg.draw_vecs_03     = 1;
  stg.forest_ratio     = 0.6f;
  stg.flat_airports    = 1;
  stg.draw_planet      = 1;
  stg.draw_boats       = 1;
  stg.draw_misc        = 1;
  stg.draw_fires       = 1;
  // Lights as lit sprites sized by their distance: as GL points every
  // runway, taxiway and object light is one pixel at any range, which reads
  // as stray specks over the runway and grass, by night and under an
  // overcast by day. The rendering settings turn them back to points.
  stg.draw_texlites    = 1;
  ren.draw_shadows     = 1;
  stg.draw_gload       = 1;
  stg.auto_coord_helos = 1;
  stg.cus_alt_mtrs     = 5000.0f * con.fttomtrs;  // the start at a set position
  stg.cus_v_msc        = 200.0f * con.ktstomsc;
  stg.cus_pwr          = 0.65f;
  stg.text_out         = 1;
  stg.warn_bb          = 1;
  stg.start_running    = 1;
  stg.reset_on_crash   = 1;
  stg.warn_text        = 1;
  stg.warn_frame       = 1;
  stg.real_MTBF_hours  = 1000.0f;

  // Radios: NAV and COM in hundredths of a megahertz, ADF in kilohertz.
  nav.Nfreq[0] = nav.Nfreq[1] = 11170;
  nav.NfreqSTDBY[0] = nav.NfreqSTDBY[1] = 11170;
  nav.Nfreq[2] = nav.Nfreq[3] = 210;
  nav.NfreqSTDBY[2] = nav.NfreqSTDBY[3] = 210;
  nav.Nfreq[5] = 11170;  // DME
  nav.Cfreq[0] = nav.Cfreq[1] = 12100;
  nav.CfreqSTDBY[0] = nav.CfreqSTDBY[1] = 12100;
  nav.transponder = 1200;
  nav.marker_aud  = 1;
  nav.audio_sel   = 10;  // COM 1

  // GPS: a placeholder identifier until a destination kind is chosen.
  TEXT_copy(nav.nav_id[NAV_GPS], "AAAA");
  nav.gps_type      = GPS_KIND_APT;
  nav.gps_use_index = 1600;
  nav.gps_apt_index = 1600;
  nav.gps_vor_index = 2100;
  nav.gps_ndb_index = 700;
  nav.gps_fix_index = 0;

  // Altimeters, autopilot and display selectors (index 0 pilot, 1 copilot).
  nav.baro_setting_HG[0] = nav.baro_setting_HG[1] = 29.92f;
  nav.loc_is_back        = 0;
  nav.asi_hold_kts_mac   = 0.0f;
  nav.vvi_hold_fpm       = 0.0f;
  nav.alt_hold_ft_dial   = 0.0f;
  nav.alt_hold_ft_use    = 0.0f;
  nav.hdg_roll_mode      = 6;  // 30 degrees of bank
  nav.DME_01             = 0;
  nav.DME_mode           = 2;
  for (int side = 0; side < NAV_SIDES; ++side) {
    nav.EFIS_1_sel[side] = 2;
    nav.EFIS_2_sel[side] = 2;
    nav.RMI_L_adf[side]  = 0;
    nav.RMI_R_adf[side]  = 0;
  }
  nav.EFIS_wxr = nav.EFIS_tcas = nav.EFIS_apt = 1;
  nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;

  // Multiplayer address base.
  for (int32_t& d : net.mp_dig) d = 128;

  // Brightness.
  ren.apt_lite_rat = 1.0f;
  ren.hud_brt      = 0.75f;
  ren.pan_brt      = 0.75f;
  ren.ins_brt      = 0.75f;

  // The logbook inside log_path.
  TEXT_copy(msc.log_pilot, "Tolvik Pilot.txt");
}
