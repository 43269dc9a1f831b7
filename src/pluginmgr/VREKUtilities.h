// VREKUtilities.h -- commands and keys sent to the simulator, speech,
// paths, versions, the log, key names and folder listings.
// Runs: main thread; every forward needs the simulator to have started the
// manager.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

VREK_API void        VREKSimulateKeyPress(int32_t keyType, int32_t key);
VREK_API void        VREKSpeakString(const char* text);
VREK_API void        VREKCommandKeyStroke(int32_t command);
// Presses a command button and keeps it held (its continuous action is
// sent every frame) until released as many times as it was pressed.
VREK_API void        VREKCommandButtonPress(int32_t button);
VREK_API void        VREKCommandButtonRelease(int32_t button);
// The simulator's folder and the path of its preferences file, with the
// library's separator "/" (each ':' not followed by '/' becomes '/').
VREK_API void        VREKGetSystemPath(char* outPath);
VREK_API void        VREKGetPrefsPath(char* outPath);
VREK_API const char* VREKGetDirectorySeparator(void);
// Splits the path in place: returns the file name; the path keeps the
// folder without its trailing separator. A path without separator (or
// empty) is returned unchanged.
VREK_API char*       VREKExtractFileAndPath(char* path);
VREK_API void        VREKReloadScenery(void);
VREK_API int32_t     VREKInitialized(void);
// Each output may be null; the library's version is 100.
VREK_API void        VREKGetVersions(int32_t* simVersion, int32_t* libVersion, int32_t* hostID);
VREK_API int32_t     VREKGetLanguage(void);
// Appends the text to the simulator's error log.
VREK_API void        VREKDebugString(const char* text);
// A constant name for the low 8 bits of the key code ("Unknown" for none).
VREK_API const char* VREKGetVirtualKeyDescription(int32_t key);
// Lists the folder (files and folders, no "." and "..") from name number
// 'first' into the name buffer (and pointers to each name into 'indices',
// when given). Returns 1 when every name from 'first' on fitted with a
// closing empty text (and closing null pointer); negative sizes count as 0.
VREK_API int32_t     VREKGetDirectoryContents(const char* folder, int32_t first, char* names,
                                              int32_t namesSize, char** indices, int32_t indexCount,
                                              int32_t* totalFiles, int32_t* returnedFiles);

#ifdef __cplusplus
}
#endif
