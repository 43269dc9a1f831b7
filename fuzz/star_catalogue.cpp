// The star catalogue reader over arbitrary bytes. Byte 0 picks the way in:
// with its low bit clear the reader's body over a block of exactly the
// data's size (a read past the data is an ASan report); with it set the
// whole file as star_build reads it, written to a file of this process's
// own and mapped: the header check, then the body. The reader's calls must
// keep to the sink's rules: a band is ended only while one is open, a star
// comes only while a band is open, bands 0 to 9 only, none left open, and
// every star on the sphere.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/mem_map.h"
#include "fuzz_support.h"
#include "render/lightning-stars.h"

namespace {
struct CheckingSink : star_sink {
  bool open  = false;
  int  stars = 0;
  void open_band(int band) override {
    if (open || band < 0 || band >= STAR_BANDS) __builtin_trap();
    open = true;
  }
  void end_band() override {
    if (!open) __builtin_trap();
    open = false;
  }
  void star(float x, float y, float z) override {
    if (!open) __builtin_trap();
    const double r = std::sqrt((double)x * x + (double)y * y + (double)z * z);
    if (!(std::fabs(r - STAR_SPHERE_MTR) < 0.01)) __builtin_trap();
    stars++;
  }
};

// This process's own catalogue file; each run removes it once it is mapped
// (the mapping stays), so none is left behind however the process ends.
const std::string& star_file() {
  static const std::string p = "/tmp/kavrel_fuzz_astro_" + std::to_string(getpid()) + ".dat";
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t* body = data + 1;
  const int      len  = (int)(size - 1);
  CheckingSink   sink;
  int            n;
  if (data[0] & 1) {
    FILE* f = std::fopen(star_file().c_str(), "wb");
    if (!f) return 0;
    const bool written = len == 0 || std::fwrite(body, 1, (size_t)len, f) == (size_t)len;
    if (std::fclose(f) != 0 || !written) return 0;
    unsigned char* d = nullptr;
    TolvMappedFile file(star_file().c_str(), &d);
    std::remove(star_file().c_str());
    n = STAR_read_mapped(&file, d, &sink);
    if (n < 0 && (sink.stars || sink.open)) __builtin_trap();  // refused: the sink heard nothing
    if (n < 0) return 0;
  } else {
    std::unique_ptr<unsigned char[]> mem(new unsigned char[len ? len : 1]);
    if (len) std::memcpy(mem.get(), body, (size_t)len);
    n = STAR_read_catalogue(mem.get(), 0, len, &sink);
  }
  if (sink.open || n != sink.stars) __builtin_trap();
  return 0;
}
