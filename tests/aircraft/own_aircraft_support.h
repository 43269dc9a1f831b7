// own_aircraft_support.h -- the project's own aircraft as the app folder holds them, and the check
// that every float of a loaded slot is finite; shared by the aircraft tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "support/test_support.h"

namespace own_aircraft {

struct Own {
  const char* key;   // the aircraft's rows in the panel table
  const char* path;  // below the app folder
};
inline const Own TRAINER  = {"trainer", "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf"};
inline const Own AIRLINER = {"airliner", "Aircraft/Heavy Metal/B747-400 United/United-Air.acf"};
// The trainer with the glass radio stack: the trainer's design, its own panel rows.
inline const Own GLASS    = {"trainer_glass", "Aircraft/General Aviation/Trainer Glass/Trainer Glass.acf"};
// The two designs of their own, and the three aircraft with panels of their own.
inline const Own BOTH[]   = {TRAINER, AIRLINER};
inline const Own OURS[]   = {TRAINER, AIRLINER, GLASS};
// The second aircraft of the tanker and carried-aircraft starts and the
// orbiter of the re-entry starts; they share the airliner's panel rows.
inline const Own TANKER  = {"airliner", "Aircraft/Heavy Metal/KC-10/KC-10.acf"};
inline const Own CARRIER = {"airliner", "Aircraft/Heavy Metal/B-52G NASA/B-52G NASA.acf"};
inline const Own ORBITER = {"airliner", "Aircraft/Space Ships/Space Shuttle/Shuttle Orbiter.acf"};
inline const Own ALL[]   = {TRAINER, AIRLINER, GLASS, TANKER, CARRIER, ORBITER};

// Offsets of every float32 of a record, from tools/veh_layout.txt.
inline std::map<std::string, std::vector<size_t>> float_offsets() {
  std::map<std::string, std::vector<size_t>> out;
  std::ifstream                              in(std::string(KAVREL_SOURCE_DIR) + "/tools/veh_layout.txt");
  std::string                                rec;
  for (std::string line; std::getline(in, line);) {
    std::istringstream       ls(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string t; ls >> t;) w.push_back(t);
    if (w.empty()) continue;
    if (w[0] == "record") {
      rec = w[1];
      continue;
    }
    if (w[2] != "float32") continue;
    size_t n = 1;
    for (size_t i = 3; i < w.size(); ++i) n *= std::stoul(w[i]);
    for (size_t i = 0; i < n; ++i) out[rec].push_back(std::stoul(w[0]) + 4 * i);
  }
  return out;
}

// The first non-finite float of a record, or "".
inline std::string bad_float(const void* rec, const std::vector<size_t>& offsets, const std::string& what) {
  for (size_t off : offsets) {
    float f;
    std::memcpy(&f, static_cast<const uint8_t*>(rec) + off, 4);
    if (!std::isfinite(f)) return what + " at offset " + std::to_string(off);
  }
  return "";
}

// The flight state has no layout table: a word is taken as a broken float when
// it reads as NaN or infinity and is no small integer (the flight state's
// counters and flags are small).
inline std::string bad_word(const void* rec, size_t size, const std::string& what) {
  for (size_t off = 0; off + 4 <= size; off += 4) {
    float   f;
    int32_t i;
    std::memcpy(&f, static_cast<const uint8_t*>(rec) + off, 4);
    std::memcpy(&i, static_cast<const uint8_t*>(rec) + off, 4);
    if (!std::isfinite(f) && (i > 1000000 || i < -1000000)) return what + " at offset " + std::to_string(off);
  }
  return "";
}

// The first float of veh[p] (by the layout table) or flt[p] that is not finite, named; "" when
// every one is.
inline std::string first_non_finite(int p) {
  static const auto floats = float_offsets();
  const veh_struct& v      = veh[p];
  std::string       bad = bad_float(static_cast<const veh_stored_struct*>(&v), floats.at("veh_stored_struct"), "veh");
  for (size_t i = 0; bad.empty() && i < v.engn.size(); ++i)
    bad = bad_float(&v.engn[i], floats.at("veh_engn_struct"), "engn " + std::to_string(i));
  for (size_t i = 0; bad.empty() && i < v.wing.size(); ++i)
    bad = bad_float(&v.wing[i], floats.at("veh_wing_struct"), "wing " + std::to_string(i));
  for (size_t i = 0; bad.empty() && i < v.part.size(); ++i)
    bad = bad_float(&v.part[i], floats.at("veh_part_struct"), "part " + std::to_string(i));
  for (size_t i = 0; bad.empty() && i < v.gear.size(); ++i)
    bad = bad_float(&v.gear[i], floats.at("veh_gear_struct"), "gear " + std::to_string(i));
  for (size_t i = 0; bad.empty() && i < v.door.size(); ++i)
    bad = bad_float(&v.door[i], floats.at("veh_door_struct"), "door " + std::to_string(i));
  const flt_struct& f = flt[p];
  if (bad.empty()) bad = bad_word(static_cast<const flt_data_struct*>(&f), sizeof(flt_data_struct), "flt");
  for (size_t i = 0; bad.empty() && i < f.engn.size(); ++i)
    bad = bad_word(&f.engn[i], sizeof f.engn[i], "flt engn " + std::to_string(i));
  for (size_t i = 0; bad.empty() && i < f.wing.size(); ++i)
    bad = bad_word(&f.wing[i], sizeof f.wing[i], "flt wing " + std::to_string(i));
  for (size_t i = 0; bad.empty() && i < f.gear.size(); ++i)
    bad = bad_word(&f.gear[i], sizeof f.gear[i], "flt gear " + std::to_string(i));
  return bad;
}

}  // namespace own_aircraft
