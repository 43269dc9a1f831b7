// BeachObj.cpp -- beach definitions (".bch", "BEACH" 800), the beach strip
// laid along a coastline from a definition's tiles, and the quad merger that
// cuts runs of quads to a tile's stretch and joins pieces that continue one
// another.
// Runs: main thread, while a DSF tile loads (its definitions, then its
// polygons). Writes: the record it is given, tman (the beach's image).

#include "scenery/BeachObj.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/mem_map.h"
#include "flightmodel/FLTUTIL.h"  // interp
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Reading a definition
// ---------------------------------------------------------------------------

// Beach images: the image's own channels, mipmapped, repeating.
constexpr int32_t BEACH_TEX_FILTER = TEX_FORMAT_AUTO | TEX_MIPMAP;
static_assert(BEACH_TEX_FILTER == 7, "beach images load with the filter word 7");

namespace {

// The keywords, tried in this order at every command (each must be
// followed by a space, so none matches as the prefix of another).
enum BeachKeyword { BCH_KW_BASE_TEX, BCH_KW_SCALE_X, BCH_KW_SCALE_Y, BCH_KW_SIZE_X, BCH_KW_SIZE_Y, BCH_KW_TILE, BCH_KW_XONL, BCH_KW_XONR, BCH_KW_COUNT };
constexpr std::string_view beach_keywords[] = {"BASE_TEX", "SCALE_X", "SCALE_Y", "SIZE_X",
                                               "SIZE_Y",   "TILE",    "XONL",    "XONR"};
static_assert(std::size(beach_keywords) == BCH_KW_COUNT);

// A divisor of 0 or one not finite would turn the coordinates into
// infinities or NaN: it divides nothing.
float beach_divided(float v, float divisor) { return (divisor != 0.0f && std::isfinite(divisor)) ? v / divisor : v; }

// s1, s2, t1, tr, t2 at the cursor, divided by the divisors in force.
BeachTile_t beach_read_tile(const unsigned char* text, int* c_use, int c_max, float sx, float sy) {
  BeachTile_t t;
  t.s1 = beach_divided(TXT_MAP_flt_scan(text, c_use, c_max), sx);
  t.s2 = beach_divided(TXT_MAP_flt_scan(text, c_use, c_max), sx);
  t.t1 = beach_divided(TXT_MAP_flt_scan(text, c_use, c_max), sy);
  t.tr = beach_divided(TXT_MAP_flt_scan(text, c_use, c_max), sy);
  t.t2 = beach_divided(TXT_MAP_flt_scan(text, c_use, c_max), sy);
  return t;
}

}  // namespace

bool LoadBeachDefText(TolvMappedFile* file, const char* inPath, const std::string& folder, BeachDef_t& outBeach,
                      const terrain_image_io& io) {
  outBeach.tex_id   = 0;
  float tex_scale_x = 1.0f, tex_scale_y = 1.0f;
  std::string tex_name, tex_path;

  const unsigned char* text       = file->mBegin;
  int                  c_use      = 0;
  int                  c_max      = 0;
  static const int     versions[] = {800, 0};
  if (!MAP_check_file_text_typed(file, text, &c_use, &c_max, versions, "BEACH", nullptr)) return false;

  while (!TXT_MAP_at_end(text, c_use, c_max)) {
    int kw = 0;
    while (kw < BCH_KW_COUNT && !TXT_MAP_keyword(text, &c_use, c_max, beach_keywords[kw])) ++kw;
    switch (kw) {
      case BCH_KW_BASE_TEX:
        tex_name.assign(TXT_MAP_wrd_view(text, &c_use, c_max));
        tex_path.clear();
        io.resolve(folder, tex_name, tex_path);
        if (tex_path.empty())
          __MACIBM_alert(0, "Error, could not locate image for beach", "", folder, tex_name, ALERT_FATAL, "BeachObj",
                         80);
        outBeach.tex_id = io.load(BEACH_TEX_FILTER, tex_path);
        if (outBeach.tex_id == 0)
          __MACIBM_alert(0, "Error, could not load image for beach", folder, tex_name, tex_path, ALERT_FATAL,
                         "BeachObj", 82);
        break;
      case BCH_KW_SCALE_X: tex_scale_x = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case BCH_KW_SCALE_Y: tex_scale_y = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case BCH_KW_SIZE_X: outBeach.s_scale = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case BCH_KW_SIZE_Y: outBeach.t_scale = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case BCH_KW_TILE: {
        const int32_t     code = TXT_MAP_int_scan(text, &c_use, c_max);
        const BeachTile_t t    = beach_read_tile(text, &c_use, c_max, tex_scale_x, tex_scale_y);
        outBeach.tiles.insert({code, t});  // after the tiles already there for the code
        outBeach.tile_widths[code]   = (t.s2 - t.s1) * outBeach.s_scale;
        outBeach.tile_landside[code] = (t.t2 - t.tr) * outBeach.t_scale;
        outBeach.tile_seaside[code]  = (t.tr - t.t1) * outBeach.t_scale;
        break;
      }
      case BCH_KW_XONL:
      case BCH_KW_XONR: {
        const int32_t     a = TXT_MAP_int_scan(text, &c_use, c_max);
        const int32_t     b = TXT_MAP_int_scan(text, &c_use, c_max);
        const BeachTile_t t = beach_read_tile(text, &c_use, c_max, tex_scale_x, tex_scale_y);
        (kw == BCH_KW_XONL ? outBeach.left_xons : outBeach.right_xons).insert({BEACH_xon_key(b, a), t});
        break;
      }
      default:
        // Anything else: the rest of the line and the run of line ends.
        TXT_MAP_skip_line(text, &c_use, c_max);
        break;
    }
  }
  if (outBeach.tex_id == 0)
    __MACIBM_alert(0, "Error: beach contained no texture.", "", "", inPath, ALERT_FATAL, "BeachObj", 151);
  return true;
}

bool LoadBeachDef(const char* inPath, BeachDef_t& outBeach) {
  outBeach.tex_id    = 0;
  std::string file   = inPath;
  std::string folder = inPath;
  set_dir_chars(file);
  set_dir_chars(folder);
  strip_to_path(folder);

  // A beach definition is a few dozen lines: 1 MiB is far more than any
  // holds, and a larger file is refused from its size before it is mapped.
  constexpr size_t BCH_FILE_MAX_BYTES = 1u << 20;
  TolvMappedFile   mapped(nullptr, nullptr);  // released on every way out
  unsigned char*   text = io_map_definition(&mapped, file.c_str(), BCH_FILE_MAX_BYTES);
  if (mapped.too_large())
    IO_log_too_large("LoadBeachDef", file, (long long)mapped.too_large(), (long long)BCH_FILE_MAX_BYTES);
  if (!text) return false;
  return LoadBeachDefText(&mapped, inPath, folder, outBeach, terrain_image_io_current());
}

// ---------------------------------------------------------------------------
// [SECTION] The quad merger
// ---------------------------------------------------------------------------

StQuadMerger::StQuadMerger(ExtrudeFunc_f inFunc, void* inRef) : mHasGeo(false), mFunc(inFunc), mRef(inRef) {}

StQuadMerger::~StQuadMerger() { Flush(); }

void StQuadMerger::Flush() {
  if (mHasGeo) mFunc(3, 4, mGeo, mSts, 0.0f, -1.0f, mRef);
  mHasGeo = false;
}

void StQuadMerger::AddQuad(const float* geo, const float* sts) {
  // The new start edge against the held end edge: vertex 0 meets held 3,
  // vertex 1 held 2, exactly (+0 equals -0, a NaN equals nothing).
  if (mHasGeo && geo[0] == mGeo[9] && geo[1] == mGeo[10] && geo[2] == mGeo[11] && geo[3] == mGeo[6] &&
      geo[4] == mGeo[7] && geo[5] == mGeo[8] && sts[0] == mSts[6] && sts[1] == mSts[7] && sts[2] == mSts[4] &&
      sts[3] == mSts[5]) {
    std::memcpy(mGeo + 6, geo + 6, 6 * sizeof(float));
    std::memcpy(mSts + 4, sts + 4, 4 * sizeof(float));
    return;
  }
  Flush();
  std::memcpy(mGeo, geo, sizeof mGeo);
  std::memcpy(mSts, sts, sizeof mSts);
  mHasGeo = true;
}

void StQuadMerger::AddQuadScaled(const float* geo, float l1, float l2, const float* sts) {
  float piece[12];
  for (int k = 0; k < 3; ++k) {
    piece[0 + k] = interp(0.0f, geo[0 + k], 1.0f, geo[9 + k], l1);  // side 0 -> 3
    piece[3 + k] = interp(0.0f, geo[3 + k], 1.0f, geo[6 + k], l1);  // side 1 -> 2
    piece[6 + k] = interp(0.0f, geo[3 + k], 1.0f, geo[6 + k], l2);
    piece[9 + k] = interp(0.0f, geo[0 + k], 1.0f, geo[9 + k], l2);
  }
  AddQuad(piece, sts);
}

void StQuadMerger::AddMultiQuadScaled(const float* geo, const float* fracs, int segs, float l1, float l2,
                                      const float* sts) {
  AddMultiQuadScaledFrom(geo, fracs, segs, 0, 0.0f, l1, l2, sts);
}

void StQuadMerger::AddMultiQuadScaledFrom(const float* geo, const float* fracs, int segs, int first, float s_first,
                                          float l1, float l2, const float* sts) {
  if (segs < 1 || first < 0 || !(l1 < l2) || !std::isfinite(l1) || !std::isfinite(l2) || !std::isfinite(s_first))
    return;

  // The quads holding the part's two ends; a quad of no length holds
  // neither, so a part starting where quad n ends starts in quad n + 1.
  int   start_seg = -1, stop_seg = -1;
  float start_sub = 0.0f, stop_sub = 1.0f;
  float s1        = s_first;
  for (int n = first; n < segs; ++n) {
    const float s2 = s1 + fracs[n];
    if (!std::isfinite(fracs[n]) || !std::isfinite(s2)) return;
    if (start_seg < 0 && s1 <= l1 && l1 < s2) start_seg = n, start_sub = (l1 - s1) / (s2 - s1);
    if (s1 < l2 && l2 <= s2) {
      stop_seg = n, stop_sub = (l2 - s1) / (s2 - s1);
      break;
    }
    s1 = s2;
  }
  if (start_seg < 0) return;
  // l2 beyond the run (the fractions' rounding): the run's last end edge.
  if (stop_seg < 0) stop_seg = segs - 1, stop_sub = 1.0f;

  // Cut each quad and spread the texture over the pieces by their length.
  float ts1 = 0.0f;
  for (int n = start_seg; n <= stop_seg; ++n) {
    const float start_p = n == start_seg ? start_sub : 0.0f;
    const float stop_p  = n == stop_seg ? stop_sub : 1.0f;
    const float ts2     = ts1 + (stop_p - start_p) * fracs[n] / (l2 - l1);
    const float piece[8] = {
        interp(0.0f, sts[0], 1.0f, sts[6], ts1), sts[1], interp(0.0f, sts[2], 1.0f, sts[4], ts1), sts[3],
        interp(0.0f, sts[2], 1.0f, sts[4], ts2), sts[5], interp(0.0f, sts[0], 1.0f, sts[6], ts2), sts[7],
    };
    AddQuadScaled(geo + 12 * n, start_p, stop_p, piece);
    if (n != stop_seg) Flush();
    ts1 = ts2;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Building a beach
// ---------------------------------------------------------------------------

namespace {

struct BeachV3 {
  double x, y, z;
};
BeachV3 beach_sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Scaled to unit length; a zero vector stays zero.
BeachV3 beach_unit(BeachV3 v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len > 0.0) v.x /= len, v.y /= len, v.z /= len;
  return v;
}

// The eight texture coordinates of a tile over its stretch: land start, sea
// start, sea end, land end; the texture runs from s2 to s1 along travel.
void beach_tile_sts(const BeachTile_t& t, float* sts) {
  const float v[8] = {t.s2, t.t2, t.s2, t.t1, t.s1, t.t1, t.s1, t.t2};
  std::memcpy(sts, v, sizeof v);
}

// Half-tile units of a run: its length in tile lengths rounded half away
// from zero (0 for a ratio that is negative, not a number, or beyond 32
// bits), at most BEACH_MAX_RUN_TILES tiles, then the crossovers' share.
int64_t beach_run_units(double total_len, float tile_len, int xons) {
  const double ratio = total_len / (double)tile_len;
  int64_t      k     = 0;
  if (std::isfinite(ratio) && ratio > -2147483648.0 && ratio < 2147483648.0) {
    k = (int32_t)(ratio >= 0.0 ? ratio + 0.5 : ratio - 0.5);
    if (k < 0) k = 0;
  }
  if (k > BEACH_MAX_RUN_TILES) k = BEACH_MAX_RUN_TILES;
  int64_t units = 2 * k;
  if (xons == 1)
    units += 1;
  else if (units < 2)
    units = 2;
  return units;
}

}  // namespace

void BuildBeach(BeachDef_t& inDef, const Polygon3& inPts, const Polygon3& inNormals,
                const std::vector<int32_t>& inSubTypes, bool inClosed, ExtrudeFunc_f inFunc, void* inRef) {
  const int n = (int)inPts.size();
  if (inClosed && n < 3) return;
  inFunc(6, 0, nullptr, nullptr, 0.0f, -1.0f, inRef);
  if ((!inClosed && n < 2) || (int)inNormals.size() < n || (int)inSubTypes.size() < n) {
    inFunc(7, 0, nullptr, nullptr, 0.0f, -1.0f, inRef);
    return;
  }
  StQuadMerger merger(inFunc, inRef);
  const int    num_segs = inClosed ? n : n - 1;

  // The offset direction of each point: the bisector of its two segments
  // crossed with its normal, towards the land (not lengthened at corners).
  std::vector<BeachV3> dirs((size_t)n);
  for (int i = 0; i < n; ++i) {
    BeachV3 a = beach_sub(inPts[i], inPts[(i - 1 + n) % n]);
    BeachV3 b = beach_sub(inPts[(i + 1) % n], inPts[i]);
    if (!inClosed) {
      if (i == 0)
        a = b;
      else if (i == n - 1)
        b = a;
    }
    a                 = beach_unit(a);
    b                 = beach_unit(b);
    const BeachV3      d   = beach_unit({a.x + b.x, a.y + b.y, a.z + b.z});
    const Point3& nrm = inNormals[i];
    dirs[i]           = {d.y * nrm.z - d.z * nrm.y, d.z * nrm.x - d.x * nrm.z, d.x * nrm.y - d.y * nrm.x};
  }

  // Each segment's quad: land and sea side at its start, sea and land side
  // at its end, with the segment's own distances at both ends.
  std::vector<float> pts((size_t)num_segs * 12);
  for (int i = 0; i < num_segs; ++i) {
    const int32_t t    = inSubTypes[i];
    const double  land = inDef.tile_landside[t];
    const double  sea  = inDef.tile_seaside[t];
    const int     j    = (i + 1) % n;
    const Point3& p = inPts[i];
    const Point3& q = inPts[j];
    const BeachV3&     u = dirs[i];
    const BeachV3&     w = dirs[j];
    const double  c[12] = {p.x + land * u.x, p.y + land * u.y, p.z + land * u.z, p.x - sea * u.x,
                           p.y - sea * u.y,  p.z - sea * u.z,  q.x - sea * w.x,  q.y - sea * w.y,
                           q.z - sea * w.z,  q.x + land * w.x, q.y + land * w.y, q.z + land * w.z};
    for (int k = 0; k < 12; ++k) pts[(size_t)i * 12 + k] = (float)c[k];
  }

  // Runs of one code: tiles laid end to end, a crossover where the code
  // changes (when the definition has one for the pair).
  std::vector<float> fracs;
  float              sts[8];
  for (int seg_start = 0; seg_start < num_segs;) {
    const int32_t our_type = inSubTypes[seg_start];
    int           seg_stop = seg_start + 1;
    while (seg_stop < num_segs && inSubTypes[seg_stop] == our_type) ++seg_stop;
    const int32_t prev_type = seg_start > 0 ? inSubTypes[seg_start - 1] : inClosed ? inSubTypes[num_segs - 1] : our_type;
    const int32_t next_type = seg_stop < num_segs ? inSubTypes[seg_stop] : inClosed ? inSubTypes[0] : our_type;
    const float   tile_len  = inDef.tile_widths[our_type];
    const int     segs      = seg_stop - seg_start;

    fracs.resize((size_t)segs);
    double total_len = 0.0;
    for (int k = 0; k < segs; ++k) {
      const BeachV3 d = beach_sub(inPts[(seg_start + k + 1) % n], inPts[seg_start + k]);
      fracs[k]   = (float)std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      total_len += fracs[k];
    }
    const int run_start = seg_start;
    seg_start           = seg_stop;
    if (!(total_len > 0.0) || !std::isfinite(total_len)) continue;  // a run of no length: nothing to lay
    for (float& f : fracs) f = (float)(f / total_len);

    auto first_of = [](const std::multimap<int32_t, BeachTile_t>& m, int32_t key) -> const BeachTile_t* {
      auto it = m.lower_bound(key);
      return it != m.end() && it->first == key ? &it->second : nullptr;
    };
    const BeachTile_t* start_xon = first_of(inDef.right_xons, BEACH_xon_key(prev_type, our_type));
    const BeachTile_t* end_xon   = first_of(inDef.left_xons, BEACH_xon_key(next_type, our_type));
    const int          xons      = (start_xon != nullptr) + (end_xon != nullptr);
    const int64_t      units     = beach_run_units(total_len, tile_len, xons);
    if (units % 2 != xons % 2) __MACIBM_alert(0, "wrong number of tiles", "", "", "", ALERT_FATAL, "BeachObj", 319);

    // Each stretch goes to the merger with the walk started at the first
    // quad that does not end before it: stretches only move forward.
    const float* geo     = &pts[(size_t)run_start * 12];
    int          first   = 0;
    float        s_first = 0.0f;
    auto         place   = [&](const BeachTile_t& tile, int64_t from, int64_t to) {
      const float l1 = (float)from / (float)units, l2 = (float)to / (float)units;
      while (first < segs && s_first + fracs[first] <= l1) s_first += fracs[first++];
      beach_tile_sts(tile, sts);
      merger.AddMultiQuadScaledFrom(geo, fracs.data(), segs, first, s_first, l1, l2, sts);
    };
    int64_t tile_num = 0;
    if (start_xon) place(*start_xon, 0, 1), tile_num = 1;
    // The regular tiles of the code in file order, again from the first
    // after the last; a code without tiles leaves their stretches empty.
    const auto tiles = inDef.tiles.equal_range(our_type);
    auto       next  = tiles.first;
    for (; tile_num + 2 <= units; tile_num += 2) {
      if (tiles.first == tiles.second) continue;
      place(next->second, tile_num, tile_num + 2);
      if (++next == tiles.second) next = tiles.first;
    }
    if (end_xon) place(*end_xon, tile_num, tile_num + 1);
  }

  merger.Flush();
  inFunc(7, 0, nullptr, nullptr, 0.0f, -1.0f, inRef);
}
