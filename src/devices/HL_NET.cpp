// HL_NET.cpp -- the network layer: the payloads' byte order and the
// decimal text helpers.
// Runs: any thread; reads and writes only its arguments.

#include "devices/HL_NET.h"

#include <algorithm>
#include <cstring>

#include "core/hl_types_net.h"

void rev_bytes(const char* label, void* data, int length) {
  if (!label || !data || length <= 0 || strncmp(label, "SNAP", 4) != 0) return;
  uint8_t* b = static_cast<uint8_t*>(data);
  for (const snap_field& f : SNAP_FIELDS) {
    if (f.unit_bytes < 2) continue;
    for (int k = 0; k < f.count; ++k) {
      const int at = f.offset_bytes + k * f.unit_bytes;
      if (at + f.unit_bytes > length) return;
      std::reverse(b + at, b + at + f.unit_bytes);
    }
  }
}

bool str_is_int(const std::string& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return false;
  return true;
}

int chr_to_int(const char& c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == '+') return 1;
  if (c == '-') return -1;
  return 0;
}
