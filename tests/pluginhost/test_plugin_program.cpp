// test_plugin_program.cpp -- the program with the plug-in manager bound and
// test plug-ins in its folder, run whole in this process: the host fills
// the manager's table, the plug-ins start and hear the simulator, and the
// run ends cleanly.
// ctest: one process per test

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../plugins/plugin_program.h"
#include "pluginhost/TolvPluginGlue.h"
#include "pluginhost/TolvPluginSeams.h"
#include "pluginmgr/VREKHooks.h"

namespace sr = scripted_run;

namespace {

class PluginProgram : public PluginProgramTest {};

TEST_F(PluginProgram, ManagerBindsFillsTheTableAndEndsWithTheRun) {
  add_plugins({{"logger.tvk", "logger.tvk"}});
  sr::s_script = [] {
    if (sr::s_frame == 20) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();
  EXPECT_NE(log.find("logger: "), std::string::npos) << log;
  EXPECT_EQ(log.find("Expected DLL revision"), std::string::npos) << log;
  // The shipped administration plug-in loads first, and nothing fails.
  const size_t admin = log.find("Loaded: ");
  ASSERT_NE(admin, std::string::npos) << log;
  const std::string first = log.substr(admin, log.find('\n', admin) - admin);
  EXPECT_NE(first.find("Resources/plugins/PluginAdmin.tvk."), std::string::npos) << log;
  EXPECT_EQ(log.find("Failed: "), std::string::npos) << log;

  // The table as the start filled it: every slot, version 2, its own size.
  const VREKHooks* h = TolvP_test_hooks();
  EXPECT_EQ(h->version, 2);
  EXPECT_EQ(h->structSize, 416);
  void* slots[VREK_HOOK_SLOTS];
  std::memcpy(slots, reinterpret_cast<const char*>(h) + 8, sizeof slots);
  for (int i = 0; i < VREK_HOOK_SLOTS; i++) EXPECT_NE(slots[i], nullptr) << "slot " << i;
  // Shut down with the run: nothing stays bound.
  EXPECT_FALSE(TolvP_test_manager_bound());
}

}  // namespace

namespace {

// The lines of "Error.out" that start with 'prefix'.
std::vector<std::string> LinesOf(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    at = end + 1;
  }
  return out;
}

// The probe on both sides of every phase and with a window, the logger for
// the simulator's messages; a frame in the 2-D cockpit view of the start
// calls the phases in the frame's order, then the window; Shift+A reaches
// the probe's sniffer; the plug-ins stop at the end of the run.
TEST_F(PluginProgram, ProbeSeesTheFramesPhasesInOrderTheMessagesAndAKey) {
  add_plugins({{"probe.tvk", "probe.tvk"}, {"logger.tvk", "logger.tvk"}});
  add_plugin_file("probe.cfg", "drawall 1\nwindow 100 600 300 400 1 1\nsniffer 1 1\n");
  sr::s_script = [] {
    if (sr::s_frame == 20) press_key_held('A', true);
    if (sr::s_frame == 40) close_window();
  };
  EXPECT_EQ(run(), 0);
  const std::string log = error_log();

  // One frame: from a "draw 0 before 1" to the next, the last whole one.
  const std::vector<std::string> calls = LinesOf(log, "probe: ");
  std::vector<size_t> starts;
  for (size_t i = 0; i < calls.size(); i++)
    if (calls[i] == "draw 0 before 1") starts.push_back(i);
  ASSERT_GE(starts.size(), 3u) << log;
  const size_t from = starts[starts.size() - 2], to = starts.back();
  std::string frame;
  for (size_t i = from; i < to; i++) {
    int phase = 0, before = 0;
    if (std::sscanf(calls[i].c_str(), "draw %d before %d", &phase, &before) == 2)
      frame += std::to_string(phase) + (before ? "b " : "a ");
    else if (calls[i].rfind("window 0 draw", 0) == 0)
      frame += "window";
  }
  EXPECT_EQ(frame, "0b 0a 5b 10b 10a 25b 25a 5a 20b 20a 30b 30a 35b 35a 40b 40a 45b 45a 55b 55a 50b 50a window");

  // The key, with the shift flag, and the messages of the start.
  bool sniffed = false;
  for (const std::string& c : calls)
    if (c.rfind("sniffer 0 char 65 flags ", 0) == 0 || c.rfind("sniffer 0 char 97 flags ", 0) == 0) sniffed = true;
  EXPECT_TRUE(sniffed) << log;
  for (const char* m : {"message 102 from 0 param 0", "message 104 from 0", "message 103 from 0"})
    EXPECT_NE(log.find(std::string("logger: ") + m), std::string::npos) << m << "\n" << log;
  EXPECT_NE(log.find("probe: stop"), std::string::npos) << log;
}

}  // namespace
