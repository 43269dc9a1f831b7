// The DSF writer and reader together, driven through the writer's model:
// the input picks pools (counts, plane counts, values, forced scalings and
// encodings, node ids) and a command stream of every form with pool and
// point numbers in and out of range. The tile is read with the loader's
// passes and with one pass of everything; a tile whose planes were all
// fitted and auto-encoded must also import and write again to the same
// bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "DSFWriter.h"
#include "fuzz_support.h"
#include "scenery/DSFLib.h"

namespace {

// Input bytes are consumed front to back through one cursor that yields zeros once the input is
// spent, so an input of any length decodes to a complete tile. Pools are decoded first, because
// their counts bound the pool numbers that the commands then draw. The finished model is
// serialised once, and the same bytes serve each read and the round trip. A broken expectation
// ends in a trap, which the fuzzer reports as a crash.
struct Reader {
  const uint8_t* p;
  size_t         n;
  uint8_t        byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  uint16_t u16() { return (uint16_t)(byte() | (byte() << 8)); }
  uint32_t u32() { return (uint32_t)u16() | ((uint32_t)u16() << 16); }
};

const float kScales[]  = {0, 1, 0.5f, 1000, 1e-3f, -2, 65535, 4e9f};
const float kOffsets[] = {0, -100, 40, 5, -1, 1e6f};

void noop(void*) {}
// Entries are positional, so their order must match the members of DSFCallbacks_t. The first
// accepts each pass. The volatile reads force loads the optimiser would otherwise drop; touching
// c[5] shows that all six doubles of such an argument are readable.
const DSFCallbacks_t kQuiet = {
    [](int, void*) { return true; },
    [](const char*, void*) {},
    [](const char*, void*) {},
    [](const char*, void*) {},
    [](const char*, void*) {},
    [](const char*, const char*, void*) {},
    [](uint32_t, double, double, uint8_t, int, void*) {},
    [](int, void*) {},
    [](const double* c, void*) { (void)*(volatile const double*)c; },
    noop,
    noop,
    [](uint32_t, const double* c, double, void*) { (void)*(volatile const double*)(c + 1); },
    [](uint32_t, uint32_t, uint32_t, const double* c, bool, void*) { (void)*(volatile const double*)(c + 5); },
    [](const double* c, bool, void*) { (void)*(volatile const double*)(c + 5); },
    [](uint32_t, const double* c, bool, void*) { (void)*(volatile const double*)(c + 5); },
    [](uint32_t, uint16_t, int, void*) {},
    noop,
    [](const double* c, void*) { (void)*(volatile const double*)c; },
    noop,
    noop,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader    r{data, size};
  DSFW_Tile t;
  bool      plain = true;  // every plane fitted and auto-encoded

  // 0 to 3 pools go to t.pools and 0 to 2 to t.pools32; having none at all is a valid case.
  const int n16 = r.byte() % 4, n32 = r.byte() % 3;
  for (int list = 0; list < 2; ++list)
    for (int k = 0; k < (list ? n32 : n16); ++k) {
      DSFW_Pool p;
      p.planes         = 1 + r.byte() % 8;
      const int points = r.byte() % 40;
      for (int i = 0; i < points * p.planes; ++i) {
        const int plane = i % p.planes;
        if (list == 1 && plane == 3)
          p.values.push_back((double)(r.byte() % 4 ? r.byte() : 0));  // node ids, many zeros
        else
          p.values.push_back((int16_t)r.u16() * 0.01 * (1 + r.byte() % 4));
      }
      for (int j = 0; j < p.planes; ++j) {
        const uint8_t f = r.byte();
        // One byte decides the whole plane, with overlapping bit fields. For example f = 0x25 has
        // low bits 1, so it forces scale kScales[9 % 8] = 1 and offset kOffsets[1] = -100, and
        // gives enc = 2 % 5 - 1 = 1. Plane 3 of a pools32 entry is forced, with scale 0, unless
        // the low bits are 2.
        if ((f & 3) == 1 || (list == 1 && j == 3 && (f & 3) != 2)) {
          p.plane(j).force_scale = true;
          p.plane(j).scale       = list == 1 && j == 3 ? 0 : kScales[(f >> 2) % std::size(kScales)];
          p.plane(j).offset      = kOffsets[(f >> 5) % std::size(kOffsets)];
          plain                  = false;
        }
        const int enc = (int)((f >> 4) % 5) - 1;
        if (enc != dsfw_EncAuto) p.plane(j).encoding = enc, plain = false;
      }
      (list ? t.pools32 : t.pools).push_back(std::move(p));
    }

  DSFW_Commands& c      = t.cmds;
  // With n16 = 3 and n32 = 1 this is 5, so selects run from 0 to 4 and numbers 3 and 4 have no
  // pool.
  const int      pools  = (n16 > n32 ? n16 : n32) + 2;  // some out of range
  // Yields 0 to 43, while a pool holds at most 39 points, so 39 and up miss every pool.
  auto           pt     = [&] { return (uint16_t)(r.byte() % 44); };
  auto           list16 = [&](int n) {
    std::vector<uint16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(pt());
    return v;
  };
  const int commands = r.byte() % 48;
  // Stopping at the end of input matters: the zeros that follow would otherwise decode as
  // PoolSelect(0) until the count ran out.
  for (int i = 0; i < commands && r.n; ++i) {
    switch (r.byte() % 24) {
      case 0: c.PoolSelect((uint16_t)(r.byte() % pools)); break;
      case 1: c.JunctionOffset(r.byte() % 4 ? r.byte() % 8 : 0xFFFFFFFFu); break;
      case 2: c.SetDefinition(r.u32() >> (r.byte() % 32), 3 + r.byte() % 3); break;
      case 3: c.RoadSubtype(r.byte()); break;
      case 4: c.Object(pt()); break;
      case 5: c.ObjectRange(pt(), pt()); break;
      case 6: c.NetworkChain(list16(r.byte() % 6)); break;
      case 7: c.NetworkChainRange(pt(), pt()); break;
      case 8: {
        std::vector<uint32_t> v;
        // About one entry in four is a full 32-bit number, the rest are small point numbers.
        for (int k = r.byte() % 6; k > 0; --k) v.push_back(r.byte() % 4 ? pt() : r.u32());
        c.NetworkChain32(v);
        break;
      }
      case 9: c.Polygon(r.u16(), list16(r.byte() % 6)); break;
      case 10: c.PolygonRange(r.u16(), pt(), pt()); break;
      case 11: {
        std::vector<std::vector<uint16_t>> w(r.byte() % 4);
        for (auto& x : w) x = list16(r.byte() % 5);
        c.NestedPolygon(r.u16(), w);
        break;
      }
      case 12: c.NestedPolygonRange(r.u16(), pt(), list16(r.byte() % 4)); break;
      case 13: c.TerrainPatch(); break;
      case 14: c.TerrainPatchFlags(r.byte()); break;
      case 15: c.TerrainPatchFlagsLOD(r.byte(), (float)r.u16(), (float)r.u16()); break;
      // The point count, 0 to 6, is not rounded to whole triangles.
      case 16: c.Primitive(r.byte() % 3, list16(r.byte() % 7)); break;
      case 17: {
        std::vector<std::pair<uint16_t, uint16_t>> v;
        // Pool number n16 is one past the last entry of t.pools.
        for (int k = r.byte() % 6; k > 0; --k) v.push_back({(uint16_t)(r.byte() % (n16 + 1)), pt()});
        c.PrimitiveCrossPool(r.byte() % 3, v);
        break;
      }
      case 18: c.PrimitiveRange(r.byte() % 3, pt(), pt()); break;
      case 19: c.Comment(std::string(r.byte() % 8, 'c'), 32 + r.byte() % 3); break;
      case 20: c.Raw(std::string(1, (char)r.byte())); break;  // any code, any stray byte
      default: break;
    }
  }

  const std::string tile = DSFW_Write(t);
  const auto*       b    = (const unsigned char*)tile.data();
  // The cast gives both list elements one type, which the deduction of the loop's list needs.
  for (const int* passes : {kLoadPasses, (const int*)nullptr}) {
    const int res = DSFReadMem(b, b + tile.size(), &kQuiet, passes, nullptr);
    // Error codes are acceptable here, since the commands may name absent pools or points; only a
    // value outside the enumeration traps.
    if (res < 0 || res >= dsf_ErrCount) __builtin_trap();
  }
  // This runs whatever the reads returned, so a plain tile must import even when its commands are
  // out of range.
  if (plain) {
    DSFW_Tile back;
    if (!DSFW_Import(tile, back)) __builtin_trap();
    if (DSFW_Write(back) != tile) __builtin_trap();
  }
  return 0;
}
