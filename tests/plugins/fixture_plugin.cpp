// fixture_plugin.cpp -- the test plug-ins, one source built once per kind
// (tests/plugins/fixtures.cmake defines FIXTURE_<KIND>):
//   logger     starts, enables, logs its id, every message and the first
//              calls of three flight loops (every cycle, every third cycle,
//              every 0.5 s), and the texts of every plug-in; with
//              KAVREL_FIXTURE_RELOAD=1 it asks once for a reload of all
//              plug-ins
//   refuser    refuses to start (after logging the id it was given)
//   nostart    has no start entry
//   noenable   refuses to be enabled
//   longtexts  fills all 256 bytes of each start text, no terminator
//   thrower    throws a C++ exception from its first flight loop call
//   crasher    writes through a null pointer in its third flight loop call
//   relay      runs the function a message hands it (FixtureRelayCall), so
//              that a test's own code runs as this plug-in: what it
//              registers is the relay's
// Every line goes through VREKDebugString into the program's "Error.out",
// each starting with the kind's name.
// Runs: inside the program (or a test) that loaded the manager.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "VREK.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(FIXTURE_LOGGER)
#define KIND "logger"
#elif defined(FIXTURE_REFUSER)
#define KIND "refuser"
#elif defined(FIXTURE_NOSTART)
#define KIND "nostart"
#elif defined(FIXTURE_NOENABLE)
#define KIND "noenable"
#elif defined(FIXTURE_LONGTEXTS)
#define KIND "longtexts"
#elif defined(FIXTURE_THROWER)
#define KIND "thrower"
#elif defined(FIXTURE_CRASHER)
#define KIND "crasher"
#elif defined(FIXTURE_RELAY)
#define KIND "relay"
#include "fixture_relay.h"
#else
#error "fixture_plugin.cpp: define one FIXTURE_<KIND>"
#endif

namespace {

// Logs one line, "<kind>: <text>".
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  char text[1024];
  int  n = std::snprintf(text, sizeof text, "%s: ", KIND);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + n, sizeof text - static_cast<size_t>(n), format, args);
  va_end(args);
  std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
  VREKDebugString(text);
}

[[maybe_unused]] void FillTexts(char* name, char* signature, char* description) {
  std::snprintf(name, 256, "%s", KIND);
  std::snprintf(signature, 256, "kavrel.test.%s", KIND);
  std::snprintf(description, 256, "Test plug-in: %s", KIND);
}

#if defined(FIXTURE_LOGGER)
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
#endif

#if defined(FIXTURE_THROWER)
float Throws(float, float, int32_t, void*) { throw std::runtime_error("a plug-in's own failure"); }
#endif

#if defined(FIXTURE_CRASHER)
int sCrasherCalls = 0;
float Crashes(float, float, int32_t cycle, void*) {
  if (++sCrasherCalls == 3) {
    Say("crashing in cycle %d", cycle);
    *static_cast<volatile int*>(nullptr) = 1;
  }
  return -1.0f;
}
#endif

}  // namespace

#if !defined(FIXTURE_NOSTART)
FIXTURE_EXPORT int32_t TolvikPluginStart(char* name, char* signature, char* description) {
#if defined(FIXTURE_LONGTEXTS)
  std::memset(name, 'L', 256);
  std::memset(signature, 'S', 256);
  std::memset(description, 'D', 256);
  Say("start id %d", VREKGetMyID());
  return 1;
#else
  FillTexts(name, signature, description);
  Say("start id %d of %d", VREKGetMyID(), VREKCountPlugins());
#if defined(FIXTURE_REFUSER)
  // A registration the manager must drop with the refused start.
  VREKRegisterFlightLoopCallback([](float, float, int32_t, void*) { return -1.0f; }, -1.0f, nullptr);
  return 0;
#else
#if defined(FIXTURE_LOGGER)
  VREKRegisterFlightLoopCallback(EveryCycle, -1.0f, nullptr);
  VREKRegisterFlightLoopCallback(EveryThirdCycle, -3.0f, nullptr);
  VREKRegisterFlightLoopCallback(EveryHalfSecond, 0.5f, nullptr);
  VREKRegisterFlightLoopCallback(LastInTheList, -1.0f, nullptr);
#elif defined(FIXTURE_THROWER)
  VREKRegisterFlightLoopCallback(Throws, -1.0f, nullptr);
#elif defined(FIXTURE_CRASHER)
  VREKRegisterFlightLoopCallback(Crashes, -1.0f, nullptr);
#endif
  return 1;
#endif
#endif
}
#endif

FIXTURE_EXPORT int32_t TolvikPluginEnable() {
#if defined(FIXTURE_NOENABLE)
  Say("enable refused");
  return 0;
#else
  Say("enabled id %d", VREKGetMyID());
  return 1;
#endif
}

FIXTURE_EXPORT void TolvikPluginDisable() { Say("disabled"); }

FIXTURE_EXPORT void TolvikPluginStop() { Say("stop"); }

FIXTURE_EXPORT void TolvikPluginReceiveMessage(VREKPluginID from, int32_t message, void* param) {
#if defined(FIXTURE_RELAY)
  if (message == kFixtureRelayMessage) {
    const auto* call = static_cast<const FixtureRelayCall*>(param);
    call->run(call->arg);
    return;
  }
#endif
  Say("message %d from %d param %ld", message, from, static_cast<long>(reinterpret_cast<intptr_t>(param)));
}
