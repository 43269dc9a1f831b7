// sys_library.h -- a device's client library opened at run time by its path,
// and its entries taken by name (the head tracker's), and the devices'
// settings file's named entries.
// Runs: main thread. Keeps no state.
#pragma once

#include <string>

// Opens a shared library, binding every symbol at once. Null when it does
// not load (missing, not a library, an entry it needs missing). The library
// is never closed: its threads may run to the end of the process. A name
// without '/' is looked for along the system's library search path.
void* SYS_library_open(const char* path);
// An entry of an opened library by its exact name; null when it has none.
void* SYS_library_entry(void* library, const char* name);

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
