// test_panel_layers.cpp -- the day layers each type's drawer reads, against
// the one list of them (panel_day_layers) that the build's art check and the
// contact sheets read: every type drawn through the panel pass with the
// generated calibration, in a few states, the layers its drawer named
// through ins_ref recorded.

#include <string>

#include "panel/p_layers.h"
#include "panel/panel_test_support.h"
#include "sim/integ_acf.h"

namespace panel_layers_test {

unsigned& seen_layers() {
  static unsigned mask = 0;
  return mask;
}
void note_layer(int layer) {
  if (layer >= 0 && layer < 4 && ins_type >= 0) seen_layers() |= 1u << layer;
}

// The layers of a mask as the list writes them ("013").
std::string digits(unsigned mask) {
  std::string s;
  for (int L = 0; L < 4; ++L)
    if (mask >> L & 1) s += char('0' + L);
  return s;
}

using PanelLayers = PanelArtGL;

// Power off and on (battery, avionics, inverters, one engine's bus), the
// cockpit lights off and on, a still aircraft and one flying with every
// indication away from zero (radios tuned, with distance and the reply
// light, the gear retractable and moving, marker lamps lit), the autopilot
// holding a climb rate or an altitude: a layer drawn in any counts.
TEST_F(PanelLayers, EachDrawerReadsExactlyTheListedLayers) {
  if (!art_ready()) return;
  ASSERT_FALSE(veh[0].engn.empty());
  ASSERT_FALSE(flt[0].engn.empty());
  // Every layer of the slot present (a plain image), so that no drawer
  // leaves out a layer for want of its size.
  for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + 3, 64, 64);
  SIM_test_ins_ref_note(note_layer);
  for (int t = 0; t < INS_TYPE_COUNT; ++t) {
    seen_layers() = 0;
    for (int state = 0; state < 16; ++state) {
      const int power = state & 1, lights = (state >> 1) & 1, flying = (state >> 2) & 1, hold = state >> 3;
      veh[0].num_engines = 1;
      flt[0].engn[0].bat_volt = 1.0f;
      stg.battery = stg.avionics = stg.inverter[0] = power;
      skyc.cockpit_lites_on_priv = lights;
      veh[0].Mmo = flying ? 0.3f : 0.0f;
      flt[0].ind_v_kts[0] = flying ? 100.0f : 0.0f, flt[0].ind_h_ft[0] = flying ? 12345.0f : 0.0f;
      flt[0].ind_vvi_fpm[0] = flying ? 500.0f : 0.0f, flt[0].Mach = flying ? 0.15f : 0.0f;
      for (int g = 0; g < 4; ++g)
        flt[0].ind_phi_deg[g] = flying ? 30.0f : 0.0f, flt[0].ind_the_deg[g] = flying ? 5.0f : 0.0f,
        flt[0].ind_psi_mag[g] = flying ? 60.0f : 0.0f;
      flt[0].ind_TR_roll_deg[0] = flt[0].ind_TR_hdng_deg[0] = flying ? 10.0f : 0.0f;
      flt[0].ind_slip_deg = flying ? 5.0f : 0.0f;
      // The radios tuned and on, retractable gear, the three marker lamps
      // lit; the autopilot holding a climb rate, then an altitude.
      if (flying) tune_test_radios();
      stg.tran_mode = flying;
      veh[0].gear_retract = flying;
      nav.OM_lit = nav.MM_lit = nav.IM_lit = flying;
      for (int i = 0; i < NAV_RECEIVERS; ++i) nav.has_dme[i] = flying;
      stg.tran_alpha = flying ? 1.0f : 0.0f;
      flt[0].gear_handle = flying;
      for (auto& g : veh[0].gear) g.dep_rat = flying ? 0.5f : 0.0f;
      nav.mode_alt_ = hold ? 15 : 14, nav.vvi_hold_fpm = hold ? 0.0f : 500.0f;
      place(3, t, 300.0f, 300.0f);
      APP_update_panel();
    }
    EXPECT_EQ(digits(seen_layers()), digits(panel_day_layers(t))) << "layers of type " << t << " " << ins_path[t];
  }
  SIM_test_ins_ref_note(nullptr);
}

}  // namespace panel_layers_test
