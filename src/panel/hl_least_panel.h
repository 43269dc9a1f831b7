// hl_least_panel.h -- the instrument drawers the panel pass calls before
// they are built: each draws nothing and reports its call to a bound
// recorder, as the built drawers also do.
// Runs: main thread.
#pragma once

// Tests only: one drawer call as the pass made it. 'type' and 'slot' are
// the instrument context's ins_type and ins_index at the call; 'a' and 'b'
// the drawer's first two integer arguments (engine, unit, radio; 0 when it
// takes none), 'value' its real-number argument.
struct PanelDrawerCall {
  const char* name;
  int         type, slot;
  int         a, b;
  float       value;
};
// While a recorder is bound, each stand-in drawer reports to it (null
// unbinds). The recorder must not keep the reference.
void PANEL_test_record_bind(void (*note)(const PanelDrawerCall& call));

// Every drawer, stand-in or built, reports its call here (a=first and
// b=second integer argument); nothing happens unless a recorder is bound.
void PANEL_test_note(const char* name, int a = 0, int b = 0, float value = 0.0f);
// 1 when local airport 'local' lies in the area the last synthetic-vision
// picture covered (the airports of that picture are drawn only then); 0 for
// an index outside the list or an airport without a runway with geometry
// (panel/p_synvis.cpp).
int HITS_in_region(int local);

// Drawers of the current slot (the instrument context says which).
void update_clock();
void update_timer();
void update_HM_chrono();
void update_430(int unit);
// The synthetic-vision and camera displays, 227 to 229 (panel/p_synvis.cpp).
void HITS_render();
// The orbiter's entry displays, 230 to 232 (avionics/p_orbiter.cpp).
void update_orb_prim();
void update_orb_horz();
void update_orb_vert();
// The glass primary and multi-function displays, 233 and 234
// (avionics/p_avidyne.cpp).
void update_avidyne_PFD();
void update_avidyne_MFD();
void update_num_eng(int engine);
void update_sqr_eng(int engine);
void update_annunciator(int engine);
void update_cabin_press();
void update_fuel(int* counter);
void update_thermo();
void update_AOA();
void update_radalt();
void update_Gmeter();
void update_totenergy();
void update_baro_pressdig();
void update_stormscope();
void update_stall();
void update_water_quan();
void update_suction();
void update_engine_sync();
void update_defs();
void update_cg();
void update_dig_oil(int engine);
