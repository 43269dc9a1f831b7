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
void manage_log();  // 19
// Tests: the first logbook entry screen 19 shows, and setting it.
int  manage_log_test_center();
void manage_log_test_set_center(int i);
void manage_ins();  // 20
void manage_env();  // 21
void manage_vew();  // 22
void manage_pln();  // 24
// The least thickness of cloud layer 0 or 1 by its type (m): 914.4 for the
// types 4 to 6, else 0.
float ret_min_layer_thick_mtrs(int layer);
// With 0, thickens the lower cloud layer's type (by one, at most 6) when
// atm.rain_set exceeds what the layers allow (1 when either layer's type is
// 4 to 6, else 0), and by one more when atm.tstm_set does; with any other
// flag lowers rain_set and tstm_set to that allowance instead.
void limit_cloud_typ_rat(int flag);
