// hl_pfc_console.h -- the flight console on serial device 0: its input
// framing, the message handler's flight-control stages, its switch panel,
// radio stack and autopilot panel, and the lamps and windows it is sent.
// Runs: main thread, from the serial pass.
#pragma once

#include <cstdint>

// Console identifiers (bit 7 set) of the flight-control messages.
enum PfcId : uint8_t {
  PFC_ROLL = 0x80, PFC_PITCH = 0x81, PFC_RUDDER = 0x82, PFC_LEVER4 = 0x83, PFC_LEVER2 = 0x84, PFC_LEVER0 = 0x85,
  PFC_BRAKE_L = 0x86, PFC_LEVER5 = 0x87, PFC_LEVER3 = 0x88, PFC_LEVER1 = 0x89, PFC_BRAKE_R = 0x8A,
  PFC_YOKE_BUTTON = 0x9B, PFC_TRIM_DN_STOP = 0xC0, PFC_TRIM_UP_STOP = 0xC1, PFC_YOKE_C8 = 0xC8,
  PFC_TRIM_DN = 0xD0, PFC_TRIM_UP = 0xD1, PFC_YOKE_D8 = 0xD8,
};

// Axis slots: 0..5 the quadrant's levers, 6 roll, 7 pitch, 8 rudder.
constexpr int PFC_AXES = 9;
// The latest value of each axis slot (raw, or a lever's ratio once a
// quadrant layout is chosen); whole-run lifetime.
extern float flt_dat[PFC_AXES];

// Identifiers of the switch panel, the radio stack and the autopilot panel.
enum PfcPanelId : uint8_t {
  PFC_PANEL_RESET = 0x78,  // sent: the display reset, with its data byte PFC_PANEL_RESET_DATA
  PFC_KEYS_65_66 = 0x90, PFC_COWL_0 = 0x91, PFC_STARTER = 0x92, PFC_FUEL_LEFT = 0x93, PFC_XPNDR_MODE = 0x94,
  PFC_COWL_1 = 0x96, PFC_FUEL_RIGHT = 0x97, PFC_MAGNETO_0 = 0x98, PFC_MAGNETO_1 = 0x99, PFC_LIGHTS = 0x9A,
  PFC_AP_SWITCHES = 0x9C,
  PFC_KEY_RESTART = 0xB0, PFC_KEY_RESTART_2 = 0xB1, PFC_KEY_MENU = 0xB2, PFC_KEY_WINDOW_16 = 0xB3,
  PFC_KEY_WEATHER = 0xB4, PFC_KEY_SLOT_0 = 0xB5,
  PFC_OFF_GEAR_UP = 0xC2, PFC_OFF_HEAT = 0xC4, PFC_OFF_PUMP_0 = 0xC6, PFC_OFF_PITOT = 0xC7, PFC_OFF_PUMP_1 = 0xC9,
  PFC_OFF_ALT_AIR = 0xCA, PFC_OFF_BATTERY = 0xCB, PFC_OFF_AVIONICS = 0xCC, PFC_OFF_GEN_0 = 0xCD, PFC_OFF_GEN_1 = 0xCE,
  PFC_ON_GEAR_DOWN = 0xD2, PFC_ON_HEAT = 0xD4, PFC_PARK_BRAKE = 0xD5, PFC_ON_PUMP_0 = 0xD6, PFC_ON_PITOT = 0xD7,
  PFC_ON_PUMP_1 = 0xD9, PFC_ON_ALT_AIR = 0xDA, PFC_ON_BATTERY = 0xDB, PFC_ON_AVIONICS = 0xDC, PFC_ON_GEN_0 = 0xDD,
  PFC_ON_GEN_1 = 0xDE,
  // Radio stack and autopilot: the F form turns one way or presses, the E
  // form turns the other way or releases.
  PFC_E_COM1 = 0xE0, PFC_E_NAV1 = 0xE1, PFC_E_COM2 = 0xE2, PFC_E_NAV2 = 0xE3, PFC_E_DME = 0xE4, PFC_E_ADF = 0xE5,
  PFC_E_AP = 0xE6, PFC_E_XPNDR = 0xE7, PFC_E_KNOB = 0xE8, PFC_E_AP2 = 0xE9,
  PFC_F_COM1 = 0xF0, PFC_F_NAV1 = 0xF1, PFC_F_COM2 = 0xF2, PFC_F_NAV2 = 0xF3, PFC_F_DME = 0xF4, PFC_F_ADF = 0xF5,
  PFC_F_AP = 0xF6, PFC_F_XPNDR = 0xF7, PFC_F_KNOB = 0xF8, PFC_F_AP2 = 0xF9,
};
constexpr uint8_t PFC_PANEL_RESET_DATA = 0xFA;
constexpr uint8_t PFC_KNOB_FAST        = 0x10;  // added to a knob's number for a fast turn

// Codes of the autopilot panel's buttons, the rest of
// net.last_PFC_auto_button_input after its hundreds (the press counter).
enum PfcApButton {
  PFC_AP_NONE = 0, PFC_AP_ENGAGE = 1, PFC_AP_ALT_SELECT = 2, PFC_AP_ALT_ARM = 3, PFC_AP_PITCH_DN = 4,
  PFC_AP_PITCH_DN_UP = 5, PFC_AP_PITCH_UP = 6, PFC_AP_PITCH_UP_UP = 7, PFC_AP_DIRECTOR = 8, PFC_AP_ALT_HOLD = 9,
  PFC_AP_HEADING = 10, PFC_AP_NAV = 11, PFC_AP_APPROACH = 12, PFC_AP_BACK_COURSE = 13, PFC_AP_TEST = 14,
  PFC_AP_TEST_UP = 15, PFC_AP_F9_0 = 16, PFC_AP_FULL_THROTTLE = 17, PFC_AP_F9_7 = 18, PFC_AP_F9_9 = 19,
  PFC_AP_F9_8 = 20, PFC_AP_THRO_OFF = 21, PFC_AP_YAW_DAMPER = 22, PFC_AP_THRO_ON = 23, PFC_AP_THRO_SWITCH_OFF = 24,
};

// The console's panel state, kept for the whole run (PFC_reset gives the
// start values). Written by the handler's panel stages from the console's
// messages; the output step reads it (and clears panel_reqst_reset).
struct PfcPanelState {
  int32_t lft_sel           = 1;  // latched left fuel selector: 0, 1, 2 or 4
  int32_t rgt_sel           = 2;  // latched right fuel selector
  float   off_time          = 0;  // s, mnw.totl_time until which a held D5 keeps the parking brake set
  int32_t old_auto_throt    = 0;  // the autothrottle switch bit last seen
  int32_t dn_ptch_trimming  = 0;  // the pitch-hold control is held down
  int32_t up_ptch_trimming  = 0;  // ... held up
  int32_t show_rad1         = 0;  // NAV1 standby window shows the radial
  int32_t show_rad2         = 0;  // NAV2 standby window shows the radial
  int32_t adf_ant           = 1;  // ADF antenna mode
  int32_t adf_bfo           = 0;  // ADF beat-frequency oscillator
  int32_t panel_reqst_reset = 1;  // re-initialise the displays
  float   rl_prev_time      = 0;  // s, mnw.real_time of the last action the rate limiter accepted
};
extern PfcPanelState pfc;

// Every console static back to its start value (panel state, output
// handshake and buffers, flasher, trim flags and the handler's clock).
void PFC_reset();
// The output's part of PFC_reset: handshake, buffers and flasher.
void PFC_output_reset();

// Handles one message: its identifier byte and its data byte. With
// mnw.eq_pfc_avio the switch panel, radio stack and autopilot panel follow
// the flight controls.
void UTIL_cirrus_read(uint8_t id, uint8_t data);
// The handler's panel stages (after the flight controls), dt the seconds
// since the previous message.
void PFC_panel_read(uint8_t id, uint8_t data, float dt);

// Output: the groups of one cycle are built into XBYT_PFC_new and the
// changed ones written. Every 0.05 s (mnw.puff20) while the avionics stack
// or the centre console is on: the display reset first whenever one is
// requested, the full 16 groups while ins_avio is set.
void PFC_output_cycle();
// Appends a group of four bytes to XBYT_PFC_new at *count and adds 4 (fatal
// at 196 and beyond). A byte of 255 is no byte.
void UTIL_cirrus_build4(int* count, uint8_t a, uint8_t b, uint8_t c, uint8_t d);
// Writes, in one write, the bytes other than 255 of every group among the
// first 'count' bytes that changed since the last send; nothing when none.
void UTIL_cirrus_send(int count);
// The three data bytes of a radio window showing 'value' (clamped into
// 0..99999) with the flag nibble; digits d1 / d0 replace the two lowest
// when 0..15.
void PFC_window(uint8_t out[3], int64_t value, int flag, int d1 = -1, int d0 = -1);

// Frames in which the console was served since start (the pass's checks).
int PFC_frames_served();
