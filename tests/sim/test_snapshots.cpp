// The snapshot record: its three forms (memory, file, wire), packing an
// aircraft into it, restoring and blending it, network dead reckoning and
// replay playback from the ring.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/IO_PRF.h"
#include "core/hl_math_fun.h"
#include "devices/HL_NET.h"
#include "devices/sound_local.h"
#include "flightmodel/quaternion.h"
#include "sim/snapshots.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

// A place in the middle of the loaded region, so that restoring the user's
// aircraft there never shifts the scenery.
constexpr double MID_LAT = 34.0, MID_LON = -116.5;

class Snapshots : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    sim_test::reset_sim_world();
    SNAP_test_reset();
    NET_test_record(true);
    env.lat_sou = 33.0f, env.lon_wes = -118.0f;
    for (int p = 0; p < 3; ++p) flt[p].update_type = p == 0 ? 0 : 2;
    put_at(0, MID_LAT, MID_LON, 500.0);
    put_at(1, MID_LAT + 0.1, MID_LON + 0.1, 800.0);
    mnw.prd_FM = 0.05f, mnw.prd_UI = 0.1f, mnw.real_time = 10.0f;
  }
  void TearDown() override {
    SOUND_test_record(false);
    pat.warn.clear();
    pat.text.clear();
    sim_test::clear_world();
  }
  static void put_at(int p, double lat, double lon, double ele) {
    flt_struct& f = flt[p];
    f.dob_lat = lat, f.dob_lon = lon, f.dob_ele = ele;
    xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, lat, lon, ele);
  }
  // A record in use for aircraft p with only its times and place set.
  static snap_struct rec(int p, float t, double lat, double lon, double ele) {
    snap_struct s{};
    s.byt_dat[SNAP_BYT_VALID] = 1;
    s.byt_dat[SNAP_BYT_SLOT]  = (uint8_t)p;
    s.lcl_tot_time[0] = 3600.0f + t, s.lcl_tot_time[1] = t;
    s.lat_lon_ele[0] = lat, s.lat_lon_ele[1] = lon, s.lat_lon_ele[2] = ele;
    return s;
  }
};

// ---------------------------------------------------------------------------
// The golden record in its three forms.
// ---------------------------------------------------------------------------

// One unit of the record: its offset, width and the bits its value has.
struct Unit {
  int      offset, width;
  uint64_t bits;
};

snap_struct golden() {
  snap_struct s{};
  s.lcl_tot_time[0] = 43200.5f, s.lcl_tot_time[1] = 100.25f;
  s.lat_lon_ele[0] = 34.0951, s.lat_lon_ele[1] = -117.2348, s.lat_lon_ele[2] = 353.75;
  for (int i = 0; i < 9; ++i) s.pln_vel_angs[i] = -4.5f + 1.25f * i;
  for (int i = 0; i < 10; ++i) s.hi_defs[i] = 1000.0f + 3.5f * i;
  s.radio_frqs[0] = 11170210, s.radio_frqs[1] = 11030350, s.radio_frqs[2] = 12345000 + 0;
  s.radio_frqs[3] = -7;  // a negative word shows the byte order of every byte
  s.int_sit = 0x15A5C3E1u;
  for (int i = 0; i < 4; ++i) s.boat_loc[i] = -2500.5f + 1000.0f * i;
  for (int i = 0; i < SNAP_BYTES; ++i) s.byt_dat[i] = (uint8_t)(7 * i + 3);
  return s;
}

// The units of the golden record, written out from its values (not from
// memory): the table's offsets 0, 4, 8, 16, 24, 32 .. 64, 68 .. 104,
// 108 .. 120, 124, 128 .. 140.
std::vector<Unit> golden_units() {
  const snap_struct  g = golden();
  std::vector<Unit> u;
  for (int i = 0; i < 2; ++i) u.push_back({0 + 4 * i, 4, std::bit_cast<uint32_t>(g.lcl_tot_time[i])});
  for (int i = 0; i < 3; ++i) {
    const double d = g.lat_lon_ele[i];  // copied: the packed record's doubles are only 4-aligned
    u.push_back({8 + 8 * i, 8, std::bit_cast<uint64_t>(d)});
  }
  for (int i = 0; i < 9; ++i) u.push_back({32 + 4 * i, 4, std::bit_cast<uint32_t>(g.pln_vel_angs[i])});
  for (int i = 0; i < 10; ++i) u.push_back({68 + 4 * i, 4, std::bit_cast<uint32_t>(g.hi_defs[i])});
  for (int i = 0; i < 4; ++i) u.push_back({108 + 4 * i, 4, (uint32_t)g.radio_frqs[i]});
  u.push_back({124, 4, g.int_sit});
  for (int i = 0; i < 4; ++i) u.push_back({128 + 4 * i, 4, std::bit_cast<uint32_t>(g.boat_loc[i])});
  return u;
}

// The bytes a form should hold: each unit least (file, memory) or most
// (wire) significant byte first, then the 122 bytes from offset 144.
std::string expected_form(bool big_endian, int total) {
  std::string out(total, '\0');
  for (const Unit& u : golden_units())
    for (int k = 0; k < u.width; ++k) {
      const int shift   = 8 * (big_endian ? u.width - 1 - k : k);
      out[u.offset + k] = (char)((u.bits >> shift) & 0xFF);
    }
  for (int i = 0; i < SNAP_BYTES; ++i) out[144 + i] = (char)(7 * i + 3);
  return out;
}

TEST_F(Snapshots, GoldenRecordInMemoryFileAndWire) {
  const snap_struct g = golden();
  const std::string mem(reinterpret_cast<const char*>(&g), sizeof g);

  // In memory: the table's offsets, byte by byte, and zero padding.
  EXPECT_EQ(mem, expected_form(false, 268));
  int covered = 0;
  for (const snap_field& f : SNAP_FIELDS) covered += f.unit_bytes * f.count;
  EXPECT_EQ(covered, SNAP_FILE_BYTES);

  // The file form: the newest ring record after the preference list.
  TestTempDir dir;
  pat.snap[42]    = g;
  pat.cntr_record = 42;
  const std::string path = dir.file("golden.sit");
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, path), 1);
  const std::string file = test_read_file(path);
  ASSERT_EQ(file.size(), (size_t)PRF_SIT_BYTES);
  EXPECT_EQ(file.substr(PRF_SIT_BYTES - SNAP_FILE_BYTES), expected_form(false, SNAP_FILE_BYTES));

  // The wire form: big-endian units, the bytes and padding as they are.
  snap_struct w = g;
  rev_bytes("SNAP", &w, sizeof w);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w), sizeof w), expected_form(true, 268));
  // Another label reads the bytes by its own windows: "DATA" has none, so
  // every 4-byte word is reversed, the snapshot's bytes and doubles too.
  snap_struct o = g;
  rev_bytes("DATA", &o, sizeof o);
  const uint8_t* ob = reinterpret_cast<const uint8_t*>(&o);
  const uint8_t* gb = reinterpret_cast<const uint8_t*>(&g);
  for (size_t at = 0; at < sizeof g; at += 4)
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(ob[at + i], gb[at + 3 - i]) << "byte " << at + i;
}

TEST_F(Snapshots, ExactRoundTripsThroughFileRingAndWire) {
  // Record -> situation file -> record.
  TestTempDir dir;
  const snap_struct g = golden();
  pat.snap[7] = g, pat.cntr_record = 7;
  const std::string sit = dir.file("one.sit");
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_WRITE, sit), 1);
  memset((void*)&pat.snap[0], 0, sizeof pat.snap[0]);
  ASSERT_EQ(handle_prefs(PRF_SITUATION, PRF_READ, sit), 1);
  EXPECT_EQ(memcmp(&pat.snap[0], &g, sizeof g), 0);  // 266 bytes and the zero padding

  // A written ring -> replay file -> ring, all 6000 records.
  for (int k = 0; k < PAT_SNAPS; ++k) {
    snap_struct& s = pat.snap[k];
    s              = golden();
    s.lcl_tot_time[1] = 0.2f * k;
    s.lat_lon_ele[0] += k * 1e-6;
    s.radio_frqs[2] = k * 977;
    s.byt_dat[121]  = (uint8_t)k;
    s.byt_dat[0]    = k % 13 != 0;
  }
  std::vector<snap_struct> before(PAT_SNAPS);
  memcpy((void*)before.data(), pat.snap, sizeof pat.snap);
  const std::string rpl = dir.file("ring.rep");
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_WRITE, rpl), 1);
  EXPECT_EQ(test_read_file(rpl).size(), (size_t)PRF_REPLAY_BYTES);
  memset((void*)pat.snap, 0, sizeof pat.snap);
  ASSERT_EQ(handle_prefs(PRF_REPLAY, PRF_READ, rpl), 1);
  EXPECT_EQ(memcmp(pat.snap, before.data(), sizeof pat.snap), 0);

  // Record -> wire -> record.
  snap_struct w = g;
  rev_bytes("SNAP", &w, sizeof w);
  EXPECT_NE(memcmp(&w, &g, sizeof g), 0);
  rev_bytes("SNAP", &w, sizeof w);
  EXPECT_EQ(memcmp(&w, &g, sizeof g), 0);
}

// ---------------------------------------------------------------------------
// Packing, restoring, packing again.
// ---------------------------------------------------------------------------

// A user's aircraft and cockpit in flight, every recorded source set.
void fly_user() {
  flt_struct& f = flt[0];
  veh_struct& v = veh[0];
  mnw.locl_time = 40000.0f, mnw.totl_time = 321.5f;
  f.vx = 40.0f, f.vy = -2.0f, f.vz = -55.0f, f.P = 1.5f, f.Q = -0.5f, f.R = 2.0f;
  f.the = 4.0f, f.psi = 127.0f, f.phi = -12.0f;
  f.m_jettison = 50.0f, f.m_fixed = 170.0f, f.m_fuel[0] = 80.0f, f.m_fuel[1] = 81.0f, f.m_fuel[2] = 0.0f;
  f.ind_v_kts[0] = 105.0f, f.y_agl_mtr = 420.0f;
  nav.asi_hold_kts_mac = 120.0f, nav.radalt_bug_ft = 200.0f, nav.alt_hold_ft_dial = 5500.0f;
  nav.Nfreq[0] = 11170, nav.Nfreq[1] = 10850, nav.Nfreq[2] = 210, nav.Nfreq[3] = 375;
  nav.Cfreq[0] = 12180, nav.Cfreq[1] = 13260, nav.transponder = 4521;
  nav.has_dme[0] = 1, f.onground_any = 0, f.smoking = 1, f.engn[0].burning_fuel = 1, f.engn[2].burner_on = 1;
  f.nav_lite = 1, f.str_lite = 1, nav.over_MM = 1, stg.ann_code[1] = 1;
  env.boat_x[0] = 1200.0f, env.boat_z[0] = -300.0f, env.boat_x[1] = 50.0f, env.boat_z[1] = 75.0f;
  f.FC_ptch = 0.3f, f.FC_roll = -0.6f, f.handle_rat_req = 0.5f, f.sbrk_rat = 0.25f, f.frame_ice = 0.1f;
  f.elev_trim = -0.2f;
  v.gear[0].dep_rat = 1.0f, v.gear[1].dep_rat = 1.0f;
  f.gear[0].tire_vrt_def_veh = 0.05f;
  v.gear_steer_EN = 0, f.gear[0].tire_steer = 15.0f;
  f.engn[1].cyclic_elev_disc_tilt = 4.0f;
  f.ind_compass = 131.0f, f.Mach = 0.16f, f.ind_vvi_fpm[0] = -300.0f, f.alpha = 3.0f, f.g_nrml = 1.1f;
  f.ind_TR_roll_deg[0] = -6.0f, f.ind_slip_deg = 1.0f;
  nav.mode_fdir = AP_FDIR_ENGAGED, nav.fd_ptch = 2.0f, nav.mode_hdng = 13, nav.mode_alt_ = AP_OFF;
  nav.OBS_mag[0][0] = 360.0f, nav.OBS_mag[1][0] = 359.9f;  // both pack to 255
  nav.dme_dist_nm[0] = 12.5f, nav.hdef_dots[0][0] = 0.75f, nav.ntf[0][0] = 1, nav.nav_type[0] = 3;
  nav.hdg_hold_mag[0] = 250.0f, nav.vvi_hold_fpm = 700.0f, nav.baro_setting_HG[0] = 29.92f;
  con.lcl_T_cel = 11.0f;
  v.throt_max_FWD = 1.0f, v.RSC_redline_PROP = 280.0f, v.MP_max = 30.0f, v.trq_max_eng = 900.0f;
  v.max_ITT = 800.0f, v.max_EGT = 900.0f, v.engn[0].max_pitch = 30.0f, v.EPR_max = 1.5f;
  v.engn[0].engn_type = 1, v.SFC_max[0] = 1e-7f, v.power_max = 120000.0f;
  flt_engn_struct& e = f.engn[0];
  e.thro_ref = 0.8f, e.prop_rsc = 250.0f, e.mixt = 0.9f, e.N1 = 0.0f, e.MPR = 25.0f, e.TRQ_nm = 600.0f;
  e.FF_kgs = 0.008f, e.EGT = 700.0f, e.pitch_deg_ref = 20.0f, e.tacrad_PROP = 240.0f, e.DVinc = 12.0f;
  f.fail_stat[0] = 6, f.fail_stat[3] = 1;
  env.boat_psi[0] = 90.0f, env.boat_psi[1] = 271.0f;
}

TEST_F(Snapshots, SaveRecallSaveKeepsEveryByteButPositionAndFullCourses) {
  fly_user();
  snap_struct a;
  memset((void*)&a, 0xEE, sizeof a);  // every byte but the padding is written
  a.byt_pad[0] = a.byt_pad[1] = 0;
  snap_save(&a, 0);
  EXPECT_EQ(a.byt_dat[44], 255);
  EXPECT_EQ(a.byt_dat[45], 255);
  EXPECT_EQ(a.byt_dat[116], 12);  // failure 6 of id 0
  EXPECT_EQ(a.byt_dat[119], 2);   // failure 1 of id 3

  snap_recall(a, a, 0.5f);
  EXPECT_EQ(flt[0].fail_stat[0], 6);
  EXPECT_EQ(flt[0].fail_stat[3], 1);
  snap_struct b;
  memset((void*)&b, 0, sizeof b);
  snap_save(&b, 0);

  EXPECT_NEAR(b.lat_lon_ele[0], a.lat_lon_ele[0], 1e-9);
  EXPECT_NEAR(b.lat_lon_ele[1], a.lat_lon_ele[1], 1e-9);
  EXPECT_EQ(b.byt_dat[44], 0);  // 360 degrees comes back as 0
  EXPECT_EQ(b.byt_dat[45], 0);
  b.lat_lon_ele[0] = a.lat_lon_ele[0], b.lat_lon_ele[1] = a.lat_lon_ele[1];
  b.byt_dat[44] = b.byt_dat[45] = 255;
  for (int i = 0; i < SNAP_FILE_BYTES; ++i)
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&a)[i], reinterpret_cast<const uint8_t*>(&b)[i]) << "offset " << i;
}

// One quantised source: its value, the byte it packs to and the value the
// byte restores (restored by recalling the record onto itself).
struct ByteCase {
  const char* note;
  float*      source;
  float       value;
  int         byte;
  int         want_byte;
  float       want_back;
  float       tol;
};

TEST_F(Snapshots, QuantisedBytesPackAndReadBack) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  flt_struct& f   = flt[0];
  const ByteCase cases[] = {
      {"unsigned top of scale", &f.frame_ice, 1.0f, 12, 255, 1.0f, 0.0f},
      {"unsigned above the top", &f.frame_ice, 1.7f, 12, 255, 1.0f, 0.0f},
      {"unsigned bottom", &f.frame_ice, 0.0f, 12, 0, 0.0f, 0.0f},
      {"unsigned below the bottom", &f.frame_ice, -0.3f, 12, 0, 0.0f, 0.0f},
      {"unsigned NaN", &f.frame_ice, NaN, 12, 0, 0.0f, 0.0f},
      {"unsigned half rounds up", &f.frame_ice, 0.5f, 12, 128, 128.0f / 255.0f, 1e-6f},
      {"signed zero", &f.FC_ptch, 0.0f, 2, 128, 1.0f / 255.0f, 1e-6f},
      {"signed -S", &f.FC_ptch, -1.0f, 2, 0, -1.0f, 0.0f},
      {"signed +S", &f.FC_ptch, 1.0f, 2, 255, 1.0f, 0.0f},
      {"signed NaN", &f.FC_ptch, NaN, 2, 0, -1.0f, 0.0f},
      {"signed below -S", &f.elev_trim, -4.0f, 11, 0, -1.0f, 0.0f},
      {"compass 360 of 360", &f.ind_compass, 360.0f, 27, 255, 360.0f, 1e-4f},
      {"vertical speed -5000", &f.ind_vvi_fpm[0], -5000.0f, 29, 0, -5000.0f, 1e-3f},
      {"altimeter 29.00", &nav.baro_setting_HG[0], 29.0f, 58, 0, 29.0f, 1e-5f},
      {"altimeter 31.00", &nav.baro_setting_HG[0], 31.0f, 58, 255, 31.0f, 1e-5f},
      {"altimeter 29.92", &nav.baro_setting_HG[0], 29.92f, 58, 117, 29.918f, 5e-4f},
      {"temperature 15 C", &con.lcl_T_cel, 15.0f, 59, 147, (147.0f / 255.0f * 2.0f - 1.0f) * 100.0f, 1e-4f},
      {"N1 110 percent", &f.engn[2].N1, 110.0f, 60 + 4 * 3 + 2, 255, 110.0f, 1e-4f},
      {"ship heading 180", &env.boat_psi[1], 180.0f, 121, 128, 128.0f / 255.0f * 360.0f, 1e-4f},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.note);
    *c.source = c.value;
    snap_struct s;
    snap_save(&s, 0);
    EXPECT_EQ(s.byt_dat[c.byte], c.want_byte);
    *c.source = -99.0f;
    snap_recall(s, s, 0.5f);
    EXPECT_NEAR(*c.source, c.want_back, c.tol);
    *c.source = 0.0f;
  }
}

TEST_F(Snapshots, RadioPairsTransponderAndFlagWord) {
  nav.Nfreq[0] = 11170, nav.Nfreq[2] = 1000;  // ADF 1000 kHz spills into the NAV frequency
  nav.Nfreq[1] = 10850, nav.Nfreq[3] = 999;
  nav.Cfreq[0] = 12180, nav.Cfreq[1] = 13260, nav.transponder = 7700;
  flt[0].smoking = 2;  // a flag of 2 sets the bit above its own
  flt[0].lan_lite = 1;
  snap_struct s;
  snap_save(&s, 0);
  EXPECT_EQ(s.radio_frqs[0], 11171000);
  EXPECT_EQ(s.radio_frqs[2], 12180000);  // 7700 mod 100
  EXPECT_EQ(s.radio_frqs[3], 13260077);  // 7700 div 100
  EXPECT_EQ(s.int_sit, (1u << 25) | (1u << 9));
  snap_recall(s, s, 0.5f);
  EXPECT_EQ(nav.Nfreq[0], 11171);
  EXPECT_EQ(nav.Nfreq[2], 0);
  EXPECT_EQ(nav.Nfreq[3], 999);
  EXPECT_EQ(nav.transponder, 7700);
  EXPECT_EQ(flt[0].onground_all, 1);
  EXPECT_EQ(flt[0].smoking, 0);

  // Frequencies beyond the pair's range wrap in 32 bits instead of overflowing.
  nav.Nfreq[0] = 3000000, nav.Nfreq[2] = 5;
  snap_save(&s, 0);
  EXPECT_EQ(s.radio_frqs[0], (int32_t)(uint32_t)(3000000000ull + 5));
}

TEST_F(Snapshots, OtherAircraftCarriesTheUsersCockpitAndFuelScale) {
  nav.mode_fdir = AP_FDIR_ENGAGED, nav.OBS_mag[0][0] = 90.0f, nav.Nfreq[0] = 11170, con.lcl_T_cel = -100.0f;
  ren.night_vision_on = 1;
  struct FuelCase {
    const char* note;
    int         type;  // kind of the user's engine 0
    float       sfc, thrust, burner, ff_kgs;
    int         want;
  } cases[] = {
      {"engine of no known kind: scale 1.001", 99, 0.0f, 0.0f, 0.0f, 1.001f, 255},
      {"no known kind, half", 99, 0.0f, 0.0f, 0.0f, 0.5005f, 128},
      {"jet with afterburner: 3x", 4, 0.1f, 1000.0f, 2.0f, 301.0f, 255},
      {"jet with afterburner, half", 4, 0.1f, 1000.0f, 2.0f, 150.5f, 128},
      {"jet without: 1x", 4, 0.1f, 1000.0f, 1.0f, 50.5f, 128},
  };
  for (const FuelCase& c : cases) {
    SCOPED_TRACE(c.note);
    veh[0].engn[0].engn_type = c.type, veh[0].SFC_max[0] = c.sfc, veh[0].thrust_max = c.thrust;
    veh[0].burner_inc = c.burner;
    veh[1].engn[0].engn_type = 1;  // aircraft 1's own kind does not matter
    flt[1].engn[0].FF_kgs     = c.ff_kgs;
    snap_struct s;
    snap_save(&s, 1);
    EXPECT_EQ(s.byt_dat[SNAP_BYT_SLOT], 1);
    EXPECT_EQ(s.byt_dat[92], c.want);
    EXPECT_EQ(s.byt_dat[36], 2);
    EXPECT_EQ(s.byt_dat[44], 64);  // 90 of 360
    EXPECT_EQ(s.byt_dat[59], 0);
    EXPECT_EQ(s.radio_frqs[0], 11170000);
    EXPECT_TRUE(s.int_sit & (1u << 27));
  }
}

TEST_F(Snapshots, OtherAircraftRestoresOnlyItself) {
  flt[1].update_type = 0;
  flt[1].nav_lite = 1, flt[1].engn[3].burning_fuel = 1;
  nav.has_dme[0] = 1, nav.has_dme[1] = 1, ren.night_vision_on = 1, nav.over_OM = 1;
  nav.Nfreq[0] = 11170, nav.mode_fdir = AP_FDIR_ENGAGED, con.lcl_T_cel = 25.0f;
  snap_struct s;
  snap_save(&s, 1);
  // The cockpit changes meanwhile; restoring aircraft 1 leaves it alone.
  nav.has_dme[0] = nav.has_dme[1] = 0, ren.night_vision_on = 0, nav.over_OM = 0;
  nav.Nfreq[0] = 10800, nav.mode_fdir = AP_FDIR_OFF, con.lcl_T_cel = -5.0f;
  flt[1].nav_lite = 0, flt[1].engn[3].burning_fuel = 0;
  snap_recall(s, s, 0.5f);
  EXPECT_EQ(nav.has_dme[0], 0);
  EXPECT_EQ(ren.night_vision_on, 0);
  EXPECT_EQ(nav.over_OM, 0);
  EXPECT_EQ(nav.Nfreq[0], 10800);
  EXPECT_EQ(nav.mode_fdir, AP_FDIR_OFF);
  EXPECT_EQ(con.lcl_T_cel, -5.0f);
  EXPECT_EQ(flt[1].nav_lite, 1);
  EXPECT_EQ(flt[1].engn[3].burning_fuel, 1);
  EXPECT_EQ(flt[1].onground_any, 0);
}

// ---------------------------------------------------------------------------
// Blending.
// ---------------------------------------------------------------------------

TEST_F(Snapshots, WrapsKeepTheLoopsResultsAndEndOnAnyInput) {
  const float inf = std::numeric_limits<float>::infinity();
  struct {
    float x, w180, w360;
  } cases[] = {
      {540.0f, 180.0f, 180.0f}, {-540.0f, -180.0f, 180.0f}, {720.0f, 0.0f, 360.0f}, {180.0f, 180.0f, 180.0f},
      {-180.0f, -180.0f, 180.0f}, {360.0f, 0.0f, 360.0f}, {0.0f, 0.0f, 0.0f}, {-10.0f, -10.0f, 350.0f},
  };
  for (auto c : cases) {
    EXPECT_EQ(wrap180(c.x), c.w180) << c.x;
    EXPECT_EQ(snap_wrap360(c.x), c.w360) << c.x;
  }
  EXPECT_EQ(wrap180(inf), inf);
  EXPECT_EQ(snap_wrap360(-inf), -inf);
  const float big = snap_wrap360(1e30f);
  EXPECT_TRUE(big >= 0.0f && big <= 360.0f);
}

TEST_F(Snapshots, AttitudeBlendsTheShortWayRound) {
  struct {
    float a, b, rat, want;
    int   field;  // 7 heading, 6 pitch, 8 roll
  } cases[] = {
      {350.0f, 10.0f, 0.25f, 355.0f, 7}, {350.0f, 10.0f, 0.5f, 360.0f, 7}, {350.0f, 10.0f, 0.75f, 5.0f, 7},
      {170.0f, -170.0f, 0.5f, 180.0f, 6}, {-170.0f, 170.0f, 0.25f, -175.0f, 8},
  };
  for (auto c : cases) {
    snap_struct a = rec(0, 10.0f, MID_LAT, MID_LON, 500.0), b = rec(0, 10.2f, MID_LAT, MID_LON, 500.0);
    a.pln_vel_angs[c.field] = c.a, b.pln_vel_angs[c.field] = c.b;
    snap_recall(a, b, c.rat);
    const float got = c.field == 7 ? flt[0].psi : c.field == 6 ? flt[0].the : flt[0].phi;
    EXPECT_NEAR(got, c.want, 1e-4f) << c.a << " to " << c.b << " at " << c.rat;
  }
}

// The two selected courses (bytes 44 and 45, 255 steps to the turn) blend
// the short way round, across north and across south: byte 247 is 348.706
// degrees, byte 8 11.294, 22.588 apart across 360; byte 120 is 169.412,
// byte 135 190.588, 21.176 apart across 180.
TEST_F(Snapshots, CoursesBlendTheShortWayRound) {
  struct {
    uint8_t a, b;
    float   rat, want;
  } cases[] = {
      {247, 8, 0.25f, 354.353f}, {247, 8, 0.75f, 5.647f}, {8, 247, 0.25f, 5.647f}, {8, 247, 0.75f, 354.353f},
      {120, 135, 0.25f, 174.706f}, {120, 135, 0.75f, 185.294f}, {135, 120, 0.25f, 185.294f},
      {135, 120, 0.75f, 174.706f},
      {64, 96, 0.5f, 112.941f},  // 90.353 to 135.529: no wrap
  };
  for (int byte : {44, 45}) {
    for (auto c : cases) {
      snap_struct a = rec(0, 10.0f, MID_LAT, MID_LON, 500.0), b = rec(0, 10.2f, MID_LAT, MID_LON, 500.0);
      a.byt_dat[byte] = c.a, b.byt_dat[byte] = c.b;
      snap_recall(a, b, c.rat);
      const float got = nav.OBS_mag[byte - 44][0];
      EXPECT_NEAR(got, c.want, 2e-3f) << "byte " << byte << ": " << (int)c.a << " to " << (int)c.b << " at " << c.rat;
    }
  }
}

TEST_F(Snapshots, LongitudeBlendsAsAPlainNumber) {
  // Aircraft 1 (no region shift follows it), the region around longitude
  // 0 where the blend lands: the short way over the date line would land
  // on the far side of the planet.
  env.lat_sou = 9.0f, env.lon_wes = -1.5f;
  flt[1].update_type = 0;
  const snap_struct a = rec(1, 0.0f, 10.0, 179.9, 1000.0), b = rec(1, 1.0f, 10.0, -179.9, 1000.0);
  snap_recall(a, b, 0.5f);
  EXPECT_NEAR(flt[1].dob_lon, 0.0, 1e-6);
  EXPECT_NEAR(flt[1].dob_lat, 10.0, 1e-6);
}

TEST_F(Snapshots, RatioOneTakesFlagsAndRawBytesFromA) {
  snap_struct a = rec(0, 10.0f, MID_LAT, MID_LON, 500.0), b = a;
  b.lcl_tot_time[1] = 11.0f;
  a.byt_dat[36] = 1, b.byt_dat[36] = 2;    // autopilot mode
  a.byt_dat[52] = 0, b.byt_dat[52] = 1;    // to/from
  a.byt_dat[2] = 0, b.byt_dat[2] = 255;    // pitch input
  a.int_sit = 1u << 12, b.int_sit = 1u << 11;
  snap_recall(a, b, 1.0f);
  EXPECT_EQ(nav.mode_fdir, AP_FDIR_DIRECTOR);
  EXPECT_EQ(nav.ntf[0][0], 0);
  EXPECT_EQ(flt[0].FC_ptch, 1.0f);
  EXPECT_EQ(mnw.totl_time, 11.0f);
  EXPECT_EQ(flt[0].nav_lite, 1);
  EXPECT_EQ(flt[0].bea_lite, 0);
}

TEST_F(Snapshots, IceSteeringAndRefusedRecords) {
  snap_struct s = rec(0, 10.0f, MID_LAT, MID_LON, 500.0);
  s.byt_dat[12] = 51;  // airframe ice 0.2
  snap_recall(s, s, 0.5f);
  const flt_struct& f = flt[0];
  for (float ice : {f.window_ice, f.inlet_ice, f.prop_ice, f.aoa_ice, f.pitot_ice[0], f.pitot_ice[1]})
    EXPECT_FLOAT_EQ(ice, 0.2f);

  // A steering gear the design cannot have: 0 degrees packed, nothing restored.
  for (int g : {12, -1}) {
    veh[0].gear_steer_EN = g;
    for (size_t i = 0; i < flt[0].gear.size(); ++i) flt[0].gear[i].tire_steer = 40.0f + i;
    snap_save(&s, 0);
    EXPECT_EQ(s.byt_dat[35], 128) << g;
    s.byt_dat[35] = 200;
    snap_recall(s, s, 0.5f);
    for (size_t i = 0; i < flt[0].gear.size(); ++i) EXPECT_EQ(flt[0].gear[i].tire_steer, 40.0f + i) << g;
  }

  // Records never restored: each leaves the aircraft as it was.
  struct {
    const char* note;
    bool        as_b_too;  // refused also as the second record
    void (*spoil)(snap_struct&);
  } refused[] = {
      {"not in use", true, [](snap_struct& r) { r.byt_dat[SNAP_BYT_VALID] = 0; }},
      {"slot above 9", false, [](snap_struct& r) { r.byt_dat[SNAP_BYT_SLOT] = 10; }},
      {"latitude 91", true, [](snap_struct& r) { r.lat_lon_ele[0] = 91.0; }},
      {"longitude -181", true, [](snap_struct& r) { r.lat_lon_ele[1] = -181.0; }},
      {"NaN elevation", true, [](snap_struct& r) { r.lat_lon_ele[2] = std::numeric_limits<double>::quiet_NaN(); }},
      {"infinite speed", true, [](snap_struct& r) { r.pln_vel_angs[0] = std::numeric_limits<float>::infinity(); }},
      {"NaN time", true, [](snap_struct& r) { r.lcl_tot_time[1] = std::numeric_limits<float>::quiet_NaN(); }},
  };
  for (auto c : refused) {
    SCOPED_TRACE(c.note);
    snap_struct bad = rec(0, 10.0f, MID_LAT + 0.3, MID_LON, 900.0);
    bad.pln_vel_angs[7] = 45.0f;
    c.spoil(bad);
    const double lat = flt[0].dob_lat, y = flt[0].dob_y;
    const float  psi = flt[0].psi;
    snap_struct good = rec(0, 10.0f, MID_LAT, MID_LON, 500.0);
    snap_recall(bad, good, 0.5f);
    if (c.as_b_too) snap_recall(good, bad, 0.5f);
    snap_recall(bad, bad, 0.5f);
    EXPECT_EQ(flt[0].dob_lat, lat);
    EXPECT_EQ(flt[0].dob_y, y);
    EXPECT_EQ(flt[0].psi, psi);
  }
}

// Steered by its error twice a second, at most the whole error in the
// aircraft's last step (frame_s: the real time between its last two steps,
// 0 when it has made none).
TEST_F(Snapshots, NetworkAircraftSteersNearAndJumpsFar) {
  struct {
    const char* note;
    double      off_x;
    bool        instructor;  // peer slot 17 in use
    float       frame_s;
    double      want_x_off;
    float       want_vx;
  } cases[] = {
      {"100 m off: steered", 100.0, false, 0.0f, 100.0, 5.0f - 2.0f * 100.0f},
      {"999 m off: steered", 999.0, false, 0.0f, 999.0, 5.0f - 2.0f * 999.0f},
      {"1500 m off: jumps", 1500.0, false, 0.0f, 0.0, 5.0f},
      {"instructor: steered", 100.0, true, 0.0f, 100.0, 5.0f - 2.0f * 100.0f},
      {"after 0.1-s frames: twice a second", 100.0, false, 0.1f, 100.0, 5.0f - 2.0f * 100.0f},
      {"after a 0.8-s frame: the whole error in 0.8 s", 100.0, false, 0.8f, 100.0, 5.0f - 100.0f / 0.8f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.note);
    SNAP_test_reset();
    if (c.frame_s > 0.0f) {  // two steps c.frame_s apart
      flt[1].last_time_rcvd = mnw.real_time = 10.0f;
      update_with_net(1);
      mnw.real_time += c.frame_s;
      update_with_net(1);
    }
    net.use_ip[17] = c.instructor;
    snap_struct s  = rec(1, 50.0f, MID_LAT + 0.1, MID_LON + 0.1, 800.0);
    s.lcl_tot_time[0]     = 4000.0f;
    s.pln_vel_angs[0]     = 5.0f;
    s.hi_defs[0]          = 77.0f;  // jettisonable mass
    s.byt_dat[60 + 56]    = 12;     // failure of id 0 packed as 6
    put_at(1, MID_LAT + 0.1, MID_LON + 0.1, 800.0);
    double X = flt[1].dob_x;
    flt[1].dob_x += c.off_x;
    flt[1].m_jettison = 5.0f, flt[1].fail_stat[0] = 0;
    mnw.locl_time = 3000.0f, mnw.totl_time = 20.0f;
    snap_recall(s, s, 0.5f);
    EXPECT_NEAR(flt[1].dob_x, X + c.want_x_off, 1e-6);
    EXPECT_NEAR(flt[1].vx, c.want_vx, 1e-3f);
    EXPECT_EQ(mnw.totl_time, 20.0f);  // a network aircraft sets no clock
    EXPECT_FLOAT_EQ(mnw.locl_time, c.instructor ? 3000.0f : 3010.0f);
    EXPECT_EQ(flt[1].m_jettison, c.instructor ? 5.0f : 77.0f);
    EXPECT_EQ(flt[1].fail_stat[0], c.instructor ? 0 : 6);
  }
}

// ---------------------------------------------------------------------------
// Dead reckoning.
// ---------------------------------------------------------------------------

TEST_F(Snapshots, DeadReckoningForOneSecondAfterThePacket) {
  // gap_s: real time since the aircraft's previous step (0: none). It moves
  // by that real time, not the period (a slow machine's flight-model period
  // stops at 0.08 s while the peer flies on in real time).
  struct {
    const char* note;
    float       since_s, gap_s;
    int         top_win, paused;
    float       want_dt;
  } cases[] = {
      {"0.5 s after: flight-model period", 0.5f, 0.0f, 0, 0, 0.05f},
      {"0.5 s after, screen up: interface period", 0.5f, 0.0f, 3, 0, 0.1f},
      {"1.2 s after: stays", 1.2f, 0.0f, 0, 0, 0.0f},
      {"paused: stays", 0.5f, 0.0f, 0, 1, 0.0f},
      {"a 0.6-s frame: 0.6 s", 0.5f, 0.6f, 0, 0, 0.6f},
      {"a 0.6-s frame, screen up: 0.6 s", 0.5f, 0.6f, 3, 0, 0.6f},
      {"a 0.02-s frame: 0.02 s", 0.5f, 0.02f, 0, 0, 0.02f},
      {"1.5 s since the last step (its packets stopped): the period", 0.5f, 1.5f, 0, 0, 0.05f},
      {"a 0.6-s frame, paused: stays", 0.5f, 0.6f, 0, 1, 0.0f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.note);
    SNAP_test_reset();
    flt_struct& f = flt[1];
    put_at(1, MID_LAT, MID_LON, 800.0);
    const double x0 = f.dob_x, y0 = f.dob_y;
    f.vx = 60.0f, f.vy = 4.0f, f.vz = 0.0f;
    f.Prad = f.Qrad = 0.0f, f.Rrad = 0.2f;
    init_quaternion(90.0f, 0.0f, 0.0f, f.q);
    f.psi = 90.0f;
    if (c.gap_s > 0.0f) {  // the previous frame's step, paused so that it only marks its time
      mnw.real_time = 10.0f - c.gap_s, mnw.paused = 1;
      update_with_net(1);
      mnw.real_time = 10.0f;
    }
    f.last_time_rcvd = mnw.real_time - c.since_s;
    mnw.top_win = c.top_win, mnw.paused = c.paused;
    update_with_net(1);
    EXPECT_NEAR(f.dob_x - x0, 60.0 * c.want_dt, 1e-4);
    EXPECT_NEAR(f.dob_y - y0, 4.0 * c.want_dt, 1e-4);
    EXPECT_NEAR(f.psi, 90.0f + 0.2f * c.want_dt * 57.29578f, 1e-3f);
  }
}

// A network aircraft moves at its peer's pace: the peer's total time in its
// snapshots against our real time, over windows of two seconds, each
// averaged with the rate before (1 at first).
TEST_F(Snapshots, DeadReckoningGoesAtThePeersPace) {
  struct {
    const char* note;
    float       ran_s[2];  // the peer's total time run in each 2-s window of ours
    float       want_rate;
  } cases[] = {
      {"keeps up", {2.0f, 2.0f}, 1.0f},
      {"a tenth of real time (its frames slow)", {0.2f, 0.2f}, 0.5f * (0.5f * (1.0f + 0.1f) + 0.1f)},
      {"paused", {0.0f, 0.0f}, 0.25f},
      {"twice real time: held to 1.5", {4.0f, 4.0f}, 0.5f * (0.5f * (1.0f + 1.5f) + 1.5f)},
      {"its clock went back (a restart): the rate kept", {-50.0f, -50.0f}, 1.0f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.note);
    SNAP_test_reset();
    flt[1].update_type = 2;
    float sender_s = 100.0f;
    mnw.real_time  = 10.0f;
    snap_recall(rec(1, sender_s, MID_LAT, MID_LON, 800.0), rec(1, sender_s, MID_LAT, MID_LON, 800.0), 0.5f);
    for (int k = 0; k < 2; ++k) {
      mnw.real_time += 2.0f;
      sender_s += c.ran_s[k];
      snap_recall(rec(1, sender_s, MID_LAT, MID_LON, 800.0), rec(1, sender_s, MID_LAT, MID_LON, 800.0), 0.5f);
    }
    // One step 0.5 s after the previous one.
    flt_struct& f = flt[1];
    put_at(1, MID_LAT, MID_LON, 800.0);
    const double x0 = f.dob_x;
    f.vx = 60.0f, f.vy = f.vz = 0.0f, f.Prad = f.Qrad = f.Rrad = 0.0f;
    init_quaternion(90.0f, 0.0f, 0.0f, f.q);
    f.last_time_rcvd = mnw.real_time;
    update_with_net(1);
    mnw.real_time += 0.5f;
    update_with_net(1);
    EXPECT_NEAR(f.dob_x - x0, 60.0 * (0.05 + 0.5) * c.want_rate, 1e-3) << "the first step the period, then 0.5 s";
  }
}

// ---------------------------------------------------------------------------
// Replay.
// ---------------------------------------------------------------------------

// The ring recorded from slot 'first' onward, one record each 0.2 s from
// time t0, flying east at 50 m/s; 'count' records (the rest stay empty).
void record_ring(int first, int count, float t0) {
  memset((void*)pat.snap, 0, sizeof pat.snap);
  double x0, y0, z0;
  xdob_xyz_with_latlonel(&x0, &y0, &z0, MID_LAT, MID_LON, 1000.0);
  for (int k = 0; k < count; ++k) {
    const int    i = (first + k) % PAT_SNAPS;
    const double x = x0 + 10.0 * (k % 200);
    double       lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, x, y0, z0);
    snap_struct& s = pat.snap[i];
    s.byt_dat[SNAP_BYT_VALID] = 1;
    s.lcl_tot_time[0] = 3600.0f, s.lcl_tot_time[1] = t0 + 0.2f * k;
    s.lat_lon_ele[0] = lat, s.lat_lon_ele[1] = lon, s.lat_lon_ele[2] = ele;
    s.pln_vel_angs[0] = 50.0f, s.pln_vel_angs[7] = 90.0f;
  }
  pat.cntr_record = (first + count - 1) % PAT_SNAPS;
}

TEST_F(Snapshots, ReplayBlendsLinearlyAndWrapsTheRingEnd) {
  // Newest in slot 10, oldest in slot 11: slot 5999 blends into slot 0.
  record_ring(11, PAT_SNAPS, 0.0f);
  const float t5999 = pat.snap[5999].lcl_tot_time[1];
  mnw.replay_mode   = 7;
  mnw.totl_time     = t5999 + 0.1f - mnw.prd_FM;  // this frame lands halfway
  update_with_replay();
  EXPECT_EQ(mnw.replay_mode, 7);
  EXPECT_FLOAT_EQ(pat.lotime, 0.0f);
  EXPECT_FLOAT_EQ(pat.hitime, 0.2f * (PAT_SNAPS - 1));
  const double ratio = (mnw.totl_time - t5999) / (pat.snap[0].lcl_tot_time[1] - t5999);
  double xa, xb, y, z;
  xdob_xyz_with_latlonel(&xa, &y, &z, pat.snap[5999].lat_lon_ele[0], pat.snap[5999].lat_lon_ele[1],
                         pat.snap[5999].lat_lon_ele[2]);
  xdob_xyz_with_latlonel(&xb, &y, &z, pat.snap[0].lat_lon_ele[0], pat.snap[0].lat_lon_ele[1],
                         pat.snap[0].lat_lon_ele[2]);
  EXPECT_NEAR(flt[0].dob_x, xa + (xb - xa) * ratio, 0.01);
  EXPECT_NEAR(ratio, 0.5, 1e-3);
}

TEST_F(Snapshots, ReplayStopsAtEitherEndAndOnAnEmptyRing) {
  struct {
    const char* note;
    int         mode;
    float       start;  // clock before the frame
    float       want_clock;
    int         want_mode;
  } cases[] = {
      {"rewind past the start", 3, 100.02f, 100.0f, 5},
      {"fast rewind past the start", 2, 100.1f, 100.0f, 5},
      {"play past the end", 7, 119.98f, 120.0f, 5},
      {"jump to the start", 1, 110.0f, 100.0f, 1},
      {"jump to the end", 9, 110.0f, 120.0f, 9},
      {"standing inside", 5, 110.0f, 110.0f, 5},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.note);
    record_ring(0, 101, 100.0f);
    mnw.replay_mode = c.mode, mnw.totl_time = c.start;
    update_with_replay();
    EXPECT_FLOAT_EQ(mnw.totl_time, c.want_clock);
    EXPECT_EQ(mnw.replay_mode, c.want_mode);
  }

  // A ring with nothing in it (or nothing with a usable time).
  memset((void*)pat.snap, 0, sizeof pat.snap);
  pat.snap[3].byt_dat[SNAP_BYT_VALID] = 1;
  pat.snap[3].lcl_tot_time[1]         = std::numeric_limits<float>::quiet_NaN();
  mnw.replay_mode = 7, mnw.totl_time = 55.0f;
  update_with_replay();
  EXPECT_EQ(mnw.replay_mode, 5);
  EXPECT_EQ(mnw.totl_time, 55.0f);
  EXPECT_EQ(pat.lotime, 999999.875f);
  EXPECT_EQ(pat.hitime, -999999.875f);
}

TEST_F(Snapshots, RecordedWarningHeardOnceAtOneAndFifthSpeedOnly) {
  struct {
    const char* note;
    int         mode;
    float       start;
    int         want_calls;
  } cases[] = {
      {"real speed", 7, 99.013f, 1},
      {"0.2x", 6, 99.813f, 1},
      {"5x", 8, 98.013f, 0},
      {"backwards", 3, 100.987f, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.note);
    record_ring(0, 201, 90.0f);
    pat.warn.assign(1, warn_struct{100.0f, 3});
    SOUND_test_record(true);
    SNAP_test_reset();
    mnw.replay_mode = c.mode, mnw.totl_time = c.start;
    update_with_replay();  // the first frame only sets the previous clock
    SOUND_test_record(true);
    for (int n = 0; n < 40; ++n) update_with_replay();
    int heard = 0;
    for (const SoundSetCall& s : SOUND_test_calls()) heard += s.snd_en == SOUND_NET_LO;
    EXPECT_EQ(heard, c.want_calls);
  }

  // Warnings past the 101st have no sound loaded: never played.
  record_ring(0, 201, 90.0f);
  pat.warn.assign(110, warn_struct{100.0f, 1});
  SOUND_test_record(true);
  SNAP_test_reset();
  mnw.replay_mode = 7, mnw.totl_time = 99.98f;
  update_with_replay();  // 0 .. 100.03 s: every warning is in it
  int top = 0;
  for (const SoundSetCall& s : SOUND_test_calls()) top = std::max(top, s.snd_en);
  EXPECT_EQ(top, SOUND_NET_HI);
}

TEST_F(Snapshots, SnapshotTakenInFlightDecodesToTheSendersState) {
  fly_user();
  flt[0].dob_lat = MID_LAT + 0.05, flt[0].dob_lon = MID_LON - 0.02, flt[0].dob_ele = 1234.5;
  snap_save(&net_snap, 0);
  snap_struct wire = net_snap;
  rev_bytes("SNAP", &wire, sizeof wire);  // as sent
  rev_bytes("SNAP", &wire, sizeof wire);  // as received
  wire.byt_dat[SNAP_BYT_SLOT] = 2;        // the receiver's slot for this peer
  flt[2].update_type          = 0;
  snap_recall(wire, wire, 0.5f);
  EXPECT_NEAR(flt[2].dob_lat, flt[0].dob_lat, 1e-9);
  EXPECT_NEAR(flt[2].dob_lon, flt[0].dob_lon, 1e-9);
  EXPECT_NEAR(flt[2].dob_ele, flt[0].dob_ele, 1e-9);
  EXPECT_EQ(flt[2].psi, flt[0].psi);
  EXPECT_EQ(flt[2].vx, flt[0].vx);
  EXPECT_EQ(flt[2].m_fixed, flt[0].m_fixed);
  EXPECT_EQ(flt[2].smoking, flt[0].smoking);
}

TEST_F(Snapshots, PackingAllocatesNothing) {
  fly_user();
  snap_struct s;
  snap_save(&s, 0);
  const int64_t before = test_alloc_count();
  ASSERT_GE(before, 0) << "the allocation count is left to the plain build";
  for (int i = 0; i < 100; ++i) snap_save(&pat.snap[i], i % 3);
  EXPECT_EQ(test_alloc_count(), before);
}

}  // namespace
