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

#include <cstddef>
#include <string>

// Replaces the file 'mapped_path' with 'size' bytes so that, whatever
// happens meanwhile (a full disk, a crash, a killed process, a power cut),
// the name holds either the old file whole or the new one whole. The bytes
// go to a temporary beside it (the name with ".tmp" added, so it never ends
// in the extension of the file it stands in for); every write and the close
// are checked, the data is flushed to the disk, the temporary is renamed
// over the name, and the folder is flushed too. False on any failure, with
// 'err' (may be null) the system's text: the old file is then untouched and
// the temporary removed. Only a regular file or a missing name is replaced.
bool SYS_write_file_replace(const char* mapped_path, const void* data, size_t size, std::string* err);

// Makes the folder 'mapped_path' and its missing parents (mode 0755 less
// the umask). True when it is a folder afterwards; otherwise false with the
// system's text in 'err' (may be null).
bool SYS_make_dirs(const char* mapped_path, std::string* err);
