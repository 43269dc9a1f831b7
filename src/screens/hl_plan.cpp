// hl_plan.cpp -- screen 24, filing a flight plan: the kind of plan, the
// departure and destination, the cruise altitude and the arrival runway,
// with the request the pilot would read to flight service written out
// below. Leaving the screen files the plan (the screen switcher).
// Runs: manage_pln every frame while screen 24 is up (the application
// frame). Reads: veh[0], flt[0], mnw clocks, vec_apt.  Writes: fpl (kind,
// address, airports, cruise altitude), atc.plan_apt_wrl, plan_rwy_wrl,
// plan_rwy_dir.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "aircraft/FUNCT.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "nav/io_apt_nav.h"
#include "screens/WINDOWS.h"
#include "screens/hl_ops_screens.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int PLN_COLOUR = 41;
constexpr int PLN_FONT   = 100;

const std::string kPlnNoTitle;

// Appends a whole number in plain decimal, no leading zeros.
void pln_append_int(std::string* out, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out->append(buf, r.ptr);
}

// A float cut to a whole number, kept within what a long long holds (a
// non-number counts as 0).
long long pln_whole(float v) {
  if (!std::isfinite(v)) return 0;
  return (long long)std::clamp((double)v, -1e15, 1e15);
}

// A char field of n bytes as a text (it need not end in a zero).
void pln_append_field(std::string* out, const char* field, size_t n) { out->append(field, strnlen(field, n)); }

// The first four characters of an airport field in upper case.
void pln_upper4(char* id) {
  for (int i = 0; i < 4 && id[i]; i++) xchr_to_upper(&id[i]);
}

}  // namespace

float PLN_estimated_tas(float Vne_kts, int engine0_type) {
  float tas = Vne_kts * 0.67f;
  if (ENGN_is_piston(engine0_type)) tas *= 1.1f;
  else if (ENGN_is_turboprop(engine0_type)) tas *= 1.5f;
  else if (ENGN_is_jet(engine0_type)) tas *= 2.0f;
  return tas;
}

void PLN_request_text(const PlnRequest& r, std::string* out) {
  out->clear();
  // 1. The greeting by the local hour.
  const float h = r.locl_sec / 3600.0f;
  if (h < 12.0f) *out += "Good morning flight service! ";
  else if (h < 18.0f) *out += "Good afternoon flight service! ";
  else *out += "Good evening flight service! ";
  // 2. The kind of plan, when one is chosen.
  if (fpl.ifr) *out += "I would like to file an IFR plan please. ";
  if (fpl.vfr) *out += "I would like to file an VFR plan please. ";
  // 3. Who calls: the tail number and the aircraft file's name without its
  // extension. A name of 4 characters or fewer has none to drop: cutting
  // them off the request would eat into its own words.
  *out += "This is ";
  *out += r.tailnum;
  *out += ", a ";
  out->append(r.acf_name.substr(0, r.acf_name.size() > 4 ? r.acf_name.size() - 4 : r.acf_name.size()));
  // 4. Speed and departure.
  *out += ". True airspeed ";
  pln_append_int(out, pln_whole(r.tas_kts));
  *out += " knots, departing ";
  pln_append_field(out, fpl.dep_id_str, sizeof fpl.dep_id_str);
  // 5. Time, altitude, destination. The minutes carry no leading zero.
  const long long z     = pln_whole(r.zulu_sec);
  const long long hours = z / 3600, minutes = z / 60 - 60 * hours;
  *out += ". Proposed departure time is ";
  pln_append_int(out, hours);
  *out += " ";
  pln_append_int(out, minutes);
  *out += " Zulu, cruising at ";
  pln_append_int(out, r.cruise_alt_ft);
  *out += " feet, flying direct to ";
  pln_append_field(out, fpl.arr_id_str, sizeof fpl.arr_id_str);
  // 6. Fuel: half an hour more than the endurance, to the nearest hour.
  *out += ", no remarks. We have ";
  const float fuel = r.endurance_hr + 0.5f;
  pln_append_int(out, std::isfinite(fuel) ? (long long)std::llround(std::clamp(fuel, -1e9f, 1e9f)) : 0);
  *out += " hours fuel on board, no alternate airport filed.";
}

// The arrival runway's radio items for the destination found at 'apt': two
// a runway (one per end, values 2r and 2r + 1), taxiway segments skipped,
// three runways a column. A stored runway the airport does not offer
// becomes its first offered end (runway 0, end 0 when it offers none), so
// that the runway the dialogue reads is always one of this airport's.
static void arrival_runways(int apt) {
  const vec_apt_struct& A = vec_apt[(size_t)apt];
  static std::string    end[2], label;
  const int             n = (int)A.rwy.size();
  auto offered = [&](int r) { return r >= 0 && r < n && A.rwy[(size_t)r].num_str[0] != 'x'; };
  if (!offered(atc.plan_rwy_wrl) || (atc.plan_rwy_dir != 0 && atc.plan_rwy_dir != 1)) {
    int first = 0;
    while (first < n && !offered(first)) first++;
    atc.plan_rwy_wrl = first < n ? first : 0;
    atc.plan_rwy_dir = 0;
  }
  float x = 100.0f, y = 240.0f;
  for (int r = 0; r < n; r++) {
    if (!offered(r)) continue;
    get_rway_strings(apt, r, &end[0], &end[1]);
    int value = 2 * atc.plan_rwy_wrl + atc.plan_rwy_dir;
    for (int e = 0; e < 2; e++) {
      y -= 20.0f;
      label.clear();
      rway_to_cs(end[e], &label);
      label += stl.text[149];
      BTN_is_int(x, y, &value, 2 * r + e, label);
    }
    atc.plan_rwy_wrl = value / 2;
    atc.plan_rwy_dir = value % 2;
    if (y < 150.0f) {
      x += 100.0f;
      y = 240.0f;
    }
  }
}


void manage_pln() {
  static std::string request;

  // 1. The window and the band of the request text.
  BTN_fillwin(1, 19);
  float next_x = 0.0f, next_y = 0.0f;
  BTN_subwin(0.0f, 15, 10.0f, 10.0f, -1.0f, 90.0f, kPlnNoTitle, &next_x, &next_y);

  // 2. Working values.
  float     alt = (float)fpl.cruise_alt;
  const int engine0 = veh[0].engn.empty() ? -1 : veh[0].engn[0].engn_type;
  const float tas  = PLN_estimated_tas(veh[0].Vne_kts, engine0);

  // 3. The plan's kind, the address, the airports and the altitude.
  if (BTN_bool(100.0f, 315.0f, &fpl.ifr, stl.text[207], 0) && fpl.ifr) fpl.vfr = 0;
  if (BTN_bool(100.0f, 295.0f, &fpl.vfr, stl.text[208], 0) && fpl.vfr) fpl.ifr = 0;
  if (BTN_bool(200.0f, 315.0f, &fpl.mr, stl.text[209], 0) && fpl.mr) fpl.mrs = 0;
  if (BTN_bool(200.0f, 295.0f, &fpl.mrs, stl.text[210], 0) && fpl.mrs) fpl.mr = 0;
  BTN_enterstring(60.0f, 255.0f, fpl.dep_id_str, FPL_ID_CHARS, 0, stl.text[211]);
  pln_upper4(fpl.dep_id_str);
  BTN_flt_range(260.0f, 255.0f, &alt, 5, 0, 0.0f, 99999.0f, stl.text[212]);
  BTN_enterstring(460.0f, 255.0f, fpl.arr_id_str, FPL_ID_CHARS, 1, stl.text[213]);
  pln_upper4(fpl.arr_id_str);

  // 4. The arrival runway, when the destination is an airport we hold.
  std::string_view arr(fpl.arr_id_str, strnlen(fpl.arr_id_str, sizeof fpl.arr_id_str));
  int              apt = atc.plan_apt_wrl;
  if (get_index_from_id(std::string(arr), FMS_TYPE_AIRPORT, &apt, (float)flt[0].dob_lat, (float)flt[0].dob_lon) &&
      apt >= 0 && (size_t)apt < vec_apt.size()) {
    atc.plan_apt_wrl = apt;
    arrival_runways(apt);
  }

  // 5 and 6. The request, written out in the band.
  PlnRequest r;
  r.locl_sec      = mnw.locl_time;
  r.zulu_sec      = mnw.zulu_time;
  r.tailnum       = std::string_view(veh[0].tailnum, strnlen(veh[0].tailnum, sizeof veh[0].tailnum));
  r.acf_name      = std::string_view(veh[0].name, strnlen(veh[0].name, sizeof veh[0].name));
  r.tas_kts       = tas;
  r.cruise_alt_ft = (int)pln_whole(alt);
  r.endurance_hr  = util_hours_fuel();
  PLN_request_text(r, &request);
  OGL_string(PLN_COLOUR, 20.0f, 80.0f, request, mnw.win_dx - 96.0f, PLN_FONT);

  // 7. The altitude back into the plan.
  fpl.cruise_alt = (int)pln_whole(alt);
}
