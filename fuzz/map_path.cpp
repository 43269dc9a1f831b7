// Path mapping takes names that come from files and packets.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name((const char*)data, size);
  name = name.substr(0, name.find('\0'));
  // Relative names resolve below a folder of our own, never outside the tree.
  std::string mapped = SYS_map_path(("/nonexistent_kavrel_root/" + name).c_str());
  if (mapped.find(':') != std::string::npos || mapped.find('\\') != std::string::npos) __builtin_trap();
  return 0;
}
