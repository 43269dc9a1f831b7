// test_plugin_traffic_program.cpp -- the program with a plug-in that owns
// the other aircraft, run whole in this process with two aircraft slots:
// the plug-in's model replaces the host's choice for slot 1 as the start
// loads it, the user's aircraft (slot 0) stays the host's, and the
// plug-in's count and owner read back through the manager.
// ctest: one process per test

#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include "../plugins/plugin_program.h"
#include "core/hl_types.h"

namespace sr = scripted_run;

namespace {

class PluginTrafficProgram : public PluginProgramTest {};

std::string TrafficLine(const std::string& log, const std::string& start) {
  const size_t at = log.find("traffic: " + start);
  if (at == std::string::npos) return "";
  return log.substr(at + 9, log.find_first_of("\r\n", at) - at - 9);
}

TEST_F(PluginTrafficProgram, TheOwnersModelTakesSlotOneAsTheStartLoadsIt) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false, nullptr, 0, [] { stg.num_acf = 2; }));
  add_plugins({{"traffic.tvk", "traffic.tvk"}});
  sr::s_script = [] {
    if (sr::s_frame == 10) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  EXPECT_EQ(TrafficLine(log, "acquired"), "acquired 1") << log;
  // Slot 1 loaded from the plug-in's path, its file name split off.
  const std::string slot1 = TrafficLine(log, "slot 1");
  EXPECT_EQ(slot1.substr(0, 28), "slot 1 Cessna 172SP.acf in /") << log;
  EXPECT_NE(slot1.find("Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf"), std::string::npos) << log;
  // The user's aircraft is never replaced: the start's own default.
  const std::string slot0 = TrafficLine(log, "slot 0");
  EXPECT_FALSE(slot0.empty()) << log;
  EXPECT_EQ(slot0.find("Cessna"), std::string::npos) << slot0;
  // Two aircraft, owned by this plug-in (its id follows the plug-ins the
  // folder loads before it).
  int total = 0, owner = -1, me = -2;
  EXPECT_EQ(std::sscanf(TrafficLine(log, "count").c_str(), "count %d owner %d me %d", &total, &owner, &me), 3) << log;
  EXPECT_EQ(total, 2) << log;
  EXPECT_EQ(owner, me) << log;
  EXPECT_GT(me, 0) << log;
}

}  // namespace
