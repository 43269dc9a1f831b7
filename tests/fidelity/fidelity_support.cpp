// fidelity_support.cpp -- the fidelity cards' shared setup (see
// fidelity_support.h).

#include "fidelity_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/hl_types.h"
#include "screens/hl_dataout.h"
#include "support/clear_weather.h"

namespace fidelity {

// Pilot takes frame_s as its time step and to turn seconds into frame counts, so call this before
// flying.
void standard_day(FlightHarness& h) {
  con.sl_T_cel = 15.0f;
  con.sl_P_pas = 101325.0f;
  h.frame_s    = FRAME_S;
  set_clear_weather();
}

// Payload is whatever the empty weight and fuel leave of 'lb', floored at zero, so a 'lb' below
// those two gives an aircraft heavier than asked.
void load_to(float lb, float fuel_lb) {
  const veh_struct& v   = veh[0];
  flt_struct&       f   = flt[0];
  const float       kg  = 1.0f / con.kgstolbs;
  const float       cap = v.m_fuel_tot * con.kgstolbs;
  fuel_lb               = std::min(fuel_lb, cap);
  const int tanks       = std::max(1, std::min(v.num_tanks, 3));
  float     shares      = 0.0f;
  // Dividing by this sum keeps the total at fuel_lb even when the used ratios don't add up to 1:
  // 0.5 and 0.3 put 0.625 and 0.375 of the fuel in two tanks.
  for (int t = 0; t < tanks; t++) shares += v.tank_rat[t];
  for (int t = 0; t < 3; t++)
    f.m_fuel[t] = t < tanks && shares > 0.0f ? fuel_lb * kg * v.tank_rat[t] / shares : 0.0f;
  f.m_fixed = std::max(0.0f, (lb - fuel_lb) * kg - v.m_empty);
}

void air_start(FlightHarness& h, float alt_ft, float kts, float power) {
  const least_apt_record r = xsea_record();
  stg.cus_lat              = (float)r.lat;
  stg.cus_lon              = (float)r.lon;
  stg.cus_alt_mtrs         = alt_ft / FT_PER_M;
  stg.cus_psi_true         = 90.0f;
  stg.cus_v_msc            = kts / con.msctokts;
  stg.cus_pwr              = power;
  h.start_at_xsea(1200, 0);
  EXPECT_EQ(clear_weather_fault(), "") << "the flight start kept the clear day";
}

DataFile::DataFile(std::vector<Group> groups) : groups_(std::move(groups)) {}

// Bdisk outlives this object, so the choice is cleared here too, for a test that ends before
// read_back.
DataFile::~DataFile() {
  if (dat.is_open()) dat.close();
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
}

void DataFile::open() {
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
  for (const Group& g : groups_) mnw.Bdisk[g.group] = 1;
  path_ = app_path + "Data.out";
  dat.open(path_, false);
}

// On false, rows_ keeps the rows that came before the bad one.
bool DataFile::read_back(std::string* why) {
  dat.close();
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
  size_t width = 0;
  for (const Group& g : groups_) width += g.cells.size();
  std::ifstream in(path_);
  std::string   line;
  rows_.clear();
  while (std::getline(in, line)) {
    // Rows hold numbers between bars; the blank and header lines hold none.
    std::vector<float> row;
    std::stringstream  ss(line);
    std::string        cell;
    while (std::getline(ss, cell, '|')) {
      char*       end = nullptr;
      const float x   = std::strtof(cell.c_str(), &end);
      // strtof leaves end at the cell's start when it finds no number, which drops blank pieces
      // around the bars.
      if (end != cell.c_str()) row.push_back(x);
    }
    if (row.empty()) continue;
    if (row.size() != width) {
      if (why) *why = "a row of " + std::to_string(row.size()) + " cells, not " + std::to_string(width);
      return false;
    }
    rows_.push_back(std::move(row));
  }
  return true;
}

// Columns follow the order of groups_: with group 1 holding cells 1 and 2, and group 3 cell 1,
// value(row, 3, 1) reads column 2. 'row' must be below rows().
float DataFile::value(size_t row, int group, int cell) const {
  size_t col = 0;
  for (const Group& g : groups_) {
    for (int c : g.cells) {
      if (g.group == group && c == cell) return rows_[row][col];
      col++;
    }
  }
  std::fprintf(stderr, "group %d cell %d is not recorded\n", group, cell);
  std::abort();
}

// Group 1 cell 1 must be among the recorded cells, or value aborts.
size_t DataFile::row_at(float t) const {
  for (size_t r = 0; r < rows_.size(); r++)
    if (value(r, dg::TIME, 1) >= t) return r;
  return rows_.size();
}

}  // namespace fidelity
