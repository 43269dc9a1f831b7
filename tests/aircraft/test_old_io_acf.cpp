// Legacy aircraft files (versions 700 and 740) and their conversion: the instrument code table, the
// slot mapping, doors, texture rectangles, the repairs before copying, the version-700 upgrade,
// byte-reversed files, texts cut to their fields, and refused files. Files are made from the
// legacy twin of the small design of acf_test_support.h.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "acf_test_support.h"
#include "aircraft/IO_ACF.h"
#include "aircraft/OLD_io_acf.h"
#include "core/acf_body.h"
#include "support/log_capture.h"

using namespace acf_test;

namespace {

// Checks how legacy records become current ones, using one legacy record o that each test fills
// with the small design and then edits. A test either hands o to the conversion in memory with
// convert(), or writes it as file bytes and reads it with load(), and then inspects veh[p]. Both
// ways work on global records, so these are reset before and after each test. Only load() goes
// through the file reader, so the version-700 upgrade, byte order and refusals are tested with it,
// while field mapping and repairs mostly use convert().
class OldIoAcf : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_aircraft_records();
    make_old_design(o);
  }
  void TearDown() override { reset_aircraft_records(); }

  // Writes the file and reads it into slot p as the load sequence would; returns IO_acf's result.
  int load(int p, const std::string& name, const std::string& bytes) {
    // The file must exist before IO_acf runs. IO_acf receives only the slot number, so aim() has
    // to give slot p its path and name first.
    tmp.write(name, bytes);
    aim(p, tmp.file(name), name);
    return IO_acf(0, p, 0);
  }
  // Converts the record o straight into slot p (cleared first), as a 740 file's read does.
  void convert(int p) {
    // Clearing the slot gives fields that the conversion leaves alone a known zero. The wing 30
    // check below depends on that.
    clear_acf(p);
    std::memset(&old_veh, 0, sizeof old_veh);
    // veh_740_to_800 takes no source argument and reads the global old_veh. Only its stored base
    // part is filled from o; whatever lies beyond that part stays zero from the memset.
    std::memcpy(static_cast<OLD_veh_stored_struct*>(&old_veh), &o, sizeof o);
    veh_740_to_800(p);
  }

  OLD_veh_stored_struct o;
  TestTempDir           tmp;
};

}  // namespace

// [SECTION] Code and slot tables

TEST(OldAcfTables, InstrumentCodesMapByTheRunTable) {
  // Ends of runs and single codes of the legacy run table, copied from it by hand.
  const struct {
    // Within a run the offset is constant: 47 gives 133 and 57 gives 143, both 86 higher.
    // Neighbouring runs can jump either way, as 609 to 382 and 610 to 380 show. Codes below -1 or
    // above 612 give -1, the empty slot.
    int code, type;
  } cases[] = {
      {-1, -1},   {0, 0},     {1, 5},     {5, 6},     {6, 7},     {47, 133},  {57, 143},  {73, 165},
      {74, 505},  {79, 510},  {80, 499},  {129, 578}, {211, 173}, {230, 192}, {247, 451}, {265, 466},
      {337, 616}, {422, 45},  {434, 57},  {532, 531}, {553, 479}, {572, 498}, {573, 350}, {582, 359},
      {609, 382}, {610, 380}, {611, 233}, {612, 234}, {613, -1},  {614, -1},  {-2, -1},   {INT_MIN, -1},
      {INT_MAX, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(oi_to_ni(c.code), c.type) << "legacy code " << c.code;
  std::set<int> types;
  // Codes -1 to 612 are 614 values, so a set of 614 types means that no two codes share one. It
  // also means that only code -1 itself gives -1, so no real instrument is lost as an empty slot.
  for (int code = -1; code <= 612; ++code) types.insert(oi_to_ni(code));
  EXPECT_EQ(types.size(), 614u) << "every legacy code gives its own type";
  EXPECT_EQ(*types.begin(), -1);
  EXPECT_LE(*types.rbegin(), 629);
}

TEST(OldAcfTables, LegacySlotsMoveUpPastTheNewWingsAndBodies) {
  const struct {
    // Slots up to 27 stay, 28 to 52 move up by 12, and from 53 on they move up by 24: 52 gives 64,
    // but 53 gives 77. The pairs sit on both sides of each step, where an off-by-one would show.
    int legacy, current;
  } cases[] = {{0, 0}, {27, 27}, {28, 40}, {30, 42}, {43, 55}, {44, 56}, {52, 64}, {53, 77}, {60, 84}, {66, 90}};
  for (const auto& c : cases) EXPECT_EQ(oa_to_na(c.legacy), c.current) << c.legacy;
}

TEST(OldAcfTables, DoorGridSpansItsCornersAndMeasuresItsProjectedArea) {
  // A 2 x 3 rectangle in x and y, tilted in z: the area is that of its x-y projection.
  const float c1[3] = {0, 0, 0}, c2[3] = {0, 3, 1}, c3[3] = {2, 3, 1}, c4[3] = {2, 0, 0};
  veh_door_struct d{};
  set_door_geo(c1, c2, c3, c4, d);
  // The projection is 2 x 3 = 6. The tilted surface itself would measure 2 x sqrt(10), about 6.32,
  // well outside the tolerance.
  EXPECT_NEAR(d.area, 6.0f, 1e-4f);
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(d.geo[0][0][c], c1[c]);
    EXPECT_FLOAT_EQ(d.geo[0][3][c], c2[c]);
    EXPECT_FLOAT_EQ(d.geo[3][3][c], c3[c]);
    EXPECT_FLOAT_EQ(d.geo[3][0][c], c4[c]);
  }
  // The first index runs from c1 towards c4 and the second from c1 towards c2, in thirds. Point
  // [1][2] is therefore at x = 2 x 1/3 and y = 3 x 2/3; swapped indices would give 4/3 and 1.
  EXPECT_NEAR(d.geo[1][2][0], 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(d.geo[1][2][1], 2.0f, 1e-6f);
}

// [SECTION] The conversion

TEST_F(OldIoAcf, DoorRotationTurnsAQuarterIntoOneTurn) {
  // The current angle is the legacy one plus 90, folded into 0 up to but not including 360. So 300
  // becomes 390 and then 30, -100 becomes -10 and then 350, and 270 lands on 360, which must read
  // 0.
  const struct {
    float legacy, current;
  } cases[] = {
      {300.0f, 30.0f}, {-100.0f, 350.0f}, {270.0f, 0.0f}, {0.0f, 90.0f}, {-90.0f, 0.0f}, {-450.0f, 0.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) o.gear_door_axi_rot[i] = cases[i].legacy;
  // Near 1e30 neighbouring floats lie much further apart than 360, so taking off one turn at a
  // time would leave the value unchanged and never finish. The folding has to cope with this in
  // another way.
  o.gear_door_axi_rot[8] = 1e30f;
  o.gear_door_axi_rot[9] = std::numeric_limits<float>::quiet_NaN();
  convert(2);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_FLOAT_EQ(veh[2].door[i].axi_rot, cases[i].current) << cases[i].legacy;
  // Huge and not-a-number rotations end, inside one turn.
  EXPECT_GE(veh[2].door[8].axi_rot, 0.0f);
  EXPECT_LT(veh[2].door[8].axi_rot, 360.0f);
  EXPECT_EQ(veh[2].door[9].axi_rot, 0.0f);
}

TEST_F(OldIoAcf, SlotsLandInTheirCurrentWingsPartsAndGear) {
  // Legacy wing slot 30 moves up 12 to wing 42, and body slot 60 moves up 24 to part 84. Gear is
  // indexed from legacy part 67, so parts 68 and 70 become gear 1 and 3.
  o.Croot[30]      = 4.5f;
  o.part_x[60]     = 7.0f;
  o.part_eq[60]    = 1;
  o.body_X[60][3][5] = 1.25f;
  o.part_eq[68]    = 1;
  o.gear_type[68]  = 2;
  o.part_z[68]     = -3.0f;
  // A zero radius must come out as the least value, 0.01, even on a leg that is in use.
  o.tire_radius[68] = 0.0f;
  o.gear_con[70]   = 55.0f;
  o.SFC[3]         = 0.6f;
  o.tank_Y[2]      = 1.5f;
  o.water_rud_Z    = 12.0f;
  o.rudd_lr        = 20.0f;
  o.flap_dn[7]     = 40.0f;
  o.wpn_att_con[23] = 5;
  convert(1);
  const veh_struct& v = veh[1];
  EXPECT_EQ(v.wing[42].Croot, 4.5f);
  EXPECT_EQ(v.wing[41].Croot, 0.01f) << "an unused legacy wing gets the least root chord";
  // This wing keeps the zero of the cleared slot. The 0.01 minimum reaches only wings that a
  // legacy slot maps to, such as wing 41 from slot 29.
  EXPECT_EQ(v.wing[30].Croot, 0.0f) << "no legacy slot lands in wings 28 to 39";
  EXPECT_EQ(v.part[84].part_x, 7.0f);
  EXPECT_EQ(v.part[84].geo_xyz[3][5][0], 1.25f);
  EXPECT_EQ(v.part[84].s_dim, 12);
  EXPECT_EQ(v.part[56].s_dim, 20);
  EXPECT_EQ(v.part[90].r_dim, 10);
  EXPECT_EQ(v.part[9].r_dim, 14);
  EXPECT_EQ(v.part[9].s_dim, 0);
  EXPECT_EQ(v.gear[1].gear_type, 2);
  EXPECT_EQ(v.gear[1].gear_z, -3.0f);
  EXPECT_EQ(v.gear[1].tire_radius, 0.01f);
  EXPECT_EQ(v.gear[3].scon, 55.0f);
  // One legacy SFC value feeds both the idle and the maximum figure. In the same way rudd_lr sets
  // both rudder directions, while water_rud_Z changes sign.
  EXPECT_EQ(v.engn[3].SFC_idle, 0.6f);
  EXPECT_EQ(v.SFC_max[3], 0.6f);
  EXPECT_EQ(v.tank_xyz[2][1], 1.5f);
  EXPECT_EQ(v.water_rud_Z, -12.0f);
  EXPECT_EQ(v.rud1_lft, 20.0f);
  EXPECT_EQ(v.rud1_rgt, 20.0f);
  EXPECT_EQ(v.fla1_dn[7], 40.0f);
  EXPECT_EQ(v.watt[23].watt_con, 5);
  EXPECT_EQ(v.max_FUELP, 30.0f);
  EXPECT_EQ(v.plot_outer_acf[2], 1);
  EXPECT_EQ(v.plot_inner_acf[0], 0);
  for (const veh_part_struct& b : v.part) EXPECT_EQ(b.cd, o.fuse_cd);
}

TEST_F(OldIoAcf, EmptyAirfoilNamesTakeTheDefaultInAllFourNames) {
  TEXT_copy(o.Rafl0[9], "");
  convert(0);
  // The loop also covers wings 28 to 39, which no legacy slot reaches, so the default has to be
  // given across the current wing array and not just carried over from legacy names.
  for (const veh_wing_struct& w : veh[0].wing)
    for (const char* name : {w.Rafl0, w.Rafl1, w.Tafl0, w.Tafl1}) ASSERT_STREQ(name, "NACA 0009 (symmetrical).afl");
  for (const veh_wing_struct& w : veh[0].wing) EXPECT_EQ(w.chord_piv, 0.25f);
}

TEST_F(OldIoAcf, TextureRectanglesAreTheSameAfterTwoConversions) {
  convert(0);
  const veh_struct& v = veh[0];
  // The cells of parts 20 to 27 and 59 to 63 along the paint texture, in pixels.
  const int s1_20[] = {0, 127, 255, 383, 511, 639, 767, 895};
  // Rectangles are stored as fractions of the texture, so multiplying by 1024 gives pixels back.
  // Cells are 128 wide and, after the first, start one pixel early: k = 1 runs from 127 to 256,
  // overlapping the end of the cell before it.
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(v.part[20 + k].top_s1 * 1024, s1_20[k]);
    EXPECT_FLOAT_EQ(v.part[20 + k].top_s2 * 1024, 128 + 128 * k);
    EXPECT_FLOAT_EQ(v.part[20 + k].top_t1 * 256, 129) << "part_tex 1 measures t in 256 pixels";
  }
  const int s1_59[] = {255, 383, 511, 639, 767};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(v.part[59 + k].bot_s1 * 1024, s1_59[k]);
    EXPECT_FLOAT_EQ(v.part[59 + k].bot_s2 * 1024, 384 + 128 * k);
  }
  EXPECT_EQ(v.part[57].part_tex, 0);
  EXPECT_EQ(v.part[76].part_tex, 1);
  EXPECT_FLOAT_EQ(v.part[18].bot_s1 * 1024, 18 + 252);
  EXPECT_FLOAT_EQ(v.part[56].bot_t2 * 1024, 1024 - 252);
  EXPECT_FLOAT_EQ(v.part[80].bot_t1 * 1024, 900 - 126);
  EXPECT_FLOAT_EQ(v.door[19].out_t2 * 1024, 520);
  EXPECT_FLOAT_EQ(v.sbrk[3].inn_t2 * 1024, 129);
  EXPECT_FLOAT_EQ(v.wpn[23].part.top_t1, 0.5f);
  EXPECT_FLOAT_EQ(v.wheel_tire_t2[1] * 1024, 80);

  // The second conversion starts from the same o, so a difference could only come from state kept
  // between calls, such as a scale applied twice.
  convert(1);
  for (int n = 0; n < VEH_PART; ++n) {
    const veh_part_struct &a = veh[0].part[n], &b = veh[1].part[n];
    // The compare is bit for bit and reads eight floats starting at top_s1. It relies on the top
    // and bottom rectangle fields lying next to each other in veh_part_struct.
    EXPECT_EQ(std::memcmp(&a.top_s1, &b.top_s1, 8 * sizeof(float)), 0) << "part " << n;
  }
}

TEST_F(OldIoAcf, RepairsBeforeCopying) {
  o.gear_cyctim[70]   = 0.05f;
  o.HUD_ctr_y_OLD     = 300.0f;
  o.vect_min_disc     = -10.0f;
  o.vect_max_disc     = 95.0f;
  // Legacy part 44 becomes part 56. Its station 15 must stay behind station 14, whose z is 14, so
  // the 3 is raised to 14.001 in the table below.
  o.body_Z[44][15][4] = 3.0f;  // behind section 14's 14 no more
  // With three detents, slat_dn[3] is set to 1, while entry 0 and the first entry past the count,
  // 4, stay 0.
  o.flap_detents      = 3;
  convert(0);
  const veh_struct& v = veh[0];
  const struct {
    const char* name;
    float       got, want;
  } zero_defaults[] = {
      {"fuel_intro_time_prop", v.fuel_intro_time_prop, 5}, {"fuel_intro_time_jet", v.fuel_intro_time_jet, 10},
      {"throt_time_prop", v.throt_time_prop, 1},           {"throt_time_jet", v.throt_time_jet, 1},
      {"spool_time_jet", v.spool_time_jet, 1},             {"elev_trim_speedrat", v.elev_trim_speedrat, 1},
      {"ailn_trim_speedrat", v.ailn_trim_speedrat, 1},     {"rudd_trim_speedrat", v.rudd_trim_speedrat, 1},
      {"max_ITT", v.max_ITT, 680},                         {"max_EGT", v.max_EGT, 1450},
      {"max_CHT (kept)", v.max_CHT, 500},                  {"max_OILT", v.max_OILT, 245},
      {"max_OILP", v.max_OILP, 115},                       {"min_trim_elev", v.min_trim_elev, 0.5f},
      {"max_trim_elev", v.max_trim_elev, 0.5f},            {"min_trim_ailn", v.min_trim_ailn, 0.25f},
      {"max_trim_rudd", v.max_trim_rudd, 0.25f},           {"ail1_vmax", v.ail1_vmax, 9999},
      {"ail2_vmax", v.ail2_vmax, 9999},                    {"spo1_vmax", v.spo1_vmax, 9999},
      {"spo2_vmax", v.spo2_vmax, 9999},                    {"vect_min_nace", v.vect_min_nace, -10},
      {"vect_max_nace", v.vect_max_nace, 95},              {"flap_deftime", v.flap_deftime, 1},
      {"gear cyc_time", v.gear[3].cyc_time, 1},            {"HUD_ctr_y[0]", v.HUD_ctr_y[0], 300},
      {"HUD_ctr_y[7]", v.HUD_ctr_y[7], 555},               {"HUD_ctr_y[8]", v.HUD_ctr_y[8], 0},
      {"gear_door_size", v.gear_door_size, 1},             {"slat_dn[3]", v.slat_dn[3], 1},
      {"slat_dn[4]", v.slat_dn[4], 0},                     {"slat_dn[0]", v.slat_dn[0], 0},
      {"fuselage point z", v.part[56].geo_xyz[15][4][2], 14.001f},
  };
  for (const auto& c : zero_defaults) EXPECT_FLOAT_EQ(c.got, c.want) << c.name;

  // Trim limits set by the design are kept, raised to the least.
  make_old_design(o);
  // With one elevator limit set, the other is raised only to 0.001. The 0.5 default in the table
  // above applies when the design sets neither.
  o.max_trim_elev = 0.3f;
  convert(0);
  EXPECT_FLOAT_EQ(veh[0].max_trim_elev, 0.3f);
  EXPECT_FLOAT_EQ(veh[0].min_trim_elev, 0.001f);
}

TEST_F(OldIoAcf, FlapDetentsBeyondTheSlatTableStopAtItsEnd) {
  // veh_struct's slat_dn holds 10 entries; the field after it must not change.
  for (int detents : {9, 10, 1000000, INT_MAX}) {
    // Detents are numbered from 1, so 9 is the last count that fits the ten entries and 10 the
    // first that does not. INT_MAX also catches an inclusive int loop, whose counter could never
    // pass its bound.
    o.flap_detents = detents;
    convert(0);
    EXPECT_EQ(veh[0].slat_dn[9], 1.0f);
    EXPECT_EQ(veh[0].flap_detents, detents) << "the count clamp of the reader follows";
  }
}

TEST_F(OldIoAcf, TextsAreCutToTheirFieldsAndReadOnlyInsideTheirOwn) {
  std::memset(o.wpn_name[0], 'w', sizeof o.wpn_name[0]);  // 500 bytes, no terminator
  std::memset(o.tailnum, 't', sizeof o.tailnum);
  std::memset(o.wpn_name[1], 'x', 45);
  convert(0);
  // Building a std::string reads up to the first zero byte, so a length of exactly 39 also proves
  // that the conversion wrote a terminator.
  EXPECT_EQ(std::string(veh[0].watt[0].watt_name), std::string(39, 'w'));
  EXPECT_EQ(std::string(veh[0].watt[1].watt_name), std::string(39, 'x'));
  EXPECT_EQ(std::string(veh[0].tailnum), std::string(39, 't'));
}

// [SECTION] Whole files

TEST_F(OldIoAcf, LegacyFileLoadsAndPassesTheDesignChecks) {
  o.ins_type[0]   = 57;
  o.ins_type[299] = 612;
  for (int version : {740, 700}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(load(3, "Legacy.acf", old_file_of(o, version)), 1);
    const veh_struct& v = veh[3];
    EXPECT_EQ(ACFB_bad_float(v), "");
    EXPECT_STREQ(v.path, tmp.file("Legacy.acf").c_str()) << "the caller's path is kept";
    EXPECT_STREQ(v.tailnum, "N172K");
    EXPECT_STREQ(v.ICAO, "C172");
    EXPECT_EQ(v.wing[9].semilen_SEG, 18.0f);
    EXPECT_EQ(v.ins_type[0], 143);
    // Code 612 gives type 234 from a version-740 file. Version 700 has no instrument in slots 200
    // and up, so the same slot reads as empty there.
    EXPECT_EQ(v.ins_type[299], version == 740 ? 234 : -1);
    EXPECT_TRUE(test_alerts().empty());
  }
}

TEST_F(OldIoAcf, ByteReversedTwinReadsTheSameNumbers) {
  o.Vne_kts = 151.5f;
  o.gear_door_axi_rot[2] = 45.0f;
  TEXT_copy(o.name, "Reversed");
  // This fills 38 of 40 bytes: nine whole words and two bytes of the tenth. The reversed file
  // should therefore give back 36 characters.
  std::memset(o.Rafl0[9], 'f', sizeof o.Rafl0[9] - 2);  // fills the last word of its field
  TEXT_copy(o.ICAO, "C172AB");
  // These two bytes share a word with the start of ICAO. Visible letters there make the mixing
  // show up in the text read back.
  o.is_hm = 'h';
  o.is_ga = 'g';
  ASSERT_EQ(load(4, "Le.acf", old_file_of(o)), 1);
  ASSERT_EQ(load(5, "Be.acf", old_twin_of(old_file_of(o))), 1);
  const veh_struct &le = veh[4], &be = veh[5];
  EXPECT_EQ(le.Vne_kts, be.Vne_kts);
  EXPECT_EQ(le.door[2].axi_rot, be.door[2].axi_rot);
  EXPECT_EQ(le.wing[9].semilen_SEG, be.wing[9].semilen_SEG);
  EXPECT_STREQ(le.tailnum, be.tailnum);
  EXPECT_STREQ(le.descrip, be.descrip);
  EXPECT_STREQ(le.wing[9].Rafl0, std::string(38, 'f').c_str());
  // A text that reaches into its field's last word comes back cut before that word.
  EXPECT_STREQ(be.wing[9].Rafl0, std::string(36, 'f').c_str());
  // The ICAO begins at a half word: the word reversal leaves its bytes mixed with the two before
  // it ("h", "g", then "C172AB" as words "hgC1", "72AB" reversed to "1Cgh", "BA27").
  EXPECT_STREQ(le.ICAO, "C172AB");
  // ICAO starts at the third byte of "1Cgh", so it reads "gh" and then the whole next word,
  // "BA27".
  EXPECT_STREQ(be.ICAO, "ghBA27");
}

TEST_F(OldIoAcf, Version700GearSteersFromTheLayout) {
  // Two main wheels and a third wheel ahead of or behind the centre of gravity (z aft positive),
  // legs of 3 ft straight down.
  auto gear = [&](int a, float z, int type = 2) {
    o.part_eq[a]     = 1;
    o.gear_type[a]   = type;
    o.part_z[a]      = z;
    o.part_y[a]      = 0.0f;
    o.gear_leglen[a] = 3.0f;
  };
  const struct {
    const char* name;
    float       third_z;
    int         third_type, hand_marked;
    int         steers[3];
  } cases[] = {
      {"tricycle: the nose wheel", 4.0f, 2, 0, {1, 0, 0}},
      {"tail-dragger: the tail wheel", 20.0f, 2, 0, {1, 0, 0}},
      {"a skid never steers", 4.0f, 1, 0, {0, 0, 0}},
      {"a hand-marked main wheel is kept", 4.0f, 2, 1, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The design is rebuilt for each case, since the gear helper does not touch every field it
    // depends on, and a steering mark or wheel would otherwise carry over.
    make_old_design(o);
    const bool tail = c.third_z > o.cgZ;
    gear(67, c.third_z, c.third_type);
    // The main wheels move with the layout: at 10, behind a nose wheel at 4, or at 8, ahead of a
    // tail wheel at 20.
    gear(68, tail ? 8.0f : 10.0f);
    gear(69, tail ? 8.0f : 10.0f);
    o.gear_steers[68] = c.hand_marked;
    o.has_HOOPS_HUD   = 2;
    // The steering choice belongs to the version-700 upgrade, so a real 700 file is needed;
    // convert() enters after that step.
    ASSERT_EQ(load(0, "Gear700.acf", old_file_of(o, 700)), 1);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(veh[0].gear[g].steers, c.steers[g]) << "gear " << g;
    EXPECT_EQ(veh[0].has_HOOPS_HUD, 1);
  }
}

TEST_F(OldIoAcf, Version700InstrumentSlotsMoveAndTheOldGroupReadsOneType) {
  for (int i = 0; i < 200; ++i) {
    o.ins_type[i] = -1;
    // Each slot's x is its own index, so a slot that ends up in the wrong place shows the number
    // it came from.
    o.ins_x[i]    = (float)i;
  }
  o.ins_type[0]   = 265;
  // In a version-700 file codes 265 to 337 are one group, read as 265, so 337 and 300 both give
  // type 466. Codes 264 and 338, just outside, keep their own types. In a 740 file 337 would give
  // 616.
  o.ins_type[1]   = 337;
  o.ins_type[2]   = 338;
  o.ins_type[3]   = 264;
  o.ins_type[199] = 300;
  o.ins_size[199] = 2.0f;
  o.ins_x[199]    = 512.0f;
  o.ins_y[199]    = 30.0f;
  ASSERT_EQ(load(0, "Ins700.acf", old_file_of(o, 700)), 1);
  const veh_struct& v = veh[0];
  EXPECT_EQ(v.ins_type[0], oi_to_ni(265));
  EXPECT_EQ(v.ins_type[1], oi_to_ni(265));
  EXPECT_EQ(v.ins_type[2], oi_to_ni(338));
  EXPECT_EQ(v.ins_type[3], oi_to_ni(264));
  EXPECT_EQ(v.ins_type[199], oi_to_ni(265));
  EXPECT_EQ(v.ins_size[199], 2.0f);
  EXPECT_EQ(v.ins_x[199], 512.0f);
  EXPECT_EQ(v.ins_y[199], 30.0f);
  EXPECT_EQ(v.ins_x[57], 57.0f);
  // Empty has to be -1, because 0 is a real type: legacy code 0 maps to it.
  for (int i = 200; i < VEH_INS; ++i) ASSERT_EQ(v.ins_type[i], -1) << i;
}

TEST_F(OldIoAcf, ShortFileIsRefusedAndKeepsNothingOfTheLastRead) {
  o.Vne_kts = 222.0f;
  // This full read leaves 222 knots in the shared legacy record. A refused read that still
  // converted would carry that speed into slot 1.
  ASSERT_EQ(load(0, "Full.acf", old_file_of(o)), 1);
  const std::string whole = old_file_of(o);
  // The sizes cover a file with almost nothing in it, one cut early, and one that lacks a single
  // byte. All three must be refused outright, not read in part.
  for (size_t size : {(size_t)5, (size_t)1000, whole.size() - 1}) {
    SCOPED_TRACE(size);
    // A new capture for each size keeps one case's message from satisfying the next.
    LogCapture log;
    EXPECT_EQ(load(1, "Short.acf", whole.substr(0, size)), 0);
    EXPECT_EQ(veh[1].Vne_kts, 0.0f);
    EXPECT_NE(log.text().find("it holds " + std::to_string(size) + " bytes, fewer than the 647101 of its "
                              "version-740 layout"),
              std::string::npos)
        << log.text();
  }
}
