// PolyRasterUtils.cpp -- the active-edge-list scan converter.
// Runs: at scenery load; touches no global record.

#include "core/PolyRasterUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Where the edge crosses scanline y. The exact comparisons make an edge
// report its own end points unrounded.
static double crossing_x(const PolyRasterSeg_t& e, double y) {
  if (y == e.y1) return e.x1;
  if (y == e.y2) return e.x2;
  if (e.y1 == e.y2) return e.x1;
  return e.x1 + (y - e.y1) / (e.y2 - e.y1) * (e.x2 - e.x1);
}

// Breaks ties between edges crossing at the same x: the x one scanline unit
// further on, or x1 for a horizontal or vertical edge.
static double slope_key(const PolyRasterSeg_t& e) {
  if (e.y1 == e.y2 || e.x1 == e.x2) return e.x1;
  return e.cur_x + (e.x2 - e.x1) / (e.y2 - e.y1);
}

void PolyRasterizer::SortMasters() {
  std::sort(masters.begin(), masters.end());
  current_scan_y       = 0.0;
  unused_master_index  = 0;
  current_active_index = 0;
}

void PolyRasterizer::InsertNewMasters() {
  while (unused_master_index < (int)masters.size() && masters[unused_master_index].y1 <= current_scan_y) {
    PolyRasterSeg_t& e = masters[unused_master_index];
    e.cur_x            = crossing_x(e, current_scan_y);
    const double key   = slope_key(e);

    auto at = actives.begin();
    for (; at != actives.end(); ++at) {
      const PolyRasterSeg_t& a = masters[*at];
      if (a.cur_x > e.cur_x || (a.cur_x == e.cur_x && slope_key(a) > key)) break;
    }
    actives.insert(at, (uint32_t)unused_master_index);
    ++unused_master_index;
  }
}

void PolyRasterizer::CleanupFinishedMasters() {
  // An edge lying on the scanline itself (both ends there) stays.
  const double y = current_scan_y;
  std::erase_if(actives, [&](uint32_t i) { return masters[i].y2 <= y && masters[i].y1 < y; });
}

void PolyRasterizer::RecalcActiveCurX() {
  // Edges of a simple outline never cross, so the order stays right.
  for (uint32_t i : actives) masters[i].cur_x = crossing_x(masters[i], current_scan_y);
}

void PolyRasterizer::StartScanline(double y) {
  current_scan_y = y;
  InsertNewMasters();
  CleanupFinishedMasters();
  current_active_index = 0;
}

void PolyRasterizer::AdvanceScanline(double y) {
  current_scan_y = y;
  RecalcActiveCurX();
  CleanupFinishedMasters();
  InsertNewMasters();
  CleanupFinishedMasters();
  current_active_index = 0;
}

// x rounded up to a whole number, held inside the range of int so that a
// far-off or broken edge (even a NaN) cannot overflow the conversion.
static int ceil_to_int(double x) {
  const double c = std::ceil(x);
  if (c != c) return INT_MIN;
  if (c >= (double)INT_MAX) return INT_MAX;
  if (c <= (double)INT_MIN) return INT_MIN;
  return (int)c;
}

bool PolyRasterizer::GetRange(int& x1, int& x2) {
  while (current_active_index + 1 < (int)actives.size()) {
    const double left  = masters[actives[current_active_index]].cur_x;
    const double right = masters[actives[current_active_index + 1]].cur_x;
    current_active_index += 2;
    // A pair whose edges have crossed (an outline that cuts itself), or one
    // that carries no number at all, covers nothing.
    if (!(left < right)) continue;
    const int a = ceil_to_int(left);
    const int b = ceil_to_int(right);
    if (a < b) {
      x1 = a;
      x2 = b;
      return true;
    }
  }
  return false;
}
