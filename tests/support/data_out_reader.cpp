// data_out_reader.cpp -- "Data.out" read back by its header (tests only).

#include "support/data_out_reader.h"

#include <sstream>
#include <stdexcept>

// Reads the last recording in the text into column names and rows of numbers. The text is split
// into lines, the last block after a blank line is cut into fixed-width cells, and values are then
// looked up by row and column name.
int DataOutRecording::column(const std::string& name) const {
  for (size_t i = 0; i < names.size(); i++)
    if (names[i] == name) return (int)i;
  return -1;
}

double DataOutRecording::at(size_t row, const std::string& name) const {
  const int c = column(name);
  if (c < 0) throw std::out_of_range("no column " + name);
  return rows.at(row).at((size_t)c);
}

// Each cell takes 16 characters, the last 3 dropped; a shorter tail is ignored, so 40 characters
// give two cells.
static std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  for (size_t at = 0; at + 16 <= line.size(); at += 16) cells.push_back(line.substr(at, 13));
  return cells;
}

static std::string trimmed(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

DataOutRecording data_out_last_recording(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream        ss(text);
  for (std::string l; std::getline(ss, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  DataOutRecording r;
  size_t           start = 0;
  bool             found = false;
  // Later matches overwrite start, so the last block wins; one with no blank line before it is not
  // found.
  for (size_t i = 0; i + 1 < lines.size(); i++)
    if (lines[i].empty() && !lines[i + 1].empty()) start = i + 1, found = true;
  if (!found) return r;
  for (std::string c : cells_of(lines[start])) {
    // Padding underscores become spaces so trimming removes them: "_Vind,_kias__" gives
    // "Vind,kias".
    for (char& ch : c)
      if (ch == '_') ch = ' ';
    const size_t comma = c.find(',');
    if (comma == std::string::npos) return DataOutRecording{};
    r.names.push_back(trimmed(c.substr(0, comma)) + "," + trimmed(c.substr(comma + 1)));
  }
  for (size_t i = start + 1; i < lines.size() && !lines[i].empty(); i++) {
    std::vector<double> row;
    try {
      for (const std::string& c : cells_of(lines[i])) row.push_back(std::stod(c));
    } catch (const std::exception&) {
      continue;  // a row cut short by the end of the program
    }
    // Keeps every row as long as names, so a column index fits any row.
    if (row.size() == r.names.size()) r.rows.push_back(row);
  }
  return r;
}
