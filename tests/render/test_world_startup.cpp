// The world start-up inside the whole program's start-up, on an offscreen
// window in a fresh copy of the app folder with the scenery kit: every
// built-in image in its slot and every airport object loaded; and the fatal
// end when one image or object is missing (in child processes).
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "render/3_init.h"
#include "render/hl_world_tex_table.h"
#include "scenery/IO_OBJ.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"
#include "shell/shell_test_support.h"

namespace {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

GLint startup_tex_int(GLuint name, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

}  // namespace

// The program's window and context go with the test, so that the tests run
// after it in the same process open their own. The run's shut-down forgets
// the window's handle but leaves the window open (a program keeps it until
// the process ends), so the video system's shut-down closes whichever
// window is open, whether or not the run got as far as its shut-down.
struct CloseProgramWindow {
  ~CloseProgramWindow() {
    SYS_unregister_window_class();
    SYS_video_shutdown();
    SYS_test_reset_input();
    mnw.window   = nullptr;
    g_OGL_inited = 0;
  }
};

TEST(WorldStartup, KitFillsEveryBuiltInSlotAndObject) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  CloseProgramWindow closer;
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  SYS_test_record_paths(true);
  const std::string out = test_quiet_start();
  const std::vector<std::string> opened = SYS_test_recorded_paths();
  SYS_test_record_paths(false);

  // Rows: path, format, mipmaps, wrapping, anisotropy.
  const std::set<int> clamped = {127, 307, 308, 309, 310, 323, 337};
  GLfloat             aniso   = 0;
  for (const wtex_row& r : WTEX_TABLE) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(tman.get_path(r.slot), r.path);
    EXPECT_EQ(tman.ref_dat[r.slot].tex_mode, (r.flags & 1) ? GL_RGBA : GL_RGB);
    EXPECT_EQ(startup_tex_int(r.slot, GL_TEXTURE_MIN_FILTER), (r.flags & 4) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    EXPECT_EQ(startup_tex_int(r.slot, GL_TEXTURE_WRAP_S), clamped.count(r.slot) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
    EXPECT_EQ(aniso, r.slot <= 241 || stg.ani_filter ? ren.max_iso : 1.0f);
  }
  EXPECT_EQ(tman.get_path(240), "un-inited");
  // The user's aircraft, loaded after the world, brings the propeller disc (it has none of its
  // own) and puts the built-in flames back into 307 to 310.
  EXPECT_EQ(tman.get_path(319), "world:overlays:prop_disc.png");

  // The kit's images opened in table order.
  std::vector<std::string> images;
  for (const std::string& p : opened)
    for (const char* folder : {"Resources/bitmaps/runways/", "Resources/bitmaps/world/", "Resources/bitmaps/terrain/water/"})
      if (p.find(folder) != std::string::npos && (images.empty() || images.back() != p)) images.push_back(p);
  const std::vector<std::string> aircraft_images = {"world/overlays/prop_disc.png", "world/fire/flame_burner_fast.png",
                                                    "world/fire/flame_burner_slow.png", "world/fire/flame_rocket_liq.png",
                                                    "world/fire/flame_rocket_sol.png"};
  ASSERT_EQ(images.size(), WTEX_TABLE.size() + aircraft_images.size());
  for (size_t i = 0; i < aircraft_images.size(); i++)
    EXPECT_EQ(images[WTEX_TABLE.size() + i], app.path() + "Resources/bitmaps/" + aircraft_images[i]);
  images.resize(WTEX_TABLE.size());
  for (size_t i = 0; i < images.size(); i++) {
    std::string want = app.path() + "Resources/bitmaps/" + WTEX_TABLE[i].path;
    for (size_t k = app.path().size(); k < want.size(); k++)
      if (want[k] == ':') want[k] = '/';
    EXPECT_EQ(images[i], want) << "row " << i;
  }

  // The graphics step's 38 progress lines.
  const size_t from = out.find("Will init graphics world.\n"), to = out.find("Will build display lists.\n");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string step = out.substr(from, to - from);
  int               lines = 0;
  for (size_t at = 0; (at = step.find("\nLoading bitmap ", at)) != std::string::npos; at++) lines++;
  EXPECT_EQ(lines, 38) << step;
  EXPECT_NE(step.find("Will init graphics world.\nLoading bitmap runways:concrete:rway_dis3.png.\n"), std::string::npos);

  // The airport objects: the five landscape models first, then the rest.
  EXPECT_EQ(ren.M_beacon1, 0);
  EXPECT_EQ(ren.M_beacon2, 1);
  EXPECT_EQ(ren.M_beacon3, 2);
  EXPECT_EQ(ren.M_bouy, 3);
  EXPECT_EQ(ren.M_windsock_pole, 4);
  EXPECT_GE(ren.M_windsock_sock, 0);
  for (int k = 0; k < 3; k++) EXPECT_GE(ren.M_dis_remaining[k], 0);
  for (int r = 0; r < 36; r++)
    for (int c = 0; c < 8; c++) EXPECT_GE(ren.M_taxi_sign[r][c], 0) << r << "," << c;
  EXPECT_TRUE(test_alerts().empty());

  // The defaults stand where no main preferences exist yet.
  EXPECT_EQ(ren.FOV, 45.0f);
  EXPECT_STREQ(net.their_port_str[39], "49000");

  mnw.top_win = 0;
  MACIBM_event_proc();
  MACIBM_finishup(1);
}

// ---------------------------------------------------------------------------
// The fatal end, in a child process
// ---------------------------------------------------------------------------

namespace {

// Starts the program in a copy of the app folder without 'missing' (a path
// below the folder) and answers the drawn alert with Return. The copy is
// made by the parent and named to the child in the environment; the log
// the child leaves there is returned.
std::string start_without(const std::string& missing) {
  std::optional<AppFolder> app;
  std::string              dir;
  if (const char* d = getenv("KAVREL_WORLD_STARTUP_DIR")) {
    dir = d;
  } else {
    app.emplace();
    if (!app->ok()) {
      ADD_FAILURE() << "no app folder";
      return "";
    }
    dir = app->path();
    write_test_res_prefs(dir);
    std::filesystem::remove(dir + missing);
    setenv("KAVREL_WORLD_STARTUP_DIR", dir.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) != 0) std::exit(3);
        SYS_test_set_app_path(dir.c_str());
        RealAlerts real;
        SYS_test_script_user(true);
        // Return once the alert screen is drawn.
        EVENT_test_set_before_swap([] {
          if (mnw.top_win != 996) return;
          SysInput ret;
          ret.kind = SYS_IN_KEYDOWN;
          ret.vk   = VK_RETURN;
          SYS_inject_input(ret);
        });
        init_sim();
        std::exit(2);
      },
      ::testing::ExitedWithCode(1), "");
  unsetenv("KAVREL_WORLD_STARTUP_DIR");
  EXPECT_FALSE(std::filesystem::exists(dir + MAIN_FILE)) << "no preferences written";
  return test_read_file(dir + "Error.out");
}

}  // namespace

TEST(WorldStartupDeath, MissingImageEndsTheProgram) {
  const std::string log = start_without("Resources/bitmaps/runways/grav/rway_thr1.png");
  EXPECT_NE(log.find("file: texman, line: 934\r\n"
                     "Trying to load a texture that you do not have!\r\n"
                     "This smacks of a mis-installed copy of Tolvik!\r\n"
                     "Get a new download from https://kavrel.example/scenery. The missing file is:\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Resources:bitmaps:runways:grav:rway_thr1.png\r\n"), std::string::npos) << log;
}

TEST(WorldStartupDeath, MissingSignEndsTheProgram) {
  const std::string log =
      start_without("Resources/default scenery/Tolvik Library/airport/taxi_signs/09C_27C_hold.obj");
  EXPECT_NE(log.find("file: 3_init, line: 289\r\nCould not open object!\r\n\r\n\r\n"
                     "lib/airport/taxi_signs/09C_27C_hold.obj\r\n"),
            std::string::npos)
      << log;
}
