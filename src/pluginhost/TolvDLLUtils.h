// TolvDLLUtils.h -- the plug-in host's thin wrappers over the platform's
// library loader (platform/sys_library.h).
// Runs: main thread. Keeps no state.
#pragma once

// Loads the library at 'path' (every symbol bound at once, kept local);
// null when it cannot be loaded.
void* TolvLoadDLL(const char* path);
// Frees the library; null frees nothing.
void  TolvUnloadDLL(void* library);
// The export 'name'; null when absent, and for a null library without
// asking the system.
void* TolvFindSymbol(void* library, const char* name);
