// The check on relative names that come from packets and files: a name it
// accepts, joined to one of our folders, stays below that folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/IO_UTILS.h"
#include "platform/sys_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name((const char*)data, size);
  name = name.substr(0, name.find('\0'));
  static const std::string root = "/nonexistent_kavrel_root/";
  char err[160];
  if (!IO_check_rel_path(root.c_str(), name.c_str(), err, sizeof err)) {
    if (err[0] == 0) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (root.size() + name.size() >= 500) __builtin_trap();
  std::string mapped = SYS_map_path((root + name).c_str());
  if (mapped.compare(0, root.size(), root) != 0) __builtin_trap();
  if (("/" + mapped + "/").find("/../") != std::string::npos) __builtin_trap();
  return 0;
}
