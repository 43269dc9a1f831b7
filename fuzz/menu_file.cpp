// The menu file reader over arbitrary file bytes, in English and Korean:
// any header, blocks, numbers, parent codes and labels.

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
  // men_path is a prefix of the file's path: the file lies in /tmp itself.
  men_path               = "/tmp/kavrel_fuzz_menus_" + std::to_string(getpid()) + "_";
  const std::string path = men_path + "Tolvik.txt";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)size);
  }
  inf_use       = 0;
  mnw.track_net = 0;
  // Files of odd length are read as Korean glyph numbers.
  mnw.lang = (size & 1) ? 5 : -1;
  MACIBM_clear_menus(1);
  try {
    MACIBM_read_menus("Tolvik.txt");
  } catch (const FuzzAlert&) {
    // A menu file the reader refuses ends the program there.
  }
  inf[inf_use].close();
  std::remove(path.c_str());
  return 0;
}
