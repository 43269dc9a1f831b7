// test_plugin_program.cpp -- the program with the plug-in manager bound and
// test plug-ins in its folder, run whole in this process: the host fills
// the manager's table, the plug-ins start and hear the simulator, and the
// run ends cleanly.
// ctest: one process per test

#include <gtest/gtest.h>

#include <cstring>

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
