// The synthetic-vision, camera and orbiter entry displays over arbitrary
// destinations, runway lists, weapon records and flight values: the GPS
// destination's kind and index, the airports' runways and their geometry
// (the airport reader and the region load fill them), the weapon records
// (the weapon files and plug-ins) and the flight record (plug-ins and
// packets write any float: not-a-number, infinite, huge, negative). Each
// drawer and the region test must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 an airport (runway count byte, then per runway lat, lon,
// heading, length floats and a geometry index int32; the last airport's
// geometry gets as many pieces as the count), 3 a weapon (slot byte, type,
// free_flyer, action_mode int32s, x, y, z floats), 4 the distance to go
// (float), 5 a drawer call (type byte picking 227 to 232, mouse dx, dy
// floats, held byte), 6 the region test (int32 local index).

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "avionics/p_orbiter.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_synvis.h"
#include "scenery/fin_scn.h"

namespace {
float* synv_float_field(uint8_t k) {
  flt_struct& f = flt[0];
  const int   c = (k / 32) % 2;
  switch (k % 32) {
    case 0: return &f.alpha;
    case 1: return &f.V_msc;
    case 2: return &f.ind_v_kts[c];
    case 3: return &f.ind_vvi_fpm[c];
    case 4: return &f.ind_h_ft[c];
    case 5: return &f.g_axil;
    case 6: return &f.g_nrml;
    case 7: return &f.vx;
    case 8: return &f.vz;
    case 9: return &f.ax;
    case 10: return &f.az;
    case 11: return &f.sin_psi;
    case 12: return &f.cos_psi;
    case 13: return &f.psi;
    case 14: return &f.the;
    case 15: return &f.phi;
    case 16: return &f.Qstatic;
    case 17: return &mnw.prd_FM;
    case 18: return &mnw.totl_time;
    case 19: return &atm.vis_sky;
    case 20: return &ren.ins_brt;
    case 21: return &nav.act_crs_mag[NAV_GPS];
    case 22: return &env.mag_var;
    case 23: return &ins_size;
    case 24: return &ren.view_xyz[c];
    case 25: return &r_manual_lighting;
    case 26: return &tex_dx_vis[3];
    case 27: return &con.nmtomtrs;
    default: return &g_manual_lighting;
  }
}
void synv_double_field(uint8_t k, float v) {
  switch (k % 3) {
    case 0: flt[0].dob_x = v; break;
    case 1: flt[0].dob_y = v; break;
    default: flt[0].dob_z = v; break;
  }
}
int32_t* synv_int_field(uint8_t k) {
  switch (k % 11) {
    case 0: return &nav.gps_type;
    case 1: return &nav.gps_use_index;
    case 2: return &ins_avio;
    case 3: return &ins_emer01;
    case 4: return &ins_copi01;
    case 5: return &mnw.first_miss_cycle;
    case 6: return &stg.bom_armed;
    case 7: return &mnw.now_dragging;
    case 8: return &ren.night_vision_on;
    case 9: return &apt_lcl_to_wrl[(k / 11) % 8];
    default: return &mnw.menu_up;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  vec_apt.clear(), vec_nav.clear(), vec_rwy_geo.clear();
  veh[0].wpn.assign(VEH_WPN, wpn_struct{});
  ORB_test_reset();
  try {
    while (r.b(&op)) {
      switch (op % 7) {
        case 0: {
          uint8_t k = 0;
          float   v = 0;
          if (!r.b(&k) || !r.f(&v)) return 0;
          if (k >= 250) synv_double_field(k, v);
          else *synv_float_field(k) = v;
          break;
        }
        case 1: {
          uint8_t k = 0;
          int32_t v = 0;
          if (!r.b(&k) || !r.i(&v)) return 0;
          *synv_int_field(k) = v;
          break;
        }
        case 2: {
          uint8_t n = 0;
          if (!r.b(&n) || vec_apt.size() >= 8) return 0;
          vec_apt_struct a{};
          vec_rwy_geo_struct g;
          for (int i = 0; i < n % 10; ++i) {
            vec_rwy_struct w{};
            if (!r.f(&w.lat) || !r.f(&w.lon) || !r.f(&w.psi_true) || !r.f(&w.len) || !r.i(&w.geo_ind)) return 0;
            a.rwy.push_back(w);
            vec_rwy_pol_struct p{};
            p.xyz[0][0] = w.lat, p.xyz[0][2] = w.lon, p.xyz[1][0] = w.psi_true, p.xyz[1][2] = w.len;
            g.vec_rwy_pol.push_back(p);
          }
          a.ele_mtrs = n * 10.0f;
          vec_apt.push_back(a);
          vec_rwy_geo.push_back(g);
          vec_nav_struct nv{};
          nv.lat = a.rwy.empty() ? 0.0f : a.rwy[0].lat, nv.lon = a.rwy.empty() ? 0.0f : a.rwy[0].lon;
          vec_nav.push_back(nv);
          break;
        }
        case 3: {
          uint8_t s = 0;
          int32_t type = 0, ff = 0, am = 0;
          float   x = 0, y = 0, z = 0;
          if (!r.b(&s) || !r.i(&type) || !r.i(&ff) || !r.i(&am) || !r.f(&x) || !r.f(&y) || !r.f(&z)) return 0;
          wpn_struct& w = veh[0].wpn[s % VEH_WPN];
          w.type = type, w.free_flyer = ff, w.action_mode = am, w.x = x, w.y = y, w.z = z;
          w.psi_wrl = x, w.the_wrl = y, w.phi_wrl = z;
          break;
        }
        case 4: {
          float d = 0;
          if (!r.f(&d)) return 0;
          ORB_test_reset(d);
          break;
        }
        case 5: {
          uint8_t k = 0, held = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&held)) return 0;
          ins_type = 227 + k % 6;
          ins_emer01 = ins_emer01 ? 1 : 0;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.now_dragging = held & 1;
          switch (ins_type) {
            case 230: update_orb_prim(); break;
            case 231: update_orb_horz(); break;
            case 232: update_orb_vert(); break;
            default: HITS_render(); break;
          }
          break;
        }
        default: {
          int32_t i = 0;
          if (!r.i(&i)) return 0;
          (void)HITS_in_region(i);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
