// test_sitmov.cpp -- situations and replays: the aircraft path stored
// relative to the program's folder and found again in another installation,
// the list and the snapshots round-tripped, the snapshot a load starts
// from, the terrain floor, the peer notice, a file of another version; and
// the menu commands through the file dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/IO_PRF.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types_env.h"
#include "devices/HL_NET.h"
#include "modal_test_support.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "shell/hl_sitmov.h"
#include "sim/snapshots.h"
#include "support/test_support.h"

namespace {

constexpr const char* ACF_REL = "Aircraft/General Aviation/Cessna 172.acf";

// A snapshot in use of aircraft 0 at a time and a place; the other bytes
// carry a pattern so that a round trip shows every one of them.
snap_struct make_snap(float t, double lat, double lon, double ele, uint8_t seed) {
  uint8_t bytes[sizeof(snap_struct)];
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = (uint8_t)(seed + i * 13);
  snap_struct s;
  memcpy(&s, bytes, sizeof s);
  s.lcl_tot_time[0]               = 36000.0f;
  s.lcl_tot_time[1]               = t;
  s.lat_lon_ele[0]                = lat;
  s.lat_lon_ele[1]                = lon;
  s.lat_lon_ele[2]                = ele;
  s.byt_dat[SNAP_BYT_VALID]       = 1;
  s.byt_dat[SNAP_BYT_SLOT]        = 0;
  return s;
}

// The part of a snapshot the files carry.
bool same_stored(const snap_struct& a, const snap_struct& b) { return memcmp(&a, &b, SNAP_FILE_BYTES) == 0; }

class SitMov : public ::testing::Test {
protected:
  void SetUp() override {
    set_resource_paths(install_a.path().c_str());
    mnw         = {};
    mnw.menu_up = -1;
    net         = {};
    atm         = {};
    env         = {};
    memset(&pat.snap, 0, sizeof pat.snap);
    pat.cntr_record = -1;
    clear_flt(0);  // the cleared record keeps its per-wing and per-engine arrays
    // No tiles of an earlier case's region: a load rests the aircraft on
    // the terrain it finds there, and the demo area's stood 1.5 km above
    // this region's ground.
    test_free_scenery();
    set_unit_factors();
    set_planet_specs(0);
    // The loaded region whose centre is 48 N, 121.5 W.
    env.lat_sou = 47.0f;
    env.lon_wes = -123.0f;
    // The aircraft the situations name, in both installations (the load reads it).
    ASSERT_TRUE(install_test_aircraft(install_a.path(), ACF_REL) && install_test_aircraft(install_b.path(), ACF_REL))
        << "no assembled app folder";
    TEXT_copy(veh[0].path, install_a.path() + ACF_REL);
    veh[0].h_eqlbm = 2.0f;
    NET_test_record(true);
    test_alerts().clear();
  }
  void TearDown() override { no_network_peers(); }
  TestTempDir install_a, install_b, files;
};

}  // namespace

TEST_F(SitMov, SituationStoresTheAircraftRelativeAndRestoresTheList) {
  atm.vis_rep        = 12345.0f;
  atm.tops_h_MSL[1]  = 6000.0f;
  mnw.zulu_time      = 43210.0f;
  pat.cntr_record    = 0;
  pat.snap[0]        = make_snap(5.0f, 48.0, -121.5, 500.0, 7);
  const std::string f = files.file("trip.sit");
  ASSERT_EQ(save_sitmov(PRF_SITUATION, f), 1);
  EXPECT_STREQ(veh[0].path, (install_a.path() + ACF_REL).c_str()) << "the path is put back after the write";

  // In the file the path starts at the aircraft folder (the field lies
  // after the 5 header bytes and the first 500-character field).
  const std::string bytes = test_read_file(f);
  ASSERT_EQ((int)bytes.size(), PRF_SIT_BYTES);
  EXPECT_STREQ(bytes.c_str() + 505, ACF_REL);

  // Another installation, other settings: the load brings them back and
  // finds the aircraft in its own folder.
  set_resource_paths(install_b.path().c_str());
  atm.vis_rep       = 1.0f;
  atm.tops_h_MSL[1] = 2.0f;
  mnw.zulu_time     = 3.0f;
  memset(&pat.snap, 0, sizeof pat.snap);
  EXPECT_EQ(load_sitmov(303, PRF_SITUATION, "trip.sit", f), 1);
  EXPECT_STREQ(veh[0].path, (install_b.path() + ACF_REL).c_str());
  EXPECT_EQ(atm.vis_rep, 12345.0f);
  EXPECT_EQ(atm.tops_h_MSL[1], 6000.0f);
  EXPECT_EQ(mnw.zulu_time, 43210.0f);
  // Started from the snapshot: the region's centre, 500 m up.
  EXPECT_DOUBLE_EQ(flt[0].dob_lat, 48.0);
  EXPECT_DOUBLE_EQ(flt[0].dob_lon, -121.5);
  EXPECT_NEAR(flt[0].dob_y, 500.0, 1e-3);
  EXPECT_EQ(mnw.replay_mode, 0) << "a situation does not replay";
}

// A situation taken from the aircraft in flight (the recorder's packing)
// puts it back at its place and restores the cockpit's settings.
TEST_F(SitMov, SituationTakenInFlightRestoresPlaceAndCockpit) {
  flt_struct& f = flt[0];
  f.dob_lat = 48.1234567, f.dob_lon = -121.4567891, f.dob_ele = 1523.25;
  xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, f.dob_lat, f.dob_lon, f.dob_ele);
  f.psi = 271.5f, f.the = 3.0f, f.vx = -60.0f;
  nav.Nfreq[0] = 11330, nav.Nfreq[2] = 362, nav.Cfreq[0] = 12190, nav.transponder = 4651;
  nav.OBS_mag[0][0] = 90.0f, nav.alt_hold_ft_dial = 6500.0f, nav.baro_setting_HG[0] = 30.12f;
  const double x = f.dob_x, y = f.dob_y, z = f.dob_z;
  pat.cntr_record = 0;
  snap_save(&pat.snap[0], 0);
  const std::string file = files.file("flying.sit");
  ASSERT_EQ(save_sitmov(PRF_SITUATION, file), 1);

  f.dob_x = f.dob_y = f.dob_z = 0.0, f.psi = 0.0f;
  nav = {};
  memset(&pat.snap, 0, sizeof pat.snap);
  ASSERT_EQ(load_sitmov(303, PRF_SITUATION, "flying.sit", file), 1);
  EXPECT_NEAR(f.dob_x, x, 0.01);
  EXPECT_NEAR(f.dob_y, y, 0.01);
  EXPECT_NEAR(f.dob_z, z, 0.01);
  EXPECT_NEAR(f.psi, 271.5f, 1e-4f);
  EXPECT_EQ(f.vx, -60.0f);
  EXPECT_EQ(nav.Nfreq[0], 11330);
  EXPECT_EQ(nav.Nfreq[2], 362);
  EXPECT_EQ(nav.Cfreq[0], 12190);
  EXPECT_EQ(nav.transponder, 4651);
  EXPECT_NEAR(nav.OBS_mag[0][0], 90.0f, 360.0f / 255.0f);
  EXPECT_EQ(nav.alt_hold_ft_dial, 6500.0f);
  EXPECT_NEAR(nav.baro_setting_HG[0], 30.12f, 1.0f / 255.0f);
}

TEST_F(SitMov, AircraftOutsideTheProgramFolderIsStoredWhole) {
  ASSERT_TRUE(install_test_aircraft(files.path(), "planes/Glider.acf", false));
  const std::string outside = files.path() + "planes/Glider.acf";
  TEXT_copy(veh[0].path, outside);
  const std::string f = files.file("outside.sit");
  ASSERT_EQ(save_sitmov(PRF_SITUATION, f), 1);
  EXPECT_STREQ(test_read_file(f).c_str() + 505, outside.c_str()) << "nothing cut from a foreign path";
  TEXT_copy(veh[0].path, "");
  ASSERT_EQ(load_sitmov(303, PRF_SITUATION, "outside.sit", f), 1);
  EXPECT_STREQ(veh[0].path, outside.c_str());
}

TEST_F(SitMov, ReplayRoundTripsItsSnapshotsAndStartsAtTheEarliest) {
  // Stamped 12.0, 3.5 and 7.2 s; one more beyond the recording limit.
  pat.snap[10]   = make_snap(12.0f, 48.1, -121.4, 900.0, 1);
  pat.snap[11]   = make_snap(3.5f, 48.2, -121.3, 800.0, 2);
  pat.snap[12]   = make_snap(7.2f, 48.3, -121.2, 700.0, 3);
  pat.snap[4000] = make_snap(9.95e9f, 47.5, -122.0, 600.0, 4);
  std::vector<snap_struct> before(PAT_SNAPS);
  memcpy((void*)before.data(), pat.snap, sizeof pat.snap);
  const std::string f = files.file("flight.smo");
  ASSERT_EQ(save_sitmov(PRF_REPLAY, f), 1);
  EXPECT_EQ((int)test_read_file(f).size(), PRF_REPLAY_BYTES);

  memset(&pat.snap, 0, sizeof pat.snap);
  EXPECT_EQ(load_sitmov(306, PRF_REPLAY, "flight.smo", f), 1);
  for (int i = 0; i < PAT_SNAPS; ++i) ASSERT_TRUE(same_stored(pat.snap[i], before[i])) << "snapshot " << i;
  EXPECT_DOUBLE_EQ(flt[0].dob_lat, 48.2) << "the one stamped 3.5 s";
  EXPECT_DOUBLE_EQ(flt[0].dob_ele, 800.0);
  EXPECT_EQ(mnw.replay_mode, 5) << "replay switched on";
  EXPECT_EQ(ren.view_type_act, 1500) << "the forward view";

  // Loaded again while replaying: replay stays on.
  EXPECT_EQ(load_sitmov(306, PRF_REPLAY, "flight.smo", f), 1);
  EXPECT_EQ(mnw.replay_mode, 5);
}

TEST_F(SitMov, SituationStartsFromSnapshotZeroWhateverItsTime) {
  pat.cntr_record = 0;
  pat.snap[0]     = make_snap(1.0e6f, 48.4, -121.1, 300.0, 9);
  const std::string f = files.file("late.sit");
  ASSERT_EQ(save_sitmov(PRF_SITUATION, f), 1);
  EXPECT_EQ(load_sitmov(303, PRF_SITUATION, "late.sit", f), 1);
  EXPECT_DOUBLE_EQ(flt[0].dob_lat, 48.4);
}

TEST_F(SitMov, ReplayWithoutSnapshotsKeepsTheAircraftAndReplayOff) {
  const std::string f = files.file("empty.smo");
  ASSERT_EQ(save_sitmov(PRF_REPLAY, f), 1);
  flt[0].dob_lat = 10.0;
  EXPECT_EQ(load_sitmov(306, PRF_REPLAY, "empty.smo", f), 1);
  EXPECT_EQ(flt[0].dob_lat, 10.0);
  EXPECT_EQ(mnw.replay_mode, 0);
}

TEST_F(SitMov, NeverStartsBelowTheTerrain) {
  // Terrain from outside: a level plane 100 m up; the aircraft rests its loaded design's
  // h_eqlbm above it (the default airliner's 17 ft).
  net.getting_terrain = 1;
  const struct {
    double ele;
  } cases[] = {{50.0}, {101.0}, {500.0}};
  for (auto c : cases) {
    env.terrain_ctr[0] = 0.0f;
    env.terrain_ctr[1] = 100.0f;
    env.terrain_ctr[2] = 0.0f;
    env.terrain_nrm[0] = 0.0f;
    env.terrain_nrm[1] = 1.0f;
    env.terrain_nrm[2] = 0.0f;
    pat.cntr_record    = 0;
    pat.snap[0]        = make_snap(1.0f, 48.0, -121.5, c.ele, 5);
    const std::string f = files.file("low.sit");
    ASSERT_EQ(save_sitmov(PRF_SITUATION, f), 1);
    ASSERT_EQ(load_sitmov(303, PRF_SITUATION, "low.sit", f), 1);
    ASSERT_NEAR(veh[0].h_eqlbm, 5.1816f, 1e-4f);
    EXPECT_NEAR(flt[0].dob_y, std::max(c.ele, 100.0 + veh[0].h_eqlbm), 1e-3) << c.ele;
  }
}

TEST_F(SitMov, PeerSeventeenHearsTheName) {
  const std::string f = files.file("ten__chars");
  ASSERT_EQ(save_sitmov(PRF_SITUATION, f), 1);
  EXPECT_EQ(load_sitmov(303, PRF_SITUATION, "ten__chars", f), 1);
  EXPECT_TRUE(NET_test_sent().empty()) << "nobody to tell";
  net.use_ip[17] = 1;
  EXPECT_EQ(load_sitmov(303, PRF_SITUATION, "ten__chars", f), 1);
  ASSERT_EQ(NET_test_sent().size(), 1u);
  const NetSentPacket& p = NET_test_sent()[0];
  EXPECT_EQ(p.label, "LSIT");
  EXPECT_EQ(p.slot, 17);
  EXPECT_EQ(std::string(p.data.begin(), p.data.end()), "ten__chars") << "ten characters, no zero";
}

TEST_F(SitMov, AnotherVersionChangesNothing) {
  atm.vis_rep = 777.0f;
  const std::string f = files.file("old.sit");
  ASSERT_EQ(save_sitmov(PRF_SITUATION, f), 1);
  std::string bytes = test_read_file(f);
  const int32_t v803 = 803;
  memcpy(&bytes[1], &v803, 4);  // the version after the byte-order byte
  files.write("old.sit", bytes);
  atm.vis_rep = 1.0f;
  const std::string path_before = veh[0].path;
  EXPECT_EQ(load_sitmov(303, PRF_SITUATION, "old.sit", f), 0);
  EXPECT_EQ(atm.vis_rep, 1.0f);
  EXPECT_EQ(std::string(veh[0].path), path_before);
}

// ---------------------------------------------------------------------------
// The menu commands, through the file dialog
// ---------------------------------------------------------------------------

class SitMovCommands : public ModalRun {
protected:
  void SetUp() override {
    ModalRun::SetUp();
    set_resource_paths(install.path().c_str());
    install.write("Output/situations/broken.sit", "not a situation");
    install.write("Output/movies/keep", "");
    set_unit_factors();
    set_planet_specs(0);
    clear_flt(0);  // opening a situation loads its aircraft into the cleared slot
    ASSERT_TRUE(install_test_aircraft(install.path(), ACF_REL)) << "no assembled app folder";
    TEXT_copy(veh[0].path, install.path() + ACF_REL);
    pat.cntr_record = -1;
    test_alerts().clear();
  }
  TestTempDir install;
};

TEST_F(SitMovCommands, SaveThenOpenASituation) {
  atm.vis_rep = 4321.0f;
  // Save: the dialog offers "Untitled.sit"; Return confirms it.
  script = [&](int f) {
    if (f == 2) press_key(VK_RETURN);
  };
  frame_ = 0;
  APP_sitmov_command(302);
  // The dialog names it Untitled.SIT; the file layer writes the extension
  // in lower case.
  EXPECT_TRUE(SYS_is_file(install.file("Output/situations/Untitled.sit").c_str()));

  // Open: the folder lists Untitled.sit and broken.sit (byte order: 'U'
  // before 'b'); the centre row holds entry 1, broken.sit, and Untitled.sit
  // is one row above.
  atm.vis_rep = 1.0f;
  script      = [&](int f) {
    if (f == 2) click_at(20.0f + 50.0f, 190.0f);
  };
  frame_ = 0;
  fresh_input();
  APP_sitmov_command(303);
  EXPECT_EQ(atm.vis_rep, 4321.0f);
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_FALSE(gave_up_);
}

TEST_F(SitMovCommands, UnreadableFileGivesTheInformationAlert) {
  atm.vis_rep = 55.0f;
  script      = [&](int f) {
    if (f == 2) click_at(20.0f + 50.0f, 180.0f);  // broken.sit, the only entry
  };
  APP_sitmov_command(303);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "This movie or situation is the wrong file format for this version of Tolvik!");
  EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
  EXPECT_EQ(atm.vis_rep, 55.0f) << "the flight goes on unchanged";
}

TEST_F(SitMovCommands, CancelDoesNothing) {
  script = [&](int f) {
    if (f == 2) click_at(45.0f, 28.0f);
  };
  APP_sitmov_command(305);
  EXPECT_FALSE(SYS_is_file(install.file("Output/movies/Untitled.smo").c_str()));
  EXPECT_TRUE(test_alerts().empty());
}
