// The token scanners and the header check of inf_open over arbitrary file
// bytes. Byte 0 chooses binary or text, the byte order and whether the
// file goes through inf_open; bytes 1..8 are a script of scanner calls
// (run round and round); the rest is the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "fuzz_support.h"

// The file inf_open reads; removed as soon as it has been read.
static const std::string& scan_temp_path() {
  static const std::string p = "/tmp/kavrel_fuzz_scanners_" + std::to_string(getpid()) + ".dat";
  return p;
}

// A call into a buffer with a guard zone after it: the scanners must never
// write past the size they are given.
static void check_guard(const char* buf, size_t size, size_t total) {
  for (size_t i = size; i < total; ++i)
    if (buf[i] != (char)0xA5) __builtin_trap();
  if (strnlen(buf, size) >= size) __builtin_trap();  // the text ends inside
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const uint8_t  mode   = data[0];
  const uint8_t* script = data + 1;
  const char*    file   = (const char*)data + 9;
  const size_t   n      = size - 9;
  const bool     binary = mode & 1;

  mnw.track_net = (mode >> 4) & 1;
  inf_use       = 0;
  try {
    if (mode & 4) {
      {
        std::ofstream f(scan_temp_path(), std::ios::binary | std::ios::trunc);
        f.write(file, (std::streamsize)n);
      }
      const int ftype   = binary ? 19 : 0;
      const int version = (mode & 8) ? 804 : 0;
      int opened = 0;
      try {
        opened = inf_open(scan_temp_path(), ftype, version, (mode >> 5) & 1);
      } catch (...) {
        std::remove(scan_temp_path().c_str());
        throw;
      }
      std::remove(scan_temp_path().c_str());  // the stream holds the bytes now
      if (!opened) return 0;
    } else {
      inf[0].clear();
      inf[0].close();
      inf[0].clear();
      inf[0].open_memory(file, n, binary);
      inf_is_bin[0] = binary ? 1 : 0;
      rev_inf_bin   = (mode >> 1) & 1;
    }

    char buf[600];
    for (int k = 0; k < 256; ++k) {
      const uint8_t op  = script[k % 8];
      const int     len = (op >> 4) * 37;  // 0 .. 555, past the buffer too
      memset(buf, 0xA5, sizeof buf);
      switch (op & 15) {
        case 0: int_scan("fuzz"); break;
        case 1: uin_scan("fuzz"); break;
        case 2: flt_scan("fuzz"); break;
        case 3: dob_scan("fuzz"); break;
        case 4: chr_scan("fuzz"); break;
        case 5: lin_scan("fuzz"); break;
        case 6:
        case 7:
          str_scan(buf, 200, len, op & 1);
          if (len > 0) check_guard(buf, 200, sizeof buf);
          break;
        case 8:
        case 9:
          wrd_scan(buf, 200, len, op & 1);
          check_guard(buf, 200, sizeof buf);
          break;
        case 10: wrd_scan(buf, 200, 4, 1); check_guard(buf, 200, sizeof buf); break;
        case 11: str_scan(buf, 500, 0); break;
        default: eoln((char)op); eowd((char)op); break;
      }
      if (inf[0].fail() && (op & 15) >= 6) break;  // nothing more to read
    }
  } catch (const FuzzAlert&) {
    // A refused file ends the program there; nothing more to check.
  }
  return 0;
}
