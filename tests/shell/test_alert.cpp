// The alert: the message box before OpenGL and inside another alert, the
// drawn alert on screen 996 accepted by its button or Return, the language
// choice, and the fatal end with its record in "Error.out" (in child
// processes, which it ends). The progress screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/log_repeat.h"
#include "platform/sys_input.h"
#include "core/hl_alert.h"
#include "platform/sys_test_seams.h"
#include "support/log_capture.h"
#include "widget_test_support.h"

// Runs in a folder of its own (the alert writes "Error.out" there).
class InFolder {
public:
  explicit InFolder(const std::string& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) old_ = buf;
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
  }
  ~InFolder() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

private:
  std::string old_;
};

// A folder shared by a death test and its child: the parent makes it and
// names it in the environment, the child (which runs the test body again)
// finds it there.
static std::string shared_folder(std::optional<TestTempDir>& holder) {
  if (const char* d = getenv("KAVREL_ALERT_TEST_DIR")) return d;
  holder.emplace();
  setenv("KAVREL_ALERT_TEST_DIR", holder->path().c_str(), 1);
  return holder->path();
}

// ---------------------------------------------------------------------------
// Message box
// ---------------------------------------------------------------------------

TEST(Alert, InformingAlertBeforeTheContextIsAMessageBoxThatReturns) {
  TestTempDir dir;
  InFolder    in(dir.path());
  RealAlerts  real;
  LOG_repeat_reset();  // an alert met before is only counted
  g_OGL_inited = 0;
  for (int kind : {ALERT_INFORM, ALERT_INFORM2}) {
    CapturedOutput    capture(CapturedOutput::STDERR);
    __MACIBM_alert(0, "one", "two", "three", "four", kind, "TEST", 7);
    const std::string err = capture.text();
    EXPECT_NE(err.find("Kavrel Message"), std::string::npos) << err;
    EXPECT_NE(err.find("one\n\ntwo\n\nthree\n\nfour"), std::string::npos) << "a blank line between lines";
  }
  // Both went to the error log; kinds 1 and 2 alike.
  const std::string block = "Kavrel Message:\r\none\r\ntwo\r\nthree\r\nfour\r\n";
  EXPECT_EQ(test_read_file(dir.file("Error.out")), block + block);
}

// An informing alert raised every frame with no one to answer it (a fault
// met each frame): its lines once per aircraft load, then one count a
// minute; the aircraft load writes what is still counted and starts afresh.
// 50 frames a second on a fake clock (mnw.real_time) for 150 s.
TEST(Alert, AnAlertRaisedEveryFrameIsWrittenOnceThenCountedEachMinute) {
  TestTempDir dir;
  InFolder    in(dir.path());
  RealAlerts  real;
  LOG_repeat_reset();
  g_OGL_inited = 0;
  LogCapture  log;  // the open error log
  const float kept_time = mnw.real_time;
  std::string err;
  {
    CapturedOutput capture(CapturedOutput::STDERR);
    for (int k = 0; k < 7500; k++) {
      mnw.real_time = k / 50.0f;
      __MACIBM_alert(0, "Out of fuel", "", "", "", ALERT_INFORM, "TEST", 11);
    }
    LOG_repeat_reset();  // as an aircraft load does
    __MACIBM_alert(0, "Out of fuel", "", "", "", ALERT_INFORM, "TEST", 11);
    err = capture.text();
  }
  mnw.real_time = kept_time;
  const std::string logged = log.text();
  const std::string block = "Kavrel Message:\r\nOut of fuel\r\n\r\n\r\n\r\n";
  // Frame 0 writes; frames 1..3000 count up to t = 60 s, 3001..6000 to
  // 120 s; 6001..7499 (1499 frames, 29.98 s) are written at the load.
  EXPECT_EQ(logged, block + "Out of fuel: 3000 more times in the last 60 s\r\n" +
                        "Out of fuel: 3000 more times in the last 60 s\r\n" +
                        "Out of fuel: 1499 more times in the last 30 s\r\n" + block);
  // The standard error has the message twice (once per load), not 7501 times.
  size_t n = 0;
  for (size_t at = err.find("Out of fuel"); at != std::string::npos; at = err.find("Out of fuel", at + 1)) n++;
  EXPECT_EQ(n, 2u) << err.substr(0, 500);
}

TEST(AlertDeath, FatalAlertWritesItsRecordAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<TestTempDir> holder;
  const std::string          dir = shared_folder(holder);
  EXPECT_EXIT(
      {
        InFolder   in(dir);
        RealAlerts real;
        g_OGL_inited = 0;
        __MACIBM_alert(0, "Sound init failure!", "line two", "", "line four", ALERT_FATAL, "hl_mnw", 3489);
      },
      ::testing::ExitedWithCode(1), "Kavrel Message");
  EXPECT_EQ(test_read_file(dir + "Error.out"),
            "file: hl_mnw, line: 3489\r\nSound init failure!\r\nline two\r\n\r\nline four\r\n");
  unsetenv("KAVREL_ALERT_TEST_DIR");
}

// ---------------------------------------------------------------------------
// Drawn alert
// ---------------------------------------------------------------------------

// The alert's window is 400 x 220 at (312, 274) on a 1024 x 768 display.
static SysInput at_alert(int kind, float x, float y) {
  SysInput in;
  in.kind = kind;
  in.x    = (int)(312 + x);
  in.y    = (int)(768 - (274 + y));
  return in;
}

class DrawnAlert : public WidgetRun {
protected:
  void SetUp() override {
    WidgetRun::SetUp();
    g_OGL_inited   = 1;
    stl.text[602]  = "OK";
    stl.text[600]  = "Message";
  }
  void TearDown() override {
    g_OGL_inited = 0;
    WidgetRun::TearDown();
  }
  // Input given to the alert's frames one step a frame: step k is injected at
  // the end of the alert's k-th frame.
  void script(std::vector<std::vector<SysInput>> steps) {
    steps_ = std::move(steps);
    frame_ = 0;
    widget_screen() = [this] {
      if (mnw.top_win == 996) seen_title_ = stl.win_name;
      if (frame_ < steps_.size())
        for (const SysInput& in : steps_[frame_]) SYS_inject_input(in);
      // An alert that never closes would hang the test: Return ends it.
      if (++frame_ > 200) {
        ADD_FAILURE() << "the alert did not close";
        return_hit = 1;
      }
    };
  }
  std::vector<std::vector<SysInput>> steps_;
  size_t                             frame_ = 0;
  std::string                        seen_title_;
  RealAlerts                         real_;
};

TEST_F(DrawnAlert, ButtonAcceptsAndTheScreenAndPointerComeBack) {
  // "OK" is 8 + 6 = 14 units wide: the button spans 200 -/+ 17.5.
  mnw.mx = 40, mnw.my = 30;
  script({{at_alert(SYS_IN_BUTTONDOWN, 182, 18)},  // just outside
          {at_alert(SYS_IN_BUTTONUP, 182, 18)},
          {at_alert(SYS_IN_BUTTONDOWN, 217, 28)},
          {at_alert(SYS_IN_BUTTONUP, 217, 28)}});
  __MACIBM_alert(5, "Could not find the aircraft", "", "", "", ALERT_INFORM, "TEST", 1);
  EXPECT_EQ(mnw.top_win, 5);
  EXPECT_EQ(seen_title_, "Message");
  EXPECT_GE(frame_, 3u) << "it ran frames until the click on the button";
  EXPECT_EQ(mnw.mx, 40.0f);
  EXPECT_EQ(mnw.my, 30.0f);

  // The alert is closed: a second one (kind 2) opens and takes Return.
  SysInput ret;
  ret.kind = SYS_IN_KEYDOWN;
  ret.vk   = VK_RETURN;
  script({{ret}});
  __MACIBM_alert(0, "Second", "", "", "", ALERT_INFORM2, "TEST", 2);
  EXPECT_EQ(mnw.top_win, 0);
}

TEST_F(DrawnAlert, LanguageChoiceSetsTheLanguageAndReturnsToTheFirstScreen) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  set_resource_paths(app.path().c_str());
  // Radio items at x 400 / 2 - 25 = 175, y 180 - 20 i; "French" is item 1.
  mnw.lang = 0;
  script({{at_alert(SYS_IN_BUTTONDOWN, 175, 164)},
          {at_alert(SYS_IN_BUTTONUP, 175, 164)},
          {at_alert(SYS_IN_BUTTONDOWN, 200, 18)},
          {at_alert(SYS_IN_BUTTONUP, 200, 18)}});
  __MACIBM_alert(-1, "", "", "", "", ALERT_LANGUAGE, "hl_mnw", 3462);
  EXPECT_EQ(mnw.lang, 1);
  EXPECT_EQ(seen_title_, "Language:");
  EXPECT_EQ(mnw.top_win, -1);
  widget_screen() = nullptr;
  frame();
  EXPECT_EQ(mnw.top_win, 0) << "the first frame turns the start-up screen into flying";
}

TEST_F(DrawnAlert, NoOneToAnswerOrACloseEndsTheAlert) {
  // Headless no one can click: the alert does not wait (a message to stderr,
  // the language choice keeps its default). A close (the window's, SIGINT,
  // SIGTERM) during a drawn alert counts as accepting it.
  struct Case {
    int         kind;
    bool        headless;
    const char* note;
  } cases[] = {
      {ALERT_INFORM, true, "headless message"},   {ALERT_LANGUAGE, true, "headless language"},
      {ALERT_INFORM2, false, "closed message"},   {ALERT_LANGUAGE, false, "closed language"},
  };
  TestTempDir dir;
  InFolder    in(dir.path());
  LOG_repeat_reset();  // an alert met before is only counted
  for (const Case& c : cases) {
    SYS_test_script_user(!c.headless);
    SysInput close;
    close.kind = SYS_IN_CLOSE;
    if (c.headless) script({});
    else script({{close}});
    mnw.top_win = 0;
    mnw.lang    = 0;
    g_done      = 0;
    CapturedOutput    capture(CapturedOutput::STDERR);
    __MACIBM_alert(5, "Could not find the aircraft", "", "", "", c.kind, "TEST", 1);
    const std::string err = capture.text();
    SYS_test_script_user(true);
    EXPECT_EQ(mnw.lang, 0) << c.note;
    if (c.headless) {
      EXPECT_EQ(frame_, 0u) << c.note << ": no frame waited";
      EXPECT_NE(err.find(c.kind == ALERT_LANGUAGE ? "keeping English" : "Could not find the aircraft"),
                std::string::npos)
          << c.note << "\n" << err;
      EXPECT_EQ(g_done, 0) << c.note;
    } else {
      EXPECT_EQ(frame_, 2u) << c.note << ": the frame after the close ended it";
      EXPECT_EQ(mnw.top_win, 5) << c.note;
      EXPECT_EQ(g_done, 1) << c.note << ": the main loop ends next";
    }
  }
  g_done = 0;
}

TEST(AlertDeath, FatalAlertWhileFlyingShowsThenEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<TestTempDir> holder;
  const std::string          dir = shared_folder(holder);
  EXPECT_EXIT(
      {
        InFolder        in(dir);
        RealAlerts      real;
        OffscreenWindow win;
        ready_for_drawn_alert();
        __MACIBM_alert(0, "Bad BTN_frame0 call!", "", "", "", ALERT_FATAL, "HL_BTN", 80);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(test_read_file(dir + "Error.out"), "file: HL_BTN, line: 80\r\nBad BTN_frame0 call!\r\n\r\n\r\n\r\n");
  unsetenv("KAVREL_ALERT_TEST_DIR");
}

TEST(AlertDeath, FatalAlertRaisedInsideAnAlertEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<TestTempDir> holder;
  const std::string          dir = shared_folder(holder);
  EXPECT_EXIT(
      {
        InFolder        in(dir);
        RealAlerts      real;
        OffscreenWindow win;
        OGL_probe_capabilities();
        set_pix_specs(0);
        mnw.top_win  = 5;
        g_OGL_inited = 1;
        // A widget of the alert's frame finds a fault.
        EVENT_test_set_before_swap([] {
          __MACIBM_alert(0, "Inner", "from a widget", "", "", ALERT_FATAL, "HL_BTN", 1490);
        });
        __MACIBM_alert(0, "Outer", "", "", "", ALERT_INFORM, "TEST", 1);
      },
      ::testing::ExitedWithCode(1), "Inner");
  EXPECT_EQ(test_read_file(dir + "Error.out"), "file: HL_BTN, line: 1490\r\nInner\r\nfrom a widget\r\n\r\n\r\n");
  unsetenv("KAVREL_ALERT_TEST_DIR");
}

TEST_F(DrawnAlert, InformingAlertsInsideAnAlertAreLoggedNotShown) {
  // A screenshot or a print that fails while an alert is up: the informing
  // alert goes to the error log, and the open alert goes on to its answer.
  TestTempDir dir;
  InFolder    in(dir.path());
  SysInput    ret;
  ret.kind = SYS_IN_KEYDOWN;
  ret.vk   = VK_RETURN;
  int frames = 0;
  widget_screen() = [&] {
    if (mnw.top_win != 996 || ++frames > 1) return;
    __MACIBM_alert(0, "I could not save the screenshot!", "", "", "", ALERT_INFORM, "HL_GRAPH", 1);
    __MACIBM_alert(0, "I could not start the print job!", "", "", "", ALERT_INFORM2, "HL_GRAPH", 2);
    SYS_inject_input(ret);
  };
  __MACIBM_alert(5, "Outer", "", "", "", ALERT_INFORM, "TEST", 1);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(mnw.top_win, 5) << "the outer alert was answered";
  const std::string log = test_read_file(dir.file("Error.out"));
  EXPECT_NE(log.find("I could not save the screenshot!\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("I could not start the print job!\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("file: "), std::string::npos) << "no fatal record";
}

// ---------------------------------------------------------------------------
// Progress screen
// ---------------------------------------------------------------------------

static std::vector<std::string>& shown_steps() {
  static std::vector<std::string> v;
  return v;
}

TEST_F(DrawnAlert, ProgressScreenDrawsOnlyWhileAScreenMayShowIt) {
  shown_steps().clear();
  ALERT_test_set_showinit_hook([](const std::string& m) { shown_steps().push_back(m); });
  CapturedOutput capture;
  plot_init_lights = 1;
  MACIBM_showinit("Will init gen.");
  plot_init_lights = 0;  // the world was drawn: no progress over the flying view
  MACIBM_showinit("Loading bitmap x.");
  plot_init_lights = 1;
  g_OGL_inited     = 0;  // no context yet
  MACIBM_showinit("Will init sound.");
  g_OGL_inited = 1;
  const std::string out = capture.text();
  ALERT_test_set_showinit_hook(nullptr);
  EXPECT_EQ(shown_steps(), std::vector<std::string>{"Will init gen."});
  EXPECT_EQ(out, "Will init gen.\nLoading bitmap x.\nWill init sound.\n") << "every line goes to the output";
  EXPECT_EQ(MACIBM_showinit_last(), "Will init sound.");
}
