// p_update.cpp -- the instrument panel pass: walks the 300 slots of the user's
// aircraft's panel, sets the instrument context of each and calls the drawer
// of its type; then the hover help. Also the 3-D panel predicate and the
// engine helpers the gauges share.
// Runs: main thread, inside the frame's drawing, once per drawn projection.
// Reads: veh[0], flt[0], mnw, ren, zoom, msc, stl, skyc, tman, the
// catalogue. Writes: the instrument context (core/hl_types.h), is_3dc,
// mnw.win_x/win_y (restored), palette colour 43, stl.help_message, xer.

#include "panel/p_update.h"

#include <cmath>
#include <cstdio>

#include "aircraft/FUNCT.h"
#include "aircraft/INITPLN_coc.h"
#include "avionics/p_EFIS.h"
#include "avionics/p_map.h"
#include "avionics/p_radios.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "models/pln_plot.h"
#include "panel/hl_least_panel.h"
#include "legacy_panel/OLD_p_update.h"
#include "panel/p_eng_asi.h"
#include "panel/p_hsi.h"
#include "panel/p_inline.h"
#include "panel/p_standard_8.h"
#include "panel/p_tapes.h"
#include "render/0_plot_utils.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/texman.h"
#include "sim/integ_acf.h"

int is_3dc              = 0;
int panel_skipped_slots = 0;

// Texture slots of the overlays: layer L of panel slot s is DAY + 300 L + s
// by day and LIT + 300 L + s lit (the aircraft loader fills them).
constexpr int OVERLAY_DAY_BASE = 647;
constexpr int OVERLAY_LIT_BASE = 1848;
constexpr int OVERLAY_LAYER    = 300;
constexpr int ENGINE_QUANTITIES = 11;  // prop RPM, engine RPM, N1, N2, MP, EPR, TRQ, FF, ITT, EGT, CHT

// ---------------------------------------------------------------------------
// [SECTION] Per-pass counters
// ---------------------------------------------------------------------------

// The counters that give repeated instruments of one kind consecutive
// engines, gears, tanks or systems. Those handed to get_next_eng start at
// -1 (it advances before it answers), the others at 0.
struct panel_counters {
  int gear_light;                       // 82-86
  int starter;                          // 87-89, 652
  int dash_eng[8];                      // 90, 91, 92, 94, 95, 96, 636, 654
  int inverter;                         // 93
  int econs[6];                         // 133-134, 135-136, 137-138, 139-140, 141, 635
  int num_eng[ENGINE_QUANTITIES];       // 273 + q and 284 + q
  int eng_asi[ENGINE_QUANTITIES];       // 295 + q ... 350 + q
  int fuelP, oilP, oilT;                // 361, 362, 363 (364 uses 363 then 362)
  int n1_tenth, n2_tenth, n1_apu;       // 663, 686, 664
  int sqr_eng[8];                       // 368-375
  int sqr_hyd[2];                       // 631, 632
  int annunciator[9];                   // 387-394, 633
  int fuel[3];                          // 408, 409, 411
  int fuel_all;                         // 410, 681-683
  int dig_oil[2];                       // 684, 685
  int garmin_430;                       // 430 units seen this pass
};
static panel_counters s_k;

void PANEL_reset_counters() {
  s_k = panel_counters{};
  for (int& k : s_k.num_eng) k = -1;
  for (int& k : s_k.eng_asi) k = -1;
  s_k.fuelP = s_k.oilP = s_k.oilT = -1;
  s_k.n1_tenth = s_k.n2_tenth = s_k.n1_apu = -1;
}

static int engine_count() { return veh[0].num_engines; }

// With no engines (E = 0) a counter is not wrapped and grows with every
// gauge; what reaches veh.engn or a drawer stays within the 8 records.
static int engine_index(int k) { return intlim(k, 0, VEH_ENGN - 1); }

// Hands the counter's value over, then steps it and wraps it into 0..n-1
// (unwrapped for n 0).
static int use_and_wrap(int* k, int n) {
  const int used = *k;
  ++*k;
  if (n > 0) {
    while (*k >= n) *k -= n;
    while (*k < 0) *k += n;
  }
  return used;
}

// ---------------------------------------------------------------------------
// [SECTION] Engine helpers
// ---------------------------------------------------------------------------

// Which engines suit the current gauge, by its quantity.
static bool engine_suits(int type, int e) {
  // Before the first aircraft load the engine records do not exist yet.
  if (e >= (int)veh[0].engn.size()) return false;
  int q = -1;
  if (type >= 273 && type <= 294) q = (type - 273) % ENGINE_QUANTITIES;
  if (type >= 295 && type <= 360) q = (type - 295) % ENGINE_QUANTITIES;
  switch (q) {
    case 0:
    case 1:
    case 6: return en_is_prop(0, e) != 0;   // propeller RPM, engine RPM, torque
    case 4: return en_is_recip(0, e) != 0;  // manifold pressure
    case 5: return en_is_jet(0, e) != 0;    // EPR
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
    case 10: return true;
    default: break;
  }
  return (type >= 361 && type <= 365) || type == 663 || type == 686;
}

int get_next_eng(int* counter) {
  const int n = engine_count();
  for (int tries = 0; tries < 8; ++tries) {
    ++*counter;
    if (n > 0) {
      while (*counter >= n) *counter -= n;
      while (*counter < 0) *counter += n;
    }
    const int e = engine_index(*counter);
    if (engine_suits(ins_type, e)) return e;
  }
  return 0;
}

int get_ann_code_eng(int code, int engine) {
  if (engine < 0 || engine > 7) return 0;
  return (code & (1 << engine)) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// [SECTION] The 3-D panel
// ---------------------------------------------------------------------------

int plot_Tolv3D_cock() {
  const int v = ren.view_type_act;
  if (v != 1500 && v != 1521) return 0;
  if (!can_do_3d_read()) return 0;
  const bool fwd = view_is_perfectly_forward_cockpit() != 0;
  const bool object =
      cockpit_M() != -1 && veh[0].plot_OBJ7_cock[view_type()] != 0 && (veh[0].plot_OBJ7_cock_exact_fwd != 0 || !fwd);
  if (object) return 0;
  return (v == 1521 || !fwd) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Dispatch
// ---------------------------------------------------------------------------

static bool in(int t, int lo, int hi) { return t >= lo && t <= hi; }

// The gear lights share one counter that after each light moves on past
// gears that are not there (kinds 0 and 1), at most once round the ten.
static int gear_light_index() {
  const int used = s_k.gear_light;
  int       k    = used;
  for (int step = 0; step < VEH_GEAR; ++step) {
    k = (k + 1) % VEH_GEAR;
    const int kind = k < (int)veh[0].gear.size() ? veh[0].gear[k].gear_type : 0;
    if (kind != 0 && kind != 1) break;
  }
  s_k.gear_light = k;
  return used;
}

static int dash_eng_group(int t) {
  switch (t) {
    case 90: return 0;
    case 91: return 1;
    case 92: return 2;
    case 94: return 3;
    case 95: return 4;
    case 96: return 5;
    case 636: return 6;
    case 654: return 7;
    default: return -1;
  }
}

static bool dashbool_plain(int t) {
  if (in(t, 1, 81) || in(t, 395, 396) || in(t, 637, 639) || in(t, 674, 676) || in(t, 657, 658)) return true;
  return t == 630 || t == 641 || t == 643 || t == 644 || t == 647 || t == 687;
}

static void bad_type(int t) {
  char line[32];
  snprintf(line, sizeof line, "%d", t);
  __MACIBM_alert(0, "Bad instrument type!", line, veh[0].name, "", ALERT_FATAL, "p_update", 1930);
}

// The NAV receiver the following DME heads show: nav.DME_01 is a plug-in
// data reference and a received data cell, so any int may stand there; one
// outside 0 and 1 shows NAV1 and is left as it is.
static int dme_nav_radio() { return nav.DME_01 == 1 ? 1 : 0; }

void PANEL_dispatch(int t) {
  const int E = engine_count();
  if (t == 0) {
    TEXT_plot_string(-18.0f, -7.0f, veh[0].tailnum, 0.0f, 1.0f);
  } else if (in(t, 82, 86)) {
    update_dashbool(-1, gear_light_index());
  } else if (in(t, 87, 89) || t == 652) {
    update_dashbool(-1, engine_index(use_and_wrap(&s_k.starter, E)));
  } else if (dash_eng_group(t) >= 0) {
    update_dashbool(-1, engine_index(use_and_wrap(&s_k.dash_eng[dash_eng_group(t)], E)));
  } else if (t == 93) {
    update_dashbool(-1, use_and_wrap(&s_k.inverter, 2));
  } else if (dashbool_plain(t)) {
    update_dashbool(-1, 0);
  } else if (in(t, 97, 130)) {
    update_rhe(0.0f, 0.0f, ins_type);
  } else if (in(t, 131, 132) || in(t, 209, 217) || in(t, 626, 629) || in(t, 479, 498)) {
    // Handle end caps, EFIS panel backgrounds and consoles draw nothing;
    // the head-up display's elements are drawn by the 2-D overlay pass.
  } else if (in(t, 133, 141) || t == 635) {
    const int g = t == 635 ? 5 : t == 141 ? 4 : (t - 133) / 2;
    update_econs(engine_index(use_and_wrap(&s_k.econs[g], E)));
  } else if (in(t, 142, 148) || t == 659) {
    update_econs(0);
  } else if (in(t, 149, 157)) {
    update_flaps();
  } else if (in(t, 158, 165)) {
    update_trims(-1, mnw.delay_dragging);
  } else if (in(t, 166, 167)) {
    update_clock();
  } else if (in(t, 168, 171)) {
    update_timer();
  } else if (t == 172) {
    update_HM_chrono();
  } else if (in(t, 173, 174)) {
    update_audiopanel();
  } else if (in(t, 175, 176)) {
    update_markers();
  } else if (in(t, 177, 188)) {
    // Pairs of the two styles: NAV 1, NAV 2, COM 1, COM 2, NAV/COM 1, 2.
    static const int row[6][3] = {{0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    const int        p         = (t - 177) / 2;
    update_NAV_COM_ADF(row[p][0], row[p][1], row[p][2], 0, 0, (t - 177) % 2);
  } else if (in(t, 189, 192)) {
    update_NAV_COM_ADF(t <= 190 ? 2 : 3, 0, 0, 1, 0, (t - 189) % 2);
  } else if (in(t, 193, 194)) {
    update_NAV_COM_ADF(5, 0, 0, 0, 1, t - 193);
  } else if (in(t, 195, 196)) {
    update_NAV_COM_ADF(dme_nav_radio(), 0, 0, 0, 1, t - 195);
  } else if (t == 197) {
    update_NAV_COM_ADF(nav.DME_mode == 1 ? 5 : dme_nav_radio(), 0, 0, 0, 1, 0);
  } else if (in(t, 198, 199)) {
    update_NAV_COM_ADF(0, 1, 1, 1, 0, 1);
  } else if (in(t, 200, 203)) {
    update_XPNDR(0);
  } else if (in(t, 204, 206)) {
    update_GPS(0);
  } else if (in(t, 207, 208)) {
    update_FMS(1);
  } else if (t == 660) {
    update_430(s_k.garmin_430++ == 0 ? 0 : 1);
  } else if (t == 218) {
    update_EFIS_mode();
  } else if (in(t, 219, 226)) {
    update_EFIS_map();
  } else if (in(t, 227, 229)) {
    HITS_render();
  } else if (t == 230) {
    update_orb_prim();
  } else if (t == 231) {
    update_orb_horz();
  } else if (t == 232) {
    update_orb_vert();
  } else if (t == 233) {
    update_avidyne_PFD();
  } else if (t == 234) {
    update_avidyne_MFD();
  } else if (in(t, 235, 264) || t == 634) {
    update_EFIS_element();
  } else if (in(t, 265, 266) || t == 688) {
    update_ECAM();
  } else if (t == 267) {
    update_CARTER();
  } else if (in(t, 268, 272)) {
    update_ECAM_mode();
  } else if (in(t, 273, 294)) {
    update_num_eng(get_next_eng(&s_k.num_eng[(t - 273) % ENGINE_QUANTITIES]));
  } else if (in(t, 295, 360)) {
    update_eng_asi(get_next_eng(&s_k.eng_asi[(t - 295) % ENGINE_QUANTITIES]), 0);
  } else if (t == 361) {
    update_eng_asi(get_next_eng(&s_k.fuelP), 0);
  } else if (t == 362) {
    update_eng_asi(get_next_eng(&s_k.oilP), 0);
  } else if (t == 363) {
    update_eng_asi(get_next_eng(&s_k.oilT), 0);
  } else if (t == 364) {
    update_eng_asi(get_next_eng(&s_k.oilT), 0);
    update_eng_asi(get_next_eng(&s_k.oilP), 1);
  } else if (t == 365) {
    update_eng_asi(get_next_eng(&s_k.eng_asi[10]), 0);  // the CHT set
    update_eng_asi(get_next_eng(&s_k.eng_asi[9]), 1);   // the EGT set
  } else if (t == 663) {
    update_eng_asi(get_next_eng(&s_k.n1_tenth), 0);
  } else if (t == 686) {
    update_eng_asi(get_next_eng(&s_k.n2_tenth), 0);
  } else if (t == 664) {
    update_eng_asi(get_next_eng(&s_k.n1_apu), 0);
  } else if (in(t, 366, 367) || in(t, 499, 514) || t == 570) {
    update_eng_asi(0, 0);
  } else if (in(t, 368, 375)) {
    update_sqr_eng(engine_index(use_and_wrap(&s_k.sqr_eng[t - 368], E)));
  } else if (t == 631 || t == 632) {
    update_sqr_eng(use_and_wrap(&s_k.sqr_hyd[t - 631], 3));
  } else if (in(t, 645, 646)) {
    update_sqr_eng(0);
  } else if (in(t, 376, 386)) {
    update_annunciator(0);
  } else if (in(t, 387, 394) || t == 633) {
    update_annunciator(engine_index(use_and_wrap(&s_k.annunciator[t == 633 ? 8 : t - 387], E)));
  } else if (in(t, 397, 401) || t == 640) {
    update_cabin_press();
  } else if (in(t, 402, 407)) {
    update_rocket(0, -1, 2.0f * mnw.prd_FM);
  } else if (t == 408 || t == 409 || t == 411) {
    update_fuel(&s_k.fuel[t == 411 ? 2 : t - 408]);
  } else if (t == 410 || in(t, 681, 683)) {
    update_fuel(&s_k.fuel_all);
  } else if (in(t, 412, 414)) {
    update_thermo();
  } else if (in(t, 415, 478) || t == 651 || in(t, 661, 662) || in(t, 677, 680)) {
    update_otto();
  } else if (t == 656) {
    update_otto_stec();
  } else if (t == 653) {
    update_otto_console();
  } else if (in(t, 515, 516)) {
    plot_solid_0_10_vert(0.0f, 0.0f, flt[0].Mach * 100.0f, 3, 0, 1, 0);
  } else if (t == 618) {
    const float hg = nav.baro_setting_HG[ins_copi01 ? 1 : 0];
    plot_solid_0_10_vert(0.0f, 0.0f, hg * (con.metric_press ? con.hg_tomil : 100.0f), 4, 0, 1, 0);
  } else if (t == 622) {
    // Tenths of an hour, rounded to one decimal half away from zero.
    const float tenths = std::round(mnw.hobs_time / 360.0f * 10.0f) / 10.0f;
    plot_solid_0_10_vert(0.0f, 0.0f, tenths, 4, 1, 1, 0);
  } else if (in(t, 517, 519) || t == 642 || t == 655) {
    update_AOA();
  } else if (in(t, 520, 532)) {
    update_art_horiz();
  } else if (in(t, 533, 542)) {
    update_altitude();
  } else if (in(t, 543, 545)) {
    update_radalt();
  } else if (t == 546) {
    update_turn();
  } else if (t == 547) {
    update_needle();
  } else if (in(t, 548, 550)) {
    update_slip();
  } else if (in(t, 551, 553) || t == 666) {
    update_compass();
  } else if (in(t, 554, 556) || t == 665) {
    update_DG();
  } else if (in(t, 557, 569)) {
    update_HSI();
  } else if (in(t, 571, 580)) {
    update_VVI();
  } else if (in(t, 581, 588)) {
    update_VOR();
  } else if (in(t, 589, 592)) {
    update_dme_dig_disp();
  } else if (in(t, 593, 613) || in(t, 648, 650)) {
    update_RMI_ADF();
  } else if (in(t, 614, 615)) {
    update_Gmeter();
  } else if (in(t, 616, 617)) {
    update_totenergy();
  } else if (t == 619) {
    update_baro_pressdig();
  } else if (t == 620) {
    update_stormscope();
  } else if (t == 621) {
    update_stall();
  } else if (t == 623) {
    update_water_quan();
  } else if (t == 624) {
    update_suction();
  } else if (t == 625) {
    update_engine_sync();
  } else if (in(t, 667, 672)) {
    update_defs();
  } else if (t == 673) {
    update_cg();
  } else if (in(t, 684, 685)) {
    update_dig_oil(engine_index(use_and_wrap(&s_k.dig_oil[t - 684], E)));
  } else {
    bad_type(t);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] The pass
// ---------------------------------------------------------------------------

// A slot whose size or position is not a number cannot be placed: it is
// skipped, logged the first time per slot and counted afterwards.
static bool slot_placeable(int slot) {
  static bool logged[VEH_INS];
  const veh_struct& v = veh[0];
  if (std::isfinite(v.ins_size[slot]) && std::isfinite(v.ins_x[slot]) && std::isfinite(v.ins_y[slot])) return true;
  ++panel_skipped_slots;
  if (!logged[slot]) {
    logged[slot] = true;
    xer << "APP_update_panel: panel slot " << slot << " has size " << v.ins_size[slot] << " at (" << v.ins_x[slot]
        << ", " << v.ins_y[slot] << "); the slot is not drawn.\n";
    xer.flush();
  }
  return false;
}

// The texture manager answers only for slots it has made; a slot past its
// table holds no image.
static bool tex_made(int ref) { return ref >= 0 && ref < (int)tman.ref_dat.size(); }

void PANEL_set_neutral_context() {
  ins_index  = 0;
  ins_type   = -1;
  ins_size   = 1.0f;
  ins_copi01 = 0;
  ins_emer01 = 0;
  ins_esys = ins_avio = ins_ac = avio_working(0);
}

void PANEL_set_slot_context(int slot, int type) {
  const veh_struct& v   = veh[0];
  const int          spc = v.ins_specs[slot] > 3 ? 3 : v.ins_specs[slot];
  ins_index              = slot;
  ins_type               = type;
  ins_size               = v.ins_size[slot];
  ins_copi01             = spc >= 2 ? 1 : 0;
  ins_emer01             = (spc == 1 || spc == 3) ? 1 : 0;
  ins_esys = ins_avio = ins_ac = 0;

  // Each layer lit when the lights are on and this slot has a lit image.
  int* const starts[4] = {&ins_over_0_start, &ins_over_1_start, &ins_over_2_start, &ins_over_3_start};
  for (int L = 0; L < 4; ++L) {
    const int lit = OVERLAY_LIT_BASE + OVERLAY_LAYER * L;
    const bool use_lit = skyc.cockpit_lites_on() && tex_made(lit + slot) && tman.tex_vram(lit + slot) > 0;
    *starts[L] = use_lit ? lit : OVERLAY_DAY_BASE + OVERLAY_LAYER * L;
  }

  if (ins_powr[type] == 1) {
    ins_esys = esys_working(ins_emer01);
    ins_avio = avio_working(ins_emer01);
    ins_ac   = ac_working(ins_emer01);
    if (FAIL_is_failed(flt[0], FAIL_ID_PANEL_SLOT0 + slot)) ins_esys = ins_avio = ins_ac = 0;
  }

  // The sizes of all four layers, whichever the drawer binds (its own
  // ins_ref calls name those).
  for (int L = 0; L < 4; ++L) {
    const int  ref  = *starts[L] + slot;
    const bool made = tex_made(ref);
    tex_dx_vis[L]   = made ? tman.tex_dx_vis(ref) : 0.0f;
    tex_dy_vis[L]   = made ? tman.tex_dy_vis(ref) : 0.0f;
    tex_dx_tot[L]   = made ? tman.tex_dx_tot(ref) : 0.0f;
    tex_dy_tot[L]   = made ? tman.tex_dy_tot(ref) : 0.0f;
  }
}

static void hover_help() {
  const int  v       = ren.view_type_act;
  const bool no_help = v == 1516 || v == 1517 || v == 1519 || v == 1520 || v == 1521 || v == 1522 || v == 1523 ||
                       v == 1541;
  if (!msc.show_descrips || ren.mouse_look != 0) return;
  if (v != 1521 && (no_help || ren.wpn_to_track >= 0 || mnw.top_win != 0)) return;
  const float  my = mnw.my + zoom.Pscroll_pix;
  const size_t n  = stl.ins_descrip_str.size();
  for (size_t i = 0; i < n; ++i) {
    if (stl.ins_descrip_x1[i] <= mnw.mx && mnw.mx <= stl.ins_descrip_x2[i] && stl.ins_descrip_y1[i] <= my &&
        my <= stl.ins_descrip_y2[i])
      stl.help_message = stl.ins_descrip_str[i];  // the last match wins
  }
}

void APP_update_panel() {
  LEAST_trace("APP_update_panel");  // the frame's tests count the passes

  // The older panel generation has a pass of its own.
  if (veh[0].old_cus_layers) {
    OLD_ins_loop();
    return;
  }

  const float x0 = mnw.win_x, y0 = mnw.win_y;
  PANEL_reset_counters();

  // The lit tint of this pass.
  set_lit_ins(0);

  // Only the flat panel of the forward views answers the mouse.
  const int v = ren.view_type_act;
  is_3dc      = ((v == 1500 || v == 1521) && !plot_OBJ7_cock() && !plot_Tolv3D_cock()) ? 0 : 1;

  for (int slot = 0; slot < VEH_INS; ++slot) {
    // A type outside the catalogue counts as empty, as the load took it.
    const int type = coc_ins_type(slot);
    if (type == -1) continue;
    if (!slot_placeable(slot)) continue;
    PANEL_set_slot_context(slot, type);
    mnw.win_x = std::round(x0 + veh[0].ins_x[slot] + mnw.extra_sx);
    mnw.win_y = std::round(y0 + veh[0].ins_y[slot] - zoom.Pscroll_pix);
    PANEL_dispatch(type);
  }

  // The outside context: what key commands and later callers see.
  mnw.win_x = x0;
  mnw.win_y = y0;
  PANEL_set_neutral_context();

  hover_help();
}
