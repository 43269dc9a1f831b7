// The glass primary flight display, its multi-function display and the
// Argus display over arbitrary selections, settings, indications, wind and
// mouse: the selections (sources, view, range, highlights, asterisks, the
// Argus mode) arrive from the data table and plug-ins as any int, the
// indications and settings as any float (not-a-number, infinite, huge), so
// each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a drawer call (which byte: 233, 234 or 225; mouse dx, dy
// floats; click byte: clicked, held, drag delay). One offscreen context is
// made at start; the layers are 64 x 64.

#include <cstddef>
#include <cstdint>

#include "avionics/p_map.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/wind.h"
#include "fuzz_support.h"
#include "panel/hl_least_panel.h"

namespace {

float* glass_float_field(uint8_t k) {
  flt_struct& f = flt[0];
  const int   c = (k / 48) % 2;  // side or receiver pick
  const int   r = (k / 96) ? NAV_GPS : c;
  switch (k % 48) {
    case 0: return &f.ind_the_deg[2 + c];
    case 1: return &f.ind_phi_deg[2 + c];
    case 2: return &f.ind_psi_mag[2 + c];
    case 3: return &f.ind_slip_deg;
    case 4: return &f.ind_vvi_fpm[c];
    case 5: return &f.ind_TR_roll_deg[c];
    case 6: return &f.AV_msc;
    case 7: return &f.vx;
    case 8: return &f.vz;
    case 9: return &f.psi;
    case 10: return &f.h_path;
    case 11: return &f.V_msc;
    case 12: return &wind.final_dir_true;
    case 13: return &wind.final_spd_msc;
    case 14: return &env.mag_var;
    case 15: return &nav.OBS_mag[r][c];
    case 16: return &nav.hdef_dots[r][c];
    case 17: return &nav.vdef_dots[r][c];
    case 18: return &nav.rel_crs[r];
    case 19: return &nav.act_crs_mag[r];
    case 20: return &nav.dme_dist_nm[r];
    case 21: return &nav.dme_time[r];
    case 22: return &nav.hdg_hold_mag[c];
    case 23: return &nav.alt_hold_ft_dial;
    case 24: return &nav.vvi_hold_fpm;
    case 25: return &nav.baro_setting_HG[c];
    case 26: return &ins_size;
    case 27: return &tex_dx_vis[(k / 48) % 4];
    case 28: return &tex_dy_vis[(k / 48) % 4];
    case 29: return &mnw.totl_time;
    case 30: return &ren.ins_brt;
    case 31: return &mnw.prd_FM;
    default: return &f.ind_slip_deg;
  }
}

int32_t* glass_int_field(uint8_t k) {
  const int c = (k / 32) % 3;
  const int r = c == 2 ? NAV_GPS : c;
  switch (k % 32) {
    case 0: return &nav.avi_src[c];
    case 1: return &nav.avi_hsi_mode;
    case 2: return &nav.avi_map_range_sel;
    case 3: return &nav.avi_lft_hil;
    case 4: return &nav.avi_rgt_hil;
    case 5: return &nav.avi_alt_hil;
    case 6: return &nav.arg_mode;
    case 7: return &nav.nav_type[r];
    case 8: return &nav.Nfreq[r];
    case 9: return &nav.ntf[r][c & 1];
    case 10: return &nav.gps_type;
    case 11: return &nav.gps_use_index;
    case 12: return &nav.mode_hdng;
    case 13: return &nav.mode_alt_;
    case 14: return &ins_emer01;
    case 15: return &ins_copi01;
    case 16: return &ins_avio;
    case 17: return &net.getting_avidyne;
    case 18: return &ren.night_vision_on;
    default: return &nav.map_range_sel;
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
  try {
    while (r.b(&op)) {
      switch (op % 3) {
        case 0:
          if (!r.set_float(glass_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(glass_int_field)) return 0;
          break;
        default: {
          uint8_t k = 0, click = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&click)) return 0;
          static const int types[3] = {233, 234, 225};
          ins_type = types[k % 3];
          // The pass starts every slot at its own centre.
          mnw.win_x = 32.0f, mnw.win_y = 32.0f;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = click & 1, mnw.now_dragging = (click >> 1) & 1, mnw.delay_dragging = (click >> 2) & 1;
          if (ins_type == 233) update_avidyne_PFD();
          else if (ins_type == 234) update_avidyne_MFD();
          else update_EFIS_map();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
