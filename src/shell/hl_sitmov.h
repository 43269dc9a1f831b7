// hl_sitmov.h -- the situation and replay file commands: save and open
// through the file dialog, and restarting the flight from a loaded file.
// Runs: main thread, from the menu dispatcher and the joystick's
// quick-situation buttons.
#pragma once

#include <string>

// Menu commands with the file dialog: 302 save a situation, 303 open one,
// 305 save a replay, 306 open one. Other ids do nothing. A file that cannot
// be read gives the information alert and leaves the flight as it was.
void APP_sitmov_command(int id);

// Writes the situation (kind 2) or replay (kind 3) file at 'path' with the
// aircraft path stored relative to the program's folder. 1 when written.
// An aircraft file outside the program's folder is stored with its whole
// path.
int save_sitmov(int kind, const std::string& path);

// Reads the file at 'path' and restarts the flight from it: 'command' 303
// for a situation (kind 2), 306 for a replay (kind 3); 'name' is the file's
// name sent to peer slot 17 when it is in use. Returns 1 when the file was
// read, 0 when it could not be (nothing changed then).
// - The aircraft named in the file is loaded from the program's folder.
// - A situation starts from its snapshot; a replay from its earliest
//   snapshot, and replay is switched on. A replay that holds no snapshot is
//   loaded like a situation without one: the aircraft stays where it is
//   and replay stays off.
// - The aircraft never starts below the terrain under it.
int load_sitmov(int command, int kind, const std::string& name, const std::string& path);
// A situation named by a network peer ("LSIT"), relative to the situations
// folder: the name passes PRF_load_net_situation's checks, then the flight
// restarts from it as load_sitmov does, without telling any peer. 1 when
// loaded, 0 when refused or unreadable (nothing changed then).
int load_net_situation(const char* name);
