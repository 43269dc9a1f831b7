// HL_NET_text.cpp -- the decimal text rule of the network's fields (ports,
// failure numbers, commands), which the serial devices and the mapped
// header checks share.
// Runs: any thread; touches only its arguments.

#include <cstring>

#include "devices/HL_NET.h"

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

int NET_decimal(const char* text) {
  if (!text) return -1;
  const size_t n = strnlen(text, 10);
  if (n < 1 || n > 9) return -1;
  for (size_t k = 0; k < n; k++) {
    const char c = text[k];
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return -1;
  }
  int value = 0;  // at most 9 digits: below 2^31
  for (size_t k = 0; k < n; k++) value = value * 10 + chr_to_int(text[k]);
  return value;
}

