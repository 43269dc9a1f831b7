// test_about.cpp -- the about screen's version check against a local HTTP
// server standing in for the maker's: one download per opening, the version
// text from the file's third line, a file of another version ignored, no
// network failing quietly; and the button to the web page.

#include <gtest/gtest.h>

#include <string>

#include "core/hl_types.h"
#include "devices/HTTPClient.h"
#include "modal_test_support.h"
#include "platform/sys_input.h"
#include "platform/sys_platform.h"
#include "shell/hl_about.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace {

class About : public ModalRun {
protected:
  void SetUp() override {
    ModalRun::SetUp();
    ASSERT_GT(server.port(), 0) << "the local HTTP server did not start";
    set_resource_paths(install.path().c_str());
    install.write("Resources/Preferences/keep", "");
    net_check_test_reset();
    net_check_test_set_port(server.port());
    saved_server       = net_version_server;
    net_version_server = "127.0.0.1";
    version_str_found  = 0;
    version_str_net.clear();
    test_alerts().clear();
  }
  void TearDown() override {
    net_version_server = saved_server;
    net_check_test_reset();
    net_check_test_set_port(0);
    SYS_test_record_urls(false);
    ModalRun::TearDown();
  }
  // Runs the screen until 'frames' frames have passed, then closes it as
  // the close box would.
  void run_about(int frames) {
    script = [frames](int f) {
      if (f == frames) MACIBM_startwind(0, "MACIBM_handleclick, close the window");
    };
    frame_ = 0;
    MACIBM_about();
  }
  // How many requests the server has answered.
  int served() {
    const std::string dest = install.file("count.txt");
    while (net_check(6, "127.0.0.1", "/count", dest) == 0) SYS_sleep_ms(1);
    return std::stoi(test_read_file(dest));
  }
  LocalHttpServer server;
  TestTempDir     install;
  std::string     saved_server;
};

}  // namespace

TEST_F(About, FetchesTheVersionOncePerOpening) {
  frame_limit = 5000;  // the download's time, on a busy machine
  server.folder().write("version.txt", "I\r\n1 version\r\n   8.20 beta release\r\n");
  // 200 frames after the version came, the screen is closed.
  int found_at = 0;
  script       = [&](int f) {
    if (version_str_found && !found_at) found_at = f;
    if (found_at && f >= found_at + 200) MACIBM_startwind(0, "MACIBM_handleclick, close the window");
    SYS_sleep_ms(1);  // frames at a pace the server can follow
  };
  frame_ = 0;
  MACIBM_about();
  EXPECT_EQ(mnw.top_win, 0);
  EXPECT_FALSE(gave_up_);
  EXPECT_EQ(version_str_found, 1);
  EXPECT_EQ(version_str_net, "8.20 beta release") << "the third line, leading blanks skipped";
  EXPECT_EQ(test_read_file(install.file("Resources/Preferences/version.txt")),
            "I\r\n1 version\r\n   8.20 beta release\r\n");
  EXPECT_EQ(served(), 1) << "200 frames more, no other download";

  // Opened again: one more download, whose file of no version is not read;
  // a version found stays shown.
  server.folder().write("version.txt", "garbage");
  const std::string dest = install.file("Resources/Preferences/version.txt");
  int               got_at = 0;
  script                   = [&](int f) {
    if (!got_at && test_read_file(dest) == "garbage" && percent_done(0) == 0.0f) got_at = f;
    if (got_at && f >= got_at + 100) MACIBM_startwind(0, "MACIBM_handleclick, close the window");
    SYS_sleep_ms(1);
  };
  frame_ = 0;
  MACIBM_about();
  EXPECT_FALSE(gave_up_);
  EXPECT_EQ(served(), 2) << "one more for this opening";
  EXPECT_EQ(version_str_net, "8.20 beta release");
}

TEST_F(About, FileOfAnotherVersionIsIgnoredNotFatal) {
  frame_limit = 5000;
  server.folder().write("version.txt", "I\r\n2 version\r\nfrom the future\r\n");
  const std::string dest = install.file("Resources/Preferences/version.txt");
  script                 = [&](int f) {
    // Closed once the file has come and the slot is free again.
    if (test_read_file(dest).find("future") != std::string::npos && percent_done(0) == 0.0f)
      MACIBM_startwind(0, "MACIBM_handleclick, close the window");
    SYS_sleep_ms(1);
  };
  MACIBM_about();
  EXPECT_FALSE(gave_up_);
  EXPECT_EQ(version_str_found, 0);
  EXPECT_TRUE(version_str_net.empty());
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(About, NoNetworkFailsQuietly) {
  net_version_server = "no-such-host.invalid";
  run_about(20);
  EXPECT_EQ(mnw.top_win, 0) << "the screen stayed usable and closed normally";
  EXPECT_EQ(version_str_found, 0);
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(About, ACloseLeavesTheScreen) {
  // The window's close, SIGINT or SIGTERM: back to the screen it came from,
  // and the main loop then shuts down.
  mnw.top_win = 5;
  g_done      = 0;
  script      = [](int f) {
    if (f != 2) return;
    SysInput close;
    close.kind = SYS_IN_CLOSE;
    SYS_inject_input(close);
  };
  frame_ = 0;
  MACIBM_about();
  EXPECT_EQ(frame_, 3);
  EXPECT_EQ(mnw.top_win, 5);
  EXPECT_EQ(g_done, 1);
  g_done = 0;
}

TEST_F(About, ButtonOpensTheWebPage) {
  net_version_server = "no-such-host.invalid";
  SYS_test_record_urls(true);
  script = [](int f) {
    if (f == 2) click_at(mnw.win_dx / 2.0f, 17.0f);
    if (f == 5) MACIBM_startwind(0, "MACIBM_handleclick, close the window");
  };
  MACIBM_about();
  ASSERT_EQ(SYS_test_opened_urls().size(), 1u);
  EXPECT_EQ(SYS_test_opened_urls()[0], net_web_page);
}
