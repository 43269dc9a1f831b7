// dataref_host.h -- the plug-in manager as the program binds it: this
// build's VREK.so copied into a fresh app folder and bound by the host's own
// start (TolvPInitializePlugins), which registers the built-in data
// references before the manager starts; the relay test plug-in beside it
// lets a case act as a plug-in. Bound once per test process and
// kept: the tables complete their addresses once, and every case then reads
// and writes the records through the same references. The exports are
// looked up in that loaded library by name, as a plug-in reaches them.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/hl_types.h"
#include "pluginhost/TolvPluginGlue.h"
#include "../plugins/fixture_relay.h"
#include "pluginmgr/VREK.h"
#include "support/test_support.h"

class BoundVrek {
 public:
  // Binds on the first call, after the records are reset (the ten slots'
  // sequences then keep their storage for the process).
  static BoundVrek& get() {
    static BoundVrek lib;
    return lib;
  }
  template <class F>
  F fn(const char* name) const {
    void* p = dlsym(handle_, name);
    if (!p) throw std::runtime_error(std::string("the bound manager has no export ") + name);
    return reinterpret_cast<F>(p);
  }
  // The app folder the manager was started in.
  const std::string& folder() const { return dir_.path(); }

 private:
  BoundVrek() {
    test_reset_records();
    const std::string so = dir_.file("Resources/plugins/VREK.so");
    std::filesystem::create_directories(dir_.file("Resources/plugins"));
    const std::string fixtures = std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/";
    std::filesystem::copy_file(fixtures + "VREK.so", so);
    // The relay test plug-in (id 1) runs a case's code as a plug-in.
    std::filesystem::copy_file(fixtures + "relay.tvk", dir_.file("Resources/plugins/relay.tvk"));
    app_path = dir_.path();
    TolvPInitializePlugins(dir_.path().c_str());
    handle_ = dlopen(so.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // The sanitizer builds' start loads the build's own instrumented copy
    // in place of the app folder's (the test main's library override).
    if (!handle_) handle_ = dlopen((fixtures + "VREK.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle_) throw std::runtime_error("the host did not bind " + so);
  }
  TestTempDir dir_;
  void*       handle_ = nullptr;
};

// Runs 'body' as the relay plug-in (id 1) of the bound manager.
template <class Body>
void bound_relay(Body body) {
  FixtureRelayCall call{[](void* arg) { (*static_cast<Body*>(arg))(); }, &body};
  BoundVrek::get().fn<decltype(&VREKSendMessageToPlugin)>("VREKSendMessageToPlugin")(1, kFixtureRelayMessage, &call);
}

// An export of the manager the host bound, e.g. HV(VREKFindDataRef)("sim/...").
#define HV(name) (BoundVrek::get().fn<decltype(&name)>(#name))
