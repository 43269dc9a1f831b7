// The glass display elements, the ECAM pages and keys and the rotorcraft
// display over arbitrary indications: the shared records (which plug-ins,
// packets and the aircraft file write) bring the speeds, distances, clock,
// selectors, counts and the page, so any float (not-a-number, infinite,
// huge, negative) and any int may arrive. Each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a drawer call (type byte picking one of the types, mouse
// dx, dy floats, click byte), 3 one rotorcraft row (dig, dec bytes as
// signed, value float). One offscreen context is made at start; the layers
// have no images.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "avionics/p_EFIS.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "fuzz_support.h"
#include "panel/p_update.h"

namespace {
// Every type these drawers take (the horizons and vertical-speed displays
// they hand over to are the six-pack target's).
constexpr int TYPES[] = {235, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256,
                         257, 258, 259, 260, 261, 262, 263, 264, 634, 265, 266, 688, 267, 268, 269, 270, 271, 272};
constexpr int N_TYPES = sizeof(TYPES) / sizeof(TYPES[0]);

float* float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   c = (k / 48) % 2;  // side, tank, engine or system 0 or 1
  const int   e = c;
  switch (k % 48) {
    case 0: return &f.ind_v_kts[c];
    case 1: return &f.ind_h_ft[c];
    case 2: return &f.ind_vvi_fpm[c];
    case 3: return &f.ind_psi_mag[2 + c];
    case 4: return &f.Mach;
    case 5: return &f.AV_msc;
    case 6: return &f.V_msc;
    case 7: return &f.vx;
    case 8: return &f.vz;
    case 9: return &f.psi;
    case 10: return &wind.final_dir_true;
    case 11: return &wind.final_spd_msc;
    case 12: return &env.mag_var;
    case 13: return &nav.OBS_mag[c][0];
    case 14: return &nav.baro_setting_HG[c];
    case 15: return &nav.radalt_bug_ft;
    case 16: return &nav.dme_dist_nm[c ? 4 : 0];
    case 17: return &nav.hdef_dots[c ? 4 : 0][0];
    case 18: return &nav.vdef_dots[c ? 4 : 0][0];
    case 19: return &mnw.zulu_time;
    case 20: return &mnw.totl_time;
    case 21: return &f.handle_rat_act;
    case 22: return &f.handle_rat_req;
    case 23: return &f.fla1_rat;
    case 24: return &v.fla1_dn[c * 9];
    case 25: return &v.cus_rnd_lo_val[2];
    case 26: return &v.cus_rnd_hi_val[2];
    case 27: return &f.m_fuel[c];
    case 28: return &f.m_total;
    case 29: return &f.engn[(size_t)e].FF_kgs;
    case 30: return &f.engn[(size_t)e].N1;
    case 31: return &f.FC_roll;
    case 32: return &f.FC_ptch;
    case 33: return &f.hyd_press[c];
    case 34: return &f.sbrk_rat;
    case 35: return &f.engn[(size_t)e].tacrad_PROP;
    case 36: return &f.engn[(size_t)e].tacrad_ENGN;
    case 37: return &f.engn[(size_t)e].pitch_deg_use;
    case 38: return &f.engn[(size_t)e].cyclic_elev_blad_alph;
    case 39: return &f.engn[(size_t)e].OILP;
    case 40: return &f.engn[(size_t)e].thrust;
    case 41: return &f.rotr_trim;
    case 42: return &stg.warning_suppress_timeout;
    case 43: return &tex_dx_vis[c * 3];
    case 44: return &tex_dy_vis[c * 2];
    case 45: return &ins_size;
    case 46: return &con.planet_rad;
    default: return &f.engn[(size_t)e].power;
  }
}

int32_t* int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   c = (k / 24) % 2;
  switch (k % 24) {
    case 0: return &nav.mode_ecam;
    case 1: return &v.asi_is_kts;
    case 2: return &v.flap_detents;
    case 3: return &v.num_tanks;
    case 4: return &v.num_engines;
    case 5: return &v.skid_EQ;
    case 6: return &v.hydraulic_sys;
    case 7: return &v.slat_EQ;
    case 8: return &v.flap_EQ;
    case 9: return &nav.EFIS_1_sel[c];
    case 10: return &nav.EFIS_2_sel[c];
    case 11: return &nav.HSI_sel[c];
    case 12: return &nav.nav_type[c];
    case 13: return &nav.has_dme[c];
    case 14: return &nav.map_mode;
    case 15: return &nav.gps_type;
    case 16: return &ins_emer01;
    case 17: return &ins_copi01;
    case 18: return &ins_avio;
    case 19: return &ins_esys;
    case 20: return &flt[0].gear_handle;
    case 21: return &mnw.puff05;
    case 22: return &con.metric_press;
    default: return &stg.RAT_on;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  // The flight state's engines, as a flight start sizes them; the drawers
  // read the first two.
  flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  ins_avio = ins_esys = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(int_field)) return 0;
          break;
        case 2: {
          uint8_t k = 0, click = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&click)) return 0;
          ins_type   = TYPES[k % N_TYPES];
          // The pass gives these as flags.
          ins_emer01 = ins_emer01 ? 1 : 0, ins_copi01 = ins_copi01 ? 1 : 0;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = click & 1;
          const float wx = mnw.win_x, wy = mnw.win_y;
          const int   t  = ins_type;
          if (t >= 268 && t <= 272) update_ECAM_mode();
          else if (t == 265 || t == 266 || t == 688) update_ECAM();
          else if (t == 267) update_CARTER();
          else update_EFIS_element();
          if (mnw.win_x != wx || mnw.win_y != wy) std::abort();  // the window origin comes back
          break;
        }
        default: {
          uint8_t dig = 0, dec = 0;
          float   v   = 0;
          if (!r.b(&dig) || !r.b(&dec) || !r.f(&v)) return 0;
          ins_type = 267;
          plot_CC_ecam(-70, 40, "Rotor RPM", v, (int8_t)dig, (int8_t)dec);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
