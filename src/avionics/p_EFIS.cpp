// p_EFIS.cpp -- the EFIS elements of a glass primary display, the ECAM
// display and its page keys, and the rotorcraft's warning display.
// Runs: main thread, from the panel pass with the instrument context set.
// Reads: the instrument context, flt[0], veh[0], nav, env, wind, con, mnw
// (time, pulses, mouse). Writes: nav.mode_ecam (the page keys), stg's ECAM
// warning, suppression and master caution, palette entry 43 and the two
// display timeouts below; speaks the rotorcraft's warnings.
//
// [SECTION] Numbers: glyph read-outs and texts
// [SECTION] EFIS elements
// [SECTION] ECAM pages and keys
// [SECTION] Rotorcraft display

#include "avionics/p_EFIS.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "flightmodel/wind.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_asi.h"
#include "panel/p_hsi.h"
#include "panel/p_inline.h"
#include "panel/p_standard_8.h"
#include "panel/p_tapes.h"
#include "avionics/p_glass_hsi.h"
#include "render/0_plot_utils.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int FAIL_EFIS_1 = 14;  // "rel_efis_1": blanks the pilot's and the copilot's elements

// Display timeouts, mnw.totl_time seconds; zero at start.
float s_gear_timeout = 0.0f;
float s_flap_timeout = 0.0f;
// The rotorcraft's last warning text, kept for the run.
const char* s_warn_str = "";

// x held to lo..hi; NaN gives lo.
float ef_held(float x, float lo, float hi) {
  if (!(x >= lo)) return lo;
  return x > hi ? hi : x;
}
// A wrap into 0..period of a value that may be anything: the range's ends
// stay, NaN and the infinities give 0.
double ef_wrapped(double x, double period) {
  if (!std::isfinite(x)) return 0.0;
  return dobwrap(x, 0.0, period);
}

void ef_draw(float x, float y, float angle, int frame, int frames, int rotate, int layer) {
  plot_ins_overlay(x, y, angle, frame, (float)frames, 1, rotate, layer);
}
void ef_whole(int layer) { ef_draw(0.0f, 0.0f, 0.0f, 0, 1, 0, layer); }

}  // namespace

// [SECTION] Numbers: glyph read-outs and texts

namespace {

// The rounded magnitude |v| x 10^d, in double so that any finite value has
// its digits (the int of a huge value overflowed); -1 when it is not finite.
double ef_magnitude(double v, int d) {
  const double n = std::round(std::fabs(v) * std::pow(10.0, (double)d));
  return std::isfinite(n) ? n : -1.0;
}
// The digit of weight 10^p of a magnitude.
int ef_digit(double n, int p) { return (int)std::fmod(std::floor(n / std::pow(10.0, (double)p)), 10.0); }

// One glyph read-out: its cells from the first, each a place (weight 10^p)
// or the period (-1), with the strip row each is cut from.
constexpr int EF_CELLS = 6;
struct EfReadout {
  int8_t cells;
  int8_t place[EF_CELLS];
  int8_t row[EF_CELLS];
  int8_t rows;       // R, the strip's rows
  int8_t minus_row;  // the row of the minus glyph
};
constexpr int8_t EF_PERIOD = -1;

// Draws read-out 'r' of v with d decimals, its first cell at instrument
// point (x, y): a minus one cell left when v < 0, a leading zero's glyph
// for a 0 above the highest non-zero digit. A value that is not finite
// shows leading-zero glyphs only.
void ef_readout(const EfReadout& r, float x, float y, float v, int d) {
  const double n  = ef_magnitude(v, d);
  const float  s  = ins_size;
  const float  w  = tex_dx_vis[3] / NUM_DIM * s;
  const float  X0 = (float)intround(x * s + mnw.win_x), Y0 = (float)intround(y * s + mnw.win_y);
  const float  R  = (float)r.rows;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  if (v < 0.0f && n >= 0.0) NUM_plot_dig_INLOOP(X0 - w, Y0, NUM_dash, r.minus_row, 3, R);
  for (int i = 0; i < r.cells; ++i) {
    const int p = r.place[i];
    int       cell;
    if (p == EF_PERIOD)
      cell = NUM_period;
    else if (n < 0.0)
      cell = NUM_lead_zero;
    else {
      const int dg = ef_digit(n, p);
      cell         = dg == 0 && n < std::pow(10.0, p + 1.0) ? NUM_lead_zero : dg;
    }
    NUM_plot_dig_INLOOP(X0 + i * w, Y0, cell, r.row[i], 3, R);
  }
  glEnd();
}

}  // namespace

int EFIS_number_text(char* out, double val, int places, int dec) {
  int       k = 0;
  const int hi = std::min(places, 6);
  if (!std::isfinite(val)) {
    // No digits to show: a dash in every place, the point where it stands.
    for (int p = 5; p >= 0; --p) {
      if (dec >= 1 && dec <= 3 && p == dec - 1) out[k++] = '.';
      if (p < hi) out[k++] = '-';
    }
    out[k] = 0;
    return k;
  }
  const double n = ef_magnitude(val, dec);
  if (n < 0.0) return EFIS_number_text(out, NAN, places, dec);
  if (val < 0.0 && n > 0.0) out[k++] = '-';
  for (int p = 5; p >= 0; --p) {
    if (dec >= 1 && dec <= 3 && p == dec - 1) out[k++] = '.';
    if (p < hi) out[k++] = (char)('0' + ef_digit(n, p));
  }
  out[k] = 0;
  return k;
}

namespace {

// A text number of 'whole' integer digits and 'dec' decimals at (x, y),
// row 'row' of 'rows'; one starting with '-' stands one text cell left.
void ef_number(float x, float y, float v, int whole, int dec, float row, float rows) {
  char      t[EFIS_NUMBER_CHARS];
  const int n = EFIS_number_text(t, v, whole + dec, dec);
  if (t[0] == '-' && std::isfinite(v)) x -= tex_dx_vis[3] / TXT_DIM;
  TEXT_plot_string(x, y, std::string_view(t, (size_t)n), row, rows);
}
// A station identifier, at most its field.
std::string_view ef_ident(const char* id) { return std::string_view(id, strnlen(id, NAV_ID_CHARS)); }

}  // namespace

// [SECTION] EFIS elements

namespace {

enum EfValue { RV_VS10, RV_VS100, RV_TAS, RV_GS, RV_WDIR, RV_WSPD, RV_MACH, RV_HDG, RV_OBS1, RV_OBS2, RV_BARO, RV_DH, RV_ORB };

struct EfElement {
  int16_t      type;
  EfValue value;
  int8_t       d;
  EfReadout      r;
  float        x, y;
};
// The read-outs of the elements, in drawing order within a type.
const EfElement EF_READOUTS[] = {
    {240, RV_VS10, 0, {5, {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}, 5, 0}, -10, 0},
    {241, RV_VS100, 0, {5, {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}, 5, 0}, -10, 0},
    {242, RV_VS100, 0, {5, {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}, 5, 0}, -10, 0},
    {249, RV_TAS, 0, {4, {3, 2, 1, 0}, {8, 7, 6, 5}, 9, 5}, 0, 4},
    {249, RV_GS, 0, {4, {3, 2, 1, 0}, {8, 7, 6, 5}, 9, 5}, 0, -4},
    {248, RV_WDIR, 0, {3, {2, 1, 0}, {4, 3, 2}, 9, 2}, -24, 6},
    {248, RV_WSPD, 0, {2, {1, 0}, {1, 0}, 9, 0}, 0, 6},
    {250, RV_GS, 0, {4, {3, 2, 1, 0}, {8, 7, 6, 5}, 9, 5}, -16, 15},
    {250, RV_TAS, 0, {4, {3, 2, 1, 0}, {8, 7, 6, 5}, 9, 5}, 13, 15},
    {250, RV_WDIR, 0, {3, {2, 1, 0}, {4, 3, 2}, 9, 2}, -25, 6},
    {250, RV_WSPD, 0, {2, {1, 0}, {1, 0}, 9, 0}, 1, 6},
    {251, RV_GS, 0, {3, {2, 1, 0}, {2, 1, 0}, 3, 0}, -1, 0},
    {252, RV_MACH, 3, {6, {4, 3, EF_PERIOD, 2, 1, 0}, {4, 3, 0, 2, 1, 0}, 5, 0}, -17, 1},
    {253, RV_HDG, 0, {3, {2, 1, 0}, {2, 1, 0}, 3, 0}, -5, 0},
    {254, RV_OBS1, 0, {3, {2, 1, 0}, {2, 1, 0}, 3, 0}, -6, -3},
    {255, RV_OBS2, 0, {3, {2, 1, 0}, {2, 1, 0}, 3, 0}, -6, -3},
    {261, RV_BARO, 0, {4, {3, 2, 1, 0}, {3, 2, 1, 0}, 4, 0}, -16, 0},
    {262, RV_DH, 0, {4, {3, 2, 1, 0}, {3, 2, 1, 0}, 4, 0}, -4, 0},
    {634, RV_ORB, 0, {5, {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}, 5, 0}, -10, -4},
};
static_assert(std::size(EF_READOUTS) == 19, "one row per read-out of the element table");

float ef_vertical_speed() { return flt[0].ind_vvi_fpm[ins_emer01 ? 1 : 0]; }
// Vertical speed rounded to 'step' fpm, halves away from zero.
float ef_vs_rounded(float step) { return (float)(std::round((double)ef_vertical_speed() / step) * step); }
float ef_true_airspeed() { return flt[0].AV_msc * con.msctokts; }
float ef_ground_speed() { return std::sqrt(flt[0].vx * flt[0].vx + flt[0].vz * flt[0].vz) * con.msctokts; }
// The direction the wind comes from, magnetic, 0..360.
float ef_wind_direction() { return (float)ef_wrapped((double)env.mag_var + wind.final_dir_true, 360.0); }

float ef_readout_value(EfValue v) {
  const int side = ins_copi01 ? 1 : 0;
  switch (v) {
    case RV_VS10: return ef_vs_rounded(10.0f);
    case RV_VS100: return ef_vs_rounded(100.0f);
    case RV_TAS: return ef_true_airspeed();
    case RV_GS: return ef_ground_speed();
    case RV_WDIR: return ef_wind_direction();
    case RV_WSPD: return con.msctokts * wind.final_spd_msc;
    case RV_MACH: return flt[0].Mach;
    case RV_HDG: return flt[0].ind_psi_mag[2 + (ins_emer01 ? 1 : 0)];
    case RV_OBS1: return (float)ef_wrapped(nav.OBS_mag[0][side], 360.0);
    case RV_OBS2: return (float)ef_wrapped(nav.OBS_mag[1][side], 360.0);
    case RV_BARO: return nav.baro_setting_HG[side] * (con.metric_press ? con.hg_tomil : 100.0f);
    case RV_DH: return nav.radalt_bug_ft;
    case RV_ORB:
      return (float)(std::sqrt((double)con.planet_mu / ((double)con.planet_rad + flt[0].dob_ele)) * con.msctokts);
  }
  return 0.0f;
}

// Whether the read-out of 'type' shows this frame.
bool ef_readout_shown(int type) {
  switch (type) {
    case 241: return ef_vertical_speed() < veh[0].cus_rnd_lo_val[2];
    case 242: return ef_vertical_speed() > veh[0].cus_rnd_hi_val[2];
    case 262: return nav.radalt_bug_ft > 0.0f;
    default: return true;
  }
}

void ef_draw_readouts(int type) {
  // The overlay under the numbers, drawn also when they are not.
  if (type == 254 || type == 255)
    ef_draw(0.0f, 0.0f, 0.0f, 1, 2, 0, 0);
  else if (type == 261)
    ef_draw(0.0f, 0.0f, 0.0f, con.metric_press ? 1 : 0, 2, 0, 0);
  else
    ef_whole(0);
  if (!ef_readout_shown(type)) return;
  for (const EfElement& e : EF_READOUTS)
    if (e.type == type) ef_readout(e.r, e.x, e.y, ef_readout_value(e.value), e.d);
  if (type == 248 || type == 250) {
    // The arrow turns with the wind relative to the nose once the aircraft
    // moves through the air; at standstill it points at 180.
    const float a     = ef_held(flt[0].AV_msc, 0.0f, 1.0f);
    float       angle = (wind.final_dir_true - flt[0].psi) * a + 180.0f;
    if (!std::isfinite(angle)) angle = 180.0f;
    ef_draw(-14.0f, -10.0f, angle, 0, 1, 1, 1);
  }
}

// The width of one digit cell of layer 3, instrument units.
float ef_digit_cell() { return tex_dx_vis[3] / NUM_DIM; }

void ef_draw_speed_tape() {
  ef_whole(2);
  const float v = flt[0].ind_v_kts[ins_emer01 ? 1 : 0] * (veh[0].asi_is_kts ? 1.0f : con.nm_to_sm);
  const float w = ef_digit_cell();
  plot_clear_tape(-3.0f * w + 1.0f, w + 1.0f, 0.0f, tex_dy_tot[2] / 2.0f, v, 4, sma_tic_scroll[11],
                  big_tic_scroll[11], num_mod_scroll[11], scale_scroll[11], 1, 4);
  ef_draw(0.0f, 0.0f, 0.0f, 0, 5, 0, 1);
  plot_solid_0_10_vert(-9.0f, 0.0f, v, 3, -1, -1, 1);
  ef_draw(0.0f, 0.0f, 0.0f, 1, 5, 0, 1);
}

void ef_draw_altitude_tape() {
  ef_whole(2);
  const float h = flt[0].ind_h_ft[ins_emer01 ? 1 : 0];
  const float w = ef_digit_cell();
  plot_clear_tape(-3.0f * w + 1.0f, -5.0f * w + 1.0f, 0.0f, tex_dy_tot[2] / 2.0f, h, 6, sma_tic_scroll[10],
                  big_tic_scroll[10], num_mod_scroll[10], scale_scroll[10], 2, 6);
  ef_draw(0.0f, 0.0f, 0.0f, 0, 6, 0, 1);
  // Four drums counting tens of feet.
  plot_solid_0_10_vert(6.0f, 0.0f, h * 0.1f, 4, -1, -1, 1);
  ef_draw(0.0f, 0.0f, 0.0f, 1, 6, 0, 1);
}

void ef_draw_gear() {
  // Frames of the strip: 0 down, 1 in transit, 2 up.
  bool down = true, up = true;
  for (int i = 0; i < 3; ++i) {
    const float r = i < (int)veh[0].gear.size() ? veh[0].gear[(size_t)i].dep_rat : 0.0f;
    down          = down && r > 0.99f;
    up            = up && r < 0.01f;
  }
  if (!down && !up) s_gear_timeout = mnw.totl_time + 10.0f;
  if (!(s_gear_timeout > mnw.totl_time)) return;
  ef_draw(0.0f, 0.0f, 0.0f, down ? 0 : (up ? 2 : 1), 3, 0, 0);
}

void ef_draw_dme(int type) {
  const int side = ins_copi01 ? 1 : 0;
  const int sel  = type == 256 ? nav.EFIS_1_sel[side] : nav.EFIS_2_sel[side];
  int       radio, f;
  if (sel == 2)
    radio = type == 256 ? NAV_NAV1 : NAV_NAV2, f = nav.nav_type[radio] == STATION_VOR ? 0 : 2;
  else if (sel == 0)
    radio = type == 256 ? NAV_ADF1 : NAV_ADF2, f = 1;
  else
    return;
  ef_draw(0.0f, 0.0f, 0.0f, f, 3, 0, 0);
  TEXT_plot_string(0.0f, -7.0f, ef_ident(nav.nav_id[radio]), (float)f, 3.0f);
  if (nav.has_dme[radio])
    ef_number(0.0f, -15.0f, nav.dme_dist_nm[radio], 3, 1, (float)f, 3.0f);
  else
    TEXT_plot_string(0.0f, -15.0f, "---", (float)f, 3.0f);
}

void ef_draw_waypoint() {
  // The identifier's row by the map's mode and the destination's kind (4
  // and 5 are kinds no destination of ours takes: row 0 stays unused).
  int r = 2;
  if (nav.map_mode == 1 && nav.gps_type == GPS_KIND_VOR) r = 1;
  if (nav.map_mode == 0 && (nav.gps_type == 4 || nav.gps_type == 5)) r = 0;
  // Hours to go, held to 999 (at standstill too); with neither distance
  // nor speed there is nothing to go: 0.
  double t = (double)nav.dme_dist_nm[NAV_GPS] / ((double)flt[0].V_msc * con.msctokts);
  if (std::isnan(t)) t = 0.0;
  t              = std::min(std::max(t, 0.0), 999.0);
  const double e = ef_wrapped(t * 3600.0 + mnw.zulu_time, 86400.0);
  ef_draw(0.0f, 0.0f, 0.0f, 0, 2, 0, 0);
  TEXT_plot_string(-4.0f, 2.0f, ef_ident(nav.nav_id[NAV_GPS]), (float)r, 3.0f);
  const double h = std::trunc(e / 3600.0);
  ef_number(-4.0f, -6.0f, (float)h, 2, 0, 0.0f, 3.0f);
  ef_number(6.0f, -6.0f, (float)std::trunc((e - 3600.0 * h) / 60.0), 2, 0, 0.0f, 3.0f);
  ef_number(-10.0f, -14.0f, nav.dme_dist_nm[NAV_GPS], 3, 1, 0.0f, 3.0f);
}

// The localizer (259) and glideslope (260) bars of the HSI's source.
void ef_draw_deviation(int type) {
  const int side = ins_copi01 ? 1 : 0;
  const int sel  = nav.HSI_sel[side];
  const int src  = HSI_source_radio(sel);
  const bool gps = src == NAV_GPS;
  if (type == 259) {
    if (!gps && nav.nav_type[src] == STATION_NONE) return;
    ef_whole(0);
    const float m = tex_dx_vis[0] / 2.0f;
    const float x = ef_held(15.0f * nav.hdef_dots[src][side], -m, m);
    ef_draw(x, 0.0f, 0.0f, 0, 1, 1, 1);
  } else {
    if (gps || nav.nav_type[src] != STATION_LOC_GS) return;
    ef_whole(0);
    const float m = tex_dy_vis[0] / 2.0f;
    const float y = ef_held(-15.0f * nav.vdef_dots[src][side], -m, m);
    ef_draw(0.0f, y, 0.0f, 0, 1, 1, 1);
  }
}

void ef_draw_flaps() {
  const flt_struct& f = flt[0];
  if (f.handle_rat_act > 0.01f) s_flap_timeout = mnw.totl_time + 10.0f;
  if (!(s_flap_timeout > mnw.totl_time)) return;
  ef_whole(0);
  // The bar from the top down to the handle's position, panel pixels.
  const float top = tex_dy_vis[0] / 2.0f;
  const float yb  = top - tex_dy_vis[0] * ef_held(f.handle_rat_act, -1e3f, 1e3f);
  const float hw  = tex_dx_vis[1] / 6.0f;
  const float s1  = tex_dx_tot[1] > 0.0f ? tex_dx_vis[1] / 3.0f / tex_dx_tot[1] : 0.0f;
  glDisable(GL_CULL_FACE);
  OGL_2dquad(ins_ref(1), 43, 1.0f, -hw, yb, 0.0f, 0.49f, -hw, top, 0.0f, 0.51f, hw, top, s1, 0.51f, hw, yb, s1, 0.49f,
             1, 5);
  glEnable(GL_CULL_FACE);
  const bool moving = std::fabs(f.handle_rat_req - f.handle_rat_act) > 0.001f;
  ef_draw(0.0f, yb, 0.0f, moving ? 1 : 2, 3, 0, 1);
  // The detent count comes from the aircraft file: held to the ten angles.
  const int     det = intlim(veh[0].flap_detents, 0, VEH_DETENTS - 1);
  const EfReadout r{2, {1, 0}, {(int8_t)(moving ? 3 : 1), (int8_t)(moving ? 2 : 0)}, 4, (int8_t)(moving ? 2 : 0)};
  ef_readout(r, 7.0f, yb, f.fla1_rat * veh[0].fla1_dn[det], 0);
}

}  // namespace

void update_EFIS_element() {
  PANEL_test_note("update_EFIS_element");
  // No power, or the EFIS failure: both sides' elements are blank.
  if (!ins_avio || FAIL_is_failed(flt[0], FAIL_EFIS_1)) return;
  set_lit_ins(1);
  switch (ins_type) {
    case 235: ef_draw_speed_tape(); break;
    case 236:
    case 237: update_art_horiz(); break;
    case 238: update_eng_asi(0, 0); break;
    case 239: update_VVI(); break;  // its drawer lays layer 0 first, inside its clip
    case 240:
    case 241:
    case 242:
    case 248:
    case 249:
    case 250:
    case 251:
    case 252:
    case 253:
    case 254:
    case 255:
    case 261:
    case 262:
    case 634: ef_draw_readouts(ins_type); break;
    case 243: ef_draw_altitude_tape(); break;
    case 244:
    case 245:
    case 246: update_glass_HSI(); break;
    case 247: update_glass_ASI_trend(); break;
    case 256:
    case 257: ef_draw_dme(ins_type); break;
    case 258: ef_draw_waypoint(); break;
    case 259:
    case 260: ef_draw_deviation(ins_type); break;
    case 263: ef_draw_flaps(); break;
    case 264: ef_draw_gear(); break;
    default: {
      const bool known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
      __MACIBM_alert(0, "Bad efis type!", known ? ins_path[ins_type] : "", veh[0].name, "", ALERT_FATAL, "p_EFIS",
                     255);
      break;
    }
  }
  set_lit_ins(0);
}

// [SECTION] ECAM pages and keys

namespace {

// The pages of nav.mode_ecam.
enum EcamPage { ECAM_ENGINE, ECAM_FUEL, ECAM_FLIGHT_CONTROLS, ECAM_HYDRAULICS, ECAM_FAILURES, ECAM_PAGES };

// The page keys' hit box about a point, instrument units: a click there
// selects 'page'.
void ef_key_box(float x1, float y1, float x2, float y2, int page) {
  if (but_mouse_region(x1, y1, x2, y2, 0)) nav.mode_ecam = page;
}

int ef_engines() {
  const int n = std::min(veh[0].num_engines, 4);
  return std::max(0, std::min(n, (int)flt[0].engn.size()));
}

void ef_fuel_line(float y, const char* label, float value, int whole, int dec) {
  TEXT_plot_string(-65.0f, y, label, 0.0f, 3.0f);
  ef_number(-5.0f, y, value, whole, dec, 0.0f, 3.0f);
}

void ef_fuel_page() {
  if (veh[0].num_engines <= 0) return;
  const flt_struct& f    = flt[0];
  const float       lbs  = con.kgstolbs;
  const float       fuel = f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2];
  static const char* const TANK[3] = {"FUEL 1:            LB", "FUEL 2:            LB", "FUEL 3:            LB"};
  static const char* const FLOW[4] = {"FF #1:             PPH", "FF #2:             PPH", "FF #3:             PPH",
                                      "FF #4:             PPH"};
  float y = 48.0f;
  for (int i = 0; i < 3; ++i)
    if (veh[0].num_tanks >= i + 1) ef_fuel_line(y, TANK[i], f.m_fuel[i] * lbs, 6, 0), y -= 10.0f;
  if (veh[0].num_tanks >= 2) ef_fuel_line(y, "FUEL TOT:          LB", fuel * lbs, 6, 0), y -= 10.0f;
  if (ins_type != 266) y -= 10.0f;
  const int n  = ef_engines();
  float     ff = 0.0f;
  for (int e = 0; e < n; ++e) {
    ff += f.engn[(size_t)e].FF_kgs;
    ef_fuel_line(y, FLOW[e], f.engn[(size_t)e].FF_kgs * lbs * 3600.0f, 6, 0), y -= 10.0f;
  }
  // Hours of fuel at this flow; with no flow the smallest flow stands in.
  const double h = fuel / (std::max((double)ff, 0.00001) * 3600.0);
  ef_fuel_line(y, "ENDURANCE:         HR", (float)h, 2, 1), y -= 10.0f;
  ef_fuel_line(y, "RANGE:             NM", (float)(h * f.V_msc * con.msctokts), 5, 0), y -= 10.0f;
  ef_fuel_line(y, "WEIGHT:            LB", f.m_total * lbs, 6, 0);
}

bool ef_moving(float a, float b) { return std::fabs(a - b) > 0.01f; }

void ef_flight_control_page() {
  const flt_struct& f = flt[0];
  static const float FRAMES[8][4] = {{-68, 27, 63, 22}, {-1, 27, 63, 22}, {-65, 43, 57, 6}, {2, 43, 57, 6},
                                     {-52, 36, 19, 6},  {27, 36, 19, 6},  {-52, 27, 47, 8}, {-1, 27, 47, 8}};
  for (const auto& r : FRAMES) OGL_framerect(54, 1.0f, r[0], r[1], r[2], r[3]);
  static const char* const LABEL[3] = {"AILERON ", "RUDDER  ", "ELEVATOR"};
  for (int i = 0; i < 3; ++i) {
    const float y = 15.0f - 22.0f * i;
    OGL_line(54, 1.0f, -70.0f, y, 70.0f, y);
    OGL_line(54, 1.0f, -10.0f, y - 4.0f, 50.0f, y - 4.0f);
    OGL_line(54, 1.0f, -10.0f, y - 6.0f, 50.0f, y - 6.0f);
    for (float x : {-10.0f, 19.0f, 48.0f}) OGL_fillrect(54, 1.0f, x, y - 4.0f, 3.0f, 3.0f);
    TEXT_plot_string(-67.0f, y - 10.0f, LABEL[i], 0.0f, 3.0f);
  }
  const int flap_col = ef_moving(f.handle_rat_act, f.handle_rat_req) ? 53 : 45;
  if (veh[0].slat_EQ && f.handle_rat_act > 0.01f) {
    OGL_fillrect(flap_col, 1.0f, -63.0f, 45.0f, 54.0f, 3.0f);
    OGL_fillrect(flap_col, 1.0f, 4.0f, 45.0f, 54.0f, 3.0f);
  }
  if (veh[0].flap_EQ && f.handle_rat_act > 0.01f) {
    OGL_fillrect(flap_col, 1.0f, -50.0f, 29.0f, 44.0f, 5.0f);
    OGL_fillrect(flap_col, 1.0f, 1.0f, 29.0f, 44.0f, 5.0f);
  }
  if (veh[0].sbrk_EQ && f.sbrk_rat > 0.01f) {
    OGL_fillrect(45, 1.0f, -50.0f, 38.0f, 16.0f, 3.0f);
    OGL_fillrect(45, 1.0f, 29.0f, 38.0f, 16.0f, 3.0f);
  }
  // The markers slide with the controls, 30 units a full deflection.
  const float defl[3] = {f.FC_roll, f.FC_hdng, f.FC_ptch}, y[3] = {4.0f, -18.0f, -40.0f};
  for (int i = 0; i < 3; ++i) ef_draw(20.0f + 30.0f * ef_held(defl[i], -1e3f, 1e3f), y[i], 0.0f, 0, 2, 1, 0);
}

void ef_hydraulics_page() {
  const flt_struct& f = flt[0];
  for (int i = 0; i < 2; ++i) {
    const float y = 12.0f - 18.0f * i;
    OGL_line(43, 1.0f, -70.0f, y - 2.0f, 70.0f, y - 2.0f);
    OGL_line(43, 1.0f, -70.0f, y, 70.0f, y);
    for (float yy : {y - 4.0f, y - 6.0f}) {
      OGL_line(52, 1.0f, 8.0f, yy, 68.0f, yy);
      OGL_line(53, 1.0f, 23.0f, yy, 63.0f, yy);
      OGL_line(45, 1.0f, 38.0f, yy, 58.0f, yy);
    }
  }
  // Pump 1 on engine 0, pump 2 on engine 1 (both on a single engine);
  // without an engine or with a rocket nothing drives them: they run.
  const int  n      = std::min(veh[0].num_engines, (int)flt[0].engn.size());
  const bool rocket = !veh[0].engn.empty() && ENGN_is_rocket(veh[0].engn[0].engn_type);
  bool       p1 = true, p2 = true;
  if (n >= 1 && !rocket) {
    p1 = f.engn[0].N1 > 10.0f;
    p2 = n >= 2 ? f.engn[1].N1 > 10.0f : p1;
  }
  TEXT_plot_string(-68.0f, 40.0f, "HYDRAULIC PUMP 1", p1 ? 1.0f : 2.0f, 3.0f);
  TEXT_plot_string(-68.0f, 30.0f, "HYDRAULIC PUMP 2", p2 ? 1.0f : 2.0f, 3.0f);
  TEXT_plot_string(-68.0f, 20.0f, "RAM AIR TURBINE ON", stg.RAT_on ? 2.0f : 1.0f, 3.0f);
  ef_draw(9.0f + 53.0f * ef_held(f.hyd_press[0], -1e3f, 1e3f), 0.0f, 0.0f, 1, 2, 1, 0);
  ef_draw(9.0f + 53.0f * ef_held(f.hyd_press[1], -1e3f, 1e3f), -18.0f, 0.0f, 1, 2, 1, 0);
}

bool ef_failed(int id) { return FAIL_is_failed(flt[0], id); }

void ef_failure_page() {
  const flt_struct& f = flt[0];
  const bool wheels = veh[0].skid_EQ == 0, hyd = veh[0].hydraulic_sys != 0;
  struct Line {
    const char* text;
    bool        shown, abnormal;
  };
  const Line left[] = {
      {"AILERONS", true, ef_failed(326) || ef_failed(327)},
      {"ELEVATORS", true, ef_failed(328) || ef_failed(329)},
      {"RUDDERS", true, ef_failed(330) || ef_failed(331)},
      {"L FLAP", true, ef_failed(335)},
      {"R FLAP", true, ef_failed(336)},
      {"SLATS", true, ef_failed(353)},
      {"NOSE GEAR", wheels, ef_failed(341)},
      {"LEFT GEAR", wheels, ef_failed(342)},
      {"RIGHT GEAR", wheels, ef_failed(343)},
      {"ANTI-ICE", true, ef_failed(354)},
      {"HYD PRESS 1", hyd, f.hyd_press[0] < 0.5f},
      {"HYD PRESS 2", hyd, f.hyd_press[1] < 0.5f},
      {"S.A.S.", true, ef_failed(356)},
  };
  float y = 50.0f;
  for (const Line& l : left)
    if (l.shown) TEXT_plot_string(-68.0f, y, l.text, l.abnormal ? 2.0f : 1.0f, 3.0f), y -= 8.0f;
  // Per engine: failure or fire, oil pump, reverser deployed.
  static const char* const ENGINE[4]  = {"ENGINE #1", "ENGINE #2", "ENGINE #3", "ENGINE #4"};
  static const char* const OIL[4]     = {"OIL PRES #1", "OIL PRES #2", "OIL PRES #3", "OIL PRES #4"};
  static const char* const REVERSE[4] = {"REVERSE #1", "REVERSE #2", "REVERSE #3", "REVERSE #4"};
  const int n = std::max(0, std::min(veh[0].num_engines, 4));
  y           = 50.0f;
  for (int k = 1; k <= n; ++k)
    TEXT_plot_string(2.0f, y, ENGINE[k - 1], ef_failed(375 + k) || ef_failed(383 + k) ? 2.0f : 1.0f, 3.0f), y -= 8.0f;
  for (int k = 1; k <= n; ++k)
    TEXT_plot_string(2.0f, y, OIL[k - 1], ef_failed(423 + k) ? 2.0f : 1.0f, 3.0f), y -= 8.0f;
  for (int k = 1; k <= n; ++k)
    TEXT_plot_string(2.0f, y, REVERSE[k - 1], ef_failed(407 + k) ? 2.0f : 1.0f, 3.0f), y -= 8.0f;
}

}  // namespace

void update_ECAM_mode() {
  PANEL_test_note("update_ECAM_mode");
  if (!ins_esys) return;
  const int page = ins_type - 268;
  ef_key_box(-5.0f, -8.0f, 5.0f, 2.0f, page);
  ef_draw(0.0f, 0.0f, 0.0f, nav.mode_ecam == page ? 1 : 0, 2, 0, 0);
}

void update_ECAM() {
  PANEL_test_note("update_ECAM");
  if (!ins_esys) return;
  const float win_y = mnw.win_y;
  if (ins_type == 266) {
    // The built-in keys along the lower edge, then the page 15 pixels up.
    for (int k = 0; k < ECAM_PAGES; ++k) {
      const float x = -68.0f + 28.0f * k;
      ef_key_box(x, -82.0f, x + 20.0f, -62.0f, k);
    }
    for (int k = 0; k < ECAM_PAGES; ++k) ef_draw(-58.0f + 28.0f * k, -72.0f, 0.0f, nav.mode_ecam == k ? 1 : 0, 2, 0, 1);
    mnw.win_y += 15.0f;
  }
  switch (nav.mode_ecam) {
    case ECAM_FUEL: ef_fuel_page(); break;
    case ECAM_FLIGHT_CONTROLS: ef_flight_control_page(); break;
    case ECAM_HYDRAULICS: ef_hydraulics_page(); break;
    case ECAM_FAILURES: ef_failure_page(); break;
    default: break;  // the engine page is the engine gauges'; others show nothing
  }
  mnw.win_y = win_y;
}

// [SECTION] Rotorcraft display

void plot_CC_ecam(float x, float y, std::string_view label, float val, int dig, int dec) {
  TEXT_plot_string(x, y, label, 0.0f, 1.0f);
  char      t[EFIS_NUMBER_CHARS];
  const int n     = EFIS_number_text(t, val, dig, dec);
  float     start = x + 100.0f + 6.0f * (4.0f - (float)dig);
  if (n > 0 && t[0] == '-' && std::isfinite(val)) start -= tex_dx_vis[ins_type == 230 ? 2 : 3] / TXT_DIM;
  TEXT_plot_string(start, y, std::string_view(t, (size_t)n), 0.0f, 1.0f);
}

namespace {

constexpr int CARTER_ROWS = 9;
struct EfCarterRow {
  const char* label;
  float       value;
  int         dig, dec;
};

}  // namespace

void update_CARTER() {
  PANEL_test_note("update_CARTER");
  if (!ins_esys) return;
  static const flt_engn_struct none{};
  const flt_struct&      f  = flt[0];
  const flt_engn_struct& e0 = f.engn.size() > 0 ? f.engn[0] : none;
  const flt_engn_struct& e1 = f.engn.size() > 1 ? f.engn[1] : none;
  const float rotor_rpm  = e1.tacrad_PROP * con.rsctorpm;
  const float engine_rpm = e0.tacrad_ENGN * con.rsctorpm;
  const float flapping =
      std::sqrt(e1.cyclic_elev_blad_alph * e1.cyclic_elev_blad_alph + e1.cyclic_ailn_blad_alph * e1.cyclic_ailn_blad_alph);
  const float collective = e1.pitch_deg_use;
  const float ias        = f.ind_v_kts[ins_emer01 ? 1 : 0];
  // The advance ratio: ground speed over the rotor's tip speed, the tip
  // speed kept off zero.
  float tip = e1.tacrad_PROP * (veh[0].wing.size() > 1 ? veh[0].wing[1].semilen_SEG : 0.0f);
  if (tip > -0.1f && tip < 0.1f) tip = tip < 0.0f ? -0.1f : 0.1f;
  const float mu   = f.V_msc / tip;
  const float anem = f.AV_msc * con.msctokts * (veh[0].asi_is_kts ? 1.0f : con.nm_to_sm);

  // 1, 2. The first limit exceeded, unless the checks are suppressed.
  stg.ecam_warning = 0;
  if (mnw.totl_time > stg.warning_suppress_timeout) {
    struct Check {
      bool        hit;
      const char* text;
    };
    const Check checks[] = {
        {collective > 6.0f && rotor_rpm < 250.0f, "Collective High"},
        {flapping > 7.0f && rotor_rpm > 50.0f, "Flapping Critical"},
        {flapping > 6.0f && rotor_rpm > 50.0f, "Flapping Warning"},
        {ias >= 50.0f && ias <= 80.0f && f.gear_handle == 0, "Gear Up"},
        {ias > 130.0f && f.gear_handle != 0, "Gear Down"},
    };
    for (int i = 0; i < (int)std::size(checks); ++i)
      if (checks[i].hit) {
        stg.ecam_warning = i + 1, s_warn_str = checks[i].text;
        break;
      }
  }
  // 3. A warning: spoken every two seconds, the master caution held, the
  // text in place of the page.
  if (stg.ecam_warning > 0) {
    if (mnw.puff05) soun.SPEECH_speakstring(s_warn_str, 0);
    stg.master_caution_timeout = mnw.totl_time + 0.1f;
    TEXT_plot_string(-70.0f, 40.0f, s_warn_str, 0.0f, 1.0f);
    return;
  }
  // 4. The page of nav.mode_ecam: five pages of its own behind the ECAM's
  // page numbers.
  const float lift  = e1.thrust * con.ntntolbs;
  const float oilp  = veh[0].max_OILP * e0.OILP;
  const float power = e0.power * con.watttohp;
  EfCarterRow   rows[CARTER_ROWS];
  int         n = 0;
  auto        row = [&](const char* label, float v, int dig, int dec) { rows[n++] = EfCarterRow{label, v, dig, dec}; };
  switch (nav.mode_ecam) {
    case ECAM_ENGINE:
      row("Engine RPM", engine_rpm, 4, 0);
      row("Oil Pressure", oilp, 4, 0);
      row("Hi Pressure Fuel", oilp, 4, 0);
      row("Lo Pressure Fuel", 0.25f * oilp, 4, 0);
      row("Alternator L Amps", 20.0f * e0.bat_amp, 4, 0);
      row("Alternator R Amps", 20.0f * e0.bat_amp, 4, 0);
      row("Charging Amps", 40.0f * e0.bat_amp, 4, 0);
      row("Rotor Lift", lift, 4, 0);
      row("Battery Voltage", 14.0f, 4, 0);
      break;
    case ECAM_FUEL:
      row("Airspeed Anem", anem, 4, 0);
      row("Mu", mu, 4, 3);
      row("Rotor Flapping", flapping, 4, 1);
      row("Rotor Pitch", collective, 4, 1);
      row("Rotor RPM", rotor_rpm, 4, 0);
      row("Spindle Trim Pos %", 100.0f * f.rotr_trim, 3, 0);
      row("Engine RPM", engine_rpm, 4, 0);
      row("Rotor Lift", lift, 4, 0);
      break;
    case ECAM_FLIGHT_CONTROLS:
      row("Engine RPM", engine_rpm, 4, 0);
      row("Rotor  RPM", rotor_rpm, 4, 0);
      row("Spindle F/A", e1.cyclic_elev_command + e1.vert_disc_vector - 90.0f, 4, 1);
      row("Spindle S/S", e1.cyclic_ailn_command, 4, 1);
      row("Rotor Torque", e1.TRQ_nm * con.nmtoftlb, 4, 0);
      row("Manifold Pressure", e0.MPR, 4, 1);
      row("Water Temp", e0.OILT, 4, 0);
      row("Pitch Hold", 0.0f, 4, 0);
      break;
    case ECAM_HYDRAULICS:
      row("Airspeed Anem", anem, 4, 0);
      row("Mu", mu, 4, 3);
      row("Airspeed Hold", 0.0f, 4, 0);
      row("Prop Eff", e0.prop_eff, 4, 2);
      row("Prop Pitch", e0.pitch_deg_use, 4, 0);
      row("Fuse RTA", f.alpha, 4, 0);
      row("Pylon Angle", e1.vert_nace_vector - 90.0f, 3, 0);
      row("Engine Power-Trq", power, 4, 0);
      break;
    case ECAM_FAILURES:
      row("Engine RPM", engine_rpm, 4, 0);
      row("Engine Trq", e0.TRQ_nm * con.nmtoftlb, 4, 0);
      row("Engine Power-Trq", power, 4, 0);
      row("Manifold Pressure", e0.MPR, 4, 0);
      row("Thrust", e0.thrust * con.ntntolbs, 4, 0);
      row("Fuel Flow", e0.FF_kgs * con.kgstolbs * 3600.0f, 4, 0);
      break;
    default: break;
  }
  for (int i = 0; i < n; ++i) plot_CC_ecam(-70.0f, 40.0f - 10.0f * i, rows[i].label, rows[i].value, rows[i].dig, rows[i].dec);
}

void EFIS_reset() {
  s_gear_timeout = s_flap_timeout = 0.0f;
  s_warn_str                      = "";
}
const char* CARTER_warn_text() { return s_warn_str; }
