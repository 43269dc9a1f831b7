// HL_NET.cpp -- the network layer: the decimal text helpers.
// Runs: any thread.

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
