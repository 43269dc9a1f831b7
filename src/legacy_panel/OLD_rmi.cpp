// OLD_rmi.cpp -- the legacy bearing instruments: ADF indicators with a
// hand-set or slaved card, the radio magnetic indicators with their
// selector buttons and DME read-outs, and the stormscope.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: ins_type, ins_size, ins_copi01, ins_emer01, ins_ac, ins_esys,
// nav (bearings, station kinds, selectors, DME), flt[0] (electric gyro
// heading, position, heading), ligt, con, mnw (period, clock, mouse).
// Writes: nav.CARD_mag[0][side], nav.RMI_L_adf, nav.RMI_R_adf,
// mnw.cursor_type, the needle angles and the remembered strikes.
#include "OLD_radios.h"
#include "OLD_radios_local.h"

#include <cmath>

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "render/lightning-stars.h"

namespace {

// Radio slots of the needles.
constexpr int OLD_NAV1 = 0, OLD_NAV2 = 1, OLD_ADF1 = 2, OLD_ADF2 = 3, OLD_GPS = 4, OLD_NEEDLES = 5;
constexpr int OLD_NAV_VOR = 3;  // nav.nav_type of a VOR

// Shown angle of each needle, degrees 0 to 360, shared by every legacy
// RMI/ADF instrument on the panel.
float old_vis_def[OLD_NEEDLES] = {};

// Needle closing rate limit: the error is held to +-45 degrees before it is
// scaled by the frame period, so a needle never turns faster than 45 deg/s.
constexpr float OLD_NEEDLE_MAX_ERR = 45.0f;

// An angle that may come from a plug-in or a packet: non-finite reads 0,
// any finite one is brought into 0 .. 360 at once.
float rmi_finite_deg(float a) {
  if (!std::isfinite(a)) return 0.0f;
  return fltwrap(a, 0.0f, 360.0f);
}

void rmi_move_needle(int slot) {
  float&      theta = old_vis_def[slot];
  const float t     = rmi_finite_deg(nav.rel_crs[slot]);
  float       e     = wrap180(t - theta);
  e                 = e < -OLD_NEEDLE_MAX_ERR ? -OLD_NEEDLE_MAX_ERR : e > OLD_NEEDLE_MAX_ERR ? OLD_NEEDLE_MAX_ERR : e;
  // The gain is the frame period, at most 1: one second's time constant.
  theta = rmi_finite_deg(theta + clamp01(mnw.prd_FM) * e);
}

// [SECTION] Stormscope state

constexpr int   OLD_STRIKES        = 30;
constexpr float OLD_STRIKE_LIFE_S  = 120.0f;
constexpr float OLD_SCOPE_NM_PER_PX = 4.0f;   // display scale
constexpr float OLD_SCOPE_RADIUS_PX = 44.0f;  // marks only inside this radius (176 nm)

float old_strike_X[OLD_STRIKES]     = {};  // local x, whole metres
float old_strike_Z[OLD_STRIKES]     = {};  // local z, whole metres
float old_strike_t_exp[OLD_STRIKES] = {};  // mnw.totl_time at which it is forgotten
int   old_next_strike               = 0;
int   old_o_inprog                  = 0;   // a strike was in progress at the last powered call

}  // namespace

void OLD_update_RMI_ADF() {
  const int type = ins_type;
  if (type < 593 || type > 613) return;
  const int   side = ins_copi01 ? 1 : 0;
  const float s    = ins_size;

  // 1. Needles shown, in the order they move and draw.
  bool shown[OLD_NEEDLES] = {};
  if (type == 593 || type == 595 || (type >= 596 && type <= 598) || (type >= 602 && type <= 604)) shown[OLD_ADF1] = true;
  if (type == 594 || type == 595 || (type >= 599 && type <= 601) || (type >= 602 && type <= 604)) shown[OLD_ADF2] = true;
  if (type >= 608 && type <= 610) {
    const int sel = nav.RMI_sel[side];
    if (sel == 0) shown[OLD_NAV1] = true;
    if (sel == 1) shown[OLD_NAV2] = true;
    if (sel == 2) shown[OLD_GPS] = true;
  }
  // Any value but 0 counts as ADF, for the needles as for the read-outs.
  const bool left_adf = nav.RMI_L_adf[side] != 0, right_adf = nav.RMI_R_adf[side] != 0;
  if (type >= 611) {
    shown[left_adf ? OLD_ADF1 : OLD_NAV1]   = true;
    shown[right_adf ? OLD_ADF2 : OLD_NAV2] = true;
  }

  // 2. Card: hand-set on the conventional ADFs, slaved to the electric gyro while AC is on.
  const int card = type == 593 || type == 595 ? 2 : type == 594 ? 3 : 0;
  if (type >= 596 && ins_ac) nav.CARD_mag[0][side] = flt[0].ind_psi_mag[2 + (ins_emer01 ? 1 : 0)];
  OLD_plot_DG(rmi_finite_deg(nav.CARD_mag[card][side]), 1, 0);

  // 3, 4. Needles: NAV needles move only on a VOR.
  for (int n = 0; n < OLD_NEEDLES; ++n) {
    if (!shown[n]) continue;
    if ((n != OLD_NAV1 && n != OLD_NAV2) || nav.nav_type[n] == OLD_NAV_VOR) rmi_move_needle(n);
    int kind = n == OLD_NAV1 || n == OLD_ADF1 ? 16 : n == OLD_GPS ? 18 : 17;
    if (type >= 608 && type <= 610) kind = 16;
    OLD_plot_INS_needle(0, 0, old_vis_def[n], kind);
  }
  if (type < 611) return;

  // 5. Selector buttons; the needles above showed the old choice.
  if (OLD_but_mouse_region(-69, -72, -41, -44, 0)) nav.RMI_L_adf[side] = nav.RMI_L_adf[side] == 0 ? 1 : 0;
  if (OLD_but_mouse_region(41, -72, 69, -44, 0)) nav.RMI_R_adf[side] = nav.RMI_R_adf[side] == 0 ? 1 : 0;

  // 6. Selector images while at ADF, already the new choice.
  struct Images {
    int   left_cell;
    float lx, ly;
    int   right_cell;
    float rx, ry;
  };
  static constexpr Images IMAGES[3] = {{0, -41, -44, 1, 42, -44}, {2, -48, -50, 3, 54, -50}, {4, -54, -52, 5, 58, -52}};
  const Images& im = IMAGES[type - 611];
  if (nav.RMI_L_adf[side] != 0) OLD_plot_INS_handle(im.lx * s, im.ly * s, im.left_cell);
  if (nav.RMI_R_adf[side] != 0) OLD_plot_INS_handle(im.rx * s, im.ry * s, im.right_cell);
  if (type != 613) return;

  // 7. DME read-outs of the selected receivers.
  const int   slots[2] = {nav.RMI_L_adf[side] ? OLD_ADF1 : OLD_NAV1, nav.RMI_R_adf[side] ? OLD_ADF2 : OLD_NAV2};
  const float xs[2]    = {-56, 44};
  for (int k = 0; k < 2; ++k) {
    const int r = slots[k];
    if (nav.has_dme[r]) {
      const float d = nav.dme_dist_nm[r];
      // Held to the read-out's 0 to 99 nm; NaN reads 0.
      OLD_OGL_number(44, xs[k] * s, 62 * s, d > 0.0f ? (d < 99.0f ? d : 99.0f) : 0.0f, 3, 1, 0, 114);
    } else {
      OLD_OGL_string(45, xs[k] * s, 62 * s, "---", 9999, 110);
    }
  }
}

void OLD_update_stormscope() {
  if (!ins_esys) return;
  const bool in_prog = ligt.in_prog();
  if (in_prog && !old_o_inprog) {
    // A strike began since the last powered call: the ring's next entry, the oldest once full.
    old_next_strike                   = (old_next_strike + 1) % OLD_STRIKES;
    old_strike_X[old_next_strike]     = std::trunc(ligt.strike_xyz[0][0][0]);
    old_strike_Z[old_next_strike]     = std::trunc(ligt.strike_xyz[0][0][2]);
    old_strike_t_exp[old_next_strike] = mnw.totl_time + OLD_STRIKE_LIFE_S;
  }
  old_o_inprog = in_prog ? 1 : 0;

  const float s = ins_size;
  for (int i = 0; i < OLD_STRIKES; ++i) {
    if (!(old_strike_t_exp[i] > mnw.totl_time)) continue;
    const float dx = old_strike_X[i] - (float)flt[0].dob_x, dz = (float)flt[0].dob_z - old_strike_Z[i];
    const float rho = std::sqrt(dx * dx + dz * dz) * con.mtrstonm / OLD_SCOPE_NM_PER_PX;
    if (!(rho < OLD_SCOPE_RADIUS_PX)) continue;
    // Bearing from the nose; local z points south, so north is -z.
    const float beta = std::atan2(dx, dz) - flt[0].psi * con.degtorad;
    OLD_OGL_string(45, rho * std::sin(beta) * s - 2, rho * std::cos(beta) * s - 2, "+", 9999, 110);
  }
}

// [SECTION] Tests

void OLD_test_reset_radios() {
  for (float& a : old_vis_def) a = 0.0f;
  for (int i = 0; i < OLD_STRIKES; ++i) old_strike_X[i] = old_strike_Z[i] = old_strike_t_exp[i] = 0.0f;
  old_next_strike = 0;
  old_o_inprog    = 0;
  OLD_navcom_reset_statics();
  OLD_xpndr_reset_statics();
}

float OLD_test_needle_angle(int slot) { return slot >= 0 && slot < OLD_NEEDLES ? old_vis_def[slot] : 0.0f; }
