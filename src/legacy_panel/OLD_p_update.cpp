// OLD_p_update.cpp -- the legacy panel pass: the walk over slots 0 to 199 with the instrument
// context and power of each, the dispatch by instrument type with the per-pass unit counters
// and engine cursors, and the small instruments the pass draws in place (placard, mute
// buttons, airspeed trend, clocks, marker lights, turn and slip, compass, G meters, stall light,
// hour meter, water lights, suction).
// Runs: main thread, inside the frame's panel drawing, while veh[0].old_cus_layers is set.
// Reads: veh[0], flt[0], nav, stg, mnw, msc, zoom, ins_powr, randrat.  Writes: the instrument
// context, mnw.win_x/win_y (put back after each slot), mnw.cursor_type, nav's mute flags.

#include "OLD_p_update.h"

#include <cmath>
#include <cstring>

#include "OLD_ecam.h"
#include "OLD_efis_map.h"
#include "OLD_eng_asi.h"
#include "OLD_flight.h"
#include "OLD_gps_fms.h"
#include "OLD_hits.h"
#include "OLD_drawers.h"
#include "OLD_orbiter.h"
#include "OLD_prims.h"
#include "OLD_radios.h"
#include "OLD_switches.h"
#include "core/hl_catalogue.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "panel/hl_least_panel.h"
#include "panel/p_update.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "sim/integ_acf.h"

namespace {

constexpr int OLD_PASS_SLOTS      = 200;  // the legacy generation walks the first 200 slots only
constexpr int OLD_ENGINE_ARRAYS   = 8;    // per-engine arrays the drawers index
constexpr int OLD_GEAR_LIGHTS     = 10;
constexpr int OLD_INVERTERS       = 2;
constexpr int OLD_HITS_UNITS      = 2;
constexpr int OLD_FAIL_INVERTER_1 = 374;
constexpr int OLD_FAIL_INVERTER_2 = 375;
constexpr float OLD_POWER_VOLTS   = 0.1f;  // a bus above this many volts powers its instruments

// The airspeed trend's last reading, shared by every trend slot; unset until the first draw.
bool  old_v_ind_set = false;
float old_v_ind     = 0.0f;

// [SECTION] Counters of one pass

// Unit counters and engine cursors: fresh for each pass, in slot order.
struct OldPassCounters {
  int gear = 0, ignition = 0, fuel_pump = 0, igniter = 0, generator = 0, inverter = 0, fadec = 0, idle = 0,
      showvolt = 0, thro = 0, prop = 0, mixt = 0, heat = 0, cowl = 0, EFIS_HITS = 0, eng_fuel = 0;
  int sqr_eng[7]     = {};  // square gauges 368 to 374 (369 unused)
  int ann[8]         = {};  // per-engine annunciators 387 to 394
  int dig_eng[9]     = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // digital engine elements 273 to 281 (276 unused)
  int eng_quantity[8] = {-1, -1, -1, -1, -1, -1, -1, -1};      // engine gauges: PRP ENG N1 MP EPR TRQ FF ITT
};

// After a drawer call: the counter moves on, wrapped into 0 to n - 1.
void old_wrap_next(int& counter, int n) {
  ++counter;
  if (n > 0) {
    counter %= n;
    if (counter < 0) counter += n;
  }
}
// The engine count the engine counters wrap by: the aircraft's, or the 8 entries of the
// per-engine arrays when it has none (the counters index those arrays).
int old_engine_wrap() {
  const int n = veh[0].num_engines;
  return n > 0 && n <= OLD_ENGINE_ARRAYS ? n : OLD_ENGINE_ARRAYS;
}
void old_next_engine(int& counter) { old_wrap_next(counter, old_engine_wrap()); }

// The quantity cursor an engine gauge of 284 to 325 draws from; -1 for the types not routed.
int old_eng_gauge_quantity(int type) {
  if (type < 284 || type > 325) return -1;
  const int style_first[] = {284, 295, 306, 317};
  for (int first : style_first) {
    const int q = type - first;
    if (q < 0 || q > 10) continue;
    // propeller RPM, engine RPM, N1, N2, MP, EPR, TRQ, FF, ITT, EGT, CHT
    static const int cursor_of[11] = {0, 1, 2, -1, 3, 4, 5, 6, 7, -1, -1};
    // The manifold-pressure tape has no route; its family is the three other styles.
    if (first == 317 && q == 4) return -1;
    return cursor_of[q];
  }
  return -1;
}

// [SECTION] Context

// The power flags of the slot's bus, for a type that needs power.
void old_slot_power(int slot) {
  const int   bus   = ins_emer01;
  const float volts = tot_volt_avail(bus);
  ins_esys          = volts > OLD_POWER_VOLTS ? 1 : 0;
  ins_avio          = stg.avionics && tot_volt_avail(bus) > OLD_POWER_VOLTS ? 1 : 0;
  ins_ac            = 0;
  if (esys_working(bus)) {
    const bool inv1 = stg.inverter[0] && !FAIL_is_failed(flt[0], OLD_FAIL_INVERTER_1);
    const bool inv2 = stg.inverter[1] && !FAIL_is_failed(flt[0], OLD_FAIL_INVERTER_2);
    ins_ac          = inv1 || inv2 ? 1 : 0;
  }
  if (FAIL_is_failed(flt[0], FAIL_ID_PANEL_SLOT0 + slot)) ins_esys = ins_avio = ins_ac = 0;
}

// The current generation's switch drawer binds the slot's overlay by the current pass's layer
// bases and sizes it by its size tables: those come from the current pass's set-up, the rest of
// the context stays the legacy pass's.
void old_current_switch(int slot, int type) {
  const int esys = ins_esys, avio = ins_avio, ac = ins_ac;
  PANEL_set_slot_context(slot, type);
  ins_esys = esys, ins_avio = avio, ins_ac = ac;
  update_dashbool(-1, 0);
}

// [SECTION] Instruments drawn in place

void old_tailnum() { OLD_OGL_string(5, -16.0f, -4.0f, veh[0].tailnum, 9999.0f, 100); }

// Marker-beacon (73) and gear-warning (80) mute buttons: a click clears the flag; the flight
// model sets it again.
void old_mute_button(int32_t& working) {
  if (!OLD_in_ins_box(-10.0f, -10.0f, 10.0f, 10.0f)) return;
  mnw.cursor_type = OLD_CURSOR_PUSH;
  if (mnw.mouse_clicked) working = 0;
}

void old_airspeed_trend() {
  const float s = ins_size;
  const float v = flt[0].ind_v_kts[ins_emer01];
  if (!old_v_ind_set) {
    old_v_ind     = v;
    old_v_ind_set = true;
  }
  // A frame period that is not above zero gives no rate rather than a division by it.
  const float rate = mnw.prd_FM > 0.0f ? (v - old_v_ind) / mnw.prd_FM : 0.0f;
  old_v_ind        = v;
  float len        = 4.0f * s * rate;
  if (!(len >= -62.0f * s)) len = std::isnan(len) ? 0.0f : -62.0f * s;
  if (len > 62.0f * s) len = 62.0f * s;
  OGL_line(53, 1.0f, 0.0f, 0.0f, 0.0f, len);
  OGL_line(53, 1.0f, -4.0f, len, 4.0f, len);  // the crossbar's half width is not scaled
}

// Clocks 166, 167 and the chronometer 172: three hands; the chronometer also shows the date
// (months of 30 days) and the time in digits.
void old_clock(bool chronometer) {
  const float T   = mnw.locl_time;
  const float h   = T / 3600.0f;
  const int   H   = inttrunc(h);
  const float m   = T / 60.0f - 60.0f * H;
  const float sec = T - 3600.0f * H - 60.0f * inttrunc(m);
  if (chronometer) {
    const int D = mnw.locl_date_jan1;
    OLD_OGL_number(44, -12.0f, 11.0f, (float)(D / 30 + 1), 2, 0, 0, 114);
    OLD_OGL_number(44, 2.0f, 11.0f, (float)(D % 30 + 1), 2, 0, 0, 114);
    OLD_OGL_number(44, -12.0f, -22.0f, (float)H, 2, 0, 0, 114);
    OLD_OGL_number(44, 2.0f, -22.0f, (float)inttrunc(m), 2, 0, 0, 114);
  }
  OLD_plot_INS_needle(0.0f, 0.0f, h * 360.0f / 12.0f, 35);
  OLD_plot_INS_needle(0.0f, 0.0f, m * 360.0f / 60.0f, 36);
  OLD_plot_INS_needle(0.0f, 0.0f, sec * 360.0f / 60.0f, 37);
}

void old_marker_lights() {
  const float s = ins_size;
  if (nav.OM_lit) OLD_plot_INS_handle(-11.0f * s, 0.0f, 0);
  if (nav.MM_lit) OLD_plot_INS_handle(0.0f, 0.0f, 1);
  if (nav.IM_lit) OLD_plot_INS_handle(11.0f * s, 0.0f, 2);
}

void old_compass(int type) {
  const float s  = ins_size;
  const float x0 = type == 551 ? -3.0f : type == 552 ? -1.0f : 8.0f;
  const float y0 = type == 551 ? 2.0f : type == 552 ? 7.0f : 4.0f;
  OLD_plot_solid_tape(OLD_TAPE_COMPASS, x0, y0, flt[0].ind_compass);
  // The blend sheet's frame over the card, one pixel wider than the window on every side.
  OGL_2dquad(OLD_SLOT_BLEND, 11, 1.0f, (x0 - 21) * s, (y0 - 6) * s, 0.34375f, 0.0f, (x0 - 21) * s, (y0 + 6) * s,
             0.34375f, 0.078125f, (x0 + 21) * s, (y0 + 6) * s, 0.65625f, 0.078125f, (x0 + 21) * s, (y0 - 6) * s,
             0.65625f, 0.0f, 1, 5);
}

void old_hobbs() {
  const size_t n      = strnlen(veh[0].path, sizeof veh[0].path);
  const float  offset = 1000.0f * randrat[n % RANDRAT_COUNT];
  OLD_plot_solid_tape_group(-15.0f, -6.0f, mnw.totl_time / 360.0f + offset, 4);
}

// Up to nine lights for the water on board, drawn with the gear light's lamp (type 82, lit).
void old_water_lights() {
  if (!ins_esys) return;
  const float r = 9.0f * flt[0].m_jettison / veh[0].m_jettison;
  int         n = 0;
  if (veh[0].m_jettison != 0.0f && std::isfinite(r)) n = intround(r);
  // A load far above the capacity draws no more than the column above the gauge can hold.
  if (n > 99) n = 99;
  ins_type      = 82;
  const float s = ins_size;
  for (int i = 0; i < n; ++i) OLD_plot_INS_handle(0.0f, -30.0f * s + i * 7.5f * s, 1);
}

// The branches of the types the pass draws itself; false for any other type.
bool old_in_place(int type) {
  const float s = ins_size;
  switch (type) {
    case 0: old_tailnum(); return true;
    case 73: old_mute_button(nav.marker_audio_working); return true;
    case 80: old_mute_button(nav.gear_audio_working); return true;
    case 166:
    case 167: old_clock(false); return true;
    case 172: old_clock(true); return true;
    case 175:
    case 176: old_marker_lights(); return true;
    case 247: old_airspeed_trend(); return true;
    case 546: OLD_plot_INS_needle(0.0f, 0.0f, flt[0].ind_TR_roll_deg[ins_emer01] + 90.0f, 9); return true;
    case 547: OLD_plot_INS_needle(0.0f, 0.0f, flt[0].ind_TR_hdng_deg[ins_emer01], 10); return true;
    case 548:
    case 549:
    case 550: OLD_plot_INS_handle(-flt[0].ind_slip_deg * s, 0.0f, 0); return true;
    case 551:
    case 552:
    case 553: old_compass(type); return true;
    case 614: OLD_plot_INS_needle(0.0f, 0.0f, 17.0f * flt[0].g_nrml - 90.0f, 59); return true;
    case 615:
      OLD_plot_clear_tape(0, 1, -13.0f, 9.0f, 0.0f, 57.0f, -999.0f, flt[0].g_nrml, 0.5f, 1, 20.0f, 2, 0, 110);
      return true;
    case 621:
      if (ins_esys && flt[0].stall_warning) OLD_plot_INS_handle(0.0f, 0.0f, 0);
      return true;
    case 622: old_hobbs(); return true;
    case 623: old_water_lights(); return true;
    case 624: OLD_plot_INS_needle(0.0f, 0.0f, 225.0f * flt[0].vacuum[ins_emer01] - 180.0f, 52); return true;
    default: return false;
  }
}

// [SECTION] Dispatch

// One drawer call as the pass makes it, told to a bound test recorder first.
#define OLD_CALL(name, a, b, value, call) \
  do {                                    \
    PANEL_test_note(name, a, b, value);   \
    call;                                 \
  } while (0)

void old_dispatch(int slot, int type, OldPassCounters& c) {
  // The single codes first: they lie inside ranges with other drawers.
  switch (type) {
    case 57: return;  // the weapons console draws nothing here
    case 73:
    case 80:
    case 247:
      PANEL_test_note("OLD_in_place");
      old_in_place(type);
      return;
    case 78: OLD_CALL("OLD_update_but_knots_mach", 0, 0, 0.0f, OLD_update_but_knots_mach(0)); return;
    case 129: OLD_CALL("OLD_update_heading_bug", 0, 0, 0.0f, OLD_update_heading_bug()); return;
    case 532: OLD_CALL("OLD_update_planet", 0, 0, 0.0f, OLD_update_planet()); return;
    default: break;
  }
  auto in = [type](int lo, int hi) { return type >= lo && type <= hi; };

  if (type == 0 || in(166, 167) || type == 172 || in(175, 176) || in(546, 553) || in(614, 615) ||
      in(621, 624)) {
    PANEL_test_note("OLD_in_place");
    old_in_place(type);
  } else if (in(1, 72) || in(74, 77) || type == 79 || type == 81) {
    old_current_switch(slot, type);
  } else if (in(82, 96) || type == 395 || type == 396 || type == 630) {
    // The legacy switches: gear lights, starters, pumps, igniters, generators, inverters, FADEC,
    // idle, the ammeter selector by their unit counters; bleed air, pressure test and APU unit 0.
    int* counter = nullptr;
    int  wrap    = old_engine_wrap();
    if (in(82, 86)) counter = &c.gear, wrap = OLD_GEAR_LIGHTS;
    else if (in(87, 89)) counter = &c.ignition;
    else if (type == 90) counter = &c.fuel_pump;
    else if (type == 91) counter = &c.igniter;
    else if (type == 92) counter = &c.generator;
    else if (type == 93) counter = &c.inverter, wrap = OLD_INVERTERS;
    else if (type == 94) counter = &c.fadec;
    else if (type == 95) counter = &c.idle;
    else if (type == 96) counter = &c.showvolt;
    const int unit = counter ? *counter : 0;
    OLD_CALL("OLD_update_dashbool", -1, unit, 0.0f, OLD_update_dashbool(-1, unit));
    if (counter) old_wrap_next(*counter, wrap);
  } else if (in(97, 128) || type == 130) {
    OLD_CALL("OLD_update_rhe", 0, 0, 0.0f, OLD_update_rhe());
  } else if (in(133, 141)) {
    int*        counter = type <= 134   ? &c.thro
                          : type <= 136 ? &c.prop
                          : type <= 138 ? &c.mixt
                          : type <= 140 ? &c.heat
                                        : &c.cowl;
    const float travel  = type == 141 ? 49.0f : 76.0f;
    OLD_CALL("OLD_update_econs", *counter, 0, travel, OLD_update_econs(*counter, travel));
    old_next_engine(*counter);
  } else if (in(142, 148)) {
    OLD_CALL("OLD_update_econs", 0, 0, 76.0f, OLD_update_econs(0, 76.0f));
  } else if (in(149, 157)) {
    OLD_CALL("OLD_update_flaps", 0, 0, 0.0f, OLD_update_flaps());
  } else if (in(158, 165)) {
    OLD_CALL("OLD_update_trims", -1, mnw.delay_dragging, 0.0f, OLD_update_trims(-1, mnw.delay_dragging));
  } else if (in(168, 171)) {
    OLD_CALL("OLD_update_timer", 0, 0, 0.0f, OLD_update_timer());
  } else if (in(173, 174)) {
    OLD_CALL("OLD_update_rad_audiopanel", 0, 0, 0.0f, OLD_update_rad_audiopanel());
  } else if (in(177, 192)) {
    // NAV 1, NAV 2, COM 1, COM 2, NAV/COM 1, NAV/COM 2, ADF 1, ADF 2: two codes each.
    static const int radio[8][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0},
                                    {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    const int* r       = radio[(type - 177) / 2];
    const int  variant = (type - 177) % 2;
    OLD_CALL("OLD_update_navcomadf", r[0], variant, 0.0f, OLD_update_navcomadf(r[0], r[1], r[2], r[3], variant));
  } else if (in(193, 197)) {
    OLD_CALL("OLD_update_DME", 0, 0, 0.0f, OLD_update_DME());
  } else if (in(198, 199)) {
    OLD_CALL("OLD_update_navcomadf", 0, 1, 0.0f, OLD_update_navcomadf(0, 1, 1, 1, 1));
  } else if (in(200, 203)) {
    OLD_CALL("OLD_update_xpndr", 0, 0, 0.0f, OLD_update_xpndr(0));
  } else if (in(204, 206)) {
    OLD_CALL("OLD_update_GPS", 0, 0, 0.0f, OLD_update_GPS(0));
  } else if (in(207, 208)) {
    OLD_CALL("OLD_update_FMS", 0, 0, 0.0f, OLD_update_FMS());
  } else if (type == 218) {
    OLD_CALL("OLD_update_EFIS_mode", 0, 0, 0.0f, OLD_update_EFIS_mode());
  } else if (in(219, 226)) {
    OLD_CALL("OLD_update_EFIS_map", 0, 0, 0.0f, OLD_update_EFIS_map());
  } else if (type == 227) {
    OLD_CALL("OLD_update_HITS", c.EFIS_HITS, 0, 0.0f, OLD_update_HITS(c.EFIS_HITS));
    old_wrap_next(c.EFIS_HITS, OLD_HITS_UNITS);
  } else if (type == 229) {
    OLD_CALL("OLD_update_HITS", 0, 0, 0.0f, OLD_update_HITS(0));
  } else if (type == 230) {
    OLD_CALL("OLD_update_orb_prim", 0, 0, 0.0f, OLD_update_orb_prim());
  } else if (type == 231) {
    OLD_CALL("OLD_update_orb_horz", 0, 0, 0.0f, OLD_update_orb_horz());
  } else if (type == 232) {
    OLD_CALL("OLD_update_orb_vert", 0, 0, 0.0f, OLD_update_orb_vert());
  } else if (in(235, 264)) {
    OLD_CALL("OLD_update_EFIS_element", 0, 0, 0.0f, OLD_update_EFIS_element());
  } else if (in(265, 267)) {
    OLD_CALL("OLD_update_ECAM_display", 0, 0, 0.0f, OLD_update_ECAM_display());
  } else if (in(268, 272)) {
    OLD_CALL("OLD_update_ECAM_mode", 0, 0, 0.0f, OLD_update_ECAM_mode());
  } else if (in(273, 281) && type != 276) {
    const int engine = get_next_eng(&c.dig_eng[type - 273]);
    OLD_CALL("OLD_update_mini_eng", engine, 0, 0.0f, OLD_update_mini_eng(engine));
  } else if (old_eng_gauge_quantity(type) >= 0) {
    const int engine = get_next_eng(&c.eng_quantity[old_eng_gauge_quantity(type)]);
    OLD_CALL("OLD_update_eng_asi", type, engine, 0.0f, OLD_update_eng_asi(ins_type, 0.0f, 0.0f, engine, 0));
  } else if (in(366, 367)) {
    OLD_CALL("OLD_update_eng_asi", type, 0, 0.0f, OLD_update_eng_asi(ins_type, 0.0f, 0.0f, 0, 0));
  } else if (type == 368 || in(370, 374)) {
    int& counter = c.sqr_eng[type - 368];
    OLD_CALL("OLD_update_mini_eng", counter, 0, 0.0f, OLD_update_mini_eng(counter));
    old_next_engine(counter);
  } else if (in(376, 386)) {
    OLD_CALL("OLD_update_annunciator", 0, 0, 0.0f, OLD_update_annunciator(0));
  } else if (in(387, 394)) {
    int& counter = c.ann[type - 387];
    OLD_CALL("OLD_update_annunciator", counter, 0, 0.0f, OLD_update_annunciator(counter));
    old_next_engine(counter);
  } else if (in(397, 400)) {
    OLD_CALL("OLD_update_cabin_press", 0, 0, 0.0f, OLD_update_cabin_press());
  } else if (in(402, 407)) {
    OLD_CALL("OLD_update_rocket", 0, -1, 2.0f * mnw.prd_FM, OLD_update_rocket(0, -1, 2.0f * mnw.prd_FM));
  } else if (in(408, 411)) {
    OLD_CALL("OLD_update_fuel", c.eng_fuel, 0, 0.0f, OLD_update_fuel(&c.eng_fuel));
  } else if (in(412, 414)) {
    OLD_CALL("OLD_update_thermo", 0, 0, 0.0f, OLD_update_thermo());
  } else if (in(415, 478)) {
    OLD_CALL("OLD_update_otto", 0, 0, 0.0f, OLD_update_otto());
  } else if (in(499, 516)) {
    OLD_CALL("OLD_update_airspeed", 0, 0, 0.0f, OLD_update_airspeed());
  } else if (in(517, 519)) {
    OLD_CALL("OLD_update_AOA", 0, 0, 0.0f, OLD_update_AOA());
  } else if (in(520, 531)) {
    OLD_CALL("OLD_update_arthoriz", 0, 0, 0.0f, OLD_update_arthoriz());
  } else if (in(533, 542)) {
    OLD_CALL("OLD_update_altitude", 0, 0, 0.0f, OLD_update_altitude());
  } else if (in(543, 545)) {
    OLD_CALL("OLD_update_radalt", 0, 0, 0.0f, OLD_update_radalt());
  } else if (in(554, 569)) {
    OLD_CALL("OLD_update_DG_HSI", 0, 0, 0.0f, OLD_update_DG_HSI());
  } else if (in(570, 580)) {
    OLD_CALL("OLD_update_VVI", 0, 0, 0.0f, OLD_update_VVI());
  } else if (in(581, 584) || in(587, 588)) {
    const int unit = type == 582 || type == 584 || type == 588 ? 1 : 0;
    OLD_CALL("OLD_update_VOR_GS", unit, 0, 0.0f, OLD_update_VOR_GS(unit));
  } else if (in(593, 613)) {
    OLD_CALL("OLD_update_RMI_ADF", 0, 0, 0.0f, OLD_update_RMI_ADF());
  } else if (in(616, 617)) {
    OLD_CALL("OLD_update_totenergy", 0, 0, 0.0f, OLD_update_totenergy());
  } else if (type == 620) {
    OLD_CALL("OLD_update_stormscope", 0, 0, 0.0f, OLD_update_stormscope());
  }
  // Every other type (the lever caps, blank and camera displays, the unrouted engine gauges,
  // the HUD elements, later catalogue types) draws nothing here.
}

}  // namespace

// [SECTION] The pass

void OLD_test_reset_trend() {
  old_v_ind_set = false;
  old_v_ind     = 0.0f;
}

void OLD_ins_loop() {
  PANEL_test_note("OLD_ins_loop");
  OldPassCounters counters;
  const veh_struct& v = veh[0];
  for (int s = 0; s < OLD_PASS_SLOTS; ++s) {
    const int type = v.ins_type[s];
    if (type == -1) continue;
    ins_index = s;
    ins_type  = type;
    ins_size  = v.ins_size[s];
    int sides  = v.ins_specs[s];
    ins_copi01 = sides >= 2 ? 1 : 0;
    if (ins_copi01) sides -= 2;
    ins_emer01 = sides >= 1 ? 1 : 0;
    ins_esys = ins_avio = ins_ac = 0;
    // The catalogue's power flags cover its types; any other code only gets its context.
    const bool catalogued = type >= 0 && type < INS_TYPE_COUNT;
    if (catalogued && ins_powr[type]) old_slot_power(s);

    const float x_original = mnw.win_x, y_original = mnw.win_y;
    mnw.win_x              = mnw.win_x + v.ins_x[s];
    mnw.win_y              = (v.ins_y[s] - zoom.Pscroll_pix) + mnw.win_y;
    if (catalogued) old_dispatch(s, type, counters);
    mnw.win_x = x_original;
    mnw.win_y = y_original;
  }
  PANEL_set_neutral_context();
}
