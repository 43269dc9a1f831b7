// Airfoil files (every version, line ends, the repeated parameters, the write), the lookup of a
// wing slot's airfoils with its alerts, and the section model with the table it generates.
// Expected values are hand arithmetic on simple models (slope 0.1 per degree, stalls at +-15).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aircraft/IO_AFL.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// File texts, written here by hand so that the reader is not checked against its own writer.
// ---------------------------------------------------------------------------
std::string num(double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6g", x);
  return b;
}

std::string join(const std::vector<double>& xs) {
  std::string s;
  for (size_t i = 0; i < xs.size(); ++i) s += (i ? " " : "") + num(xs[i]);
  return s;
}

std::string head(int version) {
  return "I\n" + std::to_string(version) + " version\n1234 device type code\n";
}

// The rows of the hand-made tables: values any row can be told apart by.
float row_cl(int i) { return (i - 360) / 1000.0f; }
float row_cd(int i) { return 0.01f + i / 100000.0f; }
float row_cm(int i) { return -i / 10000.0f; }

std::string rows(bool wrong_angles = false) {
  std::string s = "alpha cl cd cm:\n";
  char        b[96];
  for (int i = 0; i < AFL_ROWS; ++i) {
    std::snprintf(b, sizeof b, "%6.1f %8.5f %8.5f %8.5f\n", wrong_angles ? 999.0 : (double)AFL_alpha(i),
                  (double)row_cl(i), (double)row_cd(i), (double)row_cm(i));
    s += b;
  }
  return s;
}

// Version 700: the second DminCL, Dal10, Dpow (0.25, 0.012, 2.2) differ from the first.
const std::vector<double> P700 = {3,     0.12,  0.72, 0.105, 0.25,  -14,  16,   8,     2,   1.6,
                                  0.2,   1.5,   0.3,  0.006, 0.2,   0.011, 2,   0.25,  0.012, 2.2,
                                  0.3,   0.2,   0.001, 1,    -8,    6,    -0.03, -0.05, -0.06, -0.08};
// Version 650: no almin, almax, Llinrange up front; almin -13 and almax 14 last.
const std::vector<double> P650 = {6,    0.15,  0.7, 0.1,   0.2, 2,    1.5,   0.25, 1.2,   0.35,
                                  0.007, 0.1, 0.012, 2, 0.15, 0.013, 2.5, 0.2, 0.1,   0.002,
                                  2,    -6,   4,   -0.01, -0.02, -0.03, -0.04, -13, 14};
// Versions 613 and 363 after their word: a model whose curves are worked by hand below.
const std::vector<double> P613 = {0.12, 3,   -15,   15,    0.2,   0.1,   2,   1.6,  0.4, 0.3, 1,  0.2, 0.006,
                                  0.0106, 2, -5,    5,     -0.02, -0.05, -0.06, -0.1, 0,   0,   0,  0};

std::string file700(bool wrong_angles = false) { return head(700) + join(P700) + "\n" + rows(wrong_angles); }

std::string file650() { return head(650) + join(P650) + "\n" + rows(); }

std::string file641() {
  std::vector<double> p = P650;
  p.insert(p.begin() + 3, 99.0);  // read and thrown away
  return head(641) + join(p) + "\n" + rows();
}

std::string file613(double mach_div = 0.82) { return head(613) + "NACA-2412 " + join(P613) + "\n" + num(mach_div) + "\n"; }
std::string file363() { return head(363) + "NACA-2412 " + join(P613) + "\n"; }

std::string with_line_ends(std::string text, const std::string& eol) {
  std::string out;
  for (char c : text) out += (c == '\n') ? eol : std::string(1, c);
  return out;
}

bool rows_are_hand_made(const afl_struct& a, int RT, int Re) {
  for (int i = 0; i < AFL_ROWS; ++i)
    if (std::fabs(a.cl[RT][Re][i] - row_cl(i)) > 1e-6f || std::fabs(a.cd[RT][Re][i] - row_cd(i)) > 1e-6f ||
        std::fabs(a.cm[RT][Re][i] - row_cm(i)) > 1e-6f)
      return false;
  return true;
}

std::unique_ptr<afl_struct> zeroed_afl() { return std::make_unique<afl_struct>(); }

// The model of P613 in a record, table [0][0].
void set_model(afl_struct& a) {
  a.clM[0][0] = 0.1f;
  a.clB[0][0] = 0.2f;
  a.almin[0][0] = -15;
  a.almax[0][0] = 15;
  a.Llinrange   = 10;
  a.Lpow        = 2;
  a.Lstall      = 1.6f;
  a.Ldrop1      = 0.4f;
  a.Lpowstl     = 1;
  a.Ldrop2      = 0.3f;
  a.Dmin        = 0.006f;
  a.DminCL      = 0.2f;
  a.Dal10       = 0.0106f;
  a.Dpow        = 2;
  a.Bloc = a.Bwidth = a.Bdepth = a.Bpower = 0;
  a.cmal2 = -5;
  a.cmal3 = 5;
  a.cm1   = -0.02f;
  a.cm2   = -0.05f;
  a.cm3   = -0.06f;
  a.cm4   = -0.1f;
}

// Row of a whole-degree angle outside -20..20, or of a tenth inside.
int row_of(float a) {
  if (a < -20) return (int)std::lround(a + 180);
  if (a > 20) return (int)std::lround(a + 540);
  return (int)std::lround(a * 10 + 360);
}

class AirfoilTest : public ::testing::Test {
protected:
  void SetUp() override {
    set_unit_factors();
    inf_use       = 0;
    saved_afl_path = afl_path;
    saved_text     = stl.text[1200 + 9];
    afl_path       = dir.path() + "common/";
    stl.text[1200 + 9] = "wing 1 right";
    clear_acf(0);
    TEXT_copy(veh[0].path, (dir.path() + "Trainer/Trainer.acf").c_str());
    TEXT_copy(veh[0].name, "Trainer.acf");
  }
  void TearDown() override {
    clear_acf(0);
    afl_path           = saved_afl_path;
    stl.text[1200 + 9] = saved_text;
  }

  // The alert raised by loading 'name' into wing slot 9, root, first Reynolds index.
  AlertRecord load_alert(const std::string& name) {
    try {
      load_foil_for_part(name, 0, 9, 0, 0);
    } catch (const TestAlert& a) {
      return a.rec;
    }
    ADD_FAILURE() << "expected an alert loading " << name;
    return AlertRecord{};
  }

  TestTempDir dir;
  std::string saved_afl_path, saved_text;
};

}  // namespace

// ---------------------------------------------------------------------------
// The angle grid
// ---------------------------------------------------------------------------
TEST(AirfoilGrid, RowAngles) {
  const struct {
    int   row;
    float alpha;
  } table[] = {{0, -180}, {1, -179}, {159, -21}, {160, -20}, {359, -0.1f}, {360, 0},
               {361, 0.1f}, {560, 20}, {561, 21}, {719, 179}, {720, 180}};
  for (const auto& c : table) EXPECT_FLOAT_EQ(AFL_alpha(c.row), c.alpha) << "row " << c.row;
}

// ---------------------------------------------------------------------------
// Reading every version
// ---------------------------------------------------------------------------
TEST_F(AirfoilTest, ReadsEachVersion) {
  const struct {
    const char*                            note;
    std::string                            text;
    int                                    RT, Re, version;
    std::function<void(const afl_struct&)> check;
  } table[] = {
      {"700: every value in place, the second DminCL, Dal10, Dpow kept", file700(), 1, 0, 700,
       [](const afl_struct& a) {
         EXPECT_FLOAT_EQ(a.re_num[1][0], 3);
         EXPECT_FLOAT_EQ(a.t_rat[1], 0.12f);
         EXPECT_FLOAT_EQ(a.mach_div[1], 0.72f);
         EXPECT_FLOAT_EQ(a.clM[1][0], 0.105f);
         EXPECT_FLOAT_EQ(a.clB[1][0], 0.25f);
         EXPECT_FLOAT_EQ(a.almin[1][0], -14);
         EXPECT_FLOAT_EQ(a.almax[1][0], 16);
         EXPECT_FLOAT_EQ(a.Llinrange, 8);
         EXPECT_FLOAT_EQ(a.Dmin, 0.006f);
         EXPECT_FLOAT_EQ(a.DminCL, 0.25f);
         EXPECT_FLOAT_EQ(a.Dal10, 0.012f);
         EXPECT_FLOAT_EQ(a.Dpow, 2.2f);
         EXPECT_FLOAT_EQ(a.Bloc, 0.3f);
         EXPECT_FLOAT_EQ(a.cm4, -0.08f);
         EXPECT_TRUE(rows_are_hand_made(a, 1, 0));
         EXPECT_EQ(a.clM[0][0], 0.0f) << "other tables untouched";
       }},
      {"700 whose angle column is wrong: rows are taken by position", file700(true), 0, 1, 700,
       [](const afl_struct& a) { EXPECT_TRUE(rows_are_hand_made(a, 0, 1)); }},
      {"650: Llinrange 10, almin and almax from the last two numbers", file650(), 0, 0, 650,
       [](const afl_struct& a) {
         EXPECT_FLOAT_EQ(a.Llinrange, 10);
         EXPECT_FLOAT_EQ(a.almin[0][0], -13);
         EXPECT_FLOAT_EQ(a.almax[0][0], 14);
         EXPECT_FLOAT_EQ(a.re_num[0][0], 6);
         EXPECT_FLOAT_EQ(a.clM[0][0], 0.1f);
         EXPECT_FLOAT_EQ(a.Lpow, 2);
         EXPECT_FLOAT_EQ(a.DminCL, 0.15f);
         EXPECT_FLOAT_EQ(a.cm4, -0.04f);
         EXPECT_TRUE(rows_are_hand_made(a, 0, 0));
       }},
      {"641: the number after mach_div is thrown away", file641(), 0, 0, 641,
       [](const afl_struct& a) {
         EXPECT_FLOAT_EQ(a.mach_div[0], 0.7f);
         EXPECT_FLOAT_EQ(a.clM[0][0], 0.1f);
         EXPECT_FLOAT_EQ(a.almax[0][0], 14);
         EXPECT_FLOAT_EQ(a.Llinrange, 10);
         EXPECT_TRUE(rows_are_hand_made(a, 0, 0));
       }},
      {"613: the model, mach_div after the parameter line, a generated table", file613(), 1, 1, 613,
       [](const afl_struct& a) {
         EXPECT_FLOAT_EQ(a.t_rat[1], 0.12f);
         EXPECT_FLOAT_EQ(a.re_num[1][1], 3);
         EXPECT_FLOAT_EQ(a.almin[1][1], -15);
         EXPECT_FLOAT_EQ(a.clM[1][1], 0.1f);
         EXPECT_FLOAT_EQ(a.Ldrop2, 0.3f);
         EXPECT_FLOAT_EQ(a.Lpowstl, 1);
         EXPECT_FLOAT_EQ(a.Bloc, 0);
         EXPECT_FLOAT_EQ(a.mach_div[1], 0.82f);
         EXPECT_FLOAT_EQ(a.Llinrange, 10);
         EXPECT_FLOAT_EQ(a.cl[1][1][360], 0.2f) << "cl at 0 degrees is clB";
         EXPECT_FLOAT_EQ(a.cl[1][1][510], 1.6f) << "cl at almax is Lstall";
         EXPECT_FLOAT_EQ(a.cd[1][1][630], 1.28f) << "flat plate at 90 degrees";
       }},
      {"363: mach_div 0.75 and a generated table", file363(), 0, 0, 363,
       [](const afl_struct& a) {
         EXPECT_FLOAT_EQ(a.mach_div[0], 0.75f);
         EXPECT_FLOAT_EQ(a.cl[0][0][360], 0.2f);
         EXPECT_FLOAT_EQ(a.cd[0][0][360], 0.006f);
       }},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.note);
    dir.write("f.afl", c.text);
    auto a = zeroed_afl();
    a->Llinrange = 99;
    ASSERT_EQ(IO_afl(0, a.get(), c.RT, c.Re, dir.path() + "f.afl"), c.version);
    c.check(*a);
  }
}

// Each end keeps one thickness and divergence Mach number: the last file read for it.
TEST_F(AirfoilTest, EndValuesFollowTheLastFileOfThatEnd) {
  dir.write("a.afl", file700());
  dir.write("b.afl", file650());
  auto a = zeroed_afl();
  ASSERT_EQ(IO_afl(0, a.get(), 1, 0, dir.path() + "a.afl"), 700);
  ASSERT_EQ(IO_afl(0, a.get(), 1, 1, dir.path() + "b.afl"), 650);
  EXPECT_FLOAT_EQ(a->t_rat[1], 0.15f);
  EXPECT_FLOAT_EQ(a->mach_div[1], 0.7f);
  EXPECT_FLOAT_EQ(a->re_num[1][0], 3) << "the first table keeps its own values";
  EXPECT_FLOAT_EQ(a->clB[1][0], 0.25f);
  EXPECT_EQ(a->t_rat[0], 0.0f) << "the root is untouched";
  EXPECT_EQ(a->mach_div[0], 0.0f);
}

// LF, CR LF and CR files read alike, for a file with a table and for a generated one.
TEST_F(AirfoilTest, LineEndsReadAlike) {
  for (const std::string& text : {file700(), file613()}) {
    auto want = zeroed_afl();
    dir.write("lf.afl", text);
    const int version = IO_afl(0, want.get(), 0, 0, dir.path() + "lf.afl");
    ASSERT_NE(version, 0);
    for (const char* eol : {"\r\n", "\r"}) {
      auto got = zeroed_afl();
      dir.write("other.afl", with_line_ends(text, eol));
      EXPECT_EQ(IO_afl(0, got.get(), 0, 0, dir.path() + "other.afl"), version);
      EXPECT_EQ(std::memcmp(got.get(), want.get(), sizeof(afl_struct)), 0)
          << "version " << version << (eol[1] ? " CR LF" : " CR");
    }
  }
}

// Files no version opens leave the record as it was.
TEST_F(AirfoilTest, UnknownVersionOrMissingFileReturnsZero) {
  dir.write("v800.afl", "I\n800 version\n1234 device type code\n" + join(P700) + "\n" + rows());
  dir.write("bin.afl", "i,\x01");  // a binary header
  auto a = zeroed_afl();
  std::memset((void*)a.get(), 0x3c, sizeof(afl_struct));
  auto before = std::make_unique<afl_struct>(*a);
  for (const char* name : {"v800.afl", "bin.afl", "missing.afl"}) {
    EXPECT_EQ(IO_afl(0, a.get(), 0, 0, dir.path() + name), 0) << name;
  }
  EXPECT_EQ(std::memcmp(a.get(), before.get(), sizeof(afl_struct)), 0);
  EXPECT_EQ(IO_afl(2, a.get(), 0, 0, dir.path() + "missing.afl"), 0) << "an unknown IO_type does nothing";
  EXPECT_EQ(IO_afl(0, a.get(), 2, 0, dir.path() + "v800.afl"), 0) << "RT out of range";
}

TEST_F(AirfoilTest, MissingMarkerIsFatal) {
  std::string text = file700();
  text.replace(text.find("1234"), 4, "4321");
  dir.write("f.afl", text);
  auto a = zeroed_afl();
  try {
    IO_afl(0, a.get(), 0, 0, dir.path() + "f.afl");
    ADD_FAILURE() << "expected the marker alert";
  } catch (const TestAlert& e) {
    EXPECT_EQ(e.rec.l1, "This does not appear to be a valid Airfoil for Lindrel!");
    EXPECT_EQ(e.rec.l2 + e.rec.l3 + e.rec.l4, "");
    EXPECT_EQ(e.rec.kind, ALERT_FATAL);
    EXPECT_STREQ(e.rec.file, "IO_AFL");
    EXPECT_EQ(e.rec.line, 189);
  }
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------
// A written table reads back row for row to 5 decimals, the model values to the 6 decimals of
// the parameter line; the layout is the documented one.
TEST_F(AirfoilTest, WriteThenReadBack) {
  auto a = zeroed_afl();
  set_model(*a);
  a->re_num[1][0] = 2.5f;
  a->t_rat[1]     = 0.0912345f;
  a->mach_div[1]  = 0.7312f;
  a->clM[1][0]    = 0.1034567f;
  a->clB[1][0]    = -0.015f;
  a->almin[1][0]  = -14.25f;
  a->almax[1][0]  = 15.75f;
  for (int i = 0; i < AFL_ROWS; ++i) {
    a->cl[1][0][i] = 1.2345678f * std::sin(i * 0.0123f);
    a->cd[1][0][i] = 0.00612345f + i * 0.00171717f;
    a->cm[1][0][i] = -0.0987654f * std::cos(i * 0.031f);
  }
  a->cl[1][0][360] = 0.25f;
  a->cd[1][0][360] = 0.00612f;
  a->cm[1][0][360] = -0.0525f;
  ASSERT_EQ(IO_afl(1, a.get(), 1, 0, dir.path() + "out.afl"), 700);

  const std::string text = test_read_file(dir.path() + "out.afl");
  EXPECT_EQ(text.rfind("I\r\n700 version\r\n1234 device type code\r\n", 0), 0u) << "header and marker lines";
  EXPECT_NE(text.find("\r\n   0.0  0.25000  0.00612 -0.05250\r\n"), std::string::npos) << "row 360: widths 6 and 8";
  EXPECT_NE(text.find("\r\n-180.0 "), std::string::npos) << "row 0";
  EXPECT_NE(text.find("\r\nalpha cl cd cm:\r\n-180.0"), std::string::npos);

  auto b = zeroed_afl();
  ASSERT_EQ(IO_afl(0, b.get(), 0, 1, dir.path() + "out.afl"), 700);
  for (int i = 0; i < AFL_ROWS; ++i) {
    const float tol = 0.5e-5f + 1e-6f;
    ASSERT_NEAR(b->cl[0][1][i], std::round(a->cl[1][0][i] * 1e5) / 1e5, tol) << "row " << i;
    ASSERT_NEAR(b->cd[0][1][i], std::round(a->cd[1][0][i] * 1e5) / 1e5, tol) << "row " << i;
    ASSERT_NEAR(b->cm[0][1][i], std::round(a->cm[1][0][i] * 1e5) / 1e5, tol) << "row " << i;
  }
  const float tol = 0.5e-6f + 1e-6f;
  EXPECT_NEAR(b->re_num[0][1], 2.5f, tol);
  EXPECT_NEAR(b->t_rat[0], 0.091235f, tol);
  EXPECT_NEAR(b->mach_div[0], 0.7312f, tol);
  EXPECT_NEAR(b->clM[0][1], 0.103457f, tol);
  EXPECT_NEAR(b->clB[0][1], -0.015f, tol);
  EXPECT_NEAR(b->almin[0][1], -14.25f, tol);
  EXPECT_NEAR(b->almax[0][1], 15.75f, tol);
  const float shared_a[] = {a->Llinrange, a->Lpow,  a->Lstall, a->Ldrop1, a->Lpowstl, a->Ldrop2, a->Dmin,
                            a->DminCL,    a->Dal10, a->Dpow,   a->Bloc,   a->Bwidth,  a->Bdepth, a->Bpower,
                            a->cmal2,     a->cmal3, a->cm1,    a->cm2,    a->cm3,     a->cm4};
  const float shared_b[] = {b->Llinrange, b->Lpow,  b->Lstall, b->Ldrop1, b->Lpowstl, b->Ldrop2, b->Dmin,
                            b->DminCL,    b->Dal10, b->Dpow,   b->Bloc,   b->Bwidth,  b->Bdepth, b->Bpower,
                            b->cmal2,     b->cmal3, b->cm1,    b->cm2,    b->cm3,     b->cm4};
  for (size_t i = 0; i < std::size(shared_a); ++i) EXPECT_NEAR(shared_b[i], shared_a[i], tol) << "shared " << i;
}

// ---------------------------------------------------------------------------
// The lookup of a wing slot's airfoil
// ---------------------------------------------------------------------------
TEST_F(AirfoilTest, AircraftFolderWinsOverTheCommonOne) {
  std::string own = file700(), common = file700();
  own.replace(own.find(" 0.25 "), 6, " 0.35 ");  // clB
  dir.write("Trainer/airfoils/wing.afl", own);
  dir.write("common/wing.afl", common);
  dir.write("common/tail.afl", common);
  // Another version in the aircraft's folder does not open there: the common file serves.
  dir.write("Trainer/airfoils/fin.afl", "I\n800 version\n");
  dir.write("common/fin.afl", common);

  load_foil_for_part("wing.afl", 0, 9, 1, 0);
  EXPECT_FLOAT_EQ(veh[0].afl[9].clB[1][0], 0.35f);
  load_foil_for_part("tail.afl", 0, 9, 0, 1);
  EXPECT_FLOAT_EQ(veh[0].afl[9].clB[0][1], 0.25f);
  load_foil_for_part("fin.afl", 0, 9, 0, 0);
  EXPECT_FLOAT_EQ(veh[0].afl[9].clB[0][0], 0.25f);

  // A plug-in may rename the aircraft without moving it: the folder still comes from the path.
  TEXT_copy(veh[0].name, "Renamed by a plug-in.acf");
  load_foil_for_part("wing.afl", 0, 9, 0, 0);
  EXPECT_FLOAT_EQ(veh[0].afl[9].clB[0][0], 0.35f);
}

// A name filling its 40-byte field has no terminator: the next field's bytes are not part of it.
TEST_F(AirfoilTest, NameFieldOfFortyBytes) {
  const std::string name40 = std::string(36, 'n') + ".afl";
  dir.write("common/" + name40, file700());
  veh_wing_struct& w = veh[0].wing[9];
  std::memcpy(w.Rafl0, name40.data(), 40);
  std::memcpy(w.Rafl1, "tail.afl", 9);  // the field after it in the record
  load_foil_for_part(w.Rafl0, 0, 9, 0, 0);
  EXPECT_FLOAT_EQ(veh[0].afl[9].clB[0][0], 0.25f);
}

TEST_F(AirfoilTest, NotFoundNamesBothPathsAndTheSlot) {
  const AlertRecord r = load_alert("none.afl");
  EXPECT_EQ(r.l1, "An airfoil file could not be found! The airfoil paths I checked are:");
  EXPECT_EQ(r.l2, dir.path() + "Trainer/airfoils:none.afl");
  EXPECT_EQ(r.l3, dir.path() + "common/none.afl");
  EXPECT_EQ(r.l4, "Trainer.acf wing 1 right");
  EXPECT_EQ(r.kind, ALERT_FATAL);
  EXPECT_STREQ(r.file, "IO_AFL");
  EXPECT_EQ(r.line, 349);

  // A name that leaves its folder is never opened, though the file is there.
  dir.write("escape.afl", file700());
  const AlertRecord up = load_alert("../escape.afl");
  EXPECT_EQ(up.line, 349);
  EXPECT_EQ(up.l3, dir.path() + "common/../escape.afl");
}

// The bounds are exclusive; a drag of exactly 0 is no negative drag.
TEST_F(AirfoilTest, TableChecks) {
  enum Col { CL, CD, CM };
  const struct {
    Col         col;
    int         row;
    const char* value;
    int         line;  // 0: loads
  } table[] = {
      {CD, 100, "0.00000", 0},        {CD, 100, "-0.00001", 362},     {CL, 5, "10000000000.0", 361},
      {CD, 700, "10000000000.0", 361}, {CM, 360, "10000000000.0", 361}, {CL, 0, "-10000000000.0", 361},
      {CM, 720, "9990000000.0", 0},   {CD, 0, "-10000000000.0", 361},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " column " + std::to_string(c.col) + " = " + c.value);
    // Rebuild the row with the one value changed.
    std::string text = head(700) + join(P700) + "\nalpha cl cd cm:\n";
    char        b[128];
    for (int i = 0; i < AFL_ROWS; ++i) {
      std::string v[3] = {num(row_cl(i)), num(row_cd(i)), num(row_cm(i))};
      if (i == c.row) v[c.col] = c.value;
      std::snprintf(b, sizeof b, "%6.1f %s %s %s\n", (double)AFL_alpha(i), v[0].c_str(), v[1].c_str(), v[2].c_str());
      text += b;
    }
    dir.write("common/t.afl", text);
    if (c.line == 0) {
      EXPECT_NO_THROW(load_foil_for_part("t.afl", 0, 9, 0, 0));
      continue;
    }
    const AlertRecord r = load_alert("t.afl");
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.l1, c.line == 361 ? "I have found a NAN value for this aifoil:"
                                  : "I have found a NEGATIVE DRAG for this aifoil:");
    EXPECT_EQ(r.l2, "t.afl");
    EXPECT_EQ(r.l3, "It is corrupt!");
    EXPECT_EQ(r.l4, "Throw it away or fix it in Lindrel!");
    EXPECT_STREQ(r.file, "IO_AFL");
  }
}

// The element force divides by the lift slope for every version: a current file with clM 0 is
// refused like a corrupt table; a generated one meets the generator's own alert first.
TEST_F(AirfoilTest, ZeroLiftSlopeIsRefused) {
  std::vector<double> p = P700;
  p[3]                  = 0;
  dir.write("common/flat.afl", head(700) + join(p) + "\n" + rows());
  EXPECT_EQ(load_alert("flat.afl").line, 361);

  std::vector<double> q = P613;
  q[5]                  = 0;
  dir.write("common/old.afl", head(363) + "X " + join(q) + "\n");
  const AlertRecord r = load_alert("old.afl");
  EXPECT_EQ(r.line, 126);
  EXPECT_EQ(r.l1, "I have generated a NAN value for this aifoil:");
  EXPECT_EQ(r.l2, "You have entered some parameter that has caused a div by zero!");
}

// ---------------------------------------------------------------------------
// The section model: slope 0.1 per degree, clB 0.2, linear to +-10, stalls at +-15 with Lstall
// 1.6, Ldrop1 0.4, Ldrop2 0.3, so cl+ = 1.2, cl- = -0.8, span = 0.4; minimum drag 0.006 at 0
// degrees, 0.0106 at 10, square law.
// ---------------------------------------------------------------------------
TEST_F(AirfoilTest, LiftCurve) {
  auto a = zeroed_afl();
  set_model(*a);
  const struct {
    float       al, cl;
    const char* note;
  } table[] = {
      {0, 0.2f, "clB"},
      {5, 0.7f, "linear range"},
      {10, 1.2f, "end of the linear range: cl+"},
      {12.5f, 1.5f, "cl+ - (0.5^2 - 1) x 0.4"},
      {15, 1.6f, "at almax: Lstall"},
      {15.5f, 1.17f, "past the stall: 1.6 - 0.4 - 0.3 x 0.1"},
      {20, 0.9f, "Lstall - Ldrop1 - Ldrop2"},
      {-12.5f, -1.1f, "mirror of 12.5 about clB"},
      {-15, -0.8f, "at almin: the post-stall value 2b - Lstall + Ldrop1"},
      {-20, -0.5f, "2b - Lstall + Ldrop1 + Ldrop2"},
      {25, 0, "outside -20..20"},
      {-25, 0, "outside -20..20"},
  };
  for (const auto& c : table) EXPECT_NEAR(ret_cl(c.al, a.get(), 0, 0), c.cl, 1e-5f) << c.note;
}

TEST_F(AirfoilTest, DragCurveAndBucket) {
  auto a = zeroed_afl();
  set_model(*a);
  EXPECT_NEAR(ret_cd(0, a.get(), 0, 0), 0.006f, 1e-7f);
  EXPECT_NEAR(ret_cd(10, a.get(), 0, 0), 0.0106f, 1e-7f);
  EXPECT_NEAR(ret_cd(-10, a.get(), 0, 0), 0.0106f, 1e-7f);
  EXPECT_NEAR(ret_cd(5, a.get(), 0, 0), 0.00715f, 1e-7f);

  // A bucket 0.2 wide in lift (1 and 2 degrees half-widths), 0.002 deep, straight flanks,
  // centred at 0 degrees.
  a->Bloc   = 0.2f;
  a->Bwidth = 0.2f;
  a->Bdepth = 0.002f;
  a->Bpower = 1;
  EXPECT_NEAR(ret_cd(0, a.get(), 0, 0), 0.004f, 1e-7f) << "full depth at the centre";
  EXPECT_NEAR(ret_cd(0.5f, a.get(), 0, 0), 0.0045115f, 1e-7f) << "inner part: 3/4 of the depth";
  EXPECT_NEAR(ret_cd(1, a.get(), 0, 0), 0.005046f, 1e-7f) << "half depth at B1";
  EXPECT_NEAR(ret_cd(2, a.get(), 0, 0), 0.006184f, 1e-7f) << "closed at B2";

  // No bucket unless width, depth and power are all above 0.
  const struct {
    float w, d, p;
  } off[] = {{0, 0.002f, 1}, {-0.2f, 0.002f, 1}, {0.2f, 0, 1}, {0.2f, -0.002f, 1}, {0.2f, 0.002f, 0},
             {0.2f, 0.002f, -1}};
  for (const auto& o : off) {
    a->Bwidth = o.w;
    a->Bdepth = o.d;
    a->Bpower = o.p;
    EXPECT_NEAR(ret_cd(0, a.get(), 0, 0), 0.006f, 1e-7f) << o.w << " " << o.d << " " << o.p;
  }
}

TEST_F(AirfoilTest, MomentCurve) {
  auto a = zeroed_afl();
  set_model(*a);
  EXPECT_NEAR(ret_cm(-20, a.get()), -0.02f, 1e-7f);
  EXPECT_NEAR(ret_cm(-12.5f, a.get()), -0.035f, 1e-7f);
  EXPECT_NEAR(ret_cm(0, a.get()), -0.055f, 1e-7f);
  EXPECT_NEAR(ret_cm(20, a.get()), -0.1f, 1e-7f);
  EXPECT_EQ(ret_cm(25, a.get()), 0.0f);
  a->cmal2 = -20;
  EXPECT_NEAR(ret_cm(-20, a.get()), -0.035f, 1e-7f) << "a segment of no width gives the mean";
}

TEST_F(AirfoilTest, GeneratedTable) {
  auto a = zeroed_afl();
  set_model(*a);
  gen_cl_cd_cm(a.get(), 0, 0);
  const float* cl = a->cl[0][0];
  const float* cd = a->cd[0][0];
  const float* cm = a->cm[0][0];

  // Reversed flow: half the lift, four times the drag of 0 degrees, no moment.
  for (int row : {0, 720}) {
    EXPECT_NEAR(cl[row], 0.1f, 1e-6f) << row;
    EXPECT_NEAR(cd[row], 0.024f, 1e-6f) << row;
    EXPECT_NEAR(cm[row], 0.0f, 1e-5f) << row;
  }
  // The flat plate across the flow.
  EXPECT_NEAR(cl[630], 0.0f, 1e-5f);
  EXPECT_NEAR(cd[630], 1.28f, 1e-6f);
  EXPECT_NEAR(cm[630], -0.32f, 1e-6f);
  EXPECT_NEAR(cl[90], 0.0f, 1e-5f);
  EXPECT_NEAR(cd[90], 1.28f, 1e-6f);
  EXPECT_NEAR(cm[90], 0.32f, 1e-6f);
  EXPECT_NEAR(cl[360], 0.2f, 1e-6f);
  EXPECT_NEAR(cd[360], 0.006f, 1e-7f);
  EXPECT_NEAR(cm[360], -0.055f, 1e-7f);

  // Where the ranges meet: the model's ends at +-20 (0.9, -0.5), +-1.17 at +-45, -+1.17 at
  // +-135, the reversed copy (half of the -20 and +20 ends) at +160 and -160.
  const struct {
    float a, cl;
  } joins[] = {{20, 0.9f},    {-20, -0.5f},   {45, 1.17f},   {-45, -1.17f},
               {135, -1.17f}, {-135, 1.17f},  {160, -0.25f}, {-160, 0.45f}};
  for (const auto& j : joins) EXPECT_NEAR(cl[row_of(j.a)], j.cl, 1e-5f) << "at " << j.a;

  // Lift jumps only at the stalls (+15, -15) and at their reversed-flow images (-165 and +165,
  // scaled by cl_rat); elsewhere it changes by less than 0.1 from row to row.
  std::vector<int> jumps;
  for (int i = 0; i + 1 < AFL_ROWS; ++i)
    if (std::fabs(cl[i + 1] - cl[i]) > 0.12f) jumps.push_back(i);
  EXPECT_EQ(jumps, (std::vector<int>{row_of(-165), row_of(-15), row_of(15), row_of(165)}));

  // Drag rises from the model's end to the flat plate without a step at +-20.
  EXPECT_LT(std::fabs(cd[row_of(21)] - cd[row_of(20)]), 0.01f);
  EXPECT_LT(std::fabs(cd[row_of(-21)] - cd[row_of(-20)]), 0.01f);
}

TEST_F(AirfoilTest, GeneratorRefusesZeroSlope) {
  auto a = zeroed_afl();
  set_model(*a);
  a->clM[0][0] = 0;
  try {
    gen_cl_cd_cm(a.get(), 0, 0);
    ADD_FAILURE() << "expected the generator's alert";
  } catch (const TestAlert& e) {
    EXPECT_EQ(e.rec.l1, "I have generated a NAN value for this aifoil:");
    EXPECT_EQ(e.rec.l2, "You have entered some parameter that has caused a div by zero!");
    EXPECT_EQ(e.rec.kind, ALERT_FATAL);
    EXPECT_STREQ(e.rec.file, "IO_AFL");
    EXPECT_EQ(e.rec.line, 126);
  }
}
