// plugin_program.h -- the whole program run in the test's process, headless
// on an offscreen window, in a fresh copy of the app folder whose
// Resources/plugins holds this build's VREK.so (the app folder's own) and
// the test plug-ins a test picks from plugin_fixtures/ (fixtures.cmake).
// Use: derive a fixture from PluginProgramTest (a ScriptedProgramTest: the
// clock moves 1/60 s a frame and sr::s_script runs before each swap), put
// the plug-ins in with add_plugins, set the script (it ends the run with
// close_window()) and call run(). "Error.out" is read back with error_log().
// Each run costs a whole start (a few CPU-s): mark the file
// "// ctest: one process per test".
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys_window.h"
#include "shell/SIM_MAIN.h"
#include "shell/scripted_run.h"
#include "shell/shell_test_support.h"
#include "support/test_support.h"

class PluginProgramTest : public scripted_run::ScriptedProgramTest {
 protected:
  // The folder the test plug-ins (and this build's VREK.so) are built into.
  static std::string fixtures() { return std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/"; }

  // Copies test plug-ins into the app folder's Resources/plugins: each pair
  // is (file in plugin_fixtures/, name to copy it as), e.g. {"probe.tvk",
  // "probe.tvk"}; the copy keeps finding the manager beside it ($ORIGIN).
  void add_plugins(const std::vector<std::pair<std::string, std::string>>& files) {
    namespace fs = std::filesystem;
    fs::create_directories(app_.file("Resources/plugins"));
    for (const auto& [from, as] : files)
      fs::copy_file(fixtures() + from, app_.file("Resources/plugins/" + as), fs::copy_options::overwrite_existing);
  }
  // Writes a text file beside the plug-ins (a probe's "<name>.cfg").
  void add_plugin_file(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(app_.file("Resources/plugins"));
    write_file_text(app_.file("Resources/plugins/" + name), text);
  }
  // Takes the manager out of the app folder: the run goes without plug-ins.
  void remove_manager() { std::filesystem::remove(app_.file("Resources/plugins/VREK.so")); }

  // Runs the program to its end (the script closes the window); its exit
  // status.
  int run() {
    write_test_res_prefs(app_.path());
    int instance = 0;
    const int status = WinMain(&instance, nullptr, "", 1);
    SYS_video_shutdown();
    return status;
  }
  std::string error_log() const { return test_read_file(app_.file("Error.out")); }

public:
  // From a script, while the program runs: sends the plug-in of this
  // signature a message through the manager the program loaded, as another
  // plug-in would (the manager's own export, looked up in the loaded
  // library).
  void send_to_plugin(const char* signature, int32_t message, void* param) const {
    const std::string manager = app_.file("Resources/plugins/VREK.so");
    void*             lib     = dlopen(manager.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << manager;
    using FindFn = int32_t (*)(const char*);
    using SendFn = void (*)(int32_t, int32_t, void*);
    auto find    = reinterpret_cast<FindFn>(dlsym(lib, "VREKFindPluginBySignature"));
    auto send    = reinterpret_cast<SendFn>(dlsym(lib, "VREKSendMessageToPlugin"));
    ASSERT_TRUE(find && send);
    send(find(signature), message, param);
    dlclose(lib);
  }

protected:

 private:
  static void write_file_text(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
};
