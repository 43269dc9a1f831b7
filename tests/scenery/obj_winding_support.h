// obj_winding_support.h -- which way round a loaded object's faces run: the
// program draws faces wound clockwise on the screen as front faces and culls
// the others, so every face of a solid must be clockwise seen from outside.
// The faces are taken from the model's records as the reader made them.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "scenery/IO_OBJ.h"

struct ObjFace {
  std::vector<std::array<float, 3>> p;   // corners in drawing order
  std::vector<std::array<float, 2>> st;  // their texture coordinates
};

// The faces of one level's records: triangles and quads (joined runs split
// again), polygons, strips and fans cut into their triangles as OpenGL
// draws them, each triangle of a strip taken in the order that keeps its
// winding.
inline std::vector<ObjFace> obj_faces(const std::vector<vec_act_struct>& records) {
  std::vector<ObjFace>               out;
  int                                prim = 0;
  std::vector<std::array<float, 3>> v;
  std::vector<std::array<float, 2>> t;
  auto face = [&](std::initializer_list<size_t> k) {
    ObjFace f;
    for (size_t i : k) f.p.push_back(v[i]), f.st.push_back(t[i]);
    out.push_back(f);
  };
  auto flush = [&] {
    auto tri = [&](size_t a, size_t b, size_t c) { face({a, b, c}); };
    switch (prim) {
      case 3:
        for (size_t i = 0; i + 2 < v.size(); i += 3) tri(i, i + 1, i + 2);
        break;
      case 4:
      case 5:
      case 7:
        for (size_t i = 0; i + 3 < v.size(); i += 4) face({i, i + 1, i + 2, i + 3});
        break;
      case 8:
        if (v.size() >= 3) out.push_back({v, t});
        break;
      case 9:  // quad strip: pairs 0 1, 2 3 make the quad 0 1 3 2
        for (size_t i = 0; i + 3 < v.size(); i += 2) face({i, i + 1, i + 3, i + 2});
        break;
      case 10:
        for (size_t i = 0; i + 2 < v.size(); ++i) i % 2 ? tri(i + 1, i, i + 2) : tri(i, i + 1, i + 2);
        break;
      case 11:
        for (size_t i = 1; i + 1 < v.size(); ++i) tri(0, i, i + 1);
        break;
      default:
        break;
    }
    prim = 0;
    v.clear();
    t.clear();
  };
  for (const vec_act_struct& r : records) {
    if (r.act == 3 || r.act == 4 || r.act == 5 || (r.act >= 7 && r.act <= 11)) {
      flush();
      prim = r.act;
    } else if (r.act == 15 && prim) {
      v.push_back({r.dat[0], r.dat[1], r.dat[2]});
      t.push_back({r.dat[3], r.dat[4]});
    } else if (r.act == 18 || r.act == 19) {
      flush();
    }
  }
  flush();
  return out;
}

// The faces of a level that run counter-clockwise seen from outside. The
// faces are grouped into solids by the corners they share exactly (a box,
// a tube, a sign's body); the solids the objects are built of are convex,
// so outside is away from the solid's centre. A lone face is judged from
// the centre of the whole level. 'first' names the first such face.
inline int obj_faces_wound_inward(const std::vector<vec_act_struct>& records, std::string* first = nullptr) {
  const std::vector<ObjFace> faces = obj_faces(records);
  // Solids: faces joined through shared corners (union-find).
  std::vector<size_t> parent(faces.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::map<std::array<float, 3>, size_t> owner;
  for (size_t f = 0; f < faces.size(); ++f)
    for (const auto& c : faces[f].p) {
      auto it = owner.find(c);
      if (it == owner.end())
        owner[c] = f;
      else
        parent[find(f)] = find(it->second);
    }
  std::map<size_t, std::array<double, 4>> centre;  // solid -> sum x, y, z, count
  std::array<double, 4>                   all{};
  std::map<size_t, int>                   count;
  for (size_t f = 0; f < faces.size(); ++f) {
    ++count[find(f)];
    for (const auto& c : faces[f].p) {
      auto& s = centre[find(f)];
      for (int k = 0; k < 3; ++k) s[(size_t)k] += c[(size_t)k], all[(size_t)k] += c[(size_t)k];
      s[3] += 1, all[3] += 1;
    }
  }
  int bad = 0;
  for (size_t f = 0; f < faces.size(); ++f) {
    const auto& p = faces[f].p;
    // Newell's normal: for corners counter-clockwise seen from a side, it
    // points toward that side.
    double n[3] = {0, 0, 0}, m[3] = {0, 0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      n[0] += ((double)a[1] - b[1]) * ((double)a[2] + b[2]);
      n[1] += ((double)a[2] - b[2]) * ((double)a[0] + b[0]);
      n[2] += ((double)a[0] - b[0]) * ((double)a[1] + b[1]);
      for (int k = 0; k < 3; ++k) m[k] += a[(size_t)k] / (double)p.size();
    }
    const auto& s   = count[find(f)] > 1 ? centre[find(f)] : all;
    double      dot = 0;
    for (int k = 0; k < 3; ++k) dot += n[k] * (m[k] - s[(size_t)k] / s[3]);
    if (dot > 0) {  // counter-clockwise seen from the outside
      if (first && bad == 0)
        *first = "face " + std::to_string(f) + " at " + std::to_string(m[0]) + " " + std::to_string(m[1]) + " " +
                 std::to_string(m[2]);
      ++bad;
    }
  }
  return bad;
}
