// INITGEN.h -- the first-start values: radio chatter, the keys file, the
// default paths and the numeric defaults of the global records.
// Runs: main thread, once, at the start-up step "Will init gen.", after the
// shell has zeroed the records and set the unit factors of con, and before
// the main preference file replaces what its list carries.
#pragma once

constexpr int KEY_SLOTS = 98;  // command keys in mnw.key

// Runs the four steps below in this order. Every failure on the way is a
// fatal alert: no chatter sound, a keys file that is missing or does not
// hold 98 slot lines, a path of 500 characters or more.
void init_gen();

// Fills sound slots 73 to 120 with WAV files picked at random from
// wav_path + "radio chatter:" (one file may fill several slots; a folder of
// one file draws no random number). Leaves wrk_path, g_file and g_file_type
// holding that folder's listing.
void init_gen_chatter();

// Reads key_path + "Tolvik.txt" (text, version 2) into mnw.key: the first
// byte of each of the 98 lines after the header is the key of that slot,
// the rest of the line is free text. An empty line gives its slot no key
// (0) and does not move the later slots.
void init_gen_keys();

// The default aircraft and its file name, the current airport, the paths of
// the aircraft of the special flight starts (program folder in front), the
// three custom situations and the empty throttle calibration ranges.
void init_gen_paths();

// The numeric and switch defaults: special starts, planet, weather (15
// random wind draws, then the weather seed), date and time, joystick axes,
// options, radios, GPS, autopilot, multiplayer address, brightness and the
// logbook file name.
void init_gen_values();
