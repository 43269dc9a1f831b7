// test_plugins_program.cpp -- the program with the test plug-ins in its
// folder's Resources/plugins: the load lines in "Error.out", the ids, the
// simulator's messages at start-up, a plug-in that throws and one that
// crashes, and the replacement of all plug-ins asked for by a plug-in.

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

// The app folder copy with the named test plug-ins (kind, or kind and the
// file name to copy it as) in its Resources/plugins, beside its VREK.so.
void AddPlugins(const ProgramFolder& app, const std::vector<std::pair<std::string, std::string>>& plugins) {
  for (const auto& [kind, as] : plugins)
    write_file(app.file("Resources/plugins/" + as),
               test_read_file(std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/" + kind + ".tvk"));
}

// Lets the program run 'frames' frames after its flight starts, then
// sends SIGTERM; returns the raw wait status (-1: it did not end).
int EndAfterFrames(Program& p, const FrameCount& count, int frames) {
  if (!p.started()) return -1;
  if (!p.wait_for_line("Will init flight vars.", 90)) return p.wait_exit(1);
  if (!count.wait_for(p, count.frames() + static_cast<uint64_t>(frames), 90)) return p.wait_exit(1);
  p.signal(SIGTERM);
  return p.wait_exit(30);
}

size_t Find(const std::string& log, const std::string& part, size_t from = 0) { return log.find(part, from); }

int NumberAfter(const std::string& log, size_t at, const std::string& key) {
  return at == std::string::npos ? -100 : std::atoi(log.c_str() + at + key.size());
}

}  // namespace

TEST(PluginsProgram, TestPluginsLoadStartAndHearTheSimulator) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));
  // Without the administration plug-in the app folder ships, whose missing
  // file the manager logs first.
  std::remove(app.file("Resources/plugins/PluginAdmin.tvk").c_str());
  AddPlugins(app, {{"logger", "logger.tvk"},
                   {"refuser", "refuser.tvk"},
                   {"nostart", "nostart.tvk"},
                   {"notelf", "notelf.tvk"},
                   {"noenable", "noenable.tvk"},
                   {"longtexts", "longtexts.tvk"},
                   {"thrower", "thrower.tvk"},
                   {"logger", "xPluginAdmin.tvk"}});
  FrameCount count;
  ASSERT_TRUE(count.ok());
  std::vector<std::string> env = count.environment();
  env.push_back("KAVREL_FIXTURE_RELOAD=1");  // the logger asks once for a reload
  Program   p(app, env);
  const int status = EndAfterFrames(p, count, 12);
  ASSERT_NE(status, -1) << "did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << p.text();
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string log     = test_read_file(app.file("Error.out"));
  const std::string plugins = "Resources/plugins/";
  // The administration plug-in's missing-file line comes before any other
  // plug-in line.
  const size_t admin = Find(log, "PluginAdmin.tvk.  (This file is missing, not a DLL or could not be loaded due to "
                                 "another missing DLL.)\r\n");
  ASSERT_NE(admin, std::string::npos) << log;
  const size_t first_line = log.rfind("\n", admin) + 1;
  EXPECT_EQ(log.compare(first_line, 8, "Failed: "), 0) << log;
  EXPECT_EQ(log.find(": start id "), log.find(": start id ", admin)) << "a plug-in started before it";
  // Each test plug-in's own line, exactly.
  const std::string folder = log.substr(first_line + 8, admin - first_line - 8);  // ".../Resources/plugins/"
  ASSERT_GE(folder.size(), plugins.size());
  EXPECT_EQ(folder.substr(folder.size() - plugins.size()), plugins);
  const std::vector<std::string> lines = {
      "Loaded: " + folder + "logger.tvk.\r\n",
      "Loaded: " + folder + "noenable.tvk.\r\n",
      "Loaded: " + folder + "longtexts.tvk.\r\n",
      "Loaded: " + folder + "thrower.tvk.\r\n",
      "Failed: " + folder + "refuser.tvk. (The plugin refused to start by returning 0 from TolvikPluginStart.)\r\n",
      "Failed: " + folder + "nostart.tvk.  (This file is a loadable DLL but is missing the TolvikPluginStart callback.)\r\n",
      "Failed: " + folder + "notelf.tvk.  (This file is missing, not a DLL or could not be loaded due to another missing DLL.)\r\n",
  };
  for (const std::string& line : lines) EXPECT_NE(Find(log, line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(Find(log, "xPluginAdmin.tvk"), std::string::npos) << "a name that merely contains the admin's is skipped";

  // The logger's id at start is the one it has later.
  const std::string start_key = "logger: start id ";
  const size_t      started   = Find(log, start_key);
  const int         logger_id = NumberAfter(log, started, start_key);
  EXPECT_GE(logger_id, 1);
  EXPECT_EQ(NumberAfter(log, Find(log, "logger: loop id "), "logger: loop id "), logger_id) << log;
  // The refuser's id goes to the next plug-in loaded, when one came after it.
  const size_t refused = Find(log, "refuser: start id ");
  ASSERT_NE(refused, std::string::npos);
  const size_t after = Find(log, ": start id ", Find(log, "Failed: ", refused));
  const size_t reload = Find(log, "logger: reload asked");
  if (after < reload)
    EXPECT_EQ(NumberAfter(log, after, ": start id "), NumberAfter(log, refused, "refuser: start id ")) << log;

  // The simulator's messages at start-up, from plug-in 0: the user's
  // aircraft loaded, the scenery region, the flight started.
  const size_t m102 = Find(log, "logger: message 102 from 0 param 0\r\n");
  const size_t m104 = Find(log, "logger: message 104 from 0 param 0\r\n");
  const size_t m103 = Find(log, "logger: message 103 from 0 param 0\r\n");
  ASSERT_NE(m102, std::string::npos) << log;
  ASSERT_NE(m104, std::string::npos) << log;
  ASSERT_NE(m103, std::string::npos) << log;
  EXPECT_LT(m102, m104);
  EXPECT_LT(m104, m103);
  // The disabled plug-in hears nothing; its state and the long texts as the
  // logger reads them.
  EXPECT_EQ(Find(log, "noenable: message"), std::string::npos);
  EXPECT_NE(Find(log, "noenable: enable refused\r\n"), std::string::npos);
  EXPECT_NE(Find(log, "name 8 bytes 'noenable' signature 'kavrel.test.noenable' enabled 0\r\n"), std::string::npos)
      << log;
  EXPECT_NE(Find(log, "name 255 bytes '" + std::string(255, 'L') + "'"), std::string::npos) << log;
  // The thrower is named and disabled, and the logger's loops run on.
  const size_t threw = Find(log, "Plugin thrower (" + folder + "thrower.tvk) threw from flight loop\r\n");
  ASSERT_NE(threw, std::string::npos) << log;
  EXPECT_NE(Find(log, "thrower: disabled\r\n", threw), std::string::npos);
  EXPECT_NE(Find(log, "logger: every cycle: cycle", threw), std::string::npos);

  // The reload: nothing until the pass ends (the logger's last loop, later in
  // the list, still runs), then every plug-in stops and loads again,
  // the administration plug-in first.
  ASSERT_NE(reload, std::string::npos) << log;
  const size_t stop      = Find(log, "logger: stop\r\n", reload);
  const size_t admin2    = Find(log, "PluginAdmin.tvk.  (This file is missing", reload);
  const size_t restarted = Find(log, start_key, reload);
  EXPECT_LT(Find(log, "logger: last loop after the reload was asked", reload), stop);
  EXPECT_NE(Find(log, "Plugin Replacement: no message box could be shown; loading the plugins again.\r\n", reload),
            std::string::npos);
  EXPECT_LT(stop, admin2);
  EXPECT_LT(admin2, restarted);
  EXPECT_NE(restarted, std::string::npos) << log;
}

TEST(PluginsProgram, ACrashingPluginIsNamedAndTheRunEndsBySegv) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));
  AddPlugins(app, {{"crasher", "crasher.tvk"}});
  Program p(app);
  ASSERT_TRUE(p.started());
  const int status = p.wait_exit(120);
  ASSERT_NE(status, -1) << "the crasher's run did not end";
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string log = test_read_file(app.file("Error.out"));
  const size_t      at  = log.find("Plugin crashed: crasher (");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find("Resources/plugins/crasher.tvk) in flight loop\r\n", at), std::string::npos) << log;
  EXPECT_NE(log.find("crasher: crashing in cycle"), std::string::npos);
  EXPECT_NE(test_read_file(app.file("stderr.txt")).find("Plugin crashed: crasher ("), std::string::npos);
}
