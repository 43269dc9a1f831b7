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
