// data_out_reader.h -- reads "Data.out" back by its header: the last
// recording (an empty line, a header line of 16-character cells
// "  first,second | ", then rows of 16-character numbers), its columns
// named "first,second" with the underscores of the blanks taken out.
#pragma once

#include <string>
#include <vector>

struct DataOutRecording {
  std::vector<std::string>         names;  // "first,second" of each column
  std::vector<std::vector<double>> rows;   // whole rows only
  // Index of the first column of that name, -1 when none.
  int column(const std::string& name) const;
  // The value of a named column in a row; throws std::out_of_range when
  // either is missing.
  double at(size_t row, const std::string& name) const;
};

// The last recording of the text of a "Data.out"; empty when it has none.
DataOutRecording data_out_last_recording(const std::string& text);
