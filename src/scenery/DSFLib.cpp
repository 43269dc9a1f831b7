// DSFLib.cpp -- DSFReadMem: tile checks, geodata decoding, the passes and the
// command stream.
// Runs: the caller's thread; touches no global record. Failures print one
// "DSF ERROR: " line to the standard output.
//
// [SECTION] Tables
// [SECTION] Geodata: pools and scalings, decoded once per call
// [SECTION] Command stream
// [SECTION] DSFReadMem

#include "scenery/DSFLib.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <vector>

#include "scenery/TolvChunkyFileUtils.h"

// ---------------------------------------------------------------------------
// [SECTION] Tables
// ---------------------------------------------------------------------------

const int kLoadPasses[5] = {dsf_Flag_Properties | dsf_Flag_Definitions | dsf_Flag_RasterPatch | dsf_Flag_Polygons |
                                dsf_Flag_Objects,
                            dsf_Flag_RasterPatch | dsf_Flag_Polygons | dsf_Flag_Objects, dsf_Flag_Networks,
                            dsf_Flag_Networks, 0};
// The first entry adds dsf_Flag_PatchCounts, so do_primitive sends a null pointer for each vertex
// in that pass, and the second entry sends the same patches again with their coordinates. A caller
// can thus size its buffers before it fills them. The closing 0 ends the pass loop in DSFReadMem.
const int kLoadPassesCounting[5] = {dsf_Flag_Properties | dsf_Flag_Definitions | dsf_Flag_RasterPatch |
                                        dsf_Flag_PatchCounts | dsf_Flag_Polygons | dsf_Flag_Objects,
                                    dsf_Flag_RasterPatch | dsf_Flag_Polygons | dsf_Flag_Objects, dsf_Flag_Networks,
                                    dsf_Flag_Networks, 0};
// 55 is 110111 in binary, five set bits for five flags. The check ties the table above to the
// numeric flag values; the network and patch count flags are not part of the sum.
static_assert(dsf_Flag_Properties + dsf_Flag_Definitions + dsf_Flag_RasterPatch + dsf_Flag_Polygons +
                      dsf_Flag_Objects ==
                  55,
              "first load pass");

// Indexed by result code, so the names must stand in the order of the dsf_Err values. The
// assertion below checks only how many there are, not their order.
const char* const dsfErrorMessages[dsf_ErrCount] = {
    "dsf_ErrOK",           "dsf_ErrCouldNotOpenFile",        "dsf_ErrOutOfMemory",
    "dsf_ErrCouldNotReadFile", "dsf_ErrNoAtoms",             "dsf_ErrBadCookie",
    "dsf_ErrBadVersion",   "dsf_ErrMissingAtom",             "dsf_ErrBadProperties",
    "dsf_ErrMisformattedCommandAtom", "dsf_ErrMisformattedScalingAtom", "dsf_ErrBadCommand",
    "dsf_ErrUserCancel",   "dsf_ErrPoolOutOfRange"};
static_assert(std::size(dsfErrorMessages) == dsf_ErrCount, "one name per result code");

namespace {

// decode_geodata compares some of these ids with four bytes copied straight out of the tile. The
// first letter sits in the top byte, so on a little-endian machine the stored bytes spell the id
// backwards.
constexpr uint32_t kAtom_HEAD = TolvAtomID("HEAD");
constexpr uint32_t kAtom_DEFN = TolvAtomID("DEFN");
constexpr uint32_t kAtom_GEOD = TolvAtomID("GEOD");
constexpr uint32_t kAtom_CMDS = TolvAtomID("CMDS");
constexpr uint32_t kAtom_PROP = TolvAtomID("PROP");
constexpr uint32_t kAtom_TERT = TolvAtomID("TERT");
constexpr uint32_t kAtom_OBJT = TolvAtomID("OBJT");
constexpr uint32_t kAtom_POLY = TolvAtomID("POLY");
constexpr uint32_t kAtom_NETW = TolvAtomID("NETW");
constexpr uint32_t kAtom_POOL = TolvAtomID("POOL");
constexpr uint32_t kAtom_SCAL = TolvAtomID("SCAL");
constexpr uint32_t kAtom_PO32 = TolvAtomID("PO32");
constexpr uint32_t kAtom_SC32 = TolvAtomID("SC32");
static_assert(kAtom_HEAD == 0x48454144u && kAtom_PO32 == 0x504F3332u, "ids read from the top byte down");

// Command codes.
enum {
  // The values are the command bytes of the file and cannot be renumbered. Run also computes with
  // 23 to 31: they must stay in three groups of three, each in the order plain, cross-pool, range.
  // Codes 19 to 22 have no command and end in Run's default case.
  dsf_Cmd_Reserved              = 0,
  dsf_Cmd_PoolSelect            = 1,
  dsf_Cmd_JunctionOffsetSelect  = 2,
  dsf_Cmd_SetDefinition8        = 3,
  dsf_Cmd_SetDefinition16       = 4,
  dsf_Cmd_SetDefinition32       = 5,
  dsf_Cmd_SetRoadSubtype8       = 6,
  dsf_Cmd_Object                = 7,
  dsf_Cmd_ObjectRange           = 8,
  dsf_Cmd_NetworkChain          = 9,
  dsf_Cmd_NetworkChainRange     = 10,
  dsf_Cmd_NetworkChain32        = 11,
  dsf_Cmd_Polygon               = 12,
  dsf_Cmd_PolygonRange          = 13,
  dsf_Cmd_NestedPolygon         = 14,
  dsf_Cmd_NestedPolygonRange    = 15,
  dsf_Cmd_TerrainPatch          = 16,
  dsf_Cmd_TerrainPatchFlags     = 17,
  dsf_Cmd_TerrainPatchFlagsLOD  = 18,
  dsf_Cmd_Triangle              = 23,
  dsf_Cmd_TriangleCrossPool     = 24,
  dsf_Cmd_TriangleRange         = 25,
  dsf_Cmd_TriangleStrip         = 26,
  dsf_Cmd_TriangleStripCrossPool = 27,
  dsf_Cmd_TriangleStripRange    = 28,
  dsf_Cmd_TriangleFan           = 29,
  dsf_Cmd_TriangleFanCrossPool  = 30,
  dsf_Cmd_TriangleFanRange      = 31,
  dsf_Cmd_Comment8              = 32,
  dsf_Cmd_Comment16             = 33,
  dsf_Cmd_Comment32             = 34
};

// Names of the commands in our own error lines.
const char* command_name(int code) {
  // The position is the command code, so the empty strings must stay: they hold the places of
  // codes 19 to 22 and keep "triangle" at 23.
  static const char* const names[] = {
      "reserved",          "pool select",          "junction offset",     "set definition 8",
      "set definition 16", "set definition 32",    "road subtype",        "object",
      "object range",      "network chain",        "network chain range", "network chain 32",
      "polygon",           "polygon range",        "nested polygon",      "nested polygon range",
      "terrain patch",     "terrain patch with flags", "terrain patch with flags and LOD", "",
      "",                  "",                     "",                    "triangle",
      "triangle cross-pool", "triangle range",     "triangle strip",      "triangle strip cross-pool",
      "triangle strip range", "triangle fan",      "triangle fan cross-pool", "triangle fan range"};
  static_assert(std::size(names) == 32, "names of codes 0..31");
  return code >= 0 && code < 32 ? names[code] : "comment";
}

// ---------------------------------------------------------------------------
// [SECTION] Geodata: pools and scalings, decoded once per call
// ---------------------------------------------------------------------------

// The decoded geodata of one tile, shared by every pass. Point i, plane j of
// pool k is planarData[k][i * planeDepths[k] + j].
struct DSFGeodata {
  // The outer index is the pool number, counted in the order the atoms stand in GEOD. A scaling
  // list belongs to the pool at the same position; nothing else links the two.
  std::vector<std::vector<uint16_t>> planarData;
  std::vector<int>                   planeDepths, planeSizes;
  std::vector<std::vector<float>>    planeScales, planeOffsets;

  // The 32-bit pools are numbered separately from 0. The same pool number therefore means
  // different points to a chain, which reads these, and to an object, polygon or primitive, which
  // reads the 16-bit lists.
  std::vector<std::vector<uint32_t>> planarData32;
  std::vector<int>                   planeDepths32, planeSizes32;
  std::vector<std::vector<float>>    planeScales32, planeOffsets32;
};

// One pool as the command stream reads it. 'scaled' is the number of
// leading planes that have a scale pair.
template <typename T>
struct PoolView {
  // Borrowed from the DSFGeodata vectors, as are scale and offset. The view owns nothing and holds
  // good only while those vectors live and are not resized.
  const T*     data   = nullptr;
  int          depth  = 0;
  int64_t      size   = 0;
  int          scaled = 0;
  // Stays null when the pool has no scaling atom. 'scaled' is then 0, and check_point turns the
  // pool away before point_value could read through the pointer.
  const float* scale  = nullptr;
  const float* offset = nullptr;
};

// The largest raw value of each width. Dividing by it makes the full raw range cover exactly
// offset to offset + scale.
template <typename T>
constexpr double kRawMax = 65535.0;
template <>
constexpr double kRawMax<uint32_t> = 4294967295.0;

// offset + raw x scale / max in double precision; a scale of exactly 0 gives
// the raw value itself.
template <typename T>
inline double point_value(const PoolView<T>& pool, int64_t point, int plane) {
  // No bounds are tested here: check_point must have passed for this point and plane, in this pass
  // or an earlier one. The index is worked in 64 bits because 'point' is. For a 16-bit pool with
  // offset 40 and scale 1, raw 0 gives 40 and raw 65535 gives 41.
  const T     raw = pool.data[point * pool.depth + plane];
  const float s   = pool.scale[plane];
  // The offset is left out as well in this case: raw 7 with scale 0 and offset 100 gives 7, not
  // 107.
  if (s == 0.0f) return (double)raw;
  return (double)pool.offset[plane] + (double)raw * (double)s / kRawMax<T>;
}

// Decodes every POOL (or PO32) atom of 'atoms' into the lists. Returns a
// result code.
template <typename T>
int decode_pools(const std::vector<TolvAtomPlanerNumericTable>& atoms, std::vector<std::vector<T>>& data,
                 std::vector<int>& depths, std::vector<int>& sizes) {
  for (const TolvAtomPlanerNumericTable& table : atoms) {
    const int planes = table.GetPlaneCount();
    const int points = table.GetArraySize();
    // More values than the atom's bytes could ever encode (127 per run
    // header at best) is a broken table, refused before allocating.
    const uint64_t values = points < 0 ? 0 : (uint64_t)planes * (uint64_t)points;
    // The negative count is tested first, since 'values' was set to 0 for it and would pass the
    // second test. The product is formed in 64 bits so that it cannot wrap an int. As an example,
    // an atom of 1000 bytes may claim at most 127000 values.
    if (points < 0 || values > 127ull * (uint64_t)table.size()) {
      std::printf("DSF ERROR: A point pool is larger than its atom can hold.  Points = %d.  Planes = %d.  "
                  "Atom bytes = %llu.\n",
                  points, planes, (unsigned long long)table.size());
      return dsf_ErrOutOfMemory;
    }
    // The three lists grow together, one entry per pool. make_views indexes depths and sizes by
    // the position in data and relies on their equal length.
    depths.push_back(planes);
    sizes.push_back(points);
    // The buffer is zeroed before decoding, so a value the decoder leaves unwritten reads as raw 0
    // and not as leftover memory.
    data.emplace_back((size_t)values, (T)0);
    if constexpr (sizeof(T) == 2)
      table.DecompressShort(planes, points, 1, data.back().data());
    else
      table.DecompressInt(planes, points, 1, data.back().data());
  }
  return dsf_ErrOK;
}

// An atom's contents are float pairs, scale then offset, one pair of 8 bytes per plane: 40 bytes
// describe five planes. 'bits' serves only the error text.
int decode_scalings(const std::vector<TolvAtom>& atoms, std::vector<std::vector<float>>& scales,
                    std::vector<std::vector<float>>& offsets, const char* bits) {
  for (const TolvAtom& atom : atoms) {
    TolvSpan c;
    atom.GetContents(c);
    // An entry is added even for an atom with no pairs. Skipping it would shift the later scalings
    // onto the wrong pools, because they are matched by position.
    scales.emplace_back();
    offsets.emplace_back();
    if (c.size() % 8 != 0) {
      std::printf("DSF ERROR: We overran our %s scaling atom.\n", bits);
      return dsf_ErrMisformattedScalingAtom;
    }
    const size_t pairs = c.size() / 8;
    scales.back().resize(pairs);
    offsets.back().resize(pairs);
    for (size_t i = 0; i < pairs; ++i) {
      float s, o;
      std::memcpy(&s, c.begin + 8 * i, 4);
      std::memcpy(&o, c.begin + 8 * i + 4, 4);
      // point_value does not test its factors, so a NaN or infinity let through here would spread
      // into the plane's coordinates for every point of the pool.
      if (!std::isfinite(s) || !std::isfinite(o)) {
        std::printf("DSF ERROR: We hit a scale or offset that is not a finite number in our %s scaling atom.  "
                    "Plane = %d.\n",
                    bits, (int)i);
        return dsf_ErrMisformattedScalingAtom;
      }
      scales.back()[i]  = s;
      offsets.back()[i] = o;
    }
  }
  return dsf_ErrOK;
}

// One walk of GEOD gathers the pool and scaling atoms in storage order (a
// lookup per atom from the container's start would be quadratic); the walk
// ends where GetNthAtomOfID would stop finding atoms.
int decode_geodata(const TolvAtomContainer& geod, DSFGeodata& g) {
  // Collected first and decoded afterwards, so the pool and scaling atoms may be mixed in any
  // order within GEOD. Only the order within each kind counts.
  std::vector<TolvAtomPlanerNumericTable> pools, pools32;
  std::vector<TolvAtom>                   scals, scals32;
  const unsigned char*                    p = geod.begin;
  while (p < geod.end) {
    const size_t remain = (size_t)(geod.end - p);
    if (remain < 8) break;
    uint32_t id, len;
    std::memcpy(&id, p, 4);
    std::memcpy(&len, p + 4, 4);
    // The length includes the atom's own 8-byte header. A smaller one would stall the walk (0
    // would loop forever) or land inside the header, and one beyond 'remain' would leave the
    // container. Neither is an error here: the walk stops and keeps the atoms found so far.
    if (len < 8 || len > remain) break;
    const TolvAtom atom(p, p + len);
    if (id == kAtom_POOL)
      pools.emplace_back(atom);
    else if (id == kAtom_PO32)
      pools32.emplace_back(atom);
    else if (id == kAtom_SCAL)
      scals.push_back(atom);
    else if (id == kAtom_SC32)
      scals32.push_back(atom);
    p += len;
  }
  // Each step runs only if the ones before it succeeded, so the first failure is the code
  // returned. Allocation failures are not caught here; they travel up to the try block in
  // DSFReadMem.
  int r = decode_pools(pools, g.planarData, g.planeDepths, g.planeSizes);
  if (r == dsf_ErrOK) r = decode_pools(pools32, g.planarData32, g.planeDepths32, g.planeSizes32);
  if (r == dsf_ErrOK) r = decode_scalings(scals, g.planeScales, g.planeOffsets, "16-bit");
  if (r == dsf_ErrOK) r = decode_scalings(scals32, g.planeScales32, g.planeOffsets32, "32-bit");
  return r;
}

// Pairs pools with scalings by position. A pool without a scaling atom is still given a view, with
// 'scaled' at 0: the tile fails only if a command uses such a pool, not merely because it exists.
template <typename T>
std::vector<PoolView<T>> make_views(const std::vector<std::vector<T>>& data, const std::vector<int>& depths,
                                    const std::vector<int>& sizes, const std::vector<std::vector<float>>& scales,
                                    const std::vector<std::vector<float>>& offsets) {
  std::vector<PoolView<T>> v(data.size());
  for (size_t k = 0; k < data.size(); ++k) {
    v[k].data  = data[k].data();
    v[k].depth = depths[k];
    v[k].size  = sizes[k];
    if (k < scales.size()) {
      // Surplus pairs are ignored, and a short list leaves the trailing planes unscaled. A pool of
      // 5 planes with 3 pairs gets 3, so objects can use it, while polygons, which need all 5, are
      // refused in check_point.
      v[k].scaled = (int)std::min<size_t>(scales[k].size(), (size_t)depths[k]);
      v[k].scale  = scales[k].data();
      v[k].offset = offsets[k].data();
    }
  }
  return v;
}

// ---------------------------------------------------------------------------
// [SECTION] Command stream
// ---------------------------------------------------------------------------

constexpr uint16_t kUnsetPool = 0xFFFF;
// Until the stream sets a definition or a road subtype, the callbacks receive this value in its
// place.
constexpr uint32_t kUnset32   = 0xFFFFFFFF;

// Node ids: the scaled plane 3 value truncated toward zero, clamped first
// into the range of uint32 (a double outside it would not convert).
inline uint32_t node_id(double v) {
  // Written as a negated comparison so that NaN is caught too; v <= 0 would let it through to the
  // cast. A result of 0 marks a shape point in do_chain, so 0.7 yields a shape point and 3.9
  // yields node 3.
  if (!(v > 0.0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return (uint32_t)v;
}

// One pass over the command stream.
class CommandRun {
public:
  // 'points_checked': an earlier pass walked the same stream to its end, so
  // every point the commands name is known to be inside its pool, with the
  // planes and scalings its command needs; the point checks are skipped.
  CommandRun(const DSFCallbacks_t& cb, void* ref, int flags, bool points_checked,
             const std::vector<PoolView<uint16_t>>& p16, const std::vector<PoolView<uint32_t>>& p32)
      : cb_(cb), ref_(ref), flags_(flags), checked_(points_checked), p16_(p16), p32_(p32) {}

  // Returns a result code. The stream state below starts from its member defaults and is not reset
  // here, so each pass needs a new CommandRun.
  int Run(const unsigned char* begin, const unsigned char* end);

private:
  // Argument reads; the caller has checked that they fit.
  uint8_t  u8() { return *p_++; }
  // Copied byte by byte because arguments follow a one-byte command code and may lie at odd
  // addresses. The bytes are taken in the machine's own order.
  uint16_t u16() {
    uint16_t v;
    std::memcpy(&v, p_, 2);
    p_ += 2;
    return v;
  }
  uint32_t u32() {
    uint32_t v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  float f32() {
    float v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  // Compares in 64 bits, so a 32-bit comment length or a count times a width cannot wrap. It must
  // come before the reads, since u8, u16, u32 and f32 do not look at end_.
  bool fits(uint64_t n) const { return n <= (uint64_t)(end_ - p_); }

  template <typename T>
  int check_pool(const std::vector<PoolView<T>>& pools, int code, uint64_t first_point, const PoolView<T>*& out);
  template <typename T>
  int check_point(const PoolView<T>& pool, int code, uint64_t point, int planes_needed);

  int do_objects(int code, uint64_t n, const unsigned char* list, uint32_t first);
  int do_chain(int code, uint64_t n, const unsigned char* list, int width, uint32_t first, bool add_offset);
  int do_polygon(int code, uint16_t param, int windings, const unsigned char* lists, uint32_t first,
                 const unsigned char* ends);
  int do_primitive(int code, int type, uint64_t n, const unsigned char* list, bool cross, uint32_t first);
  int do_patch(int code);

  // Held by reference, like the two view lists: the callbacks and the pools must outlive the run.
  const DSFCallbacks_t&                  cb_;
  void*                                  ref_;
  const int                              flags_;
  const bool                             checked_;
  const std::vector<PoolView<uint16_t>>& p16_;
  const std::vector<PoolView<uint32_t>>& p32_;

  // The do_ functions read from pointers handed to them and leave this cursor alone. Run moves it
  // past the arguments, either before or after the call.
  const unsigned char* p_   = nullptr;
  const unsigned char* end_ = nullptr;

  // From here to patchOpen is the state that selecting commands set and later commands use. It
  // carries on from command to command until changed.
  uint32_t currentDefinition = kUnset32;
  uint32_t roadSubtype       = kUnset32;
  uint16_t currentPool       = kUnsetPool;
  uint32_t junctionOffset    = kUnset32;
  // Both distances keep -1 until a patch command with LOD sets them. Patch commands without LOD
  // then reuse the last pair, just as the plain patch command reuses the last flags.
  double   patchLODNear      = -1.0;
  double   patchLODFar       = -1.0;
  uint8_t  patchFlags        = 0xFF;
  bool     patchOpen         = false;

  // Overwritten for each point, so a callback that needs the values later must copy them. Chains
  // use a local array instead.
  double coords_[kDSFMaxPlanes];  // scratch for the callbacks
};

// Unlike the member readers, these two leave the cursor where it is, so a point list can be walked
// once to check it and again to send it.
inline uint16_t rd16(const unsigned char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t rd32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The current pool in the list the command uses.
template <typename T>
int CommandRun::check_pool(const std::vector<PoolView<T>>& pools, int code, uint64_t first_point,
                           const PoolView<T>*& out) {
  // Pool select accepts a number that exists in either list, so the list a command really uses
  // must be tested here. This runs even when the points are already checked, because it also
  // supplies the pool. 'first_point' only appears in the message.
  if (currentPool >= pools.size()) {
    std::printf("DSF ERROR: Pool out of range at %s.  Desired = %d.  Point = %llu.  Normal pools = %d.  "
                "32-bit pools = %d.\n",
                command_name(code), (int)currentPool, (unsigned long long)first_point, (int)p16_.size(),
                (int)p32_.size());
    return dsf_ErrPoolOutOfRange;
  }
  out = &pools[currentPool];
  return dsf_ErrOK;
}

// A point of a pool: inside the pool, with the planes read and their scale
// pairs.
template <typename T>
int CommandRun::check_point(const PoolView<T>& pool, int code, uint64_t point, int planes_needed) {
  // The number is recovered from the pool's place in its list. 'pool' must therefore be an element
  // of p16_ or p32_ itself; a copy would give a meaningless number.
  int pool_no;
  if constexpr (sizeof(T) == 2)
    pool_no = (int)(&pool - p16_.data());
  else
    pool_no = (int)(&pool - p32_.data());
  if (point >= (uint64_t)pool.size) {
    std::printf("DSF ERROR: Point out of range at %s.  Pool = %d.  Point = %llu.  Points in pool = %lld.\n",
                command_name(code), pool_no, (unsigned long long)point, (long long)pool.size);
    return dsf_ErrPoolOutOfRange;
  }
  if (pool.depth < planes_needed) {
    std::printf("DSF ERROR: Too few planes at %s.  Pool = %d.  Point = %llu.  Planes = %d.  Needed = %d.\n",
                command_name(code), pool_no, (unsigned long long)point, pool.depth, planes_needed);
    return dsf_ErrPoolOutOfRange;
  }
  // Reported as a scaling error and not as a range error: the planes exist, but point_value would
  // read beyond the scale list.
  if (pool.scaled < planes_needed) {
    std::printf("DSF ERROR: Missing scaling at %s.  Pool = %d.  Point = %llu.  Scaled planes = %d.  Needed = %d.\n",
                command_name(code), pool_no, (unsigned long long)point, pool.scaled, planes_needed);
    return dsf_ErrMisformattedScalingAtom;
  }
  return dsf_ErrOK;
}

// Objects (7, 8): the points of 'list' (n uint16), or first .. first + n - 1.
int CommandRun::do_objects(int code, uint64_t n, const unsigned char* list, uint32_t first) {
  // An empty range succeeds before the pool is looked at, so it is accepted even while no valid
  // pool is selected.
  if (n == 0) return dsf_ErrOK;
  auto point = [&](uint64_t i) -> uint64_t { return list ? rd16(list + 2 * i) : first + i; };
  const PoolView<uint16_t>* pool;
  if (int r = check_pool(p16_, code, point(0), pool)) return r;
  // A range is checked at its last point; the pool's depth and scaling are
  // the same for every point.
  if (!checked_) {
    // Points of a range rise, so its last one bounds the rest: first 10 with n = 5 tests point 14.
    // A list has no order, so the loop below tests its remaining points one by one.
    if (int r = check_point(*pool, code, list ? point(0) : point(n - 1), 3)) return r;
    if (list)
      for (uint64_t i = 1; i < n; ++i)
        if (int r = check_point(*pool, code, point(i), 3)) return r;
  }
  // The flag is tested after the checks on purpose. Later passes skip the point checks because the
  // first pass made them for every command, including kinds it does not report. Returning earlier
  // would leave network points unchecked under kLoadPasses, whose first pass has no network flag.
  if (!(flags_ & dsf_Flag_Objects)) return dsf_ErrOK;
  for (uint64_t i = 0; i < n; ++i) {
    const int64_t pt = (int64_t)point(i);
    coords_[0]       = point_value(*pool, pt, 0);
    coords_[1]       = point_value(*pool, pt, 1);
    // The third plane goes as a separate argument and not through coords_. Planes beyond the third
    // are ignored.
    cb_.AddObject_f(currentDefinition, coords_, point_value(*pool, pt, 2), ref_);
  }
  return dsf_ErrOK;
}

// Chains (9, 10, 11) from the 32-bit pools: 'list' of n points of 'width'
// bytes, or first .. first + n - 1; junctionOffset added when asked (in
// 64 bits, so an unset offset points past every pool).
int CommandRun::do_chain(int code, uint64_t n, const unsigned char* list, int width, uint32_t first,
                         bool add_offset) {
  if (n == 0) return dsf_ErrOK;
  const uint64_t off   = add_offset ? junctionOffset : 0;
  auto           point = [&](uint64_t i) -> uint64_t {
    if (!list) return first + i + off;
    return (width == 2 ? rd16(list + 2 * i) : rd32(list + 4 * i)) + off;
  };
  const PoolView<uint32_t>* pool;
  if (int r = check_pool(p32_, code, point(0), pool)) return r;
  // The pool's depth alone decides the form. Planes 0 to 2 are the first triple and plane 3 the
  // node id; with 7 or more planes, 4 to 6 give a second triple, which is otherwise sent as zeros.
  const bool curved = pool->depth >= 7;
  const int  needed = curved ? 7 : 4;
  if (!checked_) {
    if (int r = check_point(*pool, code, list ? point(0) : point(n - 1), needed)) return r;
    if (list)
      for (uint64_t i = 1; i < n; ++i)
        if (int r = check_point(*pool, code, point(i), needed)) return r;
  }
  if (!(flags_ & dsf_Flag_Networks)) return dsf_ErrOK;
  for (uint64_t i = 0; i < n; ++i) {
    const int64_t pt = (int64_t)point(i);
    double        c[6];
    for (int j = 0; j < 3; ++j) c[j] = point_value(*pool, pt, j);
    for (int j = 0; j < 3; ++j) c[3 + j] = curved ? point_value(*pool, pt, 4 + j) : 0.0;
    const uint32_t id = node_id(point_value(*pool, pt, 3));
    if (id != 0) {
      // A node in the middle both ends one segment and begins the next, in that order. Ids 5, 0,
      // 8, 9 give begin 5, shape point, end 8, begin 8, end 9. The first node ends nothing and the
      // last begins nothing, so a chain of a single node sends no call.
      if (i != 0) cb_.EndSegment_f(id, c, curved, ref_);
      if (i != n - 1) cb_.BeginSegment_f(currentDefinition, roadSubtype, id, c, curved, ref_);
    } else {
      cb_.AddSegmentShapePoint_f(c, curved, ref_);
    }
  }
  return dsf_ErrOK;
}

// Polygons (12 .. 15). 'lists' holds, for each winding, a uint8 count and
// that many uint16 points (12, 14); or windings are ranges: the first from
// 'first' to the first uint16 of 'ends', each later one from the previous end.
int CommandRun::do_polygon(int code, uint16_t param, int windings, const unsigned char* lists, uint32_t first,
                           const unsigned char* ends) {
  const PoolView<uint16_t>* pool;
  // Used only in the error text. A first winding without points reports point 0.
  const uint64_t first_point = lists ? (lists[0] ? rd16(lists + 1) : 0) : first;
  if (int r = check_pool(p16_, code, first_point, pool)) return r;
  // Polygons send every plane of the pool, so each plane needs a scale pair; passing this depth to
  // check_point demands that.
  const int depth = pool->depth;
  // Check every point first, so that a bad one fires nothing.
  if (!checked_) {
    const unsigned char* q     = lists;
    uint32_t             start = first;
    for (int w = 0; w < windings; ++w) {
      if (lists) {
        const int cnt = *q++;
        for (int i = 0; i < cnt; ++i, q += 2)
          if (int r = check_point(*pool, code, rd16(q), depth)) return r;
      } else {
        // Each end is exclusive and is also the next winding's start. First 10 with ends 14 and 20
        // gives points 10 to 13, then 14 to 19. An end at or below the start makes an empty
        // winding, and the next one still starts from it.
        const uint32_t stop = rd16(ends + 2 * w);
        if (stop > start)
          if (int r = check_point(*pool, code, stop - 1, depth)) return r;
        start = stop;
      }
    }
  }
  if (!(flags_ & dsf_Flag_Polygons)) return dsf_ErrOK;
  cb_.BeginPolygon_f(currentDefinition, param, depth, ref_);
  const unsigned char* q     = lists;
  uint32_t             start = first;
  for (int w = 0; w < windings; ++w) {
    // An empty winding sends its begin and end too, so the callback sees as many windings as the
    // command names.
    cb_.BeginPolygonWinding_f(ref_);
    auto emit = [&](int64_t pt) {
      for (int j = 0; j < depth; ++j) coords_[j] = point_value(*pool, pt, j);
      cb_.AddPolygonPoint_f(coords_, ref_);
    };
    if (lists) {
      const int cnt = *q++;
      for (int i = 0; i < cnt; ++i, q += 2) emit(rd16(q));
    } else {
      const uint32_t stop = rd16(ends + 2 * w);
      for (uint32_t pt = start; pt < stop; ++pt) emit(pt);
      start = stop;
    }
    cb_.EndPolygonWinding_f(ref_);
  }
  cb_.EndPolygon_f(ref_);
  return dsf_ErrOK;
}

// Primitives (23 .. 31): 'list' of n points, of n (pool, point) pairs when
// 'cross', or first .. first + n - 1.
int CommandRun::do_primitive(int code, int type, uint64_t n, const unsigned char* list, bool cross,
                             uint32_t first) {
  const PoolView<uint16_t>* pool = nullptr;
  // The current pool must be valid even for cross-pool lists, since it sets how many planes each
  // vertex has. The skip of 2 bytes steps over the first pair's pool number to its point, for the
  // message.
  if (n > 0)
    if (int r = check_pool(p16_, code, list ? rd16(list + (cross ? 2 : 0)) : first, pool)) return r;
  // With no vertices there is no pool and the depth is 0; the primitive's begin and end are still
  // sent.
  const int depth = pool ? pool->depth : 0;
  if (checked_) {
    // Checked by an earlier pass.
  } else if (cross) {
    for (uint64_t i = 0; i < n; ++i) {
      const uint16_t k = rd16(list + 4 * i);
      if (k >= p16_.size()) {
        static const char* const form[] = {"triange", "triange strip", "triange fan"};
        std::printf("DSF ERROR: Pool out of range at %s cross-pool.  Desired = %d.  Normal pools = %d.\n", form[type],
                    (int)k, (int)p16_.size());
        return dsf_ErrPoolOutOfRange;
      }
      // The vertex's own pool must hold at least the planes of the current pool. Extra planes
      // there are not sent, so all vertices of one primitive have the same depth.
      if (int r = check_point(p16_[k], code, rd16(list + 4 * i + 2), depth)) return r;
    }
  } else if (n > 0) {
    if (int r = check_point(*pool, code, list ? rd16(list) : first + n - 1, depth)) return r;
    if (list)
      for (uint64_t i = 1; i < n; ++i)
        if (int r = check_point(*pool, code, rd16(list + 2 * i), depth)) return r;
  }
  if (!(flags_ & dsf_Flag_RasterPatch)) return dsf_ErrOK;
  cb_.BeginPrimitive_f(type, ref_);
  // Counting sends one null pointer per vertex and reads no coordinates. The begin and end calls
  // stay the same, so the callback can count per primitive.
  if (flags_ & dsf_Flag_PatchCounts) {
    for (uint64_t i = 0; i < n; ++i) cb_.AddPatchVertex_f(nullptr, ref_);
    cb_.EndPrimitive_f(ref_);
    return dsf_ErrOK;
  }
  for (uint64_t i = 0; i < n; ++i) {
    const PoolView<uint16_t>* src = pool;
    int64_t                   pt;
    if (cross) {
      src = &p16_[rd16(list + 4 * i)];
      pt  = rd16(list + 4 * i + 2);
    } else {
      pt = list ? rd16(list + 2 * i) : (int64_t)(first + i);
    }
    for (int j = 0; j < depth; ++j) coords_[j] = point_value(*src, pt, j);
    cb_.AddPatchVertex_f(coords_, ref_);
  }
  cb_.EndPrimitive_f(ref_);
  return dsf_ErrOK;
}

int CommandRun::do_patch(int code) {
  // Tested before the flag, so a bad pool is reported whatever the pass asks for. Only the 16-bit
  // list counts, because patch vertices come from it.
  if (currentPool >= p16_.size()) {
    std::printf("DSF ERROR: Pool out of range at %s.  Desired = %d.  Normal pools = %d.  32-bit pools = %d.\n",
                command_name(code), (int)currentPool, (int)p16_.size(), (int)p32_.size());
    return dsf_ErrPoolOutOfRange;
  }
  if (!(flags_ & dsf_Flag_RasterPatch)) return dsf_ErrOK;
  // The stream has no command that closes a patch: the next patch command closes the open one
  // here, and Run closes the last. patchOpen is set only in passes that report patches, which
  // keeps begins and ends paired.
  if (patchOpen) cb_.EndPatch_f(ref_);
  cb_.BeginPatch_f(currentDefinition, patchLODNear, patchLODFar, patchFlags, p16_[currentPool].depth, ref_);
  patchOpen = true;
  return dsf_ErrOK;
}

int CommandRun::Run(const unsigned char* begin, const unsigned char* end) {
  p_            = begin;
  end_          = end;
  // Set when a command's arguments would pass the end. The break beside it leaves only the switch;
  // the loop condition then stops the walk, and the code after the loop closes the open patch and
  // reports the error. Other failures return at once, without that EndPatch call.
  bool overrun  = false;
  int  r        = dsf_ErrOK;
  while (p_ < end_ && !overrun) {
    const int code = *p_++;
    switch (code) {
      case dsf_Cmd_Reserved:
        std::printf("DSF ERROR: We hit the reserved command.\n");
        return dsf_ErrBadCommand;

      case dsf_Cmd_PoolSelect: {
        if (!fits(2)) { overrun = true; break; }
        const uint16_t pool = u16();
        // Refused only when neither list has the number. Which list is meant is not known until a
        // later command uses the pool, and check_pool or do_patch decides then.
        if (pool >= p16_.size() && pool >= p32_.size()) {
          std::printf("DSF ERROR: Pool out of range at pool select.  Desired = %d.  Normal pools = %d.  32-bit "
                      "pools = %d.\n",
                      (int)pool, (int)p16_.size(), (int)p32_.size());
          return dsf_ErrPoolOutOfRange;
        }
        currentPool = pool;
        break;
      }
      case dsf_Cmd_JunctionOffsetSelect:
        if (!fits(4)) { overrun = true; break; }
        junctionOffset = u32();
        break;
      case dsf_Cmd_SetDefinition8:
        if (!fits(1)) { overrun = true; break; }
        currentDefinition = u8();
        break;
      case dsf_Cmd_SetDefinition16:
        if (!fits(2)) { overrun = true; break; }
        currentDefinition = u16();
        break;
      case dsf_Cmd_SetDefinition32:
        if (!fits(4)) { overrun = true; break; }
        currentDefinition = u32();
        break;
      case dsf_Cmd_SetRoadSubtype8:
        if (!fits(1)) { overrun = true; break; }
        roadSubtype = u8();
        break;

      case dsf_Cmd_Object: {
        if (!fits(2)) { overrun = true; break; }
        r = do_objects(code, 1, p_, 0);
        p_ += 2;
        break;
      }
      case dsf_Cmd_ObjectRange: {
        if (!fits(4)) { overrun = true; break; }
        // Initialisers in one declaration run from left to right, so 'first' takes the earlier two
        // bytes. The stop is exclusive: 10 and 15 mean points 10 to 14, and a stop at or below the
        // first gives an empty range.
        const uint32_t first = u16(), stop = u16();
        r = do_objects(code, stop > first ? stop - first : 0, nullptr, first);
        break;
      }

      case dsf_Cmd_NetworkChain:
      case dsf_Cmd_NetworkChain32: {
        const int width = code == dsf_Cmd_NetworkChain ? 2 : 4;
        if (!fits(1)) { overrun = true; break; }
        const int cnt = u8();
        if (!fits((uint64_t)cnt * width)) { overrun = true; break; }
        // Only the 16-bit indices are taken relative to the junction offset, which lets them reach
        // far into a large pool. The 32-bit form can name any point directly, so no offset is
        // added.
        r = do_chain(code, cnt, p_, width, 0, code == dsf_Cmd_NetworkChain);
        p_ += cnt * width;
        break;
      }
      case dsf_Cmd_NetworkChainRange: {
        if (!fits(4)) { overrun = true; break; }
        const uint32_t first = u16(), stop = u16();
        r = do_chain(code, stop > first ? stop - first : 0, nullptr, 0, first, true);
        break;
      }

      case dsf_Cmd_Polygon: {
        if (!fits(3)) { overrun = true; break; }
        const uint16_t param = u16();
        const int      cnt   = *p_;  // read again as the winding's count
        // The test counts from the count byte itself, hence the extra 1: a count of 4 needs 9
        // bytes from here.
        if (!fits(1 + (uint64_t)cnt * 2)) { overrun = true; break; }
        r = do_polygon(code, param, 1, p_, 0, nullptr);
        p_ += 1 + cnt * 2;
        break;
      }
      case dsf_Cmd_PolygonRange: {
        if (!fits(6)) { overrun = true; break; }
        const uint16_t param = u16();
        const uint32_t first = u16();
        // The cursor now stands at the stop index, which do_polygon reads as the one entry of
        // 'ends'; the next line steps over it.
        r = do_polygon(code, param, 1, nullptr, first, p_);
        p_ += 2;
        break;
      }
      case dsf_Cmd_NestedPolygon: {
        if (!fits(3)) { overrun = true; break; }
        const uint16_t param    = u16();
        const int      windings = u8();
        // Walk the windings' counts before anything fires.
        const unsigned char* q = p_;
        for (int w = 0; w < windings && !overrun; ++w) {
          if (q >= end_) { overrun = true; break; }
          const int cnt = *q;
          if ((uint64_t)(end_ - q) < 1 + (uint64_t)cnt * 2) { overrun = true; break; }
          q += 1 + cnt * 2;
        }
        // The breaks above leave only the for loop, so this one is needed to keep a cut-off
        // polygon from reaching the callbacks.
        if (overrun) break;
        r  = do_polygon(code, param, windings, p_, 0, nullptr);
        p_ = q;
        break;
      }
      case dsf_Cmd_NestedPolygonRange: {
        if (!fits(3)) { overrun = true; break; }
        const uint16_t param    = u16();
        const int      windings = u8();
        // After the winding count come the first point and then one end per winding: 3 windings
        // take 2 + 6 bytes.
        if (!fits(2 + (uint64_t)windings * 2)) { overrun = true; break; }
        const uint32_t first = u16();
        r = do_polygon(code, param, windings, nullptr, first, p_);
        p_ += windings * 2;
        break;
      }

      case dsf_Cmd_TerrainPatch:
        r = do_patch(code);
        break;
      case dsf_Cmd_TerrainPatchFlags:
        if (!fits(1)) { overrun = true; break; }
        patchFlags = u8();
        r          = do_patch(code);
        break;
      case dsf_Cmd_TerrainPatchFlagsLOD:
        // One byte of flags and two 4-byte floats. All three are stored before do_patch runs and
        // stay in force for later patches.
        if (!fits(9)) { overrun = true; break; }
        patchFlags   = u8();
        patchLODNear = f32();
        patchLODFar  = f32();
        r            = do_patch(code);
        break;

      case dsf_Cmd_Triangle:
      case dsf_Cmd_TriangleStrip:
      case dsf_Cmd_TriangleFan:
      case dsf_Cmd_TriangleCrossPool:
      case dsf_Cmd_TriangleStripCrossPool:
      case dsf_Cmd_TriangleFanCrossPool: {
        const bool cross = code == dsf_Cmd_TriangleCrossPool || code == dsf_Cmd_TriangleStripCrossPool ||
                           code == dsf_Cmd_TriangleFanCrossPool;
        // Integer division maps each group of three codes to one type: 23 to 25 give 0, 26 to 28
        // give 1 and 29 to 31 give 2. A strip from crossed pools is 27, and (27 - 23) / 3 is 1.
        const int type = (code - dsf_Cmd_Triangle) / 3;
        if (!fits(1)) { overrun = true; break; }
        const int cnt   = u8();
        // A cross-pool vertex is a 16-bit pool number followed by a 16-bit point index; otherwise
        // it is just the index.
        const int width = cross ? 4 : 2;
        if (!fits((uint64_t)cnt * width)) { overrun = true; break; }
        r = do_primitive(code, type, cnt, p_, cross, 0);
        p_ += cnt * width;
        break;
      }
      case dsf_Cmd_TriangleRange:
      case dsf_Cmd_TriangleStripRange:
      case dsf_Cmd_TriangleFanRange: {
        if (!fits(4)) { overrun = true; break; }
        const uint32_t first = u16(), stop = u16();
        r = do_primitive(code, (code - dsf_Cmd_Triangle) / 3, stop > first ? stop - first : 0, nullptr, false, first);
        break;
      }

      case dsf_Cmd_Comment8: {
        if (!fits(1)) { overrun = true; break; }
        const uint8_t len = u8();
        if (!fits(len)) overrun = true; else p_ += len;
        break;
      }
      case dsf_Cmd_Comment16: {
        if (!fits(2)) { overrun = true; break; }
        const uint16_t len = u16();
        if (!fits(len)) overrun = true; else p_ += len;
        break;
      }
      case dsf_Cmd_Comment32: {
        if (!fits(4)) { overrun = true; break; }
        const uint32_t len = u32();
        // Comments are stepped over unread. The length is tested before the cursor moves, so a
        // false one cannot carry it past the end.
        if (!fits(len)) overrun = true; else p_ += len;
        break;
      }

      default:
        // Codes 19 to 22 and those above 34 arrive here. The length of an unknown command is not
        // known, so there is no way to step over it and go on.
        std::printf("DSF ERROR: We have an unknown command 0x%02X\n", code);
        return dsf_ErrBadCommand;
    }
    if (r != dsf_ErrOK) return r;
  }
  if (patchOpen) cb_.EndPatch_f(ref_);
  if (overrun) {
    std::printf("DSF ERROR: We overran the command atom.\n");
    return dsf_ErrMisformattedCommandAtom;
  }
  return dsf_ErrOK;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] DSFReadMem
// ---------------------------------------------------------------------------

int DSFReadMem(const unsigned char* inStart, const unsigned char* inStop, const DSFCallbacks_t* inCallbacks,
               const int* inPasses, void* ref) {
  // Used when the caller gives no pass list: one pass with dsf_Flag_All, then the terminating 0.
  static const int kAllPasses[2] = {dsf_Flag_All, 0};

  // The header, the atoms between it and the trailer.
  if (!inStart || inStop < inStart || inStop - inStart < kDSFMinTileSize) {
    std::printf("DSF ERROR: this file appears to not be atomic.\n");
    return dsf_ErrNoAtoms;
  }
  // The header and the trailer lie outside the atom range. The trailer's contents are not compared
  // with anything in this function.
  const TolvAtomContainer top(inStart + sizeof(DSFHeader_t), inStop - kDSFTrailerSize);
  if (top.empty()) {
    std::printf("DSF ERROR: this file appears to not to have any atoms.\n");
    return dsf_ErrNoAtoms;
  }
  DSFHeader_t header;
  std::memcpy(&header, inStart, sizeof(header));
  if (std::strncmp(header.cookie, kDSFCookie, 8) != 0) {
    const char* c = header.cookie;
    // Printed one character at a time because the field need not end in a zero byte, which %s
    // would require.
    std::printf("DSF ERROR: We hit a bad cookie.  Expected: '%s', got: '%c%c%c%c%c%c%c%c'\n", kDSFCookie, c[0], c[1],
                c[2], c[3], c[4], c[5], c[6], c[7]);
    return dsf_ErrBadCookie;
  }
  if (header.version != kDSFVersion) {
    std::printf("DSF ERROR: We hit a bad version.  Expected: %d, got: %d\n", kDSFVersion, (int)header.version);
    return dsf_ErrBadVersion;
  }

  // The atoms the reader needs, each the first of its id.
  TolvAtom head, defn, geod, cmds_atom;
  // The atoms are required whichever passes were asked for, and all of them are looked up before
  // the first callback, so a tile missing one fails without a partial load.
  if (!top.GetNthAtomOfID(kAtom_HEAD, 0, head)) {
    std::printf("DSF ERROR: We are missing the metadata atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!top.GetNthAtomOfID(kAtom_DEFN, 0, defn)) {
    std::printf("DSF ERROR: We are missing the definitions atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!top.GetNthAtomOfID(kAtom_GEOD, 0, geod)) {
    std::printf("DSF ERROR: We are missing the geodata atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!top.GetNthAtomOfID(kAtom_CMDS, 0, cmds_atom)) {
    std::printf("DSF ERROR: We are missing the commands atom.\n");
    return dsf_ErrMissingAtom;
  }
  // Refilled for each atom, so every container must be built from it before the next GetContents
  // call.
  TolvSpan span;
  head.GetContents(span);
  const TolvAtomContainer head_c(span);
  defn.GetContents(span);
  const TolvAtomContainer defn_c(span);
  geod.GetContents(span);
  const TolvAtomContainer geod_c(span);

  TolvAtom prop, tert, objt, poly, netw;
  if (!head_c.GetNthAtomOfID(kAtom_PROP, 0, prop)) {
    std::printf("DSF ERROR: We are missing the properties atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!defn_c.GetNthAtomOfID(kAtom_TERT, 0, tert)) {
    std::printf("DSF ERROR: We are missing the terrain types atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!defn_c.GetNthAtomOfID(kAtom_OBJT, 0, objt)) {
    std::printf("DSF ERROR: We are missing the object defs atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!defn_c.GetNthAtomOfID(kAtom_POLY, 0, poly)) {
    std::printf("DSF ERROR: We are missing the polygon defs atom.\n");
    return dsf_ErrMissingAtom;
  }
  if (!defn_c.GetNthAtomOfID(kAtom_NETW, 0, netw)) {
    std::printf("DSF ERROR: We are missing the networks atom.\n");
    return dsf_ErrMissingAtom;
  }

  // The geodata, decoded once for every pass.
  DSFGeodata                      g;
  // The views point into g's buffers, so g must stay alive and unchanged until the last pass has
  // ended.
  std::vector<PoolView<uint16_t>> p16;
  std::vector<PoolView<uint32_t>> p32;
  // Covers only the decoding. An exception thrown by a callback during the passes is not turned
  // into a result code here.
  try {
    if (int r = decode_geodata(geod_c, g)) return r;
    p16 = make_views(g.planarData, g.planeDepths, g.planeSizes, g.planeScales, g.planeOffsets);
    p32 = make_views(g.planarData32, g.planeDepths32, g.planeSizes32, g.planeScales32, g.planeOffsets32);
  } catch (const std::bad_alloc&) {
    std::printf("DSF ERROR: We ran out of memory decoding the point pools.\n");
    return dsf_ErrOutOfMemory;
  } catch (const std::length_error&) {
    std::printf("DSF ERROR: We ran out of memory decoding the point pools.\n");
    return dsf_ErrOutOfMemory;
  }

  const TolvAtomStringTable props(prop);
  const TolvAtomStringTable defs[4] = {TolvAtomStringTable(tert), TolvAtomStringTable(objt),
                                       TolvAtomStringTable(poly), TolvAtomStringTable(netw)};
  // The order must match defs above, as the same 'kind' indexes both: 0 terrain, 1 object, 2
  // polygon, 3 network.
  void (*const accept[4])(const char*, void*) = {inCallbacks->AcceptTerrainDef_f, inCallbacks->AcceptObjectDef_f,
                                                 inCallbacks->AcceptPolygonDef_f, inCallbacks->AcceptNetworkDef_f};
  TolvSpan cmds;
  cmds_atom.GetContents(cmds);

  const int* passes = inPasses ? inPasses : kAllPasses;
  // A list that begins with 0 runs no pass, and the call returns dsf_ErrOK after checking and
  // decoding the tile.
  for (int pass = 0; passes[pass] != 0; ++pass) {
    const int flags = passes[pass];
    if (flags & dsf_Flag_Properties) {
      for (const char* name = props.GetFirstString(); name;) {
        // Names and values alternate in one string table. A name left without a value ends the
        // read, but the pairs before it have already been delivered.
        const char* value = props.GetNextString(name);
        if (!value) {
          std::printf("DSF ERROR: We have an odd number of property strings.  The overhanging property is: %s\n",
                      name);
          return dsf_ErrBadProperties;
        }
        inCallbacks->AcceptProperty_f(name, value, ref);
        name = props.GetNextString(value);
      }
    }
    if (flags & dsf_Flag_Definitions)
      for (int kind = 0; kind < 4; ++kind)
        for (const char* s = defs[kind].GetFirstString(); s; s = defs[kind].GetNextString(s)) accept[kind](s, ref);

    // The first pass checks every point; the stream and the pools are the
    // same in the later ones.
    CommandRun run(*inCallbacks, ref, flags, pass > 0, p16, p32);
    // The run is new for each pass, so the stream starts again with nothing selected. Point checks
    // are skipped from the second pass on; that holds because any failure in the first pass
    // returns here.
    if (int r = run.Run(cmds.begin, cmds.end)) return r;

    // Asked after the last pass as well, so a callback that returns false there makes a complete
    // read end in dsf_ErrUserCancel.
    if (!inCallbacks->NextPass_f(pass, ref)) return dsf_ErrUserCancel;
  }
  return dsf_ErrOK;
}

// A quick listing of the terrain names: it decodes no pools, runs no commands and prints nothing.
// It returns 1 or 0, not a dsf_Err code, so 0 here means failure, for whatever reason.
int DSFReadTerrainDefs(const unsigned char* inStart, const unsigned char* inStop,
                       void (*inEach)(const char* inPartialPath, void* inRef), void* ref) {
  if (!inStart || inStop < inStart || inStop - inStart < kDSFMinTileSize) return 0;
  const TolvAtomContainer top(inStart + sizeof(DSFHeader_t), inStop - kDSFTrailerSize);
  if (top.empty()) return 0;
  DSFHeader_t header;
  std::memcpy(&header, inStart, sizeof(header));
  if (std::strncmp(header.cookie, kDSFCookie, 8) != 0 || header.version != kDSFVersion) return 0;
  TolvAtom head, defn, geod, cmds;
  // HEAD, GEOD and CMDS are not used afterwards but must be present, as in DSFReadMem. The atoms
  // inside HEAD and the other definition tables are not looked for, so this can succeed on a tile
  // that DSFReadMem refuses.
  if (!top.GetNthAtomOfID(kAtom_HEAD, 0, head) || !top.GetNthAtomOfID(kAtom_DEFN, 0, defn) ||
      !top.GetNthAtomOfID(kAtom_GEOD, 0, geod) || !top.GetNthAtomOfID(kAtom_CMDS, 0, cmds))
    return 0;
  TolvSpan span;
  defn.GetContents(span);
  const TolvAtomContainer defn_c(span);
  TolvAtom tert;
  if (!defn_c.GetNthAtomOfID(kAtom_TERT, 0, tert)) return 0;
  const TolvAtomStringTable names(tert);
  // An empty table makes no call and still returns 1.
  for (const char* s = names.GetFirstString(); s; s = names.GetNextString(s)) inEach(s, ref);
  return 1;
}
