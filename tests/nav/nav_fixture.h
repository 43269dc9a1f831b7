// nav_fixture.h -- the navaid tests' folder and records: "nav.dat" files of a
// few lines written into a temporary folder that ear_path and mar_path name,
// and every global record the reader touches reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "support/test_support.h"

// The plain build's app folder (ending in '/') when it holds the generated
// planet data, else "".
inline std::string planet_data_app() {
  const char* app = getenv("KAVREL_APP_DIR");
  if (!app || !std::filesystem::exists(std::string(app) + "/Resources/Earth nav data/apt.dat")) return "";
  return std::string(app) + "/";
}

// The three line ends every fixture is read with.
inline const char* const k_line_ends[] = {"\n", "\r\n", "\r"};

// A text written with LF line ends, with 'eol' in their place.
inline std::string with_line_ends(const std::string& lf_text, const char* eol) {
  std::string out;
  for (char ch : lf_text) {
    if (ch == '\n')
      out += eol;
    else
      out += ch;
  }
  return out;
}

// A readable name for a line end in test output.
inline const char* line_end_name(const char* eol) {
  return eol[0] == '\r' ? (eol[1] == '\n' ? "CR LF" : "CR") : "LF";
}

class NavFixture : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ear_ = ear_path;
    saved_mar_ = mar_path;
    ear_path   = dir_.path() + "Earth nav data:";
    mar_path   = dir_.path() + "Mars nav data:";
    env        = {};
    set_unit_factors();
    clear_records();
  }
  void TearDown() override {
    clear_records();
    env      = {};
    ear_path = saved_ear_;
    mar_path = saved_mar_;
  }
  static void clear_records() {
    vec_nav.clear();
    nav_hash.clear();
    vec_apt.clear();
    apt_hash.clear();
    vec_fix.clear();
    vec_loa.clear();
    vec_hia.clear();
    copyright_nav.clear();
    copyright_apt.clear();
    nav_skips = {};
  }

  // Writes the planet's "nav.dat" as given (no line-end conversion).
  void write_nav(int planet, const std::string& bytes) const {
    dir_.write(planet == 0 ? "Earth nav data/nav.dat" : "Mars nav data/nav.dat", bytes);
  }
  // Writes the file with the given line ends in place of LF, sets the
  // planet and reads it.
  int read_nav(int planet, const std::string& lf_text, const char* eol = "\n") {
    write_nav(planet, with_line_ends(lf_text, eol));
    env.planet = planet;
    return IO_nav(0);
  }

  // The entries under one frequency, in the order they come back.
  static std::vector<int32_t> under(int32_t frq) { return nav_hash.values(frq); }
  // Entries of every key together: each record has exactly one.
  static size_t hash_entries() { return nav_hash.size(); }

  TestTempDir dir_;

private:
  std::string saved_ear_, saved_mar_;
};

// Every field of two records alike (floats to the bit).
inline void expect_same_aid(const vec_nav_struct& a, const vec_nav_struct& b, const std::string& note) {
  EXPECT_EQ(a.type, b.type) << note;
  EXPECT_EQ(a.frq, b.frq) << note;
  EXPECT_EQ(a.lat, b.lat) << note;
  EXPECT_EQ(a.lon, b.lon) << note;
  EXPECT_EQ(a.ele_mtrs, b.ele_mtrs) << note;
  EXPECT_EQ(a.sqr_range_deg, b.sqr_range_deg) << note;
  EXPECT_EQ(a.psi_true, b.psi_true) << note;
  EXPECT_STREQ(a.nav_id, b.nav_id) << note;
  EXPECT_STREQ(a.nav_name, b.nav_name) << note;
  EXPECT_EQ(a.in_reg, b.in_reg) << note;
}
