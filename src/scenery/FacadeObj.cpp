// FacadeObj.cpp -- facades: the definition reader, the floor count for a
// height, and the builder that raises walls of stretched panels and stacked
// floors along a footprint and closes it with a roof.
// Runs: main thread only, while a DSF tile loads (DSF_AcceptPolygonDef reads
// the definitions, the tile's finishing step builds the polygons).
// Reads: its arguments. Writes: the roof tessellation state below.
//
// [SECTION] Definition reader
// [SECTION] Floors for a height
// [SECTION] Walls and panels
// [SECTION] Levels of detail and roofs
// [SECTION] Roof tessellation

#include "scenery/FacadeObj.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "platform/sys_tess.h"

static const char* const kFacadeSrc = "FacadeObj";

// The nearest int32 to a finite value inside the range, the range's end
// beyond it, and 'nan_value' for a NaN.
static int32_t saturate_int(double v, int32_t nan_value) {
  if (std::isnan(v)) return nan_value;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}

// ===========================================================================
// [SECTION] Definition reader
// ===========================================================================

namespace {

// A definition is a few dozen lines: 1 MiB is far more than any holds, and
// a larger file is refused from its size before it is mapped.
constexpr size_t FAC_FILE_MAX_BYTES = 1u << 20;

enum FacKey : uint8_t {
  FK_TEXTURE,
  FK_TEXTURE_LIT,
  FK_LOD,
  FK_WALL,
  FK_SCALE,
  FK_ROOF_SLOPE,
  FK_BOTTOM,
  FK_MIDDLE,
  FK_TOP,
  FK_LEFT,
  FK_CENTER,
  FK_RIGHT,
  FK_ROOF,
  FK_RING,
  FK_TWO_SIDED,
  FK_COUNT
};

// What a keyword needs before it may come.
enum FacNeed : uint8_t { NEED_NOTHING, NEED_LEVEL, NEED_WALL };

struct fac_keyword {
  const char* word;
  FacKey      key;
  FacNeed     need;
};

const fac_keyword fac_keywords[] = {
    {"TEXTURE", FK_TEXTURE, NEED_NOTHING}, {"TEXTURE_LIT", FK_TEXTURE_LIT, NEED_NOTHING},
    {"LOD", FK_LOD, NEED_NOTHING},         {"WALL", FK_WALL, NEED_LEVEL},
    {"SCALE", FK_SCALE, NEED_WALL},        {"ROOF_SLOPE", FK_ROOF_SLOPE, NEED_WALL},
    {"BOTTOM", FK_BOTTOM, NEED_WALL},      {"MIDDLE", FK_MIDDLE, NEED_WALL},
    {"TOP", FK_TOP, NEED_WALL},            {"LEFT", FK_LEFT, NEED_WALL},
    {"CENTER", FK_CENTER, NEED_WALL},      {"RIGHT", FK_RIGHT, NEED_WALL},
    {"ROOF", FK_ROOF, NEED_LEVEL},         {"RING", FK_RING, NEED_NOTHING},
    {"TWO_SIDED", FK_TWO_SIDED, NEED_NOTHING},
};
static_assert(std::size(fac_keywords) == FK_COUNT, "one row per keyword");

// A number argument: the shared scanner, whose pass over the ending byte
// stops at the end of the data instead of one past it.
float read_number(const unsigned char* d, int* c, int len) {
  const float v = TXT_MAP_flt_scan(d, c, len);
  if (*c > len) *c = len;
  return v;
}
int32_t read_integer(const unsigned char* d, int* c, int len) {
  const int32_t v = TXT_MAP_int_scan(d, c, len);
  if (*c > len) *c = len;
  return v;
}

// The keyword at the cursor, or FK_COUNT; only rows whose first byte is
// the cursor's byte are compared.
FacKey match_keyword(const unsigned char* d, int* c, int len) {
  *c = TXT_MAP_skip_spaces(d, *c, len);
  if (*c >= len) return FK_COUNT;
  const unsigned char first = d[*c];
  for (const fac_keyword& k : fac_keywords)
    if ((unsigned char)k.word[0] == first && TXT_MAP_keyword(d, c, len, k.word)) return k.key;
  return FK_COUNT;
}

// The body after the header: false at the first keyword whose need is not met.
bool read_body(const unsigned char* d, int c, int len, FacadeObj_t& facade) {
  // A pair of numbers appended to a wall's list and counted in its group.
  auto add_pair = [&](std::vector<std::pair<float, float>>& list, int32_t& count) {
    const float first  = read_number(d, &c, len);
    const float second = read_number(d, &c, len);
    list.emplace_back(first, second);
    ++count;
  };
  while (!TXT_MAP_at_end(d, c, len)) {
    const FacKey key = match_keyword(d, &c, len);
    if (key == FK_COUNT) {
      TXT_MAP_skip_line(d, &c, len);
      continue;
    }
    const FacNeed need  = fac_keywords[key].need;
    FacadeLOD_t*  level = facade.lods.empty() ? nullptr : &facade.lods.back();
    FacadeWall_t* wall  = (level && !level->walls.empty()) ? &level->walls.back() : nullptr;
    if ((need == NEED_LEVEL && !level) || (need == NEED_WALL && !wall)) return false;
    switch (key) {
      case FK_TEXTURE: facade.texture.assign(TXT_MAP_wrd_view(d, &c, len)); break;
      case FK_TEXTURE_LIT: facade.texture_lit.assign(TXT_MAP_wrd_view(d, &c, len)); break;
      case FK_LOD: {
        FacadeLOD_t& l = facade.lods.emplace_back();
        l.lod_near     = read_number(d, &c, len);
        l.lod_far      = read_number(d, &c, len);
        break;
      }
      case FK_WALL: {
        FacadeWall_t& w = level->walls.emplace_back();
        w.min_width     = read_number(d, &c, len);
        w.max_width     = read_number(d, &c, len);
        break;
      }
      case FK_SCALE:
        wall->x_scale = read_number(d, &c, len);
        wall->y_scale = read_number(d, &c, len);
        break;
      case FK_ROOF_SLOPE: wall->roof_slope = read_number(d, &c, len); break;
      case FK_BOTTOM: add_pair(wall->t_floors, wall->bottom); break;
      case FK_MIDDLE: add_pair(wall->t_floors, wall->middle); break;
      case FK_TOP: add_pair(wall->t_floors, wall->top); break;
      case FK_LEFT: add_pair(wall->s_panels, wall->left); break;
      case FK_CENTER: add_pair(wall->s_panels, wall->center); break;
      case FK_RIGHT: add_pair(wall->s_panels, wall->right); break;
      case FK_ROOF: {
        const float s = read_number(d, &c, len);
        const float t = read_number(d, &c, len);
        level->roof_s.push_back(s);
        level->roof_t.push_back(t);
        break;
      }
      case FK_RING: facade.is_ring = read_integer(d, &c, len) != 0; break;
      case FK_TWO_SIDED: facade.two_sided = read_integer(d, &c, len) != 0; break;
      case FK_COUNT: break;
    }
  }
  return true;
}

}  // namespace

bool ReadFacadeObjFile(const char* path, FacadeObj_t& facade) {
  facade.lods.clear();
  facade.texture_lit.clear();
  facade.is_ring   = true;
  facade.two_sided = false;
  if (!path) return false;

  std::string p = path;
  set_dir_chars(p);
  TolvMappedFile file(nullptr, nullptr);
  unsigned char* begin = io_map_definition(&file, SYS_map_path(p.c_str()).c_str(), FAC_FILE_MAX_BYTES);
  if (file.too_large())
    IO_log_too_large("ReadFacadeObjFile", p, (long long)file.too_large(), (long long)FAC_FILE_MAX_BYTES);
  if (!begin || file.size() == 0) return false;

  return ReadFacadeObjText(&file, facade);
}

bool ReadFacadeObjText(TolvMappedFile* file, FacadeObj_t& facade) {
  facade.lods.clear();
  facade.texture_lit.clear();
  facade.is_ring   = true;
  facade.two_sided = false;
  if (!file || !file->mBegin || file->mEnd <= file->mBegin) return false;
  static const int versions[] = {800, 0};
  int              c = 0, len = 0;
  if (!MAP_check_file_text_typed(file, file->mBegin, &c, &len, versions, "FACADE", nullptr)) return false;
  return read_body(file->mBegin, c, len, facade);
}

// ===========================================================================
// [SECTION] Floors for a height
// ===========================================================================

namespace {

// A wall the builder can use: at least one panel and one floor, and group
// sizes that add up to its lists (the reader's records always do).
bool wall_usable(const FacadeWall_t& w) {
  if (w.s_panels.empty() || w.t_floors.empty()) return false;
  if (w.left < 0 || w.center < 0 || w.right < 0 || w.bottom < 0 || w.middle < 0 || w.top < 0) return false;
  return (int64_t)w.left + w.center + w.right == (int64_t)w.s_panels.size() &&
         (int64_t)w.bottom + w.middle + w.top == (int64_t)w.t_floors.size();
}

// Sum of the heights (second - first) of t_floors entries [from, to).
double floor_sum(const FacadeWall_t& w, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to && i < w.t_floors.size(); ++i) sum += w.t_floors[i].second - w.t_floors[i].first;
  return sum;
}

bool positive_finite(double v) { return std::isfinite(v) && v > 0.0; }

}  // namespace

int32_t FindFloorsForHeight(const FacadeObj_t& facade, float height_mtrs) {
  if (facade.lods.empty() || facade.lods[0].walls.empty()) return 0;
  const FacadeWall_t& wall = facade.lods[0].walls[0];
  const size_t        n    = wall.t_floors.size();
  // Group sizes inside the list: the builder reads no more than it holds.
  const size_t  nb   = std::min((size_t)std::max(wall.bottom, 0), n);
  const size_t  nt   = std::min((size_t)std::max(wall.top, 0), n - nb);
  const int32_t ends = (int32_t)std::min<int64_t>((int64_t)nb + (int64_t)nt, INT32_MAX);
  // A scale that gives no size: the height cannot be measured in floors.
  if (!positive_finite(wall.y_scale)) return ends;

  const float  needed_pixels = (float)(height_mtrs / wall.y_scale);
  const double bot           = floor_sum(wall, 0, nb);
  const double top           = floor_sum(wall, n - nt, n);
  const double mid           = floor_sum(wall, nb, n - nt);
  const size_t middle_count  = n - nb - nt;
  if (needed_pixels < bot) return (int32_t)nb;
  if (bot + top > needed_pixels) return ends;
  // Middle floors that add no height (none, or of no size): their count is
  // not defined by the height, and the building keeps its ends.
  if (!positive_finite(mid)) return ends;
  const double  extra = (double)middle_count * (needed_pixels - bot - top) / mid;
  const int32_t more  = std::max(saturate_int(std::trunc(extra), 0), 0);
  return (int32_t)std::min<int64_t>((int64_t)ends + more, INT32_MAX);
}

// ===========================================================================
// [SECTION] Walls and panels
// ===========================================================================

namespace {

// How a count n of panels (or floors) is shared out over a group layout of
// a first, a middle (repeated) and a last group: the first block from the
// start of the list, 'repeated' entries of the middle group in 'reps'
// blocks, and the last block from the end of the list.
struct facade_split {
  int32_t first    = 0;
  int32_t repeated = 0;
  int32_t reps     = 0;
  int32_t last     = 0;
};

// n and the groups are at least 0. Both end blocks stay within 0 and the
// reduced count, so every index is inside the list and the groups keep
// their order, also where the halving cannot share the count out.
facade_split split_count(int64_t n, int64_t a, int64_t m, int64_t z) {
  facade_split out;
  if (n == a + m + z) {
    out.first = (int32_t)n;
    return out;
  }
  int64_t repeated = std::max<int64_t>(n - (a + 2 * m + z), 0);
  n -= repeated;
  int64_t first = a + (n - a - z) / 2;  // truncating toward zero
  first         = std::clamp<int64_t>(first, 0, n);
  const int64_t reps = m ? (repeated + m - 1) / m : 0;
  if (reps == 0) repeated = 0;
  out.first    = (int32_t)first;
  out.last     = (int32_t)(n - first);
  out.repeated = (int32_t)repeated;
  out.reps     = (int32_t)reps;
  return out;
}

// Height in t units of the floors a split chooses (the roof floor apart):
// the first block, the repetitions of the middle group, the last block
// ending 'end' entries before the end of the list.
double split_height(const FacadeWall_t& w, const facade_split& f, size_t end, int32_t first_group,
                    int32_t middle_group) {
  const size_t size = w.t_floors.size();
  double       h    = floor_sum(w, 0, (size_t)f.first);
  if (f.repeated > 0 && middle_group > 0) {
    const size_t a = (size_t)first_group, m = (size_t)middle_group;
    h += floor_sum(w, a, a + m) * (double)((size_t)f.repeated / m) + floor_sum(w, a, a + (size_t)f.repeated % m);
  }
  h += floor_sum(w, size - end - (size_t)f.last, size - end);
  return h;
}

}  // namespace

namespace {

// A point 'f' of the way along s.
Point3 along(const Segment3& s, double f) {
  return Point3{s.p1.x * (1.0 - f) + s.p2.x * f, s.p1.y * (1.0 - f) + s.p2.y * f, s.p1.z * (1.0 - f) + s.p2.z * f};
}

// One panel's quad: its lower corners at the start and the end of the
// panel (c0, c3), its upper ones (c1, c2), raised along 'up' by the floors'
// bottom and top heights in t units; the texture from panels [left, right)
// and floors [bottom, top).
void emit_quad(const FacadeWall_t& fac, const Point3& c0, const Point3& c1, const Point3& c2, const Point3& c3,
               const Vector3& up, double v_start, double v_end, int32_t left, int32_t bottom, int32_t right,
               int32_t top, ExtrudeFunc_f sink, float lod_near, float lod_far, void* ref) {
  const double  hb = v_start * fac.y_scale, ht = v_end * fac.y_scale;
  const Point3* corners[4] = {&c0, &c1, &c2, &c3};
  const double  heights[4] = {hb, ht, ht, hb};
  float         coords[12];
  for (int i = 0; i < 4; ++i) {
    coords[3 * i + 0] = (float)(corners[i]->x + up.dx * heights[i]);
    coords[3 * i + 1] = (float)(corners[i]->y + up.dy * heights[i]);
    coords[3 * i + 2] = (float)(corners[i]->z + up.dz * heights[i]);
  }
  const float s0 = fac.s_panels[(size_t)left].first, s1 = fac.s_panels[(size_t)right - 1].second;
  const float t0 = fac.t_floors[(size_t)bottom].first, t1 = fac.t_floors[(size_t)top - 1].second;
  float       texes[8] = {s0, t0, s0, t1, s1, t1, s1, t0};
  sink(FACADE_KIND_QUADS, 4, coords, texes, lod_near, lod_far, ref);
}

}  // namespace

void BuildOnePanel(const FacadeWall_t& fac, const Segment3& base, const Segment3& roof, const Vector3& up,
                   int32_t left, int32_t bottom, int32_t right, int32_t top, double h_start, double v_start,
                   double h_end, double v_end, bool use_roof, ExtrudeFunc_f sink, float lod_near, float lod_far,
                   void* ref) {
  const Segment3& upper = use_roof ? roof : base;
  emit_quad(fac, along(base, h_start), along(upper, h_start), along(upper, h_end), along(base, h_end), up, v_start,
            v_end, left, bottom, right, top, sink, lod_near, lod_far, ref);
}

double BuildOneFacade(const FacadeWall_t& fac, const Segment3& base, const Segment3& roof, int32_t floors,
                      int32_t panels, const Vector3& up, bool roof_floor, double lod_near, double lod_far,
                      ExtrudeFunc_f sink, void* ref) {
  if (floors <= 0 || !wall_usable(fac)) return 0.0;
  const int32_t floor_size = (int32_t)fac.t_floors.size();
  const int32_t panel_size = (int32_t)fac.s_panels.size();

  // The roof floor is the list's last entry; the wall's floors come from the
  // entries before it, so the group that holds that entry (the top group,
  // else the middle one, else the bottom one) counts one floor fewer.
  const int32_t ang_c       = roof_floor ? 1 : 0;
  const int32_t wall_floors = floors - ang_c;
  // (Chosen by branches, not through a reference to one of the three: a
  // store through it and the loads after it stall on each other.)
  const int32_t fb = fac.bottom - (ang_c && fac.top <= 0 && fac.middle <= 0 ? 1 : 0);
  const int32_t fm = fac.middle - (ang_c && fac.top <= 0 && fac.middle > 0 ? 1 : 0);
  const int32_t fz = fac.top - (ang_c && fac.top > 0 ? 1 : 0);

  // More floors or panels than a wall holds are built as the limit, and
  // stretched to the size the full count gives.
  const int32_t      built_floors = std::min(wall_floors, FACADE_MAX_FLOORS - ang_c);
  const int32_t      built_panels = std::clamp(panels, 1, FACADE_MAX_PANELS);
  const facade_split fl           = split_count(built_floors, fb, fm, fz);
  const facade_split pn           = split_count(built_panels, fac.left, fac.center, fac.right);
  double             stretch      = 1.0;
  if (built_floors < wall_floors) {
    const facade_split full   = split_count(wall_floors, fb, fm, fz);
    const double       h_full = split_height(fac, full, (size_t)ang_c, fb, fm);
    const double       h_cap  = split_height(fac, fl, (size_t)ang_c, fb, fm);
    if (std::isfinite(h_full / h_cap) && h_cap != 0.0) stretch = h_full / h_cap;
  }

  // Panel positions along the edge, as fractions ending at exactly 1.0.
  // Per wall, at most FACADE_MAX_PANELS + 1 and FACADE_MAX_FLOORS + 1
  // entries: small enough for the stack.
  static_assert(FACADE_MAX_PANELS <= 4096 && FACADE_MAX_FLOORS <= 256, "the position lists live on the stack");
  double  act_panel_s[FACADE_MAX_PANELS + 1];
  double  act_floor_t[FACADE_MAX_FLOORS + 1];
  int32_t np = 0, nf = 0;
  double  total_panel_width = 0.0;
  act_panel_s[np++]         = 0.0;
  auto add_panel            = [&](int32_t i) {
    total_panel_width += fac.s_panels[(size_t)i].second - fac.s_panels[(size_t)i].first;
    act_panel_s[np++] = total_panel_width;
  };
  for (int32_t i = 0; i < pn.first; ++i) add_panel(i);
  for (int32_t k = 0, c = 0; k < pn.repeated; ++k, c = c + 1 == fac.center ? 0 : c + 1) add_panel(fac.left + c);
  for (int32_t i = panel_size - pn.last; i < panel_size; ++i) add_panel(i);
  if (total_panel_width == 0.0 || !std::isfinite(total_panel_width)) return 0.0;
  const double inv_width = 1.0 / total_panel_width;
  for (int32_t i = 0; i < np; ++i) act_panel_s[i] *= inv_width;
  act_panel_s[np - 1] = 1.0;

  double total_floor_height = 0.0;
  act_floor_t[nf++]         = 0.0;
  auto add_floor            = [&](int32_t i, double scale) {
    total_floor_height += (fac.t_floors[(size_t)i].second - fac.t_floors[(size_t)i].first) * scale;
    act_floor_t[nf++] = total_floor_height;
  };
  for (int32_t i = 0; i < fl.first; ++i) add_floor(i, stretch);
  for (int32_t k = 0, c = 0; k < fl.repeated; ++k, c = c + 1 == fm ? 0 : c + 1) add_floor(fb + c, stretch);
  for (int32_t i = floor_size - ang_c - fl.last; i < floor_size - ang_c; ++i) add_floor(i, stretch);
  if (ang_c) add_floor(floor_size - 1, 1.0);

  // The panels' edges along the foot and, for the roof floor, along the
  // roof line: each made once for the wall, every row's quads share them;
  // so do the column blocks (their edges and texture s). Their storage is
  // kept from call to call (main thread only, one wall at a time).
  struct column {
    int32_t h0, h1;  // panel edges at the block's start and end
    float   s0, s1;  // texture s there
  };
  static std::vector<Point3> at_base, at_roof;
  static std::vector<column> columns;
  if (at_base.size() < (size_t)np) at_base.resize((size_t)np), at_roof.resize((size_t)np);
  for (int32_t i = 0; i < np; ++i) at_base[(size_t)i] = along(base, act_panel_s[i]);
  if (ang_c)
    for (int32_t i = 0; i < np; ++i) at_roof[(size_t)i] = along(roof, act_panel_s[i]);
  columns.clear();
  auto add_column = [&](int32_t left, int32_t right, int32_t h0, int32_t h1) {
    columns.push_back({h0, h1, fac.s_panels[(size_t)left].first, fac.s_panels[(size_t)right - 1].second});
  };
  if (pn.first) add_column(0, pn.first, 0, pn.first);
  for (int32_t r = 0; r < pn.reps; ++r) {
    const int32_t end = std::min((r + 1) * fac.center, pn.repeated);
    add_column(fac.left, fac.left + end - r * fac.center, pn.first + r * fac.center, pn.first + end);
  }
  if (pn.last)
    add_column(panel_size - pn.last, panel_size, pn.first + pn.repeated, pn.first + pn.repeated + pn.last);

  // The grid, row by row from the bottom, each row from p1 toward p2: the
  // row's rise along 'up' and its texture t worked once, each quad's corners
  // the panel edges raised by them.
  const float near_f = (float)lod_near, far_f = (float)lod_far;
  auto        row    = [&](int32_t bottom, int32_t top, int32_t v0, int32_t v1, bool use_roof) {
    const Point3* lo = at_base.data();
    const Point3* hi = use_roof ? at_roof.data() : lo;
    const double  hb = act_floor_t[v0] * fac.y_scale, ht = act_floor_t[v1] * fac.y_scale;
    const double  bx = up.dx * hb, by = up.dy * hb, bz = up.dz * hb;
    const double  tx = up.dx * ht, ty = up.dy * ht, tz = up.dz * ht;
    const float   t0 = fac.t_floors[(size_t)bottom].first, t1 = fac.t_floors[(size_t)top - 1].second;
    for (const column& c : columns) {
      const Point3 &a = lo[c.h0], &b = hi[c.h0], &d = hi[c.h1], &e = lo[c.h1];
      float coords[12] = {(float)(a.x + bx), (float)(a.y + by), (float)(a.z + bz), (float)(b.x + tx),
                          (float)(b.y + ty), (float)(b.z + tz), (float)(d.x + tx), (float)(d.y + ty),
                          (float)(d.z + tz), (float)(e.x + bx), (float)(e.y + by), (float)(e.z + bz)};
      float texes[8]   = {c.s0, t0, c.s0, t1, c.s1, t1, c.s1, t0};
      sink(FACADE_KIND_QUADS, 4, coords, texes, near_f, far_f, ref);
    }
  };
  if (fl.first) row(0, fl.first, 0, fl.first, false);
  for (int32_t q = 0; q < fl.reps; ++q) {
    const int32_t end = std::min((q + 1) * fm, fl.repeated);
    row(fb, fb + end - q * fm, fl.first + q * fm, fl.first + end, false);
  }
  if (fl.last)
    row(floor_size - fl.last - ang_c, floor_size - ang_c, fl.first + fl.repeated, fl.first + fl.repeated + fl.last,
        false);
  if (ang_c) row(floor_size - 1, floor_size, nf - 2, nf - 1, true);
  return total_floor_height * fac.y_scale;
}

// ===========================================================================
// [SECTION] Levels of detail and roofs
// ===========================================================================

namespace {

// The panel count of an edge: its length in average panels (of the wall
// type's 'average' width), halves up, at least 1 and at most
// FACADE_MAX_PANELS. A wall whose panels give no width takes 1.
int32_t panels_for_edge(double average, double length) {
  if (!positive_finite(average)) return 1;
  const double n = length / average + 0.5;
  if (std::isnan(n)) return 1;
  return std::clamp(saturate_int(n, 1), 1, FACADE_MAX_PANELS);
}

// How far the edge of wall 'w' moves in at the roof floor's top: the roof
// floor's height times the tangent of the slope; 0 when the slope is 0 or
// the distance is not finite.
double inset_for_wall(const FacadeWall_t& w) {
  if (!(w.roof_slope != 0.0) || w.t_floors.empty()) return 0.0;
  constexpr double pi = 3.141592653589793;
  const double     h  = ((double)w.t_floors.back().second - w.t_floors.back().first) * w.y_scale;
  const double     d  = h * std::tan(w.roof_slope * pi / 180.0);
  return std::isfinite(d) ? d : 0.0;
}

}  // namespace

namespace {

// Whether two edges of a closed outline cross properly (each one's ends on
// strictly opposite sides of the other), seen from above (x and z); edges
// that only touch or run along each other do not count. pt(i) gives point
// i's x and z. Every pair of edges: for outlines of up to a roof's points.
template <class Point>
bool outline_crosses(size_t n, Point&& pt) {
  auto side = [](const double* a, const double* b, const double* c) {
    const double v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    return (v > 0) - (v < 0);
  };
  for (size_t i = 0; i < n; ++i) {
    double a[2], b[2];
    pt(i, a), pt(i + 1 < n ? i + 1 : 0, b);
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge meets edge 0
      double c[2], d[2];
      pt(j, c), pt(j + 1 < n ? j + 1 : 0, d);
      const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
      if (s1 * s2 < 0 && s3 * s4 < 0) return true;
    }
  }
  return false;
}

}  // namespace

void BuildFacadeObjLOD(int32_t lod, const FacadeObj_t& facade, const Polygon3& footprint, int32_t floors,
                       const Vector3& up, ExtrudeFunc_f sink, void* ref) {
  if (lod < 0 || (size_t)lod >= facade.lods.size()) return;
  const FacadeLOD_t& level = facade.lods[(size_t)lod];
  const size_t       n_pts = footprint.size();
  if (n_pts == 0) return;
  const bool   has_walls = !level.walls.empty();
  const size_t n_walls   = level.walls.size();

  // What each wall type gives every edge that takes it: whether it builds,
  // its average panel width and its roof floor's inset. Footprints and
  // levels are small: the working lists sit on the stack up to a roof's
  // size of points and 16 wall types.
  struct wall_facts {
    bool   usable;
    double average;  // m, average panel width; not positive-finite: 1 panel
    double inset;    // m
  };
  wall_facts              facts_local[16];
  std::vector<wall_facts> facts_heap(n_walls > 16 ? n_walls : 0);
  wall_facts*             facts = n_walls > 16 ? facts_heap.data() : facts_local;
  for (size_t w = 0; w < n_walls; ++w) {
    const FacadeWall_t& wall = level.walls[w];
    double              sum  = 0.0;
    for (const auto& pr : wall.s_panels) sum += (pr.second - pr.first) * wall.x_scale;
    facts[w] = {wall_usable(wall), wall.s_panels.empty() ? 0.0 : sum / (double)wall.s_panels.size(), 0.0};
    if (facts[w].usable) facts[w].inset = inset_for_wall(wall);
  }

  // 1-2. A wall type and a panel count per edge (the closing one included).
  uint32_t              types_local[FACADE_MAX_ROOF_PTS];
  int32_t               panels_local[FACADE_MAX_ROOF_PTS];
  std::vector<uint32_t> types_heap(n_pts > FACADE_MAX_ROOF_PTS ? n_pts : 0);
  std::vector<int32_t>  panels_heap(n_pts > FACADE_MAX_ROOF_PTS ? n_pts : 0);
  uint32_t*             facade_types = n_pts > FACADE_MAX_ROOF_PTS ? types_heap.data() : types_local;
  int32_t*              num_panels   = n_pts > FACADE_MAX_ROOF_PTS ? panels_heap.data() : panels_local;
  for (size_t e = 0; e < n_pts; ++e) {
    const Point3& a      = footprint[e];
    const Point3& b      = footprint[e + 1 < n_pts ? e + 1 : 0];
    const double  length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    facade_types[e]      = 0;
    num_panels[e]        = 1;
    for (size_t w = 0; w < n_walls; ++w)
      if (level.walls[w].min_width <= length && length < level.walls[w].max_width) {
        facade_types[e] = (uint32_t)w;
        break;
      }
    if (has_walls) num_panels[e] = panels_for_edge(facts[facade_types[e]].average, length);
  }

  // 3. One roof-floor flag for the level: any usable wall with a slope.
  bool has_roof = false;
  if (floors > 0 && has_walls)
    for (size_t e = 0; e < n_pts && !has_roof; ++e) {
      const uint32_t w = facade_types[e];
      has_roof         = facts[w].usable && level.walls[w].roof_slope > 0.0;
    }

  // 4. The footprint moved in at the roof floor's top. An inset that lost or
  // gained a point (parallel sides, a side doubling back) is not matched to
  // the edges: the level keeps the footprint itself.
  // The moved outline's storage is kept from call to call (the builder runs
  // on the main thread only, one facade at a time).
  static Polygon3 moved;
  moved.clear();
  const Polygon3* inset = &footprint;
  if (has_roof) {
    double              insets_local[FACADE_MAX_ROOF_PTS];
    std::vector<double> insets_heap(n_pts > FACADE_MAX_ROOF_PTS ? n_pts : 0);
    double*             insets = n_pts > FACADE_MAX_ROOF_PTS ? insets_heap.data() : insets_local;
    for (size_t e = 0; e < n_pts; ++e) insets[e] = facts[facade_types[e]].inset;
    InsetPolygon(footprint, insets, 1.0, facade.is_ring, up, moved);
    // Insets wider than the footprint turn its outline inside out: such a
    // level, like one whose inset lost or gained a point, keeps the
    // footprint (the roof floor stands upright).
    auto xz = [](const Polygon3& p) {
      return [&p](size_t i, double* out) { out[0] = p[i].x, out[1] = p[i].z; };
    };
    auto reversed = [&] {  // an edge that runs backwards once moved in
      for (size_t i = 0; i < n_pts; ++i) {
        const size_t j = i + 1 < n_pts ? i + 1 : 0;
        if ((footprint[j].x - footprint[i].x) * (moved[j].x - moved[i].x) +
                (footprint[j].z - footprint[i].z) * (moved[j].z - moved[i].z) <
            0)
          return true;
      }
      return false;
    };
    const bool crossed = moved.size() == n_pts && n_pts <= (size_t)FACADE_MAX_ROOF_PTS && facade.is_ring &&
                         (reversed() || (outline_crosses(n_pts, xz(moved)) && !outline_crosses(n_pts, xz(footprint))));
    if (moved.size() == n_pts && !crossed) inset = &moved;
  }

  // 5. The walls; the roof sits on the last one built.
  double roof = 0.0;
  if (has_walls) {
    const size_t edges = facade.is_ring ? n_pts : n_pts - 1;
    for (size_t e = 0; e < edges; ++e) {
      const uint32_t w = facade_types[e];
      if (!facts[w].usable) continue;
      const size_t   f = e + 1 < n_pts ? e + 1 : 0;
      const Segment3 base{footprint[e], footprint[f]};
      const Segment3 top{(*inset)[e], (*inset)[f]};
      roof = BuildOneFacade(level.walls[w], base, top, floors, num_panels[e], up, has_roof, level.lod_near,
                            level.lod_far, sink, ref);
    }
  }

  // 6. The roof of a ring, its outline reversed to run clockwise from above.
  if (!facade.is_ring || level.roof_s.empty()) return;
  if (n_pts > (size_t)FACADE_MAX_ROOF_PTS)
    __MACIBM_alert(0, "Too many pts in roof polygon", "", "", "", ALERT_FATAL, kFacadeSrc, 671);
  float        roof_xyz[FACADE_MAX_ROOF_PTS][3];
  float        roof_st[FACADE_MAX_ROOF_PTS][2];
  const size_t ns = level.roof_s.size(), nt = level.roof_t.size();
  bool         finite = true;
  // The corners' texture pairs repeat the level's list (is, it: i modulo
  // its lengths).
  for (size_t i = 0, is = 0, it = 0; i < n_pts; ++i, is = is + 1 == ns ? 0 : is + 1, it = it + 1 >= nt ? 0 : it + 1) {
    const Point3& p = (*inset)[n_pts - 1 - i];
    roof_xyz[i][0]  = (float)(p.x + up.dx * roof);
    roof_xyz[i][1]  = (float)(p.y + up.dy * roof);
    roof_xyz[i][2]  = (float)(p.z + up.dz * roof);
    roof_st[i][0]   = (float)level.roof_s[is];
    roof_st[i][1]   = nt ? (float)level.roof_t[it] : 0.0f;
    finite          = finite && std::isfinite(roof_xyz[i][0]) && std::isfinite(roof_xyz[i][1]) &&
             std::isfinite(roof_xyz[i][2]);
  }
  if (n_pts == 3) {
    sink(FACADE_KIND_TRIANGLES, 3, &roof_xyz[0][0], &roof_st[0][0], level.lod_near, level.lod_far, ref);
    return;
  }
  if (n_pts == 4) {
    sink(FACADE_KIND_QUADS, 4, &roof_xyz[0][0], &roof_st[0][0], level.lod_near, level.lod_far, ref);
    return;
  }
  // One or two points make no surface; an outline with a point off the
  // number line is not handed to the tessellator, which has no answer for
  // it, nor one that crosses itself: without a combine callback the
  // tessellator gives such an outline no surface, after a search that grows
  // with the square of its crossings (seconds for a tangled ring of 256).
  if (n_pts < 3 || !finite) return;
  if (outline_crosses(n_pts, [&](size_t i, double* out) { out[0] = roof_xyz[i][0], out[1] = roof_xyz[i][2]; }))
    return;

  gExtrudeTessFunc    = sink;
  gExtrudeTessRef     = ref;
  gExtrudeTessLODNear = level.lod_near;
  gExtrudeTessLODFar  = level.lod_far;
  gExtrudeTessS1      = (float)level.roof_s[0];
  gExtrudeTessT1      = nt ? (float)level.roof_t[0] : 0.0f;
  gExtrudeTessS2      = (float)level.roof_s[2 % ns] - gExtrudeTessS1;
  gExtrudeTessT2      = nt ? (float)level.roof_t[2 % nt] - gExtrudeTessT1 : 0.0f;
  gExtrudeX1 = gExtrudeX2 = roof_xyz[0][0];
  gExtrudeZ1 = gExtrudeZ2 = roof_xyz[0][2];
  for (size_t i = 1; i < n_pts; ++i) {
    if (roof_xyz[i][0] < gExtrudeX1) gExtrudeX1 = roof_xyz[i][0];
    if (roof_xyz[i][0] > gExtrudeX2) gExtrudeX2 = roof_xyz[i][0];
    if (roof_xyz[i][2] < gExtrudeZ1) gExtrudeZ1 = roof_xyz[i][2];
    if (roof_xyz[i][2] > gExtrudeZ2) gExtrudeZ2 = roof_xyz[i][2];
  }
  gExtrudeX2 -= gExtrudeX1;
  gExtrudeZ2 -= gExtrudeZ1;

  double loc[FACADE_MAX_ROOF_PTS][3];
  float* data[FACADE_MAX_ROOF_PTS];
  for (size_t i = 0; i < n_pts; ++i) {
    for (int k = 0; k < 3; ++k) loc[i][k] = (double)roof_xyz[i][k];
    data[i] = roof_xyz[i];
  }
  SYS_tess_polygon(&loc[0][0], data, (int)n_pts, ExtrudeTessBegin, ExtrudeTessVertex, ExtrudeTessEnd);
}

void BuildFacadeObj(const FacadeObj_t& facade, const Polygon3& footprint, int32_t floors, const Vector3& up,
                    ExtrudeFunc_f sink, void* ref) {
  sink(FACADE_KIND_BEGIN, 0, nullptr, nullptr, 0.0f, 0.0f, ref);
  if (!footprint.empty())
    for (size_t l = 0; l < facade.lods.size(); ++l) BuildFacadeObjLOD((int32_t)l, facade, footprint, floors, up, sink, ref);
  sink(FACADE_KIND_END, 0, nullptr, nullptr, 0.0f, 0.0f, ref);
}

// ===========================================================================
// [SECTION] Roof tessellation
// ===========================================================================

ExtrudeFunc_f gExtrudeTessFunc    = nullptr;
void*         gExtrudeTessRef     = nullptr;
float         gExtrudeTessLODNear = 0.0f;
float         gExtrudeTessLODFar  = 0.0f;
float         gExtrudeTessS1 = 0.0f, gExtrudeTessT1 = 0.0f;
float         gExtrudeTessS2 = 0.0f, gExtrudeTessT2 = 0.0f;
float         gExtrudeX1 = 0.0f, gExtrudeZ1 = 0.0f;
float         gExtrudeX2 = 0.0f, gExtrudeZ2 = 0.0f;
int32_t       gExtrudeMode = FACADE_KIND_TRIANGLES;
float         gExtrudeXYZ[FACADE_MAX_ROOF_PTS][3];
float         gExtrudeST[FACADE_MAX_ROOF_PTS][2];
int32_t       gExtrudePtCount = 0;

void ExtrudeTessBegin(unsigned int gl_type) {
  // 4 triangles, 5 strip, 6 fan, 7 quads, 8 quad strip -> kinds 0..4.
  gExtrudeMode    = (gl_type >= SYS_TESS_TRIANGLES && gl_type <= SYS_TESS_QUAD_STRIP)
                        ? (int32_t)(gl_type - SYS_TESS_TRIANGLES)
                        : FACADE_KIND_TRIANGLES;
  gExtrudePtCount = 0;
}

// Sends the collected part of a primitive and keeps what its next part
// repeats: nothing for a list, the first and the last vertex of a fan, the
// last two of a strip (cut after an even number of triangles, so the next
// part's first triangle keeps its turn).
static void send_part_and_carry() {
  const int32_t n = gExtrudePtCount;
  gExtrudeTessFunc(gExtrudeMode, n, &gExtrudeXYZ[0][0], &gExtrudeST[0][0], gExtrudeTessLODNear, gExtrudeTessLODFar,
                   gExtrudeTessRef);
  auto copy = [](int32_t to, int32_t from) {
    std::memcpy(gExtrudeXYZ[to], gExtrudeXYZ[from], sizeof gExtrudeXYZ[0]);
    std::memcpy(gExtrudeST[to], gExtrudeST[from], sizeof gExtrudeST[0]);
  };
  if (gExtrudeMode == FACADE_KIND_FAN) {
    copy(1, n - 1);
    gExtrudePtCount = 2;
  } else if (gExtrudeMode == FACADE_KIND_STRIP) {
    copy(0, n - 2);
    copy(1, n - 1);
    gExtrudePtCount = 2;
  } else {
    gExtrudePtCount = 0;
  }
}

void ExtrudeTessVertex(float* vertex) {
  // A part holds whole triangles: 255 vertices of a list (85 triangles) or a
  // fan, 254 of a strip (252 triangles, an even number).
  constexpr int32_t part = FACADE_MAX_ROOF_PTS - 1;
  if ((gExtrudeMode == FACADE_KIND_TRIANGLES || gExtrudeMode == FACADE_KIND_FAN) && gExtrudePtCount == part)
    send_part_and_carry();
  else if (gExtrudeMode == FACADE_KIND_STRIP && gExtrudePtCount == part - 1)
    send_part_and_carry();
  const int32_t k = gExtrudePtCount;
  gExtrudeXYZ[k][0] = vertex[0];
  gExtrudeXYZ[k][1] = vertex[1];
  gExtrudeXYZ[k][2] = vertex[2];
  // A roof of no extent on an axis takes corner 0's coordinate there.
  gExtrudeST[k][0] = gExtrudeX2 != 0.0f ? (vertex[0] - gExtrudeX1) * gExtrudeTessS2 / gExtrudeX2 + gExtrudeTessS1
                                        : gExtrudeTessS1;
  gExtrudeST[k][1] = gExtrudeZ2 != 0.0f ? (vertex[2] - gExtrudeZ1) * gExtrudeTessT2 / gExtrudeZ2 + gExtrudeTessT1
                                        : gExtrudeTessT1;
  if (++gExtrudePtCount >= FACADE_MAX_ROOF_PTS) {
    gExtrudePtCount = FACADE_MAX_ROOF_PTS - 1;  // never past the buffers, should the alert return
    __MACIBM_alert(0, "Ran out of facade points.", "", "", "", ALERT_FATAL, kFacadeSrc, 127);
  }
}

void ExtrudeTessEnd() {
  gExtrudeTessFunc(gExtrudeMode, gExtrudePtCount, &gExtrudeXYZ[0][0], &gExtrudeST[0][0], gExtrudeTessLODNear,
                   gExtrudeTessLODFar, gExtrudeTessRef);
}
