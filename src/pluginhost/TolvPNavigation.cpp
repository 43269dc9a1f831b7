// TolvPNavigation.cpp -- the plug-ins' navigation database and flight-plan
// calls (host callbacks 34 to 50): one reference space over the navaids,
// airports and fixes, the type index of the navaids, the searches, and
// the flight-plan entries of nav.
// Runs: main thread, inside plug-in calls through the manager; the type
// index is built on the first type query after each navigation load.
// Reads: vec_nav, vec_apt, vec_fix. Writes: nav.fms_*, nav.gps_type,
// nav.gps_use_index.

#include "pluginhost/TolvPNavigation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/hl_types.h"
#include "nav/io_apt_nav.h"

namespace {

// The public type bit of each simulator type code 0 to 16. Code 13, the
// second distance-measuring kind, reports as the latitude/longitude bit: a
// plug-in reads such a navaid as 2048 (and 2048 converts back to 29).
constexpr int32_t kTolvToPublicType[] = {
    0,                 // 0 nothing
    VREK_NAV_AIRPORT,  // 1
    VREK_NAV_NDB,      // 2
    VREK_NAV_VOR,      // 3
    VREK_NAV_ILS,      // 4
    VREK_NAV_LOCALIZER,      // 5
    VREK_NAV_GLIDESLOPE,     // 6
    VREK_NAV_OUTER_MARKER,   // 7
    VREK_NAV_MIDDLE_MARKER,  // 8
    VREK_NAV_INNER_MARKER,   // 9
    0,                 // 10
    VREK_NAV_FIX,      // 11
    VREK_NAV_DME,      // 12
    VREK_NAV_LATLON,   // 13
    0, 0, 0,           // 14 to 16
};
static_assert(std::size(kTolvToPublicType) == 17, "the public type of simulator codes 0 to 16");

// The navaids' type index: the first and last vec_nav index of each type
// code 0 to 29 (its last run of consecutive entries), -1 for none. Built
// on first need; forgotten at every navigation load.
int32_t gNavStarts[kNavTypeSlots];
int32_t gNavEnds[kNavTypeSlots];
bool    gNavigationSearched = false;  // the arrays hold the index of the data loaded now

// Pi as the navigation distances have always taken it (six decimals):
// kept so that nearest answers and ties stay what plug-ins were written
// against.
constexpr float kNavPi = 3.141592f;
// Nautical miles in a degree of latitude.
constexpr float kNmPerDegree = 60.0f;

// The room the plug-in interface gives for a name, terminator included.
constexpr size_t kNameBytes = 256;
// What the 5-character altitude field of an entry holds.
constexpr int32_t kAltitudeMin = -9999, kAltitudeMax = 99999;

void TolvCalcNavaidLocations() {
  if (gNavigationSearched) return;
  gNavigationSearched = true;
  for (int t = 0; t < kNavTypeSlots; ++t) gNavStarts[t] = gNavEnds[t] = -1;
  // Only the codes the arrays hold: a negative one would land before them.
  const auto inIndex = [](int32_t t) { return t >= 0 && t < kNavTypeSlots; };
  const int32_t count = static_cast<int32_t>(vec_nav.size());
  int32_t prev = -1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t t = vec_nav[i].type;
    if (t == prev) continue;
    if (inIndex(t)) gNavStarts[t] = i;
    if (inIndex(prev)) gNavEnds[prev] = i - 1;
    prev = t;
  }
  if (inIndex(prev)) gNavEnds[prev] = count - 1;
  gNavStarts[FMS_TYPE_AIRPORT] = 0;
  gNavEnds[FMS_TYPE_AIRPORT]   = static_cast<int32_t>(vec_apt.size()) - 1;
  gNavStarts[FMS_TYPE_FIX]     = 0;
  gNavEnds[FMS_TYPE_FIX]       = static_cast<int32_t>(vec_fix.size()) - 1;
}

// The reference of entry 'index' of the database starting at 'first';
// indexes come from fields anyone may write, so the sum wraps rather than
// overflows.
NavAidRef RefOf(NavAidRef first, int32_t index) {
  return static_cast<NavAidRef>(static_cast<uint32_t>(first) + static_cast<uint32_t>(index));
}

// A search fragment, measured once per search; null drops its criterion.
struct Fragment {
  const char* text;
  size_t      length;
  explicit Fragment(const char* t) : text(t), length(t ? std::strlen(t) : 0) {}
};

// A fragment occurs in a text of 'length' bytes when it is a case-sensitive
// substring; the empty fragment occurs in every text.
bool Contains(const char* text, size_t length, const Fragment& f) {
  if (!f.text || f.length == 0) return true;
  if (length < f.length) return false;
  // The texts are identifiers and names of a few dozen bytes: a plain scan
  // for the first byte beats a library search's set-up.
  const char   first = f.text[0];
  const size_t last  = length - f.length;
  for (size_t i = 0; i <= last; ++i)
    if (text[i] == first && std::memcmp(text + i + 1, f.text + 1, f.length - 1) == 0) return true;
  return false;
}

// The same for a fixed field that holds at most 'cap' bytes up to its zero.
bool FieldContains(const char* field, size_t cap, const Fragment& f) {
  if (!f.text || f.length == 0) return true;
  return Contains(field, strnlen(field, cap), f);
}

// Nautical miles between an entry and the given position, in single
// precision; longitudes are not wrapped.
float DistanceNm(float latEntry, float lonEntry, float lat, float lon) {
  const float dy = kNmPerDegree * (latEntry - lat);
  const float k  = kNmPerDegree * std::cos((latEntry + lat) / 2.0f * kNavPi / 180.0f);
  const float dx = k * (lonEntry - lon);
  return std::sqrt(dx * dx + dy * dy);
}

// Copies at most 'cap' - 1 bytes of 'text' (up to its zero) and a zero.
void CopyText(char* out, const char* text, size_t cap) {
  if (!out) return;
  const size_t n = strnlen(text, cap - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

bool PlanIndexValid(int32_t index) { return index >= 0 && index < FMS_ENTRIES; }

void WriteAltitude(int32_t index, int32_t altitude) {
  // The field holds 5 characters and the zero.
  if (altitude < kAltitudeMin) altitude = kAltitudeMin;
  if (altitude > kAltitudeMax) altitude = kAltitudeMax;
  std::snprintf(nav.fms_altstr[index], FMS_ALTSTR_CHARS, "%d", static_cast<int>(altitude));
}

}  // namespace

int32_t TolvToPublicType(int32_t tolvType) {
  if (tolvType >= 0 && tolvType < static_cast<int32_t>(std::size(kTolvToPublicType)))
    return kTolvToPublicType[tolvType];
  return tolvType == FMS_TYPE_LATLON ? VREK_NAV_LATLON : 0;
}

int32_t PublicToTolvType(int32_t publicType) {
  switch (publicType) {
    case VREK_NAV_AIRPORT: return FMS_TYPE_AIRPORT;
    case VREK_NAV_NDB: return 2;
    case VREK_NAV_VOR: return 3;
    case VREK_NAV_ILS: return 4;
    case VREK_NAV_LOCALIZER: return 5;
    case VREK_NAV_GLIDESLOPE: return 6;
    case VREK_NAV_OUTER_MARKER: return 7;
    case VREK_NAV_MIDDLE_MARKER: return 8;
    case VREK_NAV_INNER_MARKER: return 9;
    case VREK_NAV_FIX: return FMS_TYPE_FIX;
    case VREK_NAV_DME: return 12;
    case VREK_NAV_LATLON: return FMS_TYPE_LATLON;
    default: return 0;
  }
}

void TolvPNavigationDataChanged() { gNavigationSearched = false; }

// ---------------------------------------------------------------------------
// The database
// ---------------------------------------------------------------------------

NavAidRef TolvGetFirstNavAid() { return 0; }

NavAidRef TolvGetNextNavAid(NavAidRef ref) {
  if (ref == kNavAidNone) return kNavAidNone;
  const int32_t db = ref >> kNavDbShift;
  const int32_t i  = ref & kNavIndexMask;
  switch (db) {
    case kNavDbNavaids:
      return i + 1 < static_cast<int32_t>(vec_nav.size()) ? i + 1 : kFirstAirportRef;
    case kNavDbAirports:
      return i + 1 < static_cast<int32_t>(vec_apt.size()) ? kFirstAirportRef + i + 1 : kFirstFixRef;
    case kNavDbFixes:
      return i + 1 < static_cast<int32_t>(vec_fix.size()) ? kFirstFixRef + i + 1 : kNavAidNone;
    default:
      // Not ours: the next number, wrapping instead of overflowing.
      return static_cast<NavAidRef>(static_cast<uint32_t>(ref) + 1u);
  }
}

namespace {

NavAidRef FindOfType(int32_t type, bool last) {
  TolvCalcNavaidLocations();
  if (type == VREK_NAV_FIX) {
    if (vec_fix.empty()) return kNavAidNone;
    return kFirstFixRef + (last ? static_cast<int32_t>(vec_fix.size()) - 1 : 0);
  }
  if (type == VREK_NAV_AIRPORT) {
    if (vec_apt.empty()) return kNavAidNone;
    return kFirstAirportRef + (last ? static_cast<int32_t>(vec_apt.size()) - 1 : 0);
  }
  const int32_t code = PublicToTolvType(type);
  return last ? gNavEnds[code] : gNavStarts[code];
}

}  // namespace

NavAidRef TolvFindFirstNavAidOfType(int32_t type) { return FindOfType(type, false); }
NavAidRef TolvFindLastNavAidOfType(int32_t type) { return FindOfType(type, true); }

NavAidRef TolvFindNavAid(const char* nameFragment, const char* idFragment, float* latitude, float* longitude,
                         int32_t* frequency, int32_t typeMask) {
  const Fragment name(nameFragment), id(idFragment);
  const bool hasPosition = latitude && longitude;
  const float lat = hasPosition ? *latitude : 0.0f;
  const float lon = hasPosition ? *longitude : 0.0f;
  float     best   = -1.0f;  // no distance yet
  NavAidRef result = kNavAidNone;
  const auto consider = [&](NavAidRef ref, float latEntry, float lonEntry) {
    if (!hasPosition) {
      result = ref;
      return;
    }
    const float d = DistanceNm(latEntry, lonEntry, lat, lon);
    if (best == -1.0f || d < best) {
      best   = d;
      result = ref;
    }
  };
  // Fixes: one text for both name and identifier; no frequency.
  if (typeMask & VREK_NAV_FIX) {
    const int32_t n = static_cast<int32_t>(vec_fix.size());
    for (int32_t i = 0; i < n; ++i) {
      const vec_fix_struct& f = vec_fix[i];
      if (!FieldContains(f.fix_name, sizeof f.fix_name, name) || !FieldContains(f.fix_name, sizeof f.fix_name, id))
        continue;
      consider(kFirstFixRef + i, f.lat, f.lon);
    }
  }
  if (typeMask & ~(VREK_NAV_AIRPORT | VREK_NAV_FIX)) {
    const int32_t n = static_cast<int32_t>(vec_nav.size());
    for (int32_t i = 0; i < n; ++i) {
      const vec_nav_struct& v = vec_nav[i];
      if (!(typeMask & TolvToPublicType(v.type))) continue;
      if (!FieldContains(v.nav_name, sizeof v.nav_name, name) || !FieldContains(v.nav_id, sizeof v.nav_id, id))
        continue;
      if (frequency && *frequency != v.frq) continue;
      consider(i, v.lat, v.lon);
    }
  }
  // Airports: placed at their first runway; no frequency.
  if (typeMask & VREK_NAV_AIRPORT) {
    const int32_t n = static_cast<int32_t>(vec_apt.size());
    for (int32_t i = 0; i < n; ++i) {
      const vec_apt_struct& a = vec_apt[i];
      if (!Contains(a.apt_name.data(), a.apt_name.size(), name) || !FieldContains(a.apt_id, sizeof a.apt_id, id))
        continue;
      if (a.rwy.empty()) {
        // No runway, no position: only a search without one finds it.
        if (!hasPosition) result = kFirstAirportRef + i;
        continue;
      }
      consider(kFirstAirportRef + i, a.rwy[0].lat, a.rwy[0].lon);
    }
  }
  return result;
}

void TolvGetNavAidInfo(NavAidRef ref, int32_t* type, float* latitude, float* longitude, float* height,
                       int32_t* frequency, float* heading, char* id, char* name, char* inRegion) {
  if (ref == kNavAidNone) {
    if (name) std::strcpy(name, "NOT FOUND");
    if (type) *type = 0;
    if (id) std::strcpy(id, "NTFND");
    return;
  }
  const int32_t db = ref >> kNavDbShift;
  const size_t  i  = static_cast<size_t>(ref & kNavIndexMask);
  if (db == kNavDbAirports && i < vec_apt.size()) {
    const vec_apt_struct& a = vec_apt[i];
    if (type) *type = VREK_NAV_AIRPORT;
    if (!a.rwy.empty()) {
      if (latitude) *latitude = a.rwy[0].lat;
      if (longitude) *longitude = a.rwy[0].lon;
    }
    if (height) *height = a.ele_mtrs;
    CopyText(id, a.apt_id, sizeof a.apt_id + 1);
    CopyText(name, a.apt_name.c_str(), kNameBytes);
    if (inRegion) *inRegion = static_cast<char>(a.in_reg);
  } else if (db == kNavDbFixes && i < vec_fix.size()) {
    const vec_fix_struct& f = vec_fix[i];
    if (type) *type = VREK_NAV_FIX;
    if (latitude) *latitude = f.lat;
    if (longitude) *longitude = f.lon;
    CopyText(id, f.fix_name, sizeof f.fix_name);
    CopyText(name, f.fix_name, sizeof f.fix_name);
  } else if (db == kNavDbNavaids && i < vec_nav.size()) {
    const vec_nav_struct& v = vec_nav[i];
    if (type) *type = TolvToPublicType(v.type);
    if (latitude) *latitude = v.lat;
    if (longitude) *longitude = v.lon;
    if (height) *height = v.ele_mtrs;
    if (frequency) *frequency = v.frq;
    if (heading) *heading = v.psi_true;
    CopyText(id, v.nav_id, sizeof v.nav_id);
    CopyText(name, v.nav_name, sizeof v.nav_name);
    if (inRegion) *inRegion = static_cast<char>(v.in_reg);
  }
  // Any other database, or an index past the end: nothing written.
}

// ---------------------------------------------------------------------------
// The flight plan
// ---------------------------------------------------------------------------

int32_t TolvCountFMSEntries() {
  for (int32_t index = 0; index < FMS_ENTRIES; ++index) {
    const char* text = nav.fms_idstr[index];
    int32_t     c    = 0;
    // Only spaces are skipped: a tab counts as text.
    while (c < FMS_IDSTR_CHARS && text[c] == ' ') ++c;
    if (c == FMS_IDSTR_CHARS || text[c] == '\0') return index;
  }
  return FMS_ENTRIES;
}

int32_t TolvGetDisplayedFMSEntry() { return nav.fms_disp_index; }
int32_t TolvGetDestinationFMSEntry() { return nav.fms_next_index; }

// Stored as given: the flight-management display clamps what it shows.
void TolvSetDisplayedFMSEntry(int32_t index) { nav.fms_disp_index = index; }

void TolvSetDestinationFMSEntry(int32_t index) {
  if (!PlanIndexValid(index)) return;
  nav.fms_next_index = index;
  nav.gps_type       = nav.fms_type[index];
  nav.gps_use_index  = nav.fms_index[index];
}

void TolvGetFMSEntryInfo(int32_t index, int32_t* type, char* id, NavAidRef* ref, int32_t* altitude, float* latitude,
                         float* longitude) {
  if (!PlanIndexValid(index)) return;
  const int32_t t = TolvToPublicType(nav.fms_type[index]);
  if (type) *type = t;
  CopyText(id, nav.fms_idstr[index], FMS_IDSTR_CHARS);
  if (ref) {
    NavAidRef r = nav.fms_index[index];
    if (t == VREK_NAV_FIX) r = RefOf(kFirstFixRef, r);
    if (t == VREK_NAV_AIRPORT) r = RefOf(kFirstAirportRef, r);
    if (t & VREK_NAV_LATLON) r = kNavAidNone;
    *ref = r;
  }
  if (altitude) {
    char text[FMS_ALTSTR_CHARS + 1];
    CopyText(text, nav.fms_altstr[index], sizeof text);
    *altitude = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  }
  if (latitude) *latitude = nav.fms_lat[index];
  if (longitude) *longitude = nav.fms_lon[index];
}

void TolvSetFMSEntryInfo(int32_t index, NavAidRef ref, int32_t altitude) {
  if (!PlanIndexValid(index)) return;
  // 0 until the reference says otherwise: an unknown database or an index
  // past the end writes nothing, and only the altitude changes.
  int32_t t = 0;
  TolvGetNavAidInfo(ref, &t, &nav.fms_lat[index], &nav.fms_lon[index], nullptr, nullptr, nullptr,
                    nav.fms_idstr[index], nullptr, nullptr);
  int32_t code = -1;
  switch (t) {
    case VREK_NAV_AIRPORT: code = FMS_TYPE_AIRPORT; break;
    case VREK_NAV_NDB: code = FMS_TYPE_NDB; break;
    case VREK_NAV_VOR: code = FMS_TYPE_VOR; break;
    case VREK_NAV_FIX: code = FMS_TYPE_FIX; break;
    default: break;  // other kinds keep the entry's type and index
  }
  if (code != -1) {
    nav.fms_type[index]  = code;
    nav.fms_index[index] = ref & kNavIndexMask;
  }
  WriteAltitude(index, altitude);
}

void TolvSetFMSEntryLatLon(int32_t index, float latitude, float longitude, int32_t altitude) {
  if (!PlanIndexValid(index)) return;
  nav.fms_type[index] = FMS_TYPE_LATLON;
  WriteAltitude(index, altitude);
  nav.fms_lat[index]   = latitude;
  nav.fms_lon[index]   = longitude;
  nav.fms_index[index] = 0;
  std::snprintf(nav.fms_idstr[index], FMS_IDSTR_CHARS, "%+06.2f %+07.2f", static_cast<double>(latitude),
                static_cast<double>(longitude));
}

void TolvClearFMSEntry(int32_t index) {
  if (!PlanIndexValid(index)) return;
  nav.fms_type[index] = 0;
  // The blanks the flight-management display shows for an empty entry.
  std::memcpy(nav.fms_altstr[index], "\t  ", 4);
  nav.fms_index[index] = 0;
  std::memcpy(nav.fms_idstr[index], "\t\t\t\t ", 6);
}

int32_t TolvGetGPSDestinationType() { return TolvToPublicType(nav.gps_type); }

NavAidRef TolvGetGPSDestination() {
  const int32_t t = TolvToPublicType(nav.gps_type);
  if (t == VREK_NAV_FIX) return RefOf(kFirstFixRef, nav.gps_use_index);
  if (t == VREK_NAV_AIRPORT) return RefOf(kFirstAirportRef, nav.gps_use_index);
  return nav.gps_use_index;
}
