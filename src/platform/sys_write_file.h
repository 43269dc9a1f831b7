// sys_write_file.h -- opening a file for writing that never waits: logs,
// data files, preferences and every other file the program writes.
// Runs: any thread.
#pragma once

#include <cstdio>

// Opens a file for writing only if it is, or is created as, a regular file:
// created (mode 0644 less the umask) when missing, cut to length 0 unless
// 'append', which writes at its end. Never waits: a FIFO, a device or a
// folder of that name is refused without being written, as is a file that
// cannot be opened; then null, with 'why' (when given) a short reason
// ("not a regular file", or the system's text).
std::FILE* SYS_fopen_regular_write(const char* mapped_path, bool append, const char** why);
