// The project's trainer carrying our own bombs, flown through the harness:
// a hung bomb rides with the aircraft, one trigger press drops it, it falls
// clear and hits the ground short of the vacuum ballistic point (its drag),
// leaving its mark where it hit; the aircraft is lighter by its mass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "aircraft/IO_WPN.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/Hl_JOY.h"
#include "flightmodel/WPN.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace weapon_drop_test {

TEST(WeaponDrop, TrainerDropsOurBombShortOfTheVacuumPoint) {
  FlightHarness h;
  if (!h.ok()) GTEST_FAIL() << "no app folder with the aircraft";
  // Our 500-lb bomb under the fuselage, 0.5 m below the reference point.
  const std::string saved = wpn_path;
  wpn_path                = test_app_folder() + "Weapons:";
  veh_watt_struct& a      = veh[0].watt[0];
  TEXT_copy(a.watt_name, "bomb_500.wpn");
  a.watt_x = 0.0f, a.watt_y = -0.5f, a.watt_z = 0.0f;
  ASSERT_EQ(IO_wpn(0, 0, 0, "bomb_500.wpn", "", 0), 1);
  wpn_path            = saved;
  const wpn_struct& b = veh[0].wpn[0];
  ASSERT_EQ(b.type, 14);

  h.place(1000.0f, 150.0f);  // 150 kt
  h.throttle(0.7f);
  h.run(0.5f);
  const float m_loaded = flt[0].m_total;
  // Carried: on its attachment, at the aircraft's speed.
  EXPECT_LT(std::fabs((float)flt[0].dob_x - b.x) + std::fabs((float)flt[0].dob_z - b.z), 1.0f);
  EXPECT_LT(b.y, (float)flt[0].dob_y);
  EXPECT_NEAR(b.vz, flt[0].vz, 1e-3f);

  stg.bom_armed = 1;
  stg.fire_mode = 0;
  start_fire();
  h.frame();
  stop_fire();
  ASSERT_EQ(b.action_mode, 1);
  const float x0 = b.x, z0 = b.z, y0 = b.y, vx0 = b.vx, vz0 = b.vz;
  const float agl = y0 - flt[0].terrain_y_cg;
  h.run(1.0f);
  EXPECT_LT(flt[0].m_total, m_loaded - 200.0f) << "the aircraft is lighter by the bomb";
  EXPECT_LT(b.y, y0 - 3.0f) << "it falls clear";
  for (int i = 0; i < 60 * 50 && b.action_mode == 1; i++) h.frame();
  ASSERT_EQ(b.action_mode, 2) << "it hits the ground";
  const float ground = std::hypot(b.x - x0, b.z - z0);
  const float vacuum = std::hypot(vx0, vz0) * std::sqrt(2.0f * agl / 9.8f);
  EXPECT_LT(ground, vacuum) << "drag takes some of its range";
  EXPECT_GT(ground, 0.8f * vacuum) << "but not most of it";
  EXPECT_GT(b.impact_time, 0.0f);
}

}  // namespace weapon_drop_test
