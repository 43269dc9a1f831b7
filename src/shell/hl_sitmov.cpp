// hl_sitmov.cpp -- saving situations and replays, and restarting the flight
// from one: the aircraft path made relative to the program's folder on the
// way out and absolute on the way in, the aircraft reloaded, placed at the
// stored snapshot, the scenery following it, the view reset.
// Runs: main thread, inside a frame (a menu command or a joystick button).
// Reads: app_path, net.use_ip, pat.snap, veh[0].h_eqlbm, mnw.replay_mode.
// Writes: veh[0].path, flt[0], and through the preference file and the
// aircraft loader everything a situation carries.

#include "shell/hl_sitmov.h"

#include <cstring>

#include "aircraft/INITPLN.h"
#include "core/IO_PRF.h"
#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "core/hl_alert.h"
#include "scenery/INITNAV.h"
#include "shell/MENUS.h"
#include "shell/hl_opensave.h"
#include "sim/snapshots.h"

constexpr float SNAP_TIME_IN_USE = 9.9e9f;  // s; a recorded time at or above this marks no recording

static_assert(sizeof(veh[0].path) == 500, "the aircraft path field");

int save_sitmov(int kind, const std::string& path) {
  // 2. The stored path starts after the program's folder; the copy puts the
  // field back exactly as it was, whatever the write did.
  char kept[sizeof veh[0].path];
  memcpy(kept, veh[0].path, sizeof kept);
  const size_t n = app_path.size();
  if (n > 0 && n < sizeof kept && strncmp(veh[0].path, app_path.c_str(), n) == 0) {
    memmove(veh[0].path, veh[0].path + n, sizeof kept - n);
    memset(veh[0].path + sizeof kept - n, 0, n);
  }
  // Write the file.
  const int ok = handle_prefs(kind, PRF_WRITE, path);
  // Put the aircraft's own path back.
  memcpy(veh[0].path, kept, sizeof kept);
  return ok;
}

// The ring slot to start a replay from: the snapshot in use with the
// smallest recorded time; -1 when none is in use.
static int earliest_snapshot() {
  int   best   = -1;
  float best_t = SNAP_TIME_IN_USE;
  for (int i = 0; i < PAT_SNAPS; ++i) {
    const snap_struct& s = pat.snap[i];
    if (s.byt_dat[SNAP_BYT_VALID] != 0 && s.lcl_tot_time[1] < best_t) {
      best_t = s.lcl_tot_time[1];
      best   = i;
    }
  }
  return best;
}

static int enter_sitmov(int command);

int load_sitmov(int command, int kind, const std::string& name, const std::string& path) {
  // 1. A file of another version, or none, changes nothing.
  if (!handle_prefs(kind, PRF_READ, path)) return 0;

  // Tell the peer that loads situations along.
  if (net.use_ip[NET_SLOT_INSTRUCTED]) {
    std::string payload = name;  // the characters, without a terminating zero
    NET_send("LSIT", payload.data(), (int)payload.size(), NET_SLOT_INSTRUCTED);
  }
  return enter_sitmov(command);
}

int load_net_situation(const char* name) {
  if (!PRF_load_net_situation(name)) return 0;
  return enter_sitmov(303);
}

// The flight restarted from what the file read into veh[0] and pat.
static int enter_sitmov(int command) {
  // 3. The stored path is relative to this installation's folder. One
  // stored whole (an aircraft that lay outside the program's folder) is
  // taken as it is.
  char stored[sizeof veh[0].path];
  memcpy(stored, veh[0].path, sizeof stored);
  stored[sizeof stored - 1] = 0;
  if (stored[0] != '/') C_to_C(app_path + stored, veh[0].path);

  // Load the situation's aircraft.
  load_plane(0, 0);

  // 5. A situation starts from its one snapshot, a replay from its earliest.
  const int start = command == 306 ? earliest_snapshot() : 0;
  if (start >= 0) snap_recall(pat.snap[start], pat.snap[start], 0.5f);

  // Load the scenery around the new place.
  check_for_shift(flt[0].dob_lat, flt[0].dob_lon);

  // 7. Resting on the terrain at the lowest, wheels down.
  const float ground_y = return_terrain_y((float)flt[0].dob_x, (float)flt[0].dob_z, TERRAIN_SLOT_USER) +
                         veh[0].h_eqlbm;
  if ((float)flt[0].dob_y < ground_y) flt[0].dob_y = ground_y;

  // Back to flying.
  APP_handlemenu(1500);
  // A replay starts playing at once.
  if (command == 306 && start >= 0 && mnw.replay_mode == 0) APP_handlemenu(1536);
  return 1;
}

void APP_sitmov_command(int id) {
  const bool  replay = id == 305 || id == 306;
  const bool  save   = id == 302 || id == 305;
  if (id != 302 && id != 303 && id != 305 && id != 306) return;
  const int   kind  = replay ? PRF_REPLAY : PRF_SITUATION;
  const int   ftype = replay ? FTYPE_SMO : FTYPE_SIT;
  std::string file  = replay ? "Untitled.smo" : "Untitled.sit";
  std::string path  = file;

  if (save) {
    if (dialog_opensave(999, ftype, &file, &path)) save_sitmov(kind, path);
    return;
  }
  if (!dialog_opensave(998, ftype, &file, &path)) return;
  if (!load_sitmov(id, kind, file, path))
    __MACIBM_alert(0, "This movie or situation is the wrong file format for this version of Tolvik!",
                   "The file format of Tolvik changes from time to time as new features are added, and this movie "
                   "or situation was probably created with an older format.",
                   "I cannot open this movie or situation.", "", ALERT_INFORM2, "hl_sitmov", __LINE__);
}
