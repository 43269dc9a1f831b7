// hl_catalogue.h -- the instrument catalogue: for every instrument type 0 to
// 688 the path of its base image, its help (hover) text and whether it
// needs electrical power.
// Runs: built before the entry point, read-only afterwards, any thread may
// read it. Panel slots name their instrument by type; -1 marks an empty
// slot, so callers test for -1 before indexing.
#pragma once

#include <cstdint>
#include <string>

constexpr int INS_TYPE_COUNT = 689;

// Path of each type's base image, with ':' between folders, starting
// "cockpit:" and ending ".png". No two types share a path.
extern std::string ins_path[INS_TYPE_COUNT];
// Help text shown when the mouse rests on the instrument: a title sentence
// naming it, then how it is used. Empty for the eight decorative types
// (57, 131, 132, 626 to 629, 653).
extern std::string ins_descrip[INS_TYPE_COUNT];
// 1 when the instrument needs electrical power: the panel pass then asks
// the electrical system for its bus; 0 for switches, knobs, levers, handles,
// trim wheels, clocks, consoles and self-powered gauges.
extern uint8_t ins_powr[INS_TYPE_COUNT];

// The catalogue as constant data, one row per type, from which the global
// construction fills the three tables above.
struct ins_catalogue_row {
  const char* path;
  uint8_t     powr;
  const char* descrip;
};
extern const ins_catalogue_row ins_catalogue_rows[INS_TYPE_COUNT];
