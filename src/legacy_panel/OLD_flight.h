// OLD_flight.h -- the older panel generation's flight instruments: the
// attitude indicator and its flight director, the airspeed, altitude and
// vertical-speed indicators, the radio altimeter, the total-energy
// variometer, the panel knobs and the heading bug, the directional gyros,
// HSIs and course indicators.
// Files: OLD_flight.cpp (attitude, air data, radio altimeter, variometer),
// OLD_heading.cpp (knobs, heading bug, DG, HSI, course overlay, VOR).
// Runs: main thread, inside the legacy panel pass (or a legacy drawer that
// calls another with the origin moved), once per slot and frame, with the
// instrument context set and mnw.win_x, mnw.win_y at the instrument centre.
// Reads: flt[0] (indications, gyros, failures), veh[0] (speeds, custom
// scales, director kind), nav, net (director data), stg, con, mnw, msc.
// Writes: nav (ah_adjust, baro_setting_HG, radalt_bug_ft, OBS_mag,
// CARD_mag, hdg_hold_mag), ren (pan_brt, hud_brt), flt[0].dg_drift,
// mnw.cursor_type, the sounds' levels, the statics below.
#pragma once

// [SECTION] Attitude
// Horizons 520 to 531 (dispatcher), 236 and 237 (EFIS element), 230
// (orbiter display). The electronic style (520 to 522, 236, 237, 230) draws
// nothing without avionics power or with the EFIS 1 failure; the mechanical
// style moves the origin 2 left and 2 up and leaves it there.
void OLD_update_arthoriz();
// The director cue and the aircraft symbol over a horizon. style 1
// electronic, 0 mechanical; e the gyro pair; pk pixels per degree of pitch;
// dy the symbol's rise in unscaled panel pixels. Call it with the
// model-view pushed and translated to the instrument centre: it pops that
// matrix, draws in canvas units, and pushes and translates it again.
void OLD_update_flite_dir(int style, int e, float pk, float dy);

// [SECTION] Air data
// Airspeed tapes 512, 514, 235; every other type to OLD_update_eng_asi.
void OLD_update_airspeed();
// Altimeters 533 to 538 and 399 (dials, drums, the baro knobs), tapes 542
// and 243; 539 to 541 draw nothing.
void OLD_update_altitude();
// Vertical speed: tape 580, digits 240, adaptive dial 570, scale dials 571
// to 579, 239 and 400.
void OLD_update_VVI();
// Radio altimeters 543 (dial, knob), 544 (tape), 545 (digits), and the
// decision-height alert of all three.
void OLD_update_radalt();
// Total-energy variometers 616 (climb and sink tones) and 617 (sink tone
// from a bias), with the instrument's audio switch.
void OLD_update_totenergy();

// [SECTION] Knobs
// The knob slots 97 to 128 and 130: nine act (HUD and flood brightness,
// courses, ADF cards, baro, decision height); the others do nothing.
void OLD_update_rhe();
// The heading-bug knob, type 129.
void OLD_update_heading_bug();
// The legacy knob rule: the knob centred on (cx, cy) (instrument units),
// half-size 10, 'step' a click, 'rate' per second held. The signed amount.
float OLD_knob(float cx, float cy, float step, float rate);
// An angle into 0 to 360 as the knobs keep it: added 360 while below 0,
// then 360 taken off while above 360, so exactly 360 stays; taken at once
// however large, and a value that is not finite becomes 0.
float OLD_wrap360(float deg);
// The radio slot an HSI source selection names: 2 (GPS) slot 4, 0 to 5
// that slot, anything else slot 0.
int OLD_hsi_slot(int sel);

// [SECTION] Heading
// Directional gyros and HSIs 554 to 569, and for the other legacy drawers
// 244 to 246, 219 to 224, 227 and 230: card (or tape), bug, lubber,
// read-outs, knobs, then the course overlay.
void OLD_update_DG_HSI();
// The course overlay of the HSI types, and the localizer (259) and
// glide-slope (260) elements; 'heading' the card's heading in degrees.
void OLD_update_loc_gls(float heading);
// VOR/ILS indicators 581 to 584, 587, 588 for radio 0 (NAV 1) or 1 (NAV 2).
void OLD_update_VOR_GS(int radio);

// [SECTION] State kept between frames, one copy for every slot
struct OldFlightStatics {
  float angle;   // degrees, the 526 horizon's gyro flag
  float phi_fd;  // degrees, smoothed director roll command
  float the_fd;  // degrees (or parked pixels), smoothed director pitch command
  float e_o;     // m^2/s^2, specific energy at the last variometer call
  int   below;   // the radio height was below the decision height at the last call
  int   audio;   // the variometer's drawn audio switch is on
};
// Tests and the fuzz target read and set them here.
OldFlightStatics& OLD_flight_statics();
// Back to the program's start: flag 0, director 0, energy 0, below 1, audio 1.
void OLD_flight_reset();
