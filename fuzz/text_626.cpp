// The aircraft label of the map window applies a text read from the
// language file as a format to a number: any text, any number, and the
// label stays inside its buffer, terminated.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "nav/1_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  double number;
  std::memcpy(&number, data, sizeof number);
  const size_t room = data[8] % 80;  // 0 .. 79 bytes of room
  const std::string format((const char*)data + 9, size - 9);
  // The label is written into the front of a larger buffer whose tail must
  // stay untouched.
  char buf[160];
  std::memset(buf, 0x5a, sizeof buf);
  map_aircraft_label(buf, room, format.c_str(), number);
  for (size_t i = room; i < sizeof buf; i++)
    if (buf[i] != 0x5a) __builtin_trap();
  if (room > 0 && std::memchr(buf, 0, room) == nullptr) __builtin_trap();
  return 0;
}
