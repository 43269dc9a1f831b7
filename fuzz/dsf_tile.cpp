// The DSF tile reader over arbitrary bytes held in a block of exactly their
// size, so that any read past the tile is an ASan report. Byte 0 picks the
// pass list (the loader's, or none: one pass of everything); the rest is the
// tile. The callbacks read every value they are handed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "scenery/DSFLib.h"

namespace {

struct Sink {
  double   sum   = 0;
  uint64_t words = 0;
  int      depth = 0;  // of the open patch or polygon
  void     take(const double* c, int n) {
    for (int i = 0; i < n; ++i) sum += c[i];
  }
  void take(const char* s) { words += std::strlen(s); }
};

#define S (*(Sink*)ref)
const DSFCallbacks_t kSink = {
    [](int pass, void* ref) { return pass < 8; },
    [](const char* s, void* ref) { S.take(s); },
    [](const char* s, void* ref) { S.take(s); },
    [](const char* s, void* ref) { S.take(s); },
    [](const char* s, void* ref) { S.take(s); },
    [](const char* n, const char* v, void* ref) { S.take(n), S.take(v); },
    [](uint32_t t, double nr, double fr, uint8_t f, int d, void* ref) {
      if (d < 0 || d > kDSFMaxPlanes) __builtin_trap();
      S.depth = d, S.sum += t + nr + fr + f;
    },
    [](int type, void* ref) {
      if (type < 0 || type > 2) __builtin_trap();
    },
    [](const double* c, void* ref) { S.take(c, S.depth); },
    [](void*) {},
    [](void*) {},
    [](uint32_t def, const double* c, double rot, void* ref) { S.take(c, 2), S.sum += rot + def; },
    [](uint32_t def, uint32_t sub, uint32_t node, const double* c, bool curved, void* ref) {
      S.take(c, 6), S.sum += (double)def + sub + node + curved;
    },
    [](const double* c, bool curved, void* ref) { S.take(c, 6); },
    [](uint32_t node, const double* c, bool curved, void* ref) { S.take(c, 6), S.sum += node; },
    [](uint32_t def, uint16_t param, int d, void* ref) {
      if (d < 0 || d > kDSFMaxPlanes) __builtin_trap();
      S.depth = d, S.sum += def + param;
    },
    [](void*) {},
    [](const double* c, void* ref) { S.take(c, S.depth); },
    [](void*) {},
    [](void*) {},
};
#undef S

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's error lines would drown the fuzzer's own output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int*                       passes = data[0] & 1 ? nullptr : kLoadPasses;
  const size_t                     n      = size - 1;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[n ? n : 1]);
  if (n) std::memcpy(mem.get(), data + 1, n);
  Sink      sink;
  const int r = DSFReadMem(mem.get(), mem.get() + n, &kSink, passes, &sink);
  if (r < 0 || r >= dsf_ErrCount || r == dsf_ErrCouldNotOpenFile || r == dsf_ErrCouldNotReadFile) __builtin_trap();
  return 0;
}
