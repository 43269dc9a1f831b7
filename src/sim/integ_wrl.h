// integ_wrl.h -- the world steps of one frame: the per-frame step (clock,
// sound, controllers, real weather, weather limits, wind, local atmosphere,
// replay recording) and the in-flight step (clocks, logbook times and
// landings, magnetic variation, then the aircraft systems, annunciators,
// limits and crash judgement).
// Runs: main thread.
#pragma once

#include <string>

// Once per frame, on every screen, paused or replaying, before the in-flight
// step and the per-aircraft steps.
void WORLD_math_all_cases();
// Once per frame while flying, not paused and not replaying, after
// WORLD_math_all_cases and before the per-aircraft steps.
void WORLD_math_in_flight();

// The magnetic variation (degrees, west positive) at (lat, lon) on Earth,
// from the 5-degree grid; NaN for a position that is not finite.
float WORLD_mag_var(float lat, float lon);

// Tests only: the computer's UTC calendar time the per-frame step reads
// (month 1..12, day 1..31); hour -1 gives the real clock back.
void WORLD_test_set_utc(int month, int day, int hour, int minute, int second);
// Tests only: the step's statics back to a first call (download state,
// previous local time, last report, next send time; the in-flight step's
// trip time, touchdown and airport memory; the annunciators' and limits'
// statics).
void WORLD_test_reset();
// Tests only: the host, request path and destination of the current (or
// last) weather download. The destination is the report file's name with
// ".part" after it: a whole download is renamed over the report file, a
// failed one removed.
void WORLD_test_download(std::string* server, std::string* file, std::string* disk);
