// The parts that do not fly on airfoils: the body coefficients (lift-type at
// small angles, cross-flow at large ones, compressibility), the body pass
// (propeller wash, the part's own pitch, jet nacelles, surface panels from the
// speed of sound), gear drag by kind, the fuselage speed brakes and the drag
// chute with its line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"

namespace {

using namespace flight_test;

// Checks get_body_coeffs and body_gear_brake_chute_drag against forces worked out beside each
// case. The usual path is to reset the global records, fill a few slots of veh[0], set speed and
// angles with fly, run the pass and read the force and moment totals in flt[0]. That order
// matters, since the reset wipes both design and flight state. The pass adds to the totals, so the
// case tables reset the records before each run. Axial force is positive aft, normal force
// positive up, and z grows aft. The dump tests also raise mnw.cyc_out during the call and read the
// text through a StreamCapture on cyc.
constexpr float D2R = (float)M_PI / 180;

// Resets on both sides of a test because the design and flight state are globals: a test starts
// clean whatever ran before it, and leaves no gear, chute or dump flag set for the next one.
class Body : public ::testing::Test {
protected:
  void SetUp() override { reset_flight_records(); }
  void TearDown() override { reset_flight_records(); }
};

// ---------------------------------------------------------------------------
// Body coefficients
// ---------------------------------------------------------------------------
TEST_F(Body, Coefficients) {
  // Front 1, side 8, top 6 m^2, cd 0.1 on the front.
  const float F = 1, S = 8, T = 6, CD0 = 0.1f;
  // Dynamic pressure in N/m^2; at 50 m/s it is 0.5 x 1.225 x 2500 = 1531.25.
  auto        q  = [](float V) { return 0.5f * RHO * V * V; };
  // Subsonic compressibility factor 1 / sqrt(1 - M^2), usable only below Mach 1. The cases at Mach
  // 0.6 and 0.9 write their factor out instead: 0.6 gives exactly 1/0.8, while at 0.9 the expected
  // 1/0.6 is this formula's value at Mach 0.8, plus 0.025.
  auto        pg = [](float V) { return 1 / std::sqrt(1 - (V / SOUND) * (V / SOUND)); };
  const float V  = 50;
  // Drag acts on an area that grows from the front area to the mean of side and top: F +
  // sin(angle) x ((S + T) / 2 - F), so at 30 degrees 1 + 0.5 x 6 = 4 m^2. Alpha alone picks
  // between the lift-type and cross-flow formulas, for the side force too: 40 degrees of sideslip
  // stays lift-type at 2 degrees alpha, and 10 degrees is cross-flow at 30 degrees alpha.
  const struct {
    const char* what;
    float       V, alpha, beta, angle;  // degrees
    float       lift, side, drag;
  } cases[] = {
      {"head-on", V, 0, 0, 0, 0, 0, CD0 * F * q(V)},
      {"broadside", 10, 90, 0, 90, 0.27f * pg(10) * T * q(10), 0, (0.27f * pg(10) + CD0) * (S + T) / 2 * q(10)},
      {"5 deg: lift-type only", V, 5, 0, 5, 0.025f * 5 * std::cos(5 * D2R) * T * q(V), 0,
       (0.27f * pg(V) * std::sin(5 * D2R) + CD0) * (F + std::sin(5 * D2R) * ((S + T) / 2 - F)) * q(V)},
      {"30 deg: cross-flow only", V, 30, 0, 30, 0.27f * pg(V) * 0.5f * T * q(V), 0,
       (0.27f * pg(V) * 0.5f + CD0) * (F + 0.5f * ((S + T) / 2 - F)) * q(V)},
      {"20 deg: half of each", V, 20, 0, 20,
       0.5f * (0.025f * 20 * std::cos(20 * D2R) + 0.27f * pg(V) * std::sin(20 * D2R)) * T * q(V), 0,
       (0.27f * pg(V) * std::sin(20 * D2R) + CD0) * (F + std::sin(20 * D2R) * ((S + T) / 2 - F)) * q(V)},
      {"-30 deg", V, -30, 0, 30, -0.27f * pg(V) * 0.5f * T * q(V), 0,
       (0.27f * pg(V) * 0.5f + CD0) * (F + 0.5f * ((S + T) / 2 - F)) * q(V)},
      {"40 deg sideslip at 2 deg alpha keeps the lift-type side force", V, 2, 40, 40,
       0.025f * 2 * std::cos(2 * D2R) * T * q(V), 0.025f * 40 * std::cos(40 * D2R) * S * q(V),
       (0.27f * pg(V) * std::sin(40 * D2R) + CD0) * (F + std::sin(40 * D2R) * ((S + T) / 2 - F)) * q(V)},
      {"sideslip at 30 deg alpha is cross-flow", V, 30, -10, 31, 0.27f * pg(V) * 0.5f * T * q(V),
       -0.27f * pg(V) * std::sin(10 * D2R) * S * q(V),
       (0.27f * pg(V) * std::sin(31 * D2R) + CD0) * (F + std::sin(31 * D2R) * ((S + T) / 2 - F)) * q(V)},
      {"Mach 0.9 broadside: 1/0.6 + 0.025", 0.9f * SOUND, 90, 0, 90, 0.27f * (1 / 0.6f + 0.025f) * T * q(0.9f * SOUND),
       0, (0.27f * (1 / 0.6f + 0.025f) + CD0) * (S + T) / 2 * q(0.9f * SOUND)},
      {"Mach 0.6 broadside: 1/0.8", 0.6f * SOUND, 90, 0, 90, 0.27f * 1.25f * T * q(0.6f * SOUND), 0,
       (0.27f * 1.25f + CD0) * (S + T) / 2 * q(0.6f * SOUND)},
      {"zero speed", 0, 20, 10, 25, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that the call writes all three results, even at zero speed where the
    // right answer is 0.
    float lift = -1, side = -1, drag = -1;
    // The coefficients take radians, so the table's degrees are converted here. The total angle is
    // an input of its own and is not derived from alpha and beta in this test.
    get_body_coeffs(F, S, T, CD0, c.V, c.alpha * D2R, &lift, c.beta * D2R, &side, c.angle * D2R, &drag);
    // The tolerance is absolute near zero and relative for large forces, so one bound serves both
    // the zero results and those of thousands of newtons.
    EXPECT_NEAR(lift, c.lift, 1e-4f * (1 + std::fabs(c.lift))) << c.what;
    EXPECT_NEAR(side, c.side, 1e-4f * (1 + std::fabs(c.side))) << c.what;
    EXPECT_NEAR(drag, c.drag, 1e-4f * (1 + std::fabs(c.drag))) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The body pass
// ---------------------------------------------------------------------------
// Body 56 at (0, 0, 1) with front 1, side 8, top 6 m^2 and cd 0.1.
veh_part_struct& body(int b = 56, float z = 1) {
  // Fills only the fields named here, so it must follow the reset, which clears the slot's pitch,
  // offsets and geometry. Callers adjust the slot through the returned reference or through
  // veh[0].part directly.
  veh_part_struct& pt = veh[0].part[b];
  pt.part_eq          = 1;
  pt.aero_z_os        = z;
  pt.area_frnt        = 1;
  pt.area_side        = 8;
  pt.area_nrml        = 6;
  pt.cd               = 0.1f;
  return pt;
}

TEST_F(Body, HeadOnDragAtItsArmAndOwnPitch) {
  some_mass();
  body().aero_y_os = -1;
  fly(50, 0, 0);
  body_gear_brake_chute_drag();
  const float D = 0.1f * 0.5f * RHO * 50 * 50;
  EXPECT_NEAR(flt[0].faxil_aero_acf, D, 1e-3);
  EXPECT_NEAR(flt[0].fnrml_aero_acf, 0, 1e-4);
  // The moment is the axial force times the height of the part: 153.1 N at y = -1 gives about
  // -153.1 N m.
  EXPECT_NEAR(flt[0].M, D * -1, 1e-3);  // drag below the centre of gravity: nose down

  // A body pitched up 5 degrees in its own design (stored in degrees) meets
  // the air at 5 degrees: lift-type lift.
  reset_flight_records();
  // The aircraft itself still flies at alpha 0, so the normal force can come only from the part's
  // own angle: 0.125 x cos 5 x 6 m^2 x 1531.25 is about 1144 N.
  body().part_the = 5;
  fly(50, 0, 0);
  body_gear_brake_chute_drag();
  EXPECT_NEAR(flt[0].fnrml_aero_acf, 0.025f * 5 * std::cos(5 * D2R) * 6 * 0.5f * RHO * 50 * 50, 1e-2);
}

TEST_F(Body, PropellerWash) {
  // The wash is added to the airspeed before squaring: 10 m/s on top of 50 raises the drag from
  // 153.1 to 220.5 N. A body outside the wash must keep exactly the 50 m/s figure.
  const struct {
    const char* what;
    int         prop_type;
    float       body_x, body_z;
    float       dv;
  } cases[] = {
      {"behind the disc, on its axis", 1, 0, 1, 10},     {"behind, inside the radius", 1, 0.9f, 1, 10},
      {"behind, outside the radius", 1, 1.1f, 1, 0},     {"ahead of the disc", 1, 0, -4, 0},
      {"a helicopter rotor washes no body", 7, 0, 1, 0}, {"nor does a tail rotor", 5, 0, 1, 0},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    veh_struct& v         = veh[0];
    v.num_engines         = 1;
    v.num_thrustpoints    = 1;
    v.engn[0].engn_type   = 0;
    v.engn[0].prop_type   = c.prop_type;
    v.part[0].part_eq     = 1;
    // The disc stands at z = -3 with a radius of 1 m taken from wing slot 0, so a body at z = 1 is
    // behind it and one at z = -4 ahead.
    v.part[0].part_z      = -3;
    v.wing[0].semilen_SEG = 1;
    // The speed increment is set by hand, so the test does not depend on the propulsion code to
    // produce it.
    flt[0].engn[0].DVinc  = 10;
    body().aero_x_os      = c.body_x;
    v.part[56].aero_z_os  = c.body_z;
    fly(50, 0, 0);
    body_gear_brake_chute_drag();
    EXPECT_NEAR(flt[0].faxil_aero_acf, 0.1f * 0.5f * RHO * (50 + c.dv) * (50 + c.dv), 1e-3) << c.what;
  }
}

TEST_F(Body, JetNacellesMakeNoDrag) {
  const struct {
    int         type;
    bool        drag;
    const char* what;
  } cases[] = {{0, true, "piston"},
               {4, false, "low-bypass jet"},
               {5, false, "high-bypass jet"},
               {6, false, "rocket"},
               {2, true, "turboprop"}};
  for (const auto& c : cases) {
    reset_flight_records();
    veh[0].num_engines       = 1;
    veh[0].engn[0].engn_type = c.type;
    // Slot 77 is the body that goes with engine 0: the type of that engine decides whether its
    // drag counts.
    body(77, 0);
    fly(50, 30, 0);  // cross-flow: lift and drag both large
    body_gear_brake_chute_drag();
    // Lift and drag along the wind, back from the aircraft axes.
    const flt_struct& f    = flt[0];
    // At 30 degrees alpha both axis forces mix lift and drag, so they are turned back by alpha.
    // Looking at the axial force alone would not show that a jet nacelle loses its drag but keeps
    // its lift.
    const float       lift = f.fnrml_aero_acf * f.cos_alph - f.faxil_aero_acf * f.sin_alph;
    const float       drag = f.fnrml_aero_acf * f.sin_alph + f.faxil_aero_acf * f.cos_alph;
    // The lift is the same for each engine type, about 1254 N.
    EXPECT_NEAR(lift, 0.27f * (1 / std::sqrt(1 - (50 / SOUND) * (50 / SOUND))) * 0.5f * 6 * 0.5f * RHO * 2500, 0.1f)
        << c.what;
    // The expected drag for the piston and turboprop is about 1450 N, so 100 only separates drag
    // from no drag; its size is checked in the coefficient test.
    if (c.drag)
      EXPECT_GT(drag, 100) << c.what;
    else
      EXPECT_NEAR(drag, 0, 1e-2) << c.what;
  }
}

// A flat top panel 2 m wide and 4 m long, its aft edge 0.4 m lower (a ramp of
// atan 0.1); only row 0 is a surface.
void panel_body() {
  // Both the plain areas and the panel geometry are set, so the same body can be run through the
  // subsonic and the supersonic model.
  veh_part_struct& pt      = body(56, 0);
  pt.r_dim                 = 4;
  pt.s_dim                 = 2;
  const float xyz[2][2][3] = {{{-1, 0, 0}, {1, 0, 0}}, {{-1, -0.4f, 4}, {1, -0.4f, 4}}};
  for (int s = 0; s < 2; s++)
    for (int r = 0; r < 2; r++)
      for (int k = 0; k < 3; k++) pt.geo_xyz[s][r][k] = xyz[s][r][k];
}

TEST_F(Body, SupersonicPanels) {
  // Linearised supersonic flow: pressure coefficient 2 theta / sqrt(M^2 - 1)
  // on a surface turned theta into the flow; skin friction 0.0023.
  const float theta = std::atan(0.1f);
  const float St = 8, Sw = 8;
  const struct {
    const char* what;
    float       V, M;
  } cases[] = {
      {"at the speed of sound: Mach taken as 1.5", SOUND, 1.5f},
      {"Mach 1.2: still 1.5", 1.2f * SOUND, 1.5f},
      {"Mach 2", 2 * SOUND, 2},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    panel_body();
    fly(c.V, 0, 0);
    body_gear_brake_chute_drag();
    // The pressure keeps the true speed; only the Mach number inside the coefficient is held at
    // 1.5 or more. At Mach 1 the root of M^2 - 1 would be zero, whereas with 1.5 it is 1.118 and
    // cp is about 0.178.
    const float Q    = 0.5f * RHO * c.V * c.V;
    const float cp   = 2 * theta / std::sqrt(c.M * c.M - 1);
    const float lift = -cp * std::cos(theta) * St * Q;
    const float drag = (cp * std::sin(theta) + 0.0023f) * Sw * Q;
    EXPECT_NEAR(flt[0].fnrml_aero_acf, lift, 1e-4f * std::fabs(lift)) << c.what;
    EXPECT_NEAR(flt[0].faxil_aero_acf, drag, 1e-4f * drag) << c.what;
    EXPECT_EQ(flt[0].fside_aero_acf, 0) << c.what;
  }
  // Just below the speed of sound the subsonic model (with no front area,
  // no drag from it).
  reset_flight_records();
  panel_body();
  // With the areas gone but the panel still in place, the supersonic model would still find drag
  // here, so exactly zero shows that the subsonic one ran.
  veh[0].part[56].area_frnt = veh[0].part[56].area_side = veh[0].part[56].area_nrml = 0;
  fly(0.999f * SOUND, 0, 0);
  body_gear_brake_chute_drag();
  EXPECT_EQ(flt[0].faxil_aero_acf, 0);
}

TEST_F(Body, DumpCoefficientsWithoutPressure) {
  body();
  // Text 1256 is the name the dump prints as the heading for body 56.
  stl.text[1256] = "fuselage";
  // At zero speed the dynamic pressure is 0, and a coefficient found as force over pressure times
  // area would be 0/0. The dump must print 0.00000 rather than nan.
  fly(0, 0, 0);
  mnw.cyc_out = 1;
  StreamCapture dump(cyc);
  body_gear_brake_chute_drag();
  mnw.cyc_out = 0;
  stl.text[1256].clear();
  const std::string t = dump.text();
  EXPECT_EQ(t.find("nan"), std::string::npos) << t;
  EXPECT_NE(t.find("\nfuselage:\n\n\tlat arm of centroid\t\t\t\t\t\t=   0.00 m pos right.\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\tbody drag force=      0.00 N. (is CD of    0.00000 based on frontal area)\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("After body forces:"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Landing gear
// ---------------------------------------------------------------------------
TEST_F(Body, GearDragByKind) {
  const float q = 1000;  // N/m^2
  // Leg 1 m, tyre radius 0.3 m: strut 0.15 m^2, one tyre 0.126 m^2.
  const struct {
    const char* what;
    int         type, retract, fairing;
    float       dep, drag;
  } cases[] = {
      {"fixed, bare", 1, 0, 0, 1, q * (0.05f * 0.15f + 0.25f * 0.126f)},
      {"fixed with a fairing: a tenth of the tyre", 1, 0, 1, 1, q * (0.05f * 0.15f + 0.25f * 0.0126f)},
      {"retractable: struts, doors; the fairing not looked at", 1, 1, 1, 1,
       q * (0.3f * 0.225f + 0.25f * 0.126f + 0.5f * 0.0375f)},
      {"half out", 1, 1, 0, 0.5f, 0.5f * q * (0.3f * 0.225f + 0.25f * 0.126f + 0.5f * 0.0375f)},
      {"twin tyres", 3, 0, 0, 1, q * (0.05f * 0.15f + 2 * 0.25f * 0.126f)},
      {"kind 4", 4, 0, 0, 1, q * (0.05f * 0.15f + 1.2f * 0.25f * 0.126f)},
      {"kind 5", 5, 0, 0, 1, q * (0.05f * 0.15f + 2.4f * 0.25f * 0.126f)},
      {"kind 6", 6, 0, 0, 1, q * (0.05f * 0.15f + 2.8f * 0.25f * 0.126f)},
      {"kind 7 with a fairing", 7, 0, 1, 1, q * (0.05f * 0.15f + 4 * 0.25f * 0.0126f)},
      {"at 0.01: up", 1, 1, 0, 0.01f, 0},
      {"no gear", 0, 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    veh_gear_struct& g  = veh[0].gear[2];
    g.gear_type         = c.type;
    g.leg_len           = 1;
    g.tire_radius       = 0.3f;
    g.dep_rat           = c.dep;
    g.y_nodef           = -2;
    g.z_nodef           = 3;
    veh[0].gear_retract = c.retract;
    if (c.fairing) veh[0].part[87].part_eq = 1;  // gear 2's fairing, with no area of its own
    flt[0].cos_alph = flt[0].cos_beta = 1;
    // Set directly instead of through fly, so that 1000 N/m^2 turns cd x area into round figures.
    flt[0].Qstatic                    = q;
    mnw.cyc_out                       = 1;
    // Made anew for each case, so the text searched below belongs to this case alone; its
    // destructor gives cyc its own buffer back.
    StreamCapture dump(cyc);
    body_gear_brake_chute_drag();
    mnw.cyc_out = 0;
    EXPECT_NEAR(flt[0].faxil_aero_acf, c.drag, 1e-3) << c.what;
    EXPECT_NEAR(flt[0].M, c.drag * -2, 1e-3) << c.what;  // pure drag 2 m below the centre of gravity
    // A leg that makes no drag prints no block, but the summary line checked next appears in
    // either case.
    EXPECT_EQ(dump.text().find("Landing gear #") != std::string::npos, c.drag != 0) << c.what;
    EXPECT_NE(dump.text().find("After gear forces:"), std::string::npos) << c.what;
  }
}

TEST_F(Body, GearDumpBlock) {
  veh_gear_struct& g  = veh[0].gear[1];
  g.gear_type         = 1;
  g.leg_len           = 1;
  g.tire_radius       = 0.3f;
  g.dep_rat           = 1;
  g.x_nodef           = 1.5f;
  g.y_nodef           = -2;
  g.z_nodef           = 3;
  veh[0].gear_retract = 1;
  flt[0].Qstatic      = 1000;
  mnw.cyc_out         = 1;
  StreamCapture dump(cyc);
  body_gear_brake_chute_drag();
  mnw.cyc_out = 0;
  // The areas are rounded to three places in the text (0.0375 prints as 0.038) while the drags
  // come from the full values: 0.5 x 0.0375 x 1000 = 18.75 N.
  const std::string want =
      "Landing gear #1, deployed  1.0000:\n"
      "\tSTRUT area exposed (including actuating struts if retract)=   0.225 square meters.\n"
      "\tTIRES area exposed (tire may be largely hidden by fairing)=   0.126 square meters.\n"
      "\tDOORS area exposed (all gear doors, 0 for fixed-gear)\t  =   0.038 square meters.\n"
      "\tSTRUT Cd\t\t\t\t\t\t\t\t\t\t\t\t  =   0.30000.\n"
      "\tTIRES Cd\t\t\t\t\t\t\t\t\t\t\t\t  =   0.25000.\n"
      "\tDOORS Cd\t\t\t\t\t\t\t\t\t\t\t\t  =   0.50000.\n"
      "\tdrag of exposed STRUT\t\t\t\t\t\t\t\t\t  =     67.50 N.\n"
      "\tdrag of exposed TIRES\t\t\t\t\t\t\t\t\t  =     31.50 N.\n"
      "\tdrag of exposed DOORS\t\t\t\t\t\t\t\t\t  =     18.75 N.\n"
      "\tX/Y/Z=   1.50   -2.00    3.00 m.\n\n";
  // Only the start is compared, which also requires that nothing is printed before the gear block;
  // the totals that follow are left free.
  EXPECT_EQ(dump.text().substr(0, want.size()), want);
}

// ---------------------------------------------------------------------------
// Speed brakes and chute
// ---------------------------------------------------------------------------
TEST_F(Body, SpeedBrakes) {
  // A plate has cd 1.23, so here 1.23 x 980 N/m^2 x 2 m^2 = 2410.8 N, scaled by the sine of the
  // panel angle. Without the limits at 0 and 180 degrees, the sine at 200 or -10 would be negative
  // and the brake would push forward.
  const float V = 40, plate = 1.23f * 0.5f * RHO * V * V * 2;  // 2 m^2 square to the wind
  const struct {
    const char* what;
    float       sbrk_rat, angle, drag;
  } cases[] = {
      {"fully out", 1, 90, plate},         {"30 degrees", 1, 30, 0.5f * plate},
      {"180 degrees: edge-on", 1, 180, 0}, {"beyond 180: taken as 180", 1, 200, 0},
      {"below 0: taken as 0", 1, -10, 0},  {"handle in", 0, 90, 0},
  };
  for (const auto& c : cases) {
    reset_flight_records();
    veh_door_struct& sb = veh[0].sbrk[3];
    sb.type             = 1;
    sb.area             = 2;
    sb.ang_now          = c.angle;
    sb.xyz[1]           = 1;
    flt[0].sbrk_rat     = c.sbrk_rat;
    fly(V, 0, 0);
    body_gear_brake_chute_drag();
    EXPECT_NEAR(flt[0].faxil_aero_acf, c.drag, 1e-2) << c.what;
    // The brake sits 1 m above the centre of gravity, so its drag raises the nose.
    EXPECT_NEAR(flt[0].M, c.drag * 1, 1e-2) << c.what;
  }
}

TEST_F(Body, ChuteOpensInTwoSecondsAndStreamsDownwind) {
  // dt must equal the mnw.prd_FM that reset_flight_records sets, as the pass takes its time step
  // from the records.
  const float V = 50, dt = 0.01f;
  veh[0].chute_area = 10;
  veh[0].chute_Z    = 6;
  stg.chute_on      = 1;
  fly(V, 0, 0);
  body_gear_brake_chute_drag();
  EXPECT_EQ(flt[0].faxil_aero_acf, 0);  // released: nothing yet on the first sub-step
  EXPECT_FLOAT_EQ(stg.chute_deploy_rat, 0.5f * dt);
  // Full drag 0.5 rho V^2 x 1.2 S, its line along the wind (aft), sagging by 1 m/s.
  EXPECT_NEAR(stg.chute_vector_wrl[0], 0, 1e-6);
  // The line is the air's motion divided by the airspeed, not a unit vector: -1/50 = -0.02 down
  // and exactly 1 aft.
  EXPECT_NEAR(stg.chute_vector_wrl[1], -1 / V, 1e-6);
  EXPECT_NEAR(stg.chute_vector_wrl[2], 1, 1e-6);
  // With the call above this makes 200 sub-steps of 0.005, which is 2 s. The summed floats may end
  // just off 1, hence the loose check, and one more call must bring the ratio to exactly 1.
  for (int i = 1; i < 200; i++) body_gear_brake_chute_drag();
  EXPECT_NEAR(stg.chute_deploy_rat, 1, 1e-4);
  body_gear_brake_chute_drag();
  EXPECT_EQ(stg.chute_deploy_rat, 1);
  // The earlier calls have piled their drag into the total, so it is cleared to measure one
  // sub-step: 1531.25 x 1.2 x 10 = 18375 N.
  flt[0].faxil_aero_acf = 0;
  body_gear_brake_chute_drag();
  EXPECT_NEAR(flt[0].faxil_aero_acf, 0.5f * RHO * V * V * 1.2f * 10, 1e-2);

  // Off: gone at once, and no drag.
  stg.chute_on          = 0;
  flt[0].faxil_aero_acf = 0;
  body_gear_brake_chute_drag();
  EXPECT_EQ(stg.chute_deploy_rat, 0);
  EXPECT_EQ(flt[0].faxil_aero_acf, 0);

  // In still air the line hangs: the blend is slow, toward straight down.
  reset_flight_records();
  veh[0].chute_area = 10;
  stg.chute_on      = 1;
  fly(0, 0, 0);
  body_gear_brake_chute_drag();
  // The reset left the line at zero, so one step toward -1 at a rate of 0.05 per second gives
  // -0.0005.
  EXPECT_NEAR(stg.chute_vector_wrl[1], -0.05f * dt, 1e-7);
}

TEST_F(Body, EnvelopeStaysFinite) {
  // A speed of sound of zero stands for airless surroundings, where a Mach number would divide by
  // zero.
  for (float sound : {SOUND, 0.0f})
    for (float V : {0.0f, 0.5f * SOUND, SOUND, 3 * SOUND})
      for (float alpha : {-180.0f, -90.0f, -20.0f, 0.0f, 45.0f, 90.0f, 179.0f})
        for (float beta : {-90.0f, 0.0f, 30.0f, 90.0f}) {
          reset_flight_records();
          panel_body();
          veh[0].part[56].part_the = 10;
          veh[0].part[56].part_psi = -5;
          veh[0].gear[0].gear_type = 2;
          veh[0].gear[0].dep_rat   = 1;
          veh[0].sbrk[0].type      = 1;
          veh[0].sbrk[0].area      = 1;
          veh[0].sbrk[0].ang_now   = 45;
          veh[0].chute_area        = 5;
          stg.chute_on             = 1;
          fly(V, alpha, beta);
          // Must come after the reset, which restores the normal value. fly takes its Mach number
          // from the SOUND constant, so only the pass sees this change.
          con.lcl_a       = sound;
          flt[0].sbrk_rat = 1;
          body_gear_brake_chute_drag();
          const flt_struct& f = flt[0];
          // The chute line is checked with the forces because it is carried from one sub-step to
          // the next, so a bad value there would spoil the later ones.
          for (float x : {f.faxil_aero_acf, f.fside_aero_acf, f.fnrml_aero_acf, f.L, f.M, f.N, stg.chute_vector_wrl[0],
                          stg.chute_vector_wrl[1], stg.chute_vector_wrl[2]})
            ASSERT_TRUE(std::isfinite(x)) << "V " << V << " alpha " << alpha << " beta " << beta << " sound " << sound;
        }
}

}  // namespace
