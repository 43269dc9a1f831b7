// The legacy orbiter displays (primary, horizontal-situation and vertical-situation) and the
// distance axis of the vertical display over arbitrary flight states, destinations and kept
// state: plug-ins and packets write the flight record, the GPS destination (any kind, any index)
// and its identifier, the navigation lists come from files, and the displays' own statics carry
// whatever the last frame left, so any float (not-a-number, infinite, huge, negative), any index
// and any page may arrive. Each call must end, and clean.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a drawer call (display byte,
// side byte), 3 the distance axis (page int32, distance float). One offscreen context is made at
// start; the sheets have no images. The airport list holds one airport with 0 to 8 runways (an
// integer field) and one with neither runway nor start; the navaid list one aid.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_orbiter.h"
#include "nav/io_apt_nav.h"

namespace {

float lo_dob[3] = {0, 0, 0};  // the double position goes through floats
float lo_rwy[4] = {34.1f, -117.2f, 58, 3000};  // lat, lon, heading, length of every runway
float lo_ele    = 350;
float lo_nav[3] = {34.0f, -117.0f, 400};  // lat, lon, elevation of the aid

float* lo_float_field(uint8_t k) {
  flt_struct&    f = flt[0];
  OldOrbStatics& s = OLD_orb_statics();
  const int      c = (k / 64) % 2;  // side or bus
  const int      i = (k / 64) % 4;
  switch (k % 64) {
    case 0: return &f.alpha;
    case 1: return &f.V_msc;
    case 2: return &f.ind_v_kts[c];
    case 3: return &f.ind_vvi_fpm[c];
    case 4: return &f.ind_h_ft[c];
    case 5: return &f.g_axil;
    case 6: return &f.g_nrml;
    case 7: return &f.Mach;
    case 8: return &f.ax;
    case 9: return &f.az;
    case 10: return &f.vx;
    case 11: return &f.vz;
    case 12: return &lo_dob[i % 3];
    case 13: return &f.sin_psi;
    case 14: return &f.cos_psi;
    case 15: return &f.Qstatic;
    case 16: return &f.the;
    case 17: return &f.phi;
    case 18: return &f.ind_the_deg[i];
    case 19: return &f.ind_phi_deg[i];
    case 20: return &f.ind_psi_mag[i];
    case 21: return &nav.act_crs_mag[NAV_GPS];
    case 22: return &nav.hdg_hold_mag[c];
    case 23: return &env.mag_var;
    case 24: return &mnw.prd_FM;
    case 25: return &mnw.totl_time;
    case 26: return &OLD_dis_nm;
    case 27: return &s.x3_in20sec;
    case 28: return &s.z3_in40sec;
    case 29: return &s.x3_in60sec;
    case 30: return &s.last_time;
    case 31: return &s.orb_path_x[i];
    case 32: return &s.orb_path_y[i + 2];
    case 33: return &s.x_predictor;
    case 34: return &s.o_energy_offset;
    case 35: return &ins_size;
    case 36: return &lo_rwy[i];
    case 37: return &lo_ele;
    case 38: return &lo_nav[i % 3];
    case 39: return &nav.OBS_mag[NAV_GPS][c];
    default: return &f.alpha;
  }
}

int32_t lo_runways = 1;
int32_t lo_id      = 0;  // non-zero: the identifier fills its whole field without a zero

int32_t* lo_int_field(uint8_t k) {
  OldOrbStatics& s = OLD_orb_statics();
  switch (k % 20) {
    case 0: return &nav.gps_type;
    case 1: return &nav.gps_use_index;
    case 2: return &ins_copi01;
    case 3: return &ins_emer01;
    case 4: return &ins_avio;
    case 5: return &mnw.first_miss_cycle;
    case 6: return &OLD_EFIS_mode;
    case 7: return &s.old_mode;
    case 8: return &s.orb_index;
    case 9: return &s.roll_dir;
    case 10: return &s.has_HACfix1;
    case 11: return &s.has_HACfix2;
    case 12: return &s.has_finalapp;
    case 13: return &lo_runways;
    case 14: return &lo_id;
    case 15: return &nav.HSI_sel[0];
    default: return &nav.gps_use_index;
  }
}

// The lists as the fields now say: airport 0 with its runways, airport 1 bare, one aid.
void lo_lists() {
  vec_apt.resize(2);
  vec_apt[0].ele_mtrs = lo_ele;
  const int n         = lo_runways < 0 ? 0 : (lo_runways > 8 ? 8 : lo_runways);
  vec_apt[0].rwy.resize((size_t)n);
  for (int k = 0; k < n; ++k) {
    vec_rwy_struct& r = vec_apt[0].rwy[(size_t)k];
    r.lat = lo_rwy[0] + 0.01f * (float)k, r.lon = lo_rwy[1], r.psi_true = lo_rwy[2], r.len = lo_rwy[3];
  }
  vec_apt[1].rwy.clear();
  vec_apt[1].sta.clear();
  vec_nav.resize(1);
  vec_nav[0].lat = lo_nav[0], vec_nav[0].lon = lo_nav[1], vec_nav[0].ele_mtrs = lo_nav[2];
  std::memset(nav.nav_id[NAV_GPS], lo_id ? 'K' : 0, NAV_ID_CHARS);
  if (!lo_id) std::memcpy(nav.nav_id[NAV_GPS], "KSBD", 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  set_unit_factors();
  env.lat_sou = 33, env.lon_wes = -119;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  OLD_orb_reset();
  lo_runways = 1, lo_id = 0;
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(lo_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(lo_int_field)) return 0;
          break;
        case 2: {
          uint8_t which = 0, side = 0;
          if (!r.b(&which) || !r.b(&side)) return 0;
          lo_lists();
          flt[0].dob_x = lo_dob[0], flt[0].dob_y = lo_dob[1], flt[0].dob_z = lo_dob[2];
          ins_copi01   = side & 1;  // the pass sets only 0 or 1
          ins_emer01   = (side >> 1) & 1;
          ins_type     = 230 + which % 3;
          // The pass puts the origin back after every slot.
          const float wx = mnw.win_x, wy = mnw.win_y;
          if (ins_type == 230) OLD_update_orb_prim();
          else if (ins_type == 231) OLD_update_orb_horz();
          else OLD_update_orb_vert();
          mnw.win_x = wx, mnw.win_y = wy;
          break;
        }
        default: {
          int32_t page = 0;
          float   dis  = 0;
          if (!r.i(&page) || !r.f(&dis)) return 0;
          OLD_EFIS_mode = page;
          (void)OLD_TAEM_disX(dis);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
