// ksbd.h -- the built-in start airport: one paved runway, the values the
// program's least airport load and the planet-data generator both take.
// Runs: anywhere (constants only).
#pragma once

namespace ksbd {

inline constexpr char   kId[]        = "KSBD";
inline constexpr double kLat         = 34.0954;    // degrees north, the runway's centre
inline constexpr double kLon         = -117.2350;  // degrees (west negative)
inline constexpr float  kEleFt       = 1159.0f;    // field elevation, ft
inline constexpr float  kEleMtrs     = 353.26f;    // the same in metres
inline constexpr char   kRwyNum[]    = "06x";      // designator 06/24 as stored (no side letter)
inline constexpr float  kRwyLenFt    = 10000.0f;
inline constexpr float  kRwyWidthFt  = 200.0f;
inline constexpr float  kRwyLenMtrs  = 3048.0f;
inline constexpr float  kRwyWidMtrs  = 61.0f;
inline constexpr float  kRwyPsiTrue  = 60.0f;      // degrees true, the "06" end's heading
inline constexpr int    kRegLatSou   = 33;         // the scenery region's south-west corner
inline constexpr int    kRegLonWes   = -119;

}  // namespace ksbd
