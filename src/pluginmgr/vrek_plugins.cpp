// vrek_plugins.cpp -- the plug-in registry and the life cycle of a plug-in
// library: load, start, enable, disable, stop, unload, and the replacement
// of all plug-ins at the end of a flight-loop pass; the current plug-in and
// the scoped switch to it; the messages between plug-ins.
// Runs: main thread, inside the simulator's calls into the manager.
// Reads and writes: the registry, the current plug-in id.
//
// Walks over the registry go by index and look the record up again after
// each call into a plug-in: a plug-in may change the registry meanwhile.

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fnmatch.h>

#include <cstring>

#include "vrek_internal.h"

namespace {

std::vector<PluginRecord> sPlugins;
// 0 at load: what the simulator registers before the start is plug-in 0's.
VREKPluginID sCurrentPlugin = 0;
bool         sReloadPending = false;

// The texts a plug-in gives at start: 255 characters and the terminator.
constexpr size_t kStartTextSize = 256;

constexpr char kPluginFolder[] = "Resources/plugins";
constexpr char kAdminPlugin[]  = "PluginAdmin.tvk";

void LogLoadLine(const char* prefix, const char* path, const char* reason) {
  DebugLog(prefix);
  DebugLog(path);
  DebugLog(reason);
}

PluginRecord SimulatorRecord() {
  PluginRecord r;
  r.name        = "Tolvik";
  r.filePath    = "ondrel.tolvik.tolvik";
  r.description = "Tolvik flight simulator";
  r.enabled     = true;
  return r;
}

// The registrations a plug-in made inside a start it then refused: left
// in place, the next plug-in loaded would take them over under the same
// id, callbacks into a library it does not own.
void DropRegistrationsOf(VREKPluginID id) {
  DropFlightLoopsOf(id);
  DropDisplayRegistrationsOf(id);
  DropMenusOf(id);
  ReleaseCameraOfPlugin(id);
  ReleasePlanesOfPlugin(id);
  DropDataRefsOf(id);
}

// Asks the user to copy the new plug-ins over. A run without a desktop (the
// offscreen or dummy video driver, or no display) cannot ask: one log line,
// and the plug-ins load again at once.
void AskForReplacement() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool  can_ask = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  if (can_ask && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Plugin Replacement",
                                          "Press OK after copying over Plugin(s)",
                                          SDL_GL_GetCurrentWindow()) == 0)
    return;
  DebugLog("Plugin Replacement: no message box could be shown; loading the plugins again.\n");
}

}  // namespace

// ---------------------------------------------------------------------------
// The registry and the current plug-in
// ---------------------------------------------------------------------------

std::vector<PluginRecord>& PluginRegistry() { return sPlugins; }

PluginRecord* FindPluginRecord(VREKPluginID id) {
  if (id < 0 || static_cast<size_t>(id) >= sPlugins.size()) return nullptr;
  return &sPlugins[static_cast<size_t>(id)];
}

void         SetCurrentPluginID(VREKPluginID id) { sCurrentPlugin = id; }
VREKPluginID PeekCurrentPluginID() { return sCurrentPlugin; }
VREKPluginID GetCurrentPluginID() {
  if (sCurrentPlugin == VREK_NO_PLUGIN_ID && gHooks)
    DebugLog("WARNING: dispatched plugin requested without pointing to a plugin.\n");
  return sCurrentPlugin;
}

PluginContext::PluginContext(VREKPluginID id) : previous_(sCurrentPlugin) {
  if (sPlugins.empty() && id == VREK_PLUGIN_TOLVIK) {
    enabled_ = true;
  } else {
    const PluginRecord* r = FindPluginRecord(id);
    enabled_              = r && r->enabled;
  }
  sCurrentPlugin = id;
}
PluginContext::~PluginContext() { sCurrentPlugin = previous_; }

// ---------------------------------------------------------------------------
// The life cycle
// ---------------------------------------------------------------------------

void ListMatchingFiles(const std::string& folder, const char* pattern, std::vector<std::string>& names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // "*.*" names every entry, as the directory search it stands for did; a
  // pattern matches regardless of letter case.
  const bool every = std::strcmp(pattern, "*.*") == 0;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (every || fnmatch(pattern, e->d_name, FNM_CASEFOLD) == 0) names.emplace_back(e->d_name);
  }
  closedir(dir);
}

void LoadAllPlugins(const char* systemPath) {
  SetCurrentPluginID(VREK_NO_PLUGIN_ID);
  sPlugins.push_back(SimulatorRecord());
  const std::string folder = std::string(systemPath ? systemPath : "") + kPluginFolder;
  std::vector<std::string> names;
  ListMatchingFiles(folder, "*.tvk", names);
  // The administration plug-in first, whether or not it is there.
  LoadPlugin((folder + "/" + kAdminPlugin).c_str());
  for (const std::string& name : names) {
    if (name.find(kAdminPlugin) != std::string::npos) continue;
    LoadPlugin((folder + "/" + name).c_str());
  }
}

void LoadPlugin(const char* path) {
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    LogLoadLine("Failed: ", path,
                ".  (This file is missing, not a DLL or could not be loaded due to another missing DLL.)\n");
    return;
  }
  auto start = reinterpret_cast<TolvikPluginStart_f>(dlsym(module, "TolvikPluginStart"));
  PluginRecord rec;
  rec.module             = module;
  rec.filePath           = path;
  rec.stopProc           = reinterpret_cast<TolvikPluginStop_f>(dlsym(module, "TolvikPluginStop"));
  rec.enableProc         = reinterpret_cast<TolvikPluginEnable_f>(dlsym(module, "TolvikPluginEnable"));
  rec.disableProc        = reinterpret_cast<TolvikPluginDisable_f>(dlsym(module, "TolvikPluginDisable"));
  rec.receiveMessageProc = reinterpret_cast<TolvikPluginReceiveMessage_f>(dlsym(module, "TolvikPluginReceiveMessage"));

  const auto id = static_cast<VREKPluginID>(sPlugins.size());
  SetCurrentPluginID(id);
  if (!start) {
    LogLoadLine("Failed: ", path, ".  (This file is a loadable DLL but is missing the TolvikPluginStart callback.)\n");
    dlclose(module);
    SetCurrentPluginID(VREK_NO_PLUGIN_ID);
    return;
  }
  // In the registry before the start runs, so that the plug-in's id,
  // the count and its registrations work inside it.
  sPlugins.push_back(std::move(rec));

  // Zeroed before, and the last byte zeroed after: a plug-in that fills all
  // 256 bytes still gives a terminated text of 255.
  char name[kStartTextSize]        = {};
  char signature[kStartTextSize]   = {};
  char description[kStartTextSize] = {};
  const int32_t accepted = GuardedPluginCall<int32_t>(
      "TolvikPluginStart", 0, [&] { return start(name, signature, description); });
  name[kStartTextSize - 1] = signature[kStartTextSize - 1] = description[kStartTextSize - 1] = '\0';

  if (accepted == 0) {
    // The library stays loaded for the rest of the run: the plug-in may
    // have handed out its addresses.
    DropRegistrationsOf(id);
    if (static_cast<size_t>(id) < sPlugins.size()) sPlugins.erase(sPlugins.begin() + id);
    LogLoadLine("Failed: ", path, ". (The plugin refused to start by returning 0 from TolvikPluginStart.)\n");
  } else if (PluginRecord* r = FindPluginRecord(id)) {
    r->name        = name;
    r->signature   = signature;
    r->description = description;
    LogLoadLine("Loaded: ", path, ".\n");
  }
  SetCurrentPluginID(VREK_NO_PLUGIN_ID);
}

void EnableAllPlugins() {
  for (size_t id = 0; id < sPlugins.size(); ++id) VREKEnablePlugin(static_cast<VREKPluginID>(id));
}

void DisableAllPlugins() {
  for (size_t id = 0; id < sPlugins.size(); ++id) VREKDisablePlugin(static_cast<VREKPluginID>(id));
}

void UnloadAllPlugins() {
  for (size_t i = 0; i < sPlugins.size(); ++i) {
    const auto id = static_cast<VREKPluginID>(i);
    SetCurrentPluginID(id);
    const TolvikPluginStop_f stop = sPlugins[i].stopProc;
    if (stop) GuardedPluginCallVoid("TolvikPluginStop", [&] { stop(); });
    // Looked up again: the stop may have changed the registry.
    if (PluginRecord* r = FindPluginRecord(id); r && r->module) {
      dlclose(r->module);
      r->module = nullptr;
    }
  }
  SetCurrentPluginID(VREK_NO_PLUGIN_ID);
  sPlugins.clear();
  ClearDisplayRegistrations();
  ClearFlightLoops();
  ResetCameraControl();
  RemoveAllPluginMenus();
  ResetAircraftTable();
  ClearPluginDataRefs();
}

bool ReloadPending() { return sReloadPending; }

void ReplacePlugins() {
  sReloadPending = false;
  DisableAllPlugins();
  UnloadAllPlugins();
  AskForReplacement();
  char path[512] = {};
  VREKGetSystemPath(path);
  LoadAllPlugins(path);
  EnableAllPlugins();
}

// ---------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------

extern "C" {

VREK_API VREKPluginID VREKGetMyID(void) { return GetCurrentPluginID(); }
VREK_API int32_t      VREKCountPlugins(void) { return static_cast<int32_t>(sPlugins.size()); }
VREK_API VREKPluginID VREKGetNthPlugin(int32_t index) { return index; }

VREK_API VREKPluginID VREKFindPluginByPath(const char* path) {
  if (!path) return VREK_NO_PLUGIN_ID;
  for (size_t i = 0; i < sPlugins.size(); ++i)
    if (sPlugins[i].filePath == path) return static_cast<VREKPluginID>(i);
  return VREK_NO_PLUGIN_ID;
}

VREK_API VREKPluginID VREKFindPluginBySignature(const char* signature) {
  if (!signature) return VREK_NO_PLUGIN_ID;
  for (size_t i = 0; i < sPlugins.size(); ++i)
    if (sPlugins[i].signature == signature) return static_cast<VREKPluginID>(i);
  return VREK_NO_PLUGIN_ID;
}

VREK_API void VREKGetPluginInfo(VREKPluginID plugin, char* outName, char* outFilePath, char* outSignature,
                                char* outDescription) {
  const PluginRecord* r = FindPluginRecord(plugin);
  if (!r) return;
  const auto copy = [](char* out, const std::string& text) {
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  };
  copy(outName, r->name);
  copy(outFilePath, r->filePath);
  copy(outSignature, r->signature);
  copy(outDescription, r->description);
}

VREK_API int32_t VREKIsPluginEnabled(VREKPluginID plugin) {
  const PluginRecord* r = FindPluginRecord(plugin);
  return r && r->enabled ? 1 : 0;
}

VREK_API int32_t VREKEnablePlugin(VREKPluginID plugin) {
  PluginRecord* r = plugin > 0 ? FindPluginRecord(plugin) : nullptr;
  if (!r) return 0;
  if (r->enabled) return 1;
  const TolvikPluginEnable_f enable = r->enableProc;
  if (!enable) {
    r->enabled = true;
    return 1;
  }
  int32_t answer = 0;
  {
    PluginContext ctx(plugin);
    answer = GuardedPluginCall<int32_t>("TolvikPluginEnable", 0, [&] { return enable(); });
  }
  r = FindPluginRecord(plugin);
  if (!r) return 0;
  r->enabled = answer != 0;
  return r->enabled ? 1 : 0;
}

VREK_API void VREKDisablePlugin(VREKPluginID plugin) {
  const PluginRecord* r = plugin > 0 ? FindPluginRecord(plugin) : nullptr;
  if (!r || !r->enabled) return;
  ReleaseFocusOfPlugin(plugin);
  ReleaseCameraOfPlugin(plugin);
  ReleasePlanesOfPlugin(plugin);
  PluginRecord* now = FindPluginRecord(plugin);
  if (!now) return;
  now->enabled                        = false;
  const TolvikPluginDisable_f disable = now->disableProc;
  if (!disable) return;
  PluginContext ctx(plugin);
  GuardedPluginCallVoid("TolvikPluginDisable", [&] { disable(); });
}

VREK_API void VREKSendMessageToPlugin(VREKPluginID plugin, int32_t message, void* param) {
  const VREKPluginID sender = GetCurrentPluginID();
  const auto deliver = [&](VREKPluginID to) {
    const PluginRecord* r = FindPluginRecord(to);
    if (!r || !r->receiveMessageProc) return;
    const TolvikPluginReceiveMessage_f receive = r->receiveMessageProc;
    PluginContext ctx(to);
    if (ctx.enabled())
      GuardedPluginCallVoid("TolvikPluginReceiveMessage", [&] { receive(sender, message, param); });
  };
  if (plugin == VREK_NO_PLUGIN_ID) {
    const auto count = static_cast<VREKPluginID>(sPlugins.size());
    for (VREKPluginID to = 0; to < count; ++to) deliver(to);
  } else {
    deliver(plugin);  // an id outside the registry reaches nobody
  }
}

VREK_API void VREKReloadPlugins(void) { sReloadPending = true; }

}  // extern "C"
