// TolvPluginGlue.cpp -- binds the plug-in manager library: loads
// "Resources/plugins/VREK.so" from the program's folder, takes its fourteen
// entry points, fills the table of host callbacks the manager calls through
// and starts it; at shut-down stops it and frees it. Passes the program's
// events on to it.
// Runs: main thread; start-up from MACIBM_init, shut-down from
// MACIBM_finishup, events from their call sites.
// Reads: app_path, gen_path, mnw.real_time, mnw.lang. Writes: xer (the
// manager's log lines).
//
// The host callbacks filled so far are those the manager's registry, flight
// loops and utilities call: the log, the elapsed time, the two paths, the
// versions and the language. The others stay null, and the manager leaves
// out what needs them.

#include "pluginhost/TolvPluginGlue.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "platform/sys_library.h"
#include "pluginhost/TolvDataRefs.h"
#include "pluginhost/TolvPNavigation.h"
#include "pluginhost/hl_least_pluginhost.h"
#include "pluginmgr/VREKHooks.h"

namespace {

// The simulator's version the plug-ins read: 8.11, as the log's first line
// names it ("Kavrel Version 8.11"); the host id names this program, 1.
constexpr int32_t kSimVersion = 811;
constexpr int32_t kHostID     = 1;
// Folder paths reach the program in buffers of 500 characters.
constexpr size_t kPathField = 500;

void* vrekDLL = nullptr;
VREKInitializePlugins_t       vrekInitializePlugins       = nullptr;
VREKShutdownPlugins_t         vrekShutdownPlugins         = nullptr;
VREKDoDrawingHook_t           vrekDoDrawingHook           = nullptr;
VREKMouseClickHook_t          vrekMouseClickHook          = nullptr;
VREKKeyPressHook_t            vrekKeyPressHook            = nullptr;
VREKEventHook_t               vrekEventHook               = nullptr;
VREKCameraHook_t              vrekCameraHook              = nullptr;
VREKRegisterDataAccessor_t    vrekRegisterDataAccessor    = nullptr;
VREKUnregisterDataAccessor_t  vrekUnregisterDataAccessor  = nullptr;
VREKMenuHook_t                vrekMenuHook                = nullptr;
VREKCheckMenuHook_t           vrekCheckMenuHook           = nullptr;
VREKMenuItemEnabled_t         vrekMenuItemEnabledHook     = nullptr;
VREKGetNumberPlanesToHandle_t vrekGetNumberPlanesToHandle = nullptr;
VREKUpdatePlaneNameAndPath_t  vrekUpdatePlaneNameAndPath  = nullptr;

// Handed to the manager once; valid until the process ends.
VREKHooks vrekHooks = {};

template <class F>
void Bind(F* out, const char* name) {
  *out = reinterpret_cast<F>(SYS_find_symbol(vrekDLL, name));
}

// Copies a path into a plug-in's buffer (the manager's are 512 bytes).
void CopyPath(const std::string& path, char* out) {
  const size_t n = std::min(path.size(), kPathField - 1);
  std::memcpy(out, path.data(), n);
  out[n] = '\0';
}

void  TolvDebugString(const char* text) {
  xer << text;
  xer.flush();
}
float TolvGetElapsedTime() { return mnw.real_time; }
void  TolvGetSystemPath(char* out) { CopyPath(app_path, out); }
void  TolvGetPrefsPath(char* out) { CopyPath(gen_path, out); }
void  TolvGetVersions(int32_t* sim, int32_t* host) {
  if (sim) *sim = kSimVersion;
  if (host) *host = kHostID;
}
int32_t TolvGetLanguage() { return mnw.lang; }

}  // namespace

void TolvPInitializePlugins(const char* folder) {
  // Once a run: a second start without a shut-down keeps the first binding.
  if (vrekDLL) return;
  const std::string base = folder ? folder : "";
  const std::string path = base + "Resources/plugins/VREK.so";
  // Beyond the program's path fields no manager is looked for.
  if (path.size() >= kPathField) return;
  vrekDLL = SYS_load_library(path.c_str());
  if (!vrekDLL) return;
  Bind(&vrekInitializePlugins, "VREKInitializePlugins");
  Bind(&vrekShutdownPlugins, "VREKShutdownPlugins");
  Bind(&vrekDoDrawingHook, "VREKDoDrawingHook");
  Bind(&vrekMouseClickHook, "VREKMouseClickHook");
  Bind(&vrekKeyPressHook, "VREKKeyPressHook");
  Bind(&vrekEventHook, "VREKEventHook");
  Bind(&vrekCameraHook, "VREKCameraHook");
  Bind(&vrekRegisterDataAccessor, "VREKRegisterDataAccessor");
  Bind(&vrekUnregisterDataAccessor, "VREKUnregisterDataAccessor");
  Bind(&vrekMenuHook, "VREKMenuHook");
  Bind(&vrekCheckMenuHook, "VREKCheckMenuHook");
  Bind(&vrekMenuItemEnabledHook, "VREKMenuItemEnabled");
  Bind(&vrekGetNumberPlanesToHandle, "VREKGetNumberPlanesToHandle");
  Bind(&vrekUpdatePlaneNameAndPath, "VREKUpdatePlaneNameAndPath");
  if (!vrekInitializePlugins) return;

  vrekHooks                      = {};
  vrekHooks.version              = VREK_HOOKS_VERSION;
  vrekHooks.structSize           = sizeof(VREKHooks);
  vrekHooks.VREKDebugString_f    = TolvDebugString;
  vrekHooks.VREKGetElapsedTime_f = TolvGetElapsedTime;
  vrekHooks.VREKGetSystemPath_f  = TolvGetSystemPath;
  vrekHooks.VREKGetPrefsPath_f   = TolvGetPrefsPath;
  vrekHooks.VREKGetVersions_f    = TolvGetVersions;
  vrekHooks.VREKGetLanguage_f    = TolvGetLanguage;
  TolvPFillNavigationHooks(vrekHooks);

  // The built-in data references, before the manager loads any plug-in:
  // they belong to plug-in 0 and outlive every unload.
  if (vrekRegisterDataAccessor) RegisterDataAccessors(vrekRegisterDataAccessor);

  const int32_t revision = vrekInitializePlugins(base.c_str(), &vrekHooks);
  if (revision != VREK_REVISION) {
    xer << "Expected DLL revision " << VREK_REVISION << " but got " << revision << '\n';
    xer.flush();
  }
}

void TolvPShutdownPlugins() {
  if (vrekShutdownPlugins) vrekShutdownPlugins();
  SYS_free_library(vrekDLL);
  vrekDLL                = nullptr;
  vrekInitializePlugins  = nullptr;
  vrekShutdownPlugins    = nullptr;
  vrekEventHook          = nullptr;
}

void TolvPEventHook(int event, float real_time, float value, int a, int b) {
  TolvP_test_note_event(event, real_time, value, a, b);
  if (vrekEventHook) vrekEventHook(event, real_time, value, a, b);
}
