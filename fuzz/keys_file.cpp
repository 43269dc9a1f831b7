// The keys file reader over arbitrary file bytes: any header, any number
// of lines, any line ends and bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // key_path is a prefix of the file's path: the file lies in /tmp itself.
  key_path               = "/tmp/kavrel_fuzz_keys_" + std::to_string(getpid()) + "_";
  const std::string path = key_path + "Tolvik.txt";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)size);
  }
  inf_use       = 0;
  mnw.track_net = 0;
  try {
    init_gen_keys();
  } catch (const FuzzAlert&) {
    // A keys file the reader refuses ends the program there.
  }
  std::remove(path.c_str());
  return 0;
}
