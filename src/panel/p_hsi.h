// p_hsi.h -- the navigation instruments: horizontal situation indicators
// (mechanical and glass), VOR indicators, RMIs and ADF cards, and the DME
// read-outs.
// Runs: main thread, inside the panel pass, once per slot of these types.
#pragma once

// Station kinds the receivers leave in nav.nav_type (the radio step's codes).
constexpr int STATION_NONE   = 0;  // nothing received
constexpr int STATION_NDB    = 2;  // a beacon
constexpr int STATION_VOR    = 3;  // a VOR-type course
constexpr int STATION_LOC_GS = 4;  // a localiser with its glideslope received
constexpr int STATION_LOC    = 5;  // a localiser alone
// The failure id of the glideslope receiver (fail_stat).
constexpr int FAIL_ID_GLIDESLOPE = 24;

// ---------------------------------------------------------------------------
// Drawers of the current slot (the instrument context says which type)
// ---------------------------------------------------------------------------

// HSIs 557 to 569: the mechanical ones (557 to 565) draw whatever the power
// and carry the OBS and heading knobs; the glass ones (566 to 569) draw
// nothing without avionics. Another type is the fatal "Bad HSI type!".
void update_HSI();
// VOR indicators 581 to 588; the OBS types turn their receiver's course
// (1 degree a click, 30 degrees a second held).
void update_VOR();
// DME read-outs 589 to 592: digits (589, 590, with avionics) or a drum.
void update_dme_dig_disp();
// ADF cards and RMIs 593 to 613 and 648 to 650. The needles slew toward
// their radios' bearings at most 90 degrees a second; the angles are shared
// by every instrument of the panel (two showing one radio slew it twice).
void update_RMI_ADF();

// ---------------------------------------------------------------------------
// Rules (pure: read nav and flt[0] only)
// ---------------------------------------------------------------------------

// 1 when 'freq' (MHz x 100) is a localiser channel: 108.10 to 111.95 with
// the last two digits 10, 15, 30, 35, 50, 55, 70, 75, 90 or 95.
int HSI_localiser_tuned(int freq);
// The radio index (0 NAV 1, 1 NAV 2, 4 GPS) an HSI source selector names;
// a selector outside 0 to 2 (plug-ins, situation files and packets write
// it) reads as NAV 1.
int HSI_source_radio(int selector);

// Tests only: the needle angle of radio 0 to 4 (degrees, 0 to 360), and the
// needles back to their start (all 0).
float RMI_test_needle(int radio);
void  RMI_reset_state();
