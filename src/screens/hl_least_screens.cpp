// hl_least_screens.cpp -- the least settings screens: each shows only the
// window background the frame has drawn. Replaced when the settings screens
// land.
// Runs: main thread. Writes nothing.

#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"

void manage_apt() {}
void manage_dat() {}
void manage_wxr() {}
void manage_tim() {}
void manage_wgt() {}
void manage_rel() {}
void manage_acf() {}
void manage_qfl() {}
void manage_snd() {}
void manage_ren() {}
void manage_fdr() {}
void manage_joy() {}
void manage_wrn() {}
void manage_wrl() {}
void manage_log() {}
void manage_ins() {}
void manage_env() {}
void manage_vew() {}
void manage_pln() {}
void set_dataoutput_params() {}
