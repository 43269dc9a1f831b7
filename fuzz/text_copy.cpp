// The bounded copy takes texts straight from files and packets: any bytes,
// any field size, terminated or not. A field of exactly its size on the
// heap lets AddressSanitizer see a write or read one byte past either side.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/hl_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First two bytes: the field size (0..511), then the source bytes.
  size_t      dst_size = ((size_t)data[0] << 8 | data[1]) & 511;
  size_t      src_len  = size - 2;
  // The source exactly as long as the packet gives it: no terminator after it.
  std::unique_ptr<char[]> src(new char[src_len ? src_len : 1]);
  if (src_len) std::memcpy(src.get(), data + 2, src_len);
  std::unique_ptr<char[]> dst(new char[dst_size ? dst_size : 1]);

  // Fixed-width form.
  bool   ok   = TEXT_copy(dst.get(), dst_size, src.get(), src_len);
  size_t text = strnlen(src.get(), src_len);
  if (dst_size) {
    size_t kept = strnlen(dst.get(), dst_size);
    if (kept >= dst_size) __builtin_trap();  // not terminated
    if (ok != (kept == text)) __builtin_trap();
    if (std::memcmp(dst.get(), src.get(), kept) != 0) __builtin_trap();
    for (size_t i = kept; i < dst_size; ++i)
      if (dst.get()[i] != 0) __builtin_trap();
  } else if (ok != (text == 0)) {
    __builtin_trap();
  }

  // Terminated form, on a source that has a terminator somewhere.
  std::unique_ptr<char[]> term(new char[src_len + 1]);
  std::memcpy(term.get(), data + 2, src_len);
  term.get()[src_len] = 0;
  ok = TEXT_copy(dst.get(), dst_size, term.get());
  if (dst_size) {
    size_t kept = strnlen(dst.get(), dst_size);
    if (kept >= dst_size) __builtin_trap();
    if (ok != (kept == std::strlen(term.get()))) __builtin_trap();
  }
  return 0;
}
