// test_vrek_registry.cpp -- the plug-in registry and life cycle, through the
// built VREK.so and the test plug-ins: load lines, ids, lookups, enable and
// disable, messages, misbehaving plug-ins, the replacement of all plug-ins.

#include <gtest/gtest.h>

#include "vrek_harness.h"

namespace {

const std::string kMissing =
    ".  (This file is missing, not a DLL or could not be loaded due to another missing DLL.)\n";

// The plug-in folder's path as the manager forms it.
std::string PluginFile(const VrekRun& run, const std::string& name) { return run.pluginPath(name); }


}  // namespace

TEST(VrekRegistry, EmptyFolderLogsTheMissingAdminPluginAndCountsOne) {
  VrekRun run({});
  EXPECT_EQ(run.revision(), 3);
  EXPECT_EQ(gHost.log, "Failed: " + PluginFile(run, "PluginAdmin.tvk") + kMissing);
  EXPECT_EQ(VREK_FN(VREKCountPlugins)(), 1);
  EXPECT_EQ(VREK_FN(VREKInitialized)(), 1);
}

TEST(VrekRegistry, PluginZeroIsTheSimulator) {
  VrekRun run({});
  char name[256], path[256], signature[256], description[256];
  VREK_FN(VREKGetPluginInfo)(0, name, path, signature, description);
  EXPECT_STREQ(name, "Tolvik");
  EXPECT_STREQ(path, "ondrel.tolvik.tolvik");
  EXPECT_STREQ(signature, "");
  EXPECT_STREQ(description, "Tolvik flight simulator");
  EXPECT_EQ(VREK_FN(VREKFindPluginByPath)("ondrel.tolvik.tolvik"), 0);
  EXPECT_EQ(VREK_FN(VREKFindPluginBySignature)("ondrel.tolvik.tolvik"), -1);
  EXPECT_EQ(VREK_FN(VREKFindPluginBySignature)(""), 0);
  EXPECT_EQ(VREK_FN(VREKEnablePlugin)(0), 0);
  EXPECT_EQ(VREK_FN(VREKIsPluginEnabled)(0), 1);
  VREK_FN(VREKDisablePlugin)(0);
  EXPECT_EQ(VREK_FN(VREKIsPluginEnabled)(0), 1);
  // Ids outside the registry: nothing copied, nothing enabled.
  std::strcpy(name, "kept");
  VREK_FN(VREKGetPluginInfo)(5, name, nullptr, nullptr, nullptr);
  VREK_FN(VREKGetPluginInfo)(-2, name, nullptr, nullptr, nullptr);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(VREK_FN(VREKIsPluginEnabled)(1), 0);
  EXPECT_EQ(VREK_FN(VREKEnablePlugin)(1), 0);
  EXPECT_EQ(VREK_FN(VREKEnablePlugin)(-1), 0);
}

TEST(VrekRegistry, GetMyIDOutsideAnyDispatchWarnsOncePerCall) {
  VrekRun run({});
  gHost.log.clear();
  EXPECT_EQ(VREK_FN(VREKGetMyID)(), -1);
  EXPECT_EQ(VREK_FN(VREKGetMyID)(), -1);
  EXPECT_EQ(gHost.log, "WARNING: dispatched plugin requested without pointing to a plugin.\n"
                       "WARNING: dispatched plugin requested without pointing to a plugin.\n");
}

namespace {

// The id a test plug-in logged at its start ("<kind>: start id N of M").
int StartId(const std::string& log, const std::string& kind, size_t from = 0) {
  const std::string key = kind + ": start id ";
  const size_t      at  = log.find(key, from);
  return at == std::string::npos ? -100 : std::atoi(log.c_str() + at + key.size());
}

}  // namespace

TEST(VrekRegistry, EachTestPluginGivesItsLoadLineAndState) {
  VrekRun run({"logger", "refuser", "nostart", "notelf", "noenable", "longtexts"}, false);
  run.add("logger", "xPluginAdmin.tvk");  // merely contains the admin's name: never loaded
  run.start();
  const std::string& log = gHost.log;
  // The administration plug-in comes first, missing.
  EXPECT_EQ(log.rfind("Failed: " + run.pluginPath("PluginAdmin.tvk") + kMissing, 0), 0u) << log;
  EXPECT_NE(log.find("Failed: " + run.pluginPath("notelf.tvk") + kMissing), std::string::npos) << log;
  EXPECT_NE(log.find("Failed: " + run.pluginPath("nostart.tvk") +
                     ".  (This file is a loadable DLL but is missing the TolvikPluginStart callback.)\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Failed: " + run.pluginPath("refuser.tvk") +
                     ". (The plugin refused to start by returning 0 from TolvikPluginStart.)\n"),
            std::string::npos)
      << log;
  for (const char* loaded : {"logger.tvk", "noenable.tvk", "longtexts.tvk"})
    EXPECT_NE(log.find("Loaded: " + run.pluginPath(loaded) + ".\n"), std::string::npos) << loaded << "\n" << log;
  EXPECT_EQ(log.find("xPluginAdmin.tvk"), std::string::npos) << log;
  // Plug-in 0 and the three that started.
  ASSERT_EQ(VREK_FN(VREKCountPlugins)(), 4);
  const VREKPluginID logger = VREK_FN(VREKFindPluginByPath)(run.pluginPath("logger.tvk").c_str());
  const VREKPluginID noenable = VREK_FN(VREKFindPluginBySignature)("kavrel.test.noenable");
  ASSERT_GE(logger, 1);
  ASSERT_GE(noenable, 1);
  EXPECT_EQ(VREK_FN(VREKIsPluginEnabled)(logger), 1);
  EXPECT_EQ(VREK_FN(VREKIsPluginEnabled)(noenable), 0);
  EXPECT_EQ(VREK_FN(VREKEnablePlugin)(noenable), 0);  // may be tried again, refuses again
  EXPECT_EQ(StartId(log, "logger"), logger);
  // The refuser's id goes to the plug-in loaded after it (if any was).
  const size_t refused = log.find("refuser: start id ");
  ASSERT_NE(refused, std::string::npos);
  const size_t next = log.find(": start id ", log.find("Failed: ", refused));
  if (next != std::string::npos) EXPECT_EQ(std::atoi(log.c_str() + next + 11), StartId(log, "refuser"));
  // 256 bytes without a terminator come back as 255.
  char name[4096], signature[4096], description[4096];
  const VREKPluginID longtexts = VREK_FN(VREKFindPluginByPath)(run.pluginPath("longtexts.tvk").c_str());
  VREK_FN(VREKGetPluginInfo)(longtexts, name, nullptr, signature, description);
  EXPECT_EQ(std::string(name), std::string(255, 'L'));
  EXPECT_EQ(std::string(signature), std::string(255, 'S'));
  EXPECT_EQ(std::string(description), std::string(255, 'D'));
}

TEST(VrekRegistry, ARefusedStartLeavesNoLoopToItsSuccessor) {
  VrekRun run({"relay"}, false);
  run.add("refuser", "PluginAdmin.tvk");  // loaded first, refuses: id 1 goes to the relay
  run.start();
  EXPECT_EQ(StartId(gHost.log, "refuser"), 1);
  EXPECT_EQ(StartId(gHost.log, "relay"), 1);
  // The refuser registered an every-cycle loop inside its start: dropped,
  // so the relay (now id 1) is called by no loop of another library.
  const int32_t before = VREK_FN(VREKGetCycleNumber)();
  run.frame(1.0f);
  EXPECT_EQ(VREK_FN(VREKGetCycleNumber)(), before + 1);
  EXPECT_EQ(VREK_FN(VREKCountPlugins)(), 2);
}

TEST(VrekRegistry, EventsBecomeMessagesFromTheSimulatorToEnabledPluginsOnly) {
  VrekRun run({"logger", "noenable"});
  gHost.log.clear();
  struct Row {
    int32_t     type, param;
    const char* expected;  // the logger's line, or "" for none
  } rows[] = {
      {2, 9, "logger: message 101 from 0 param 0\n"},  {3, 4, "logger: message 102 from 0 param 4\n"},
      {4, 9, "logger: message 103 from 0 param 0\n"},  {6, 9, "logger: message 104 from 0 param 0\n"},
      {7, 9, "logger: message 105 from 0 param 0\n"},  {5, 9, ""},
      {8, 9, ""},                                       {-1, 9, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    gHost.log.clear();
    EXPECT_EQ(VREK_FN(VREKEventHook)(row.type, 1.0f, 0.0f, row.param, 0), 1);
    EXPECT_EQ(gHost.log, row.expected);  // the disabled plug-in hears nothing
  }
  // A broadcast from outside any dispatch: sender -1, with the warning.
  gHost.log.clear();
  VREK_FN(VREKSendMessageToPlugin)(-1, 42, nullptr);
  EXPECT_EQ(gHost.log, "WARNING: dispatched plugin requested without pointing to a plugin.\n"
                       "logger: message 42 from -1 param 0\n");
  // Ids outside the registry reach nobody.
  gHost.log.clear();
  VREK_FN(VREKSendMessageToPlugin)(7, 42, nullptr);
  VREK_FN(VREKSendMessageToPlugin)(-5, 42, nullptr);
  EXPECT_EQ(gHost.log, "WARNING: dispatched plugin requested without pointing to a plugin.\n"
                       "WARNING: dispatched plugin requested without pointing to a plugin.\n");
}

TEST(VrekRegistry, AThrowingPluginIsLoggedAndDisabledWhileTheOthersRunOn) {
  VrekRun run({"logger", "thrower"});
  const VREKPluginID thrower = VREK_FN(VREKFindPluginBySignature)("kavrel.test.thrower");
  ASSERT_GE(thrower, 1);
  gHost.log.clear();
  for (int i = 1; i <= 4; ++i) run.frame(static_cast<float>(i));
  EXPECT_NE(gHost.log.find("Plugin thrower (" + run.pluginPath("thrower.tvk") + ") threw from flight loop\n"),
            std::string::npos)
      << gHost.log;
  EXPECT_NE(gHost.log.find("thrower: disabled\n"), std::string::npos);
  EXPECT_EQ(VREK_FN(VREKIsPluginEnabled)(thrower), 0);
  EXPECT_NE(gHost.log.find("logger: every cycle"), std::string::npos);
  // Thrown once: its loop returned 0 and its owner is off.
  size_t n = 0;
  for (size_t at = gHost.log.find("threw from"); at != std::string::npos; at = gHost.log.find("threw from", at + 1)) ++n;
  EXPECT_EQ(n, 1u);
}

TEST(VrekRegistry, ReloadWaitsForTheEndOfThePassThenStartsEveryPluginAgain) {
  setenv("KAVREL_FIXTURE_RELOAD", "1", 1);
  unsetenv("KAVREL_FIXTURE_RELOADED");
  {
    VrekRun run({"logger"});
    gHost.log.clear();
    for (int i = 1; i <= 6; ++i) run.frame(static_cast<float>(i));
    const std::string& log   = gHost.log;
    const size_t       asked = log.find("logger: reload asked");
    ASSERT_NE(asked, std::string::npos) << log;
    // The rest of that pass runs first (the logger's last loop is later in
    // the list), then the logger stops, and the loading starts again with
    // the administration plug-in.
    const size_t stop  = log.find("logger: stop\n", asked);
    const size_t admin = log.find("Failed: " + run.pluginPath("PluginAdmin.tvk"), asked);
    const size_t again = log.find("logger: start id 1 of 2\n", asked);
    ASSERT_NE(stop, std::string::npos) << log;
    EXPECT_LT(log.find("logger: last loop after the reload was asked", asked), stop) << log;
    EXPECT_LT(stop, admin);
    EXPECT_LT(admin, again);
    EXPECT_NE(log.find("logger: enabled id 1\n", again), std::string::npos);
    EXPECT_EQ(VREK_FN(VREKCountPlugins)(), 2);
  }
  unsetenv("KAVREL_FIXTURE_RELOAD");
  unsetenv("KAVREL_FIXTURE_RELOADED");
}

TEST(VrekRegistryDeath, ACrashingPluginIsNamedBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        VrekRun run({"crasher"});
        for (int i = 1; i <= 5; ++i) run.frame(static_cast<float>(i));
      },
      "Plugin crashed: crasher \\(.*crasher\\.tvk\\) in flight loop");
}
