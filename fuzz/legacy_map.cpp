// The legacy EFIS moving map, its option buttons and the EFIS elements over arbitrary state:
// plug-ins, packets, preference and situation files write the map switches, the layout and
// range steps, the GPS destination's indices, the flight plan, the radio fields and the other
// aircraft's positions, and the panel file the scale, so any int (an index of any value) and any
// float (not-a-number, infinite, huge, negative) may arrive. Each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a navigation entry (kind byte,
// two floats, four identifier bytes) added to the vectors and the region's lists, 3 a drawer
// call (type byte picking one of the types, mouse dx, dy floats, buttons byte). One offscreen
// context is made at start; the sheets have no images.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_efis_map.h"
#include "nav/io_apt_nav.h"
#include "render/clouds.h"

namespace legacy_map_fuzz {

constexpr int TYPES[] = {218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 235, 236, 237, 238, 239, 240, 241,
                         242, 243, 244, 245, 246, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259,
                         260, 261, 262, 263, 264};
constexpr int N_TYPES = sizeof(TYPES) / sizeof(TYPES[0]);
constexpr size_t MAX_ENTRIES = 64;  // navigation entries an input may add

float* float_field(uint8_t k) {
  flt_struct& f = flt[(k / 64) % 3];
  const int   r = (k / 8) % 6;
  const int   e = k % 100;
  switch (k % 40) {
    case 0: return &f.psi;
    case 1: return &f.h_path;
    case 2: return &f.V_msc;
    case 3: return &f.AV_msc;
    case 4: return &f.vx;
    case 5: return &f.vz;
    case 6: return &f.Mach;
    case 7: return &f.fla1_rat;
    case 8: return &f.ind_psi_mag[k % 4];
    case 9: return &env.mag_var;
    case 10: return &env.lat_sou;
    case 11: return &env.lon_wes;
    case 12: return &nav.hdg_hold_mag[k % 2];
    case 13: return &nav.X_nav[r];
    case 14: return &nav.Z_nav[r];
    case 15: return &nav.dme_dist_nm[r];
    case 16: return &nav.OBS_mag[r][k % 2];
    case 17: return &nav.radalt_bug_ft;
    case 18: return &nav.fms_lat[e];
    case 19: return &nav.fms_lon[e];
    case 20: return &wind.final_dir_true;
    case 21: return &wind.final_spd_msc;
    case 22: return &mnw.zulu_time;
    case 23: return &ins_size;
    case 24: return &clou.cld_buc00_origin_x;
    case 25: return &clou.all_bucs_dx;
    case 26: return &con.planet_deg_mtrs;
    case 27: return &veh[0].gear[(size_t)(k % 3)].dep_rat;
    case 28: return &mnw.win_x;
    case 29: return &mnw.win_y;
    default: return &f.psi;  // fields 30 to 39 are the positions (store_position)
  }
}
// The positions of aircraft 0 to 2 (double fields) from a float.
void store_position(uint8_t k, float v) {
  flt_struct& f = flt[(k / 64) % 3];
  switch (k % 4) {
    case 0: f.dob_x = v; break;
    case 1: f.dob_y = v; break;
    case 2: f.dob_z = v; break;
    default: f.dob_lat = v, f.dob_lon = v; break;
  }
}

int32_t* int_field(uint8_t k) {
  switch (k % 32) {
    case 0: return &nav.map_mode_is_HSI;
    case 1: return &nav.map_range_sel;
    case 2: return &nav.arg_mode;
    case 3: return &nav.EFIS_wxr;
    case 4: return &nav.EFIS_tcas;
    case 5: return &nav.EFIS_apt;
    case 6: return &nav.EFIS_fix;
    case 7: return &nav.EFIS_vor;
    case 8: return &nav.EFIS_ndb;
    case 9: return &nav.EFIS_1_sel[k % 2];
    case 10: return &nav.EFIS_2_sel[k % 2];
    case 11: return &nav.nav_type[k % 4];
    case 12: return &nav.fms_next_index;
    case 13: return &nav.gps_type;
    case 14: return &nav.gps_use_index;
    case 15: return &nav.gps_apt_index;
    case 16: return &nav.gps_ndb_index;
    case 17: return &nav.gps_vor_index;
    case 18: return &nav.gps_fix_index;
    case 19: return &atc.plan_rwy_dir;
    case 20: return &stg.num_acf;
    case 21: return &nav.has_dme[k % 6];
    case 22: return &ndb_lcl_max;
    case 23: return &vor_lcl_max;
    case 24: return &fix_lcl_max;
    case 25: return &apt_lcl_max;
    case 26: return &ins_avio;
    case 27: return &ins_copi01;
    case 28: return &env.planet;
    case 29: return &flt[0].onground_any;
    case 30: return &mnw.menu_up;
    default: return &msc.show_hotspots;
  }
}

// A navigation entry: kind 0 NDB, 1 VOR (vec_nav), 2 fix, 3 airport (with or without a runway),
// with an identifier of four arbitrary bytes and no terminator where the field is full.
void add_entry(uint8_t kind, float lat, float lon, const uint8_t id[4]) {
  const int k = kind % 5;
  if (k <= 1 && vec_nav.size() < MAX_ENTRIES) {
    vec_nav_struct v{};
    v.type = k == 0 ? 2 : 3, v.lat = lat, v.lon = lon;
    std::memcpy(v.nav_id, id, 4);
    vec_nav.push_back(v);
    int32_t* list = k == 0 ? ndb_lcl_to_wrl : vor_lcl_to_wrl;
    list[(kind >> 3) % 300] = (int)vec_nav.size() - 1;
  } else if (k == 2 && vec_fix.size() < MAX_ENTRIES) {
    vec_fix_struct f{};
    f.lat = lat, f.lon = lon;
    std::memset(f.fix_name, id[0], sizeof f.fix_name);
    vec_fix.push_back(f);
    fix_lcl_to_wrl[(kind >> 3) % 1200] = (int)vec_fix.size() - 1;
  } else if (vec_apt.size() < MAX_ENTRIES) {
    vec_apt_struct a{};
    std::memcpy(a.apt_id, id, 4);
    a.apt_id[4] = (char)id[0];
    if (k == 3) {
      vec_rwy_struct r{};
      r.lat = lat, r.lon = lon, r.psi_true = lat * lon;
      a.rwy.push_back(r);
    }
    vec_apt.push_back(a);
    apt_lcl_to_wrl[(kind >> 3) % 300] = (int)vec_apt.size() - 1;
  }
}

void reset() {
  vec_nav.clear(), vec_fix.clear(), vec_apt.clear();
  ndb_lcl_max = vor_lcl_max = fix_lcl_max = apt_lcl_max = -1;
  std::memset(ndb_lcl_to_wrl, 0, sizeof ndb_lcl_to_wrl), std::memset(vor_lcl_to_wrl, 0, sizeof vor_lcl_to_wrl);
  std::memset(fix_lcl_to_wrl, 0, sizeof fix_lcl_to_wrl), std::memset(apt_lcl_to_wrl, 0, sizeof apt_lcl_to_wrl);
  if (veh[0].gear.size() < 3) veh[0].gear.assign(10, veh_gear_struct{});
  ins_size = 1, mnw.win_x = 512, mnw.win_y = 384, ins_avio = 1;
}

}  // namespace legacy_map_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace legacy_map_fuzz;
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  reset();
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0: {
          uint8_t k = 0;
          float   v = 0;
          if (!r.b(&k) || !r.f(&v)) return 0;
          if (k % 40 >= 30) store_position(k, v);
          else *float_field(k) = v;
          break;
        }
        case 1:
          if (!r.set_int(int_field)) return 0;
          // The planet is 0 or 1 wherever the program sets it; the world conversion indexes by it.
          env.planet &= 1;
          break;
        case 2: {
          uint8_t kind = 0, id[4];
          float   lat = 0, lon = 0;
          if (!r.b(&kind) || !r.f(&lat) || !r.f(&lon) || !r.take(id, 4)) return 0;
          add_entry(kind, lat, lon, id);
          break;
        }
        default: {
          uint8_t k = 0, buttons = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons)) return 0;
          ins_type  = TYPES[k % N_TYPES];
          ins_emer01 = ins_emer01 ? 1 : 0, ins_copi01 = ins_copi01 ? 1 : 0;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = buttons & 1, mnw.now_dragging = (buttons >> 1) & 1;
          if (ins_type == 218) OLD_update_EFIS_mode();
          else if (ins_type <= 227) OLD_update_EFIS_map();
          else OLD_update_EFIS_element();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
