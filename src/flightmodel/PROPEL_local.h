// PROPEL_local.h -- what the propulsion files share among themselves: the
// signed square root, the first-order lag of the sub-step, failure tests and the
// random ratio.
// Runs: main thread.
#pragma once

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "platform/sys_platform.h"

namespace propel {

// Failure ids.
constexpr int FAIL_TAIL_ROTOR  = 358;
constexpr int FAIL_ELEC_1      = 372;
constexpr int FAIL_ENGINE      = 376;  // + engine, for each of these
constexpr int FAIL_FIRE        = 384;
constexpr int FAIL_PROP_SHAFT  = 392;
constexpr int FAIL_SEIZED      = 400;
constexpr int FAIL_SEPARATION  = 416;
constexpr int FAIL_OIL_PUMP    = 424;
constexpr int FAIL_FUEL_PUMP   = 432;
constexpr int FAIL_LOW_BATTERY = 440;
constexpr int FAIL_RUNAWAY_ITT = 464;
constexpr int FAIL_COMPRESSOR  = 472;
constexpr int FAIL_FUEL_FLOW   = 480;


// sign(x) sqrt|x|, 0 for x = 0 (xpow is the signed power of core).
inline float xsqrt(float x) { return xpow(x, 0.5f); }

// value lagged toward target with time constant tau (s) over one sub-step.
inline float lag(float value, float target, float tau) {
  const float k = mnw.prd_FM / tau;
  return target * k + value * (1.0f - k);
}

// A ratio 0 to 1 from the runtime's generator.
inline float rnd() { return (float)SYS_rand() / (float)SYS_RAND_MAX; }

// A value within -m..m moved out to -m (negative) or m (0 and positive).
inline float away_from_zero(float x, float m) {
  if (x <= m && x >= -m) return x < 0.0f ? -m : m;
  return x;
}

}  // namespace propel
