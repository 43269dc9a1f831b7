// hl_least_sim.h -- what the shell calls of the simulation step, the flight
// start and the logbook, in its least form until the simulation lands (the
// world and aircraft steps are declared in their homes, integ_wrl.h and
// integ_acf.h).
// Runs: main thread. Reads and writes nothing yet. The snapshots, replay and
// network dead reckoning live in snapshots.h.
#pragma once

#include "sim/init_flt.h"
#include "sim/integ_wrl.h"

// Traffic aircraft p along its path. Least: nothing.
void update_with_AI(int p);
// Morse identifier, radio chatter, ATC calls and the aural warnings of the
// user's aircraft. Least: nothing.
void cockpit_sounds_and_atc();
// Tests: how many times init_flt_0 ran since the last reset, and the reset
// (also of the autopilot's filtered state).
int  SIM_test_restart_count();
void SIM_test_reset_least();
// Reads the pilot's logbook.
void logbook_read();
// Writes the pilot's logbook.
void logbook_write();

// What a weather report gives the world step: the two cloud layers (type
// codes, bases and tops in m MSL), visibility (m), precipitation kind (0
// none, 1 rain or snow, 2 hail, squalls or thunderstorm) and intensity (1
// light to 3 heavy), sea-level temperature and dew point (deg C), the lowest
// wind (direction degrees magnetic, speed and gust in knots), and the
// altimeter setting in inches of mercury (the caller starts it at the
// current one).
struct metar_report {
  int   cld_type[2];
  float base_MSL[2], tops_MSL[2];
  float vis;
  int   kind, intensity;
  float sl_T_cel, dewp_C;
  float wind_dir, wind_spd, gust_spd;
  float altimeter_hg;
};
// Reads the report nearest (lat, lon) from the downloaded file into *r: 0 or
// more when one was found, -1 when none. The least form finds none and
// leaves *r as it is.
int get_METAR(float lat, float lon, metar_report* r);
