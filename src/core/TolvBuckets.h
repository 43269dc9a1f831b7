// TolvBuckets.h -- the spatial bucket index of the scenery: a quadtree over
// one rectangle of the local horizontal plane whose levels are hash maps
// from a cell index to the items in that cell.
// Runs: main thread only (loaders fill it, culling, drawing and the terrain
// queries read it). Touches no global record.
//
// A bucket id names one cell: the level in bits 31..24, the cell index
// y * 2^level + x in bits 23..0. Id 0 is the one cell of level 0. The same id
// keys a tile's bounding spheres and its visibility state.
//
// Items are pointers owned by the index in one sense only:
// RemoveAllAndDestroy is the one operation that frees them (through the
// traits). Reset and the destructor free the maps and vectors, never items.
//
// Traits (all static):
//   float X(const Point2&), Y(const Point2&)    the coordinates as floats
//   void  GetObjectBounds(T, Point2& lo, Point2& hi)
//   bool  ObjectTouchesPoint(T, const Point2&)  point queries only
//   void  MakePoint(float, float, Point2&)      point queries only
//   void  DestroyObject(T)
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/CompGeomUtils.h"

// ---------------------------------------------------------------------------
// Bucket ids
// ---------------------------------------------------------------------------
constexpr unsigned TOLV_BUCKET_MAX_LEVEL = 12;  // the 24 index bits hold 2^12 x 2^12 cells

inline uint32_t TolvBucket_Compose(unsigned level, unsigned x, unsigned y) {
  return (uint32_t)(level << 24) | (uint32_t)(y * (1u << level) + x);
}
inline unsigned TolvBucket_GetLevel(uint32_t id) { return id >> 24; }
inline unsigned TolvBucket_GetIndex(uint32_t id) { return id & 0xFFFFFFu; }
inline void     TolvBucket_Decompose(uint32_t id, unsigned* level, unsigned* x, unsigned* y) {
  const unsigned L     = id >> 24;
  const unsigned index = id & 0xFFFFFFu;
  *level               = L;
  *x                   = index & ((1u << L) - 1u);
  *y                   = index >> L;
}
// Child k (0..3) one level down: k bit 0 moves right, bit 1 moves down a row.
inline uint32_t TolvBucket_GetChild(uint32_t id, unsigned k) {
  unsigned L, x, y;
  TolvBucket_Decompose(id, &L, &x, &y);
  return TolvBucket_Compose(L + 1, (x << 1) | (k & 1u), (y << 1) | (k >> 1));
}

// ---------------------------------------------------------------------------
// The index
// ---------------------------------------------------------------------------
template <class T, class Traits>
class TolvBuckets {
public:
  using cell_map = std::unordered_map<uint32_t, std::vector<T>>;

  int32_t               mMode;   // 0 centre rule, anything else covering rule
  std::vector<cell_map> mItems;  // per level: cell index (low 24 bits of the id) -> items
  Point2                mMin;    // lower corner of the covered rectangle (x = local x, y = local z)
  Point2                mMax;    // upper corner
  Point2                mSize;   // mMax - mMin, from the corners as floats
  int32_t               mTotal;  // items inserted since the last reset

  TolvBuckets() : mMode(0), mMin{0, 0}, mMax{0, 0}, mSize{0, 0}, mTotal(0) {}
  // An item lives in one index only: copying would free it twice.
  TolvBuckets(const TolvBuckets&)            = delete;
  TolvBuckets& operator=(const TolvBuckets&) = delete;
  TolvBuckets(TolvBuckets&&)                 = default;
  TolvBuckets& operator=(TolvBuckets&&)      = default;

  // Drops every level (items are NOT freed) and makes 'levels' empty ones
  // over min..max. The loaders use 7 levels: patches and objects with the
  // centre rule (mode 0), ground-height patches with the covering rule (1).
  // More than 13 levels are not addressable and are cut to 13.
  void Reset(unsigned levels, const Point2& min, const Point2& max, int mode) {
    if (levels > TOLV_BUCKET_MAX_LEVEL + 1) levels = TOLV_BUCKET_MAX_LEVEL + 1;
    mMin  = min;
    mMax  = max;
    mMode = mode;
    mItems.clear();
    mSize.x = (double)(Traits::X(max) - Traits::X(min));
    mSize.y = (double)(Traits::Y(max) - Traits::Y(min));
    mItems.resize(levels);
    mTotal = 0;
  }

  // Files the item and returns its bucket id. Call Reset first: an index
  // without levels takes the item into a level 0 of its own.
  uint32_t Insert(T item) {
    if (mItems.empty()) mItems.resize(1);
    const uint32_t id = mMode == 0 ? PlaceByCentre(item) : PlaceByCover(item);
    mItems[TolvBucket_GetLevel(id)][TolvBucket_GetIndex(id)].push_back(item);
    ++mTotal;
    return id;
  }

  // Appends every item that touches pt to 'out' (not cleared first), level
  // by level, row by row, column by column. Meant for the covering rule; a
  // centre-rule item may reach half a cell beyond its cell and be missed.
  // Allocates only when 'out' must grow.
  void FindTouchesPt(const Point2& pt, std::vector<T>& out) const {
    for (unsigned level = 0; level < mItems.size(); ++level) {
      unsigned x0, y0, x1, y1;
      GetIndicesForLevel(pt, pt, level, x0, y0, x1, y1);
      const cell_map& cells = mItems[level];
      if (cells.empty()) continue;
      for (unsigned y = y0; y <= y1 && x0 <= x1; ++y)
        for (unsigned x = x0; x <= x1; ++x) {
          const auto it = cells.find(TolvBucket_GetIndex(TolvBucket_Compose(level, x, y)));
          if (it == cells.end()) continue;
          for (const T& item : it->second)
            if (Traits::ObjectTouchesPoint(item, pt)) InsertIntoVector(item, &out);
        }
    }
  }

  // Calls fn(item, ref) for every item of exactly the bucket 'id', in
  // insertion order. An id naming a level the index does not have, or an
  // empty cell, calls nothing.
  template <class Ref>
  void GetOneBucket(uint32_t id, void (*fn)(T, Ref*), Ref* ref) const {
    const unsigned level = TolvBucket_GetLevel(id);
    if (level >= mItems.size()) return;
    const auto it = mItems[level].find(TolvBucket_GetIndex(id));
    if (it == mItems[level].end()) return;
    for (const T& item : it->second) fn(item, ref);
  }
  // The same, appending the items to 'out' (pass an empty vector).
  void GetOneBucket(uint32_t id, std::vector<T>& out) const { GetOneBucket(id, &InsertIntoVector, &out); }

  // The rectangle of one cell; id 0 gives the whole covered rectangle.
  void GetBucketDimensions(uint32_t id, Point2& min, Point2& max) const {
    unsigned L, x, y;
    TolvBucket_Decompose(id, &L, &x, &y);
    const float n  = (float)(1u << L);
    const float sx = Traits::X(mSize), sy = Traits::Y(mSize);
    const float cx = Traits::X(mMin), cy = Traits::Y(mMin);
    min.x = (double)(sx * (float)x / n + cx);
    min.y = (double)(sy * (float)y / n + cy);
    max.x = (double)(sx * (float)(x + 1) / n + cx);
    max.y = (double)(sy * (float)(y + 1) / n + cy);
  }

  // Frees every item through the traits and empties every cell; the levels,
  // the rectangle and the mode stay.
  void RemoveAllAndDestroy() {
    for (cell_map& cells : mItems) {
      for (auto& cell : cells)
        for (T& item : cell.second) Traits::DestroyObject(item);
      cells.clear();
    }
    mTotal = 0;
  }

private:
  static void InsertIntoVector(T item, std::vector<T>* out) { out->push_back(item); }

  // Float to cell number: truncation toward zero of a value already known to
  // lie in 0..limit. NaN counts as 0.
  static unsigned ClampToCell(float v, float limit) {
    if (!(v >= 0.0f)) return 0;
    if (v > limit) v = limit;
    return (unsigned)v;
  }

  // The inclusive range of cells of 'level' that the rectangle min..max
  // reaches; empty (x0 > x1 or y0 > y1) when it lies beyond the upper edge.
  // A rectangle starting exactly on a cell border also reaches the cell
  // below that border.
  void GetIndicesForLevel(const Point2& min, const Point2& max, unsigned level, unsigned& x0, unsigned& y0,
                          unsigned& x1, unsigned& y1) const {
    const float n  = (float)(1u << level);
    const float sx = Traits::X(mSize), sy = Traits::Y(mSize);
    const float cx = Traits::X(mMin), cy = Traits::Y(mMin);
    const float a  = (Traits::X(min) - cx) * n / sx;
    const float b  = (Traits::Y(min) - cy) * n / sy;
    const float c  = (Traits::X(max) - cx) * n / sx;
    const float d  = (Traits::Y(max) - cy) * n / sy;
    // Beyond n + 1 every value gives the same (empty) answer; holding it
    // there keeps the conversion defined.
    x0 = ClampToCell(a, n + 1.0f);
    y0 = ClampToCell(b, n + 1.0f);
    x1 = ClampToCell(c, n + 1.0f);
    y1 = ClampToCell(d, n + 1.0f);
    if (x0 != 0 && (float)x0 == a) --x0;
    if (y0 != 0 && (float)y0 == b) --y0;
    const unsigned last = (1u << level) - 1u;
    if (x1 > last) x1 = last;
    if (y1 > last) y1 = last;
  }

  // Centre rule: the deepest level whose cell is at least as large as the
  // item's larger side, and the cell (clamped into the rectangle) holding
  // the item's centre. The item may reach half a cell beyond its cell.
  uint32_t PlaceByCentre(T item) const {
    Point2 lo, hi;
    Traits::GetObjectBounds(item, lo, hi);
    const float sx = Traits::X(mSize), sy = Traits::Y(mSize);
    float       cx = (Traits::X(hi) + Traits::X(lo)) * 0.5f;
    float       cy = (Traits::Y(hi) + Traits::Y(lo)) * 0.5f;
    float       w  = Traits::X(hi) - Traits::X(lo);
    float       h  = Traits::Y(hi) - Traits::Y(lo);
    w /= sx;
    h /= sy;
    cx = (cx - Traits::X(mMin)) / sx;
    cy = (cy - Traits::Y(mMin)) / sy;
    float          s      = w > h ? w : h;
    const unsigned levels = (unsigned)mItems.size();
    unsigned       L      = 0;
    while (L + 1 < levels) {
      s *= 2.0f;
      if (s > 1.0f) break;
      ++L;
    }
    const float n = (float)(1u << L);
    return TolvBucket_Compose(L, ClampToCell(cx * n, n - 1.0f), ClampToCell(cy * n, n - 1.0f));
  }

  // Covering rule: the smallest aligned cell that holds the item wholly. An
  // item that is not wholly inside the rectangle (or has no real bounds)
  // goes to the root, id 0, where every point query looks.
  uint32_t PlaceByCover(T item) const {
    Point2 lo, hi;
    Traits::GetObjectBounds(item, lo, hi);
    const unsigned n      = (unsigned)mItems.size() - 1u;
    const float    cells  = (float)(1u << n);
    const float    sx     = Traits::X(mSize), sy = Traits::Y(mSize);
    const float    fx0    = std::floor((Traits::X(lo) - Traits::X(mMin)) / sx * cells);
    const float    fx1    = std::ceil((Traits::X(hi) - Traits::X(mMin)) / sx * cells);
    const float    fy0    = std::floor((Traits::Y(lo) - Traits::Y(mMin)) / sy * cells);
    const float    fy1    = std::ceil((Traits::Y(hi) - Traits::Y(mMin)) / sy * cells);
    const bool     inside = fx0 >= 0.0f && fy0 >= 0.0f && fx0 < cells && fy0 < cells && fx1 <= cells &&
                        fy1 <= cells && fx1 >= fx0 && fy1 >= fy0;
    if (!inside) return 0;
    const unsigned x0 = (unsigned)fx0, x1 = (unsigned)fx1, y0 = (unsigned)fy0, y1 = (unsigned)fy1;
    for (unsigned L = n + 1; L-- > 0;) {
      const unsigned shift = n - L;
      const unsigned c     = 1u << shift;
      const unsigned xa    = x0 & ~(c - 1u);
      const unsigned ya    = y0 & ~(c - 1u);
      if (xa + c >= x1 && ya + c >= y1) return TolvBucket_Compose(L, xa >> shift, ya >> shift);
    }
    return 0;
  }
};
