// The DSF reader's two hot paths against plain loops doing the same work.
//   DecompressShort     a 1,000,000-point, 5-plane table, every plane
//                       run-length differenced
//   PrefixSumBaseline   the same prefix sums over the unpacked differences
//   ReadBenchTile       DSFReadMem, one pass of every flag, empty callbacks,
//                       over the benchmark tile (written to a temporary
//                       folder at the start of the run and mapped)
//   DecodeAndScale      its pools decoded, then every point the stream
//                       references scaled to double in a plain loop

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DSFBenchTile.h"
#include "DSFWriter.h"
#include "core/mem_map.h"
#include "scenery/DSFLib.h"
#include "scenery/TolvChunkyFileUtils.h"

namespace {

// Each timed case builds its inputs before its loop and shares them through function-local
// statics. table() holds one set of planes twice, as an encoded atom and as bare differences, so
// the decoder and the plain sums work on the same numbers. bench_tile() holds a mapped file with
// the model it was written from. The reader walks the mapping, while the plain loop takes its
// references and scalings from the model and its pool data from the mapping, so model pools and
// file atoms must stand in the same order.
constexpr int kPoints = 1000000, kPlanes = 5;

// Smooth planes, as terrain gives: steady steps with a jump now and then.
struct Table {
  std::string           atom;
  std::vector<uint16_t> diffs;  // planar, as stored before run-length coding
  Table() {
    std::vector<uint32_t> raw((size_t)kPoints * kPlanes);
    diffs.resize(raw.size());
    for (int k = 0; k < kPlanes; ++k) {
      uint16_t prev = 0;
      for (int i = 0; i < kPoints; ++i) {
        // The cast wraps modulo 65536, which the differences rely on. In plane 0 the step is 1,
        // but i = 36 to 37 goes from 36 to 48, a step of 12, and i = 184 to 185 falls from 228 to
        // 185, stored as 65493. Equal steps thus come in runs of 36.
        const uint16_t v                     = (uint16_t)(i * (k + 1) + (i / 37) % 5 * 11);
        // raw is interleaved by point while diffs is planar, so the same value lands at different
        // indices in the two arrays.
        raw[(size_t)i * kPlanes + k]         = v;
        diffs[(size_t)k * kPoints + (size_t)i] = (uint16_t)(v - prev);
        prev                                 = v;
      }
    }
    // The encoder gets the plain values, not diffs, and is told the coding once for each plane.
    atom = DSFW_PlanarTable(DSFW_ID("POOL"), 16, kPoints, kPlanes, raw, std::vector<int>(kPlanes, dsfw_EncRLEDiff));
  }
};
// Built on the first call, which both users make before their timed loop. It lives until the
// program ends, so pointers into its bytes stay valid.
const Table& table() {
  static const Table t;
  return t;
}

void BM_DecompressShort(benchmark::State& state) {
  const Table&                     t = table();
  const auto*                      b = (const unsigned char*)t.atom.data();
  const TolvAtomPlanerNumericTable tab(TolvAtom(b, b + t.atom.size()));
  std::vector<uint16_t>            out((size_t)kPoints * kPlanes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tab.DecompressShort(kPlanes, kPoints, 1, out.data()));
    // Makes the compiler treat memory as read and written here, so the stores of a pass are not
    // dropped because the next pass overwrites them.
    benchmark::ClobberMemory();
  }
  state.counters["table_MB"] = t.atom.size() / 1e6;
}
BENCHMARK(BM_DecompressShort)->Unit(benchmark::kMillisecond);

void BM_PrefixSumBaseline(benchmark::State& state) {
  const Table&          t = table();
  std::vector<uint16_t> out((size_t)kPoints * kPlanes);
  for (auto _ : state) {
    for (int k = 0; k < kPlanes; ++k) {
      const uint16_t* d   = t.diffs.data() + (size_t)k * kPoints;
      uint16_t        sum = 0;
      // The sum must wrap at 16 bits to undo negative steps: 228 + 65493 = 65721, which wraps to
      // 185. Writing with a stride of kPlanes gives the interleaved layout.
      for (int i = 0; i < kPoints; ++i) out[(size_t)i * kPlanes + k] = sum = (uint16_t)(sum + d[i]);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrefixSumBaseline)->Unit(benchmark::kMillisecond);

// The benchmark tile, written once per run into a temporary folder and
// mapped as the loader maps tiles.
struct BenchTile {
  std::filesystem::path dir;
  TolvMappedFile*       map = nullptr;
  DSFW_Tile             model;
  BenchTile() {
    // The object's address goes into the folder name, and the destructor deletes that whole
    // folder, so nothing else may be kept there.
    dir = std::filesystem::temp_directory_path() / ("kavrel_dsf_bench_" + std::to_string((uintptr_t)this));
    std::filesystem::create_directories(dir);
    DSFW_MakeBenchTile(model);
    const std::string path = (dir / "+40-100.dsf").string();
    DSFW_WriteFile(model, path);
    unsigned char* begin = nullptr;
    // The file must be fully written before it is mapped. This object owns the mapping.
    map                  = new TolvMappedFile(path.c_str(), &begin);
  }
  ~BenchTile() {
    // The mapping goes before the folder, since some platforms refuse to delete a mapped file. The
    // error_code form reports a failed removal without throwing out of the destructor.
    delete map;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
BenchTile& bench_tile() {
  static BenchTile t;
  return t;
}

void nop(void*) {}
// The entries are matched to the struct's members by position, so a change of member order there
// must be followed here.
const DSFCallbacks_t kEmpty = {
    [](int, void*) { return true; },
    [](const char*, void*) {},
    [](const char*, void*) {},
    [](const char*, void*) {},
    [](const char*, void*) {},
    [](const char*, const char*, void*) {},
    [](uint32_t, double, double, uint8_t, int, void*) {},
    [](int, void*) {},
    [](const double*, void*) {},
    nop,
    nop,
    [](uint32_t, const double*, double, void*) {},
    [](uint32_t, uint32_t, uint32_t, const double*, bool, void*) {},
    [](const double*, bool, void*) {},
    [](uint32_t, const double*, bool, void*) {},
    [](uint32_t, uint16_t, int, void*) {},
    nop,
    [](const double*, void*) {},
    nop,
    nop,
};

void BM_ReadBenchTile(benchmark::State& state) {
  BenchTile& t      = bench_tile();
  const int  one[2] = {dsf_Flag_All, 0};
  for (auto _ : state) benchmark::DoNotOptimize(DSFReadMem(t.map->begin(), t.map->end(), &kEmpty, one, nullptr));
  state.counters["tile_MB"] = t.map->size() / 1e6;
}
BENCHMARK(BM_ReadBenchTile)->Unit(benchmark::kMillisecond);

// A point reference: 16- or 32-bit pool, pool number, point.
struct Ref {
  // Selects which set of pools the number below indexes; 16- and 32-bit pools are counted
  // separately, each from 0.
  bool     wide;
  uint16_t pool;
  uint32_t point;
};

// The references of the benchmark tile's stream, from the forms its
// builder writes.
std::vector<Ref> stream_refs(const std::string& s) {
  std::vector<Ref> refs;
  size_t           i    = 0;
  uint16_t         pool = 0;
  auto             u16  = [&](size_t at) {
    uint16_t v;
    // Operands can start at odd offsets, so they are copied out rather than read through a cast
    // pointer.
    std::memcpy(&v, s.data() + at, 2);
    return v;
  };
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
  };
  while (i < s.size()) {
    const int code = (uint8_t)s[i++];
    switch (code) {
      case 1: pool = u16(i), i += 2; break;
      // Codes 3 to 6 and 18 add no reference and are only stepped over.
      case 3: i += 1; break;
      case 4: i += 2; break;
      case 5: i += 4; break;
      case 6: i += 1; break;
      case 7: refs.push_back({false, pool, u16(i)}), i += 2; break;
      case 11: {
        const int n = (uint8_t)s[i++];
        for (int k = 0; k < n; ++k) refs.push_back({true, pool, u32(i + 4 * (size_t)k)});
        i += 4 * (size_t)n;
        break;
      }
      case 13: {
        // The end is exclusive: 10 and 13 give points 10, 11 and 12. The two bytes before the
        // range are skipped.
        for (uint32_t p = u16(i + 2); p < u16(i + 4); ++p) refs.push_back({false, pool, p});
        i += 6;
        break;
      }
      case 15: {
        const int w = (uint8_t)s[i + 2];
        // p is carried across the ranges, so each one starts where the last ended. With w = 2,
        // start 10 and ends 13 and 15, the points are 10 to 12, then 13 and 14, and i moves on by
        // 9.
        uint32_t  p = u16(i + 3);
        for (int k = 0; k < w; ++k)
          for (const uint32_t e = u16(i + 5 + 2 * (size_t)k); p < e; ++p) refs.push_back({false, pool, p});
        i += 5 + 2 * (size_t)w;
        break;
      }
      case 18: i += 9; break;
      case 23: {
        const int n = (uint8_t)s[i++];
        for (int k = 0; k < n; ++k) refs.push_back({false, pool, u16(i + 2 * (size_t)k)});
        i += 2 * (size_t)n;
        break;
      }
      case 25: {
        for (uint32_t p = u16(i); p < u16(i + 2); ++p) refs.push_back({false, pool, p});
        i += 4;
        break;
      }
      default: return {};  // a form the benchmark tile never holds
    }
  }
  return refs;
}

void BM_DecodeAndScale(benchmark::State& state) {
  BenchTile&             t    = bench_tile();
  const std::vector<Ref> refs = stream_refs(t.model.cmds.bytes());
  if (refs.empty()) {
    state.SkipWithError("unknown command in the benchmark tile");
    return;
  }
  // Where each pool's table and scaling lie in the mapped tile.
  const TolvAtomContainer top(t.map->begin() + 12, t.map->end() - 16);
  TolvAtom                geod_atom;
  top.GetNthAtomOfID(DSFW_ID("GEOD"), 0, geod_atom);
  TolvSpan g;
  geod_atom.GetContents(g);
  const TolvAtomContainer geod(g);
  std::vector<std::vector<DSFW_Scaling>> sc16, sc32;
  // Scalings are fitted again from the model, outside the timing, and entry k is later used with
  // the k-th atom of that width in the file.
  for (const auto& [pools, list] : {std::pair{&t.model.pools, &sc16}, std::pair{&t.model.pools32, &sc32}})
    for (size_t k = 0; k < pools->size(); ++k) {
      list->emplace_back();
      for (int j = 0; j < (*pools)[k].planes; ++j) list->back().push_back(DSFW_FitPlane((*pools)[k], j));
    }
  std::vector<std::vector<uint16_t>> d16(t.model.pools.size());
  std::vector<std::vector<uint32_t>> d32(t.model.pools32.size());
  // Room for one point, so no pool may have more than 8 planes.
  double                             coords[8];
  for (auto _ : state) {
    TolvAtom a;
    for (int k = 0; geod.GetNthAtomOfID(DSFW_ID("POOL"), k, a); ++k) {
      const TolvAtomPlanerNumericTable tab(a);
      // The first pass allocates; later passes reuse the capacity and pay only for the zero fill
      // and the decoding.
      d16[(size_t)k].assign((size_t)tab.GetArraySize() * tab.GetPlaneCount(), 0);
      tab.DecompressShort(tab.GetPlaneCount(), tab.GetArraySize(), 1, d16[(size_t)k].data());
    }
    for (int k = 0; geod.GetNthAtomOfID(DSFW_ID("PO32"), k, a); ++k) {
      const TolvAtomPlanerNumericTable tab(a);
      d32[(size_t)k].assign((size_t)tab.GetArraySize() * tab.GetPlaneCount(), 0);
      tab.DecompressInt(tab.GetPlaneCount(), tab.GetArraySize(), 1, d32[(size_t)k].data());
    }
    for (const Ref& r : refs) {
      const auto&  sc     = r.wide ? sc32[r.pool] : sc16[r.pool];
      const int    planes = (int)sc.size();
      const double top_v  = r.wide ? 4294967295.0 : 65535.0;
      for (int j = 0; j < planes; ++j) {
        // Points are interleaved: plane 2 of point 3 in a 5-plane pool is element 17.
        const double raw = r.wide ? (double)d32[r.pool][(size_t)r.point * planes + j]
                                  : (double)d16[r.pool][(size_t)r.point * planes + j];
        // A scale of 0 means the stored number is used as it is, without the offset. Otherwise the
        // full integer range spans offset to offset + scale: raw 13107 with offset 36 and scale 2
        // gives 36 + 13107 * 2 / 65535 = 36.4.
        coords[j] = sc[(size_t)j].scale == 0 ? raw : sc[(size_t)j].offset + raw * sc[(size_t)j].scale / top_v;
      }
      benchmark::DoNotOptimize(coords);
    }
  }
  state.counters["refs"] = (double)refs.size();
}
BENCHMARK(BM_DecodeAndScale)->Unit(benchmark::kMillisecond);

}  // namespace
