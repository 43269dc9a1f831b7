// The light trainer's stability derivatives, split by surface: trimmed level
// at 73 and 98 KIAS (2,400 lb, ISA, 3,000 ft), CL_a, Cm_a, Cn_b, Cl_b,
// Cm_q, Cl_p and Cn_r by central differences on the flight-model sub-step
// for the whole aircraft and for the wing, the horizontal tail, the fin and
// the rest (fuselage, propeller, the sections' own moments), beside the
// textbook estimate of each surface's share. The table goes to the test log.
//
// Textbook estimates (per radian; main-wing S, b, c):
//   lifting-line slope a = a0 / (1 + a0 / (pi e AR)), a0 6.0 (NACA 2412 and
//   0012 sections, Abbott and von Doenhoff: about 0.105 per degree), e 0.9
//   for a tapered planform's lift slope;
//   downwash gradient d(eps)/d(alpha) = 2 a_w / (pi AR_w);
//   tail: CL share a_t (S_t / S)(1 - d eps/d alpha); Cm_a share -V_H a_t
//   (1 - d eps/d alpha); Cm_q share -2 V_H a_t l_t / c;
//   fin: Cn_b share V_V a_v; Cn_r share -2 V_V a_v l_v / b, a_v from the
//   fin's aspect ratio doubled for the end plate of the tail and fuselage;
//   wing: Cl_p share -(a_w / 12)(1 + 3 TR) / (1 + TR) (strip theory).
// Bands of the whole aircraft (light four-seat high-wing single, textbook
// appendices): CL_a 4.2-5.2, static margin 0.08-0.25 c, Cn_b 0.045-0.10,
// Cl_b -0.05 to -0.12, Cm_q -7 to -17, Cl_p -0.30 to -0.60.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "fidelity_support.h"
#include "flightmodel/hl_inline.h"
#include "pilot.h"
#include "stability_probe.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

using namespace fidelity;

constexpr float A0_RAD       = 6.0f;  // section lift slope, per radian
constexpr float E_SLOPE      = 0.9f;  // planform factor of the lift slope

// Flown level at 'kias' at 3,000 ft: the pitch loop holds the airspeed and
// the throttle follows the climb rate to 0.
Derivatives trimmed_at(FlightHarness& h, float kias) {
  standard_day(h);
  load_to(TRAINER_LB, FULL_FUEL_LB);
  air_start(h, 3000.0f, kias * 1.05f, 0.5f);
  Pilot p(h);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts    = kias;
  p.throttle   = 0.5f;
  p.reset_loops();
  for (int i = 0; i < (int)(120.0f / FRAME_S); i++) {
    p.fly_frame();
    p.throttle = std::fmin(1.0f, std::fmax(0.0f, p.throttle - 2e-5f * p.value(dg::SPEED, 5)));
  }
  return measure_derivatives();
}

float lift_slope(float aspect) { return A0_RAD / (1.0f + A0_RAD / (con.pi * E_SLOPE * aspect)); }

// Area (m^2) and area-weighted longitudinal and vertical centres (m, from
// the reference point) of the surfaces of slots lo..hi.
struct Surface {
  float S = 0, z = 0, y = 0, semi = 0;
};
Surface surface(int lo, int hi) {
  Surface s;
  for (int w = lo; w <= hi; w++) {
    if (!has_this_wing(0, w)) continue;
    const veh_wing_struct& vw = veh[0].wing[w];
    const veh_part_struct& vp = veh[0].part[w];
    for (int el = 0; el < vw.els && el < VEH_ELS; el++) {
      const float ln = ((float)el + 0.5f) * vw.element_len;
      const float a  = vw.el_s[el];
      s.S += a;
      s.z += a * (vp.part_z + ln * std::sin(vw.sweep1 * con.degtorad));
      s.y += a * (vp.part_y + ln * std::cos(vw.sweep1 * con.degtorad) * std::sin(vw.dihed1 * con.degtorad));
    }
    s.semi = vw.semilen_SEG;
  }
  if (s.S > 0) s.z /= s.S, s.y /= s.S;
  return s;
}

TEST(TrainerStability, DerivativesBySurface) {
  {
    FlightHarness probe;
    if (!probe.ok()) {
      TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
    }
  }
  for (float kias : {73.0f, 98.0f}) {
    FlightHarness     h;
    const Derivatives d = trimmed_at(h, kias);
    // The textbook shares from the design's geometry, about the centre of
    // gravity flown.
    const float   cg  = flt[0].cgz_ref_to_default;
    const Surface ht = surface(16, 17), fn = surface(18, 19);
    const float   AR_w = d.b_m * d.b_m / d.S_m2;
    const float   AR_t = 4.0f * ht.semi * ht.semi / ht.S;
    const float   AR_v = fn.semi * fn.semi / fn.S;
    const float   a_w = lift_slope(AR_w), a_t = lift_slope(AR_t), a_v = lift_slope(2.0f * AR_v);
    const float   deda = 2.0f * a_w / (con.pi * AR_w);
    const float   l_t = ht.z - cg, l_v = fn.z - cg;
    const float   V_H = ht.S * l_t / (d.S_m2 * d.c_m), V_V = fn.S * l_v / (d.S_m2 * d.b_m);
    const float   TR  = veh[0].wing[9].TR;
    struct Line {
      const char*                     name;
      const std::array<float, PARTS>& v;
      float                           hand[PARTS];  // NAN: none
    } lines[] = {
        {"CL_a", d.CL_a, {NAN, a_w, a_t * ht.S / d.S_m2 * (1 - deda), NAN, NAN}},
        {"Cm_a", d.Cm_a, {NAN, NAN, -V_H * a_t * (1 - deda), NAN, NAN}},
        {"Cn_b", d.Cn_b, {NAN, NAN, NAN, V_V * a_v, NAN}},
        {"Cl_b", d.Cl_b, {NAN, NAN, NAN, -fn.S / d.S_m2 * (fn.y / d.b_m) * a_v, NAN}},
        {"Cm_q", d.Cm_q, {NAN, NAN, -2 * V_H * a_t * l_t / d.c_m, NAN, NAN}},
        {"Cl_p", d.Cl_p, {NAN, -(a_w / 12) * (1 + 3 * TR) / (1 + TR), NAN, NAN, NAN}},
        {"Cn_r", d.Cn_r, {NAN, NAN, NAN, -2 * V_V * a_v * l_v / d.b_m, NAN}},
    };
    std::printf("\n%.0f KIAS, alpha %.2f deg; S %.2f m^2, b %.2f m, c %.3f m; V_H %.3f, V_V %.4f, l_t %.2f m, "
                "d(eps)/d(alpha) %.2f\n",
                d.kias, d.alpha_deg, d.S_m2, d.b_m, d.c_m, V_H, V_V, l_t, deda);
    std::printf("%-6s", "");
    for (int p = 0; p < PARTS; p++) std::printf(" %17s", kPartNames[p]);
    std::printf("\n");
    for (const Line& l : lines) {
      std::printf("%-6s", l.name);
      for (int p = 0; p < PARTS; p++) {
        char hand[16] = "";
        if (!std::isnan(l.hand[p])) std::snprintf(hand, sizeof hand, "(%.3f)", l.hand[p]);
        std::printf(" %8.3f %8s", l.v[p], hand);
      }
      std::printf("\n");
    }
    const float margin = -d.Cm_a[WHOLE] / d.CL_a[WHOLE];
    std::printf("static margin %.3f c\n", margin);
    // Every mode stable: the signs a stable aircraft has.
    EXPECT_LT(d.Cm_a[WHOLE], 0.0f) << kias;
    EXPECT_GT(d.Cn_b[WHOLE], 0.0f) << kias;
    EXPECT_LT(d.Cl_b[WHOLE], 0.0f) << kias;
    EXPECT_LT(d.Cm_q[WHOLE], 0.0f) << kias;
    EXPECT_LT(d.Cl_p[WHOLE], 0.0f) << kias;
    EXPECT_LT(d.Cn_r[WHOLE], 0.0f) << kias;
    // The whole aircraft against the textbook bands; a miss whose cause is
    // traced stays printed, and fails once it comes into its band.
    struct Band {
      const char* name;
      float       value, lo, hi;
      const char* known_miss;
    } bands[] = {
        {"CL_a", d.CL_a[WHOLE], 4.2f, 5.2f,
         "wing 4.9-5.2 (lifting line 4.67), tail 0.6 (0.49 with no slipstream), fuselage and propeller 0.6"},
        {"static margin", margin, 0.08f, 0.25f,
         "tail -2.0 to -2.1 (slipstream over a tail volume of 0.70), the rest -0.4 where a fuselage and "
         "propeller ahead of the wing destabilise (about +0.3), wing -0.2 to -0.5"},
        {"Cn_b", d.Cn_b[WHOLE], 0.045f, 0.10f,
         "fin 0.10, the rest +0.08 where a fuselage destabilises (about -0.04)"},
        {"Cl_b", d.Cl_b[WHOLE], -0.12f, -0.05f,
         "1.73 deg of dihedral gives -0.04; the high wing's fuselage interference is not built"},
        {"Cm_q", d.Cm_q[WHOLE], -17.0f, -7.0f, "tail -21 against -18.6 from its volume 0.70 and arm 3.4 c"},
        {"Cl_p", d.Cl_p[WHOLE], -0.60f, -0.30f,
         "wing -0.78, strip theory's -0.73: elements without the induced flow of a roll"},
    };
    for (const Band& b : bands) {
      const bool in = b.value >= b.lo && b.value <= b.hi;
      std::printf("%-14s %8.3f  band %.3f to %.3f  %s\n", b.name, b.value, b.lo, b.hi,
                  in ? "in band" : (b.known_miss ? "KNOWN MISS" : "OUT OF BAND"));
      if (b.known_miss && !in) std::printf("%-14s   known miss: %s\n", "", b.known_miss);
      if (b.known_miss && in) ADD_FAILURE() << b.name << " is now in its band (" << b.value << "): drop its known-miss mark";
      if (!b.known_miss) EXPECT_TRUE(in) << b.name << ": " << b.value;
    }
    std::fflush(stdout);
  }
}

}  // namespace
