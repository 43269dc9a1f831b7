// The project's trainer, read from the app folder and built up, on the engine and propeller
// model: the two calibrations of its design file hold. Its fixed-pitch propeller turns at the
// handbook's full-throttle static speed, and at the top speed (123 KTAS at sea level) the
// propeller gives the thrust the design file's drag sum starts from. The fuselage's drag
// coefficient itself is calibrated in flight (tests/fidelity).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aircraft/IO_ACF.h"
#include "propel_test_support.h"

namespace {

using namespace flight_test;

class OwnTrainer : public PropelTest {
protected:
  void SetUp() override {
    PropelTest::SetUp();
    saved_afl_path = afl_path;
    afl_path       = test_app_folder() + "Airfoils/";
    const std::string path =
        test_app_folder() + "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf";
    TEXT_copy(veh[0].path, path);
    TEXT_copy(veh[0].name, "Cessna 172SP.acf");
    std::stringbuf  sink;
    std::streambuf* old = cyc.rdbuf(&sink);
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    acf_build_up(0);
    acf_initial_loading(0);
    cyc.rdbuf(old);

    // Running at full throttle and best-power mixture, both magnetos; the blades out of ground
    // effect at full dynamic pressure.
    const veh_struct& v  = veh[0];
    flt_engn_struct&  fe = flt[0].engn[0];
    fe.mixt              = 0.8f;
    fe.ignition          = 3;
    fe.thro_use          = 1.0f;
    fe.tacrad_ENGN = fe.tacrad_PROP = 0.8f * v.RSC_redline_ENGN;
    fe.burning_fuel                 = 1;
    fe.burning_rat                  = 1.0f;
    fe.sigma                        = 1.0f;
    fe.pitch_deg_use                = v.engn[0].min_pitch;
    for (int k = 0; k < 3; k++) fe.XYZ[k] = (&v.part[0].part_x)[k];
    flt_wing_struct& fw = flt[0].wing[0];
    fw.CL_grndeffect = fw.CD_grndeffect = fw.wash_grndeffect = 1.0f;
    for (float& q : fw.Q_centroid_loc) q = 1.0f;
  }
  void TearDown() override {
    afl_path = saved_afl_path;
    ACF_forget_design(0);
    PropelTest::TearDown();
  }
  // 20 s of propulsion sub-steps.
  static void settle() {
    for (int i = 0; i < 2000; i++) {
      flt[0].faxil_prop_acf = flt[0].fside_prop_acf = flt[0].fnrml_prop_acf = 0.0f;
      flt[0].L = flt[0].M = flt[0].N = 0.0f;
      propulsive_forces(i % 2);
    }
  }
  std::string saved_afl_path;
};

TEST_F(OwnTrainer, StaticSpeedIsTheHandbooks) {
  settle();
  const float rpm = flt[0].engn[0].tacrad_PROP / con.rpmtorsc;
  EXPECT_GT(rpm, 2280.0f);
  EXPECT_LT(rpm, 2400.0f);
}

TEST_F(OwnTrainer, ThrustAtTopSpeedAndTheFuselageDrag) {
  fly(123.0f * con.ktstomsc, 0, 0);
  settle();
  // The design file's sum: 1,586 N (a drag area of 0.646 m^2 at 63.3 m/s).
  EXPECT_NEAR(flt[0].engn[0].thrust, 1586.0f, 30.0f);
  // cd 0.187 on the fuselage's frontal area, the value calibrated in flight.
  EXPECT_NEAR(veh[0].part[56].cd * veh[0].part[56].area_frnt, 0.187f * 1.34f, 0.01f);
}

}  // namespace
