// Ground effect near the ground: the height of each surface's reference point,
// the lift, drag and downwash factors it gives; the downwash passed to the
// surfaces behind; the weight of where along the span the dynamic pressure
// acts.

#include <gtest/gtest.h>

#include <cmath>

#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"

namespace {

using namespace flight_test;

// Every test works on the global flight records, so they are reset both before and after each one:
// no test inherits geometry or speeds from the last, and none leaves any to the next.
class Ground : public ::testing::Test {
protected:
  void SetUp() override { reset_flight_records(); }
  void TearDown() override {
    // The height dump test fills this label; clearing it here restores it even if that test ends
    // early.
    stl.text[1209].clear();
    reset_flight_records();
  }
};

// A rotor disc on thrust point 0, its hub 1.5 m above the centre of gravity.
void rotor(float vert, float side) {
  // Blade slot 0 belongs to this rotor. With the nose along -z, part_z of -0.5 puts the hub half a
  // metre ahead of the centre of gravity, which is why pitching up raises it. A vert of 90 with a
  // side of 0 lays the disc flat.
  veh_struct& v                   = veh[0];
  v.num_engines                   = 1;
  v.num_thrustpoints              = 1;
  v.engn[0].engn_type             = 0;
  v.engn[0].prop_type             = 7;
  v.part[0].part_eq               = 1;
  v.part[0].part_y                = 1.5f;
  v.part[0].part_z                = -0.5f;
  flt[0].engn[0].vert_disc_cyclic = vert;
  flt[0].engn[0].side_disc_cyclic = side;
}

// Writes only the sines and cosines of pitch and roll, not the angles themselves; heading stays as
// the reset left it.
void attitude(float the_deg, float phi_deg) {
  flt_struct& f = flt[0];
  f.sin_the     = sinf(the_deg * con.degtorad);
  f.cos_the     = cosf(the_deg * con.degtorad);
  f.sin_phi     = sinf(phi_deg * con.degtorad);
  f.cos_phi     = cosf(phi_deg * con.degtorad);
}

// Wing height is that of the half-span point above the terrain. In the 30 degree bank the root
// offset shrinks to 0.5 cos 30 = 0.433 and the point 2 m out drops by 2 sin 30 = 1, so 3 - 0.433 -
// 1 = 1.567. Fins, and discs tilted too far from flat, return 0, and the rows at 45 and just
// inside it pin down which side the limit belongs to.
TEST_F(Ground, HeightOfEachKindOfSlot) {
  const float s45 = 2 * sinf(44.9f * (float)M_PI / 180);  // half of a 4 m span up a 44.9 degree dihedral
  const struct {
    const char* what;
    int         slot;
    float       dihed, vert, side, the, phi, terrain, want;
  } cases[] = {
      {"wing level, cg 3 m up, root 0.5 m below the cg", 9, 0, 0, 0, 0, 0, 0, 2.5f},
      {"the ground 1 m higher", 9, 0, 0, 0, 0, 0, 1, 1.5f},
      {"fin at 90", 9, 90, 0, 0, 0, 0, 0, 0},
      {"fin at -90", 9, -90, 0, 0, 0, 0, 0, 0},
      {"exactly 45: a fin", 9, 45, 0, 0, 0, 0, 0, 0},
      {"44.9: a wing, half-span point up the dihedral", 9, 44.9f, 0, 0, 0, 0, 0, 2.5f + s45},
      {"30 deg right bank: right half-span point 2 m out goes 1 m down", 9, 0, 0, 0, 0, 30, 0,
       3 - 0.5f * 0.8660254f - 1},
      {"left wing in the same bank goes up", 8, 0, 0, 0, 0, 30, 0, 3 - 0.5f * 0.8660254f + 1},
      {"below the ground plane: returned as it is", 9, 0, 0, 0, 0, 0, 10, -7.5f},
      {"rotor disc flat", 0, 0, 90, 0, 0, 0, 0, 4.5f},
      {"rotor pitched 10 deg: hub 0.5 m ahead rises", 0, 0, 90, 0, 10, 0, 0,
       1.5f * 0.98480775f + 0.5f * 0.17364818f + 3},
      {"conventional propeller", 0, 0, 0, 0, 0, 0, 0, 0},
      {"disc at exactly 45", 0, 0, 45, 0, 0, 0, 0, 0},
      {"disc tilted 45 sideways", 0, 0, 90, 45, 0, 0, 0, 0},
      {"disc tilted 44 sideways", 0, 0, 90, -44, 0, 0, 0, 4.5f},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    // Both sides get the same shape, so the banked rows differ only by which way the half-span
    // point lies.
    code_wing(8, 4, 1, 4, 0, -0.5f, 0, c.dihed);
    code_wing(9, 4, 1, 4, 0, -0.5f, 0, c.dihed);
    rotor(c.vert, c.side);
    attitude(c.the, c.phi);
    flt[0].dob_y        = 3;
    flt[0].terrain_y_cg = c.terrain;
    EXPECT_NEAR(ret_ge_hgt_mtrs(c.slot), c.want, 1e-5) << c.what;
  }
  // Slot numbers outside the table give 0, the same answer as a fin.
  EXPECT_EQ(ret_ge_hgt_mtrs(-1), 0);
  EXPECT_EQ(ret_ge_hgt_mtrs(56), 0);
}

// The height is 3 - 0.5 = 2.5 m, printed to two decimals after the slot's label. The whole
// captured text is compared, so a stray line from the fin would fail the test too.
TEST_F(Ground, HeightDumpLine) {
  code_wing(9, 4, 1, 4, 0, -0.5f, 0);
  code_wing(18, 2, 1, 2, 0, 0, 5, 90);  // a fin writes nothing
  flt[0].dob_y   = 3;
  stl.text[1209] = "wing 1 right";
  mnw.cyc_out    = 1;
  StreamCapture dump(cyc);
  ret_ge_hgt_mtrs(9);
  ret_ge_hgt_mtrs(18);
  mnw.cyc_out = 0;
  EXPECT_EQ(dump.text(), "\nwing 1 right height above ground in meters=   2.50.\n");
}

// Lift is 2 - (h / chord)^(1/4) up to one chord, and drag is (h / span)^(1/4), held at 1. At 0.5 m
// that gives 2 - 0.5^(1/4) = 1.159 and 0.05^(1/4) = 0.473. The wash divides h / span by a figure
// that is 0.1 in the two lowest rows and then grows with height, so it stays at 0.5 from 0.5 m to
// 1.5 m.
TEST_F(Ground, RatiosFromTheHeight) {
  // Chord 1 m, span 10 m; the surface's half-span point at the height h.
  const struct {
    float       h, CL, CD, wash;
    const char* what;
  } cases[] = {
      {0.0016f, 2 - 0.2f, 0.1124683f, 0.00016f / 0.1f, "very low: lift near double"},
      {0.5f, 2 - 0.8408964f, 0.4728708f, 0.05f / 0.1f, "half a chord"},
      {1, 1, 0.5623413f, 0.1f / 0.2f, "one chord: lift 1"},
      {1.5f, 1, 0.6223330f, 0.15f / 0.3f, "one and a half chords"},
      {20, 1, 1, 1, "two spans up: drag and wash back to 1"},
      {0, 1, 1, 1, "on the ground plane: none"},
      {-2, 1, 1, 1, "below it: none"},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    // Slot 41 gets the same geometry as the wing, so its factors of 1 below come from the kind of
    // slot and not from a missing size. Slot 20 is left without any.
    for (int w : {9, 41}) {
      code_wing(w, 5, 1, 5, 0, 0, 0);
      veh[0].wing[w].average_mac = 1;
      // Half the span: the 10 m that the drag and wash figures divide by is twice this.
      veh[0].wing[w].semilen_JND = 5;
    }
    flt[0].dob_y                 = c.h;
    flt[0].wing[9].CL_grndeffect = flt[0].wing[20].CL_grndeffect = 7;  // stale values are overwritten
    ground_effect_ratios();
    const flt_wing_struct& fw = flt[0].wing[9];
    EXPECT_NEAR(fw.CL_grndeffect, c.CL, 1e-5) << c.what;
    EXPECT_NEAR(fw.CD_grndeffect, c.CD, 1e-5) << c.what;
    EXPECT_NEAR(fw.wash_grndeffect, c.wash, 1e-5) << c.what;
    // Pylons and absent slots are never in ground effect.
    for (int w : {20, 41}) {
      EXPECT_EQ(flt[0].wing[w].CL_grndeffect, 1) << c.what << " slot " << w;
      EXPECT_EQ(flt[0].wing[w].CD_grndeffect, 1) << c.what << " slot " << w;
      EXPECT_EQ(flt[0].wing[w].wash_grndeffect, 1) << c.what << " slot " << w;
    }
  }
}

// Wing 1 right (slot 9) sheds downwash onto the right tailplane (17) and fin (18).
class Downwash : public Ground {
protected:
  // The base reset has to come first, as it would wipe the geometry set here. The indices of
  // in_downwash are the receiving slot, the shedding slot and the receiver's element.
  void SetUp() override {
    Ground::SetUp();
    code_wing(9, 5, 1, 5, 0, 0, -1);
    code_wing(17, 2, 1, 2, 0, 0, 5);
    code_wing(18, 2, 1, 2, 0, 0, 5, 90);
    code_wing(19, 2, 1, 2, 0, 0, 5, 60);
    for (int el = 0; el < 2; el++) {
      veh[0].in_downwash[17][9][el] = 1;
      veh[0].in_downwash[18][9][el] = 1;
      veh[0].in_downwash[19][9][el] = 1;
    }
    veh[0].in_downwash[17][8][1]    = 1;  // and wing 1 left onto one element
    // Degrees shed by each wing. Element 0 of the tailplane receives only the 2 from slot 9,
    // element 1 also the 0.5 from slot 8, hence -2 and -2.5 in the table.
    fms.downwash_from[9]            = 2;
    fms.downwash_from[8]            = 0.5f;
    flt[0].wing[17].downwash_deg[5] = 9;  // beyond its elements: cleared too
  }
};

// The share passed on follows the cosine of the dihedral between the two surfaces: -2 cos 60 = -1
// for the canted one and 0 for the fin.
TEST_F(Downwash, PassedBehindBelowMachOne) {
  const struct {
    float       mach, el0, el1, fin, canted;
    const char* what;
  } cases[] = {
      {0.5f, -2, -2.5f, 0, -1, "subsonic: the washers' sum; none across 90 degrees; half across 60"},
      {0.999f, -2, -2.5f, 0, -1, "just below Mach 1"},
      {1, 0, 0, 0, 0, "at Mach 1 none"},
      {2, 0, 0, 0, 0, "above it none"},
  };
  for (const auto& c : cases) {
    // The records are not reset between rows, so the zeros from Mach 1 up also show that the
    // angles of the subsonic rows are cleared.
    flt[0].Mach = c.mach;
    downwash_and_centroids();
    EXPECT_NEAR(flt[0].wing[17].downwash_deg[0], c.el0, 1e-6) << c.what;
    EXPECT_NEAR(flt[0].wing[17].downwash_deg[1], c.el1, 1e-6) << c.what;
    EXPECT_EQ(flt[0].wing[17].downwash_deg[5], 0) << c.what;
    EXPECT_NEAR(flt[0].wing[18].downwash_deg[0], c.fin, 1e-6) << c.what;
    EXPECT_NEAR(flt[0].wing[19].downwash_deg[1], c.canted, 1e-6) << c.what;
    EXPECT_EQ(flt[0].wing[9].downwash_deg[0], 0) << c.what;  // nothing sheds onto the wing
  }
}

// The centroid is weighed by speed squared. For 10, 20, 30, 40 the squares go as 1, 4, 9, 16 and
// the element centres lie at 0.5 to 3.5, so it sits at 85 / 30 elements of 4, or 0.708 of the
// span. The weight is sqrt(1 - 2 (0.708 - 0.5)) = 0.764; a centroid inside mid-span is held at 1.
TEST_F(Ground, CentroidWeights) {
  const struct {
    float       v[4];
    float       want;
    const char* what;
  } cases[] = {
      {{30, 30, 30, 30}, 1, "uniform: mid-span, weight 1"},
      {{40, 30, 20, 10}, 1, "root-heavy: inside mid-span"},
      {{10, 20, 30, 40}, std::sqrt(1 - 2 * (85.0f / 120 - 0.5f)), "tip-heavy: 85/120 of the span"},
      {{0, 0, 0, 50}, std::sqrt(1 - 2 * (3.5f / 4 - 0.5f)), "tip element alone: 7/8 of the span"},
      {{0, 0, 0, 0}, 1, "still air: the 0.001 m/s floor, uniform"},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    code_wing(9, 4, 1, 4, 0, 0, 0);
    // The second index is the blade station; a wing uses only the first.
    for (int el = 0; el < 4; el++) flt[0].wing[9].v_el[el][0] = c.v[el];
    downwash_and_centroids();
    EXPECT_NEAR(flt[0].wing[9].Q_centroid_loc[0], c.want, 1e-4) << c.what;
  }

  // A blade has four stations, each weighed on its own; a surface without
  // element area keeps the whole pressure.
  reset_flight_records();
  rotor(90, 0);
  veh[0].wing[0].els     = 2;
  veh[0].wing[0].el_s[0] = veh[0].wing[0].el_s[1] = 0.5f;
  code_wing(9, 4, 1, 4, 0, 0, 0);
  for (int el = 0; el < 4; el++) veh[0].wing[9].el_s[el] = 0;
  for (int b = 0; b < 4; b++) {
    // Blade 2 has still air at its inner element, so its whole pressure acts at the outer one's
    // centre, 0.75 of the span, for a weight of 0.707. The evenly blown blade 0 keeps 1.
    flt[0].wing[0].v_el[0][b] = b == 2 ? 0 : 100;
    flt[0].wing[0].v_el[1][b] = 100;
  }
  downwash_and_centroids();
  EXPECT_NEAR(flt[0].wing[0].Q_centroid_loc[0], 1, 1e-5);
  EXPECT_NEAR(flt[0].wing[0].Q_centroid_loc[2], std::sqrt(1 - 2 * (0.75f - 0.5f)), 1e-4);
  EXPECT_EQ(flt[0].wing[9].Q_centroid_loc[0], 1);
}

}  // namespace
