// test_plugin_binding.cpp -- the host's binding of the plug-in manager and
// its ten hooks, against fake managers (tests/plugins/fake_manager.cpp)
// copied in as "Resources/plugins/VREK.so" of a fresh folder: a missing
// library or entry point gives the neutral answers silently, a wrong
// revision its line and warning, the widget library loads after the
// manager and goes after it, the path guard, and what each hook passes,
// withholds and changes. The binding is once a process, and the data
// reference suites keep the real manager bound for theirs:
// ctest: one process per test

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../plugins/fake_manager.h"
#include "core/hl_types.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginGlue.h"
#include "pluginhost/TolvPluginSeams.h"
#include "shell/MENUS.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

std::string Fixtures() { return std::string(KAVREL_BINARY_DIR) + "/plugin_fixtures/"; }

// The fourteen entry points, each with the fake's entry it notes (0: none).
struct EntryCase {
  const char* name;
  int         entry;
};
const EntryCase kEntries[] = {
    {"VREKInitializePlugins", FAKE_INIT},      {"VREKShutdownPlugins", FAKE_SHUTDOWN},
    {"VREKDoDrawingHook", FAKE_DRAWING},       {"VREKMouseClickHook", FAKE_MOUSE},
    {"VREKKeyPressHook", FAKE_KEY},            {"VREKEventHook", FAKE_EVENT},
    {"VREKCameraHook", FAKE_CAMERA},           {"VREKRegisterDataAccessor", 0},
    {"VREKUnregisterDataAccessor", 0},         {"VREKMenuHook", FAKE_MENU},
    {"VREKCheckMenuHook", FAKE_CHECK},         {"VREKMenuItemEnabled", FAKE_ENABLED},
    {"VREKGetNumberPlanesToHandle", FAKE_PLANES}, {"VREKUpdatePlaneNameAndPath", FAKE_PLANE_NAME},
};

class PluginBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    test_reset_records();
    mnw.menu_up = -1;
    // The fakes are loaded by their own path, not replaced by the build's
    // manager as the other tests' starts are.
    SYS_test_set_library_override(nullptr, nullptr);
    unsetenv("KAVREL_FAKE_REVISION");
    unsetenv("KAVREL_FAKE_ORDER");
  }
  void TearDown() override {
    TolvPShutdownPlugins();
    SYS_test_set_library_override("VREK.so", (Fixtures() + "VREK.so").c_str());
    unsetenv("KAVREL_FAKE_REVISION");
    unsetenv("KAVREL_FAKE_ORDER");
  }
  // Puts plugin_fixtures/<lib> in as the manager (and the dummy widget
  // library beside it) and starts the binding on the folder.
  FakeManagerState* start(const std::string& lib, bool widgets = false) {
    dir_.write("Resources/plugins/.keep", "");
    std::filesystem::copy_file(Fixtures() + lib, dir_.file("Resources/plugins/VREK.so"),
                               std::filesystem::copy_options::overwrite_existing);
    if (widgets)
      std::filesystem::copy_file(Fixtures() + "fake_widgets.so", dir_.file("Resources/plugins/TolvWidgets.so"),
                                 std::filesystem::copy_options::overwrite_existing);
    TolvPInitializePlugins(dir_.path().c_str());
    void* h = dlopen(dir_.file("Resources/plugins/VREK.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return nullptr;
    auto fn = reinterpret_cast<FakeManager_f>(dlsym(h, "FakeManager"));
    FakeManagerState* s = fn ? fn() : nullptr;
    dlclose(h);
    return s;
  }
  static bool TableIsZero() {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(TolvP_test_hooks());
    for (size_t i = 0; i < sizeof(VREKHooks); i++)
      if (p[i]) return false;
    return true;
  }
  static bool Called(const FakeManagerState* s, int entry) {
    for (int i = 0; i < s->count; i++)
      if (s->calls[i] == entry) return true;
    return false;
  }
  // Every hook's answer without a manager (or with the entry point missing).
  static void ExpectNeutralAnswers() {
    float v[7] = {1, 2, 3, 4, 5, 6, 7};
    int   state = -1;
    char  name[500] = "a.acf", path[500] = "b/a.acf";
    for (int code = 1; code <= 20; code++) EXPECT_EQ(TolvPDoDrawingHook(code), 1) << code;
    EXPECT_EQ(TolvPKeyPressHook(256, 'A', 0), 1);
    EXPECT_EQ(TolvPMouseClickHook(10, 10, 1), 1);
    EXPECT_EQ(TolvPCameraHook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
    EXPECT_EQ(TolvPHandleMenu(-122002), 1);
    EXPECT_EQ(TolvPCheckMenu(1220, 0, &state), 1);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(TolvPMenuItemEnabled(1220, 0), 1);
    EXPECT_EQ(TolvPGetNumberPlanesToHandle(5, 0), 5);
    TolvPUpdatePlaneNameAndPath(1, name, path);
    EXPECT_STREQ(name, "a.acf");
    EXPECT_STREQ(path, "b/a.acf");
    TolvPEventHook(0, 1.0f, 0.0f, 0, 0);
  }
  TestTempDir dir_;
};

TEST_F(PluginBinding, NoManagerIsSilentAndEveryHookNeutral) {
  plg.disable_draw_cockpit_object = plg.disable_twosided_fuselage = 1;
  LogCapture log;
  TolvPInitializePlugins(dir_.path().c_str());
  EXPECT_FALSE(TolvP_test_manager_bound());
  EXPECT_TRUE(TableIsZero());
  ExpectNeutralAnswers();
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(test_alerts().empty());
  // The overrides are off and the build string is "Mmm dd yyyy hh:mm:ss",
  // manager or not.
  EXPECT_EQ(plg.disable_draw_cockpit_object, 0);
  EXPECT_EQ(plg.disable_twosided_fuselage, 0);
  const std::string b = gBuildInfoStringSim;
  ASSERT_EQ(b.size(), 20u) << b;
  EXPECT_TRUE(std::isupper((unsigned char)b[0]) && std::islower((unsigned char)b[1])) << b;
  EXPECT_EQ(b[3], ' ');
  EXPECT_EQ(b[11], ' ');
  EXPECT_EQ(b[14], ':');
  EXPECT_EQ(b[17], ':');
}

TEST_F(PluginBinding, ManagerWithoutItsStartLeavesTheTableZeroAndRegistersNothing) {
  LogCapture log;
  FakeManagerState* s = start("fake_without_VREKInitializePlugins.so");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(TableIsZero());
  EXPECT_EQ(s->registered, 0);
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(test_alerts().empty());
}

// Each entry point missing in turn: its hook answers neutrally, the others
// still reach the manager, nothing is logged or shown.
TEST_F(PluginBinding, EachMissingEntryGivesItsNeutralAnswerOnly) {
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.name);
    if (c.entry == FAKE_INIT) continue;  // the case above
    LogCapture log;
    FakeManagerState* s = start(std::string("fake_without_") + c.name + ".so");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(TableIsZero());
    s->answer = 0;
    s->planes = 2;
    float v[7] = {};
    int   state = -1;
    char  name[500] = "a.acf", path[500] = "p";
    const int draw  = TolvPDoDrawingHook(1);
    const int mouse = TolvPMouseClickHook(10, 10, 0);
    const int key   = TolvPKeyPressHook(256, 'A', 0);
    TolvPEventHook(0, 0.0f, 0.0f, 0, 0);
    const int cam     = TolvPCameraHook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    const int menu_h  = TolvPHandleMenu(-122002);
    const int check   = TolvPCheckMenu(1220, 0, &state);
    const int enabled = TolvPMenuItemEnabled(1220, 0);
    const int planes  = TolvPGetNumberPlanesToHandle(5, 0);
    TolvPUpdatePlaneNameAndPath(1, name, path);
    const std::string n = c.name;
    EXPECT_EQ(draw, n == "VREKDoDrawingHook" ? 1 : 0);
    EXPECT_EQ(mouse, n == "VREKMouseClickHook" ? 1 : 0);
    EXPECT_EQ(key, n == "VREKKeyPressHook" ? 1 : 0);
    EXPECT_EQ(cam, n == "VREKCameraHook" ? 1 : 0);
    EXPECT_EQ(menu_h, n == "VREKMenuHook" ? 1 : 0);
    EXPECT_EQ(check, n == "VREKCheckMenuHook" ? 1 : 0);
    EXPECT_EQ(enabled, n == "VREKMenuItemEnabled" ? 1 : 0);
    EXPECT_EQ(planes, n == "VREKGetNumberPlanesToHandle" ? 5 : 2);
    EXPECT_STREQ(name, n == "VREKUpdatePlaneNameAndPath" ? "a.acf" : "fake.acf");
    if (c.entry) EXPECT_FALSE(Called(s, c.entry));
    EXPECT_EQ(Called(s, FAKE_EVENT), n != "VREKEventHook");
    EXPECT_EQ(s->registered > 0, n != "VREKRegisterDataAccessor");
    TolvPShutdownPlugins();
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(test_alerts().empty());
  }
}

// Revision 3 is silent; 2 and 4 log their line and warn, and the run goes
// on with the manager bound.
TEST_F(PluginBinding, RevisionOtherThanThreeLogsAndWarns) {
  struct Case {
    const char* revision;
    const char* line;
    const char* warning;
  } cases[] = {
      {"3", "", ""},
      {"2", "Expected DLL revision 3 but got 2\r\n",
       "Warning: the installed plugin DLLs are too old for this version of Tolvik."},
      {"4", "Expected DLL revision 3 but got 4\r\n",
       "Warning: the installed plugin DLLs are too new for this version of Tolvik."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revision);
    test_alerts().clear();
    setenv("KAVREL_FAKE_REVISION", c.revision, 1);
    LogCapture log;
    FakeManagerState* s = start("fake_manager.so");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.text(), c.line);
    if (*c.warning) {
      ASSERT_EQ(test_alerts().size(), 1u);
      const AlertRecord& a = test_alerts()[0];
      EXPECT_EQ(a.l1, c.warning);
      EXPECT_EQ(a.l2, "");
      EXPECT_EQ(a.l3, "");
      EXPECT_EQ(a.l4, "Make sure you use the VREK.DLL and TolvWidget.DLL files that shipped with Tolvik.");
      EXPECT_EQ(a.kind, ALERT_INFORM2);
      EXPECT_EQ(a.return_screen, 0);
      EXPECT_STREQ(a.file, "TolvPluginGlue");
    } else {
      EXPECT_TRUE(test_alerts().empty());
    }
    // Bound and started: the table is the one handed over, and the hooks
    // reach the manager.
    EXPECT_EQ(s->hooks, TolvP_test_hooks());
    s->answer = 0;
    EXPECT_EQ(TolvPDoDrawingHook(13), 0);
    EXPECT_EQ(s->last[0], 13);
    EXPECT_EQ(TolvP_test_hooks()->structSize, 416);
    TolvPShutdownPlugins();
  }
}

TEST_F(PluginBinding, WidgetLibraryLoadsAfterTheManagerAndGoesAfterIt) {
  const std::string order = dir_.file("order.txt");
  setenv("KAVREL_FAKE_ORDER", order.c_str(), 1);
  FakeManagerState* s = start("fake_manager.so", true);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(TolvP_test_widgets_bound());
  TolvPShutdownPlugins();
  EXPECT_EQ(test_read_file(order), "MWmw");
}

// The guarded copy of the library paths: the folder and
// "Resources/plugins/VREK.so" (25 characters) must stay below 500, and with
// a manager there the folder and "Resources/plugins/TolvWidgets.so" (32)
// too.
TEST_F(PluginBinding, LibraryPathsOfFiveHundredCharactersAreFatal) {
  auto folder_of = [](size_t n) { return "/" + std::string(n - 2, 'f') + "/"; };
  EXPECT_EQ(expect_fatal_alert([&] { TolvPInitializePlugins(folder_of(475).c_str()); }).l1, "String too long!");
  EXPECT_EQ(expect_fatal_alert([&] { TolvPInitializePlugins(folder_of(500).c_str()); }).l1, "String too long!");
  // 474 characters: the manager's path fits (and there is none).
  TolvPInitializePlugins(folder_of(474).c_str());
  EXPECT_FALSE(TolvP_test_manager_bound());

  // A real folder of 468 characters holding a manager: bound, then the
  // widget path (500 characters) is fatal.
  std::string deep = dir_.path();
  while (deep.size() < 468) {
    const size_t left  = 468 - deep.size();
    size_t       chunk = std::min<size_t>(200, left - 1);
    if (left - chunk - 1 == 1) chunk--;  // never one character short of a folder
    deep += std::string(chunk, 'd') + "/";
  }
  ASSERT_EQ(deep.size(), 468u);
  std::filesystem::create_directories(deep + "Resources/plugins");
  std::filesystem::copy_file(Fixtures() + "fake_manager.so", deep + "Resources/plugins/VREK.so");
  EXPECT_EQ(expect_fatal_alert([&] { TolvPInitializePlugins(deep.c_str()); }).l1, "String too long!");
  EXPECT_TRUE(TolvP_test_manager_bound());
}

// ---------------------------------------------------------------------------
// The hooks' own work, with the fake manager bound
// ---------------------------------------------------------------------------

class PluginHooks : public PluginBinding {
 protected:
  void SetUp() override {
    PluginBinding::SetUp();
    s_ = start("fake_manager.so");
    ASSERT_NE(s_, nullptr);
    s_->count = 0;
  }
  FakeManagerState* s_ = nullptr;
};

// A screen up keeps the drawing, key and mouse hooks from the manager; the
// event hook still reaches it.
TEST_F(PluginHooks, ScreenUpWithholdsDrawingKeysAndClicks) {
  s_->answer = 0;
  mnw.top_win = 5;
  EXPECT_EQ(TolvPDoDrawingHook(1), 1);
  EXPECT_EQ(TolvPKeyPressHook(256, 'A', 0), 1);
  EXPECT_EQ(TolvPMouseClickHook(100, 100, 1), 1);
  TolvPEventHook(1, 0.0f, 0.0f, 0, 0);
  ASSERT_EQ(s_->count, 1);
  EXPECT_EQ(s_->calls[0], FAKE_EVENT);
  mnw.top_win = 0;
  EXPECT_EQ(TolvPKeyPressHook(257, 'B', 7), 0);
  EXPECT_EQ(s_->last[0], 257);
  EXPECT_EQ(s_->last[1], 'B');
  EXPECT_EQ(s_->last[2], 7);
}

// The menu-bar strip above extra_ty + 750 and the hold on the mouse.
TEST_F(PluginHooks, MenuBarStripAndTheHeldMouse) {
  mnw.extra_ty = 10.6f;  // the line at 760.6: cut to 760 when passed on
  struct Step {
    int  y, down, answer;
    bool reaches;
    int  y_passed, result, has_mouse_after;
  } steps[] = {
      {761, 1, 0, false, 0, 1, 0},    // press over the bar, mouse not held: the simulator's
      {700, 1, 0, true, 700, 0, 1},   // press consumed below it: held
      {765, 0, 0, true, 760, 0, 0},   // release over the bar reaches it at the line
      {700, 1, 1, true, 700, 1, 0},   // press the manager leaves: not held
      {700, 1, 0, true, 700, 0, 1},   // consumed again
      {700, 0, 0, true, 700, 0, 0},   // any release that reaches it lets go
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.y * 10 + st.down);
    s_->answer = st.answer;
    s_->count  = 0;
    EXPECT_EQ(TolvPMouseClickHook(50, st.y, st.down), st.result);
    EXPECT_EQ(s_->count, st.reaches ? 1 : 0);
    if (st.reaches) EXPECT_EQ(s_->last[1], st.y_passed);
    EXPECT_EQ(TolvP_test_has_mouse(), st.has_mouse_after);
  }
}

// An open pull-down menu whose named items span x 100-300, y 400-700 keeps
// its box (edges included) for the simulator.
TEST_F(PluginHooks, OpenPullDownMenuKeepsItsBox) {
  MACIBM_clear_menus(1);
  menu[7].item.resize(3);
  menu[7].item[0] = {"First", 1, 0, 100, 600, 250, 700};
  menu[7].item[1] = {"", 2, 0, 0, 0, 900, 900};  // unnamed: not in the box
  menu[7].item[2] = {"Second", 3, 0, 120, 400, 300, 600};
  mnw.menu_up = 7;
  s_->answer  = 0;
  struct Case {
    int  x, y;
    bool reaches;
  } cases[] = {{300, 400, false}, {100, 700, false}, {301, 400, true}, {200, 399, true}, {200, 701, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    TolvP_test_set_has_mouse(1);
    s_->count = 0;
    EXPECT_EQ(TolvPMouseClickHook(c.x, c.y, 1), c.reaches ? 0 : 1);
    EXPECT_EQ(s_->count, c.reaches ? 1 : 0);
    EXPECT_EQ(TolvP_test_has_mouse(), 1) << "a press inside the box leaves the hold; a consumed one holds";
  }
  mnw.menu_up = -1;
}

TEST_F(PluginHooks, CameraTakenZerosTheCockpitAnglesAndLeftKeepsThem) {
  float v[7] = {1, 2, 3, 4, 5, 6, 1};
  ren.cockpit_the = 10.0f;
  ren.cockpit_psi = 20.0f;
  s_->answer = 1;
  EXPECT_EQ(TolvPCameraHook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_EQ(ren.cockpit_the, 10.0f);
  s_->answer = 0;
  EXPECT_EQ(TolvPCameraHook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 0);
  EXPECT_EQ(ren.cockpit_the, 0.0f);
  EXPECT_EQ(ren.cockpit_psi, 0.0f);
  EXPECT_EQ(v[0], 123.0f);
  EXPECT_EQ(v[6], 2.5f);
}

// The count the manager leaves to the simulator never leaves 0..count:
// every caller indexes the aircraft records with it.
TEST_F(PluginHooks, AircraftCountStaysWithinTheSlotsInUse) {
  struct Case {
    int count, answer, expected;
  } cases[] = {{5, 3, 3}, {5, 5, 5}, {5, 12, 5}, {5, -3, 0}, {1, 0, 0}, {0, 4, 0}};
  for (const Case& c : cases) {
    s_->planes = c.answer;
    EXPECT_EQ(TolvPGetNumberPlanesToHandle(c.count, 0), c.expected) << c.count << " " << c.answer;
  }
}

TEST_F(PluginHooks, MenuHooksPassTheManagersAnswers) {
  s_->answer = 0;
  int state  = -1;
  EXPECT_EQ(TolvPHandleMenu(-122007), 0);
  EXPECT_EQ(s_->last[0], -122007);
  EXPECT_EQ(TolvPCheckMenu(1220, 5, &state), 0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(TolvPMenuItemEnabled(1220, 5), 0);
}

}  // namespace
