// fidelity_support.h -- what the fidelity cards share: the standard day, the
// loading of each aircraft, starts on the fixture airport XSEA (on its
// runway, or in the air by the custom start), the "Data.out" recording of a
// run and its rows.
// Runs: main thread of the test.
#pragma once

#include <string>
#include <vector>

#include "pilot.h"
#include "support/flight_harness.h"

namespace fidelity {

// The weight the trainer is flown at on the cards, and its fuel load when
// full.
constexpr float TRAINER_LB   = 2400.0f;
constexpr float FULL_FUEL_LB = 240.0f;

constexpr float FRAME_S = 1.0f / 60.0f;  // the frame period of every card
constexpr float FT_PER_M = 3.28084f;

// ISA (15 C, 29.92 in), clear weather in still air (set_clear_weather), the
// fixed frame period.
void standard_day(FlightHarness& h);

// Fuel and payload for a total weight of 'lb', spread over the design's
// tanks by their shares; 'fuel_lb' of it fuel (capped at the tanks).
void load_to(float lb, float fuel_lb);

// The custom start of command 1200 over XSEA at 'alt_ft', heading 090,
// 'kts' true airspeed, throttle 'power'. Checks that the start kept the
// clear day.
void air_start(FlightHarness& h, float alt_ft, float kts, float power);

// The "Data.out" file of the app folder copy: the groups chosen for it are
// recorded each 0.1 s while the aircraft flies. Groups are written in
// ascending order, each with the cells it has a value for.
class DataFile {
 public:
  // 'groups' (ascending) and, for each, the cells (1 to 8) that hold a value
  // on the aircraft flown, as the table gives them.
  struct Group {
    int              group;
    std::vector<int> cells;
  };
  explicit DataFile(std::vector<Group> groups);
  ~DataFile();
  // Chooses the groups and opens the file; before the flight start, which
  // writes the header.
  void open();
  // Closes the file and reads its rows back. False when a row's width is
  // not the layout's.
  bool read_back(std::string* why);

  size_t rows() const { return rows_.size(); }
  float  value(size_t row, int group, int cell) const;
  // The first row at or after time t (group 1.1), or rows() when none.
  size_t row_at(float t) const;

 private:
  std::vector<Group>              groups_;
  std::vector<std::vector<float>> rows_;
  std::string                     path_;
};

}  // namespace fidelity
