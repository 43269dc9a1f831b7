// hl_least_nav.cpp -- the least navigation start-up and map screen: no data
// is read and the map shows nothing. Replaced when the navigation data and
// maps land. Identifiers are found among the airports only (nearest by the
// first runway's position), a controller phrase starts empty and the
// placement settings stay as they are.
// Runs: main thread. Writes nothing.

#include "nav/hl_least_nav.h"

#include <cstring>

#include "core/hl_types.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"

void read_planet_nav() {}
void manage_map() {}
void plot_atc_options(int) {}
bool get_index_from_id(std::string id, int type, int* index, float lat, float lon) {
  if (type != 1) return false;
  bool  found = false;
  float best  = 0.0f;
  for (int i = 0; i < (int)vec_apt.size(); i++) {
    const vec_apt_struct& a = vec_apt[(size_t)i];
    if (a.rwy.empty() || id.size() >= sizeof a.apt_id) continue;
    if (strncmp(a.apt_id, id.c_str(), sizeof a.apt_id) != 0) continue;
    const float d = (a.rwy[0].lat - lat) * (a.rwy[0].lat - lat) + (a.rwy[0].lon - lon) * (a.rwy[0].lon - lon);
    if (!found || d < best) *index = i, best = d, found = true;
  }
  return found;
}
void start_command_string(std::string* out, int) { out->clear(); }
void set_placement_specs() {}
