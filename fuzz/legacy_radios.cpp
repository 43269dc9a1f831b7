// The legacy radio stack and bearing instruments over arbitrary records:
// frequencies, codes, selections, bearings, distances and the strike point
// come from the shared records, which plug-ins, packets and the preference
// file write, so any int32 and any float (not-a-number, infinite, huge,
// negative) may arrive, and the mouse may stand anywhere. Each drawer must
// end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a context (size float, side and power byte), 3 a drawer
// call (type byte picking one of the built types, mouse dx, dy floats,
// button byte: click, held, held past the delay, menu up, hot spots).

#include <cstddef>
#include <cstdint>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_radios.h"
#include "render/lightning-stars.h"

namespace {

// Every type these drawers take.
constexpr int LR_TYPES[] = {173, 174, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190,
                            191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 593, 594, 595,
                            596, 597, 598, 599, 600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611,
                            612, 613, 620};
constexpr int LR_N_TYPES = sizeof(LR_TYPES) / sizeof(LR_TYPES[0]);

float* lr_float_field(uint8_t k) {
  const int r = (k / 16) % NAV_RECEIVERS;
  switch (k % 16) {
    case 0: return &nav.rel_crs[r];
    case 1: return &nav.dme_dist_nm[r];
    case 2: return &nav.dme_speed[r];
    case 3: return &nav.dme_time[r];
    case 4: return &nav.CARD_mag[r][k & 1];
    case 5: return &flt[0].ind_psi_mag[k & 3];
    case 6: return &flt[0].psi;
    case 7: return &mnw.prd_FM;
    case 8: return &mnw.totl_time;
    case 9: return &stg.tran_alpha;
    case 10: return &ligt.strike_xyz[0][0][0];
    case 11: return &ligt.strike_xyz[0][0][2];
    case 12: return &ligt.strike_stop_time;
    case 13: return &stg.tran_wink_time_left;
    default: return &ins_size;
  }
}

int32_t* lr_int_field(uint8_t k) {
  const int r = (k / 16) % NAV_RECEIVERS;
  switch (k % 16) {
    case 0: return &nav.Nfreq[r];
    case 1: return &nav.NfreqSTDBY[r];
    case 2: return &nav.Cfreq[r];
    case 3: return &nav.CfreqSTDBY[r];
    case 4: return &nav.transponder;
    case 5: return &stg.tran_mode;
    case 6: return &nav.DME_mode;
    case 7: return &nav.DME_01;
    case 8: return &nav.has_dme[r];
    case 9: return &nav.nav_type[r];
    case 10: return &nav.RMI_sel[k & 1];
    case 11: return &nav.RMI_L_adf[k & 1];
    case 12: return &nav.RMI_R_adf[k & 1];
    case 13: return &nav.audio_sel;
    case 14: return &nav.marker_aud;
    default: return &mnw.cursor_type;
  }
}

// The drawer of a type as the legacy pass calls it.
void lr_draw(int t) {
  static const int radio[8][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0},
                                  {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}};
  if (t == 173 || t == 174) OLD_update_rad_audiopanel();
  else if (t >= 177 && t <= 192) {
    const int* a = radio[(t - 177) / 2];
    OLD_update_navcomadf(a[0], a[1], a[2], a[3], (t - 177) % 2);
  } else if (t >= 193 && t <= 197) OLD_update_DME();
  else if (t == 198 || t == 199) OLD_update_navcomadf(0, 1, 1, 1, 1);
  else if (t >= 200 && t <= 203) OLD_update_xpndr(0);
  else if (t == 620) OLD_update_stormscope();
  else OLD_update_RMI_ADF();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  OLD_test_reset_radios();
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(lr_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(lr_int_field)) return 0;
          break;
        case 2: {
          float   s = 1;
          uint8_t bits = 0;
          if (!r.f(&s) || !r.b(&bits)) return 0;
          ins_size   = s;
          ins_copi01 = bits & 1, ins_emer01 = (bits >> 1) & 1;
          ins_esys = (bits >> 2) & 1, ins_avio = (bits >> 3) & 1, ins_ac = (bits >> 4) & 1;
          break;
        }
        default: {
          uint8_t k = 0, buttons = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons)) return 0;
          ins_type = LR_TYPES[k % LR_N_TYPES];
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = buttons & 1, mnw.now_dragging = (buttons >> 1) & 1;
          mnw.delay_dragging = (buttons >> 2) & 1;
          mnw.menu_up        = (buttons >> 3) & 1 ? 0 : -1;
          msc.show_hotspots  = (buttons >> 4) & 1;
          lr_draw(ins_type);
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
