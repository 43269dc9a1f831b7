// The header checks on mapped files over arbitrary bytes held in a block of
// exactly their size, so that any read past the data is an ASan report.
// Byte 0 picks the file-type code, byte 1 the version text; the rest is
// the file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"

static const int         ftypes[] = {0, 1, 2, 17, 18, 19, 20, 21, -3, 40};
static const char* const ver_texts[]  = {"650", "810", "740", "0",  "NOT KAVREL", "74", "", "-1", "0000000650",
                                     "+650", "7",  "800", "999999999"};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int    ftype = ftypes[data[0] % std::size(ftypes)];
  const char*  ver_text  = ver_texts[data[1] % std::size(ver_texts)];
  const size_t n     = size - 2;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[n]);
  memcpy(mem.get(), data + 2, n);

  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = mem.get();
  mf.mEnd   = mem.get() + n;

  int c_use = -1, c_max = -1;
  if (MAP_check_file(ftype, &mf, mem.get(), &c_use, &c_max, ver_text)) {
    if (c_max != (int)n || c_use < 0 || c_use > c_max) __builtin_trap();
    // A reader's walk over the lines from the cursor to the end.
    while (c_use < c_max) {
      while (!TXT_MAP_eoln(mem.get(), c_use, c_max)) ++c_use;
      TXT_MAP_finish_line(mem.get(), &c_use, c_max);
    }
  }

  static const int versions[] = {800, 850, -1, 0};
  std::string      notice;
  c_use = c_max = -1;
  const int v = MAP_check_file_text_typed(&mf, mem.get(), &c_use, &c_max, versions, (data[0] & 0x80) ? "TERRAIN" : "A",
                                          (data[1] & 0x80) ? &notice : nullptr);
  if (v != 0 && v != 800 && v != 850 && v != -1) __builtin_trap();
  if (c_use < 0 || c_use > c_max || c_max != (int)n) __builtin_trap();
  if (notice.size() > n) __builtin_trap();

  mf.mBegin = mf.mEnd = nullptr;
  copyright_apt.clear();
  copyright_nav.clear();
  return 0;
}
