// temporary: replaced by hl_types.h at merge
// hl_tmp_file_globals.h -- the globals the file layer reads and writes,
// declared here until the global records land.
#pragma once

#include <cstdint>
#include <string>

#include "core/io_stream.h"

// The application and window state: only what the file layer reads.
struct mnw_struct {
  int32_t track_net;  // user setting: non-zero writes a trace line to "Error.out" for every file opened
};
extern mnw_struct mnw;

// Scratch texts: the line and word scanners read into C_s; copy out before
// the next scan.
extern char        C_s[500];
extern std::string stl_s;

// The folder listing: the folder to list and the kept entries.
extern std::string wrk_path;
extern std::string g_file[1000];
extern std::string g_path[1000];
extern int32_t     g_file_type[1000];

// The shared streams and their flags.
extern TolvInStream  inf[2];
extern int32_t       inf_use;          // which input stream is current (0)
extern int32_t       inf_is_bin[2];    // each input stream was opened as binary
extern int32_t       rev_inf_bin;      // the binary header read last said big-endian ('a')
extern int32_t       extra_char_eoln;  // end-of-line flag of the current text input
extern TolvOutStream ouf;
extern int32_t       ouf_is_bin;
extern TolvOutStream xer;  // the general log "Error.out"
