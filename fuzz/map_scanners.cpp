// The token scanners over mapped text, on arbitrary bytes held in a block
// of exactly their size (a read past the data is an ASan report). Bytes 0..7
// are a script of scanner calls, run round and round until the cursor
// passes the end; the rest is the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/IO_UTILS.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t* script = data;
  const int      len    = (int)(size - 8);
  std::unique_ptr<unsigned char[]> mem(new unsigned char[len ? len : 1]);
  if (len) memcpy(mem.get(), data + 8, (size_t)len);
  const unsigned char* d = mem.get();

  int         c = 0;
  std::string text;
  // Every call but an empty word moves the cursor on, so this many calls
  // reach the end.
  const int limit = 8 * (len + 2);
  for (int step = 0; step < limit && c <= len; ++step) {
    const int before = c;
    switch (script[step % 8] % 7) {
    case 0: (void)TXT_MAP_int_scan(d, &c, len); break;
    case 1: {
      const float v = TXT_MAP_flt_scan(d, &c, len);
      if (std::isnan(v) && len < 40) __builtin_trap();  // NaN needs over 38 digits and decimals
      break;
    }
    case 2: TXT_MAP_wrd_scan(d, &c, len, (step & 8) ? &text : nullptr); break;
    case 3: {
      text = "kept";
      TXT_MAP_str_scan(d, &c, len, &text);
      if (before >= len && text != "kept") __builtin_trap();  // at the end the text stays
      break;
    }
    case 4: {
      const bool end = TXT_MAP_at_end(d, c, len);
      if (c >= len && !end) __builtin_trap();
      if (end && c < len && !(d[c] == '9' && d[c + 1] == '9')) __builtin_trap();
      ++c;  // so the script moves on
      break;
    }
    case 5: TXT_MAP_finish_line(d, &c, len); break;
    case 6:
      if (c < len) (void)TXT_MAP_eoln(d, c, len);
      ++c;
      break;
    }
    if (c < before || c > len + 1) __builtin_trap();
    if (before < len && c == before && (script[step % 8] % 7) <= 1) __builtin_trap();  // numbers always move
  }
  return 0;
}
