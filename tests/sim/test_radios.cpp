// The user's radios: reception ranges and the choice among aids on one
// frequency, glide slopes, DME, markers, failures and network-fed slots;
// bearings, deflections and the approach alert; the GPS direct-to leg; the
// wander noise over long runs. Expected values are hand arithmetic on small
// fixtures of aids placed around the loaded region's centre.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "devices/sound_local.h"
#include "sim/cockpit_sounds.h"
#include "sim/integ_wrl.h"
#include "sim/radios.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

// Region corner; the centre (where grid and true north agree) is 1 degree
// north and 1.5 degrees east of it.
constexpr float kLatSou = 34.0f, kLonWes = -120.0f;
// With the corner values above this is latitude 35, longitude -118.5.
constexpr float kLat0 = kLatSou + 1.0f, kLon0 = kLonWes + 1.5f;

// Each test lays out aids with add, positions the aircraft with place, writes a frequency into
// nav.Nfreq and calls the update functions in frame order, then reads the global nav record. Since
// nav, flt, veh and the aid lists are globals, the tests depend on SetUp and TearDown to start
// from a known state.
class Radios : public ::testing::Test {
protected:
  void SetUp() override {
    sim_test::reset_sim_world();
    WORLD_test_reset();
    init_randrat();
    SYS_test_rand_reset();
    // nav_hash maps a frequency to indices in vec_nav, so the two must be emptied together; a
    // stale hash entry would point past the end of the list or at a different aid.
    vec_nav.clear();
    nav_hash.clear();
    vec_fix.clear();
    env.lat_sou = kLatSou, env.lon_wes = kLonWes;
    mnw.prd_FM = 1.0f;  // lags take the target at once
    veh[0].num_engines = 1;
    stg.battery = 1, stg.avionics = 1;
    flt[0].engn[0].bat_volt = 1.0f;
    // Level attitude: with both cosines at 1 the ADF tilt leaves a relative bearing as it is.
    // AdfTiltAndParkedNeedles changes them on purpose.
    flt[0].cos_phi = flt[0].cos_the = 1.0f;
    place(kLat0, kLon0, 0.0);
    SOUND_test_record(true);
  }
  void TearDown() override {
    SOUND_test_record(false);
    vec_nav.clear();
    nav_hash.clear();
    vec_fix.clear();
    WORLD_test_reset();
    sim_test::clear_world();
  }
  // Sets the geographic position and the local x, y, z together so the two never disagree.
  // GpsLegDeviationAndCourse later moves dob_x alone, which leaves latitude and longitude where
  // they were.
  static void place(double lat, double lon, double ele) {
    flt_struct& f = flt[0];
    f.dob_lat = lat, f.dob_lon = lon, f.dob_ele = ele;
    xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, lat, lon, ele);
  }
  // Appends an aid and returns its index in vec_nav, which is also what gps_use_index takes. The
  // range is stored as squared degrees: 50 nm is 0.8333 degree, so 0.694 is stored.
  static int add(int type, int frq, double lat, double lon, float ele, float range_nm, float psi, const char* id,
                 uint8_t in_reg = 1) {
    vec_nav_struct a{};
    a.type = type, a.frq = frq, a.lat = (float)lat, a.lon = (float)lon, a.ele_mtrs = ele;
    a.sqr_range_deg = (range_nm / 60.0f) * (range_nm / 60.0f);
    a.psi_true      = psi;
    // The record starts zeroed and at most size - 1 characters are copied, so a longer name is cut
    // but still ends in a zero byte.
    std::strncpy(a.nav_id, id, sizeof a.nav_id - 1);
    std::strncpy(a.nav_name, id, sizeof a.nav_name - 1);
    a.in_reg = in_reg;
    vec_nav.push_back(a);
    // Must follow the push_back, since size - 1 is only then the index of the new aid.
    nav_hash.insert(frq, (int32_t)vec_nav.size() - 1);
    return (int)vec_nav.size() - 1;
  }
  static std::string id(int n) { return nav.nav_id[n]; }
  // Counts the recorded calls for one sound slot. Tests call SOUND_test_record(true) again before
  // the frame of interest, so that the count covers that frame alone.
  static int         sounds(int slot) {
    int c = 0;
    for (const SoundSetCall& s : SOUND_test_calls()) c += s.snd_en == slot;
    return c;
  }
  // An ILS 3 nm ahead on a 3-degree slope, on NAV 0 and side 0's HSI, the
  // aircraft on its course with the aural warnings on; its distance, m.
  static float ils_ahead() {
    veh[0].warn1_EQ = 1, stg.warn_bb = 1;
    nav.HSI_sel[0] = 0, nav.HSI_sel[1] = 7;  // side 1 shows nothing: a selector out of range selects nothing
    const float dist = 3.0f * con.nmtomtrs;
    // The receiver state is written directly, as reception would leave it, so tests using this
    // helper need no aid in vec_nav and must not call update_radio_reception.
    nav.nav_type[0] = 4, nav.slope[0] = 3.0f, nav.h_gls[0] = 0.0f;
    nav.X_nav[0] = nav.X_gls[0] = (float)flt[0].dob_x;
    // Local z grows to the south, so subtracting the distance puts the station due north, in line
    // with the selected true course of 0.
    nav.Z_nav[0] = nav.Z_gls[0] = (float)flt[0].dob_z - dist;
    // Magnetic is true plus mag_var in these records, so a magnetic course equal to mag_var means
    // true north.
    nav.sel_crs_mag[0][0] = nav.sel_crs_mag[0][1] = env.mag_var;
    flt[0].ind_psi_mag[0] = env.mag_var;
    return dist;
  }
};

// ---------------------------------------------------------------------------
// Reception
// ---------------------------------------------------------------------------

TEST_F(Radios, RangeGrowsWithHeightAboveTheAid) {
  // The offsets straddle each limit. 50 nm is 0.8333 degree, so 0.830 is heard and 0.840 is not;
  // at 12,000 ft the limit is sqrt(1.5) x 0.8333 = 1.0206, so 1.015 is heard. The same limit at
  // 20,000 ft leaves 1.030 silent.
  struct Case {
    float  h_ft, range_nm;
    double dlat;
    bool   heard;
    const char* note;
  } cases[] = {
      {0, 200, 0.2200, true, "at the aid's height: 2/9 degree whatever its range"},
      {0, 200, 0.2245, false, "just beyond 2/9 degree"},
      {-500, 200, 0.2200, true, "below the aid: the same floor"},
      {-500, 200, 0.2245, false, "below the aid, beyond the floor"},
      {800, 50, 0.830, true, "800 ft up: the aid's own 50 nm"},
      {800, 50, 0.840, false, "800 ft up: beyond 50 nm"},
      {12000, 50, 1.015, true, "12,000 ft: sqrt(1.5) x 50 nm = 61.2 nm"},
      {20000, 50, 1.030, false, "no growth past 12,000 ft"},
  };
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    add(3, 11000, kLat0, kLon0, 100.0f, c.range_nm, 0.0f, "VOR");
    // The aid stands at 100 m, so the case height is added to that. Moving along the meridian
    // makes the distance a pure latitude difference, with no shrinking of longitude to allow for.
    place(kLat0 - c.dlat, kLon0, 100.0 + c.h_ft * con.fttomtrs);
    nav.Nfreq[0] = 11000;
    update_radio_reception();
    EXPECT_EQ(nav.nav_type[0], c.heard ? 3 : 0) << c.note;
  }
}

TEST_F(Radios, LaterAidOnOneFrequencyWinsUnlessFarther) {
  struct Case {
    // Squared distance of the second aid, in square degrees, against 0.04 for the first. At 0.14
    // (0.374 degree) the later aid is farther and still wins; at 0.34 (0.583 degree) it loses. The
    // margin a later aid is allowed thus lies between 0.1 and 0.3.
    double d2_second;
    const char* winner;
  } cases[] = {{0.04 + 0.1, "BBB"}, {0.04 + 0.3, "AAA"}, {0.01, "BBB"}};
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    // High enough that the full 150 nm, 2.5 degrees, counts; both aids are then well inside their
    // range and only the choice between them is tested.
    place(kLat0, kLon0, 12000.0 * con.fttomtrs);
    add(3, 11000, kLat0 + 0.2, kLon0, 0, 150, 0, "AAA");  // d^2 = 0.04
    add(3, 11000, kLat0 - std::sqrt(c.d2_second), kLon0, 0, 150, 0, "BBB");
    nav.Nfreq[1] = 11000;
    update_radio_reception();
    EXPECT_EQ(nav.nav_type[1], 3);
    EXPECT_EQ(id(1), c.winner) << c.d2_second;
    EXPECT_EQ(stl.nav_name[1], c.winner);
  }
}

TEST_F(Radios, LocalizerByHeadingElseTheFirst) {
  // The list order is IWST (course 240), then IEND (060). Headings 70 and 59.5 lie close to 060,
  // on either side of it, and pick IEND although it comes second. Headings 150 and 330 are 90
  // degrees from both courses, so neither matches and the first in the list is taken.
  struct Case {
    float       psi;
    const char* taken;
  } cases[] = {{70, "IEND"}, {250, "IWST"}, {150, "IWST"}, {330, "IWST"}, {59.5f, "IEND"}};
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    // On the region's centre meridian, where grid and true north agree.
    add(4, 10995, kLat0 + 0.01, kLon0, 0, 18, 240.0f, "IWST");
    add(4, 10995, kLat0 - 0.01, kLon0, 0, 18, 60.0f, "IEND");
    place(kLat0 - 0.05, kLon0, 600.0);
    flt[0].psi   = c.psi;
    nav.Nfreq[0] = 10995;
    update_radio_reception();
    // An aid of type 4 is received as nav_type 5, a localizer without a glide slope. The receiver
    // shows 4 once a glide slope is heard, as the next test and FramesAllocateNothing check.
    EXPECT_EQ(nav.nav_type[0], 5) << c.psi;
    EXPECT_EQ(id(0), c.taken) << c.psi;
    const float crs = std::string(c.taken) == "IEND" ? 60.0f : 240.0f;
    // Reception also turns the selected course to the localizer's own, in true and in magnetic
    // degrees, without the user setting it.
    EXPECT_NEAR(nav.sel_crs_true[0][0], crs, 1e-3) << c.psi;
    EXPECT_NEAR(nav.sel_crs_mag[0][1], crs + env.mag_var, 1e-3) << c.psi;
  }
}

TEST_F(Radios, GlideSlopeOnlyFromInFront) {
  // For a glide slope psi packs two values: 300060 / 1000 gives 300 hundredths, a slope of 3.00
  // degrees, and the remainder 060 is the course. Likewise 325000 is 3.25 degrees on course 000.
  // In front means on the side from which an aircraft flying that course approaches the antenna.
  struct Case {
    double dlat, dlon;
    float  psi;
    int    type;
    float  slope;
    const char* note;
  } cases[] = {
      {-0.05, -0.05, 300060.0f, 4, 3.00f, "south-west of an antenna on course 060: in front"},
      {+0.05, +0.05, 300060.0f, 0, 0.0f, "north-east: behind it"},
      {-0.05, 0.0, 325000.0f, 4, 3.25f, "due south of an antenna on course 000"},
      {+0.05, 0.0, 325000.0f, 0, 0.0f, "due north of it"},
      {-0.05, -0.05, 3.0e9f, 0, 0.0f, "a packed value past the int range is not heard"},
  };
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    // Each position is only some 3 to 4 nm from the antenna, well within its 10 nm, so nothing but
    // the side, or the unusable packed value, can silence it.
    add(6, 10995, kLat0, kLon0, 10.0f, 10, c.psi, "GS");
    place(kLat0 + c.dlat, kLon0 + c.dlon, 300.0);
    nav.Nfreq[0] = 10995;
    update_radio_reception();
    EXPECT_EQ(nav.nav_type[0], c.type) << c.note;
    if (c.type == 4) {
      EXPECT_NEAR(nav.slope[0], c.slope, 1e-4) << c.note;
      EXPECT_FLOAT_EQ(nav.h_gls[0], 10.0f) << c.note;
    }
  }
}

TEST_F(Radios, DmeAloneOrBesideAVor) {
  struct Case {
    int  first, second;  // aid types in list order (0: none)
    int  type;
    const char* note;
  } cases[] = {
      {12, 0, 12, "paired DME alone"},
      {13, 0, 13, "stand-alone DME"},
      {12, 3, 3, "DME first, then its VOR"},
      {3, 12, 3, "VOR first, then its DME"},
  };
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    // The order of the loop is the order in the list. A VOR must set the type whichever of the two
    // comes first, and the DME must set has_dme without taking the type away from it.
    for (int t : {c.first, c.second})
      if (t) add(t, 11380, kLat0, kLon0, 0, 100, 0.0f, t == 3 ? "VOR" : "DME");
    place(kLat0 - 0.1, kLon0, 3000.0);
    nav.Nfreq[0] = 11380;
    update_radio_reception();
    // Runs after reception because it measures to the DME position that reception has just stored.
    update_dme_readouts();
    EXPECT_EQ(nav.nav_type[0], c.type) << c.note;
    EXPECT_EQ(nav.has_dme[0], 1) << c.note;
    // Slant range, height included: 6 nm along the ground is 11,112 m, and with 3,000 m of height
    // it becomes about 11,510 m, or 6.2 nm.
    const double slant = std::sqrt(std::pow(flt[0].dob_x - nav.X_dme[0], 2) + std::pow(flt[0].dob_y - nav.Y_dme[0], 2) +
                                   std::pow(flt[0].dob_z - nav.Z_dme[0], 2));
    EXPECT_NEAR(nav.dme_dist_nm[0], slant * con.mtrstonm, 1e-3) << c.note;
    EXPECT_GT(nav.dme_dist_nm[0], 5.9f) << c.note;  // 0.1 degree of latitude, 6 nm
  }
}

TEST_F(Radios, DmeReadoutsWithOffsetSpeedAndTime) {
  struct Case {
    // Speed comes from the change in the shown distance, after bias and limits. In the first case
    // the raw distance goes from 0 to 0.5 nm but both readings are 0, so the speed is 0; in the
    // last, 999 and 2,000 nm both show 999. There the time over 1 kt would be 59,940 minutes and
    // is held at 999 too.
    float dist_nm, offset_nm, prev_nm;
    float shown, speed, minutes;
  } cases[] = {
      {0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},         // the bias is larger: 0
      {0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 30.0f},        // no speed: time over 1 kt
      {10.0f, 0.0f, 10.0f + 0.05f, 10.0f, 180.0f, 10.0f / 180.0f * 60.0f},  // 0.05 nm in 1 s = 180 kt
      {2000.0f, 0.0f, 999.0f, 999.0f, 0.0f, 999.0f},  // held at 999
  };
  for (const Case& c : cases) {
    // The speed needs the distance of the frame before, so state is kept between calls. Without
    // this reset the last distance of one case would turn into a speed in the next.
    RADIO_test_reset();
    nav = {};
    nav.has_dme[NAV_DME] = 1, nav.dme_offset[NAV_DME] = c.offset_nm;
    nav.X_dme[NAV_DME] = (float)flt[0].dob_x, nav.Y_dme[NAV_DME] = (float)flt[0].dob_y;
    // The station shares the aircraft's x and y, so the slant distance is exactly the z offset set
    // here and again below.
    nav.Z_dme[NAV_DME] = (float)flt[0].dob_z - c.prev_nm * con.nmtomtrs;
    update_dme_readouts();  // the previous frame
    nav.Z_dme[NAV_DME] = (float)flt[0].dob_z - c.dist_nm * con.nmtomtrs;
    update_dme_readouts();
    EXPECT_NEAR(nav.dme_dist_nm[NAV_DME], c.shown, 2e-3) << c.dist_nm;
    EXPECT_NEAR(nav.dme_speed[NAV_DME], c.speed, 1.0) << c.dist_nm;
    EXPECT_NEAR(nav.dme_time[NAV_DME], c.minutes, 0.05) << c.dist_nm;
  }
}

TEST_F(Radios, MarkerLampsOverTheirCones) {
  struct Case {
    // Types 7, 8 and 9 light the outer, middle and inner lamps. Their limits sit near 0.004, 0.002
    // and 0.001 degree, each bracketed by an offset 0.0001 inside and one outside. An aircraft on
    // the ground, or an aid with in_reg 0, lights nothing even at zero offset.
    int    type;
    double off_deg;
    int    on_ground;
    uint8_t in_reg;
    int    om, mm, im;
  } cases[] = {
      {7, 0.0039, 0, 1, 1, 0, 0}, {7, 0.0041, 0, 1, 0, 0, 0}, {8, 0.0019, 0, 1, 0, 1, 0},
      {8, 0.0021, 0, 1, 0, 0, 0}, {9, 0.0009, 0, 1, 0, 0, 1}, {9, 0.0011, 0, 1, 0, 0, 0},
      {7, 0.0, 1, 1, 0, 0, 0},    {9, 0.0, 1, 1, 0, 0, 0},    {8, 0.0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    add(c.type, 0, kLat0, kLon0, 0, 0.5f, 60.0f, "", c.in_reg);
    place(kLat0 + c.off_deg, kLon0 - c.off_deg, 300.0);
    flt[0].onground_any = c.on_ground;
    // All three lamps start lit, so an expected 0 proves that the frame puts a lamp out and not
    // merely that it leaves it dark.
    nav.over_OM = nav.over_MM = nav.over_IM = 1;
    update_radio_reception();
    EXPECT_EQ(nav.over_OM, c.om) << c.type << " " << c.off_deg;
    EXPECT_EQ(nav.over_MM, c.mm) << c.type << " " << c.off_deg;
    EXPECT_EQ(nav.over_IM, c.im) << c.type << " " << c.off_deg;
  }
}

TEST_F(Radios, FailedRadiosHearNothing) {
  // NAV 1 on an ILS with DME, NAV 2 on a VOR with DME, both ADFs on a
  // beacon, the DME radio on the VOR's frequency (it hears the VOR too).
  add(4, 10995, kLat0, kLon0, 0, 18, 0.0f, "ILOC");
  add(12, 10995, kLat0, kLon0, 0, 18, 0.0f, "ILOC");
  add(3, 11380, kLat0, kLon0, 0, 100, 0.0f, "VOR");
  add(12, 11380, kLat0, kLon0, 0, 100, 0.0f, "VOR");
  add(2, 350, kLat0, kLon0, 0, 50, 0.0f, "NDB");
  struct Case {
    // Failures 17 to 20 silence slots 0 to 3 in turn. Failure 22 removes DME everywhere, including
    // the VOR that the DME radio would otherwise hear. Failure 23 takes only the localizer, so NAV
    // 1 falls back to type 12, the DME on the same frequency.
    int  fail;
    int  type[6];
    int  dme[6];
  } cases[] = {
      {0, {5, 3, 2, 2, 0, 3}, {1, 1, 0, 0, 0, 1}},
      {17, {0, 3, 2, 2, 0, 3}, {0, 1, 0, 0, 0, 1}},
      {18, {5, 0, 2, 2, 0, 3}, {1, 0, 0, 0, 0, 1}},
      {19, {5, 3, 0, 2, 0, 3}, {1, 1, 0, 0, 0, 1}},
      {20, {5, 3, 2, 0, 0, 3}, {1, 1, 0, 0, 0, 1}},
      {21, {5, 3, 2, 2, 0, 3}, {1, 1, 0, 0, 0, 1}},  // the GPS slot stays empty (below)
      {22, {5, 3, 2, 2, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {23, {12, 3, 2, 2, 0, 3}, {1, 1, 0, 0, 0, 1}},
  };
  place(kLat0 - 0.05, kLon0, 1000.0);
  flt[0].psi = 0.0f;
  for (const Case& c : cases) {
    // The failure flags persist from case to case, so each case clears them all before setting its
    // own.
    std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    if (c.fail) flt[0].fail_stat[c.fail] = FAIL_STAT_FAILED;
    nav.Nfreq[0] = 10995, nav.Nfreq[1] = 11380, nav.Nfreq[2] = nav.Nfreq[3] = 350, nav.Nfreq[5] = 11380;
    // Index 2 is the VOR, the third aid added above; reordering the add calls would change the GPS
    // destination.
    nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 2;
    update_radio_reception();
    update_gps_leg();
    for (int n = 0; n < NAV_RECEIVERS; n++) {
      // The GPS slot does not use the table's column 4. The 21 expected as its type marks a
      // working leg and only happens to equal the failure number.
      if (n == NAV_GPS) {
        EXPECT_EQ(nav.nav_type[n], c.fail == 21 ? 0 : 21) << "failure " << c.fail;
        continue;
      }
      EXPECT_EQ(nav.nav_type[n], c.type[n]) << "failure " << c.fail << " slot " << n;
      EXPECT_EQ(nav.has_dme[n], c.dme[n]) << "failure " << c.fail << " slot " << n;
    }
  }
}

TEST_F(Radios, NetworkFedSlotsUntouched) {
  add(3, 11000, kLat0, kLon0, 0, 100, 0.0f, "VOR");
  add(2, 350, kLat0, kLon0, 0, 100, 0.0f, "NDB");
  add(12, 11000, kLat0, kLon0, 0, 100, 0.0f, "VOR");
  struct Case {
    int nc, adf, gps, dme;
  } cases[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    net.getting_nav_NC = c.nc, net.getting_nav_ADF = c.adf, net.getting_nav_GPS = c.gps, net.getting_nav_DME = c.dme;
    // Maps the four flags onto the six slots: the NAV flag covers both NAV receivers and the ADF
    // flag both ADFs, while GPS and DME have one slot each.
    const int fed[6] = {c.nc, c.nc, c.adf, c.adf, c.gps, c.dme};
    for (int n = 0; n < NAV_RECEIVERS; n++) {
      nav.Nfreq[n]    = n == 2 || n == 3 ? 350 : 11000;
      // Marker values that none of the aids here would produce. They must survive in a fed slot,
      // and the 77 must disappear from the others, which shows that the update functions really
      // ran.
      nav.nav_type[n] = 77, nav.has_dme[n] = 7, nav.X_nav[n] = 1234.0f, nav.ntf[n][0] = 7;
      nav.rel_crs[n] = 12.0f, nav.act_crs_mag[n] = 34.0f, nav.hdef_dots[n][0] = 1.0f;
    }
    nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 0;
    update_radio_reception();
    update_gps_leg();
    update_nav_indications();
    for (int n = 0; n < NAV_RECEIVERS; n++) {
      if (!fed[n]) {
        EXPECT_NE(nav.nav_type[n], 77) << n;
        continue;
      }
      EXPECT_EQ(nav.nav_type[n], 77) << n;
      EXPECT_EQ(nav.has_dme[n], 7) << n;
      EXPECT_EQ(nav.ntf[n][0], 7) << n;
      EXPECT_FLOAT_EQ(nav.act_crs_mag[n], 34.0f) << n;
      if (n <= NAV_ADF2) EXPECT_FLOAT_EQ(nav.X_nav[n], 1234.0f) << n;
    }
  }
}

// ---------------------------------------------------------------------------
// Indications
// ---------------------------------------------------------------------------

TEST_F(Radios, AvionicsOffFreezesBearingsAndDecaysNeedles) {
  nav.nav_type[0] = 3, nav.X_nav[0] = 0.0f, nav.Z_nav[0] = -10000.0f;
  nav.act_crs_mag[0] = 123.0f, nav.rel_crs[0] = 45.0f;
  for (int j = 0; j < 2; j++)
    for (int k = 0; k < 2; k++) nav.hdef_dots[j][k] = 2.0f, nav.vdef_dots[j][k] = -1.0f;
  // The needles run back at 1 per second times their value: a quarter second takes a quarter off,
  // 2.0 to 1.5 and -1.0 to -0.75. With SetUp's full second they would reach 0 at once and the
  // decay would not show.
  mnw.prd_FM = 0.25f;
  stg.avionics = 0;
  update_nav_indications();
  EXPECT_FLOAT_EQ(nav.act_crs_mag[0], 123.0f);
  EXPECT_FLOAT_EQ(nav.rel_crs[0], 45.0f);
  for (int j = 0; j < 2; j++)
    for (int k = 0; k < 2; k++) {
      EXPECT_FLOAT_EQ(nav.hdef_dots[j][k], 1.5f);
      EXPECT_FLOAT_EQ(nav.vdef_dots[j][k], -0.75f);
    }
}

TEST_F(Radios, CourseDeflections) {
  // A VOR gives half a dot per degree, with the stop at 5 degrees; a localizer gives 2.5 / 3 dots
  // per degree, with the stop at 3. Beyond 90 degrees from the selected course a VOR turns to FROM
  // (2) and measures from the reciprocal, while a localizer stays TO (1).
  struct Case {
    int   type;
    float brg;  // true bearing of the station from the aircraft
    float sel;  // selected course
    int   ntf;
    float dots;
    const char* note;
  } cases[] = {
      {3, 0, 0, 1, 0.0f, "VOR on the radial: TO, centred"},
      {3, 2, 0, 1, 1.0f, "VOR 2 degrees right"},
      {3, 0, 100, 2, -2.5f, "VOR 100 degrees off: FROM, back course, stop"},
      {3, 180, 177, 1, 1.5f, "VOR 3 degrees right on 177"},
      {3, 180, 3, 2, 1.5f, "VOR FROM on 003, 3 degrees"},
      {5, 2, 0, 1, 2.5f * 2.0f / 3.0f, "localizer 2 degrees: 1.67 dots"},
      {5, 4, 0, 1, 2.5f, "localizer 4 degrees: the stop"},
      {5, -4, 0, 1, -2.5f, "localizer 4 degrees left"},
      {5, 181, 0, 1, -2.5f * 1.0f / 3.0f, "localizer behind: TO, -(181 - 180) degrees"},
  };
  for (const Case& c : cases) {
    nav.nav_type[0] = c.type;
    nav.X_nav[0]    = (float)flt[0].dob_x + 10000.0f * std::sin(c.brg * con.degtorad);
    nav.Z_nav[0]    = (float)flt[0].dob_z - 10000.0f * std::cos(c.brg * con.degtorad);
    // Both sides get the same course. Adding mag_var lets the table use true degrees throughout.
    nav.sel_crs_mag[0][0] = nav.sel_crs_mag[0][1] = c.sel + env.mag_var;
    nav.hdef_dots[0][0] = nav.hdef_dots[0][1] = 0.0f;
    update_nav_indications();
    for (int k = 0; k < 2; k++) {
      EXPECT_EQ(nav.ntf[0][k], c.ntf) << c.note;
      EXPECT_NEAR(nav.hdef_dots[0][k], c.dots, 2e-3) << c.note;
    }
  }
}

TEST_F(Radios, GlideSlopeDeflectionAndFailure24) {
  // 3-degree slope, aircraft 1 degree above it at 5 km.
  const float dist = 5000.0f;
  // The working pass comes first and leaves the needle on its stop at 2.5. The 0 expected after
  // the failure therefore shows that the needle is centred and not frozen.
  for (int fail : {0, 1}) {
    flt[0].fail_stat[24] = fail ? FAIL_STAT_FAILED : 0;
    nav.nav_type[0] = 4, nav.slope[0] = 3.0f, nav.h_gls[0] = 0.0f;
    nav.X_nav[0] = nav.X_gls[0] = (float)flt[0].dob_x;
    nav.Z_nav[0] = nav.Z_gls[0] = (float)flt[0].dob_z - dist;
    // Latitude and longitude stay put and only the height changes: 5,000 m x tan 4 degrees is
    // about 350 m, against 262 m on the slope itself.
    place(flt[0].dob_lat, flt[0].dob_lon, dist * std::tan(4.0 * con.degtorad));
    nav.sel_crs_mag[0][0] = nav.sel_crs_mag[0][1] = env.mag_var;
    update_nav_indications();
    EXPECT_NEAR(nav.vdef_dots[0][0], fail ? 0.0f : 2.5f, 1e-3) << fail;  // 1 degree over 0.7: the stop
    // Failure 24 takes away only the glide slope; the localizer half of the same receiver keeps
    // working.
    EXPECT_NEAR(nav.hdef_dots[0][0], 0.0f, 1e-3) << fail;
  }
  // Half a degree low: -0.5 / 0.7 x 2.5.
  flt[0].fail_stat[24] = 0;
  place(flt[0].dob_lat, flt[0].dob_lon, dist * std::tan(2.5 * con.degtorad));
  update_nav_indications();
  EXPECT_NEAR(nav.vdef_dots[0][0], -0.5f / 0.7f * 2.5f, 2e-3);
}

TEST_F(Radios, AdfTiltAndParkedNeedles) {
  // The sideways part of the bearing is scaled by cos_phi and the forward part by cos_the. At 45
  // degrees with cos_phi 0.5 that gives atan(0.5 / 1) = 26.565; at -135 with cos_the 0.5 it gives
  // atan2(-1, -0.5) = -116.565. A bearing of 90 has no forward part and does not move.
  struct Case {
    int   type;
    float rel, cos_phi, cos_the;
    int   power;
    float shown;
  } cases[] = {
      {2, 90, 0.5f, 1.0f, 0, 90.0f},
      {2, 45, 0.5f, 1.0f, 0, 26.565f},
      {2, 45, 1.0f, 1.0f, 0, 45.0f},
      {2, -135, 1.0f, 0.5f, 0, -116.565f},
      {0, 45, 1.0f, 1.0f, 0, 90.0f},   // no station
      {2, 45, 1.0f, 1.0f, 1, 90.0f},   // the switch on ANT
      {2, 45, 1.0f, 1.0f, 4, 135.0f},  // the switch adds a quarter turn
  };
  // Heading north makes the true bearing used to place the station equal to the relative bearing
  // the needle shows.
  flt[0].psi = 0.0f;
  for (const Case& c : cases) {
    nav.nav_type[2] = c.type, nav.nav_power[2] = c.power;
    nav.X_nav[2]    = (float)flt[0].dob_x + 10000.0f * std::sin(c.rel * con.degtorad);
    nav.Z_nav[2]    = (float)flt[0].dob_z - 10000.0f * std::cos(c.rel * con.degtorad);
    flt[0].cos_phi = c.cos_phi, flt[0].cos_the = c.cos_the;
    update_nav_indications();
    EXPECT_NEAR(nav.rel_crs[2], c.shown, 1e-2) << c.rel << " " << c.power;
  }
  // NAV needles with no VOR park too.
  nav.nav_type[0] = 5;
  update_nav_indications();
  EXPECT_FLOAT_EQ(nav.rel_crs[0], 90.0f);
}

TEST_F(Radios, ApproachStateEndsClimbingThrough1000Fpm) {
  const float dist = ils_ahead();
  // Flies one frame at the given angle seen from the glide slope antenna and returns the approach
  // state. The ground is at elevation 0, so 3 degrees at 3 nm is about 955 ft up and 1.5 degrees
  // about 477 ft, both within the heights at which the alert may sound.
  auto frame = [&](float vvi, double angle_deg) {
    flt[0].ind_vvi_fpm[0] = vvi;
    place(flt[0].dob_lat, flt[0].dob_lon, dist * std::tan(angle_deg * con.degtorad));
    flt[0].y_agl_mtr = (float)flt[0].dob_ele;
    update_nav_indications();
    return RADIO_test_in_the_pipe();
  };
  // The steps form one sequence, because the approach state carries over from frame to frame.
  // Reordering them or dropping one changes what the later ones expect.
  struct Step {
    float  vvi;
    double angle;
    int    puff;
    int    pipe, alerts;
  } steps[] = {
      {-50, 3.0, 0, 0, 0},    // not descending yet
      {-600, 3.0, 0, 1, 0},   // established
      {-600, 1.5, 1, 1, 1},   // 1.5 degrees low on a 2-s tick: sound 50
      {-600, 1.5, 0, 1, 0},   // no tick, no sound
      {1100, 3.0, 0, 0, 0},   // climbing through 1000 fpm ends it
      {-600, 1.5, 1, 1, 1},   // established again (within 2.5 of centre), alert again
  };
  for (const Step& s : steps) {
    SOUND_test_record(true);
    mnw.puff05 = s.puff;
    EXPECT_EQ(frame(s.vvi, s.angle), s.pipe) << s.vvi << " " << s.angle;
    EXPECT_EQ(sounds(50), s.alerts) << s.vvi << " " << s.angle;
  }
}

// Established and 1.5 degrees low on a 2-s tick, the alert sounds only
// between 50 and 1,000 ft above the ground, both ends excluded.
TEST_F(Radios, ApproachAlertSoundsBelow1000FtOnly) {
  const float dist      = ils_ahead();
  flt[0].ind_vvi_fpm[0] = -600;
  const struct {
    float h_ft;
    int   alerts;
  } cases[] = {{40, 0}, {60, 1}, {500, 1}, {990, 1}, {1010, 0}, {1500, 0}, {1990, 0}, {2500, 0}};
  for (const auto& c : cases) {
    // The path angle stays 1.5 degrees low in each case; the line below sets the height above
    // ground separately, so only that height decides.
    place(flt[0].dob_lat, flt[0].dob_lon, dist * std::tan(1.5 * con.degtorad));
    flt[0].y_agl_mtr = c.h_ft * con.fttomtrs;  // the ground under the path rises and falls
    // A first frame without the tick enters the approach state silently. The assertion after it
    // makes sure that a count of 0 comes from the height and not from a state never entered; then
    // recording restarts and one tick frame follows.
    mnw.puff05       = 0;
    update_nav_indications();
    ASSERT_EQ(RADIO_test_in_the_pipe(), 1) << c.h_ft;
    SOUND_test_record(true);
    mnw.puff05 = 1;
    update_nav_indications();
    EXPECT_EQ(sounds(50), c.alerts) << c.h_ft << " ft";
  }
}

TEST_F(Radios, WanderNoiseStaysInRangeOverLongRuns) {
  // 8933 x 240400 is 2,147,493,200, just past the largest 32-bit int, so times from there on need
  // a wider product. A negative time could give a negative table index, and 3.0e38, NaN and
  // infinity cannot be converted to an integer at all.
  const float times[] = {0.0f, 0.5f, 240400.0f, 300000.0f, 300000.7f, 1.0e7f, 3.0e38f, -300000.0f, NAN, INFINITY};
  for (float t : times) {
    mnw.totl_time = t;
    for (int o = 0; o < 5; o++) {
      const float n = nav_wander_noise(o);
      // A NaN result would fail here as well, since comparisons with NaN are false.
      EXPECT_GE(n, -1.0f) << t;
      EXPECT_LE(n, 1.0f) << t;
    }
  }
  // Smooth: a tenth of a second moves it little; the corners repeat.
  mnw.totl_time = 300000.0f;
  const float a = nav_wander_noise(0);
  // On a whole second the noise is a plain table entry, stretched from 0..1 to -1..1. The product
  // is 2,679,900,000, hence the LL, and modulo 10,000 it picks entry 0.
  EXPECT_NEAR(a, 2.0f * randrat[(8933LL * 300000 % 10000)] - 1.0f, 1e-6);
  // Floats this large are 1/32 s apart, so the time actually stored is 300000.0625.
  mnw.totl_time = 300000.05f;
  EXPECT_NEAR(nav_wander_noise(0), a, 0.2f);
}

// ---------------------------------------------------------------------------
// GPS
// ---------------------------------------------------------------------------

TEST_F(Radios, GpsLegDeviationAndCourse) {
  const int vor = add(3, 11000, kLat0 + 0.5, kLon0, 0, 100, 0.0f, "DST");
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = vor;
  place(kLat0, kLon0, 1000.0);
  update_gps_leg();
  EXPECT_EQ(nav.nav_type[4], 21);
  EXPECT_EQ(nav.has_dme[4], 1);
  EXPECT_EQ(nav.ntf[4][0], 1);
  EXPECT_NEAR(nav.hdef_dots[4][0], 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(nav.OBS_mag[4][0], nav.act_crs_mag[4]);
  EXPECT_FLOAT_EQ(nav.sel_crs_mag[4][0], nav.act_crs_mag[4]);
  EXPECT_NEAR(fltwrap(nav.act_crs_mag[4] - env.mag_var, -180, 180), 0.0f, 0.05f);
  const double x0 = flt[0].dob_x;
  // The needle moves 4 dots per nm and points back to the course: 0.3 nm right gives -1.2. The
  // stop of 2.5 dots is reached at 0.625 nm, so 1 nm is limited.
  struct Case {
    float right_nm, dots;
  } cases[] = {{0.3f, -1.2f}, {-0.3f, 1.2f}, {0.1f, -0.4f}, {1.0f, -2.5f}, {-1.0f, 2.5f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    // Only the local x moves, at right angles to the northbound leg. The leg keeps the line it
    // started with, so the whole shift shows as deviation.
    flt[0].dob_x = x0 + c.right_nm * con.nmtomtrs;
    update_gps_leg();
    EXPECT_NEAR(nav.hdef_dots[4][0], c.dots, 0.01f) << c.right_nm;
  }
  // A new flight starts a new leg where the aircraft is.
  flt[0].dob_x = x0 + 0.3 * con.nmtomtrs;
  // The leg now starts 0.3 nm right of the old line. The same position that gave -1.2 before reads
  // 0, and the course is taken afresh from here.
  mnw.first_miss_cycle = 1;
  update_gps_leg();
  EXPECT_NEAR(nav.hdef_dots[4][0], 0.0f, 1e-3);
  EXPECT_FLOAT_EQ(nav.OBS_mag[4][0], nav.act_crs_mag[4]);
  mnw.first_miss_cycle = 0;
  // So does a region shift, and another destination.
  flt[0].dob_x += 0.3 * con.nmtomtrs;
  update_gps_leg();
  EXPECT_NEAR(nav.hdef_dots[4][0], -1.2f, 0.01f);
  // Only the region corner changes; the aircraft keeps its local position 0.3 nm off the leg. The
  // centred needle therefore comes from the restarted leg.
  env.lon_wes += 1.0f;
  update_gps_leg();
  EXPECT_NEAR(nav.hdef_dots[4][0], 0.0f, 1e-3);
}

TEST_F(Radios, GpsDistanceFlatNearGreatCircleFar) {
  struct Case {
    float nm;
  } cases[] = {{5}, {15}, {30}};
  for (const Case& c : cases) {
    vec_fix.clear();
    vec_fix.push_back(vec_fix_struct{kLat0 + c.nm / 60.0f, kLon0, "FIX"});
    nav.gps_type = GPS_KIND_FIX, nav.gps_use_index = 0;
    place(kLat0, kLon0, 0.0);
    update_gps_leg();
    // Along a meridian both distances are the arc: 60 nm a degree.
    EXPECT_NEAR(nav.dme_dist_nm[4], c.nm, 0.05f) << c.nm;
  }
}

TEST_F(Radios, GpsIndexOutsideItsListAimsAtZeroZero) {
  const double lat = kLat0, lon = kLon0;
  // Great-circle distance to latitude 0, longitude 0. The sine term of the cosine rule vanishes
  // because the target latitude is 0, which leaves cos(lat) x cos(lon), about 6,780 nm from here.
  const double to00 =
      std::acos(std::cos(lat * con.degtorad) * std::cos(lon * con.degtorad)) * con.radtodeg * 60.0;
  // A quarter degree north of the aircraft is 15 nm, so that distance identifies plan entry 99,
  // the one an index of 100 or more must fall back to.
  nav.fms_lat[99] = kLat0 + 0.25f, nav.fms_lon[99] = kLon0;
  struct Case {
    int   type, index, disp;
    double nm;
    const char* note;
  } cases[] = {
      {GPS_KIND_VOR, 5, 0, to00, "VOR index past the list"},
      {GPS_KIND_VOR, -1, 0, to00, "index -1"},
      {GPS_KIND_NDB, 0, 0, to00, "empty list"},
      {GPS_KIND_FIX, 0, 0, to00, "no fixes"},
      {GPS_KIND_APT, 0, 0, to00, "no airports"},
      {99, 0, 0, to00, "unknown kind"},
      {GPS_KIND_LATLON, 0, 100, 15.0, "plan entry 100 reads 99"},
      {GPS_KIND_LATLON, 0, 12345, 15.0, "plan entry far past reads 99"},
  };
  for (const Case& c : cases) {
    vec_nav.clear(), nav_hash.clear();
    place(lat, lon, 0.0);
    nav.gps_type = c.type, nav.gps_use_index = c.index, nav.fms_disp_index = c.disp;
    update_gps_leg();
    // The tolerance grows with the distance: about 6.8 nm for the far target, but only 0.065 nm
    // for the 15 nm entries.
    EXPECT_NEAR(nav.dme_dist_nm[4], c.nm, c.nm * 1e-3 + 0.05) << c.note;
  }
}

// ---------------------------------------------------------------------------
// Whatever a peer or plug-in writes into the radio records
// ---------------------------------------------------------------------------

// Random frequencies, indices, selectors, failures and positions, NaN and
// huge values among them, through stages 5 to 8 and the cockpit sounds:
// nothing reads outside its array (run under ASan+UBSan) and the needles
// the step computes stay within their stops.
TEST_F(Radios, SweepOverRandomRecords) {
  // The fixed seed makes a failing frame repeat on the next run of the same build. An added or
  // removed gen() call shifts the values drawn after it.
  std::mt19937 gen(7);
  auto pick = [&](std::initializer_list<float> v) { return *(v.begin() + gen() % v.size()); };
  const float NaNf = std::numeric_limits<float>::quiet_NaN();
  // The draws below use literal sizes, 9 for this array and 11 for ints, so a new entry is reached
  // only if those numbers change too.
  const float odd[] = {0.0f, -1.0f, 1.0e30f, -1.0e30f, NaNf, INFINITY, 3.0e9f, 300060.0f, 45.0f};
  for (int i = 0; i < 40; i++) {
    const int t = (int)(gen() % 14);
    // Aids and receivers draw from the same three frequencies, 10990, 10995 and 11000, so the
    // receivers keep finding candidates. Multiplying by 0 or 1 zeroes about half of the finite
    // heights, while NaN and infinity come out as NaN or unchanged.
    add(t, (int)(gen() % 3) * 5 + 10990, kLat0 + (gen() % 100) * 0.001, kLon0 + (gen() % 100) * 0.001,
        odd[gen() % 9] * (gen() % 2), (float)(gen() % 200), odd[gen() % 9], "XYZW");
  }
  add(7, 0, NaNf, NaNf, 0, 1, 0, "M");
  veh[0].beacon_EQ = veh[0].warn1_EQ = veh[0].has_FMS = 1, stg.warn_bb = 1;
  const int ints[] = {0, 1, 4, 5, 6, -1, 99, 100, 12345, -2147483647 - 1, 2147483647};
  for (int frame = 0; frame < 3000; frame++) {
    for (int n = 0; n < NAV_RECEIVERS; n++) {
      nav.Nfreq[n]     = (int)(gen() % 3) * 5 + 10990;
      nav.nav_power[n] = ints[gen() % 11];
      // The bytes 0xff and 0x80 are negative where char is signed, so a table indexed directly by
      // a letter of the identifier would be read before its start.
      if (gen() % 4 == 0) std::memcpy(nav.nav_id[n], "\xff\x80Zz", 4);
    }
    nav.audio_sel = ints[gen() % 11], nav.HSI_sel[0] = ints[gen() % 11], nav.HSI_sel[1] = ints[gen() % 11];
    nav.DME_01 = ints[gen() % 11], nav.otto_dg_is_elec = ints[gen() % 11], ins_emer01 = ints[gen() % 11];
    nav.gps_type = pick({1, 2, 3, 11, 29, 0, -5}), nav.gps_use_index = ints[gen() % 11];
    nav.fms_disp_index = ints[gen() % 11];
    nav.sel_crs_mag[0][0] = odd[gen() % 9], nav.OBS_mag[1][1] = odd[gen() % 9];
    net.getting_nav_NC = gen() % 5 == 0, net.getting_nav_GPS = gen() % 5 == 0;
    for (int id = 17; id <= 24; id++) flt[0].fail_stat[id] = gen() % 6 == 0 ? FAIL_STAT_FAILED : 0;
    const double lat = gen() % 50 == 0 ? (double)NaNf : kLat0 + (gen() % 200) * 0.001 - 0.1;
    place(lat, kLon0 + (gen() % 200) * 0.001 - 0.1, gen() % 30 == 0 ? 1.0e30 : (gen() % 4000) * 1.0);
    flt[0].onground_any = gen() % 10 == 0;
    flt[0].psi = odd[gen() % 9], flt[0].ind_vvi_fpm[0] = -500.0f;
    // The usual time starts at 250,000 s, where 8933 times the seconds already exceeds a 32-bit
    // int.
    mnw.totl_time = gen() % 20 == 0 ? odd[gen() % 9] : frame * 0.05f + 250000.0f;
    mnw.real_time = frame * 0.05f, mnw.prd_FM = pick({0.05f, 0.0f, 1.0f});
    mnw.first_miss_cycle = gen() % 50 == 0, mnw.puff05 = gen() % 2;
    update_radio_reception();
    update_gps_leg();
    update_nav_indications();
    update_dme_readouts();
    cockpit_sounds_and_atc();
    for (int j = 0; j < 2; j++)
      for (int k = 0; k < 2; k++) {
        const float h = nav.hdef_dots[j][k], v = nav.vdef_dots[j][k];
        // NaN and infinite inputs may make a needle non-finite, so only finite values are held to
        // the stop. The small allowance is for rounding.
        if (std::isfinite(h)) ASSERT_LE(std::fabs(h), 2.5f + 1e-4f) << frame;
        if (std::isfinite(v)) ASSERT_LE(std::fabs(v), 2.5f + 1e-4f) << frame;
      }
    // Unlike the needles, this readout must be a number in each frame: a NaN would fail both
    // assertions.
    ASSERT_GE(nav.dme_dist_nm[NAV_DME], 0.0f);
    ASSERT_LE(nav.dme_dist_nm[NAV_DME], 999.0f);
  }
  COCKPIT_test_reset();
}

// Stages 5 to 8 and the cockpit sounds stay off the heap frame after frame
// (the first frame may give a station name its room).
TEST_F(Radios, FramesAllocateNothing) {
  add(4, 10995, kLat0 + 0.01, kLon0, 0, 18, 240.0f, "ILOCALIZER WITH A LONG NAME");
  // Slope 3.00 on course 240. The aircraft is placed north-east of the antenna, which is the
  // approach side.
  add(6, 10995, kLat0 + 0.01, kLon0, 0, 10, 300240.0f, "IGS");
  add(12, 10995, kLat0 + 0.01, kLon0, 0, 18, 0.0f, "IDME");
  add(2, 350, kLat0, kLon0 + 0.1, 0, 50, 0.0f, "NDB");
  add(7, 0, kLat0 + 0.05, kLon0 + 0.1, 0, 1, 240.0f, "");
  place(kLat0 + 0.05, kLon0 + 0.1, 600.0);  // over the marker, in front of the glide slope
  nav.Nfreq[0] = nav.Nfreq[5] = 10995, nav.Nfreq[2] = 350;
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 0, nav.audio_sel = 0;
  veh[0].beacon_EQ = veh[0].warn1_EQ = 1, stg.warn_bb = 1, mnw.radio_chatter_on = 1;
  auto frame = [](int i) {
    mnw.totl_time = mnw.real_time = 0.05f * i;
    // Frames are 0.05 s apart, so the ticks fall each 2, 1 and 5 seconds. The 400 frames cover 20
    // seconds and reach each tick several times, so the code that runs only on ticks is measured
    // too.
    mnw.puff05 = i % 40 == 0, mnw.puff1 = i % 20 == 0, mnw.puff02 = i % 100 == 0;
    update_radio_reception();
    update_gps_leg();
    update_nav_indications();
    update_dme_readouts();
    cockpit_sounds_and_atc();
  };
  // Recording is turned off because the recorder's own list of calls could allocate and be
  // counted.
  SOUND_test_record(false);
  frame(0);
  const int64_t before = test_alloc_count();
  for (int i = 1; i < 400; i++) frame(i);
  EXPECT_EQ(test_alloc_count() - before, 0);
  // A negative count would mean that the allocation counter is not running, and then the
  // difference of 0 above would prove nothing.
  EXPECT_GE(before, 0) << "the counter runs";
  EXPECT_EQ(nav.nav_type[0], 4);  // the frames did the work
  EXPECT_EQ(nav.nav_type[2], 2);
  EXPECT_EQ(nav.has_dme[5], 1);
  EXPECT_EQ(nav.over_OM, 1);
  COCKPIT_test_reset();
}

}  // namespace
