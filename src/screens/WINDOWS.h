// WINDOWS.h -- the settings screens the application frame runs. Each draws
// and runs its screen for one frame, over the window background; until the
// settings screens land they take their least form (hl_least_screens.cpp).
// Runs: main thread, from the application frame.
#pragma once

#include <string>

void manage_apt();  // screen 2
void manage_dat();  // 3
// Tabs 2 and 3 of screen 3, the network peers (hl_datascreen_net.cpp).
void manage_dat_net(int tab);
// One peer slot's heading at (215, y) and its second line 10 below.
void util_inet_string(float y, const std::string& heading, const std::string& second);
void manage_wxr();  // 4
void manage_tim();  // 5
void manage_wgt();  // 6
// Tests: the attachment the weapon preview shows, and its first state.
int  manage_wgt_test_preview();
void manage_wgt_test_reset_preview();
// Hours the fuel in all three tanks of aircraft 0 lasts with every engine
// at its cruise share of full-power flow; 999.9 when nothing burns fuel.
float util_hours_fuel();
void manage_rel();  // 7
// Screen 7's tabs: 0 the mean time, 2 the panel's instruments (six sets).
constexpr int REL_TABS      = 9;
constexpr int REL_TAB_PANEL = 2;
// One failure row of screen 7 at (x, y): the mode list of failure 'id'
// and, for the modes that take one, its number (minutes, knots or feet).
// Picking a mode raises a smaller number to the mode's starting value.
void util_set_fail_sit(int id, float x, float y, const std::string& label);
void manage_acf();  // 8
// What a file field shows of a path: the part after the last ':', '/' or
// '\\' before its last character, or the whole path without one.
std::string util_file_name(const std::string& path);
void manage_qfl();  // 9
void manage_snd();  // 10
void manage_ren();  // 11
// Screen 11's detail-distance factor of detail choice 0 to 4: 5, 3, 1,
// 0.6, 0.2.
float util_lod_bias(int detail);
// A language text used as a print format of one number: only a text with
// exactly one floating conversion (flags, width and precision of at most
// four digits, no length) and no other '%'; any other text comes back with
// a blank and the number (one decimal) after it.
std::string util_format_one_float(const std::string& format, float value);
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
