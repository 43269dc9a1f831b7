// panel_path.cpp -- the candidate panel images of the user's aircraft: its
// own image of each view, the generic image of its folder, and the default of
// its kind of cockpit, there or in the program's images.
// Runs: main thread, at the load of the user's aircraft.
// Reads: veh[0].path, veh[0].cockpit_type.  Writes: cyc (one line for a
// cockpit kind out of range).

#include "models/panel_path.h"

#include <iterator>

#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/log_repeat.h"

// The aircraft's own image of each view, after the file's name less its extension.
static const char* const VIEW_SUFFIX[] = {"_panel.png",    "_panel_RF.png", "_panel_R.png",
                                          "_panel_RB.png", "_panel_B.png",  "_panel_LB.png",
                                          "_panel_L.png",  "_panel_LF.png", "_panel_LIT.png"};
static_assert(std::size(VIEW_SUFFIX) == 9, "one suffix per view");

// The default panels by cockpit kind: the forward image and the lit one.
static const char* const KIND_PANEL[][2] = {
    {"cockpit:-panels-:Panel_General.png", "cockpit:-panels-:Panel_General_LIT.png"},
    {"cockpit:-panels-:Panel_Airliner.png", "cockpit:-panels-:Panel_Airliner_LIT.png"},
    {"cockpit:-panels-:Panel_Fighter.png", "cockpit:-panels-:Panel_Fighter_LIT.png"},
    {"cockpit:-panels-:Panel_Glider.png", "cockpit:-panels-:Panel_Glider_LIT.png"},
    {"cockpit:-panels-:Panel_Helo.png", "cockpit:-panels-:Panel_Helo_LIT.png"},
    {"cockpit:-panels-:Panel_Autogyro.png", "cockpit:-panels-:Panel_Autogyro_LIT.png"},
    {"cockpit:-panels-:Panel_General_IFR.png", "cockpit:-panels-:Panel_General_IFR_LIT.png"},
    {"cockpit:-panels-:Panel_Autogyro_Twin.png", "cockpit:-panels-:Panel_Autogyro_Twin_LIT.png"},
    {"cockpit:-panels-:Panel_Fighter_IFR.png", "cockpit:-panels-:Panel_Fighter_IFR_LIT.png"},
};
static_assert(std::size(KIND_PANEL) == 9, "one pair per cockpit kind");

// The aircraft's folder: its path up to and including the last separator,
// looked for from the end back to the second character; empty without one.
static std::string acf_folder(const std::string& path) {
  for (size_t i = path.size(); i-- > 1;)
    if (path[i] == ':' || path[i] == '/' || path[i] == '\\') return path.substr(0, i + 1);
  return std::string();
}

void panel_path(int t, int view_sel, std::string* path) {
  const std::string acf(veh[0].path, TEXT_len(veh[0].path));
  int               kind = veh[0].cockpit_type;
  // A kind out of range would name no image at all, and the required default
  // would end the program: the general panel stands in, said once a load.
  if ((t == PANEL_KIND_HERE || t == PANEL_KIND_OURS) && (kind < 0 || kind > 8)) {
    if (LOG_repeat_first(cyc, __FILE__, __LINE__, kind, "panel_path: cockpit_type out of range"))
      cyc << "panel_path: cockpit_type " << kind << " is not 0 to 8; the general panel is used\n";
    kind = 0;
  }
  const bool kind_ok = kind >= 0 && kind <= 8;
  const bool        lit     = view_sel == 8;
  const bool        forward = view_sel == 0 || lit;

  switch (t) {
    case PANEL_OWN:
      *path = acf.size() > 4 ? acf.substr(0, acf.size() - 4) : acf;
      if (view_sel >= 0 && view_sel <= 8) *path += VIEW_SUFFIX[view_sel];
      break;
    case PANEL_GENERIC:
      *path = acf_folder(acf);
      if (forward) *path += lit ? "cockpit:-PANELS-:panel_LIT.png" : "cockpit:-PANELS-:panel.png";
      break;
    case PANEL_KIND_HERE:
      *path = acf_folder(acf);
      if (forward && kind_ok) *path += KIND_PANEL[kind][lit ? 1 : 0];
      break;
    case PANEL_KIND_OURS:
      if (kind_ok && forward) *path = KIND_PANEL[kind][lit ? 1 : 0];
      break;
    default: break;
  }
}
