// The aircraft file: both layouts and both byte orders read, the caller's name and path, the
// cockpit objects, refused files, and the writer's byte-exact round trip. Files are made from the
// small design of acf_test_support.h; offsets are the file layout's own numbers.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "acf_test_support.h"
#include "aircraft/IO_ACF.h"
#include "core/IO_UTILS.h"
#include "core/acf_body.h"
#include "support/log_capture.h"

using namespace acf_test;

namespace {

class IoAcf : public ::testing::Test {
 protected:
  void SetUp() override { reset_aircraft_records(); }
  void TearDown() override { reset_aircraft_records(); }

  // Writes the file and reads it into slot p as the load sequence would; returns IO_acf's result.
  int load(int p, const std::string& name, const std::string& bytes) {
    tmp.write(name, bytes);
    aim(p, tmp.file(name), name);
    return IO_acf(0, p, 0);
  }

  // Writes slot p to a new file through IO_acf(1) and returns its bytes.
  std::string save(int p, const std::string& name) {
    TEXT_copy(veh[p].path, tmp.file(name));
    EXPECT_EQ(IO_acf(1, p, 0), 1);
    return test_read_file(tmp.file(name));
  }

  TestTempDir tmp;
};

// Distinct values in places a short or misplaced read would lose: the first and last fields of
// the stored part, a wing's reserve, the last speed brake's last field.
void mark_far_fields(veh_struct& v) {
  v.is_hm                     = 1;
  v.xflt_overflow[4872]       = 4872.5f;
  v.wing[30].overflow_dat[99] = -7.25f;
  v.wing[31].elv2[3]          = 1;
  v.wing[31].elv2_elT         = 4.0f;
  v.wing[31].inc_elv2[0]      = 1;
  v.sbrk[3].out_t2            = 0.625f;
}

}  // namespace

// A current file of exactly 1,437,233 bytes reads to its last field, and what the reader keeps
// writes back as the same bytes; reading that again and writing gives them once more.
TEST_F(IoAcf, CurrentLayoutReadsWholeAndWritesBackByteForByte) {
  make_design(1);
  mark_far_fields(veh[1]);
  const std::string file = file_of(1);
  ASSERT_EQ(file.size(), 1437233u);

  ASSERT_EQ(load(1, "Whole.acf", file), 1);
  EXPECT_EQ(veh[1].is_hm, 1);
  EXPECT_EQ(veh[1].xflt_overflow[4872], 4872.5f);
  EXPECT_EQ(veh[1].wing[30].overflow_dat[99], -7.25f);
  EXPECT_EQ(veh[1].sbrk[3].out_t2, 0.625f);

  // The automatic values changed the slot; the writer still gives the file as read.
  EXPECT_EQ(veh[1].rgt_ruds_assigned, 1);
  const std::string first = save(1, "First.acf");
  EXPECT_TRUE(first == file) << "the written file differs from the one read";

  ASSERT_EQ(load(2, "First.acf", first), 1);
  const std::string second = save(2, "Second.acf");
  EXPECT_TRUE(second == first);
}

// The previous layout (1,409,905 bytes) fills the wing fields before inc_elv2 and leaves the
// elevator-2 fields and the reserve zero; the automatic values then give elevator 2 an empty span.
TEST_F(IoAcf, PreviousLayoutLeavesElevatorTwoZero) {
  make_design(3);
  mark_far_fields(veh[3]);
  veh[3].wing[9].elv2[1] = 1;
  const std::string file = file_of(3, 8000);
  ASSERT_EQ(file.size(), 1409905u);

  ASSERT_EQ(load(3, "Old.acf", file), 1);
  EXPECT_EQ(veh[3].sbrk[3].out_t2, 0.625f);
  EXPECT_EQ(veh[3].wing[9].Croot, 5.3f);
  EXPECT_STREQ(veh[3].wing[9].Rafl0, "NACA 2412");

  // The kept design, before the automatic values: every wing's tail zero.
  const std::string kept = save(3, "Kept.acf");
  ASSERT_EQ(kept.size(), 1437233u);
  for (size_t w = 0; w < VEH_WING; ++w) {
    const size_t at = 5 + WING_AT + w * WING_BYTES + WING_OLD;
    for (size_t b = 0; b < WING_BYTES - WING_OLD; ++b)
      ASSERT_EQ(kept[at + b], 0) << "wing " << w << " byte " << WING_OLD + b;
  }
  EXPECT_EQ(veh[3].wing[9].elv2_elR, 10.0f);
  EXPECT_EQ(veh[3].wing[9].elv2_elT, 0.0f);
}

// The big-endian twin gives the same design; texts come back when shorter than 36 (496)
// characters, and a 38-character airfoil name is cut to its first 36.
TEST_F(IoAcf, BigEndianTwinReadsTheSame) {
  make_design(1);
  mark_far_fields(veh[1]);
  TEXT_copy(veh[1].watt[5].watt_name, "gun.wpn");
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XY";  // 38
  TEXT_copy(veh[1].wing[20].Tafl1, long_name);
  veh[1].ins_specs[7]  = 2;
  const std::string le = file_of(1);

  ASSERT_EQ(load(1, "Little.acf", le), 1);
  ASSERT_EQ(load(2, "Big.acf", twin_of(le)), 1);
  EXPECT_STREQ(veh[2].tailnum, "N172K");
  EXPECT_STREQ(veh[2].author, "Test bench");
  EXPECT_STREQ(veh[2].descrip, "A four-seat trainer");
  EXPECT_STREQ(veh[2].watt[5].watt_name, "gun.wpn");
  EXPECT_STREQ(veh[2].wing[9].Rafl0, "NACA 2412");
  EXPECT_STREQ(veh[2].wing[8].Rafl0, "NACA 2412");  // through the mirror copy
  EXPECT_EQ(veh[1].wing[20].Tafl1, long_name);
  EXPECT_EQ(veh[2].wing[20].Tafl1, long_name.substr(0, 36));
  EXPECT_EQ(veh[2].ins_specs[7], 2);

  // Apart from the cut name and the caller's texts, the two slots hold the same bytes.
  TEXT_copy(veh[2].wing[20].Tafl1, long_name);
  TEXT_copy(veh[2].name, veh[1].name);
  TEXT_copy(veh[2].path, veh[1].path);
  std::vector<uint8_t> a, b;
  ACFB_write(veh[1], a);
  ACFB_write(veh[2], b);
  EXPECT_TRUE(a == b);
}

// Whatever the file holds in name and path, the slot keeps the caller's.
TEST_F(IoAcf, NameAndPathAreTheCallers) {
  make_design(4);
  TEXT_copy(veh[4].name, "Stored name.acf");
  TEXT_copy(veh[4].path, "/elsewhere/Stored name.acf");
  ASSERT_EQ(load(4, "Caller.acf", file_of(4)), 1);
  EXPECT_STREQ(veh[4].name, "Caller.acf");
  EXPECT_EQ(std::string(veh[4].path), tmp.file("Caller.acf"));
}

// Counts far past their arrays, as a damaged or hostile file holds them, are held to the
// arrays by the reader itself before anything indexes by them: 8 thrust points, 10 elements a
// wing, 9 flap detents (the detent tables have 10 entries, the first for flaps up).
TEST_F(IoAcf, CountsPastTheirArraysAreHeldOnRead) {
  make_design(1);
  veh_struct& v = veh[1];
  // Eight engines alike, each with its propeller's blades, so that the held design flies.
  v.num_engines = 8;
  for (int e = 1; e < VEH_ENGN; ++e) {
    v.engn[e] = v.engn[0];
    v.wing[e] = v.wing[0];
  }
  v.num_thrustpoints = 99;
  v.wing[9].els      = 50;
  v.flap_detents     = 40;
  ASSERT_EQ(load(1, "Counts.acf", file_of(1)), 1);
  EXPECT_EQ(veh[1].num_thrustpoints, 8);
  EXPECT_EQ(veh[1].wing[9].els, 10);
  EXPECT_EQ(veh[1].flap_detents, 9);
}

// Files the reader does not take: the slot is the cleared design with the caller's name and
// path, and no automatic values ran (rgt_ruds_assigned stays 0).
TEST_F(IoAcf, FilesNotTaken) {
  make_design(5);
  const std::string whole = file_of(5);
  std::string       v700  = whole;
  v700[1] = (char)(700 & 0xFF), v700[2] = (char)(700 >> 8);
  std::string bad_letter = whole;
  bad_letter[0]          = 'x';
  const struct {
    const char* note;
    std::string bytes;
  } cases[] = {
      {"an older version goes to the legacy reader, which reads nothing yet", v700},
      {"neither 'i' nor 'a'", bad_letter},
      {"header only", whole.substr(0, 5)},
      {"one byte short of the current layout", whole.substr(0, whole.size() - 1)},
      {"one byte short of the previous layout", file_of(5, 8000).substr(0, 1409904)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(load(5, "Refused.acf", c.bytes), 0);
    EXPECT_STREQ(veh[5].name, "Refused.acf");
    EXPECT_EQ(veh[5].tailnum[0], 0);
    EXPECT_EQ(veh[5].m_max, 0.0f);
    EXPECT_EQ(veh[5].rgt_ruds_assigned, 0);
  }
  aim(5, tmp.file("Missing.acf"), "Missing.acf");
  EXPECT_EQ(IO_acf(0, 5, 0), 0);
}

// A file cut short is refused with a line in the error log naming it and its size.
TEST_F(IoAcf, ShortFileIsLogged) {
  make_design(6);
  const std::string cut = file_of(6).substr(0, 100000);
  LogCapture        capture;
  EXPECT_EQ(load(6, "Cut.acf", cut), 0);
  const std::string log = capture.text();
  EXPECT_NE(log.find(tmp.file("Cut.acf")), std::string::npos) << log;
  EXPECT_NE(log.find("100000"), std::string::npos) << log;
}

// Every stored float must be finite and below 1e10 in size, wherever it lies in the body: a
// design that is not is refused as a short file is, with one line naming the file and the first
// bad field (in file order) with its value; the slot holds the cleared design.
TEST_F(IoAcf, ImplausibleStoredFloatsAreRefusedAndNamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* note;
    void (*spoil)(veh_struct& v, float nan, float inf);
    const char* field;  // as the log names it; null when the design is taken
  } cases[] = {
      {"maximum weight NaN", [](veh_struct& v, float nan, float) { v.m_max = nan; }, "m_max = nan"},
      {"centre of gravity +inf", [](veh_struct& v, float, float inf) { v.cgZ = inf; }, "cgZ = inf"},
      {"a wing's semi-length NaN", [](veh_struct& v, float nan, float) { v.wing[9].semilen_SEG = nan; },
       "wing[9].semilen_SEG = nan"},
      {"a root chord of 1e30", [](veh_struct& v, float, float) { v.wing[9].Croot = 1e30f; }, "wing[9].Croot = 1e+30"},
      {"exactly 1e10, negative", [](veh_struct& v, float, float) { v.engn[0].min_pitch = -1e10f; },
       "engn[0].min_pitch = -1e+10"},
      {"a body point -inf", [](veh_struct& v, float, float inf) { v.part[56].geo_xyz[3][2][1] = -inf; },
       "part[56].geo_xyz[3][2][1] = -inf"},
      {"the reserve", [](veh_struct& v, float nan, float) { v.xflt_overflow[4872] = nan; }, "xflt_overflow[4872] = nan"},
      {"the last speed brake's last field", [](veh_struct& v, float nan, float) { v.sbrk[3].out_t2 = nan; },
       "sbrk[3].out_t2 = nan"},
      {"the first of two in file order", [](veh_struct& v, float nan, float) { v.gear[2].gear_x = nan, v.Vne_kts = nan; },
       "Vne_kts = nan"},
      {"just below 1e10 is taken", [](veh_struct& v, float, float) { v.part[56].geo_xyz[0][0][0] = 9.99e9f; }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    make_design(2);
    c.spoil(veh[2], nan, inf);
    const std::string file = file_of(2);
    for (const std::string& bytes : {file, twin_of(file)}) {
      LogCapture        capture;
      const int         read = load(2, "Spoilt.acf", bytes);
      const std::string log  = capture.text();
      if (!c.field) {
        EXPECT_EQ(read, 1);
        EXPECT_EQ(log, "");
        continue;
      }
      EXPECT_EQ(read, 0);
      EXPECT_EQ(log, "IO_acf: the aircraft file " + tmp.file("Spoilt.acf") + " was not loaded: its field " + c.field +
                         " is not a finite value of size below 1e+10.\r\n");
      EXPECT_STREQ(veh[2].name, "Spoilt.acf");
      EXPECT_EQ(veh[2].m_max, 0.0f) << "the cleared design";
      EXPECT_EQ(veh[2].tailnum[0], 0);
      EXPECT_EQ(ACFB_bad_float(veh[2]), "");
    }
  }
}

// Why a file named for a slot was not loaded: one line naming it and the reason, whatever lies
// at the path; a named pipe is never opened (the read would wait for a writer for ever).
TEST_F(IoAcf, WhyAFileWasNotLoadedIsLogged) {
  make_design(3);
  const std::string whole = file_of(3);
  std::string       v700 = whole, v9 = whole, letter = whole, nul = whole;
  v700[1] = (char)(700 & 0xFF), v700[2] = (char)(700 >> 8);
  v9[1] = 9, v9[2] = 0;
  letter[0] = 'x';
  nul[0]    = 0;
  const struct {
    const char* name;
    std::string bytes;  // "" with 'kind' set: no file written
    char        kind;   // 'f' a file, 'd' a folder, 'p' a named pipe, 'n' nothing
    const char* why;
  } cases[] = {
      {"Letter.acf", letter, 'f', "its header begins with 'x', not 'i' or 'a'"},
      {"Nul.acf", nul, 'f', "its header begins with the byte 0, not 'i' or 'a'"},
      {"Older.acf", v700.substr(0, 1000), 'f', "it holds 1000 bytes, fewer than the 647101 of its version-700 layout"},
      {"Nine.acf", v9, 'f', "its header version is 9; this program reads versions 810 and 8000"},
      {"Big.acf", twin_of(v9), 'f', "its header version is 9; this program reads versions 810 and 8000"},
      {"Cut.acf", whole.substr(0, 3), 'f', "it is shorter than its 5-byte header"},
      {"Folder.acf", "", 'd', "it is a folder, not a file"},
      {"Pipe.acf", "", 'p', "it is not a regular file (a named pipe, a device or a socket)"},
      {"Missing.acf", "", 'n', "there is no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.file(c.name);
    if (c.kind == 'f') tmp.write(c.name, c.bytes);
    if (c.kind == 'd') ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    if (c.kind == 'p') ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    LogCapture log;
    aim(3, path, c.name);
    EXPECT_EQ(IO_acf(0, 3, 0), 0);
    EXPECT_EQ(log.text(), "IO_acf: the aircraft file " + path + " was not loaded: " + c.why + ".\r\n");
  }
  // No path names no file: nothing to say.
  LogCapture log;
  aim(3, "", "");
  EXPECT_EQ(IO_acf(0, 3, 0), 0);
  EXPECT_EQ(log.text(), "");
}

namespace {
std::vector<std::string> obs_asked;
std::vector<int>         obs_max_res;
bool                     obs_has_both = true;
int                      fake_build_obs(const std::string& path, int max_res, int) {
                       obs_asked.push_back(path);
                       obs_max_res.push_back(max_res);
                       auto ends = [&](const char* tail) {
    const size_t n = strlen(tail);
    return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
  };
                       if (ends("_cockpit.obj")) return obs_has_both ? 7 : -1;
  if (ends("_cockpit_inn.obj")) return 8;
  if (ends("_cockpit_out.obj")) return 9;
  return -1;
}
}  // namespace

// "_cockpit.obj" serves both sets of views even when the inner and outer objects exist too;
// without it each set takes its own. Object paths are relative to the program's folder.
TEST_F(IoAcf, CockpitObjects) {
  make_design(0);
  const std::string file = file_of(0);
  build_obs_set_test_hook(fake_build_obs);
  app_path = tmp.path();

  obs_asked.clear();
  obs_max_res.clear();
  obs_has_both = true;
  ASSERT_EQ(load(0, "Aircraft/Trainer.acf", file), 1);
  EXPECT_EQ(veh[0].cockpit_M_inn, 7);
  EXPECT_EQ(veh[0].cockpit_M_out, 7);
  ASSERT_EQ(obs_asked.size(), 1u);
  EXPECT_EQ(obs_asked[0], "Aircraft/Trainer_cockpit.obj");

  obs_asked.clear();
  obs_max_res.clear();
  obs_has_both = false;
  ASSERT_EQ(load(0, "Aircraft/Trainer.acf", file), 1);
  EXPECT_EQ(veh[0].cockpit_M_inn, 8);
  EXPECT_EQ(veh[0].cockpit_M_out, 9);
  ASSERT_EQ(obs_asked.size(), 3u);
  EXPECT_EQ(obs_asked[1], "Aircraft/Trainer_cockpit_inn.obj");
  EXPECT_EQ(obs_asked[2], "Aircraft/Trainer_cockpit_out.obj");
  EXPECT_EQ(obs_max_res, (std::vector<int>{1, 1, 0}));

  // An aircraft outside the program's folder has no cockpit objects and asks for none.
  obs_asked.clear();
  app_path = "/no/such/program/folder/";
  ASSERT_EQ(load(0, "Aircraft/Trainer.acf", file), 1);
  EXPECT_EQ(veh[0].cockpit_M_inn, -1);
  EXPECT_EQ(veh[0].cockpit_M_out, -1);
  EXPECT_TRUE(obs_asked.empty());
}

// A design the checks refuse stops the read with the fatal alert, after the automatic values.
TEST_F(IoAcf, RefusedDesignIsFatal) {
  make_design(1);
  veh[1].m_empty         = 0.0f;
  const std::string file = file_of(1);
  AlertRecord       a    = fatal_of([&] { load(1, "Heavy.acf", file); });
  EXPECT_STREQ(a.file, "IO_ACF");
  EXPECT_EQ(a.line, 690);
  EXPECT_EQ(a.l4, "Fix this problem in Corvix. The plane in question is: " + tmp.file("Heavy.acf"));
}

// The fuzz seeds, made by tools/make_acf_file_seeds.py without this code: the four files of
// both layouts and byte orders load, pass the checks and give one design.
TEST_F(IoAcf, SeedFilesOfBothLayoutsAndOrdersAgree) {
  const std::string    dir     = std::string(KAVREL_SOURCE_DIR) + "/fuzz/corpus/acf_file/";
  const char* const    seeds[] = {"i810", "a810", "i8000", "a8000"};
  std::vector<uint8_t> first;
  for (const char* s : seeds) {
    SCOPED_TRACE(s);
    aim(1, dir + s, "Seed.acf");
    ASSERT_EQ(IO_acf(0, 1, 0), 1);
    EXPECT_STREQ(veh[1].tailnum, "N172K");
    EXPECT_STREQ(veh[1].wing[8].Rafl0, "NACA 2412");
    EXPECT_STREQ(veh[1].watt[3].watt_name, "gun.wpn");
    EXPECT_EQ(veh[1].ins_type[297], -1);  // the orbiter display fills panel slots only for slot 0
    TEXT_copy(veh[1].path, "");
    std::vector<uint8_t> body;
    ACFB_write(veh[1], body);
    if (first.empty())
      first = body;
    else
      EXPECT_TRUE(body == first);
  }
  aim(1, dir + "i810_refused", "Seed.acf");
  EXPECT_EQ(fatal_of([] { IO_acf(0, 1, 0); }).line, 749);
}
