// The weight, failure, aircraft-start, sound and rendering screens over
// arbitrary aircraft records: the design comes from an aircraft file and the
// loading from situations, preference files and network peers, so counts may
// stand anywhere (their clamps included), masses at zero or not-a-number and
// engine kinds outside the known ones.
// Input: a screen byte (6, 7, 8, 10 or 11 by its value mod 5), a tab byte, a
// flags byte (bit 0 mouse held, bit 1 clicked), the mouse x and y, then
// 'int' pairs of a field number and an int32 until a byte 255, then 'set'
// pairs of a field number and a float to the end. One offscreen context is
// made at start; the aircraft's records are sized once, as a first clear
// leaves them.

#include <cstddef>
#include <cstdint>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_veh.h"
#include "fuzz_support.h"
#include "screens/WINDOWS.h"

namespace {

int32_t* option_screens_int(uint8_t k) {
  static int32_t sink;
  veh_struct& v = veh[0];
  switch (k % 20) {
    case 0: return &v.num_tanks;
    case 1: return &v.num_engines;
    case 2: return &stg.wgtW_tab;
    case 3: return &stg.relW_tab;
    default:
      if (k % 20 < 12) return &v.engn[(size_t)(k % 20 - 4)].engn_type;  // engines 0-7
      return &v.ins_type[(k / 20) % VEH_INS];
  }
  return &sink;
}

float* option_screens_float(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  switch (k % 28) {
    case 0: return &v.m_empty;
    case 1: return &v.m_max;
    case 2: return &v.m_fuel_tot;
    case 3: return &v.tank_rat[0];
    case 4: return &v.tank_rat[1];
    case 5: return &v.tank_rat[2];
    case 6: return &v.m_jettison;
    case 7: return &v.jato_thrust;
    case 8: return &v.jato_dur;
    case 9: return &v.jato_sfc;
    case 10: return &v.SFC_max[(k / 28) % VEH_ENGN];
    case 11: return &v.power_max;
    case 12: return &v.thrust_max;
    case 13: return &v.rock_max_opt;
    case 14: return &v.burner_inc;
    case 15: return &v.cgZ_fwd;
    case 16: return &v.cgZ_aft;
    case 17: return &v.average_mac_acf;
    case 18: return &f.m_fuel[0];
    case 19: return &f.m_fuel[1];
    case 20: return &f.m_fuel[2];
    case 21: return &f.m_fixed;
    case 22: return &f.m_jettison;
    case 23: return &f.cgz_ref_to_default;
    case 24: return &v.m_shift;
    case 25: return &v.jato_theta;
    case 26: return &f.ind_v_kts[0];
    default: return &mnw.real_time;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_screen_context();
  clear_acf(0);
  clear_flt(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   screen = 0, tab = 0, flags = 0;
  float     mx = 0, my = 0;
  if (!r.b(&screen) || !r.b(&tab) || !r.b(&flags) || !r.f(&mx) || !r.f(&my)) return 0;
  clear_acf(0);
  clear_flt(0);
  mnw.mx            = mx;
  mnw.my            = my;
  mnw.now_dragging  = flags & 1;
  mnw.mouse_clicked = 0;  // a click may open a file dialog, which waits for a person
  stg.wgtW_tab = stg.relW_tab = tab;
  while (r.n > 0 && r.p[0] != 255)
    if (!r.set_int(option_screens_int)) break;
  if (r.n > 0) r.p++, r.n--;
  while (r.n > 0)
    if (!r.set_float(option_screens_float)) break;

  static void (*const kScreens[5])() = {manage_wgt, manage_rel, manage_acf, manage_snd, manage_ren};
  try {
    kScreens[screen % 5]();
  } catch (const FuzzAlert&) {
  }
  return 0;
}
