// hl_wxr.cpp -- screen 4, the weather: wind layers, thermals, the runway's
// surface, real weather reports, the cloud radar, a new cloud pattern and a
// random weather; waves on water; aurora and meteorites. Also the cloud-layer
// type rules: how thick a layer of each type must be, and which types allow
// precipitation and thunderstorms.
// Runs: manage_wxr every frame while screen 4 is up (the application
// frame); the type rules also each frame from the world step's weather
// limits.
// Reads: atm, con, env.planet, flt[0].terrain_y_cg, stl.text.  Writes: atm,
// con.sl_T_cel, sl_P_pas, stg.wxrW_tab.
//
// Index
//   [Type rules]   ret_min_layer_thick_mtrs, limit_cloud_typ_rat
//   [Screen]       the three tabs, the randomiser

#include <algorithm>
#include <cstdio>

#include <cmath>
#include <string>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "render/clouds.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"

namespace wxr_screen {

// Few, scattered, broken and overcast layers (types 4 to 6) are the ones
// deep enough to rain from: at least 3000 ft (914.4 m) thick. The thinner
// types and any value outside the table allow no precipitation at all.
bool thick_type(int type) { return type >= 4 && type <= 6; }
// One type up, kept within 0 to 6 (clamped first, so no value overflows).
int raised(int type) { return std::clamp(type, -1, 5) + 1; }
constexpr float kThickLayerMtrs = 914.4f;  // 3000 ft

}  // namespace wxr_screen

float ret_min_layer_thick_mtrs(int layer) {
  using namespace wxr_screen;
  if (layer < 0 || layer > 1) return 0.0f;
  return thick_type(atm.cld_type[layer]) ? kThickLayerMtrs : 0.0f;
}

void limit_cloud_typ_rat(int mode) {
  using namespace wxr_screen;
  // The thicker of the two layers decides, by its type alone.
  const float allow = thick_type(std::max(atm.cld_type[0], atm.cld_type[1])) ? 1.0f : 0.0f;
  if (mode == 0) {
    // Both raises are judged against the allowance before either.
    if (atm.rain_set > allow) atm.cld_type[0] = raised(atm.cld_type[0]);
    if (atm.tstm_set > allow) atm.cld_type[0] = raised(atm.cld_type[0]);
  } else {
    atm.rain_set = std::min(atm.rain_set, allow);
    atm.tstm_set = std::min(atm.tstm_set, allow);
  }
}

// ---------------------------------------------------------------------------
// [Screen]
// ---------------------------------------------------------------------------

namespace wxr_screen {

constexpr int TAB_WEATHER = 0, TAB_WAVES = 1, TAB_SPACE = 2;
constexpr int COL_FILL    = 45;
constexpr int COL_RADAR   = 44;
// Fill colours of wind layers 0, 1 and 2.
constexpr int COL_LAYER[ATM_WIND_LAYERS] = {45, 48, 60};
// Runway surface codes: 0 dry; from 1 wet (or snowy below freezing), 2 the
// wetter (or icier).
constexpr int RWY_WET = 1, RWY_WETTER = 2;
constexpr float TOP_RESERVE = 34.0f;  // room for the tabs
// The radar box.
constexpr float SX1 = 666.0f, SX2 = 982.0f, SY1 = 46.0f, SY2 = 316.0f;

float old_rain       = 0.0f;  // precipitation seen in the previous frame
bool  old_rain_known = false;  // old_rain holds a value of this screen

const std::string kNoTitle;
const std::string& text(int n) { return stl.text[n]; }
int planet_col() { return env.planet == 1 ? 1 : 0; }

// One fresh draw of the runtime's generator, 0 to 1.
float u() { return (float)SYS_rand() / (float)SYS_RAND_MAX; }

void waves_tab() {
  float ft = atm.wave_height * con.mtrstoft;
  const float ft_was = ft;
  BTN_flt_range(130.0f, 315.0f, &ft, 3, 1, 0.0f, 20.0f, text(187));
  if (ft != ft_was) atm.wave_height = ft * con.fttomtrs;
  BTN_display_number(132.0f, 265.0f, atm.wave_length * con.mtrstoft, 3, 0, text(4));
  BTN_display_number(132.0f, 215.0f, atm.wave_speed * con.msctokts, 3, 0, text(5));
  float dir = (float)atm.wave_dir;
  BTN_flt_range(130.0f, 165.0f, &dir, 3, 0, 0.0f, 360.0f, text(188));
  atm.wave_dir = (int32_t)std::trunc(dir);  // whole degrees
  BTN_flt_range(130.0f, 65.0f, &atm.wave_length_to_height, 3, 1, 7.0f, 20.0f, "wave length to height ratio");
}

void space_tab() {
  BTN_bool(100.0f, 615.0f, &atm.plot_aurora,
           "|Aurora Borealis visible { Check this to see the Aurora Borealis at night in the Northerly direction", 0);
  BTN_textlist(100.0f, 565.0f, &atm.meteorite_code, text(170), text(171));
}

void real_weather() {
  if (BTN_bool(670.0f, 440.0f, &atm.download_rwx, text(96), 0)) {
    atm.rwx_next_check_time = 0.0f;  // at once
    if (atm.download_rwx) atm.use_rwx = 1;
  }
  if (BTN_bool(670.0f, 410.0f, &atm.use_rwx, text(99), 0) && !atm.use_rwx) atm.download_rwx = 0;
  BTN_flt_range(780.0f, 365.0f, &atm.rwx_check_minutes, 2, 0, 5.0f, 60.0f, text(97));
  BTN_flt_range(930.0f, 365.0f, &atm.rwx_max_vis_nm, 2, 0, 5.0f, 25.0f, text(98));
  BTN_display_number(940.0f, 440.0f, atm.rwx_percent_downloaded, 3, 0,
                     "download|% { This is what percentage of the file is downloaded from the net right now. Of "
                     "course this resets to 0 every time the file is re-downloaded.");
}

void wind_layers() {
  static const int kAltText[ATM_WIND_LAYERS] = {174, 173, 172};
  float ft[ATM_WIND_LAYERS];
  for (int i = ATM_WIND_LAYERS - 1; i >= 0; i--) {
    ft[i] = atm.set_wind_alt_mtrs[i] * con.mtrstoft;
    BTN_flt_range(490.0f, 575.0f + 50.0f * (float)i, &ft[i], 5, 0, 0.0f, 99999.0f, text(kAltText[i]));
  }
  // Layers at least 1000 ft above the ground and 1000 ft apart, lowest first.
  float floor_ft = 1000.0f;
  for (int i = 0; i < ATM_WIND_LAYERS; i++) {
    const float was = atm.set_wind_alt_mtrs[i] * con.mtrstoft;
    if (ft[i] < floor_ft) ft[i] = floor_ft;
    if (ft[i] != was) atm.set_wind_alt_mtrs[i] = ft[i] * con.fttomtrs;
    floor_ft = ft[i] + 1000.0f;
  }
  struct Row {
    float  y0, high;
    float* v;
    int    label;
  };
  for (int i = 0; i < ATM_WIND_LAYERS; i++) {
    const Row rows[] = {
        {478.0f, 200.0f, atm.set_wind_spd_kts, 175},  {374.0f, 360.0f, atm.set_wind_dir_mag, 176},
        {270.0f, 50.0f, atm.set_shear_spd_kts, 177},  {166.0f, 180.0f, atm.set_shear_dir, 178},
        {62.0f, 9.0f, atm.set_turb_inc, 179},
    };
    for (const Row& r : rows) {
      char value[32];
      std::snprintf(value, sizeof value, "%d", (int)std::clamp(std::trunc(r.v[i]), -1.0e9f, 1.0e9f));
      BTN_horz_slider(440.0f, r.y0 + 30.0f * (float)i, 160.0f, COL_LAYER[i], 0.0f, r.high, &r.v[i], 1,
                      i == 1 ? std::string_view(text(r.label)) : std::string_view(), value);
    }
  }
}

void thermals() {
  BTN_flt_range(770.0f, 675.0f, &atm.therm_alt_ft, 5, 0, 0.0f, 99999.0f, text(180));
  char prt[32], vvi[32];
  std::snprintf(prt, sizeof prt, "%d", (int)std::clamp(std::trunc(atm.therm_prt * 100.0f), -1.0e9f, 1.0e9f));
  std::snprintf(vvi, sizeof vvi, "%d", (int)std::clamp(std::trunc(atm.therm_vvi_fpm), -1.0e9f, 1.0e9f));
  BTN_horz_slider(745.0f, 632.0f, 200.0f, COL_FILL, 0.0f, 0.25f, &atm.therm_prt, 1, text(181), prt);
  BTN_horz_slider(745.0f, 592.0f, 200.0f, COL_FILL, 0.0f, 1500.0f, &atm.therm_vvi_fpm, 1, text(182), vvi);
}

// The runway gets wetter as the precipitation crosses 0.4 and 0.8 upwards,
// and dries as it crosses them downwards.
void runway_follows_rain() {
  if (!old_rain_known) {
    old_rain       = atm.rain_set;
    old_rain_known = true;
  }
  const float r = atm.rain_set, o = old_rain;
  if (r >= 0.4f && o <= 0.4f) atm.rway_fric_code = std::max(atm.rway_fric_code, RWY_WET);
  if (r >= 0.8f && o <= 0.8f) atm.rway_fric_code = std::max(atm.rway_fric_code, RWY_WETTER);
  if (r <= 0.8f && o >= 0.8f && atm.rway_fric_code > RWY_WET) atm.rway_fric_code = RWY_WET;
  if (r <= 0.4f && o >= 0.4f && atm.rway_fric_code > 0) atm.rway_fric_code = 0;
  old_rain = r;
}

void runway_condition() {
  BTN_textlist(800.0f, 520.0f, &atm.rway_fric_code, text(con.lcl_T_cel > 0.0f ? 184 : 185), text(186));
  if (atm.rway_fric_code != 0) BTN_textlist(885.0f, 520.0f, &atm.rway_patchy, text(525), text(183));
}

// A whole new weather from fresh draws, in this order (u1 .. u16).
void randomise() {
  const float s = std::pow(u(), 2.0f);         // storminess
  const float k = 0.01f + 0.99f * u();         // cloudiness
  const float x = 2.0f * u() - 1.0f;
  atm.rate_change = x >= 0.0f ? x * x : -x * x;
  atm.rain_set    = k * (u() + 0.5f);
  atm.tstm_set    = k * (u() + 0.5f);
  atm.burst_prob  = s * (u() + 0.5f);
  atm.wind_tbl    = s * (u() + 0.5f);
  assign_wind_tbl(1.0f);
  // Heights: a cloudier sky brings the layers down from 30000 ft.
  const float lo = 50.0f * con.fttomtrs + flt[0].terrain_y_cg, hi = 30000.0f * con.fttomtrs;
  auto        height = [&](float a) {
    return std::clamp(lo + (1.0f - k * a) * (hi - lo), std::min(lo, hi), std::max(lo, hi));
  };
  atm.base_h_MSL[0] = height(0.5f + 0.25f * u());
  atm.tops_h_MSL[0] = height(0.75f + 0.25f * u());
  atm.base_h_MSL[1] = height(1.0f + 0.25f * u());
  atm.tops_h_MSL[1] = height(1.25f + 0.25f * u());
  atm.cld_type[0]   = (int)std::clamp(6.0f * k * (0.5f + 1.5f * u()), 0.0f, 6.0f);
  atm.cld_type[1]   = (int)std::clamp(6.0f * k * (0.5f + 1.5f * u()), 0.0f, 6.0f);
  const float v     = max_vis_ter_mtrs[planet_col()];
  atm.vis_rep       = std::clamp(100.0f + (1.0f - k * (0.5f + 0.5f * u())) * (v - 100.0f), 100.0f, v);
  con.sl_T_cel      = 40.0f * u() - 10.0f;
  con.sl_P_pas      = (29.8f + 0.4f * u()) * con.hg_topas;
  limit_cloud_typ_rat(1);
  MACIBM_startwind(0, "from randomize weather");
}

void weather_tab() {
  float next_x, next_y;
  BTN_subwin(TOP_RESERVE, 13, 346.0f, 10.0f, 300.0f, -1.0f, kNoTitle, &next_x, &next_y);
  BTN_subwin(TOP_RESERVE, 13, 656.0f, 10.0f, -1.0f, 316.0f, kNoTitle, &next_x, &next_y);
  BTN_subwin(TOP_RESERVE, 13, 656.0f, 336.0f, -1.0f, 130.0f, kNoTitle, &next_x, &next_y);
  BTN_subwin(TOP_RESERVE, 13, 656.0f, 476.0f, -1.0f, 80.0f, kNoTitle, &next_x, &next_y);
  BTN_subwin(TOP_RESERVE, 13, 656.0f, 566.0f, -1.0f, -1.0f, kNoTitle, &next_x, &next_y);
  util_atm_apt_tim(4);
  real_weather();
  wind_layers();
  thermals();
  runway_follows_rain();
  runway_condition();

  BTN_frame2(15, SX1, SY1, SX2 - SX1, SY2 - SY1, text(347));
  clou.radar_plot(SX1 + 5.0f, SX1 + 5.0f, SY1 + 5.0f, SY1 + 5.0f, SX2 - 5.0f, SX2 - 5.0f, SY2 - 5.0f, SY2 - 5.0f,
                  COL_RADAR, 1.0f, 0.0f);
  if (BTN_action(0.5f * (SX1 + SX2), 28.0f, 0, 0, text(348)))
    atm.weather_seed = (int8_t)(SYS_rand() * 128 / 32768);  // 0 to 127
  const bool randomised = BTN_action(0.5f * mnw.win_dx, 28.0f, 0, 0, text(349));
  if (randomised) randomise();

  // Mars has no clouds, precipitation or weather reports.
  if (env.planet == 1) {
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
    atm.use_rwx                 = 0;
  }
}

}  // namespace wxr_screen

void manage_wxr() {
  using namespace wxr_screen;
  BTN_fillwin(1, 1);
  BTN_tab(0, 0, &stg.wxrW_tab, TAB_WEATHER, text(397));
  BTN_tab(1, 0, &stg.wxrW_tab, TAB_WAVES, text(398));
  BTN_tab(2, 0, &stg.wxrW_tab, TAB_SPACE, text(526));
  if (stg.wxrW_tab == TAB_SPACE) space_tab();
  if (stg.wxrW_tab == TAB_WAVES) waves_tab();
  if (stg.wxrW_tab == TAB_WEATHER) weather_tab();
}

void WXR_test_reset() {
  wxr_screen::old_rain_known = false;
}
