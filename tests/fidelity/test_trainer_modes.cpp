// The light trainer's dynamic modes, flown and read from the data groups
// only (2,400 lb, ISA, 3,000 ft, trimmed level by the pilot, then the
// controls moved and held as a controller would): the phugoid after a 10-kt
// pull-up, the short period after an elevator doublet, the Dutch roll after
// a rudder doublet, the roll mode and the
// time to 30 deg of bank with full aileron from wings level at 65 KIAS.
// Period and damping come from the successive extremes of the free motion:
// the log decrement over half cycles, zeta = d / sqrt(4 pi^2 + d^2) per
// cycle. The table goes to the test log.
//
// Bands (level 1 handling qualities of a light aircraft, class I):
// phugoid period 20-45 s with a damping ratio of 0.04 or more; short
// period damping ratio 0.35-1.3; Dutch roll
// damping ratio 0.08 or more with zeta omega_n 0.15 rad/s or more; roll-
// mode time constant 1.4 s at most; 30 deg of bank within 1.3 s.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/hl_types.h"
#include "fidelity_support.h"
#include "pilot.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

using namespace fidelity;


// Level at 'kias', 3,000 ft: the pitch loop holds the airspeed and the
// throttle follows the climb rate to 0 for 90 s; the yoke it ends on is the
// trimmed one.
float trim(FlightHarness& h, Pilot& p, float kias) {
  standard_day(h);
  load_to(TRAINER_LB, FULL_FUEL_LB);
  air_start(h, 3000.0f, kias * 1.05f, 0.5f);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts    = kias;
  p.throttle   = 0.5f;
  p.reset_loops();
  for (int i = 0; i < (int)(90.0f / FRAME_S); i++) {
    p.fly_frame();
    p.throttle = std::fmin(1.0f, std::fmax(0.0f, p.throttle - 2e-5f * p.value(dg::SPEED, 5)));
  }
  return mnw.YK_ptch;
}

// Period (s) and damping ratio of the oscillation in x (one sample a
// frame), from its extremes after 'skip' samples.
struct Mode {
  float period_s = NAN, zeta = NAN;
  int   extremes = 0;
};
Mode oscillation(const std::vector<float>& x, size_t skip) {
  // Extremes of a lightly smoothed trace.
  std::vector<float> s(x.size());
  const int          w = 15;
  for (size_t i = 0; i < x.size(); i++) {
    double sum = 0;
    int    n   = 0;
    for (int k = -w; k <= w; k++)
      if ((int)i + k >= 0 && (size_t)((int)i + k) < x.size()) sum += x[i + k], n++;
    s[i] = (float)(sum / n);
  }
  std::vector<size_t> at;
  for (size_t i = skip + 1; i + 1 < s.size(); i++)
    if ((s[i] - s[i - 1]) * (s[i + 1] - s[i]) < 0) at.push_back(i);
  Mode m;
  m.extremes = (int)at.size();
  if (at.size() < 3) return m;
  m.period_s = 2.0f * (float)(at.back() - at.front()) / (float)(at.size() - 1) * FRAME_S;
  // Half-cycle amplitudes: each extreme against the mean of its neighbours.
  double dsum = 0;
  int    dn   = 0;
  for (size_t k = 1; k + 2 < at.size(); k++) {
    const double a0 = std::fabs(s[at[k]] - 0.5 * (s[at[k - 1]] + s[at[k + 1]]));
    const double a1 = std::fabs(s[at[k + 1]] - 0.5 * (s[at[k]] + s[at[k + 2]]));
    if (a0 > 0 && a1 > 0) dsum += std::log(a0 / a1), dn++;
  }
  if (dn == 0) return m;
  const double d = 2.0 * dsum / dn;  // per cycle
  m.zeta         = (float)(d / std::sqrt(4.0 * con.pi * con.pi + d * d));
  return m;
}

struct ModeRow {
  const char* name;
  float       value, lo, hi;
  const char* unit;
  const char* known_miss;
};

TEST(TrainerModes, FlownFromTheDataGroups) {
  {
    FlightHarness probe;
    if (!probe.ok()) {
      TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
    }
  }
  std::vector<ModeRow> rows;

  // Phugoid: trimmed at 73 KIAS, pulled up until 10 kt slower, the yoke
  // back to its trim and held; wings level and ball centred by the pilot.
  {
    FlightHarness h;
    Pilot         p(h);
    const float   yoke = trim(h, p, 73.0f);
    const float   v0   = p.value(dg::SPEED, 2);
    p.pitch_hold       = PitchHold::None;
    for (int i = 0; i < (int)(20.0f / FRAME_S) && p.value(dg::SPEED, 2) > v0 - 10.0f; i++) {
      mnw.YK_ptch = yoke + 0.15f;
      p.fly_frame();
    }
    std::vector<float> ias;
    for (int i = 0; i < (int)(240.0f / FRAME_S); i++) {
      mnw.YK_ptch = yoke;
      p.fly_frame();
      ias.push_back(p.value(dg::SPEED, 2));
    }
    const Mode m = oscillation(ias, 0);
    std::printf("\nphugoid: %d extremes of the airspeed\n", m.extremes);
    rows.push_back({"Phugoid period", m.period_s, 20.0f, 45.0f, "s", nullptr});
    rows.push_back({"Phugoid damping ratio", m.zeta, 0.04f, 10.0f, "", nullptr});
  }

  // Short period: trimmed at 98 KIAS, an elevator doublet (0.2 of the yoke
  // 0.5 s back, 0.5 s forward), the yoke back to its trim and held; the
  // pitch rate read from the pitch. Damping from the first two extremes
  // after the doublet: the half-cycle decrement d, zeta = d / sqrt(pi^2 +
  // d^2); a response with one extreme only is damped beyond the band's
  // reach of this measure and reads NAN.
  {
    FlightHarness h;
    Pilot         p(h);
    const float   yoke = trim(h, p, 98.0f);
    p.pitch_hold       = PitchHold::None;
    std::vector<float> q;
    float              prev = p.value(dg::ATT, 1);
    for (int i = 0; i < (int)(5.0f / FRAME_S); i++) {
      const float t = i * FRAME_S;
      mnw.YK_ptch   = yoke + (t < 0.5f ? 0.2f : t < 1.0f ? -0.2f : 0.0f);
      p.fly_frame();
      q.push_back((p.value(dg::ATT, 1) - prev) / FRAME_S);
      prev = p.value(dg::ATT, 1);
    }
    // The slow motion the doublet also starts (the phugoid, 20 s and more)
    // rides on the pitch rate as a nearly straight line over these seconds:
    // fitted over 3 to 5 s, where the short period has died out, and taken
    // off, so that a well-damped short period's small overshoot is measured
    // about its own rest and not about zero.
    double st = 0, sq = 0, stt = 0, stq = 0;
    int    nfit = 0;
    for (size_t i = (size_t)(3.0f / FRAME_S); i < q.size(); i++) {
      const double t = i * FRAME_S;
      st += t, sq += q[i], stt += t * t, stq += t * q[i], nfit++;
    }
    const double slope = (nfit * stq - st * sq) / (nfit * stt - st * st), icpt = (sq - slope * st) / nfit;
    for (size_t i = 0; i < q.size(); i++) q[i] -= (float)(icpt + slope * i * FRAME_S);
    std::vector<float> ext;
    for (size_t i = (size_t)(1.0f / FRAME_S) + 1; i + 1 < q.size(); i++)
      if ((q[i] - q[i - 1]) * (q[i + 1] - q[i]) < 0) ext.push_back(q[i]);
    float zeta = NAN;
    if (ext.size() >= 2 && ext[0] * ext[1] < 0) {
      const double d = std::log(std::fabs(ext[0] / ext[1]));
      zeta           = (float)(d / std::sqrt(con.pi * con.pi + d * d));
    }
    std::printf("short period: %zu extremes of the pitch rate after the doublet", ext.size());
    for (size_t k = 0; k < ext.size() && k < 4; k++) std::printf(" %.2f", ext[k]);
    std::printf(" deg/s\n");
    rows.push_back({"Short period damping ratio", zeta, 0.35f, 1.3f, "", nullptr});
  }

  // Dutch roll: trimmed at 98 KIAS, ailerons and rudder then free of the
  // pilot; a rudder doublet (half pedal 1 s right, 1 s left), the yaw rate
  // read from the heading.
  {
    FlightHarness h;
    Pilot         p(h);
    trim(h, p, 98.0f);
    p.roll_gain = 0.0f;
    p.yaw_hold  = YawHold::None;
    std::vector<float> r;
    float              prev = p.value(dg::ATT, 3);
    for (int i = 0; i < (int)(32.0f / FRAME_S); i++) {
      const float t = i * FRAME_S;
      mnw.YK_hdng   = t < 1.0f ? 0.5f : t < 2.0f ? -0.5f : 0.0f;
      p.fly_frame();
      float d = p.value(dg::ATT, 3) - prev;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      prev = p.value(dg::ATT, 3);
      r.push_back(d / FRAME_S);
    }
    const Mode  m  = oscillation(r, (size_t)(2.0f / FRAME_S));
    const float wn = 2.0f * con.pi / (m.period_s * std::sqrt(std::fmax(1e-6f, 1.0f - m.zeta * m.zeta)));
    std::printf("Dutch roll: %d extremes of the yaw rate, period %.2f s\n", m.extremes, m.period_s);
    rows.push_back({"Dutch roll damping ratio", m.zeta, 0.08f, 10.0f, "", nullptr});
    rows.push_back({"Dutch roll zeta omega_n", m.zeta * wn, 0.15f, 100.0f, "rad/s", nullptr});
  }

  // Roll: trimmed at 65 KIAS, full right aileron held from wings level.
  {
    FlightHarness h;
    Pilot         p(h);
    const float   yoke = trim(h, p, 65.0f);
    Groups        g;
    g.read();
    float phi0 = g.value(dg::ATT, 2), prev = phi0, t30 = NAN, p_max = 0;
    std::vector<float> rate;
    for (int i = 0; i < (int)(3.0f / FRAME_S); i++) {
      mnw.YK_ptch = yoke, mnw.YK_roll = 1.0f, mnw.YK_hdng = 0.0f;
      h.frame();
      g.read();
      const float phi = g.value(dg::ATT, 2);
      rate.push_back((phi - prev) / FRAME_S);
      p_max = std::fmax(p_max, rate.back());
      prev  = phi;
      if (std::isnan(t30) && phi - phi0 >= 30.0f) t30 = (i + 1) * FRAME_S;
    }
    float tau = NAN;
    for (size_t i = 0; i < rate.size(); i++)
      if (rate[i] >= 0.632f * p_max) {
        tau = (i + 1) * FRAME_S;
        break;
      }
    std::printf("roll: largest rate %.1f deg/s in the first 3 s\n", p_max);
    rows.push_back({"Roll-mode time constant", tau, 0.0f, 1.4f, "s", nullptr});
    rows.push_back({"Full aileron, 65 KIAS: 30 deg of bank", t30, 0.0f, 1.3f, "s", nullptr});
  }

  std::printf("\n%-40s %10s   %s\n", "Mode", "Measured", "Band");
  for (const ModeRow& r : rows) {
    const bool in = r.value >= r.lo && r.value <= r.hi;
    std::printf("%-40s %10.3f   %.2f-%.2f %s  %s\n", r.name, r.value, r.lo, r.hi, r.unit,
                in ? "in band" : (r.known_miss ? "KNOWN MISS" : "OUT OF BAND"));
    if (r.known_miss && !in) std::printf("%-40s   known miss: %s\n", "", r.known_miss);
    if (r.known_miss && in) ADD_FAILURE() << r.name << " is now in its band (" << r.value << ")";
    if (!r.known_miss) EXPECT_TRUE(in) << r.name << ": " << r.value << " " << r.unit;
  }
  std::fflush(stdout);
}

}  // namespace
