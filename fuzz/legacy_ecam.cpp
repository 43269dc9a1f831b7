// The legacy ECAM (page buttons 268 to 272, displays 265, 266, 267) and the planet display (532)
// over arbitrary flight and design values, engine counts, failure states, pages and mouse
// positions: a plug-in or a packet may write any float (not-a-number, infinite, huge, negative)
// into the flight record, the page is a plain int a joystick command and a plug-in step, and the
// engine count comes from the aircraft file or a plug-in. Each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a failure state (id int32,
// state byte), 3 a drawer call (type byte, page int32, slot size float, mouse dx, dy floats,
// buttons byte). One offscreen context is made at start; the sheets and the silhouette have no
// images.

#include <cstddef>
#include <cstdint>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_ecam.h"
#include "render/skycons.h"

namespace {

float* le_float_field(uint8_t k) {
  flt_struct&      f = flt[0];
  veh_struct&      v = veh[0];
  const int        c = (k / 64) % 2;
  flt_engn_struct& e = f.engn[(size_t)((k / 32) % 8)];
  switch (k % 44) {
    case 0: return &f.m_fuel[c];
    case 1: return &f.m_fuel[2];
    case 2: return &f.m_total;
    case 3: return &f.V_msc;
    case 4: return &f.AV_msc;
    case 5: return &f.slat_rat;
    case 6: return &f.fla1_rat;
    case 7: return &f.handle_rat_req;
    case 8: return &f.sbrk_rat;
    case 9: return &f.FC_roll;
    case 10: return &f.FC_hdng;
    case 11: return &f.FC_ptch;
    case 12: return &f.hyd_press[c];
    case 13: return &f.rotr_trim;
    case 14: return &f.alpha;
    case 15: return &f.psi;
    case 16: return &e.FF_kgs;
    case 17: return &e.N1;
    case 18: return &e.tacrad_ENGN;
    case 19: return &e.tacrad_PROP;
    case 20: return &e.OILP;
    case 21: return &e.bat_amp;
    case 22: return &e.thrust;
    case 23: return &e.cyclic_elev_blad_alph;
    case 24: return &e.cyclic_ailn_blad_alph;
    case 25: return &e.pitch_deg_use;
    case 26: return &e.cyclic_elev_command;
    case 27: return &e.vert_disc_vector;
    case 28: return &e.cyclic_ailn_command;
    case 29: return &e.TRQ_nm;
    case 30: return &e.MPR;
    case 31: return &e.OILT;
    case 32: return &e.prop_eff;
    case 33: return &e.vert_nace_vector;
    case 34: return &e.power;
    case 35: return &v.max_OILP;
    case 36: return &v.wing[(size_t)((k / 32) % 8)].semilen_SEG;
    case 37: return &con.kgstolbs;
    case 38: return &con.msctokts;
    case 39: return &con.rsctorpm;
    case 40: return &ren.current_alpha;
    case 41: return &col_rgb[8][c];
    case 42: return &r_manual_lighting;
    default: return &mnw.win_y;
  }
}

int32_t* le_int_field(uint8_t k) {
  veh_struct& v = veh[0];
  switch (k % 14) {
    case 0: return &v.num_engines;
    case 1: return &v.engn[(size_t)((k / 16) % 8)].engn_type;
    case 2: return &v.skid_EQ;
    case 3: return &v.hydraulic_sys;
    case 4: return &v.slat_EQ;
    case 5: return &v.flap_EQ;
    case 6: return &v.sbrk_EQ;
    case 7: return &stg.RAT_on;
    case 8: return &ins_esys;
    case 9: return &mnw.menu_up;
    case 10: return &msc.show_hotspots;
    case 11: return &ren.night_vision_on;
    case 12: return &skyc.cockpit_lites_on_priv;
    default: return &nav.mode_ecam;
  }
}

// The types the pass hands these drawers, and neighbours the display ignores.
constexpr int LE_TYPES[] = {265, 266, 267, 268, 269, 270, 271, 272, 532, 264, 273};
constexpr int LE_N_TYPES = sizeof(LE_TYPES) / sizeof(LE_TYPES[0]);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  clear_flt(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(le_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(le_int_field)) return 0;
          break;
        case 2: {
          int32_t id = 0;
          uint8_t st = 0;
          if (!r.i(&id) || !r.b(&st)) return 0;
          flt[0].fail_stat[(uint32_t)id % FLT_FAIL_IDS] = st;
          break;
        }
        default: {
          uint8_t k = 0, buttons = 0;
          int32_t page = 0;
          float   s = 1, dx = 0, dy = 0;
          if (!r.b(&k) || !r.i(&page) || !r.f(&s) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons)) return 0;
          // The glyphs take their enlarged width as an int: the primitives' own target covers
          // their sizes. Here up to 64, and zero and not-a-number through the drawers.
          ins_size = s > 64.0f || s < -64.0f ? 64.0f : s;
          ins_type = LE_TYPES[k % LE_N_TYPES];
          nav.mode_ecam = page;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = buttons & 1;
          if (ins_type == 532) OLD_update_planet();
          else {
            OLD_update_ECAM_mode();
            OLD_update_ECAM_display();
          }
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
