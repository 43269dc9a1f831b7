// ksbd.h -- the program's start airport, KSBD: the one place its published
// facts are written. The planet data generator writes it into "apt.dat"
// from these values, and the flight start's tests build their airport from
// them.
#pragma once

namespace ksbd {

inline constexpr char   id[]        = "KSBD";
inline constexpr char   name[]      = "San Bernardino Intl";
inline constexpr double lat         = 34.0954;    // degrees north, runway 06/24 centre
inline constexpr double lon         = -117.2350;  // degrees (west negative)
inline constexpr int    elev_ft     = 1159;
inline constexpr char   rwy_num[]   = "06x";      // 06/24, no side letter
inline constexpr double rwy_psi     = 60.0;       // degrees true
inline constexpr int    rwy_len_ft  = 10000;      // 3,048 m
inline constexpr int    rwy_wid_ft  = 200;        // 61 m
inline constexpr int    rwy_i_code  = 358358;     // indicator 2, runway lights 4, approach 7, both ends
inline constexpr int    rwy_surface = 1;          // asphalt
inline constexpr double rwy_slope   = 300.0300;   // decision height 20 encoded with the glide slope

}  // namespace ksbd
