// WINDOWS.h -- the settings screens the application frame runs. Each draws
// and runs its screen for one frame, over the window background; until the
// settings screens land they take their least form (hl_least_screens.cpp).
// Runs: main thread, from the application frame.
#pragma once

void manage_apt();  // screen 2
void manage_dat();  // 3
void manage_wxr();  // 4
void manage_tim();  // 5
void manage_wgt();  // 6
void manage_rel();  // 7
void manage_acf();  // 8
void manage_qfl();  // 9
void manage_snd();  // 10
void manage_ren();  // 11
void manage_fdr();  // 13
void manage_joy();  // 14
void manage_wrn();  // 15
void manage_wrl();  // 17
// Screen 17 opens: on its first opening in a run the globe takes a random
// turn (-180 to 180 degrees) and tilt (-45 to 45); later openings turn on
// from where the last left off.
void WRL_open();
// Tests only: the globe's turn and tilt, degrees (setting them counts as
// the first opening).
void WRL_test_set_angles(float lon_deg, float lat_deg);
void WRL_test_angles(float* lon_deg, float* lat_deg);
// Tests only: the next opening counts as the first in the run.
void WRL_test_forget_angles();
void manage_log();  // 19
// Tests: the first logbook entry screen 19 shows, and setting it.
int  manage_log_test_center();
void manage_log_test_set_center(int i);
void manage_ins();  // 20
void manage_env();  // 21
void manage_vew();  // 22
void manage_pln();  // 24
// The blocks screens 2 (airport list and diagram), 4 (the weather's left
// column), 5 (date and time) and 9 (all three, and the aircraft turning in
// a box) share, drawn and applied for this frame (hl_apt_tim.cpp). The
// airport buttons leave the screen; the call then draws nothing further.
void util_atm_apt_tim(int screen);
// Tests only: forgets the airport list's highlighted row.
void APT_test_reset();
// Tests only: the weather screen forgets the precipitation it last saw.
void WXR_test_reset();
// Cloud-layer type rules (hl_wxr.cpp). Types 4 to 6 (few or scattered,
// broken, overcast) are the layers thick enough to rain from; 0 to 3 and any
// other value are not.
// The least thickness of cloud layer 0 or 1 by its type (m): 914.4 (3000 ft)
// for the types 4 to 6, else 0 (also for a layer other than 0 or 1).
float ret_min_layer_thick_mtrs(int layer);
// Keeps atm.rain_set and atm.tstm_set within what the thicker of the two
// layer types allows (1 for the types 4 to 6, 0 for any other). Mode 0 (a
// ratio was changed): the lower layer's type gives way, raised by one when
// rain_set exceeds the allowance and by one more when tstm_set does, kept
// within 0 to 6. Any other mode (a type was changed): the ratios give way,
// each lowered to the allowance.
void limit_cloud_typ_rat(int mode);
