// The legacy engine and airspeed gauges, switches and annunciators over
// arbitrary design limits, custom scales, indications, switch states,
// instrument scales (up to 64), commands and instances: the aircraft file gives the
// limits and custom scales, plug-ins and packets may write the indications
// and the settings record, and a command or an unwrapped counter may hand
// over any instance, so any float (not-a-number, infinite, huge, negative)
// or int may arrive. Each drawer must end, and clean; a type without a
// scale ends in the fatal alert, which throws here.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a gauge (type byte, engine int32), 3 a switch (command
// int32, instance int32, mouse dx, dy floats, buttons byte), 4 an
// annunciator (type byte, engine int32, mouse dx, dy floats, buttons
// byte). One offscreen context is made at start; the sheets have no
// images.

#include <cstddef>
#include <cstdint>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_eng_asi.h"
#include "legacy_panel/OLD_switches.h"
#include "render/skycons.h"

namespace {

float* lg_float_field(uint8_t k) {
  veh_struct&      v = veh[0];
  flt_struct&      f = flt[0];
  const int        c = (k / 64) % 4;
  const int        s = (k / 32) % 12;  // a custom-scale kind 0 to 11
  flt_engn_struct& e = f.engn[(size_t)(c * 2 + (k & 1))];
  switch (k % 48) {
    case 0: return &v.cus_rnd_lo_val[s];
    case 1: return &v.cus_rnd_hi_val[s];
    case 2: return &v.cus_rnd_lo_ang[s];
    case 3: return &v.cus_rnd_hi_ang[s];
    case 4: return &v.cus_doub_val[s];
    case 5: return &v.Vso_kts;
    case 6: return &v.Vs_kts;
    case 7: return &v.Vfe_kts;
    case 8: return &v.Vno_kts;
    case 9: return &v.Vne_kts;
    case 10: return &v.Vmca_kts;
    case 11: return &v.Vyse_kts;
    case 12: return &v.Mmo;
    case 13: return &v.RSC_redline_ENGN;
    case 14: return &v.RSC_redline_PROP;
    case 15: return &v.RSC_mingreen_ENGN;
    case 16: return &v.RSC_maxgreen_ENGN;
    case 17: return &v.RSC_mingreen_PROP;
    case 18: return &v.RSC_maxgreen_PROP;
    case 19: return &v.MP_max;
    case 20: return &v.thrust_max;
    case 21: return &v.face_jet;
    case 22: return &v.max_ITT;
    case 23: return &v.SFC_max[c];
    case 24: return &v.power_max;
    case 25: return &v.rock_max_opt;
    case 26: return &v.burner_inc;
    case 27: return &v.trq_max_eng;
    case 28: return &v.engn[(size_t)c].prop_gear_rat;
    case 29: return &v.gear[(size_t)(k % 10)].dep_rat;
    case 30: return &e.tacrad_PROP;
    case 31: return &e.tacrad_ENGN;
    case 32: return &e.N1;
    case 33: return &e.MPR;
    case 34: return &e.EPR;
    case 35: return &e.TRQ_nm;
    case 36: return &e.FF_kgs;
    case 37: return &e.ITT;
    case 38: return &f.ind_v_kts[c % 2];
    case 39: return &f.ind_vvi_fpm[c % 2];
    case 40: return &f.Mach;
    case 41: return &con.lcl_sig;
    case 42: return &con.lcl_a;
    case 43: return &mnw.totl_time;
    case 44: return &mnw.prd_FM;
    case 45: return &stg.start_time[c];
    case 46: return &ins_size;
    default: return &con.sl_P_pas;
  }
}

int32_t* lg_int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   c = (k / 32) % 8;
  const int   s = (k / 16) % 12;
  switch (k % 24) {
    case 0: return &v.cus_rnd_use[s];
    case 1: return &v.cus_non_lin[s];
    case 2: return &v.cus_rnd_mirror[s];
    case 3: return &v.num_engines;
    case 4: return &v.num_thrustpoints;
    case 5: return &v.engn[(size_t)c].prop_type;
    case 6: return &v.engn[(size_t)c].engn_type;
    case 7: return &v.vect_EQ;
    case 8: return &ren.view_bmp_avail[0];
    case 9: return &ins_esys;
    case 10: return &ins_emer01;
    case 11: return &flt[0].gear_handle;
    case 12: return &flt[0].engn[(size_t)c].ignition;
    case 13: return &stg.bleed_air_mode;
    case 14: return &stg.ann_code[(k / 8) % 19];
    case 15: return &stg.fuel_pump[c];
    case 16: return &stg.inverter[c % 2];
    case 17: return &mnw.menu_up;
    case 18: return &msc.show_hotspots;
    case 19: return &stg.master_caution_working;
    case 20: return &skyc.cockpit_lites_on_priv;
    case 21: return &ren.trans_panel;
    default: return &mnw.delay_dragging;
  }
}

// The gauge types the legacy pass and instruments hand over, and a few
// neighbours that have no scale.
constexpr int LG_TYPES[] = {284, 285, 286, 287, 288, 289, 290, 291, 292, 295, 296, 297, 298, 299, 300, 301, 302,
                            303, 306, 307, 308, 309, 310, 311, 312, 313, 314, 317, 318, 319, 320, 321, 322, 323,
                            324, 325, 366, 367, 499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511,
                            513, 515, 516, 570, 0, 512, 688};
constexpr int LG_N_TYPES = sizeof(LG_TYPES) / sizeof(LG_TYPES[0]);

void lg_mouse(FuzzBytes& r, bool* ok) {
  float   dx = 0, dy = 0;
  uint8_t b  = 0;
  *ok        = r.f(&dx) && r.f(&dy) && r.b(&b);
  mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
  mnw.mouse_clicked = b & 1, mnw.now_dragging = (b >> 1) & 1, mnw.delay_dragging = (b >> 2) & 1;
}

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
      switch (op % 5) {
        case 0:
          if (!r.set_float(lg_float_field)) return 0;
          // The glyph drawer takes the scale's glyph width as an int: the
          // primitives' own target covers its sizes. Here up to 64, and
          // zero and NaN (which the glyphs ignore) through the gauges.
          if (ins_size > 64.0f || ins_size < -64.0f) ins_size = 64.0f;
          break;
        case 1:
          if (!r.set_int(lg_int_field)) return 0;
          break;
        case 2: {
          uint8_t k = 0;
          int32_t e = 0;
          if (!r.b(&k) || !r.i(&e)) return 0;
          ins_type = LG_TYPES[k % LG_N_TYPES];
          OLD_update_eng_asi(ins_type, 0, 0, e, 0);
          break;
        }
        case 3: {
          int32_t cmd = 0, n = 0;
          bool    ok  = false;
          if (!r.i(&cmd) || !r.i(&n)) return 0;
          lg_mouse(r, &ok);
          if (!ok) return 0;
          // Most commands the panel pass's own; the rest any type at all.
          if (cmd >= 0 && cmd < 1 << 20) ins_type = 82 + cmd % 316, cmd = OLD_DASH_PANEL_PASS;
          OLD_update_dashbool(cmd, n);
          break;
        }
        default: {
          uint8_t k = 0;
          int32_t e = 0;
          bool    ok = false;
          if (!r.b(&k) || !r.i(&e)) return 0;
          lg_mouse(r, &ok);
          if (!ok) return 0;
          ins_type = 370 + k % 30;
          OLD_update_annunciator(e);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
