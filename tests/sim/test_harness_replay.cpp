// The trainer flown through the harness with the world steps recording the
// replay ring, then played back through the replay switch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_net.h"
#include "devices/HL_NET.h"
#include "platform/sys_platform.h"
#include "shell/MENUS.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

// Local position of ring record i.
void record_xyz(int i, double* x, double* y, double* z) {
  const snap_struct& s = pat.snap[i];
  xdob_xyz_with_latlonel(x, y, z, s.lat_lon_ele[0], s.lat_lon_ele[1], s.lat_lon_ele[2]);
}

// The linear blend of the two ring records around time t; false when no
// pair holds it.
bool blend_at(float t, double* x, double* y, double* z) {
  for (int i = 0; i < PAT_SNAPS; ++i) {
    const int          j = (i + 1) % PAT_SNAPS;
    const snap_struct &a = pat.snap[i], &b = pat.snap[j];
    if (!a.byt_dat[0] || !b.byt_dat[0] || !(a.lcl_tot_time[1] <= t && b.lcl_tot_time[1] >= t)) continue;
    const double r = b.lcl_tot_time[1] == a.lcl_tot_time[1]
                         ? 0.5
                         : (t - a.lcl_tot_time[1]) / (double)(b.lcl_tot_time[1] - a.lcl_tot_time[1]);
    double xa, ya, za, xb, yb, zb;
    record_xyz(i, &xa, &ya, &za);
    record_xyz(j, &xb, &yb, &zb);
    *x = xa + (xb - xa) * r, *y = ya + (yb - ya) * r, *z = za + (zb - za) * r;
    return true;
  }
  return false;
}

TEST(HarnessReplay, MinuteRecordedAtFiveHertzPlaysBackOnItsPath) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(800.0f, 100.0f, 90.0f);
  h.throttle(0.6f);
  h.run(60.0f);

  // Five records a second, and the slot after the newest empty.
  int valid = 0;
  for (const snap_struct& s : pat.snap) valid += s.byt_dat[SNAP_BYT_VALID] != 0;
  EXPECT_NEAR(valid, 300, 2);
  EXPECT_EQ(pat.snap[(pat.cntr_record + 1) % PAT_SNAPS].byt_dat[SNAP_BYT_VALID], 0);

  // Into replay: the state on entry is kept.
  const double x_in = flt[0].dob_x, y_in = flt[0].dob_y, z_in = flt[0].dob_z;
  const float  t_in = mnw.totl_time, psi_in = flt[0].psi;
  APP_handlemenu(1536);
  ASSERT_EQ(mnw.replay_mode, 5);

  // Back to the first record (the clock taken past the newest record stops
  // the first try at the newest; the second jumps), then play at real
  // speed for 20 s.
  for (int n = 0; n < 2; ++n) {
    mnw.replay_mode = 1;
    h.frame();
  }
  EXPECT_FLOAT_EQ(mnw.totl_time, pat.lotime);
  mnw.replay_mode = 7;
  double worst = 0.0;
  for (int n = 0; n < 1000; ++n) {
    h.frame();
    ASSERT_EQ(mnw.replay_mode, 7) << "frame " << n;
    double x, y, z;
    ASSERT_TRUE(blend_at(mnw.totl_time, &x, &y, &z));
    worst = std::max(worst, std::hypot(flt[0].dob_x - x, flt[0].dob_y - y, flt[0].dob_z - z));
  }
  EXPECT_LT(worst, 0.5);

  // Leaving the replay gives back the state taken on entry.
  APP_handlemenu(1536);
  EXPECT_EQ(mnw.replay_mode, 0);
  EXPECT_NEAR(flt[0].dob_x, x_in, 0.01);
  EXPECT_NEAR(flt[0].dob_y, y_in, 0.01);
  EXPECT_NEAR(flt[0].dob_z, z_in, 0.01);
  EXPECT_EQ(mnw.totl_time, t_in);
  EXPECT_NEAR(flt[0].psi, psi_in, 1e-4f);
}

// The "SNAP" packets the aircraft step sends a peer (20 a second for the
// user's aircraft) decode, as a receiver turns them back to host order,
// to the state the sender had at the end of that frame.
TEST(HarnessReplay, SnapPacketsDecodeToTheSendersState) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(600.0f, 90.0f, 45.0f);
  h.throttle(0.5f);
  h.run(2.0f);
  net.use_ip[3] = net.got_ip[3] = 1;
  int checked = 0;
  for (int n = 0; n < 20; ++n) {
    NET_test_record(true);
    h.frame();
    for (const NetSentPacket& pk : NET_test_sent()) {
      if (pk.label != "SNAP" || pk.slot != 3) continue;
      ASSERT_EQ(pk.data.size(), sizeof(snap_struct));
      snap_struct s;
      memcpy(&s, pk.data.data(), sizeof s);
      // The network layer sends and receives the record in network order;
      // here the packet holds what the step handed over.
      snap_struct wire = s;
      rev_bytes("SNAP", &wire, sizeof wire);
      rev_bytes("SNAP", &wire, sizeof wire);
      EXPECT_EQ(memcmp(&wire, &s, sizeof s), 0);
      EXPECT_EQ(s.byt_dat[SNAP_BYT_VALID], 1);
      EXPECT_EQ(s.byt_dat[SNAP_BYT_SLOT], 0);
      // Copied out: the packed record's doubles are only 4-aligned.
      const double lat = s.lat_lon_ele[0], lon = s.lat_lon_ele[1], ele = s.lat_lon_ele[2];
      EXPECT_EQ(lat, flt[0].dob_lat);
      EXPECT_EQ(lon, flt[0].dob_lon);
      EXPECT_EQ(ele, flt[0].dob_ele);
      EXPECT_EQ(s.pln_vel_angs[0], flt[0].vx);
      EXPECT_EQ(s.pln_vel_angs[7], flt[0].psi);
      EXPECT_EQ(s.lcl_tot_time[1], mnw.totl_time);
      ++checked;
    }
  }
  net.use_ip[3] = net.got_ip[3] = 0;
  EXPECT_GE(checked, 5) << "about 20 a second";
}

}  // namespace
