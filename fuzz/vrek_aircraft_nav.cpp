// The plug-ins' aircraft ownership and their navigation-database and
// flight-plan calls, driven by arbitrary bytes as plug-ins could make them.
//
// Input: first a small database (up to 8 navaids of any type code, up to 8
// airports, some without runways, up to 8 fixes, names of any bytes) and a
// flight plan whose texts need not end; then a stream of operations, one
// byte each followed by its arguments: the seventeen navigation calls
// through the manager's forwards with any reference, mask, fragment, plan
// index and altitude; the aircraft calls (acquire with lists of paths up
// to 600 characters, release, counts, models at any index, the host's
// count and model substitution with its 500-byte buffers, the user's
// aircraft, restart, drawing, AI switches) as the simulator (plug-in 0) or
// as an id no plug-in has. The host's load hook asks the count and the
// substitution again inside the library's own load. Checked on each input:
// no fault under ASan and UBSan, and the host's buffers stay terminated.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPNavigation.h"
#include "pluginmgr/vrek_internal.h"

namespace {

FuzzBytes* sAcfIn    = nullptr;
int        sAcfDepth = 0;  // waiters' callbacks nest operations up to this many levels
VREKHooks  sAcfHooks;
int32_t    sAcfAiLoc[10];

// The host's 500-byte model fields, checked terminated after every call.
char sAcfName[500], sAcfPath[500];

void AcfFzCheckFields() {
  if (!std::memchr(sAcfName, 0, sizeof sAcfName) || !std::memchr(sAcfPath, 0, sizeof sAcfPath)) __builtin_trap();
}

void AcfFzHostLoad(int32_t index) {
  std::strcpy(sAcfName, "host.acf");
  std::strcpy(sAcfPath, "/host/host.acf");
  VREKUpdatePlaneNameAndPath(index, sAcfName, sAcfPath);
  AcfFzCheckFields();
}

void    AcfFzLoadPlane(int32_t index, const char*, const char*) {
  VREKGetNumberPlanesToHandle(6, 0);
  AcfFzHostLoad(index);
}
void    AcfFzDraw(int32_t, float, float, float, float, float, float, int32_t, VREKPlaneDrawState_t*) {}
void    AcfFzReinit(int32_t, int32_t) {}
void    AcfFzAirport(const char*) {}
int32_t AcfFzCount() { return 6; }
void    AcfFzPlaneName(int32_t, char* f, char* p) { f[0] = p[0] = '\0'; }
int32_t AcfFzGetI(void* r) { return *(int32_t*)r; }
void    AcfFzSetI(void* r, int32_t v) { *(int32_t*)r = v; }
void    AcfFzDebug(const char*) {}

// A text of up to 'max' bytes from the stream (its length first), or null.
bool AcfFzText(std::string& out, size_t max) {
  uint8_t k = 0, len8 = 0;
  sAcfIn->b(&k);
  if (k % 5 == 0) return false;  // null
  size_t len = 0;
  if (k % 5 == 4) {
    len = 500 + (k % 101);  // a long one: 500 to 600
  } else {
    sAcfIn->b(&len8);
    len = len8 % 12;
  }
  if (len > max) len = max;
  out.assign(len, 'a');
  for (size_t i = 0; i < len && sAcfIn->n > 0; ++i) {
    uint8_t c = 'a';
    sAcfIn->b(&c);
    out[i] = c ? static_cast<char>(c) : '/';
  }
  return true;
}

int32_t AcfFzInt() {
  int32_t v = 0;
  sAcfIn->i(&v);
  return v;
}

// A reference: mostly near the databases' ends, sometimes any value.
NavAidRef AcfFzRef() {
  uint8_t k = 0, i = 0;
  sAcfIn->b(&k);
  sAcfIn->b(&i);
  switch (k % 5) {
    case 0: return i % 10;
    case 1: return 0x01000000 + i % 10;
    case 2: return 0x02000000 + i % 10;
    case 3: return -1;
    default: return AcfFzInt();
  }
}

int32_t AcfFzPlanIndex() {
  uint8_t k = 0;
  sAcfIn->b(&k);
  return k < 240 ? k % 104 - 2 : AcfFzInt();  // -2 to 101, or any
}

void AcfFzDatabase() {
  uint8_t counts[3] = {};
  for (uint8_t& c : counts) sAcfIn->b(&c);
  vec_nav.assign(counts[0] % 9, vec_nav_struct{});
  for (vec_nav_struct& v : vec_nav) {
    uint8_t t = 0;
    sAcfIn->b(&t);
    v.type = static_cast<int8_t>(t);
    sAcfIn->i(&v.frq);
    sAcfIn->f(&v.lat);
    sAcfIn->f(&v.lon);
    sAcfIn->take(v.nav_id, sizeof v.nav_id - 1);
    sAcfIn->take(v.nav_name, sizeof v.nav_name - 1);
  }
  vec_apt.assign(counts[1] % 9, vec_apt_struct{});
  for (vec_apt_struct& a : vec_apt) {
    sAcfIn->take(a.apt_id, sizeof a.apt_id - 1);
    std::string name;
    if (AcfFzText(name, 300)) a.apt_name = name;
    uint8_t runways = 0;
    sAcfIn->b(&runways);
    a.rwy.assign(runways % 3, vec_rwy_struct{});
    for (vec_rwy_struct& r : a.rwy) {
      sAcfIn->f(&r.lat);
      sAcfIn->f(&r.lon);
    }
  }
  vec_fix.assign(counts[2] % 9, vec_fix_struct{});
  for (vec_fix_struct& f : vec_fix) {
    sAcfIn->f(&f.lat);
    sAcfIn->f(&f.lon);
    sAcfIn->take(f.fix_name, sizeof f.fix_name - 1);
  }
  TolvPNavigationDataChanged();
  // The flight plan as anyone may have left it: texts without an end, any
  // type and index.
  std::memset(&nav.fms_type, 0, sizeof nav.fms_type);
  for (int i = 0; i < 4; ++i) {
    sAcfIn->i(&nav.fms_type[i]);
    sAcfIn->i(&nav.fms_index[i]);
  }
  sAcfIn->take(nav.fms_idstr, 200);
  sAcfIn->take(nav.fms_altstr, 12);
  sAcfIn->i(&nav.gps_type);
  sAcfIn->i(&nav.gps_use_index);
}

void AcfFzStep() {
  uint8_t op = 0;
  if (!sAcfIn->b(&op)) return;
  std::string a, b;
  float       lat = 0, lon = 0;
  int32_t     i1 = 0, i2 = 0, i3 = 0;
  float       f1 = 0, f2 = 0, f3 = 0, f4 = 0;
  char        id[FMS_IDSTR_CHARS], name[256], reg = 0;
  switch (op % 26) {
    // The navigation calls, through the manager's forwards.
    case 0: VREKGetNextNavAid(AcfFzRef()); break;
    case 1: VREKFindFirstNavAidOfType(AcfFzInt()); break;
    case 2: VREKFindLastNavAidOfType(AcfFzInt()); break;
    case 3: {
      const bool hasName = AcfFzText(a, 40), hasId = AcfFzText(b, 8);
      sAcfIn->f(&lat);
      sAcfIn->f(&lon);
      uint8_t which = 0;
      sAcfIn->b(&which);
      int32_t freq = AcfFzInt();
      VREKFindNavAid(hasName ? a.c_str() : nullptr, hasId ? b.c_str() : nullptr, which & 1 ? &lat : nullptr,
                     which & 2 ? &lon : nullptr, which & 4 ? &freq : nullptr, AcfFzInt());
      break;
    }
    case 4: VREKGetNavAidInfo(AcfFzRef(), &i1, &f1, &f2, &f3, &i2, &f4, id, name, &reg); break;
    case 5: VREKCountFMSEntries(); break;
    case 6: VREKSetDisplayedFMSEntry(AcfFzPlanIndex()); break;
    case 7: VREKSetDestinationFMSEntry(AcfFzPlanIndex()); break;
    case 8: VREKGetFMSEntryInfo(AcfFzPlanIndex(), &i1, id, &i2, &i3, &f1, &f2); break;
    case 9: { const int32_t i = AcfFzPlanIndex(); VREKSetFMSEntryInfo(i, AcfFzRef(), AcfFzInt()); break; }
    case 10: {
      const int32_t i = AcfFzPlanIndex();
      sAcfIn->f(&lat);
      sAcfIn->f(&lon);
      VREKSetFMSEntryLatLon(i, lat, lon, AcfFzInt());
      break;
    }
    case 11: VREKClearFMSEntry(AcfFzPlanIndex()); break;
    case 12: VREKGetGPSDestinationType(); VREKGetGPSDestination(); break;
    // The aircraft calls.
    case 13: {
      std::vector<std::string> texts;
      uint8_t n = 0;
      sAcfIn->b(&n);
      for (int i = 0; i < n % 4; ++i) {
        texts.emplace_back();
        if (!AcfFzText(texts.back(), 600)) texts.back().clear();
      }
      std::vector<char*> list;
      for (std::string& t : texts) list.push_back(t.data());
      list.push_back(nullptr);
      // A waiter's callback runs one more operation, releases included.
      const auto told = +[](void*) {
        if (sAcfDepth >= 3) return;
        ++sAcfDepth;
        AcfFzStep();
        --sAcfDepth;
      };
      VREKAcquirePlanes(n & 0x80 ? nullptr : list.data(), n & 0x40 ? nullptr : told, nullptr);
      break;
    }
    case 14: VREKReleasePlanes(); break;
    case 15: VREKSetActiveAircraftCount(AcfFzInt()); break;
    case 16: { const int32_t i = AcfFzInt(); if (AcfFzText(a, 600)) VREKSetAircraftModel(i % 16, a.c_str()); else VREKSetAircraftModel(i, nullptr); break; }
    case 17: { const int32_t i = AcfFzInt(); VREKGetNumberPlanesToHandle(i % 12, AcfFzInt() & 1); break; }
    case 18: AcfFzHostLoad(AcfFzInt() % 12); break;
    case 19: if (AcfFzText(a, 600)) VREKSetUsersAircraft(a.c_str()); break;
    case 20: VREKReinitUsersPlane(); break;
    case 21: VREKDrawAircraft(AcfFzInt(), 0, 0, 0, 0, 0, 0, 1, nullptr); break;
    case 22: VREKDisableAIForPlane(AcfFzInt() % 12); break;
    case 23: VREKCountAircraft(&i1, nullptr, &i2); break;
    case 24: SetCurrentPluginID(op & 0x80 ? 1 : 0); break;  // 1: no plug-in has it
    case 25: ReleasePlanesOfPlugin(op & 0x80 ? 1 : 0); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sAcfHooks                    = {};
  sAcfHooks.version            = VREK_HOOKS_VERSION;
  sAcfHooks.structSize         = sizeof(VREKHooks);
  sAcfHooks.VREKDebugString_f  = AcfFzDebug;
  sAcfHooks.VREKLoadPlane_f    = AcfFzLoadPlane;
  sAcfHooks.VREKDrawPlane_f    = AcfFzDraw;
  sAcfHooks.VREKReinitFlight_f = AcfFzReinit;
  sAcfHooks.VREKLoadAirport_f  = AcfFzAirport;
  sAcfHooks.VREKCountPlanes_f  = AcfFzCount;
  sAcfHooks.VREKGetPlaneName_f = AcfFzPlaneName;
  sAcfHooks.VREKGetFirstNavAid_f         = TolvGetFirstNavAid;
  sAcfHooks.VREKGetNextNavAid_f          = TolvGetNextNavAid;
  sAcfHooks.VREKFindFirstNavAidOfType_f  = TolvFindFirstNavAidOfType;
  sAcfHooks.VREKFindLastNavAidOfType_f   = TolvFindLastNavAidOfType;
  sAcfHooks.VREKFindNavAid_f             = TolvFindNavAid;
  sAcfHooks.VREKGetNavAidInfo_f          = TolvGetNavAidInfo;
  sAcfHooks.VREKCountFMSEntries_f        = TolvCountFMSEntries;
  sAcfHooks.VREKGetDisplayedFMSEntry_f   = TolvGetDisplayedFMSEntry;
  sAcfHooks.VREKGetDestinationFMSEntry_f = TolvGetDestinationFMSEntry;
  sAcfHooks.VREKSetDisplayedFMSEntry_f   = TolvSetDisplayedFMSEntry;
  sAcfHooks.VREKSetDestinationFMSEntry_f = TolvSetDestinationFMSEntry;
  sAcfHooks.VREKGetFMSEntryInfo_f        = TolvGetFMSEntryInfo;
  sAcfHooks.VREKSetFMSEntryInfo_f        = TolvSetFMSEntryInfo;
  sAcfHooks.VREKSetFMSEntryLatLon_f      = TolvSetFMSEntryLatLon;
  sAcfHooks.VREKClearFMSEntry_f          = TolvClearFMSEntry;
  sAcfHooks.VREKGetGPSDestinationType_f  = TolvGetGPSDestinationType;
  sAcfHooks.VREKGetGPSDestination_f      = TolvGetGPSDestination;
  gHooks = &sAcfHooks;
  // The simulator's ai_loc references 0 to 9, as the host registers them.
  PluginContext simulator(VREK_PLUGIN_TOLVIK);
  for (int i = 0; i < 10; ++i) {
    char ref[64];
    std::snprintf(ref, sizeof ref, "sim/private/net_disables/ai_loc[%d]", i);
    VREKRegisterDataAccessor(ref, VREK_TYPE_INT, 1, AcfFzGetI, AcfFzSetI, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &sAcfAiLoc[i], &sAcfAiLoc[i]);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  sAcfIn = &in;
  gHooks = &sAcfHooks;
  SetCurrentPluginID(0);
  AcfFzDatabase();
  for (int steps = 0; in.n > 0 && steps < 400; ++steps) AcfFzStep();
  // Everything goes, as at the unload of all plug-ins.
  ResetAircraftTable();
  SetCurrentPluginID(0);
  return 0;
}
