// The legacy HITS display, its head-up symbols and runway overlay, and the weapons camera over
// arbitrary contexts, pages, weapons and indications: plug-ins and packets write the indicated
// values, the view, the settings and the weapons' states, the aircraft file the head-up glass, so
// any float (not-a-number, infinite, huge, negative) and any int may arrive; the runways of a
// region of four airports (runways, a one-section strip, a taxiway, an empty strip) take moved
// corners. Each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a runway corner (strip byte,
// section byte, coordinate byte, float), 3 a drawer call (drawer byte, counter byte, mouse dx,
// dy floats, buttons byte). One offscreen context is made at start; the sheets have no images.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_hits.h"
#include "nav/io_apt_nav.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"

namespace {

float lh_fail_efis_f = 0.0f;
int32_t lh_fail_efis = 0;

float* lh_float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   c = (k / 32) % 8;
  switch (k % 32) {
    case 0: return &f.ind_v_kts[c % 2];
    case 1: return &f.ind_h_ft[c % 2];
    case 2: return &f.ind_vvi_fpm[c % 2];
    case 3: return &f.y_agl_mtr;
    case 4: return &f.Mach;
    case 5: return &nav.baro_setting_HG[c % 2];
    case 6: return &con.hg_tomil;
    case 7: return &ren.view_xyz[c % 3];
    case 8: return &ren.final_psi;
    case 9: return &ren.final_the;
    case 10: return &ren.final_phi;
    case 11: return &ren.FOV;
    case 12: return &ren.hud_brt;
    case 13: return &ins_size;
    case 14: return &v.HUD_ctr_x;
    case 15: return &v.HUD_ctr_y[c];
    case 16: return &v.HUD_del_x;
    case 17: return &v.HUD_del_y;
    case 18: return &mnw.extra_sx;
    case 19: return &mnw.win_x;
    case 20: return &mnw.win_y;
    case 21: return &f.ind_psi_mag[2 + c % 2];
    case 22: return &nav.hdg_hold_mag[c % 2];
    case 23: return &nav.OBS_mag[c % 6][c % 2];
    case 24: return &nav.hdef_dots[c % 6][c % 2];
    case 25: return &ren.current_alpha;
    case 26: return &zoom.Pscroll_pix;
    case 27: return &v.wpn[c].rudd_rat;
    case 28: return &v.wpn[c].elev_rat;
    default: return &lh_fail_efis_f;
  }
}

int32_t* lh_int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   w = (k / 32) % 8 * 3;  // weapons 0, 3 ... 21
  switch (k % 32) {
    case 0: return &ins_avio;
    case 1: return &ins_esys;
    case 2: return &ins_emer01;
    case 3: return &ins_copi01;
    case 4: return &stg.bom_armed;
    case 5: return &HITS_mode[(k / 32) % 2];
    case 6: return &con.metric_press;
    case 7: return &msc.show_hotspots;
    case 8: return &mnw.menu_up;
    case 9: return &ren.view_type_act;
    case 10: return &ren.night_vision_on;
    case 11: return &lh_fail_efis;
    case 12: return &v.wpn[w].type;
    case 13: return &v.wpn[w].free_flyer;
    case 14: return &v.wpn[w].action_mode;
    case 15: return &v.wpn[w + 1].type;
    case 16: return &v.wpn[w + 1].action_mode;
    case 17: return &ren.wpn_to_track;
    case 18: return &nav.HSI_sel[(k / 32) % 2];
    case 19: return &mnw.x_res_now;
    case 20: return &mnw.y_res_now;
    default: return &lh_fail_efis;
  }
}

// Four airports of the region's list: two runways each, one of them a single cross-section, a
// taxiway segment and a strip without cross-sections among them, spread over 30 nm.
void lh_region() {
  vec_apt.clear();
  vec_rwy_geo.clear();
  for (int a = 0; a < 4; ++a) {
    vec_apt_struct apt{};
    for (int r = 0; r < 3; ++r) {
      vec_rwy_geo_struct g;
      const int n = a == 1 && r == 0 ? 1 : a == 2 && r == 1 ? 0 : 3;
      for (int k = 0; k < n; ++k) {
        vec_rwy_pol_struct p{};
        const float x = -20000.0f + 12000.0f * a, z = -8000.0f * r - 1000.0f * k;
        p.xyz[0][0] = x - 22.5f, p.xyz[0][1] = 100.0f, p.xyz[0][2] = z;
        p.xyz[1][0] = x + 22.5f, p.xyz[1][1] = 100.0f, p.xyz[1][2] = z;
        g.vec_rwy_pol.push_back(p);
      }
      vec_rwy_geo.push_back(g);
      vec_rwy_struct rec{};
      rec.geo_ind  = (int32_t)vec_rwy_geo.size() - 1;
      rec.psi_true = 90.0f * r;
      std::memcpy(rec.num_str, a == 3 && r == 2 ? "xA " : "09 ", 3);
      apt.rwy.push_back(rec);
    }
    vec_apt.push_back(apt);
    apt_lcl_to_wrl[a] = a;
  }
  apt_lcl_max = 3;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  ren.FOV = 45.0f;
  lh_region();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  OLD_test_reset_hits();
  lh_region();
  for (int w = 0; w < VEH_WPN; ++w) veh[0].wpn[w] = wpn_struct{};
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(lh_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(lh_int_field)) return 0;
          break;
        case 2: {
          uint8_t strip = 0, sec = 0, coord = 0;
          float   v     = 0;
          if (!r.b(&strip) || !r.b(&sec) || !r.b(&coord) || !r.f(&v)) return 0;
          auto& S = vec_rwy_geo[strip % vec_rwy_geo.size()].vec_rwy_pol;
          if (!S.empty()) S[sec % S.size()].xyz[(coord / 3) % 2][coord % 3] = v;
          break;
        }
        default: {
          uint8_t which = 0, counter = 0, buttons = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&which) || !r.b(&counter) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons)) return 0;
          // The pass sets these within their ranges.
          ins_copi01 = ins_copi01 ? 1 : 0;
          ins_emer01 = ins_emer01 ? 1 : 0;
          flt[0].fail_stat[14] = (uint8_t)lh_fail_efis;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = buttons & 1;
          mnw.now_dragging  = (buttons >> 1) & 1;
          const float wx = mnw.win_x, wy = mnw.win_y;
          switch (which % 4) {
            case 0: ins_type = 227, OLD_update_HITS(counter % 2); break;
            case 1: ins_type = 229, OLD_update_HITS(0); break;
            case 2: OLD_plot_nrml_hud(-113, -26, 114, 154, 1); break;
            default: OLD_plot_cool_hud(1); break;
          }
          mnw.win_x = wx, mnw.win_y = wy;
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
