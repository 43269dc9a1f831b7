// OLD_ecam.cpp -- the older panel generation's ECAM: page buttons (268 to 272), the plain
// display (265), the display with built-in buttons (266) and the rotorcraft telemetry display
// (267). The page is nav.mode_ecam, one for every ECAM on the panel; the drawers keep nothing.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: ins_type, ins_size, ins_esys, nav.mode_ecam, mnw (mouse, menu, origin),
// msc.show_hotspots, flt[0], veh[0], stg.RAT_on, con.  Writes: nav.mode_ecam, mnw.cursor_type.
// Everything on the pages is placed in canvas pixels from the slot centre and does not scale
// with the slot; only the click boxes, the marker sprites and the glyphs above size 1 do.
#include "OLD_ecam.h"

#include <cmath>
#include <cstring>

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

namespace {

// [SECTION] Colours, font, ranks

constexpr int ECAM_WHITE  = 44;
constexpr int ECAM_GREEN  = 45;
constexpr int ECAM_RED    = 52;
constexpr int ECAM_YELLOW = 53;
constexpr int ECAM_BLUE   = 54;
constexpr int ECAM_DARK   = 62;
constexpr int ECAM_FONT   = 110;
constexpr float ECAM_NO_WRAP = 9999.0f;
constexpr int ECAM_MARKER    = 38;  // the position marker of the control and pressure scales

constexpr int ECAM_FIRST_BUTTON = 268;  // 268 to 272: pages 0 to 4
constexpr int ECAM_PAGES        = 5;
constexpr int ECAM_MAX_ENGINES  = 8;    // the per-engine arrays of flt and veh
constexpr int ECAM_FAIL_ENGINES = 4;    // the failure page lists engines 1 to 4 only
constexpr float ECAM_266_RAISE  = 15.0f;  // 266's pages stand this many pixels higher

constexpr int ECAM_FAILED = FAIL_STAT_FAILED;

// Failure ids of the failure page.
constexpr int FAIL_AIL_L = 326, FAIL_AIL_R = 327, FAIL_ELV_U = 328, FAIL_ELV_D = 329, FAIL_RUD_L = 330,
              FAIL_RUD_R = 331, FAIL_FLP_L = 335, FAIL_FLP_R = 336, FAIL_GEAR_1 = 341, FAIL_SLATS = 353,
              FAIL_ANTI_ICE = 354, FAIL_STAB_AUG = 356, FAIL_HYD_SYS = 366, FAIL_ENGINE_0 = 376,
              FAIL_REVERSER_0 = 408, FAIL_OIL_PUMP_0 = 424;

// An engine or wing entry of the user's aircraft, or a zeroed one when the record holds fewer
// (the records are sized by a load; the drawers read nothing past them).
const flt_engn_struct& fe(int i) {
  static const flt_engn_struct none{};
  return i >= 0 && i < (int)flt[0].engn.size() ? flt[0].engn[(size_t)i] : none;
}
const veh_engn_struct& ve(int i) {
  static const veh_engn_struct none{};
  return i >= 0 && i < (int)veh[0].engn.size() ? veh[0].engn[(size_t)i] : none;
}
const veh_wing_struct& vw(int i) {
  static const veh_wing_struct none{};
  return i >= 0 && i < (int)veh[0].wing.size() ? veh[0].wing[(size_t)i] : none;
}
// The aircraft's engine count held to the per-engine arrays (a plug-in may write any number).
int ecam_engines() {
  const int n = veh[0].num_engines;
  return n < 0 ? 0 : (n > ECAM_MAX_ENGINES ? ECAM_MAX_ENGINES : n);
}

void text(int colour, float x, float y, const char* s) { OLD_OGL_string(colour, x, y, s, ECAM_NO_WRAP, ECAM_FONT); }
void number(int colour, float x, float y, float v, int digits, int decimals, int sign) {
  OLD_OGL_number(colour, x, y, v, digits, decimals, sign, ECAM_FONT);
}
// A marker at (x, y) canvas pixels: the sprite primitive scales its position by the slot size.
void marker(float x, float y) {
  const float s = ins_size;
  if (s == 0.0f) return;  // a slot of size 0 has no marker to place
  OLD_plot_INS_needle(x / s, y / s, 0.0f, ECAM_MARKER);
}

// [SECTION] Page 1: fuel

const char* const FF_LABELS[ECAM_MAX_ENGINES] = {
    "FF #1:\t\t\t  PPH", "FF #2:\t\t\t  PPH", "FF #3:\t\t\t  PPH", "FF #4:\t\t\t  PPH",
    "FF #5:\t\t\t  PPH", "FF #6:\t\t\t  PPH", "FF #7:\t\t\t  PPH", "FF #8:\t\t\t  PPH",
};

// The flow the endurance divides by: the listed engines' flows summed, held at 1e-6 kg/s or
// more so that a stopped engine gives a long endurance rather than a division by zero.
float fuel_flow_divisor() {
  float F = 0.0f;
  for (int i = 0; i < ecam_engines(); ++i) F += fe(i).FF_kgs;
  if (F < 1e-6f) F = 1e-6f;
  return F;
}

void fuel_page() {
  const int n = ecam_engines();
  if (n <= 0) return;
  const flt_data_struct& F   = flt[0];
  const float            k   = con.kgstolbs;
  constexpr float        LX  = -65.0f, VX = -5.0f;
  const float            t1  = F.m_fuel[0] * k, t2 = F.m_fuel[1] * k, t3 = F.m_fuel[2] * k;
  text(ECAM_BLUE, LX, 48.0f, "FUEL 1:\t\t\t LB");
  number(ECAM_BLUE, VX, 48.0f, t1, 6, 0, 0);
  text(ECAM_BLUE, LX, 38.0f, "FUEL 2:\t\t\t LB");
  number(ECAM_BLUE, VX, 38.0f, t2, 6, 0, 0);
  text(ECAM_BLUE, LX, 28.0f, "FUEL 3:\t\t\t LB");
  number(ECAM_BLUE, VX, 28.0f, t3, 6, 0, 0);
  text(ECAM_BLUE, LX, 18.0f, "FUEL TOT:\t\t  LB");
  number(ECAM_BLUE, VX, 18.0f, t1 + t2 + t3, 6, 0, 0);
  float y = -2.0f;
  for (int i = 0; i < n; ++i, y -= 10.0f) {
    text(ECAM_BLUE, LX, y, FF_LABELS[i]);
    number(ECAM_BLUE, VX, y, (float)((double)(fe(i).FF_kgs * k) * 3600.0), 6, 0, 0);
  }
  // y is now 10 below the last flow row.
  const float endurance = (float)((double)((F.m_fuel[0] + F.m_fuel[1] + F.m_fuel[2]) / fuel_flow_divisor()) / 3600.0);
  text(ECAM_BLUE, LX, y, "ENDURANCE:\t\t HR");
  number(ECAM_BLUE, VX, y, endurance, 3, 1, 0);
  y -= 10.0f;
  text(ECAM_BLUE, LX, y, "RANGE:\t\t\t  NM");
  number(ECAM_BLUE, VX, y, endurance * F.V_msc * con.msctokts, 5, 0, 0);
  y -= 10.0f;
  text(ECAM_BLUE, LX, y, "WEIGHT:\t\t\t LB");
  number(ECAM_BLUE, VX, y, F.m_total * k, 6, 0, 0);
}

// [SECTION] Page 2: flight controls

void flight_control_page() {
  const flt_data_struct& F = flt[0];
  const veh_struct&      V = veh[0];
  // The schematic: wings, slats, speed brakes, flaps.
  static const float OUTLINES[8][4] = {
      {-68, 27, 63, 22}, {-1, 27, 63, 22}, {-65, 43, 57, 6}, {2, 43, 57, 6},
      {-52, 36, 19, 6},  {27, 36, 19, 6},  {-52, 27, 47, 8}, {-1, 27, 47, 8},
  };
  for (const auto& r : OUTLINES) OGL_framerect(ECAM_BLUE, 1.0f, r[0], r[1], r[2], r[3]);
  if (V.slat_EQ && F.slat_rat > 0.01f) {
    const int c = F.slat_rat < 0.99f ? ECAM_YELLOW : ECAM_GREEN;
    OGL_fillrect(c, 1.0f, -63.0f, 45.0f, 54.0f, 3.0f);
    OGL_fillrect(c, 1.0f, 4.0f, 45.0f, 54.0f, 3.0f);
  }
  if (V.flap_EQ && F.fla1_rat > 0.01f) {
    const int c = std::fabs(F.fla1_rat - F.handle_rat_req) > 0.01f ? ECAM_YELLOW : ECAM_GREEN;
    OGL_fillrect(c, 1.0f, -50.0f, 29.0f, 44.0f, 5.0f);
    OGL_fillrect(c, 1.0f, 1.0f, 29.0f, 44.0f, 5.0f);
  }
  if (V.sbrk_EQ && F.sbrk_rat > 0.01f) {
    OGL_fillrect(ECAM_GREEN, 1.0f, -50.0f, 38.0f, 16.0f, 3.0f);
    OGL_fillrect(ECAM_GREEN, 1.0f, 29.0f, 38.0f, 16.0f, 3.0f);
  }
  // Three control scales: a ratio of -1 to 1 spans x -10 to 50.
  static const char* const LABELS[3] = {"AILERON ", "RUDDER  ", "ELEVATOR"};
  for (int i = 0; i < 3; ++i) {
    const float y = 15.0f - 22.0f * (float)i;
    OGL_line(ECAM_BLUE, 1.0f, -70.0f, y, 70.0f, y);
    OGL_line(ECAM_BLUE, 1.0f, -10.0f, y - 4.0f, 50.0f, y - 4.0f);
    OGL_line(ECAM_BLUE, 1.0f, -10.0f, y - 6.0f, 50.0f, y - 6.0f);
    for (float x : {-10.0f, 19.0f, 48.0f}) OGL_fillrect(ECAM_BLUE, 1.0f, x, y - 4.0f, 3.0f, 3.0f);
    OLD_OGL_string(ECAM_BLUE, -67.0f, y - 10.0f, LABELS[i], 99.0f, ECAM_FONT);
  }
  marker(20.0f + 30.0f * F.FC_roll, 6.0f);
  marker(20.0f + 30.0f * F.FC_hdng, -16.0f);
  marker(20.0f + 30.0f * F.FC_ptch, -38.0f);
}

// [SECTION] Page 3: hydraulics

// Whether each hydraulic pump runs: its engine's N1 above 10; with one engine both follow it;
// without engines, or with a rocket first engine, both count as running.
void pumps_running(bool run[2]) {
  const int n    = ecam_engines();
  const int kind = ve(0).engn_type;
  if (n == 0 || kind == ENGN_ROCKET || kind == ENGN_TIP_ROCKET) {
    run[0] = run[1] = true;
    return;
  }
  run[0] = fe(0).N1 > 10.0f;
  run[1] = n == 1 ? run[0] : fe(1).N1 > 10.0f;
}

void hydraulics_page() {
  for (int i = 0; i < 2; ++i) {
    const float y = 12.0f - 18.0f * (float)i;
    OGL_line(ECAM_WHITE, 1.0f, -70.0f, y - 2.0f, 70.0f, y - 2.0f);
    OGL_line(ECAM_WHITE, 1.0f, -70.0f, y, 70.0f, y);
    for (float yy : {y - 4.0f, y - 6.0f}) {
      OGL_line(ECAM_RED, 1.0f, 8.0f, yy, 68.0f, yy);
      OGL_line(ECAM_YELLOW, 1.0f, 23.0f, yy, 63.0f, yy);
      OGL_line(ECAM_GREEN, 1.0f, 38.0f, yy, 58.0f, yy);
    }
  }
  marker(9.0f + 53.0f * flt[0].hyd_press[0], 0.0f);
  marker(9.0f + 53.0f * flt[0].hyd_press[1], -18.0f);
  bool run[2];
  pumps_running(run);
  text(run[0] ? ECAM_DARK : ECAM_RED, -68.0f, 40.0f, "HYDRAULIC PUMP 1");
  text(run[1] ? ECAM_DARK : ECAM_RED, -68.0f, 30.0f, "HYDRAULIC PUMP 2");
  text(stg.RAT_on ? ECAM_YELLOW : ECAM_DARK, -68.0f, 20.0f, "RAM AIR TURBINE ON");
}

// [SECTION] Page 4: failures

bool failed(int id) { return FAIL_is_failed(flt[0], id); }

// One row of a column: red while any of its failures has failed, dark grey otherwise.
void fail_row(float x, float& y, const char* label, bool is_failed) {
  text(is_failed ? ECAM_RED : ECAM_DARK, x, y, label);
  y -= 10.0f;
}

void failure_page() {
  const veh_struct& V = veh[0];
  float             y = 48.0f;
  constexpr float   L = -68.0f, R = 2.0f;
  fail_row(L, y, "AILERONS", failed(FAIL_AIL_L) || failed(FAIL_AIL_R));
  fail_row(L, y, "ELEVATORS", failed(FAIL_ELV_U) || failed(FAIL_ELV_D));
  fail_row(L, y, "RUDDERS", failed(FAIL_RUD_L) || failed(FAIL_RUD_R));
  fail_row(L, y, "L FLAP", failed(FAIL_FLP_L));
  fail_row(L, y, "R FLAP", failed(FAIL_FLP_R));
  fail_row(L, y, "SLATS", failed(FAIL_SLATS));
  if (V.skid_EQ == 0) {
    fail_row(L, y, "NOSE GEAR", failed(FAIL_GEAR_1));
    fail_row(L, y, "LEFT GEAR", failed(FAIL_GEAR_1 + 1));
    fail_row(L, y, "RIGHT GEAR", failed(FAIL_GEAR_1 + 2));
  }
  fail_row(L, y, "ANTI-ICE", failed(FAIL_ANTI_ICE));
  if (V.hydraulic_sys) fail_row(L, y, "HYD SYSTEM", failed(FAIL_HYD_SYS));
  fail_row(L, y, "S.A.S.", failed(FAIL_STAB_AUG));

  static const char* const ENGINE[ECAM_FAIL_ENGINES]  = {"ENGINE #1", "ENGINE #2", "ENGINE #3", "ENGINE #4"};
  static const char* const OIL[ECAM_FAIL_ENGINES]     = {"OIL PRES #1", "OIL PRES #2", "OIL PRES #3", "OIL PRES #4"};
  static const char* const REVERSE[ECAM_FAIL_ENGINES] = {"REVERSE #1", "REVERSE #2", "REVERSE #3", "REVERSE #4"};
  const int n = ecam_engines() < ECAM_FAIL_ENGINES ? ecam_engines() : ECAM_FAIL_ENGINES;
  y           = 48.0f;
  for (int e = 0; e < n; ++e) fail_row(R, y, ENGINE[e], failed(FAIL_ENGINE_0 + e));
  for (int e = 0; e < n; ++e) fail_row(R, y, OIL[e], failed(FAIL_OIL_PUMP_0 + e));
  for (int e = 0; e < n; ++e) fail_row(R, y, REVERSE[e], failed(FAIL_REVERSER_0 + e));
}

// [SECTION] Type 267: rotorcraft telemetry

// Engine 0 is the engine and propeller, engine 1 the rotor, wing 1's semi-length the rotor
// radius. The advance ratio's divisor (rotor tip speed) is held off zero at +-0.1.
float advance_ratio() {
  float d = fe(1).tacrad_PROP * vw(1).semilen_SEG;
  if (d > -0.1f && d < 0.1f) d = d < 0.0f ? -0.1f : 0.1f;
  return flt[0].V_msc / d;
}

enum Telemetry {
  T_ENGINE_RPM, T_OIL_PRESSURE, T_HI_FUEL, T_LO_FUEL, T_ALTERNATOR, T_CHARGING, T_ROTOR_LIFT, T_BATTERY,
  T_AIRSPEED, T_MU, T_FLAPPING, T_ROTOR_PITCH, T_ROTOR_RPM, T_SPINDLE_TRIM, T_SPINDLE_FA, T_SPINDLE_SS,
  T_ROTOR_TORQUE, T_MANIFOLD, T_WATER_TEMP, T_ZERO, T_PROP_EFF, T_PROP_PITCH, T_ALPHA, T_PYLON,
  T_ENGINE_POWER, T_ENGINE_TORQUE, T_THRUST, T_FUEL_FLOW,
};

float telemetry(Telemetry t) {
  const flt_engn_struct &E = fe(0), &R = fe(1);
  const flt_data_struct& F = flt[0];
  switch (t) {
    case T_ENGINE_RPM: return con.rsctorpm * E.tacrad_ENGN;
    case T_OIL_PRESSURE: return (float)((double)E.OILP * 60.0);
    case T_HI_FUEL: return veh[0].max_OILP * E.OILP;
    case T_LO_FUEL: return (float)((double)(veh[0].max_OILP * E.OILP) * 0.25);
    case T_ALTERNATOR: return (float)((double)E.bat_amp * 20.0);
    case T_CHARGING: return (float)((double)E.bat_amp * 40.0);
    case T_ROTOR_LIFT: return con.ntntolbs * R.thrust;
    case T_BATTERY: return 14.0f;
    case T_AIRSPEED: return F.AV_msc * con.msctokts * con.nm_to_sm;
    case T_MU: return advance_ratio();
    case T_FLAPPING:
      return std::sqrt(R.cyclic_elev_blad_alph * R.cyclic_elev_blad_alph +
                       R.cyclic_ailn_blad_alph * R.cyclic_ailn_blad_alph);
    case T_ROTOR_PITCH: return R.pitch_deg_use;
    case T_ROTOR_RPM: return con.rsctorpm * R.tacrad_PROP;
    case T_SPINDLE_TRIM: return (float)((double)F.rotr_trim * 100.0);
    case T_SPINDLE_FA: return (float)((double)(R.cyclic_elev_command + R.vert_disc_vector) - 90.0);
    case T_SPINDLE_SS: return R.cyclic_ailn_command;
    case T_ROTOR_TORQUE: return con.nmtoftlb * R.TRQ_nm;
    case T_MANIFOLD: return E.MPR;
    case T_WATER_TEMP: return E.OILT;
    case T_ZERO: return 0.0f;
    case T_PROP_EFF: return E.prop_eff;
    case T_PROP_PITCH: return E.pitch_deg_use;
    case T_ALPHA: return F.alpha;
    case T_PYLON: return R.vert_nace_vector - 90.0f;
    case T_ENGINE_POWER: return con.watttohp * E.power;
    case T_ENGINE_TORQUE: return con.nmtoftlb * E.TRQ_nm;
    case T_THRUST: return con.ntntolbs * E.thrust;
    case T_FUEL_FLOW: return (float)((double)(con.kgstolbs * E.FF_kgs) * 3600.0);
  }
  return 0.0f;
}

struct TelemetryRow {
  const char* label;
  Telemetry   value;
  int         digits, decimals;
  float       x;  // where the value starts
};
// The value starts one cell after the label, plus a cell for each digit short of four.
constexpr float telemetry_x(const char* label, int digits) {
  int n = 0;
  while (label[n]) ++n;
  return -70.0f + 6.0f * (float)(n + 1 + (4 - digits));
}
#define ROW(label, value, digits, decimals, x) {label, value, digits, decimals, x}
constexpr TelemetryRow PAGE_0[] = {
    ROW("Engine RPM\t\t  ", T_ENGINE_RPM, 4, 0, 20), ROW("Oil Pressure\t\t", T_OIL_PRESSURE, 4, 0, 20),
    ROW("Hi Pressure Fuel  ", T_HI_FUEL, 4, 0, 44),  ROW("Lo Pressure Fuel  ", T_LO_FUEL, 4, 0, 44),
    ROW("Alternator L Amps ", T_ALTERNATOR, 4, 0, 44), ROW("Alternator R Amps ", T_ALTERNATOR, 4, 0, 44),
    ROW("Charging Amps\t  ", T_CHARGING, 4, 0, 32), ROW("Rotor Lift\t\t  ", T_ROTOR_LIFT, 4, 0, 20),
    ROW("Battery Voltage\t", T_BATTERY, 4, 0, 32),
};
constexpr TelemetryRow PAGE_1[] = {
    ROW("Airspeed Anem\t  ", T_AIRSPEED, 4, 0, 32),   ROW("Mu\t\t\t\t\t ", T_MU, 4, 3, -16),
    ROW("Rotor Flapping\t ", T_FLAPPING, 4, 1, 32),   ROW("Rotor Pitch\t\t ", T_ROTOR_PITCH, 4, 1, 20),
    ROW("Rotor RPM\t\t\t", T_ROTOR_RPM, 4, 0, 8),     ROW("Spindle Trim Pos %", T_SPINDLE_TRIM, 3, 0, 50),
    ROW("Engine RPM\t\t  ", T_ENGINE_RPM, 4, 0, 20),  ROW("Rotor Lift\t\t  ", T_ROTOR_LIFT, 4, 0, 20),
};
constexpr TelemetryRow PAGE_2[] = {
    ROW("Engine RPM\t\t  ", T_ENGINE_RPM, 4, 0, 20),   ROW("Rotor  RPM\t\t  ", T_ROTOR_RPM, 4, 0, 20),
    ROW("Spindle F/A\t\t ", T_SPINDLE_FA, 4, 1, 20),   ROW("Spindle S/S\t\t ", T_SPINDLE_SS, 4, 1, 20),
    ROW("Rotor Torque\t\t", T_ROTOR_TORQUE, 4, 0, 20), ROW("Manifold Pressure ", T_MANIFOLD, 4, 1, 44),
    ROW("Water Temp\t\t  ", T_WATER_TEMP, 4, 0, 20),   ROW("Pitch Hold\t\t  ", T_ZERO, 4, 0, 20),
};
constexpr TelemetryRow PAGE_3[] = {
    ROW("Airspeed Anem\t  ", T_AIRSPEED, 4, 0, 32),      ROW("Mu\t\t\t\t\t ", T_MU, 4, 3, -16),
    ROW("Airspeed Hold\t  ", T_ZERO, 4, 0, 32),          ROW("Prop Eff\t\t\t ", T_PROP_EFF, 4, 2, 8),
    ROW("Prop Pitch\t\t  ", T_PROP_PITCH, 4, 0, 20),     ROW("Fuse RTA\t\t\t ", T_ALPHA, 4, 0, 8),
    ROW("Pylon Angle\t\t ", T_PYLON, 3, 0, 26),          ROW("Engine Power-Trq  ", T_ENGINE_POWER, 4, 0, 44),
};
constexpr TelemetryRow PAGE_4[] = {
    ROW("Engine RPM\t\t  ", T_ENGINE_RPM, 4, 0, 20),     ROW("Engine Trq\t\t  ", T_ENGINE_TORQUE, 4, 0, 20),
    ROW("Engine Power-Trq  ", T_ENGINE_POWER, 4, 0, 44), ROW("Manifold Pressure ", T_MANIFOLD, 4, 0, 44),
    ROW("Thrust\t\t\t\t", T_THRUST, 4, 0, -4),          ROW("Fuel Flow\t\t\t", T_FUEL_FLOW, 4, 0, 8),
};
#undef ROW

struct TelemetryPage {
  const TelemetryRow* rows;
  int                 count;
};
constexpr TelemetryPage TELEMETRY[ECAM_PAGES] = {
    {PAGE_0, (int)(sizeof PAGE_0 / sizeof PAGE_0[0])}, {PAGE_1, (int)(sizeof PAGE_1 / sizeof PAGE_1[0])},
    {PAGE_2, (int)(sizeof PAGE_2 / sizeof PAGE_2[0])}, {PAGE_3, (int)(sizeof PAGE_3 / sizeof PAGE_3[0])},
    {PAGE_4, (int)(sizeof PAGE_4 / sizeof PAGE_4[0])},
};
// The table's x column is the rule's result on every row.
constexpr bool telemetry_x_holds() {
  for (const TelemetryPage& p : TELEMETRY)
    for (int i = 0; i < p.count; ++i)
      if (telemetry_x(p.rows[i].label, p.rows[i].digits) != p.rows[i].x) return false;
  return true;
}
static_assert(telemetry_x_holds(), "each telemetry value starts where its label's length puts it");

void telemetry_page(int page) {
  const TelemetryPage& p = TELEMETRY[page];
  for (int i = 0; i < p.count; ++i) {
    const TelemetryRow& r = p.rows[i];
    const float         y = 40.0f - 10.0f * (float)i;
    text(ECAM_WHITE, -70.0f, y, r.label);
    number(ECAM_WHITE, r.x, y, telemetry(r.value), r.digits, r.decimals, 1);
  }
}

// [SECTION] Page buttons

// A page button's box (x1, y1)-(x2, y2) before the slot size: outline, cursor, and a click
// sets the page.
void page_button(float x1, float y1, float x2, float y2, int page) {
  if (OLD_but_mouse_region(x1, y1, x2, y2, 0)) nav.mode_ecam = page;
}

}  // namespace

float OLD_ECAM_fuel_flow_divisor() { return fuel_flow_divisor(); }
float OLD_ECAM_advance_ratio() { return advance_ratio(); }

void OLD_update_ECAM_mode() {
  if (!ins_esys) return;
  const int page = ins_type - ECAM_FIRST_BUTTON;
  page_button(-10.0f, -10.0f, 10.0f, 10.0f, page);
  if (nav.mode_ecam == page) OLD_plot_INS_handle(0.0f, 0.0f, 0);
}

void OLD_update_ECAM_display() {
  if (!ins_esys) return;
  const int   type  = ins_type;
  const float win_y = mnw.win_y;
  if (type == 266) {
    for (int k = 0; k < ECAM_PAGES; ++k) {
      const float x1 = -70.0f + 30.0f * (float)k;
      page_button(x1, -80.0f, x1 + 20.0f, -60.0f, k);
    }
    mnw.win_y = win_y + ECAM_266_RAISE;
  }
  const int page = nav.mode_ecam;
  if (type == 267) {
    if (page >= 0 && page < ECAM_PAGES) telemetry_page(page);
  } else if (type == 265 || type == 266) {
    switch (page) {
      case 1: fuel_page(); break;
      case 2: flight_control_page(); break;
      case 3: hydraulics_page(); break;
      case 4: failure_page(); break;
      default: break;  // page 0 (engine) draws nothing here; others are no page
    }
  }
  mnw.win_y = win_y;
}
