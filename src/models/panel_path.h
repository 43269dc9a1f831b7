// panel_path.h -- the candidate panel images of the user's aircraft, one view
// and one kind of source at a time.
// Runs: main thread, at the load of the user's aircraft.  Reads: veh[0].path,
// veh[0].cockpit_type.  Writes: only the caller's string.
#pragma once

#include <string>

// Sources of a panel image: the second column of panel_path.
enum {
  PANEL_OWN       = 0,  // the aircraft's own image beside its file ("<file>_panel.png", ...)
  PANEL_GENERIC   = 1,  // "cockpit:-PANELS-:panel.png" in the aircraft's folder
  PANEL_KIND_HERE = 2,  // the default of the cockpit kind, looked for in the aircraft's folder
  PANEL_KIND_OURS = 3,  // the default of the cockpit kind from the program's images
};

// Writes into *path the candidate of source t for view view_sel (0 forward,
// 1 to 7 the side and rear views clockwise from right-front, 8 the lit
// forward panel); checks no file. Sources 1 and 2 name images for views 0
// and 8 only; other views get the folder alone from them. Source 3 names the
// image relative to the program's image folder, and leaves *path as it was
// for any other view. Sources 2 and 3 take a cockpit kind outside 0 to 8 as
// kind 0 (the general panel), with one line to cyc for each such value.
void panel_path(int t, int view_sel, std::string* path);
