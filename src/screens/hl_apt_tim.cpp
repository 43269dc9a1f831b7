// hl_apt_tim.cpp -- the blocks of controls screens 2, 4, 5 and 9 share: the
// airport list with its diagram, the left weather column (cloud layers,
// temperature and pressure, visibility and precipitation) and the date and
// time; the screens that show them alone (airport, date and time) and the
// quick-flight screen that shows all three with the aircraft turning in a
// box.
// Runs: every frame while screen 2, 4, 5 or 9 is up (the application frame).
// Reads: vec_apt, flt[0], veh[0], con, env.planet, stl.text.  Writes:
// mnw.locl_time, zulu_time, locl_date_jan1, use_sys_time, msc.loc_apt_wrl,
// atm (cloud layers, visibility, ratios), con (sea-level temperature and
// pressure, display units), the wind layers through assign_wind_tbl.
//
// Index
//   [Read-outs]       time, date, zone and visibility texts
//   [Date and time]   screens 5 and 9
//   [Weather]         screens 4 and 9
//   [Airport]         screens 2 and 9
//   [Preview]         screen 9's aircraft
//   [Screens]         util_atm_apt_tim, manage_apt, manage_tim, manage_qfl

#include "screens/hl_apt_tim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "models/pln_plot.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"

// ---------------------------------------------------------------------------
// [Read-outs]
// ---------------------------------------------------------------------------

void APT_time_text(float seconds, const char* suffix, char* out) {
  const float s = std::isfinite(seconds) ? seconds : 0.0f;
  // Both clamps first in floats: a huge time would overflow the int.
  const int hours   = (int)std::clamp(std::trunc(s / 3600.0f), 0.0f, 24.0f);
  const int minutes = (int)std::clamp(std::trunc(s / 60.0f - 60.0f * (float)hours), 0.0f, 60.0f);
  std::snprintf(out, 32, "%02d:%02d%s", hours, minutes, suffix);
}

void APT_month_day(int day_of_year, int* month, int* day_of_month) {
  const int day = std::clamp(day_of_year, 0, 364);
  int       m = 0, before = 0;
  while (m < 11 && before + days_in_month[m] <= day) before += days_in_month[m++];
  *month        = m;
  *day_of_month = day - before + 1;
}

int APT_time_zone(double lon_deg) {
  const double z = std::round(lon_deg / 15.0);  // halves away from zero
  return std::isfinite(z) ? (int)std::clamp(z, -12.0, 12.0) : 0;
}

float APT_zulu_time(float local_seconds, int zone) {
  float z = local_seconds - 3600.0f * (float)zone;
  if (!std::isfinite(z)) return 0.0f;
  // One day either way brings any set time of day in; a stored time far
  // outside the day takes the remainder instead of steps.
  if (z < 0.0f) z += 86400.0f;
  if (z > 86400.0f) z -= 86400.0f;
  if (z < 0.0f || z > 86400.0f) {
    z = std::fmod(z, 86400.0f);
    if (z < 0.0f) z += 86400.0f;
  }
  return z;
}

void APT_vis_text(float nm, char* out) {
  const float tenths = std::isfinite(nm) ? std::clamp(std::trunc(nm * 10.0f), -1.0e8f, 1.0e8f) : 0.0f;
  const int   t      = (int)tenths;
  if (t >= 10) std::snprintf(out, 32, "%d.%d", t / 10, t % 10);
  else if (t >= 0) std::snprintf(out, 32, ".%d", t);
  else std::snprintf(out, 32, "-%d.%d", -t / 10, -t % 10);
}

int APT_vis_word(float nm) {
  static const float kBelow[] = {0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 7.0f, 10.0f};
  for (int i = 0; i < 7; i++)
    if (nm < kBelow[i]) return 217 + i;
  return 224;
}

namespace apt_tim {
// Five words from the highest band down: above 0.8, 0.6, 0.4, 0.2, else.
int band_word(float v, int first, float top, float step) {
  for (int i = 0; i < 4; i++)
    if (v > top - step * (float)i) return first + i;
  return first + 4;
}
}  // namespace apt_tim
int APT_ratio_word(float ratio) { return apt_tim::band_word(ratio, 225, 0.8f, 0.2f); }
int APT_shear_word(float ratio) { return apt_tim::band_word(ratio, 230, 0.8f, 0.2f); }
int APT_change_word(float rate) {
  if (rate > 0.5f) return 235;
  if (rate > 0.1f) return 236;
  if (rate > -0.1f) return 237;
  if (rate > -0.5f) return 238;
  return 239;
}

namespace apt_tim {

// Interface colours of these blocks.
constexpr int COL_TRACK  = 11;  // slider without a fill bar
constexpr int COL_SCALE  = 38;  // hour and month scales
constexpr int COL_READ   = 39;  // read-outs
constexpr int COL_TEXT   = 41;  // airport name, captions
constexpr int COL_FILL   = 45;  // slider fill
constexpr int COL_FALL   = 52;  // weather change fill while improving

// Screens that call util_atm_apt_tim.
constexpr int SCREEN_AIRPORT = 2;
constexpr int SCREEN_WEATHER = 4;
constexpr int SCREEN_TIME    = 5;
constexpr int SCREEN_QUICK   = 9;

// Cloud type that may be thicker than its least thickness (overcast).
constexpr int CLOUD_OVERCAST = 6;

// The aircraft preview's box on screen 9.
constexpr float PREV_X1 = 667.0f, PREV_X2 = 957.0f, PREV_Y1 = 166.0f, PREV_Y2 = 428.0f;

int   hilight = 0;    // highlighted row of the airport list
float wx1 = 0.0f;     // the layout cursor: where the next panel may go
float wy1 = 0.0f;

const std::string kNoTitle;

const std::string& text(int n) { return stl.text[n]; }

// The selected airport, or null for an index outside vec_apt (no airports,
// or one kept from the other planet).
const vec_apt_struct* selected_airport() {
  if (msc.loc_apt_wrl < 0 || (size_t)msc.loc_apt_wrl >= vec_apt.size()) return nullptr;
  return &vec_apt[(size_t)msc.loc_apt_wrl];
}

int planet_col() { return env.planet == 1 ? 1 : 0; }

// ---------------------------------------------------------------------------
// [Date and time]
// ---------------------------------------------------------------------------

void date_and_time(int screen, float dx, float dy) {
  // Read-outs from the values at the start of the frame.
  char locl[32], zulu[32];
  APT_time_text(mnw.locl_time, " locl", locl);
  APT_time_text(mnw.zulu_time, " zulu", zulu);
  int month, day;
  APT_month_day(mnw.locl_date_jan1, &month, &day);

  BTN_horz_slider(dx + 36.0f, dy + 200.0f, 500.0f, COL_TRACK, 0.0f, 86400.0f, &mnw.locl_time, 1, "", "");
  for (int i = 0; i <= 24; i += 2)
    OGL_number(COL_SCALE, dx + 280.0f + (float)(i - 12) * 500.0f / 24.0f, dy + 188.0f, (float)i, 2, 0, FONT_MONO6);
  BTN_frame1(9, dx + 105.0f, dy + 158.0f, 150.0f, 0);
  OGL_string(COL_READ, dx + 40.0f, dy + 155.0f, locl, 9999.0f, FONT_PROP);
  OGL_string(COL_READ, dx + 120.0f, dy + 155.0f, zulu, 9999.0f, FONT_PROP);
  BTN_bool(dx + 430.0f, dy + 155.0f, &mnw.use_sys_time, text(95), 0);

  if (screen == SCREEN_TIME) {
    float date = (float)mnw.locl_date_jan1;
    BTN_horz_slider(dx + 36.0f, dy + 80.0f, 500.0f, COL_TRACK, 0.0f, 364.0f, &date, 1, "", "");
    // The scale's month names cut to three letters: whole names, 42 units
    // apart in the 6-unit font, ran into each other.
    for (int i = 0; i <= 12; i++)
      OGL_string(COL_SCALE, dx + 274.0f + (float)(i - 6) * 500.0f / 12.0f, dy + 68.0f, text(710 + i).substr(0, 3),
                 9999.0f, FONT_MONO6);
    BTN_frame1(9, dx + 105.0f, dy + 38.0f, 150.0f, 0);
    // The day follows the month's name: at a fixed x it would run into the
    // longer names.
    const std::string& name = text(710 + month);
    OGL_string(COL_READ, dx + 40.0f, dy + 35.0f, name, 9999.0f, FONT_PROP);
    OGL_number(COL_READ, dx + 44.0f + BTN_text_width(name), dy + 35.0f, (float)day, 2, 0, FONT_MONO6);
    BTN_bool(dx + 430.0f, dy + 35.0f, &mnw.use_sys_time, text(169), 0);
    mnw.locl_date_jan1 = (int)std::clamp(date, 0.0f, 364.0f);
  }

  // UTC follows the local time and the aircraft's longitude.
  mnw.zulu_time = APT_zulu_time(mnw.locl_time, APT_time_zone(flt[0].dob_lon));
}

// ---------------------------------------------------------------------------
// [Weather]
// ---------------------------------------------------------------------------

// A number field on a value shown in other units: the stored value is
// written back only when the field changed it (an edit or the field's
// clamp), so that a value the units cannot show exactly keeps its bits.
struct Shown {
  float before, now;
  explicit Shown(float v) : before(v), now(v) {}
  bool changed() const { return !(now == before) && !(std::isnan(now) && std::isnan(before)); }
};

void cloud_layers() {
  const vec_apt_struct* a      = selected_airport();
  const float           ele_ft = a ? a->ele_mtrs * con.mtrstoft : 0.0f;
  for (int i = 0; i < ATM_CLD_LAYERS; i++) {
    const float y = 110.0f * (float)i;
    Shown       top(atm.tops_h_MSL[i] * con.mtrstoft), base(atm.base_h_MSL[i] * con.mtrstoft);
    Shown       agl(atm.base_h_MSL[i] * con.mtrstoft - ele_ft);
    const int   type_was = atm.cld_type[i];
    BTN_flt_range(125.0f, 550.0f + y, &top.now, 5, 0, 0.0f, 99999.0f, text(102));
    BTN_flt_range(125.0f, 500.0f + y, &base.now, 5, 0, 0.0f, 99999.0f, text(103));
    BTN_flt_range(235.0f, 500.0f + y, &agl.now, 5, 0, -99999.0f, 99999.0f, text(104));
    BTN_textlist(262.0f, 550.0f + y, &atm.cld_type[i], text(101), "");

    // 1. A new type: the ratios give way.
    if (atm.cld_type[i] != type_was) limit_cloud_typ_rat(1);
    // 2. The heights back in metres.
    if (top.changed()) atm.tops_h_MSL[i] = top.now * con.fttomtrs;
    if (base.changed()) atm.base_h_MSL[i] = base.now * con.fttomtrs;
    // 3. A new top: a layer keeps its least thickness below it; only
    // overcast may be thicker.
    if (top.changed()) {
      const float t = ret_min_layer_thick_mtrs(i);
      if (atm.base_h_MSL[i] + t > atm.tops_h_MSL[i]) atm.base_h_MSL[i] = atm.tops_h_MSL[i] - t;
      if (atm.cld_type[i] != CLOUD_OVERCAST) atm.base_h_MSL[i] = atm.tops_h_MSL[i] - t;
    }
    // 4. The height above the airport wins over the base field.
    if (agl.changed()) atm.base_h_MSL[i] = (agl.now + ele_ft) * con.fttomtrs;
  }
}

void temperature_and_pressure() {
  if (con.metric_temp == 0) {
    Shown f(con.sl_T_cel * 1.8f + 32.0f);
    BTN_flt_range(160.0f, 400.0f, &f.now, 3, 0, -450.0f, 450.0f, text(105));
    if (f.changed()) con.sl_T_cel = (f.now - 32.0f) / 1.8f;
  } else {
    BTN_flt_range(160.0f, 400.0f, &con.sl_T_cel, 3, 0, -250.0f, 250.0f, text(106));
  }
  if (con.metric_press == 0) {
    Shown hg(con.sl_P_pas * con.pasto_hg);
    BTN_flt_range(150.0f, 350.0f, &hg.now, 4, 2, 0.0f, 250.0f, text(107));
    if (hg.changed()) con.sl_P_pas = hg.now * con.hg_topas;
  } else {
    Shown mb(con.sl_P_pas * 0.01f);
    BTN_flt_range(150.0f, 350.0f, &mb.now, 4, 0, 0.0f, 8000.0f, text(108));
    if (mb.changed()) con.sl_P_pas = mb.now * 100.0f;
  }
  BTN_is_int(230.0f, 410.0f, &con.metric_temp, 0, text(109));
  BTN_is_int(230.0f, 390.0f, &con.metric_temp, 1, text(110));
  BTN_is_int(230.0f, 360.0f, &con.metric_press, 0, text(111));
  BTN_is_int(230.0f, 340.0f, &con.metric_press, 1, text(112));
}

void visibility_and_precipitation() {
  // The words from the values at the start of the frame.
  const float vis_nm = atm.vis_rep * con.mtrstonm;
  char        vis[32];
  APT_vis_text(vis_nm, vis);
  const std::string vis_label = std::string(vis) + " " + text(APT_vis_word(vis_nm));
  const int         rain_w = APT_ratio_word(atm.rain_set), tstm_w = APT_ratio_word(atm.tstm_set);
  const int         turb_w = APT_ratio_word(atm.wind_tbl), shear_w = APT_shear_word(atm.burst_prob);
  const int         change_w = APT_change_word(atm.rate_change);
  const float       rain_was = atm.rain_set, tstm_was = atm.tstm_set, turb_was = atm.wind_tbl;

  Shown nm(vis_nm);
  BTN_horz_slider(100.0f, 290.0f, 220.0f, COL_FILL, 0.0f, max_vis_ter_nm[planet_col()], &nm.now, 1, text(240),
                  vis_label);
  if (nm.changed()) atm.vis_rep = nm.now * con.nmtomtrs;
  BTN_horz_slider(100.0f, 240.0f, 220.0f, COL_FILL, 0.0f, 1.0f, &atm.rain_set, 1, text(241), text(rain_w));
  BTN_horz_slider(100.0f, 190.0f, 220.0f, COL_FILL, 0.0f, 1.0f, &atm.tstm_set, 1, text(242), text(tstm_w));
  BTN_horz_slider(100.0f, 140.0f, 220.0f, COL_FILL, 0.0f, 1.0f, &atm.wind_tbl, 1, text(243), text(turb_w));
  BTN_horz_slider(100.0f, 90.0f, 220.0f, COL_FILL, 0.0f, 1.0f, &atm.burst_prob, 1, text(244), text(shear_w));
  BTN_horz_slider(100.0f, 40.0f, 220.0f, atm.rate_change < 0.0f ? COL_FALL : COL_FILL, -1.0f, 1.0f,
                  &atm.rate_change, 1, text(245), text(change_w));

  // Thunderstorms never exceed the precipitation they fall from.
  if (atm.rain_set != rain_was && atm.tstm_set > atm.rain_set) atm.tstm_set = atm.rain_set;
  if (atm.tstm_set != tstm_was && atm.rain_set < atm.tstm_set) atm.rain_set = atm.tstm_set;
  if (atm.wind_tbl != turb_was) assign_wind_tbl(0.5f);
}

// ---------------------------------------------------------------------------
// [Airport]
// ---------------------------------------------------------------------------

// 1 when the screen was left.
int airport_block(float dx, float dy) {
  BTN_big_name_list(994, dx + 20.0f, dy + 180.0f, 0.0f, 0.0f, &msc.loc_apt_wrl, &hilight, 0,
                    (int)vec_apt.size() - 1, C_s_input, nullptr);
  if (BTN_action(dx + 43.0f, dy + 28.0f, 0, 0, text(582))) {
    MACIBM_startwind(0, "cancel airport");
    return 1;
  }
  if (BTN_action(dx + 247.0f, dy + 28.0f, 0, 0, text(246))) {
    MACIBM_startwind(0, "select airport");
    return 1;
  }
  BTN_frame2(15, dx + 331.0f, dy + 10.0f, 290.0f, 290.0f, kNoTitle);
  if (const vec_apt_struct* a = selected_airport(); a && !a->rwy.empty()) {
    OGL_string(COL_TEXT, dx + 341.0f, dy + 285.0f, a->apt_name, 275.0f, FONT_PROP);
    plot_2D_apt(dx + 331.0f, dy + 10.0f, dx + 621.0f, dy + 300.0f, msc.loc_apt_wrl, 1);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// [Preview]
// ---------------------------------------------------------------------------

void aircraft_preview() {
  flt_struct& f = flt[0];
  // 1. The pose kept aside; the viewer at the origin, looking ahead.
  const double x = f.dob_x, y = f.dob_y, z = f.dob_z;
  const float  the = f.the, psi = f.psi, phi = f.phi;
  ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
  ren.final_the = ren.final_psi = ren.final_phi = 0.0f;
  // 2. Turning and rolling at 30 degrees a second.
  f.dob_x = f.dob_y = f.dob_z = 0.0;
  f.the                        = 0.0f;
  const float turn             = std::fmod(30.0f * mnw.real_time, 360.0f);
  f.psi = f.phi = turn < 0.0f ? turn + 360.0f : turn;
  // 3. The box (the aircraft drawing goes inside it, 5 units in).
  BTN_frame2(15, PREV_X1, PREV_Y1, PREV_X2 - PREV_X1, PREV_Y2 - PREV_Y1, kNoTitle);
  plot_plane_2D(PREV_X1 + 5.0f, PREV_Y1 + 5.0f, PREV_X2 - 5.0f, PREV_Y2 - 5.0f, 0);
  // 4. Captions: author and description take turns every 4 s.
  const veh_struct& v   = veh[0];
  const long        n   = std::lround(mnw.real_time * 0.25f);
  const float       cx  = PREV_X1 + 10.0f;
  const bool        odd = (n % 2) != 0;
  OGL_string(COL_TEXT, cx, PREV_Y2 - 15.0f, odd ? text(247) : text(248), 275.0f, FONT_PROP);
  OGL_string(COL_TEXT, cx, PREV_Y2 - 25.0f, odd ? v.author : v.descrip, 275.0f, FONT_PROP);
  // The path may wrap to a second line, which ends above the code.
  OGL_string(COL_TEXT, cx, PREV_Y1 + 35.0f, v.path, 275.0f, FONT_PROP);
  OGL_string(COL_TEXT, cx, PREV_Y1 + 15.0f, v.ICAO, 275.0f, FONT_PROP);
  // 5. The pose put back exactly.
  f.dob_x = x, f.dob_y = y, f.dob_z = z;
  f.the = the, f.psi = psi, f.phi = phi;
  // 6. Another aircraft.
  if (BTN_action(812.0f, 149.0f, 0, 0, text(249))) APP_handlemenu(300);
}

}  // namespace apt_tim

// ---------------------------------------------------------------------------
// [Screens]
// ---------------------------------------------------------------------------

void util_atm_apt_tim(int screen) {
  using namespace apt_tim;
  if (screen == SCREEN_WEATHER || screen == SCREEN_QUICK) {
    const float reserve = screen == SCREEN_WEATHER ? 34.0f : 0.0f;
    BTN_subwin(reserve, 13, 10.0f, 10.0f, 325.0f, 310.0f, kNoTitle, &wx1, &wy1);
    BTN_subwin(reserve, 13, 10.0f, 330.0f, 325.0f, 100.0f, kNoTitle, &wx1, &wy1);
    BTN_subwin(reserve, 13, 10.0f, 440.0f, 325.0f, -1.0f, kNoTitle, &wx1, &wy1);
  }
  if (screen == SCREEN_QUICK) {
    BTN_subwin(0.0f, 13, 345.0f, 10.0f, -1.0f, 110.0f, kNoTitle, &wx1, &wy1);
    BTN_subwin(0.0f, 13, 345.0f, 130.0f, -1.0f, -1.0f, kNoTitle, &wx1, &wy1);
  }
  if (screen == SCREEN_TIME) date_and_time(screen, 0.0f, 0.0f);
  if (screen == SCREEN_QUICK) date_and_time(screen, 370.0f, -120.0f);
  if (screen == SCREEN_AIRPORT && airport_block(0.0f, 0.0f)) return;
  if (screen == SCREEN_QUICK && airport_block(336.0f, 428.0f)) return;
  if (screen == SCREEN_WEATHER || screen == SCREEN_QUICK) {
    cloud_layers();
    temperature_and_pressure();
    visibility_and_precipitation();
  }
  if (screen == SCREEN_QUICK) aircraft_preview();
}

void manage_apt() {
  using namespace apt_tim;
  BTN_fillwin(1, 19);
  util_atm_apt_tim(SCREEN_AIRPORT);
}

void manage_tim() {
  using namespace apt_tim;
  BTN_fillwin(1, 19);
  float next_x, next_y;
  BTN_subwin(0.0f, 13, 10.0f, 10.0f, -1.0f, 110.0f, text(405), &next_x, &next_y);
  BTN_subwin(0.0f, 13, 10.0f, next_y, -1.0f, -1.0f, text(404), &next_x, &next_y);
  util_atm_apt_tim(SCREEN_TIME);
}

void manage_qfl() {
  using namespace apt_tim;
  BTN_fillwin(1, 19);
  util_atm_apt_tim(SCREEN_QUICK);
}

void APT_test_reset() {
  apt_tim::hilight = 0;
}
