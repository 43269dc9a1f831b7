// dsf_test_support.h -- a recording callback table for DSFReadMem and small
// tile fixtures made with the DSF writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DSFWriter.h"
#include "scenery/DSFLib.h"
#include "support/test_support.h"

// Every callback as one line of text, coordinates printed with %.17g so
// that exact values compare exactly; 'values' keeps the coordinates too.
struct DSFRecorder {
  std::vector<std::string>         events;
  std::vector<std::vector<double>> values;  // per coordinate callback
  bool                             cancel_after_pass0 = false;
  int                              depth              = 0;  // of the open patch or polygon

  void add(const std::string& e) { events.push_back(e); }
  void add(const char* what, const double* c, int n) {
    std::string s = what;
    values.emplace_back(c, c + n);
    char buf[40];
    for (int i = 0; i < n; ++i) {
      std::snprintf(buf, sizeof buf, " %.17g", c[i]);
      s += buf;
    }
    events.push_back(s);
  }
  // Events that start with 'prefix'.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& e : events) n += e.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};

inline std::string dsf_num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline const DSFCallbacks_t& dsf_callbacks() {
#define R (*(DSFRecorder*)ref)
  static const DSFCallbacks_t cb = {
      [](int pass, void* ref) {
        R.add("pass " + std::to_string(pass));
        return !(R.cancel_after_pass0 && pass == 0);
      },
      [](const char* s, void* ref) { R.add(std::string("terrain ") + s); },
      [](const char* s, void* ref) { R.add(std::string("object ") + s); },
      [](const char* s, void* ref) { R.add(std::string("polygon ") + s); },
      [](const char* s, void* ref) { R.add(std::string("network ") + s); },
      [](const char* n, const char* v, void* ref) { R.add(std::string("prop ") + n + "=" + v); },
      [](uint32_t t, double nr, double fr, uint8_t f, int d, void* ref) {
        R.depth = d;
        R.add("patch " + std::to_string(t) + " " + dsf_num(nr) + " " + dsf_num(fr) + " " + std::to_string(f) + " " +
              std::to_string(d));
      },
      [](int type, void* ref) { R.add("prim " + std::to_string(type)); },
      [](const double* c, void* ref) { R.add("vtx", c, R.depth); },
      [](void* ref) { R.add("endprim"); },
      [](void* ref) { R.add("endpatch"); },
      [](uint32_t def, const double* c, double rot, void* ref) {
        const double v[3] = {c[0], c[1], rot};
        R.add(("obj " + std::to_string(def)).c_str(), v, 3);
      },
      [](uint32_t def, uint32_t sub, uint32_t node, const double* c, bool curved, void* ref) {
        R.add(("seg " + std::to_string(def) + " " + std::to_string(sub) + " " + std::to_string(node) +
               (curved ? " curved" : ""))
                  .c_str(),
              c, 6);
      },
      [](const double* c, bool curved, void* ref) { R.add(curved ? "shape curved" : "shape", c, 6); },
      [](uint32_t node, const double* c, bool curved, void* ref) {
        R.add(("endseg " + std::to_string(node) + (curved ? " curved" : "")).c_str(), c, 6);
      },
      [](uint32_t def, uint16_t param, int d, void* ref) {
        R.depth = d;
        R.add("poly " + std::to_string(def) + " " + std::to_string(param) + " " + std::to_string(d));
      },
      [](void* ref) { R.add("wind"); },
      [](const double* c, void* ref) { R.add("pt", c, R.depth); },
      [](void* ref) { R.add("endwind"); },
      [](void* ref) { R.add("endpoly"); },
  };
#undef R
  return cb;
}

// Reads a tile into a recorder; the standard output goes to *out.
inline int dsf_read(const std::string& tile, const int* passes, DSFRecorder& rec, std::string* out = nullptr) {
  CapturedOutput capture;
  const int r = DSFReadMem((const unsigned char*)tile.data(), (const unsigned char*)tile.data() + tile.size(),
                           &dsf_callbacks(), passes, &rec);
  const std::string printed = capture.text();
  if (out) *out = printed;
  return r;
}

// A pool whose planes store their values as raw integers (scale 0), so that
// a point's values come back exactly. 'values' is points x planes.
inline DSFW_Pool dsf_exact_pool(int planes, const std::vector<double>& values) {
  DSFW_Pool p;
  p.planes = planes;
  p.values = values;
  for (int k = 0; k < planes; ++k) p.plane(k).force_scale = true;
  return p;
}

// A pool of n points whose plane k of point i is 100 * i + k (exact).
inline DSFW_Pool dsf_counting_pool(int planes, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < planes; ++k) v.push_back(100.0 * i + k);
  return dsf_exact_pool(planes, v);
}

// The values of point i of a counting pool, as the recorder prints them.
inline std::string dsf_counting_point(int i, int planes) {
  std::string s;
  for (int k = 0; k < planes; ++k) s += " " + dsf_num(100.0 * i + k);
  return s;
}

// A patch of the tile's first terrain over the whole degree from (west,
// south): n x n cells at 'elev' metres, two triangles a cell, clockwise seen
// from above.
inline void dsf_flat_grid_patch(DSFW_Builder& b, int west, int south, int n, double elev) {
  std::vector<double>   pts;
  std::vector<uint32_t> tris;
  for (int j = 0; j <= n; j++)
    for (int i = 0; i <= n; i++) {
      const double v[5] = {west + (double)i / n, south + (double)j / n, elev, 0, 0};
      pts.insert(pts.end(), v, v + 5);
    }
  for (uint32_t j = 0; j < (uint32_t)n; j++)
    for (uint32_t i = 0; i < (uint32_t)n; i++) {
      const uint32_t a = j * (n + 1) + i, c = a + n + 1;
      tris.insert(tris.end(), {a, c + 1, a + 1, a, c, c + 1});
    }
  b.Patch(0, 1, 0, -1, 5, pts, tris);
}
