// The language text reader over arbitrary file bytes: any header, numbers,
// texts, repeats and endings.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "shell/MENUS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = "/tmp/kavrel_fuzz_texts_" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)size);
  }
  inf_use       = 0;
  mnw.track_net = 0;
  try {
    MACIBM_read_text(path);
  } catch (const FuzzAlert&) {
    // A text file the reader refuses ends the program there.
  }
  inf[inf_use].close();
  std::remove(path.c_str());
  return 0;
}
