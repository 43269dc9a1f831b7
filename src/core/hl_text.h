// hl_text.h -- the one bounded copy into the fixed text fields of the records.
// Runs: anywhere; safe on a worker: touches no global record.
//
// The records hold their texts in fixed char arrays (airport identifiers of
// 5, port texts of 6, tail numbers of 7, addresses of 16, names of 40,
// flight-plan identifiers and chat of 150, paths and messages of 500). Those
// texts come from files and packets, so every write into such a field goes
// through TEXT_copy, which knows the field's size:
// - it keeps at most size - 1 characters and always writes the terminator;
// - it stops at the source's first zero byte, or after src_len bytes when a
//   length is given (packet fields need not be terminated);
// - it zero-fills the field after the text, so a field written to a file or
//   a packet never carries stale bytes;
// - a null source gives an empty field.
// It returns true when the whole text fit, false when it was cut; callers
// that must refuse a long text test the result.
//
// Use the array forms wherever the field is an array, so the size comes from
// its type:
//   TEXT_copy(net.their_ip_str[slot], packet_text, 16);
//   if (!TEXT_copy(msc.apt_id_str_NOW, id)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Copies into dst[0 .. dst_size - 1]; nothing at all when dst_size is 0.
bool TEXT_copy(char* dst, size_t dst_size, const char* src);
bool TEXT_copy(char* dst, size_t dst_size, const char* src, size_t src_len);

template <size_t N>
inline bool TEXT_copy(char (&dst)[N], const char* src) {
  return TEXT_copy(dst, N, src);
}
template <size_t N>
inline bool TEXT_copy(char (&dst)[N], const char* src, size_t src_len) {
  return TEXT_copy(dst, N, src, src_len);
}
// A std::string may hold zero bytes: the copy stops at the first of them.
template <size_t N>
inline bool TEXT_copy(char (&dst)[N], const std::string& src) {
  return TEXT_copy(dst, N, src.data(), src.size());
}
// A text inside a larger buffer (a token of a mapped file, say); inline,
// since the readers call it for every row.
template <size_t N>
inline bool TEXT_copy(char (&dst)[N], std::string_view src) {
  static_assert(N > 0, "TEXT_copy: a field of no size");
  const size_t room = src.size() < N - 1 ? src.size() : N - 1;
  const void*  nul  = room ? std::memchr(src.data(), 0, room) : nullptr;
  const size_t keep = nul ? (size_t)((const char*)nul - src.data()) : room;
  const uintptr_t s0 = (uintptr_t)src.data(), d0 = (uintptr_t)dst;
  const bool      apart = s0 >= d0 + N || s0 + src.size() <= d0;
  if (apart) {
    std::memset(dst, 0, N);
    if (keep) std::memcpy(dst, src.data(), keep);
  } else {  // the field shortened in place
    std::memmove(dst, src.data(), keep);
    std::memset(dst + keep, 0, N - keep);
  }
  return nul || keep == src.size() || src[keep] == 0;
}

// Length of a fixed field's text: the characters before the first zero byte,
// at most N (a field read raw from a file or packet may lack its terminator).
template <size_t N>
inline size_t TEXT_len(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return n;
}
