// wpn_test_support.h -- weapon files made from records set up in code, for the weapon tests and
// the load sequence's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "aircraft/IO_WPN.h"
#include "core/acf_body.h"
#include "core/hl_text.h"
#include "core/hl_types.h"

namespace wpn_test {

constexpr size_t AFL_AT = 224;  // mis_afl in both records

inline std::string header(char order, int32_t version) {
  std::string f(5, '\0');
  f[0] = order;
  for (int b = 0; b < 4; ++b) f[1 + b] = (char)((uint32_t)version >> (8 * b));
  return f;
}

// A current weapon file ('i', version 800) of record w.
inline std::string file_800(const wpn_struct& w) {
  std::vector<uint8_t> rec;
  WPNB_write(w, rec);
  return header('i', 800) + std::string(rec.begin(), rec.end());
}

// A version-1 file of the older record o.
inline std::string file_001(const OLD_wpn_struct& o) {
  return header('i', 1) + std::string(reinterpret_cast<const char*>(&o), sizeof o);
}

// The big-endian twin of an 'i' file: every word reversed but the fin airfoil names, whose bytes a
// big-endian machine stores in reading order.
inline std::string twin(const std::string& le) {
  std::string f = le;
  f[0]          = 'a';
  std::swap(f[1], f[4]);
  std::swap(f[2], f[3]);
  auto rev = [&](size_t at, size_t n) {
    for (size_t i = at; i + 4 <= at + n; i += 4) {
      std::swap(f[5 + i], f[5 + i + 3]);
      std::swap(f[5 + i + 1], f[5 + i + 2]);
    }
  };
  rev(0, f.size() - 5);
  rev(AFL_AT, 160);
  return f;
}

// A missile of the user's kind: a box body 1 ft wide, 1 ft high, 10 ft long (12 stations, 8 ring
// points, first half described), centre of gravity 5 ft aft of its nose, in the file's units.
inline wpn_struct missile(int type = 5) {
  wpn_struct w;
  std::memset(&w, 0, sizeof w);
  w.type                  = type;
  w.free_flyer            = 7;
  w.action_mode           = 9;
  w.cgY                   = 1.0f;
  w.cgZ                   = 5.0f;
  w.las_range             = 1000.0f;
  w.conv_range            = 2000.0f;
  w.bul_muzzle_speed      = 1000.0f;
  w.bul_area              = 144.0f;
  w.added_mass            = 100.0f;
  w.total_weapon_mass_max = 200.0f;
  w.fuel_warhead_mass_max = 50.0f;
  w.total_weapon_mass_now = 1.0f;
  w.mis_drag_chute_S      = 10.0f;
  w.mis_thrust[0]         = 1000.0f;
  w.mis_fin_z[0]          = 9.0f;
  w.mis_fin_cr[0]         = 1.0f;
  TEXT_copy(w.mis_afl[0], "NACA 0009");
  w.part.part_x = 2.0f;
  w.part.part_y = 3.0f;
  w.part.part_z = 4.0f;
  w.part.s_dim  = 12;
  w.part.r_dim  = 8;
  // Ring points 0..3 down the right side of a 1 ft square: top, upper corner, lower corner, bottom.
  const float ring[4][2] = {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}};
  for (int s = 0; s < 12; ++s)
    for (int r = 0; r < 4; ++r) {
      w.part.geo_xyz[s][r][0] = ring[r][0];
      w.part.geo_xyz[s][r][1] = ring[r][1] + 1.0f;
      w.part.geo_xyz[s][r][2] = 10.0f * s / 11.0f;
    }
  return w;
}

}  // namespace wpn_test
