// VREKPlugin.h -- the plug-in registry: the entry points a plug-in library
// exports, and the manager's calls to find, enable, disable and message
// plug-ins.
// Runs: main thread, inside the simulator's calls into the manager.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// What a plug-in library exports (only TolvikPluginStart is required). The
// start fills the three 256-byte buffers with zero-terminated texts (name,
// signature, description) and returns 0 to refuse to load.
typedef int32_t (*TolvikPluginStart_f)(char* outName, char* outSignature, char* outDescription);
typedef void    (*TolvikPluginStop_f)(void);
typedef int32_t (*TolvikPluginEnable_f)(void);  // nonzero: now enabled
typedef void    (*TolvikPluginDisable_f)(void);
typedef void    (*TolvikPluginReceiveMessage_f)(VREKPluginID from, int32_t message, void* param);

// The id of the plug-in the manager is working for: the caller's own id
// inside any call the manager makes into it; -1 (and a warning line in the
// log) outside any.
VREK_API VREKPluginID VREKGetMyID(void);
// Records, plug-in 0 included; 0 before the simulator starts the manager.
VREK_API int32_t      VREKCountPlugins(void);
// Ids are indices: returns its argument.
VREK_API VREKPluginID VREKGetNthPlugin(int32_t index);
// The first plug-in whose file path (or signature) equals the text
// exactly; -1 when none.
VREK_API VREKPluginID VREKFindPluginByPath(const char* path);
VREK_API VREKPluginID VREKFindPluginBySignature(const char* signature);
// Copies each text with its terminator into each buffer that is not null;
// an id that names no record copies nothing.
VREK_API void         VREKGetPluginInfo(VREKPluginID plugin, char* outName, char* outFilePath,
                                        char* outSignature, char* outDescription);
VREK_API int32_t      VREKIsPluginEnabled(VREKPluginID plugin);
// 1 when the plug-in is enabled afterwards; plug-in 0 and ids outside the
// registry give 0.
VREK_API int32_t      VREKEnablePlugin(VREKPluginID plugin);
VREK_API void         VREKDisablePlugin(VREKPluginID plugin);
// To one plug-in, or with -1 to every enabled one in id order; the sender
// is the current plug-in. An id outside the registry reaches nobody.
VREK_API void         VREKSendMessageToPlugin(VREKPluginID plugin, int32_t message, void* param);
// Unloads and loads every plug-in again at the end of the next flight-loop
// pass.
VREK_API void         VREKReloadPlugins(void);

#ifdef __cplusplus
}
#endif
