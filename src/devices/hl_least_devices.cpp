// hl_least_devices.cpp -- the least movie recorder (its screen says it is
// not built yet), serial device exchanges (counted, not carried out), head
// tracker: nothing is opened or drawn. Replaced
// as each device lands.
// Runs: main thread.

#include "devices/hl_least_devices.h"

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/HL_MOVIE.h"
#include "devices/HL_NET.h"
#include "devices/Hl_JOY.h"
#include "shell/HL_BTN.h"

void MOV_init() {}
void MOV_close() {}
void MOV_addframe() {}
void manage_mov() { BTN_screen_not_built(); }
int  track_ir_per_frame(float*, float*) { return 0; }

void MOV_toggle() {}

void track_ir_close() {}

static int s_hw_served[LEAST_HW_STEPS];
int        HW_least_served(int step) { return step >= 0 && step < LEAST_HW_STEPS ? s_hw_served[step] : 0; }
void       HW_least_clear() {
  for (int& n : s_hw_served) n = 0;
}
void NMEA_send_sentence() { s_hw_served[LEAST_HW_NMEA]++; }
void G430_read_input() {
  s_hw_served[LEAST_HW_G430_IN]++;
  int pos = 0;
  read_from_com(XBYT_G430_in, &pos, HW_G430);
}
void G430_send_output() { s_hw_served[LEAST_HW_G430_OUT]++; }
