// The legacy GPS receiver and flight-management unit over arbitrary shared records: plug-ins,
// serial devices and plan files may leave any int in the plan's and the GPS's indexes, any
// float in positions, courses and speeds, and texts without a terminator. Both drawers must
// end, read nothing outside their records and vectors, and keep the plan's texts terminated
// where they write them.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a text byte (field byte,
// place byte, value byte), 3 a drawer call (type byte picking 204 to 208, mouse dx, dy floats,
// button byte: click, held, delayed, the one-second pulse). The plan-file keys open the file
// picker, which waits for the user: their clicks are left out. One offscreen context is made at
// start; the sheets have no images.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_gps_fms.h"
#include "nav/io_apt_nav.h"

namespace {

float* legacy_fms_float(uint8_t k) {
  const int e = k % FMS_ENTRIES;
  switch ((k / 8) % 12) {
    case 0: return &nav.fms_lat[e];
    case 1: return &nav.fms_lon[e];
    case 2: return &nav.sel_crs_mag[NAV_GPS][k & 1];
    case 3: return &nav.dme_dist_nm[NAV_GPS];
    case 4: return &nav.hdef_dots[NAV_GPS][k & 1];
    case 5: return &flt[0].V_msc;
    case 6: return &flt[0].psi;
    case 7: return &mnw.prd_FM;
    case 8: return &ins_size;
    case 9: return &env.mag_var;
    case 10: return &nav.alt_hold_ft_use;
    default: return &nav.fms_lat[(e + 1) % FMS_ENTRIES];
  }
}

int32_t* legacy_fms_int(uint8_t k) {
  const int e = k % FMS_ENTRIES;
  switch ((k / 4) % 14) {
    case 0: return &nav.fms_next_index;
    case 1: return &nav.fms_disp_index;
    case 2: return &nav.fms_type[e];
    case 3: return &nav.fms_index[e];
    case 4: return &nav.gps_type;
    case 5: return &nav.gps_use_index;
    case 6: return &nav.gps_apt_index;
    case 7: return &nav.gps_vor_index;
    case 8: return &nav.gps_ndb_index;
    case 9: return &nav.gps_fix_index;
    case 10: return &nav.HSI_sel[k & 1];
    case 11: return &nav.mode_hnav;
    case 12: return &ins_copi01;
    default: return &mnw.menu_up;
  }
}

// A small database: the identifiers the keypad can type, twice for the nearest-of-two rule.
void legacy_fms_database() {
  vec_apt.clear(), vec_nav.clear(), vec_fix.clear();
  for (int i = 0; i < 3; ++i) {
    vec_apt_struct a{};
    std::strcpy(a.apt_id, i == 2 ? "KSBD" : "A1");
    a.apt_name = "Airport with a name longer than nineteen";
    if (i != 1) a.rwy.push_back(vec_rwy_struct{});
    vec_apt.push_back(a);
  }
  for (int t : {2, 3, 3, 4}) {
    vec_nav_struct n{};
    n.type = t, n.lat = 34.0f, n.lon = -117.0f + t;
    std::strcpy(n.nav_id, "MQX");
    std::memset(n.nav_name, 'N', sizeof n.nav_name - 1);
    vec_nav.push_back(n);
  }
  vec_fix_struct f{};
  std::strcpy(f.fix_name, "ABCDE");
  vec_fix.push_back(f);
}

// Whether the pointer lies on the load or save key of the unit of 'type' (their boxes and one
// unit round them).
bool legacy_fms_on_file_key(int type, float dx, float dy) {
  const bool  small = type == 208;
  const float s     = ins_size;
  const float half  = (small ? 5.0f : 7.0f) + 1.0f;
  const float y     = small ? -65.0f : -86.0f;
  for (float x : {small ? -59.0f : -60.0f, small ? -42.0f : -43.0f})
    if (std::fabs(dx - x * s) <= half * std::fabs(s) + 1.0f && std::fabs(dy - y * s) <= half * std::fabs(s) + 1.0f)
      return true;
  // A scale that is not a number puts every box anywhere.
  return !std::isfinite(s) || !std::isfinite(dx) || !std::isfinite(dy);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  set_unit_factors();
  legacy_fms_database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  OLD_GPS_reset();
  OLD_FMS_reset();
  ins_size = 1.0f, ins_avio = 1, ins_copi01 = 0, mnw.menu_up = -1;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(legacy_fms_float)) return 0;
          break;
        case 1:
          if (!r.set_int(legacy_fms_int)) return 0;
          break;
        case 2: {
          uint8_t k = 0, at = 0, v = 0;
          if (!r.b(&k) || !r.b(&at) || !r.b(&v)) return 0;
          if (k & 1) nav.fms_idstr[k / 2 % FMS_ENTRIES][at % FMS_IDSTR_CHARS] = (char)v;
          else if (k & 2) nav.fms_altstr[k / 4 % FMS_ENTRIES][at % FMS_ALTSTR_CHARS] = (char)v;
          else nav.nav_id[NAV_GPS][(at * 2) % NAV_ID_CHARS] = (char)v;
          break;
        }
        default: {
          uint8_t k = 0, buttons = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons)) return 0;
          ins_type   = 204 + k % 5;
          ins_copi01 = ins_copi01 ? 1 : 0;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked  = buttons & 1;
          mnw.now_dragging   = (buttons >> 1) & 1;
          mnw.delay_dragging = (buttons >> 2) & 1;
          mnw.puff1          = (buttons >> 3) & 1;
          if (ins_type >= 207 && legacy_fms_on_file_key(ins_type, dx, dy)) mnw.mouse_clicked = 0;
          if (ins_type <= 206) OLD_update_GPS(0);
          else OLD_update_FMS();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
    std::abort();  // neither drawer raises an alert
  }
  return 0;
}
