// The star catalogue reader over arbitrary bytes, held in a block of exactly
// their size (a read past the data is an ASan report). The reader's calls
// must keep to the sink's rules: a band is ended only while one is open, a
// star comes only while a band is open, bands 0 to 9 only, none left open,
// and every star on the sphere.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int                        len = (int)size;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[len ? len : 1]);
  if (len) std::memcpy(mem.get(), data, (size_t)len);
  CheckingSink sink;
  const int    n = STAR_read_catalogue(mem.get(), 0, len, &sink);
  if (sink.open || n != sink.stars) __builtin_trap();
  return 0;
}
