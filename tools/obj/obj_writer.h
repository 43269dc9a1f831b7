// obj_writer.h -- writes object files: version 700 (keyword statements) and
// version 2 (numbered records), CR LF line ends. Used by the content
// generators, the tests, the fuzz targets and the benchmarks; nothing here
// reads an object back.
#pragma once

#include <string>
#include <vector>

// One version-700 statement: its keyword, a count when the keyword takes one
// (count >= 0 writes it after the keyword), the values on the keyword's line
// (smoke, colours, shininess, offset, level of detail) and its points, one
// line each (x y z s t, or x y z r g b for lights and lines).
struct OBJW_Statement {
  std::string                     keyword;
  int                             count = -1;
  std::vector<float>              values;
  std::vector<std::vector<float>> points;
};

// A whole version-700 object: "A", "700", a comment line, the texture line,
// the statements, "end".
struct OBJW_Object700 {
  std::string                 texture;  // base name, no extension
  std::vector<OBJW_Statement> statements;
};

// One version-2 record: its type number, its header values and its points'
// values, one line per point (or per pair of a quad strip).
struct OBJW_Record2 {
  int                             type = 4;
  std::vector<float>              header;
  std::vector<std::vector<float>> points;
};

struct OBJW_Object2 {
  std::string               texture;
  std::vector<OBJW_Record2> records;
};

std::string OBJW_Text(const OBJW_Object700& obj);
std::string OBJW_Text(const OBJW_Object2& obj);

// Writes the text to 'path' (a system path), replacing any file there.
// False when it cannot be written.
bool OBJW_WriteText(const std::string& path, const std::string& text);

// Shorthands for the common statements.
OBJW_Statement OBJW_Quad(const char* keyword, const float xyzst[4][5]);
// A light point; r, g, b in the file's tenths (10 is full, 99 pulsing red,
// negative flashing): the reader divides them by 10.
OBJW_Statement OBJW_Light(float x, float y, float z, float r, float g, float b);
// An axis-aligned box of four walls and a roof, centred on x, z, standing
// on y 0, textured over the whole image. Every face is wound clockwise seen
// from outside: the program draws clockwise faces as front faces and culls
// the others, and a hard roof is felt only when wound clockwise from above.
std::vector<OBJW_Statement> OBJW_Box(float cx, float cz, float w, float h, float d);
