// PluginAdmin.cpp -- the administration plug-in the program ships as
// "Resources/plugins/PluginAdmin.tvk": the plug-in manager loads it first
// at every start, and a start without it logs it as missing. It names
// itself and stays enabled; the plug-ins' own menu lines and the manager's
// registry are all it needs of the program.
// Runs: inside the program, loaded by the plug-in manager.

#include <cstdint>
#include <cstdio>

#define ADMIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The manager's start texts are 256 bytes each.
constexpr int kStartText = 256;
}  // namespace

ADMIN_EXPORT int32_t TolvikPluginStart(char* name, char* signature, char* description) {
  std::snprintf(name, kStartText, "%s", "Plugin Admin");
  std::snprintf(signature, kStartText, "%s", "kavrel.pluginadmin");
  std::snprintf(description, kStartText, "%s", "Administers the plug-ins of this installation.");
  return 1;
}
ADMIN_EXPORT void    TolvikPluginStop() {}
ADMIN_EXPORT int32_t TolvikPluginEnable() { return 1; }
ADMIN_EXPORT void    TolvikPluginDisable() {}
ADMIN_EXPORT void    TolvikPluginReceiveMessage(int32_t, int32_t, void*) {}
