// sys_library.h -- libraries opened at run time by path: the plug-in
// manager the program loads (the system's dynamic loader).
// Runs: main thread.
#pragma once

// Loads the library at 'path' with every symbol bound at once; null when it
// cannot be loaded.
void* SYS_load_library(const char* path);
// The address of the export 'name'; null when the library does not export
// it, or for a null library (without asking the system).
void* SYS_find_symbol(void* library, const char* name);
// Frees the library; a null library frees nothing.
void  SYS_free_library(void* library);
