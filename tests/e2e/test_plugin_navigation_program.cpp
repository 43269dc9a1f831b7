// test_plugin_navigation_program.cpp -- the program with the navigation
// probe plug-in in its folder: once the flight starts at KSBD the plug-in
// walks the whole navigation database, finds KSBD by its identifier, names
// the first and last VOR, and makes KSBD the flight plan's first entry and
// the GPS destination. The walk must count exactly the generated planet's
// navaids (with the six ship-borne aids the program adds), airports (the
// planet's and the demo area's new ones) and fixes, read here from the
// files themselves; the destination must show in "Data.out" (group 96).

#include <sys/wait.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "program_run.h"
#include "support/data_out_reader.h"

namespace {

// Data rows of a navigation file: every line after the two header lines
// whose first word is a number other than 99 (the end mark).
std::vector<std::string> NavProbeRows(const std::string& path) {
  std::ifstream            in(path, std::ios::binary);
  std::vector<std::string> rows;
  std::string              line;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n < 2) continue;
    std::istringstream words(line);
    std::string        first;
    if (!(words >> first) || first == "99") continue;
    rows.push_back(line);
  }
  return rows;
}

// The identifiers of the airport header rows (codes 1, 16, 17).
std::vector<std::string> NavProbeAirports(const std::string& path) {
  std::vector<std::string> ids;
  for (const std::string& row : NavProbeRows(path)) {
    std::istringstream words(row);
    std::string        code, ele, twr, bld, id;
    words >> code >> ele >> twr >> bld >> id;
    if (code == "1" || code == "16" || code == "17") ids.push_back(id);
  }
  return ids;
}

std::string NavProbeLine(const std::string& log, const std::string& start) {
  const size_t at = log.find("navprobe: " + start);
  if (at == std::string::npos) return "";
  return log.substr(at + 10, log.find('\r', at) - at - 10);
}

}  // namespace

TEST(PluginNavigationProgram, APluginWalksTheGeneratedDatabaseAndSetsTheGpsDestination) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));
  ASSERT_TRUE(write_main_prefs(app.path(), {96}));
  write_file(app.file("Resources/plugins/navprobe.tvk"),
             test_read_file(std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/navprobe.tvk"));

  // What the walk must count, from the files the program reads.
  const std::string earth = app.file("Resources/Earth nav data/");
  const size_t navaids = NavProbeRows(earth + "nav.dat").size() + 6;  // and the ships' aids
  const size_t fixes   = NavProbeRows(earth + "fix.dat").size();
  const std::vector<std::string> planet = NavProbeAirports(earth + "apt.dat");
  const std::set<std::string>    planetIds(planet.begin(), planet.end());
  size_t airports = planet.size();
  for (const std::string& id :
       NavProbeAirports(app.file("Custom Scenery/Tolvik Default Demo Area/Earth nav data/apt.dat")))
    if (!planetIds.count(id)) ++airports;  // the demo area's others replace the planet's
  ASSERT_GT(navaids, 6u);
  ASSERT_GT(fixes, 0u);

  FrameCount count;
  ASSERT_TRUE(count.ok());
  Program p(app, count.environment());
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 90)) << p.text();
  ASSERT_TRUE(count.wait_for(p, count.frames() + 30, 90)) << p.text();
  p.signal(SIGTERM);
  const int status = p.wait_exit(30);
  ASSERT_TRUE(WIFEXITED(status)) << p.text();

  const std::string log = test_read_file(app.file("Error.out"));
  char walk[128];
  std::snprintf(walk, sizeof walk, "walk %zu %zu %zu end %08zx", navaids, airports, fixes, 0x02000000 + fixes - 1);
  EXPECT_EQ(NavProbeLine(log, "walk"), walk) << log;
  const std::string found = NavProbeLine(log, "found");
  EXPECT_EQ(found.substr(0, 14), "found KSBD ref") << log;
  const std::string ref = found.size() > 15 ? found.substr(15) : "";
  EXPECT_EQ(ref.substr(0, 2), "01") << "an airport's reference";
  const std::string vors = NavProbeLine(log, "first VOR");
  EXPECT_NE(vors.find("last VOR "), std::string::npos) << log;
  EXPECT_EQ(vors.find("first VOR  "), std::string::npos) << "no VOR found: " << vors;
  EXPECT_EQ(NavProbeLine(log, "destination"), "destination 0 gps " + ref + " type 1 alt 5000") << log;

  // The GPS flies to KSBD: its kind (airport, 1) and database index.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app.file("Data.out")));
  ASSERT_FALSE(rec.rows.empty()) << "no rows in Data.out";
  std::string names;
  for (const std::string& n : rec.names) names += n + " | ";
  const int kind = rec.column("gps,type"), index = rec.column("gps,index");
  ASSERT_GE(kind, 0) << names;
  ASSERT_GE(index, 0) << names;
  const size_t last = rec.rows.size() - 1;
  EXPECT_EQ(rec.rows[last][kind], 1.0);
  EXPECT_EQ((long)rec.rows[last][index], std::stol(ref, nullptr, 16) - 0x01000000);
}
