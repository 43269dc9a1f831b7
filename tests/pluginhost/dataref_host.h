// dataref_host.h -- the plug-in manager as the program binds it: this
// build's VREK.so copied into a fresh app folder and bound by the host's own
// start (TolvPInitializePlugins), which registers the built-in data
// references before the manager starts. Bound once per test process and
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

 private:
  BoundVrek() {
    test_reset_records();
    const std::string so = dir_.file("Resources/plugins/VREK.so");
    std::filesystem::create_directories(dir_.file("Resources/plugins"));
    std::filesystem::copy_file(std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/VREK.so", so);
    app_path = dir_.path();
    TolvPInitializePlugins(dir_.path().c_str());
    handle_ = dlopen(so.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle_) throw std::runtime_error("the host did not bind " + so);
  }
  TestTempDir dir_;
  void*       handle_ = nullptr;
};

// An export of the manager the host bound, e.g. HV(VREKFindDataRef)("sim/...").
#define HV(name) (BoundVrek::get().fn<decltype(&name)>(#name))
