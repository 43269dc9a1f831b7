// The weapon file: where it is found, both versions and byte orders, the unit conversion by hand,
// the release state after every read, the report of the user's weapons, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "acf_test_support.h"
#include "aircraft/IO_WPN.h"
#include "core/IO_UTILS.h"
#include "flightmodel/hl_inline.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "wpn_test_support.h"

using namespace acf_test;
using namespace wpn_test;

namespace {

class IoWpn : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_aircraft_records();
    saved_wpn_path = wpn_path;
    wpn_path       = tmp.path() + "Weapons:";
    TEXT_copy(veh[0].path, tmp.path() + "Aircraft:Jet:Jet.acf");
    TEXT_copy(veh[3].path, tmp.path() + "Aircraft:Jet:Jet.acf");
    open_logs();
  }
  void TearDown() override {
    close_logs();
    wpn_path = saved_wpn_path;
    reset_aircraft_records();
  }

  void open_logs() {
    close_logs();
    cyc_log.emplace(cyc, true);
    xer_log.emplace(xer);
  }
  void close_logs() {
    cyc_log.reset();
    xer_log.reset();
    for (TolvOutStream* s : {&cyc, &xer}) {
      s->close();
      s->clear();
    }
  }
  std::string cyc_text() { return cyc_log->text(); }
  std::string xer_text() { return xer_log->text(); }

  // Writes a weapon file below the temporary folder ('rel' with '/').
  void put(const std::string& rel, const std::string& bytes) { tmp.write(rel, bytes); }

  TestTempDir               tmp;
  std::string               saved_wpn_path;
  std::optional<LogCapture> cyc_log, xer_log;
};

}  // namespace

// The aircraft's own "Weapons" folder wins over the common one; without it the common one serves,
// and without either the attachment carries nothing. Paths keep the program's ':' separator.
TEST_F(IoWpn, OwnWeaponsFolderFirstThenCommonThenNone) {
  wpn_struct own = missile(), common = missile();
  own.bul_rounds    = 111.0f;
  common.bul_rounds = 222.0f;
  put("Aircraft/Jet/Weapons/AIM.wpn", file_800(own));
  put("Weapons/AIM.wpn", file_800(common));

  std::string path;
  get_wpn_path(0, "AIM.wpn", &path);
  EXPECT_EQ(path, tmp.path() + "Aircraft:Jet:Weapons:AIM.wpn");
  ASSERT_EQ(IO_wpn(0, 1, 2, "AIM.wpn", "", 0), 1);
  EXPECT_EQ(veh[1].wpn[2].bul_rounds, 222.0f) << "slot 1 has no aircraft path: the common folder";
  TEXT_copy(veh[1].path, tmp.path() + "Aircraft:Jet:Jet.acf");
  ASSERT_EQ(IO_wpn(0, 1, 2, "AIM.wpn", "", 0), 1);
  EXPECT_EQ(veh[1].wpn[2].bul_rounds, 111.0f);

  std::remove(tmp.file("Aircraft/Jet/Weapons/AIM.wpn").c_str());
  get_wpn_path(1, "AIM.wpn", &path);
  EXPECT_EQ(path, wpn_path + "AIM.wpn");
  ASSERT_EQ(IO_wpn(0, 1, 2, "AIM.wpn", "", 0), 1);
  EXPECT_EQ(veh[1].wpn[2].bul_rounds, 222.0f);

  std::remove(tmp.file("Weapons/AIM.wpn").c_str());
  EXPECT_EQ(IO_wpn(0, 1, 2, "AIM.wpn", "", 0), 0);
  EXPECT_EQ(veh[1].wpn[2].type, 0);
}

// Every converted field against hand arithmetic (1 ft = 0.3048 m, 1 lb = 0.45359 kg, 1 lbf =
// 4.444426 N with the program's g, 144 square inches = 1 square foot = 0.092903 square metres).
TEST_F(IoWpn, ConvertsToSiAboutTheWeaponsCentreOfGravity) {
  put("Weapons/M.wpn", file_800(missile()));
  ASSERT_EQ(IO_wpn(0, 1, 0, "M.wpn", "", 0), 1);
  const wpn_struct& w = veh[1].wpn[0];
  struct {
    const char* what;
    float       got, want;
  } cases[] = {
      {"cgY", w.cgY, 0.3048f},
      {"cgZ", w.cgZ, 1.524f},
      {"part_x", w.part.part_x, 0.6096f},
      {"part_y: 3 ft less cgY", w.part.part_y, 0.6096f},
      {"part_z: 4 ft less cgZ", w.part.part_z, -0.3048f},
      {"las_range", w.las_range, 304.8f},
      {"conv_range", w.conv_range, 609.6f},
      {"bul_muzzle_speed", w.bul_muzzle_speed, 304.8f},
      {"bul_area", w.bul_area, 0.09290304f},
      {"added_mass", w.added_mass, 45.35925f},
      {"total_weapon_mass_max", w.total_weapon_mass_max, 90.7185f},
      {"total_weapon_mass_now: full", w.total_weapon_mass_now, 90.7185f},
      {"fuel_warhead_mass_now: full", w.fuel_warhead_mass_now, 22.67963f},
      {"mis_drag_chute_S", w.mis_drag_chute_S, 0.9290304f},
      {"mis_thrust", w.mis_thrust[0], 4444.426f},
      {"mis_fin_z: 9 ft less cgZ", w.mis_fin_z[0], 1.2192f},
      {"mis_fin_cr", w.mis_fin_cr[0], 0.3048f},
      {"body x", w.part.geo_xyz[0][1][0], 0.1524f},
      {"body y: 1.5 ft less cgY", w.part.geo_xyz[0][0][1], 0.1524f},
      {"body z: 0 less cgZ", w.part.geo_xyz[0][0][2], -1.524f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f * std::max(1.0f, std::fabs(c.want))) << c.what;
  EXPECT_STREQ(w.mis_afl[0], "NACA 0009");
  // The 1 ft square box, 10 ft long: a 1 square-foot section, side and top 10 square feet each.
  EXPECT_NEAR(w.s_frn, 0.0929f, 1e-4f);
  EXPECT_NEAR(w.s_sid, 0.929f, 1e-3f);
  EXPECT_NEAR(w.s_top, 0.929f, 1e-3f);
  EXPECT_GT(w.Jzz_unitmass, 0.0f);
}

// Type 3 balances at its body's position: that position becomes 0 and nothing is measured or
// reported. Other types of slot 0 are reported; slot 3's are not.
TEST_F(IoWpn, TypeThreeTakesItsCentreOfGravityFromItsBodyAndIsNotReported) {
  put("Weapons/Bomb.wpn", file_800(missile(3)));
  put("Weapons/M.wpn", file_800(missile(5)));

  ASSERT_EQ(IO_wpn(0, 0, 4, "Bomb.wpn", "", 0), 1);
  const wpn_struct& b = veh[0].wpn[4];
  EXPECT_NEAR(b.cgY, 0.9144f, 1e-5f);
  EXPECT_NEAR(b.cgZ, 1.2192f, 1e-5f);
  EXPECT_EQ(b.part.part_y, 0.0f);
  EXPECT_EQ(b.part.part_z, 0.0f);
  EXPECT_EQ(b.Jxx_unitmass, 0.0f);
  EXPECT_EQ(cyc_text(), "") << "no report for type 3";

  ASSERT_EQ(IO_wpn(0, 3, 4, "M.wpn", "", 0), 1);
  EXPECT_EQ(cyc_text(), "") << "no report for slot 3";

  ASSERT_EQ(IO_wpn(0, 0, 5, "M.wpn", "", 0), 1);
  const std::string rule(100, '\xA5');
  const std::string text = cyc_text();
  EXPECT_EQ(text.rfind("\n" + rule + "\nWeaapon " + wpn_path + "M.wpn:\n" + rule + "\n", 0), 0u) << text;
  for (const char* line : {"The frontal area                is ", "The side area                   is ",
                           "The top area                    is ", " meters from the CG OF THE WEAPON.\n",
                           "The radius of gyration in roll  is ", "The radius of gyration in pitch is ",
                           "The radius of gyration in yaw   is "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.substr(text.size() - 10), " meters.\n\n");
}

// After every read, whatever the file held: action_mode 0, free_flyer 0 exactly for types 1 to 4.
TEST_F(IoWpn, ReleaseStateAfterEveryRead) {
  for (int type = 0; type <= 7; ++type) {
    put("Weapons/T.wpn", file_800(missile(type)));
    const int got = IO_wpn(0, 2, 1, "T.wpn", "", 0);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(veh[2].wpn[1].action_mode, 0) << type;
    EXPECT_EQ(veh[2].wpn[1].free_flyer, (type >= 1 && type <= 4) ? 0 : 1) << type;
    // The per-frame passes read only the slots noted as held.
    EXPECT_EQ(wpn_slots_held(2) >> 1 & 1u, veh[2].wpn[1].type != 0 ? 1u : 0u) << type;
  }
  veh[2].wpn[1].action_mode = 5;
  EXPECT_EQ(IO_wpn(0, 2, 1, "Missing.wpn", "", 0), 0);
  EXPECT_EQ(veh[2].wpn[1].type, 0);
  EXPECT_EQ(wpn_slots_held(2) >> 1 & 1u, 0u);
  EXPECT_EQ(veh[2].wpn[1].action_mode, 0);
  EXPECT_EQ(veh[2].wpn[1].free_flyer, 1);
}

// A byte-reversed file reads as its 'i' twin, except that the fin airfoil names form one 160-byte
// block of which only the first 156 bytes are restored: a fourth name of 38 characters is cut to 36.
TEST_F(IoWpn, ReversedFileRestoresAllButTheLastFourBytesOfTheFinNames) {
  wpn_struct        w = missile();
  const std::string n38(38, 'Q');
  TEXT_copy(w.mis_afl[1], "Second fin");
  TEXT_copy(w.mis_afl[2], std::string(39, 'R'));
  TEXT_copy(w.mis_afl[3], n38);
  put("Weapons/A.wpn", twin(file_800(w)));
  put("Weapons/I.wpn", file_800(w));
  ASSERT_EQ(IO_wpn(0, 1, 0, "A.wpn", "", 0), 1);
  ASSERT_EQ(IO_wpn(0, 1, 1, "I.wpn", "", 0), 1);
  const wpn_struct &a = veh[1].wpn[0], &i = veh[1].wpn[1];
  EXPECT_STREQ(a.mis_afl[0], "NACA 0009");
  EXPECT_STREQ(a.mis_afl[1], "Second fin");
  EXPECT_EQ(std::string(a.mis_afl[2]), std::string(39, 'R'));
  EXPECT_EQ(std::string(a.mis_afl[3]), n38.substr(0, 36));
  EXPECT_EQ(a.cgZ, i.cgZ);
  EXPECT_EQ(a.part.geo_xyz[11][2][2], i.part.geo_xyz[11][2][2]);
  EXPECT_EQ(a.mis_thrust[0], i.mis_thrust[0]);
}

// A version-1 file in the aircraft's own folder is found there and read through the older record:
// position, drag, radius and body arrays move into the body; the section counts and texture
// rectangle are set; its reversed twin reads the same.
TEST_F(IoWpn, VersionOneFoundInOwnFolderAndConverted) {
  OLD_wpn_struct o;
  std::memset(&o, 0, sizeof o);
  o.type         = 2;
  o.x_wpn_att    = 10.0f;
  o.y_wpn_att    = 0.0f;
  o.z_wpn_att    = 0.0f;
  o.mis_drag_co  = 0.3f;
  o.part_r       = 0.5f;
  o.bul_rounds   = 500.0f;
  o.aero_x_os    = 99.0f;
  o.body_z[3][4] = 10.0f;
  TEXT_copy(o.mis_afl[0], "Old fin");
  std::memset(o.mis_afl[1], 'Z', 40);  // no terminator: taken within its 40 bytes
  put("Aircraft/Jet/Weapons/Gun.wpn", file_001(o));

  std::string path;
  get_wpn_path(0, "Gun.wpn", &path);
  EXPECT_EQ(path, tmp.path() + "Aircraft:Jet:Weapons:Gun.wpn");
  for (const char* file : {"Gun.wpn", "GunA.wpn"}) {
    if (std::string(file) == "GunA.wpn") {
      std::string le = file_001(o), a = le;
      a[0] = 'a';
      std::swap(a[1], a[4]);
      std::swap(a[2], a[3]);
      for (size_t i = 5; i + 4 <= a.size(); i += 4) {
        std::swap(a[i], a[i + 3]);
        std::swap(a[i + 1], a[i + 2]);
      }
      for (size_t i = 5 + AFL_AT; i < 5 + AFL_AT + 160; ++i) a[i] = le[i];
      put("Aircraft/Jet/Weapons/GunA.wpn", a);
    }
    veh[3].wpn[7].Jxx_unitmass = 5.0f;
    ASSERT_EQ(IO_wpn(0, 3, 7, file, "", 0), 1) << file;
    const wpn_struct& w = veh[3].wpn[7];
    EXPECT_EQ(w.type, 2);
    EXPECT_EQ(w.free_flyer, 0);
    EXPECT_EQ(w.bul_rounds, 500.0f);
    EXPECT_NEAR(w.part.part_x, 3.048f, 1e-5f);
    EXPECT_FLOAT_EQ(w.part.cd, 0.3f);
    EXPECT_FLOAT_EQ(w.part.part_r, 0.5f);
    EXPECT_NEAR(w.part.geo_xyz[3][4][2], 3.048f, 1e-5f);
    EXPECT_EQ(w.part.s_dim, 12);
    EXPECT_EQ(w.part.r_dim, 18);
    EXPECT_EQ(w.part.top_s2, 0.5078125f);
    EXPECT_EQ(w.part.top_t1, 0.5f);
    EXPECT_EQ(w.part.bot_t2, 0.5f);
    EXPECT_EQ(w.part.aero_x_os == 99.0f, false) << "the older centroid is not taken over";
    EXPECT_STREQ(w.mis_afl[0], "Old fin");
    EXPECT_EQ(std::string(w.mis_afl[1]), std::string(39, 'Z'));
  }
}

// A short file and an older file start from a cleared record: nothing of the weapon that was in
// the attachment before shows through.
TEST_F(IoWpn, ShortOrOlderFileKeepsNothingOfThePreviousWeapon) {
  wpn_struct w = missile();
  w.bul_rounds = 777.0f;
  w.gun_del_psi_deg_max = 45.0f;
  put("Weapons/Full.wpn", file_800(w));
  const std::string whole = file_800(missile(6));
  put("Weapons/Short.wpn", whole.substr(0, 5 + 40));  // up to bul_rounds
  OLD_wpn_struct o;
  std::memset(&o, 0, sizeof o);
  o.type = 6;
  put("Weapons/Old.wpn", file_001(o));

  for (const char* file : {"Short.wpn", "Old.wpn"}) {
    ASSERT_EQ(IO_wpn(0, 1, 0, "Full.wpn", "", 0), 1);
    ASSERT_EQ(veh[1].wpn[0].bul_rounds, 777.0f);
    ASSERT_EQ(IO_wpn(0, 1, 0, file, "", 0), 1) << file;
    EXPECT_EQ(veh[1].wpn[0].type, 6) << file;
    EXPECT_EQ(veh[1].wpn[0].bul_rounds, 0.0f) << file;
    EXPECT_EQ(veh[1].wpn[0].gun_del_psi_deg_max, 0.0f) << file;
  }
}

// A weapon file holding a float that is not finite or not below 1e10 in size, of either version
// and in any field (the run-time ones and the body's included), is refused with one line naming
// the file and the field: the attachment carries nothing, and nothing of the file stays.
TEST_F(IoWpn, ImplausibleFloatsAreRefusedAndNamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto spoilt = [](void (*spoil)(wpn_struct&, float, float), float nan, float inf) {
    wpn_struct w = missile();
    spoil(w, nan, inf);
    return file_800(w);
  };
  OLD_wpn_struct o;
  std::memset(&o, 0, sizeof o);
  o.type         = 6;
  o.body_x[4][7] = inf;
  const struct {
    const char* note;
    std::string bytes;
    const char* field;
  } cases[] = {
      {"centre of gravity NaN", spoilt([](wpn_struct& w, float nan, float) { w.cgZ = nan; }, nan, inf), "cgZ = nan"},
      {"a thrust of 1e30", spoilt([](wpn_struct& w, float, float) { w.mis_thrust[2] = 1e30f; }, nan, inf),
       "mis_thrust[2] = 1e+30"},
      {"run-time attitude", spoilt([](wpn_struct& w, float nan, float) { w.q[3] = nan; }, nan, inf), "q[3] = nan"},
      {"the body's drag", spoilt([](wpn_struct& w, float, float inf) { w.part.cd = -inf; }, nan, inf),
       "part.cd = -inf"},
      {"big-endian", twin(spoilt([](wpn_struct& w, float nan, float) { w.fuel_warhead_mass_max = nan; }, nan, inf)),
       "fuel_warhead_mass_max = nan"},
      {"version 1, a body point", file_001(o), "part.geo_xyz[4][7][0] = inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    close_logs();
    open_logs();
    put("Weapons/Bad.wpn", c.bytes);
    put("Weapons/AIM.wpn", file_800(missile()));
    ASSERT_EQ(IO_wpn(0, 1, 0, "AIM.wpn", "", 0), 1);
    EXPECT_EQ(IO_wpn(0, 1, 0, "Bad.wpn", "", 0), 0);
    const wpn_struct& w = veh[1].wpn[0];
    EXPECT_EQ(w.type, 0);
    EXPECT_EQ(WPNB_bad_float(w), "");
    EXPECT_EQ(w.bul_area, 0.0f) << "nothing of the previous weapon";
    EXPECT_EQ(xer_text(), "IO_wpn: the weapon file " + wpn_path + "Bad.wpn was not loaded: its field " + c.field +
                              " is not a finite value of size below 1e+10.\r\n");
    std::remove(tmp.file("Weapons/AIM.wpn").c_str());
  }
}

// Names from an aircraft file stay below the weapons folders: a climbing or absolute name is
// refused with a log line and the attachment carries nothing. A given path is used as it stands.
TEST_F(IoWpn, RefusesNamesOutsideTheWeaponsFolders) {
  put("Secret.wpn", file_800(missile()));
  for (const std::string& bad : {std::string("..:Secret.wpn"), std::string("/etc/passwd"),
                                std::string(600, 'x')}) {
    EXPECT_EQ(IO_wpn(0, 1, 0, bad, "", 0), 0);
    EXPECT_EQ(veh[1].wpn[0].type, 0);
  }
  EXPECT_NE(xer_text().find("IO_wpn: weapon name \"..:Secret.wpn\""), std::string::npos);
  EXPECT_EQ(IO_wpn(0, 1, 0, "", tmp.path() + "Secret.wpn", 1), 1);
}

// Writing stores the record as it is in memory; the release state is set after.
TEST_F(IoWpn, WrittenRecordReadsBackTheSame) {
  wpn_struct w = missile();
  veh[1].wpn[3] = w;
  EXPECT_EQ(IO_wpn(1, 1, 3, "", tmp.path() + "Out.wpn", 1), 0);
  EXPECT_TRUE(test_read_file(tmp.file("Out.wpn")) == file_800(w));
  EXPECT_EQ(veh[1].wpn[3].action_mode, 0);
}

// The body's section and ring counts index its arrays: a file's counts are held within them.
TEST_F(IoWpn, BodyCountsAreHeldWithinTheirArrays) {
  const struct {
    int32_t s, r, want_s, want_r;
  } cases[] = {{12, 8, 12, 8}, {1000, 19, VEH_SECTIONS, VEH_SECT_PTS}, {-4, -1, 0, 0}, {20, 18, 20, 18}};
  for (const auto& c : cases) {
    wpn_struct w  = missile(8);
    w.part.s_dim  = c.s;
    w.part.r_dim  = c.r;
    put("Weapons/C.wpn", file_800(w));
    ASSERT_EQ(IO_wpn(0, 1, 0, "C.wpn", "", 0), 1) << c.s;
    EXPECT_EQ(veh[1].wpn[0].part.s_dim, c.want_s) << c.s;
    EXPECT_EQ(veh[1].wpn[0].part.r_dim, c.want_r) << c.r;
  }
}

// The project's own weapons, one of each release kind, read as the program reads them.
TEST_F(IoWpn, OurOwnWeaponFilesReadAsTheirKinds) {
  if (test_app_folder().empty()) GTEST_FAIL() << "no app folder";
  wpn_path = test_app_folder() + "Weapons:";
  const struct {
    const char* name;
    int         type;
    bool        fins, stages, chute;
  } cases[] = {{"gun_50.wpn", 3, false, false, false},         {"rocket_pod_7.wpn", 4, false, true, false},
               {"missile_ir.wpn", 8, true, true, false},       {"bomb_500.wpn", 14, true, false, false},
               {"bomb_500_guided.wpn", 15, true, false, false}, {"bomb_500_chute.wpn", 22, false, false, true}};
  for (const auto& c : cases) {
    ASSERT_EQ(IO_wpn(0, 1, 0, c.name, "", 0), 1) << c.name;
    const wpn_struct& w = veh[1].wpn[0];
    EXPECT_EQ(w.type, c.type) << c.name;
    EXPECT_GT(w.total_weapon_mass_max, 0.0f) << c.name;
    EXPECT_EQ(w.mis_fin_semilen[0] > 0.01f, c.fins) << c.name;
    EXPECT_EQ(w.mis_duration[0] > 0.0f, c.stages) << c.name;
    EXPECT_EQ(w.mis_drag_chute_S > 0.0f, c.chute) << c.name;
    if (c.type != 3) EXPECT_GT(w.s_frn, 0.0f) << c.name;
    if (c.type == 8) {
      EXPECT_GT(w.mis_fin_semilen[2], 0.01f) << "canards and tail fins";
      for (int k = 0; k < 3; k++) EXPECT_GT(w.mis_thrust[k], 0.0f) << "three stages";
    }
    if (c.type == 3) EXPECT_GT(w.bul_rounds_per_sec, 0.0f);
    std::string png = test_app_folder() + "Weapons/" + c.name;
    png             = png.substr(0, png.size() - 4) + ".png";
    EXPECT_TRUE(std::filesystem::exists(png)) << png;
  }
}
