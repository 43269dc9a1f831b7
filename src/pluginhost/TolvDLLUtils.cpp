// TolvDLLUtils.cpp -- the plug-in host's library wrappers.
// Runs: main thread.

#include "pluginhost/TolvDLLUtils.h"

#include "platform/sys_library.h"

void* TolvLoadDLL(const char* path) { return path ? SYS_load_library(path) : nullptr; }
void  TolvUnloadDLL(void* library) { SYS_free_library(library); }
void* TolvFindSymbol(void* library, const char* name) { return library ? SYS_find_symbol(library, name) : nullptr; }
