// hl_wgt.cpp -- screen 6, weight, balance and fuel: the loading of the
// user's aircraft (centre of gravity, payload, fuel per tank, JATO fuel,
// jettisonable load, shifted mass, sling length) on one tab, the weapons of
// the 24 attachments with a turning preview on the other; and the fuel
// endurance it shows.
// Runs: every frame while screen 6 is up (manage_wgt, from the application
// frame). Reads: veh[0] (masses, limits, tanks, engines, attachments).
// Writes: flt[0] (loading, jato_left, jett_len, swdi_rat), veh[0].wpn (the
// weapons read and removed), stg.wgtW_tab.

#include "screens/WINDOWS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "aircraft/FUNCT.h"
#include "aircraft/IO_WPN.h"
#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTUTIL.h"
#include "models/pln_build_geo.h"
#include "models/pln_movecons.h"
#include "models/pln_plot.h"
#include "platform/sys_platform.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_opensave.h"

namespace {

// Palette entries of the bars.
constexpr int COL_GREEN  = 45;
constexpr int COL_RED    = 52;
constexpr int COL_YELLOW = 53;
constexpr int COL_WHITE  = 44;

// Slider rows of the weight tab: x, width, the top row and the step down.
constexpr float ROW_X = 110.0f, ROW_DX = 750.0f, ROW_TOP = 610.0f, ROW_STEP = 50.0f;

// A load or capacity below this counts as none (kg).
constexpr float NONE_KG = 0.1f;

// The weapon preview (lives for the whole run): the attachment shown, its
// heading and roll with their targets (degrees), the time of the next
// target change (s of mnw.real_time).
int   en_disp   = 0;
float psi       = 90.0f, targ_psi = 90.0f;
float phi       = 0.0f, targ_phi  = 0.0f;
float next_time = 0.0f;

// A value text: the converted value as a whole number, truncated toward zero.
std::string whole_text(float value) {
  char text[C_S_CHARS];
  int_to_str(inttrunc(value), text, 0, 0);
  return text;
}

int tank_count() { return std::clamp(veh[0].num_tanks, 0, VEH_TANKS); }

// A weapon hangs at attachment i: named, loaded, and not flying free in
// action (a released missile no longer weighs on the aircraft).
bool mounted(int i) {
  const wpn_struct& w = veh[0].wpn[i];
  return veh[0].watt[i].watt_name[0] != 0 && w.type != 0 && !(w.free_flyer != 0 && w.action_mode != 0);
}

// Reads the weapon named at attachment i anew and rebuilds the drawable
// model with it.
void reload_weapon(int i) {
  IO_wpn(0, 0, i, veh[0].watt[i].watt_name, C_s, 0);
  load_plane_geo(1, 0, 0, 0);
}

// Wraps by whole turns while outside; a bound itself stays.
float wrap_into(float v, float lo, float hi) { return fltwrap(v, lo, hi); }

// Step 3 to 9: the weight tab.
void weight_tab() {
  flt_struct& f = flt[0];
  veh_struct& v = veh[0];
  const float lbs = con.kgstolbs;
  const float in  = con.mtrstoft * 12.0f;

  // Values before any slider of the frame.
  const float M  = 1.5f * v.m_max;
  float       F  = f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2];
  const float jato_kg_per_s = v.jato_thrust * v.jato_sfc / 3600.0f / con.g;
  float       J  = f.jato_left * jato_kg_per_s;
  const float Jf = v.jato_dur * jato_kg_per_s;
  float       W  = 0.0f;
  for (int i = 0; i < VEH_WATT; ++i)
    if (mounted(i)) W += v.wpn[i].added_mass + v.wpn[i].total_weapon_mass_now;
  float T = v.m_empty + f.m_fixed + f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2] + f.m_jettison + f.m_shift + J + W;
  const int weight_colour = T > v.m_max ? COL_RED : COL_GREEN;
  int       cg_colour     = COL_GREEN;
  if (f.cgz_ref_to_default < v.cgZ_fwd || f.cgz_ref_to_default > v.cgZ_aft)
    cg_colour = COL_RED;
  else if (f.cgz_ref_to_default > 0.0f)
    cg_colour = COL_YELLOW;

  float y = ROW_TOP;
  const auto row = [&](int colour, float low, float high, float* value, int editable, int text, float factor) {
    const std::string shown = whole_text(*value * factor);
    const int dragged = BTN_horz_slider(ROW_X, y, ROW_DX, colour, low, high, value, editable, stl.text[text], shown);
    return dragged;
  };

  // Centre of gravity, a quarter chord beyond either limit.
  row(cg_colour, v.cgZ_fwd - 0.25f * v.average_mac_acf, v.cgZ_aft + 0.25f * v.average_mac_acf,
      &f.cgz_ref_to_default, 1, 339, in);
  y -= ROW_STEP;
  row(COL_GREEN, 0.0f, M, &v.m_empty, 0, 340, lbs);
  y -= ROW_STEP;
  row(COL_GREEN, 0.0f, M, &f.m_fixed, 1, 341, lbs);
  y -= ROW_STEP;
  const int fuel_dragged = row(COL_GREEN, 0.0f, M, &F, 1, 11, lbs);
  F                      = fltlim(F, 0.0f, v.m_fuel_tot);
  y -= ROW_STEP;
  // The tanks: cut to their share every frame, shown or not.
  for (int k = 0; k < VEH_TANKS; ++k) {
    if (tank_count() >= k + 1) row(COL_GREEN, 0.0f, M, &f.m_fuel[k], 1, 342, lbs);
    f.m_fuel[k] = fltlim(f.m_fuel[k], 0.0f, v.m_fuel_tot * v.tank_rat[k]);
    y -= ROW_STEP;
  }
  if (Jf > NONE_KG) row(COL_GREEN, 0.0f, M, &J, 1, 343, lbs);
  J = fltlim(J, 0.0f, Jf);
  y -= ROW_STEP;
  if (v.m_jettison > NONE_KG) row(COL_GREEN, 0.0f, M, &f.m_jettison, 1, 344, lbs);
  f.m_jettison = fltlim(f.m_jettison, 0.0f, v.m_jettison);
  y -= ROW_STEP;
  if (v.m_shift > NONE_KG) row(COL_GREEN, 0.0f, M, &f.m_shift, 1, 41, lbs);
  f.m_shift = fltlim(f.m_shift, 0.0f, v.m_shift);
  y -= ROW_STEP;
  row(weight_colour, 0.0f, M, &T, 0, 345, lbs);
  y -= ROW_STEP;
  row(weight_colour, 0.0f, M, &v.m_max, 0, 346, lbs);

  // The endurance, from the tanks as clamped.
  BTN_display_number(900.0f, 410.0f, util_hours_fuel(), 4, 1, "|-(hr)");

  // The JATO fuel back into burn time. Without JATO (Jf 0) interp's
  // equal-ends rule would give half the burn time every frame: left alone.
  if (Jf != 0.0f) f.jato_left = interp(0.0f, 0.0f, Jf, v.jato_dur, J);

  // A drag of the total refills every tank by its share.
  if (fuel_dragged)
    for (int k = 0; k < tank_count(); ++k) f.m_fuel[k] = F * v.tank_rat[k];

  // The sling, in feet.
  if (v.jett_is_slung) {
    float ft = f.jett_len * con.mtrstoft;
    BTN_flt_range(960.0f, 160.0f, &ft, 3, 0, 5.0f, 500.0f, stl.text[189]);
    f.jett_len = ft * con.fttomtrs;
  }
}

// A file taken in the dialog for attachment i: a name the attachment's
// 40-character field cannot hold, or a path no text field can, is refused
// with a message and the field keeps its name.
bool take_weapon_file(int i, const std::string& name, const std::string& path) {
  char* field = veh[0].watt[i].watt_name;
  if (name.size() >= sizeof veh[0].watt[i].watt_name || path.size() >= (size_t)C_S_CHARS) {
    __MACIBM_alert(mnw.top_win, "This weapon file name is too long:", name.substr(0, 100),
                   "Give the file a name of at most 39 characters, in a folder nearer the top.", "",
                   ALERT_INFORM2, "hl_wgt", __LINE__);
    return false;
  }
  std::snprintf(field, sizeof veh[0].watt[i].watt_name, "%s", name.c_str());
  return true;
}

// Step 13: the previewed weapon, turning in a perspective view of the tab's
// frame.
void weapon_preview() {
  if (en_disp < 0) return;
  OGL_setstate(1, 1, 2, 5, 8, 10);
  OGL_setcolorINDEX(COL_WHITE, 1.0f);
  const float x1 = mnw.win_x + 10.0f, y1 = mnw.win_y + 366.0f;
  const float x2 = mnw.win_x + mnw.win_dx - 10.0f, y2 = mnw.win_y + mnw.win_dy - 62.0f;
  const float aspect = x2 > x1 ? (y2 - y1) / (x2 - x1) : 1.0f;
  OGL_viewport(3, -1.5f, -1.5f * aspect, 1.5f, 1.5f * aspect, x1, y1, x2, y2, 1.0f, 100.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  const float amb[4] = {0.3f, 0.3f, 0.3f, 1.0f}, dif[4] = {0.7f, 0.7f, 0.7f, 1.0f}, pos[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);

  // A new target 1 s after the weapon came to rest: half a turn of heading
  // or a quarter turn of roll, either way.
  const bool at_rest = std::fabs(psi - targ_psi) < 0.01f && std::fabs(phi - targ_phi) < 0.01f;
  if (at_rest) {
    if (mnw.real_time > next_time) {
      const float r = (float)SYS_rand() / SYS_RAND_MAX;
      const float s = (float)SYS_rand() * 2.0f / SYS_RAND_MAX - 1.0f < 0.0f ? -1.0f : 1.0f;
      if (r < 0.5f)
        targ_psi = wrap_into(targ_psi + 180.0f * s, 0.0f, 360.0f);
      else
        targ_phi = wrap_into(targ_phi + 90.0f * s, -180.0f, 180.0f);
    }
  } else {
    next_time = mnw.real_time + 1.0f;
  }
  const float lim = 30.0f * mnw.prd_UI;
  psi = wrap_into(psi + fltlim(0.1f * (targ_psi - psi), -lim, lim), 0.0f, 360.0f);
  phi = wrap_into(phi + fltlim(0.1f * (targ_phi - phi), -lim, lim), -180.0f, 180.0f);

  if (en_disp < VEH_WATT) {
    wpn_struct& w = veh[0].wpn[en_disp];
    w.x = 0.0f, w.y = 0.0f, w.z = -5.0f;  // 5 m in front of the viewer
    w.psi_wrl = psi, w.the_wrl = 0.0f, w.phi_wrl = phi;
    if (w.type != 0) plot_weapon(0, en_disp);
  }
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

// Steps 10 to 13: the weapons tab.
void weapons_tab() {
  BTN_frame2(15, 10.0f, 366.0f, mnw.win_dx - 20.0f, mnw.win_dy - 428.0f, stl.text[613]);
  if (BTN_action(mnw.win_dx / 2.0f, 338.0f, 0, 1, stl.text[614])) {
    for (int i = 0; i < VEH_WATT; ++i)
      if (veh[0].watt[i].watt_name[0]) IO_wpn(0, 0, i, veh[0].watt[i].watt_name, C_s, 0);
    flt[0].swdi_rat = 0.0f;
    update_def_angles(0);
    load_plane_geo(1, 0, 0, 0);
  }
  for (int i = 0; i < VEH_WATT; ++i) {
    if (!veh[0].watt[i].watt_name[0]) continue;
    const float x0 = (i % 2) ? 451.0f : 0.0f;
    const float y0 = -25.0f * (float)(i / 2);
    if (mounted(i)) {
      if (BTN_action(x0 + 72.0f, y0 + 303.0f, 0, 0, stl.text[615])) veh[0].wpn[i].type = 0;
    } else if (BTN_action(x0 + 72.0f, y0 + 303.0f, 0, 0, stl.text[616])) {
      reload_weapon(i);
      en_disp = i;
    }
    std::string name = veh[0].watt[i].watt_name, path;
    if (BTN_select_file(x0 + 159.0f, y0 + 299.0f, &name, &path, FTYPE_WPN, 998, stl.text[617]) && !path.empty() &&
        take_weapon_file(i, name, path)) {
      reload_weapon(i);
      en_disp = i;
    }
  }
  weapon_preview();
}

}  // namespace

float util_hours_fuel() {
  const veh_struct& v = veh[0];
  double            S = 0.0;  // fuel mass burnt an hour at the assumed power
  const int         engines = std::clamp((int)v.num_engines, 0, std::min((int)VEH_ENGN, (int)v.engn.size()));
  for (int i = 0; i < engines; i++) {
    const int t = v.engn[(size_t)i].engn_type;
    double    R = 0.0;  // full-power consumption
    if (ENGN_is_rocket(t)) R = (double)v.SFC_max[i] * v.rock_max_opt;
    else if (ENGN_is_jet(t)) R = (double)v.SFC_max[i] * v.thrust_max * (v.burner_inc > 1.0f ? 3.0 : 1.0);
    else if (ENGN_turns_prop(t)) R = (double)v.SFC_max[i] * v.power_max;
    // Rockets burn at full thrust; jets cruise at three quarters of a 35 %
    // thrust setting, propeller engines at 65 % power (the usual cruise
    // setting of piston handbooks); electric motors burn no fuel.
    if (ENGN_is_rocket(t)) S += R * 3600.0;
    else if (ENGN_is_jet(t)) S += R * 0.35 * 0.75 * 3600.0;
    else if (ENGN_is_piston(t) || ENGN_is_turboprop(t)) S += R * 0.65 * 3600.0;
  }
  if (!(S >= 0.001)) return 999.9f;
  return (float)(((double)flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]) / S);
}

void manage_wgt() {
  BTN_fillwin(1, 1);
  BTN_tab(0, 0, &stg.wgtW_tab, 0, stl.text[532]);
  BTN_tab(1, 0, &stg.wgtW_tab, 1, stl.text[543]);
  if (stg.wgtW_tab == 0) weight_tab();
  if (stg.wgtW_tab == 1) weapons_tab();
}

int  manage_wgt_test_preview() { return en_disp; }
void manage_wgt_test_reset_preview() {
  en_disp = 0, psi = targ_psi = 90.0f, phi = targ_phi = 0.0f, next_time = 0.0f;
}
