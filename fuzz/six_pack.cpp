// The standard flight instruments over arbitrary calibrations, limits and
// indications: the aircraft file gives the V-speeds, Mmo and the custom
// scales, the instrument files the pivots, radii and tape rows, and the
// shared records (which plug-ins and packets write) the indications and
// settings, so any float (not-a-number, infinite, huge, negative) may
// arrive. Each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a tape row entry (row byte, four floats), 3 a drawer
// call (type byte picking one of the built types, mouse dx, dy floats,
// click byte). One offscreen context is made at start; the layers have no
// images, so the quads carry texture coordinates of zero-sized textures.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_asi.h"
#include "panel/p_standard_8.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "platform/sys_window.h"

namespace {
// Every type these drawers take.
constexpr int TYPES[] = {499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 570,
                         238, 520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 530, 236, 237, 531, 532, 533,
                         534, 535, 536, 537, 538, 539, 540, 541, 542, 546, 547, 548, 549, 550, 554, 555, 556,
                         665, 571, 572, 573, 574, 575, 576, 577, 578, 579, 580, 239};
constexpr int N_TYPES = sizeof(TYPES) / sizeof(TYPES[0]);

float* float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   c = (k / 40) % 4;  // calibration entry 0 to 3
  switch (k % 40) {
    case 0: return &v.Vso_kts;
    case 1: return &v.Vs_kts;
    case 2: return &v.Vfe_kts;
    case 3: return &v.Vno_kts;
    case 4: return &v.Vne_kts;
    case 5: return &v.Vmca_kts;
    case 6: return &v.Vyse_kts;
    case 7: return &v.Mmo;
    case 8: return &v.cus_rnd_lo_val[c];
    case 9: return &v.cus_rnd_hi_val[c];
    case 10: return &v.cus_rnd_lo_ang[c];
    case 11: return &v.cus_rnd_hi_ang[c];
    case 12: return &v.cus_doub_val[c];
    case 13: return &f.ind_v_kts[c % 2];
    case 14: return &f.ind_h_ft[c % 2];
    case 15: return &f.ind_vvi_fpm[c % 2];
    case 16: return &f.ind_the_deg[c];
    case 17: return &f.ind_phi_deg[c];
    case 18: return &f.ind_psi_mag[c];
    case 19: return &f.gyr_force[c];
    case 20: return &f.ind_slip_deg;
    case 21: return &f.ind_TR_roll_deg[c % 2];
    case 22: return &f.ind_TR_hdng_deg[c % 2];
    case 23: return &f.Mach;
    case 24: return &nav.fd_roll;
    case 25: return &nav.fd_ptch;
    case 26: return &nav.vvi_hold_fpm;
    case 27: return &nav.baro_setting_HG[c % 2];
    case 28: return &nav.hdg_hold_mag[c % 2];
    case 29: return &nav.ah_adjust[c % 2];
    case 30: return &nav.hdef_dots[c == 3 ? 4 : c][0];
    case 31: return &nav.vdef_dots[c == 3 ? 4 : c][0];
    case 32: return &mnw.prd_FM;
    case 33: return &con.lcl_a;
    case 34: return &con.lcl_sig;
    case 35: return &tex_dx_vis[c];
    case 36: return &tex_dy_vis[c];
    case 37: return &ins_size;
    case 38: return &f.dg_drift[c];
    default: return &f.psi;
  }
}

int32_t* int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   c = (k / 16) % 4;
  switch (k % 16) {
    case 0: return &v.cus_rnd_use[c];
    case 1: return &v.cus_non_lin[c];
    case 2: return &v.cus_rnd_mirror[c];
    case 3: return &v.asi_is_kts;
    case 4: return &v.vect_EQ;
    case 5: return &v.has_SC_fd;
    case 6: return &v.has_DC_fd;
    case 7: return &nav.mode_fdir;
    case 8: return &nav.mode_hdng;
    case 9: return &nav.HSI_sel[0];
    case 10: return &nav.nav_type[c];
    case 11: return &ins_emer01;
    case 12: return &ins_avio;
    case 13: return &v.cus_dig_use[c];
    case 14: return &mnw.replay_mode;
    default: return &ren.view_bmp_avail[0];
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
      switch (op % 4) {
        case 0:
          if (!r.set_float(float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(int_field)) return 0;
          break;
        case 2: {
          uint8_t row = 0;
          float   v[4];
          if (!r.b(&row) || !r.f(&v[0]) || !r.f(&v[1]) || !r.f(&v[2]) || !r.f(&v[3])) return 0;
          const int tr = row % TAPE_ROWS, t = TYPES[row % N_TYPES];
          v_bot_tape[tr][0] = v[0], v_top_tape[tr][0] = v[1], t_bot_tape[tr][0] = v[2], t_top_tape[tr][0] = v[3];
          misc1_tape[tr][row & 1] = v[0];
          cus_dat_1[t] = v[0], cus_dat_2[t] = v[1], cus_dat_3[t] = v[2], cus_dat_4[t] = v[3];
          s_lft_scroll[5][12] = v[2], s_rgt_scroll[5][12] = v[3];
          break;
        }
        default: {
          uint8_t k = 0, click = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&click)) return 0;
          ins_type = TYPES[k % N_TYPES];
          ins_emer01 = ins_emer01 ? 1 : 0;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = click & 1, mnw.now_dragging = (click >> 1) & 1, mnw.delay_dragging = (click >> 2) & 1;
          const int t = ins_type;
          if ((t >= 499 && t <= 514) || t == 570 || t == 238) update_eng_asi(0, 0);
          else if ((t >= 520 && t <= 532) || t == 236 || t == 237) update_art_horiz();
          else if (t >= 533 && t <= 542) update_altitude();
          else if (t == 546) update_turn();
          else if (t == 547) update_needle();
          else if (t >= 548 && t <= 550) update_slip();
          else if ((t >= 554 && t <= 556) || t == 665) update_DG();
          else update_VVI();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
