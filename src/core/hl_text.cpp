// hl_text.cpp -- the bounded copy into fixed text fields.
// Runs: anywhere; touches no global record.

#include "core/hl_text.h"

#include <cstring>

bool TEXT_copy(char* dst, size_t dst_size, const char* src, size_t src_len) {
  // The text is what lies before the source's first zero byte, if any.
  size_t text_len = 0;
  if (src) {
    const void* nul = std::memchr(src, 0, src_len);
    text_len        = nul ? (size_t)((const char*)nul - src) : src_len;
  }
  if (dst_size == 0) return text_len == 0;

  size_t keep = text_len < dst_size - 1 ? text_len : dst_size - 1;
  // memmove: a caller may shorten a field in place.
  if (keep) std::memmove(dst, src, keep);
  std::memset(dst + keep, 0, dst_size - keep);
  return keep == text_len;
}

bool TEXT_copy(char* dst, size_t dst_size, const char* src) {
  // Never read the source further than the field's size: a text that has no
  // terminator within it is cut (and a zero-sized field needs one byte to
  // tell an empty text from one that does not fit).
  size_t src_len = src ? strnlen(src, dst_size ? dst_size : 1) : 0;
  return TEXT_copy(dst, dst_size, src, src_len);
}
