// The head-up display over arbitrary indications, geometry and runways: the
// flight, navigation and aircraft records (which plug-ins, packets and the
// aircraft file write), the wind, the view and the region's runway
// geometry, so any float (not-a-number, infinite, huge, negative) and any
// index may arrive. Both entries must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a runway (runway byte, airport type byte, designator
// byte, geometry index int32, heading float, six point floats, sections
// byte), 3 a slot drawn (slot byte), 4 the guidance boxes drawn. One
// offscreen context is made at start; twenty slots hold the display's
// types 479 to 498.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "avionics/p_hud.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "panel/p_tapes.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"

namespace {

constexpr int HUD_FUZZ_SLOTS = 20;

float* hud_float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   c = (k / 48) % 4;
  switch (k % 48) {
    case 0: return &f.ind_the_deg[c];
    case 1: return &f.ind_phi_deg[c];
    case 2: return &f.ind_psi_mag[c];
    case 3: return &f.sin_phi;
    case 4: return &f.cos_phi;
    case 5: return &f.alpha;
    case 6: return &f.AV_msc;
    case 7: return &f.vx_acf_axis;
    case 8: return &f.vy_acf_axis;
    case 9: return &f.vz_acf_axis;
    case 10: return &f.ind_slip_deg;
    case 11: return &f.ind_v_kts[c % 2];
    case 12: return &f.ind_h_ft[c % 2];
    case 13: return &f.vx;
    case 14: return &f.vz;
    case 15: return &f.Mach;
    case 16: return &f.y_agl_mtr;
    case 17: return &f.ind_vvi_fpm[c % 2];
    case 18: return &f.psi;
    case 19: return &v.HUD_ctr_x;
    case 20: return &v.HUD_ctr_y[c];
    case 21: return &v.HUD_del_x;
    case 22: return &v.HUD_del_y;
    case 23: return &v.stall_warn_aoa;
    case 24: return &v.ins_x[c];
    case 25: return &v.ins_y[c];
    case 26: return &v.ins_size[c];
    case 27: return &nav.hdef_dots[c == 3 ? 4 : c][c % 2];
    case 28: return &nav.vdef_dots[c == 3 ? 4 : c][c % 2];
    case 29: return &nav.baro_setting_HG[c % 2];
    case 30: return &nav.radalt_bug_ft;
    case 31: return &wind.final_spd_msc;
    case 32: return &wind.final_dir_true;
    case 33: return &ren.FOV;
    case 34: return &ren.hud_brt;
    case 35: return &ren.view_xyz[c % 3];
    case 36: return &ren.final_psi;
    case 37: return &ren.current_alpha;
    case 38: return &zoom.Pact_lookdown;
    case 39: return &zoom.Pscroll_pix;
    case 40: return &mnw.prd_FM;
    case 41: return &mnw.extra_sx;
    case 42: return &mnw.xy_scale_coc;
    case 43: return &cus_dat_1[480];
    case 44: return &cus_dat_2[480];
    case 45: return &cus_dat_3[480];
    case 46: return &cus_dat_4[480];
    default: return &scale_scroll[12 + c % 2];
  }
}

int32_t* hud_int_field(uint8_t k) {
  const int c = (k / 16) % 4;
  switch (k % 16) {
    case 0: return &nav.HSI_sel[c % 2];
    case 1: return &nav.nav_type[c];
    case 2: return &nav.OM_lit;
    case 3: return &veh[0].asi_is_kts;
    case 4: return &stg.HUD_on;
    case 5: return &ren.view_type_act;
    case 6: return &nav.MM_lit;
    case 7: return &con.metric_press;
    case 8: return &apt_lcl_max;
    case 9: return &apt_lcl_to_wrl[c % 2];
    case 10: return &veh[0].ins_type[c];
    case 11: return &ren.night_vision_on;
    case 12: return &ren.wpn_to_track;
    case 13: return &stg.avionics;
    case 14: return &big_tic_scroll[12 + c % 2];
    default: return &num_mod_scroll[12 + c % 2];
  }
}

// The display's slots, two airports of two runways and their geometry.
void hud_fuzz_reset() {
  for (int s = 0; s < HUD_FUZZ_SLOTS; ++s) {
    veh[0].ins_type[s] = 479 + s;
    veh[0].ins_x[s]    = 512.0f + 10.0f * s;
    veh[0].ins_y[s]    = 400.0f;
    veh[0].ins_size[s] = 1.0f;
    veh[0].ins_specs[s] = 0;
  }
  veh[0].HUD_ctr_x = 512.0f;
  for (float& y : veh[0].HUD_ctr_y) y = 400.0f;
  veh[0].HUD_del_x = 200.0f, veh[0].HUD_del_y = 100.0f;
  ren.FOV = 60.0f, ren.hud_brt = 1.0f, ren.current_alpha = 1.0f, ren.view_type_act = 1525;
  ren.wpn_to_track = -1;
  stg.HUD_on = 1;
  mnw.x_res_now = 64, mnw.y_res_now = 64, mnw.prd_FM = 0.02f;
  vec_apt.assign(2, vec_apt_struct{});
  vec_rwy_geo.assign(3, vec_rwy_geo_struct{});
  for (int a = 0; a < 2; ++a) {
    vec_apt[(size_t)a].apt_type = 1;
    vec_apt[(size_t)a].rwy.assign(2, vec_rwy_struct{});
    for (int r = 0; r < 2; ++r) vec_apt[(size_t)a].rwy[(size_t)r].geo_ind = (a + r) % 3;
    apt_lcl_to_wrl[a] = a;
  }
  for (vec_rwy_geo_struct& g : vec_rwy_geo) g.vec_rwy_pol.assign(2, vec_rwy_pol_struct{});
  apt_lcl_max = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  hud_fuzz_reset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hud_fuzz_reset();
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 5) {
        case 0:
          if (!r.set_float(hud_float_field)) return 0;
          break;
        case 1: {
          uint8_t k = 0;
          int32_t v = 0;
          if (!r.b(&k) || !r.i(&v)) return 0;
          if (k % 16 == 6) veh[0].ins_specs[(k / 16) % 4] = (uint8_t)v;  // the slots' sides
          *hud_int_field(k) = v;
          break;
        }
        case 2: {
          uint8_t which = 0, type = 0, name = 0, sections = 0;
          int32_t geo = 0;
          float   psi = 0, p[6];
          if (!r.b(&which) || !r.b(&type) || !r.b(&name) || !r.i(&geo) || !r.f(&psi)) return 0;
          for (float& q : p)
            if (!r.f(&q)) return 0;
          if (!r.b(&sections)) return 0;
          vec_apt_struct& a = vec_apt[which % 2];
          vec_rwy_struct& w = a.rwy[(which >> 1) % 2];
          a.apt_type        = type;
          w.num_str[0]      = (char)name;
          w.geo_ind         = geo;
          w.psi_true        = psi;
          std::vector<vec_rwy_pol_struct>& pol = vec_rwy_geo[(which >> 2) % 3].vec_rwy_pol;
          pol.assign(sections % 4, vec_rwy_pol_struct{});
          if (!pol.empty()) {
            for (int k = 0; k < 3; ++k) pol.front().xyz[0][k] = p[k], pol.back().xyz[1][k] = p[3 + k];
          }
          break;
        }
        case 3: {
          uint8_t slot = 0;
          if (!r.b(&slot)) return 0;
          HUD_reg_plot(slot % (HUD_FUZZ_SLOTS + 1) - (slot >> 7));  // now and then a slot outside the panel
          break;
        }
        default: HUD_HOOPS_plot(); break;
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
