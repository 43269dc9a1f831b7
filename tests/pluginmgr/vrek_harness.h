// vrek_harness.h -- the manager library as the program meets it: this
// build's VREK.so loaded with dlopen, started with a table of host
// callbacks that records what the manager asks of the host, over a folder
// whose Resources/plugins holds the test plug-ins a case picks.
// The library stays loaded for the whole test process (a plug-in that
// refused its start keeps it loaded anyway), so its state outlives a case:
// each case starts and shuts it down, and counts cycles from where it began.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../plugins/fixture_relay.h"
#include "pluginmgr/VREK.h"
#include "pluginmgr/VREKHooks.h"
#include "support/test_support.h"

// What the host side saw and what it answers.
struct HostRecord {
  std::string log;  // every VREKDebugString text, joined
  float       elapsed = 0.0f;
  std::string systemPath;
  struct ButtonCall {
    std::vector<int32_t> buttons;  // without the closing 0
    int32_t              release, held;
  };
  std::vector<ButtonCall> buttonCalls;
};
inline HostRecord gHost;

namespace vrek_harness {
inline void  DebugString(const char* text) { gHost.log += text; }
inline float ElapsedTime() { return gHost.elapsed; }
inline void  SystemPath(char* out) { std::strcpy(out, gHost.systemPath.c_str()); }
inline void  PrefsPath(char* out) { std::strcpy(out, "C:/Kavrel:Output:preferences:Tolvik.prf"); }
inline void  Versions(int32_t* sim, int32_t* host) {
  *sim  = 811;
  *host = 7;
}
inline void ButtonPress(int32_t* list, int32_t release, int32_t held) {
  HostRecord::ButtonCall call{{}, release, held};
  for (const int32_t* b = list; *b; ++b) call.buttons.push_back(*b);
  gHost.buttonCalls.push_back(call);
}
}  // namespace vrek_harness

// Fills more of the hooks table, after the harness's own slots (a test's
// host side: the screen, the mouse, the menus); null for none.
inline void (*gExtraHooks)(VREKHooks& hooks) = nullptr;

// The built library and its exports, looked up by name as the program does.
class Vrek {
 public:
  static Vrek& get() {
    static Vrek lib;
    return lib;
  }
  template <class F>
  F fn(const char* name) const {
    void* p = dlsym(handle_, name);
    if (!p) throw std::runtime_error(std::string("VREK.so has no export ") + name);
    return reinterpret_cast<F>(p);
  }
  void* handle() const { return handle_; }
  static std::string fixtures() { return std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/"; }

 private:
  Vrek() {
    handle_ = dlopen((fixtures() + "VREK.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("cannot load VREK.so: ") + dlerror());
  }
  void* handle_ = nullptr;
};

#define VREK_FN(name) (Vrek::get().fn<decltype(&name)>(#name))

// One start of the manager over a fresh app folder holding the named test
// plug-ins ("logger", "relay", ... or a file name ending in ".tvk" for a
// copy under another name); shut down when the object goes.
class VrekRun {
 public:
  explicit VrekRun(const std::vector<std::string>& plugins, bool start = true) {
    for (const std::string& p : plugins) add(p);
    if (start) this->start();
  }
  ~VrekRun() {
    if (started_) VREK_FN(VREKShutdownPlugins)();
  }
  // Copies a test plug-in into the folder, as 'as' (default "<kind>.tvk").
  void add(const std::string& kind, std::string as = "") {
    if (as.empty()) as = kind.find('.') == std::string::npos ? kind + ".tvk" : kind;
    const std::string from = Vrek::fixtures() + (kind.find('.') == std::string::npos ? kind + ".tvk" : kind);
    dir_.write("Resources/plugins/" + as, test_read_file(from));
  }
  void start() {
    gHost            = HostRecord{};
    gHost.systemPath = dir_.path();
    hooks_           = {};
    hooks_.version              = VREK_HOOKS_VERSION;
    hooks_.structSize           = sizeof(VREKHooks);
    hooks_.VREKDebugString_f    = vrek_harness::DebugString;
    hooks_.VREKGetElapsedTime_f = vrek_harness::ElapsedTime;
    hooks_.VREKGetSystemPath_f  = vrek_harness::SystemPath;
    hooks_.VREKGetPrefsPath_f   = vrek_harness::PrefsPath;
    hooks_.VREKGetVersions_f    = vrek_harness::Versions;
    hooks_.VREKCommandButtonPress_f = vrek_harness::ButtonPress;
    if (gExtraHooks) gExtraHooks(hooks_);
    revision_ = VREK_FN(VREKInitializePlugins)(dir_.path().c_str(), &hooks_);
    started_  = true;
  }
  void shutdown() {
    VREK_FN(VREKShutdownPlugins)();
    started_ = false;
  }
  // One frame: the per-frame event at elapsed time 'now'.
  void frame(float now) {
    gHost.elapsed = now;
    VREK_FN(VREKEventHook)(0, now, 0.0f, 0, 0);
  }
  // Runs 'body' as plug-in 'id' (which must be the relay).
  template <class Body>
  void as(VREKPluginID id, Body body) {
    FixtureRelayCall call{[](void* arg) { (*static_cast<Body*>(arg))(); }, &body};
    VREK_FN(VREKSendMessageToPlugin)(id, kFixtureRelayMessage, &call);
  }
  const std::string& folder() const { return dir_.path(); }
  std::string        pluginPath(const std::string& file) const { return dir_.path() + "Resources/plugins/" + file; }
  int32_t            revision() const { return revision_; }

 private:
  TestTempDir dir_;
  VREKHooks   hooks_{};
  bool        started_  = false;
  int32_t     revision_ = 0;
};
