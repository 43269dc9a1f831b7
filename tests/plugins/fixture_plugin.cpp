// fixture_plugin.cpp -- the test plug-ins, one source compiled once and
// linked once per kind (tests/plugins/fixtures.cmake); the module's kind
// is the text its link names as kavrel_fixture_kind:
//   logger     starts, enables, logs its id, every message and the first
//              calls of three flight loops (every cycle, every third cycle,
//              every 0.5 s), and the texts of every plug-in; with
//              KAVREL_FIXTURE_RELOAD=1 it asks once for a reload of all
//              plug-ins
//   refuser    refuses to start (after logging the id it was given)
//   nostart    has no start entry (its link makes TolvikPluginStart local)
//   noenable   refuses to be enabled
//   longtexts  fills all 256 bytes of each start text, no terminator
//   thrower    throws a C++ exception from its first flight loop call
//   crasher    writes through a null pointer in its third flight loop call
//   relay      runs the function a message hands it (FixtureRelayCall), so
//              that a test's own code runs as this plug-in: what it
//              registers is the relay's
// Every line goes through VREKDebugString into the program's "Error.out",
// each starting with the kind's name. A test may copy a kind under another
// file name: the kind goes with the module, not with its name.
// Runs: inside the program (or a test) that loaded the manager.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "VREK.h"
#include "fixture_relay.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

// One text per kind; each module's link makes kavrel_fixture_kind another
// name of one of them (--defsym), so the one compile serves every kind.
#define FIXTURE_KIND_TEXT(kind) \
  extern "C" __attribute__((visibility("hidden"), used)) const char kavrel_fixture_kind_##kind[] = #kind;
FIXTURE_KIND_TEXT(logger)
FIXTURE_KIND_TEXT(refuser)
FIXTURE_KIND_TEXT(nostart)
FIXTURE_KIND_TEXT(noenable)
FIXTURE_KIND_TEXT(longtexts)
FIXTURE_KIND_TEXT(thrower)
FIXTURE_KIND_TEXT(crasher)
FIXTURE_KIND_TEXT(relay)
#undef FIXTURE_KIND_TEXT
extern "C" __attribute__((visibility("hidden"))) const char kavrel_fixture_kind[];

namespace {

bool IsKind(const char* kind) { return std::strcmp(kavrel_fixture_kind, kind) == 0; }

// Logs one line, "<kind>: <text>".
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  char text[1024];
  int  n = std::snprintf(text, sizeof text, "%s: ", kavrel_fixture_kind);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + n, sizeof text - static_cast<size_t>(n), format, args);
  va_end(args);
  std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
  VREKDebugString(text);
}

void FillTexts(char* name, char* signature, char* description) {
  std::snprintf(name, 256, "%s", kavrel_fixture_kind);
  std::snprintf(signature, 256, "kavrel.test.%s", kavrel_fixture_kind);
  std::snprintf(description, 256, "Test plug-in: %s", kavrel_fixture_kind);
}

// The logger's loops.
// The calls each loop logs; after them it runs on quietly.
constexpr int kLoggedCalls = 3;
int  sEveryCycleCalls = 0, sThirdCycleCalls = 0, sHalfSecondCalls = 0;
bool sReloadAsked = false;

float EveryCycle(float, float, int32_t cycle, void*) {
  if (++sEveryCycleCalls == 1) {
    Say("loop id %d", VREKGetMyID());
    char name[4096], path[4096], signature[4096], description[4096];
    for (int32_t id = 0; id < VREKCountPlugins(); ++id) {
      VREKGetPluginInfo(id, name, path, signature, description);
      Say("plugin %d name %zu bytes '%s' signature '%s' enabled %d", id, std::strlen(name), name, signature,
          VREKIsPluginEnabled(id));
    }
  }
  if (sEveryCycleCalls <= kLoggedCalls) Say("every cycle: cycle %d", cycle);
  if (sEveryCycleCalls == 5) {
    const char* reload = std::getenv("KAVREL_FIXTURE_RELOAD");
    if (reload && std::strcmp(reload, "1") == 0 && !std::getenv("KAVREL_FIXTURE_RELOADED")) {
      setenv("KAVREL_FIXTURE_RELOADED", "1", 1);
      Say("reload asked in cycle %d", cycle);
      sReloadAsked = true;
      VREKReloadPlugins();
    }
  }
  return -1.0f;
}
float EveryThirdCycle(float, float, int32_t cycle, void*) {
  if (++sThirdCycleCalls <= kLoggedCalls) Say("every third cycle: cycle %d", cycle);
  return -3.0f;
}
float EveryHalfSecond(float since, float, int32_t, void*) {
  if (++sHalfSecondCalls <= kLoggedCalls) Say("every half second: %s", since >= 0.5f ? "at least 0.5 s" : "early");
  return 0.5f;
}
// The last of the logger's loops, every cycle: after a reload was asked it
// shows that the rest of that pass still runs.
float LastInTheList(float, float, int32_t, void*) {
  if (sReloadAsked) Say("last loop after the reload was asked");
  return -1.0f;
}

// The thrower's loop.
float Throws(float, float, int32_t, void*) { throw std::runtime_error("a plug-in's own failure"); }

// The crasher's loop.
int   sCrasherCalls = 0;
float Crashes(float, float, int32_t cycle, void*) {
  if (++sCrasherCalls == 3) {
    Say("crashing in cycle %d", cycle);
    *static_cast<volatile int*>(nullptr) = 1;
  }
  return -1.0f;
}

}  // namespace

// Exported by every kind but nostart, whose link makes it local: the
// manager then finds no start entry, as in a module built without one.
FIXTURE_EXPORT int32_t TolvikPluginStart(char* name, char* signature, char* description) {
  if (IsKind("longtexts")) {
    std::memset(name, 'L', 256);
    std::memset(signature, 'S', 256);
    std::memset(description, 'D', 256);
    Say("start id %d", VREKGetMyID());
    return 1;
  }
  FillTexts(name, signature, description);
  Say("start id %d of %d", VREKGetMyID(), VREKCountPlugins());
  if (IsKind("refuser")) {
    // A registration the manager must drop with the refused start.
    VREKRegisterFlightLoopCallback([](float, float, int32_t, void*) { return -1.0f; }, -1.0f, nullptr);
    return 0;
  }
  if (IsKind("logger")) {
    VREKRegisterFlightLoopCallback(EveryCycle, -1.0f, nullptr);
    VREKRegisterFlightLoopCallback(EveryThirdCycle, -3.0f, nullptr);
    VREKRegisterFlightLoopCallback(EveryHalfSecond, 0.5f, nullptr);
    VREKRegisterFlightLoopCallback(LastInTheList, -1.0f, nullptr);
  } else if (IsKind("thrower")) {
    VREKRegisterFlightLoopCallback(Throws, -1.0f, nullptr);
  } else if (IsKind("crasher")) {
    VREKRegisterFlightLoopCallback(Crashes, -1.0f, nullptr);
  }
  return 1;
}

FIXTURE_EXPORT int32_t TolvikPluginEnable() {
  if (IsKind("noenable")) {
    Say("enable refused");
    return 0;
  }
  Say("enabled id %d", VREKGetMyID());
  return 1;
}

FIXTURE_EXPORT void TolvikPluginDisable() { Say("disabled"); }

FIXTURE_EXPORT void TolvikPluginStop() { Say("stop"); }

FIXTURE_EXPORT void TolvikPluginReceiveMessage(VREKPluginID from, int32_t message, void* param) {
  if (IsKind("relay") && message == kFixtureRelayMessage) {
    const auto* call = static_cast<const FixtureRelayCall*>(param);
    call->run(call->arg);
    return;
  }
  Say("message %d from %d param %ld", message, from, static_cast<long>(reinterpret_cast<intptr_t>(param)));
}
