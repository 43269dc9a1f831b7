// The legacy panel pass over arbitrary slot tables and instrument state: the aircraft file gives
// the slot table (any type code, size, position, side and bus), the shared records (which
// plug-ins and packets write) the readings, settings and clocks, so any float (not-a-number,
// infinite, huge, negative) and any code may arrive. Each pass must end, clean, raise no alert,
// put the origin back and leave the context reset.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a slot (slot byte, type int32,
// size, x, y floats, sides byte), 3 a pass (mouse dx, dy floats from the last slot's centre,
// click byte). One offscreen context is made at start; the legacy sheets have no images.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_p_update.h"
#include "render/zoom.h"

namespace {

float* legacy_pass_float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   c = (k / 40) % 2;
  switch (k % 40) {
    case 0: return &f.ind_v_kts[c];
    case 1: return &f.alpha;
    case 2: return &f.V_msc;
    case 3: return &f.g_nrml;
    case 4: return &f.ind_slip_deg;
    case 5: return &f.ind_compass;
    case 6: return &f.vacuum[c];
    case 7: return &f.m_jettison;
    case 8: return &v.m_jettison;
    case 9: return &v.Vso_kts;
    case 10: return &v.stall_warn_aoa;
    case 11: return &v.max_press_diff;
    case 12: return &stg.cabin_alt_set_ft;
    case 13: return &stg.cabin_vvi_set_fpm;
    case 14: return &stg.max_allowable_alt_ft;
    case 15: return &stg.cabin_alt_act_ft;
    case 16: return &mnw.prd_FM;
    case 17: return &mnw.locl_time;
    case 18: return &mnw.totl_time;
    case 19: return &con.lcl_a;
    case 20: return &con.lcl_sig;
    case 21: return &zoom.Pscroll_pix;
    case 22: return &nav.asi_hold_kts_mac;
    case 23: return &f.ind_TR_roll_deg[c];
    case 24: return &f.ind_TR_hdng_deg[c];
    case 25: return &f.ind_h_ft[c];
    case 26: return &f.ind_vvi_fpm[c];
    case 27: return &mnw.win_x;
    case 28: return &mnw.win_y;
    case 29: return &con.sl_r_met;
    default: return &v.Vs_kts;
  }
}

int32_t* legacy_pass_int_field(uint8_t k) {
  const int c = (k / 16) % 2;
  switch (k % 16) {
    case 0: return &mnw.locl_date_jan1;
    case 1: return &stg.avionics;
    case 2: return &stg.inverter[c];
    case 3: return &nav.km_is_mach;
    case 4: return &flt[0].stall_warning;
    case 5: return &msc.show_hotspots;
    case 6: return &mnw.menu_up;
    case 7: return &nav.OM_lit;
    case 8: return &nav.MM_lit;
    case 9: return &nav.IM_lit;
    case 10: return &stg.battery;
    case 11: return &env.planet;
    default: return &mnw.cursor_type;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    clear_flt(0);  // the flight state's tables sized, as after a load
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    return true;
  }();
  (void)ready;
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  int       last_slot = 0;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(legacy_pass_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(legacy_pass_int_field)) return 0;
          // The planet indexes the atmosphere's tables: the reader of the settings keeps it to one
          // of the two.
          env.planet = env.planet ? 1 : 0;
          break;
        case 2: {
          uint8_t slot = 0, sides = 0;
          int32_t type = 0;
          float   s = 0, x = 0, y = 0;
          if (!r.b(&slot) || !r.i(&type) || !r.f(&s) || !r.f(&x) || !r.f(&y) || !r.b(&sides)) return 0;
          // Slots past 199 too: the pass must leave them alone.
          const int k           = slot + (slot & 1) * 100 > 299 ? 299 : slot + (slot & 1) * 100;
          veh[0].ins_type[k]    = type;
          veh[0].ins_size[k]    = s;
          veh[0].ins_x[k]       = x;
          veh[0].ins_y[k]       = y;
          veh[0].ins_specs[k]   = sides;
          last_slot             = k;
          veh[0].num_engines    = sides % 9;  // the reader holds the count to its arrays
          flt[0].fail_stat[26 + k] = (char)(sides >> 4);
          break;
        }
        default: {
          uint8_t click = 0;
          float   dx = 0, dy = 0;
          if (!r.f(&dx) || !r.f(&dy) || !r.b(&click)) return 0;
          mnw.mx = mnw.win_x + veh[0].ins_x[last_slot] + dx;
          mnw.my = mnw.win_y + veh[0].ins_y[last_slot] + dy;
          mnw.mouse_clicked = click & 1, mnw.now_dragging = (click >> 1) & 1, mnw.delay_dragging = (click >> 2) & 1;
          float wx = mnw.win_x, wy = mnw.win_y;
          OLD_ins_loop();
          // The origin comes back bit for bit (NaN as NaN) and the context is reset.
          if (std::memcmp(&wx, &mnw.win_x, 4) || std::memcmp(&wy, &mnw.win_y, 4)) __builtin_trap();
          if (ins_type != -1 || ins_size != 1.0f || ins_index != 0) __builtin_trap();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
    __builtin_trap();  // the pass raises no alert, whatever the slot table holds
  }
  return 0;
}
