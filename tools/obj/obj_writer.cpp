// obj_writer.cpp -- the object file writer.

#include "obj_writer.h"

#include <cstdio>

// Six significant digits with trailing zeros dropped: 2.50 becomes "2.5", while 1234567 is rounded
// to "1.23457e+06".
static std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", (double)v);
  return buf;
}

static void line(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

// The space goes before each value but the first, so no line ends in a blank; an empty list gives
// an empty string.
static std::string join(const std::vector<float>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ' ';
    s += num(v[i]);
  }
  return s;
}

std::string OBJW_Text(const OBJW_Object700& obj) {
  std::string out;
  line(out, "A");
  line(out, "700");
  line(out, "// object written by the content tools");
  line(out, obj.texture);
  for (const OBJW_Statement& st : obj.statements) {
    std::string head = st.keyword;
    // The default count of -1 writes nothing, but 0 is written. The count is not checked against
    // the points: the caller sets it, as fan_cap does, whose 10 points give "tri_fan 10".
    if (st.count >= 0) head += " " + std::to_string(st.count);
    if (!st.values.empty()) head += " " + join(st.values);
    line(out, head);
    for (const auto& p : st.points) line(out, join(p));
  }
  line(out, "end");
  return out;
}

std::string OBJW_Text(const OBJW_Object2& obj) {
  std::string out;
  line(out, "A");
  line(out, "2");
  line(out, obj.texture);
  for (const OBJW_Record2& r : obj.records) {
    std::string head = std::to_string(r.type);
    if (!r.header.empty()) head += " " + join(r.header);
    line(out, head);
    for (const auto& p : r.points) line(out, join(p));
  }
  // A record type of 99 closes the version 2 list, where version 700 has the word "end".
  line(out, "99");
  return out;
}

bool OBJW_WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps the CR LF pairs as they are; text mode on Windows would turn each into CR CR
  // LF.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the test so the file is closed even after a short write, and a failed
  // final flush also returns false.
  return std::fclose(f) == 0 && ok;
}

// Corners keep the order they are given in, so the winding is up to the caller.
OBJW_Statement OBJW_Quad(const char* keyword, const float xyzst[4][5]) {
  OBJW_Statement st;
  st.keyword = keyword;
  for (int i = 0; i < 4; ++i) st.points.push_back(std::vector<float>(xyzst[i], xyzst[i] + 5));
  return st;
}

OBJW_Statement OBJW_Light(float x, float y, float z, float r, float g, float b) {
  OBJW_Statement st;
  st.keyword = "light";
  st.points.push_back({x, y, z, r, g, b});
  return st;
}

std::vector<OBJW_Statement> OBJW_Box(float cx, float cz, float w, float h, float d) {
  const float                 x0 = cx - w * 0.5f, x1 = cx + w * 0.5f, z0 = cz - d * 0.5f, z1 = cz + d * 0.5f;
  std::vector<OBJW_Statement> out;
  const float                 faces[5][4][5] = {
                      {{x0, 0, z1, 0, 0}, {x1, 0, z1, 1, 0}, {x1, h, z1, 1, 1}, {x0, h, z1, 0, 1}},  // south
                      {{x1, 0, z0, 0, 0}, {x0, 0, z0, 1, 0}, {x0, h, z0, 1, 1}, {x1, h, z0, 0, 1}},  // north
                      {{x1, 0, z1, 0, 0}, {x1, 0, z0, 1, 0}, {x1, h, z0, 1, 1}, {x1, h, z1, 0, 1}},  // east
                      {{x0, 0, z0, 0, 0}, {x0, 0, z1, 1, 0}, {x0, h, z1, 1, 1}, {x0, h, z0, 0, 1}},  // west
                      {{x0, h, z1, 0, 0}, {x1, h, z1, 1, 0}, {x1, h, z0, 1, 1}, {x0, h, z0, 0, 1}},  // roof
  };
  // The corners above run counter-clockwise seen from outside: write them
  // in reverse.
  for (const auto& f : faces) {
    // Each corner moves with its own s and t, so the image is not mirrored. The south wall now
    // runs top left, top right, bottom right, bottom left.
    const float cw[4][5] = {{f[3][0], f[3][1], f[3][2], f[3][3], f[3][4]},
                            {f[2][0], f[2][1], f[2][2], f[2][3], f[2][4]},
                            {f[1][0], f[1][1], f[1][2], f[1][3], f[1][4]},
                            {f[0][0], f[0][1], f[0][2], f[0][3], f[0][4]}};
    out.push_back(OBJW_Quad("quad", cw));
  }
  return out;
}
