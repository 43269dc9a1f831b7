// The serial ports' readers over arbitrary bytes: the port table's text
// (every port looked up) and the mode text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sys_serial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text((const char*)data, size);
  for (int k = 0; k <= SYS_SERIAL_PORTS + 1; k++) {
    const std::string path = SYS_serial_path_in_table(text, k);
    // A path never carries the line end or runs past its line.
    if (path.find('\n') != std::string::npos) __builtin_trap();
    if (k >= 1 && k <= SYS_SERIAL_PORTS && path.empty()) __builtin_trap();
  }
  // The mode text as the program passes it: ends at the first zero byte.
  SysSerialMode m{0, 0, 0, 0};
  if (SYS_serial_parse_mode(text.c_str(), &m)) {
    if (m.data_bits < 5 || m.data_bits > 8 || (m.stop_bits != 1 && m.stop_bits != 2)) __builtin_trap();
    if (m.parity != 'N' && m.parity != 'E' && m.parity != 'O') __builtin_trap();
  }
  return 0;
}
