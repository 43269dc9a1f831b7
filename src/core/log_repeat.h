// log_repeat.h -- repeats of one logged condition: a condition met every
// frame (a flight-model guard, an informing alert raised each frame) writes
// its line once per aircraft load, then a count of its repeats at most once
// a minute, so that a fault can never flood a log.
// Runs: main thread (the flight model's step and the alert path).
// Reads: mnw.real_time (the clock of the counts). Writes: the log stream a
// site names (the counts), nothing else.
#pragma once

#include <ostream>

// A site is the call's file and line, 'what' to tell apart conditions met
// at one line (which total, which alert kind), and 'label'. True when the caller
// writes its line now: the site's first time since the last
// LOG_repeat_reset. Every later time is only counted; when at least
// LOG_REPEAT_PERIOD_S of mnw.real_time have passed since the site last wrote
// a line, the count goes to 'log' as
//   "<label>: <n> more times in the last <s> s\n"
// ('label', cut to 95 characters, names the condition). Allocates nothing.
bool LOG_repeat_first(std::ostream& log, const char* file, int line, int what, const char* label);

// Writes every count still held (as above) and forgets every site: each
// aircraft load of the user's aircraft starts afresh, and the shut-down
// writes what remains before the logs close.
void LOG_repeat_reset();

constexpr float LOG_REPEAT_PERIOD_S = 60.0f;  // at most one count line a minute per site
