// ksbd.h -- the program's start airport, KSBD: the one place its published
// facts are written. The planet data generator writes it into "apt.dat"
// from these values, the demo area's generator centres its terrain on it,
// and the flight start's tests build their airport from them.
#pragma once

namespace ksbd {

// Published runway and field data of San Bernardino International: runway
// 06/24, 10,000 x 200 ft, true heading 070.4 (250.4 for runway 24), the two
// thresholds below, field elevation 1,159 ft.
inline constexpr char   id[]      = "KSBD";
inline constexpr char   name[]    = "San Bernardino Intl";
inline constexpr double thr06_lat = 34.090801;    // degrees north, runway 06 threshold
inline constexpr double thr06_lon = -117.250000;  // degrees (west negative)
inline constexpr double thr24_lat = 34.099998;    // runway 24 threshold
inline constexpr double thr24_lon = -117.219002;
// The runway's centre, where the airport file places a runway: the middle of
// its two thresholds (34.0953995 N, 117.234501 W), to the millionth of a
// degree the airport file holds (11 cm), so that the file and the program
// hold the same point.
inline constexpr double lat         = 34.095400;   // degrees north
inline constexpr double lon         = -117.234501;  // degrees (west negative)
static_assert(lat - 0.5 * (thr06_lat + thr24_lat) <= 0.5e-6 && 0.5 * (thr06_lat + thr24_lat) - lat <= 0.5e-6,
              "KSBD: the centre's latitude is the thresholds' middle");
static_assert(lon - 0.5 * (thr06_lon + thr24_lon) <= 0.5e-6 && 0.5 * (thr06_lon + thr24_lon) - lon <= 0.5e-6,
              "KSBD: the centre's longitude is the thresholds' middle");
inline constexpr int    elev_ft     = 1159;
inline constexpr char   rwy_num[]   = "06x";      // 06/24, no side letter
inline constexpr double rwy_psi     = 70.4;       // degrees true, runway 06
inline constexpr int    rwy_len_ft  = 10000;      // 3,048 m
inline constexpr int    rwy_wid_ft  = 200;        // 61 m
inline constexpr int    rwy_i_code  = 358358;     // indicator 2, runway lights 4, approach 7, both ends
inline constexpr int    rwy_surface = 1;          // asphalt
inline constexpr double rwy_slope   = 300.0300;   // decision height 20 encoded with the glide slope

}  // namespace ksbd
