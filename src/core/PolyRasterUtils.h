// PolyRasterUtils.h -- scanline rasterizer: walks one or more polygons,
// given as one set of edges, scanline by scanline and hands out the runs of
// whole-number x that lie inside (even-odd, so holes stay out).
// Runs: at scenery load (the forest builder lays trees on its runs);
// touches no global record.
//
// Use:
//   PolyRasterizer r;
//   r.masters.push_back({x_lo, y_lo, x_hi, y_hi, 0});  // lower end first
//   ...                                                // (leave out edges with y_lo == y_hi)
//   r.SortMasters();
//   r.StartScanline(y0);
//   loop: while (r.GetRange(x1, x2)) use x1 .. x2 - 1;
//         r.AdvanceScanline(next y);
//   done when the scanline lies beyond every edge, or when
//   unused_master_index == masters.size() and actives is empty.
// A rasterizer is built for one scan and thrown away.
#pragma once

#include <cstdint>
#include <vector>

// One edge; (x1, y1) is the end with the smaller y.
struct PolyRasterSeg_t {
  double x1, y1;
  double x2, y2;
  double cur_x;  // where the edge crosses the current scanline

  // Edges are ordered by y1 alone.
  bool operator<(const PolyRasterSeg_t& o) const { return y1 < o.y1; }
};

struct PolyRasterizer {
  std::vector<PolyRasterSeg_t> masters;              // every edge, filled by the caller
  std::vector<uint32_t>        actives;              // edges crossing the scanline, by cur_x
  int                          unused_master_index;  // first edge of masters not yet active
  double                       current_scan_y;
  int                          current_active_index;  // where GetRange takes its next pair

  PolyRasterizer() : unused_master_index(0), current_scan_y(0.0), current_active_index(0) {}

  // Sorts the edges by y1 and resets the scan.
  void SortMasters();
  // Starts at scanline y.
  void StartScanline(double y);
  // Moves on to scanline y, above the current one.
  void AdvanceScanline(double y);
  // The next run of the current scanline: the whole numbers x1 .. x2 - 1,
  // that is every x with left <= x < right. False when none is left. A
  // pair covering no whole number is passed over.
  bool GetRange(int& x1, int& x2);

  // The steps the two scanline calls are made of.
  void InsertNewMasters();
  void CleanupFinishedMasters();
  void RecalcActiveCurX();
};
