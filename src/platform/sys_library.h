// sys_library.h -- libraries opened at run time by path (the plug-in manager
// the program loads, a device's client library such as the head tracker's)
// and their entries taken by name; and the devices' settings file's named
// entries.
// Runs: main thread. Keeps no state.
#pragma once

#include <string>

// Loads the library at 'path' with every symbol bound at once; null when it
// cannot be loaded (missing, not a library, an entry it needs missing). A
// name without '/' is looked for along the system's library search path.
void* SYS_load_library(const char* path);
// The address of the export 'name'; null when the library does not export
// it, or for a null library (without asking the system).
void* SYS_find_symbol(void* library, const char* name);
// Frees the library; a null library frees nothing.
void  SYS_free_library(void* library);
// A named entry of the devices' settings file (SYS_SERIAL_TABLE_FILE,
// sys_serial.h): the last line "<name> <value>" (the value runs to the end
// of the line, surrounding blanks and a carriage return dropped). Returns
// SYS_SETTING_FOUND with the value, SYS_SETTING_MISSING (the file or the
// line is not there; 'value' untouched) or SYS_SETTING_UNREADABLE (the file
// is there but cannot be read).
enum SysSettingResult { SYS_SETTING_FOUND = 0, SYS_SETTING_MISSING = 1, SYS_SETTING_UNREADABLE = 2 };
SysSettingResult SYS_device_setting(const char* name, std::string* value);
// The same over the file's text.
bool SYS_device_setting_in(const std::string& table, const char* name, std::string* value);
