// TolvHost_flight.cpp -- host callbacks of the plug-in manager's table that
// act on the flight: placing the user at an airport (slot 18), typing a key
// (19), speaking (20), running a public command (21) and joystick-button
// commands (22), the program's folder and preferences paths (23, 24), the
// version and the language (25, 26), the error log (27) and reloading the
// scenery (33). The translation tables of the plug-in interface's numbers
// live here.
// Runs: main thread, inside the manager's calls.
// Reads: mnw (key, lang), app_path, gen_path, flt[0]. Writes: xer, msc
// (loc_apt_wrl), mnw.top_win (the airport start).

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "devices/Hl_JOY.h"
#include "devices/sound.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvCallbacks.h"
#include "scenery/INITNAV.h"
#include "shell/EVENT.h"
#include "shell/hl_mnw.h"

namespace {

// Public command number 0-93 -> command-key slot of mnw.key (-1: none).
constexpr int32_t kNone = -1;
constexpr int32_t tolv_CommandKeys[94] = {
    0,  1,  2,  3,  4,  5,  7,  8,  kNone, 9,                                      // 0-9
    10, 13, 11, 21, 12, 21, 15, 14, 23,    kNone,                                  // 10-19
    kNone, 25, 26, 27, 28, kNone, kNone, 31, 32, 33,                               // 20-29
    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,  // 30-49
    54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73,  // 50-69
    74, 75, 76, 77, 78, 79, 80, 81,                                                // 70-77
    83, 84, 85, 86, 86, 87, 88, 89, 90, 91, kNone, 92,                             // 78-89
    93, kNone, 95, 6};                                                             // 90-93
static_assert(std::size(tolv_CommandKeys) == 94);

// Public button number 1-93 -> joystick command code (entry 0 ends a list
// and is never read).
constexpr int32_t tolv_JoyButtons[94] = {
    0,                                                        // 0
    2,   3,   4,   5,   6,   7,   8,   9,   10,  11,            // 1-10
    12,  13,  14,  15,  16,  19,  17,  18,  22,  24,            // 11-20
    26,  27,  28,  29,  30,  31,  32,  33,  34,  35,            // 21-30
    37,  44,  45,  42,  43,  40,  41,  46,  47,  54,            // 31-40
    48,  49,  50,  51,  51,  52,  62,  63,  69,  70,            // 41-50
    75,  73,  74,  79,  80,  76,  77,  68,  81,  82,            // 51-60
    83,  87,  85,  84,  109, 110, 111, 112, 113, 114,           // 61-70
    115, 118, 108, 117, 104, 105, 116, 119, 120, 121,           // 71-80
    21,  23,  125, 126, 127, 97,  98,  99,  100, 101,           // 81-90
    102, 20,  92};                                            // 91-93
static_assert(std::size(tolv_JoyButtons) == 94);

// Public language number -> mnw.lang.
constexpr int32_t tolv_Language_Table[7] = {-1, 0, 1, 2, 3, 4, 5};

// The simulator's version line, as the error log's first line names it.
constexpr char kVersionLine[] = "Kavrel Version 8.11";
constexpr int32_t kHostId     = 1;

// The manager's path buffers are 512 bytes.
constexpr size_t kManagerPathBuffer = 512;

// Copies a path into a buffer of the manager's, cut to fit with a log line.
void CopyPath(const char* who, const std::string& path, char* out) {
  if (!out) return;
  size_t n = path.size();
  if (n >= kManagerPathBuffer) {
    n = kManagerPathBuffer - 1;
    xer << who << ": path of " << path.size() << " characters cut to " << n << '\n';
    xer.flush();
  }
  std::memcpy(out, path.data(), n);
  out[n] = '\0';
}

}  // namespace

void TolvLoadAirport(const char* airportId) {
  // The nearest airport of that identifier becomes the selected one; an
  // unknown identifier leaves the selection, and the start goes to the
  // airport selected before.
  get_index_from_id(airportId ? airportId : "", 1, &msc.loc_apt_wrl, static_cast<float>(flt[0].dob_lat),
                    static_cast<float>(flt[0].dob_lon));
  mnw.top_win = 2;
  MACIBM_startwind(0, "select airport");
}

void TolvSimulateKeyPress(int32_t keyType, int32_t key) { APP_handlekey(keyType, key); }

void TolvSpeakString(const char* text) { soun.SPEECH_speakstring(text ? text : "", 1); }

void TolvCommandKeyStroke(int32_t command) {
  if (command < 0 || command >= static_cast<int32_t>(std::size(tolv_CommandKeys))) return;
  const int32_t slot = tolv_CommandKeys[command];
  if (slot == kNone) return;
  APP_handlekey(0, static_cast<unsigned char>(mnw.key[slot]));
}

void TolvCommandButtonPress(int32_t* buttons, int32_t release, int32_t held) {
  if (!buttons) return;
  for (const int32_t* b = buttons; *b != 0; b++) {
    if (*b < 1 || *b > 93) continue;
    const int code = tolv_JoyButtons[*b];
    if (!release)
      held ? JOY_press_always(code) : JOY_press_one(code);
    else
      held ? JOY_release_always(code) : JOY_release_one(code);
  }
}

void TolvGetSystemPath(char* out) { CopyPath("TolvGetSystemPath", app_path, out); }
void TolvGetPrefsPath(char* out) { CopyPath("TolvGetPrefsPath", gen_path, out); }

void TolvGetVersions(int32_t* simVersion, int32_t* hostId) {
  const char* p = kVersionLine;
  while (*p && (*p < '0' || *p > '9')) p++;
  int major = 0, minor = 0;
  std::sscanf(p, "%d.%d", &major, &minor);
  if (simVersion) *simVersion = 100 * major + minor;
  if (hostId) *hostId = kHostId;
}

int32_t TolvGetLanguage() {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(tolv_Language_Table)); i++)
    if (tolv_Language_Table[i] == mnw.lang) return i;
  return 0;
}

void TolvDebugString(const char* text) {
  if (text) xer << text;
  xer.flush();
}

void TolvShiftScenery() { load_region(1); }
