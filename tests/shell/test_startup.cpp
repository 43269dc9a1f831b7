// The start-up sequence and shut-down, run in this process on an offscreen
// window in a fresh copy of the app folder.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <vector>

#include <unistd.h>

#include "core/HL_THREAD.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_gl.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "shell/HL_GRAPH.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "core/hl_alert.h"
#include "devices/sound.h"
#include "flightmodel/wind.h"
#include "platform/sys_window.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"
#include "render/clouds.h"
#include "render/puffs.h"
#include "render/lightning-stars.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "shell_test_support.h"
#include "sim/sim_reset.h"

static const char* const RES_FILE = TEST_RES_PREFS_FILE;
static const char STARTUP_MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

static const std::vector<std::string> STEPS = {
    "Will init sound.",          "Will init speech.",         "Will init joy.",          "Will init plugins.",
    "Starting application.",     "Will init gen.",            "Will init graphics world.", "Will build display lists.",
    "Will read logbook.",        "Will load your plane.",     "Will read nav data.",
    "Will read fixes and airways.", "Will read airports and NAVAIDs.", "Will read custom airports.",
    "Will read scenery files.",  "Will set nav limits.",      "Will read other aircraft.", "Will init flight vars.",
};

// The lines in order, each on a line of its own.
static ::testing::AssertionResult lines_in_order(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& l : lines) {
    const size_t p = text.find(l + "\n", at);
    if (p == std::string::npos) return ::testing::AssertionFailure() << "missing or out of order: " << l << "\n" << text;
    at = p + l.size();
  }
  return ::testing::AssertionSuccess();
}

TEST(Startup, RunsEveryStepFliesAndSavesBothFiles) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 2)));

  // One custom scenery package and one default one beside the generated
  // demo area: the graphics step lists them in the log before the
  // navigation data is read.
  std::filesystem::create_directories(app.file("Custom Scenery/Test Pkg"));
  std::filesystem::create_directories(app.file("Resources/default scenery/Test World"));

  // Each step is also drawn on the progress screen: the start-up screen is
  // up and the world has not been drawn yet.
  static std::string drawn, log_at_nav;
  drawn.clear();
  log_at_nav.clear();
  static const std::string* error_out;
  const std::string         error_out_path = app.file("Error.out");
  error_out                                = &error_out_path;
  ALERT_test_set_showinit_hook([](const std::string& m) {
    drawn += m + "\n";
    if (m == "Will read nav data.") {
      xer.flush();
      log_at_nav = test_read_file(*error_out);
    }
  });
  const std::string out = test_quiet_start();
  ALERT_test_set_showinit_hook(nullptr);
  EXPECT_TRUE(lines_in_order(out, STEPS));
  EXPECT_TRUE(lines_in_order(drawn, STEPS));
  EXPECT_NE(log_at_nav.find("I found the following scenery packages (prioritized in this order):\r\n  0 " +
                            app.path() + "Custom Scenery/Test Pkg/\r\n  1 " + app.path() +
                            "Custom Scenery/Tolvik Default Demo Area/\r\n  2 " + app.path() +
                            "Custom Scenery/Tolvik ENV Sample/\r\n  3 " + app.path() +
                            "Resources/default scenery/Test World/\r\n  4 " + app.path() +
                            "Resources/default scenery/Tolvik Library/\r\n"),
            std::string::npos)
      << log_at_nav;
  EXPECT_EQ(scenery_packages.size(), 5u);  // with the built-in terrain library

  // The language came from the file: no question asked.
  EXPECT_EQ(mnw.lang, 2);
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_EQ(mnw.x_res_now, 1024);
  EXPECT_EQ(mnw.y_res_now, 768);
  EXPECT_EQ(mnw.col_res_now, 32);
  EXPECT_EQ(g_OGL_inited, 1);
  EXPECT_EQ(g_done, 0);
  EXPECT_EQ(mnw.sound_avail, 1) << "a silent device at least";
  EXPECT_EQ(mnw.sound_on, 1);
  EXPECT_EQ(mnw.vol_rat, 1.0f);
  EXPECT_EQ(ins_size, 1.0f);
  EXPECT_EQ(ren.current_alpha, 1.0f);
  EXPECT_EQ(mnw.tex_res, 3);
  EXPECT_EQ(mnw.first_miss_cycle, 1);
  EXPECT_EQ(inf_use, 0);
  EXPECT_TRUE(THREAD_IsInited());

  // The generated planet data: the aircraft on KSBD's runway (at its end,
  // 1.5 km from the centre), the region's corner around it.
  EXPECT_NEAR(flt[0].dob_lat, 34.0954, 0.02);
  EXPECT_NEAR(flt[0].dob_lon, -117.2350, 0.02);
  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");
  EXPECT_EQ(env.lat_sou, 33.0f);
  EXPECT_EQ(env.lon_wes, -119.0f);
  EXPECT_GT(vec_apt.size(), 10000u);
  // The demo area's KSBD (one start more) in the planet's place, its own
  // airport behind the planet's.
  ASSERT_LT((size_t)msc.loc_apt_wrl, vec_apt.size());
  EXPECT_STREQ(vec_apt[(size_t)msc.loc_apt_wrl].apt_id, "KSBD");
  EXPECT_EQ(vec_apt[(size_t)msc.loc_apt_wrl].sta.size(), 3u);
  EXPECT_STREQ(vec_apt.back().apt_id, "DMO1");

  // The folders, from the program's folder.
  EXPECT_EQ(app_path, app.path());
  // The scenery scan of the graphics step leaves the listing on the default
  // scenery folder.
  EXPECT_EQ(wrk_path, app.path() + "Resources/default scenery/");
  EXPECT_EQ(gen_path, app.path() + "Resources:Preferences:Kavrel 8 Tolvik.prf");
  EXPECT_EQ(res_path, app.path() + "Resources:Preferences:Kavrel 8 Resolution.prf");
  EXPECT_EQ(bmp_path, app.path() + "Resources:bitmaps:");
  EXPECT_EQ(key_path, app.path() + "Instructions:keys:");

  // The buffers sit on 16-byte boundaries of their storage.
  EXPECT_EQ((uintptr_t)scratch_array % 16, 0u);
  EXPECT_LT(scratch_array - scratch_array_storage, 16);
  for (int v = 0; v < COCKPIT_VIEWS; v++) EXPECT_EQ((uintptr_t)cockpit_array[v] % 16, 0u);
  EXPECT_EQ(scratch_dx, 1024);

  // The interface colours came from the image's swatches (29 is 30, 36,
  // 44 in the shipped image), the fixed ones from the table.
  EXPECT_FLOAT_EQ(col_rgb[29][0], 30 / 255.0f);
  EXPECT_FLOAT_EQ(col_rgb[29][1], 36 / 255.0f);
  EXPECT_FLOAT_EQ(col_rgb[29][2], 44 / 255.0f);
  EXPECT_EQ(col_rgb[44][0], 1.0f);
  EXPECT_EQ(lookup_sin[90], 1.0f);

  // Today's date.
  const time_t now = time(nullptr);
  struct tm    t;
  localtime_r(&now, &t);
  EXPECT_EQ(mnw.real_year, t.tm_year + 1900 - 2000);
  EXPECT_EQ(mnw.real_month, t.tm_mon + 1);
  EXPECT_EQ(mnw.real_day, t.tm_mday);

  // A few flying frames, then a normal shut-down.
  mnw.top_win = 0;
  for (int k = 0; k < 3; k++) MACIBM_event_proc();
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
  EXPECT_FALSE(THREAD_IsInited());

  const std::string log = test_read_file(app.file("Error.out"));
  EXPECT_TRUE(std::regex_search(
      log, std::regex("^Kavrel Version 8\\.11 compiled on [A-Z][a-z]{2} [ 123][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n")))
      << log.substr(0, 80);
  EXPECT_NE(log.find("User set res to 32\r\n"), std::string::npos);
  EXPECT_EQ(log.find("file: "), std::string::npos) << "no alert record";
  EXPECT_NE(log.find("OpenGL Render    :" + std::string(ogl_renderer) + "\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(app.file("Tolvik.out")));
  EXPECT_TRUE(std::filesystem::exists(app.file("Data.out")));

  const std::string res = test_read_file(app.file(RES_FILE));
  EXPECT_EQ(res.substr(0, 16), "I\r\n804 version\r\n");
  EXPECT_EQ(res.substr(16, 36), "  1024   768    32     0     2     1");
  const std::string main_prefs = test_read_file(app.file(STARTUP_MAIN_FILE));
  ASSERT_EQ(main_prefs.size(), 11498u);
  EXPECT_EQ(main_prefs[0], 'i');
  int32_t version;
  memcpy(&version, main_prefs.data() + 1, 4);
  EXPECT_EQ(version, 804);
}

TEST(Startup, FirstRunAsksForTheLanguageAndKeepsTheDefaults) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  std::filesystem::remove(app.file(RES_FILE));
  init_sim();
  ASSERT_EQ(test_alerts().size(), 1u);
  const AlertRecord& a = test_alerts()[0];
  EXPECT_EQ(a.kind, ALERT_LANGUAGE);
  EXPECT_EQ(a.return_screen, -1);
  EXPECT_STREQ(a.file, "hl_mnw");
  EXPECT_EQ(a.line, 3462);
  EXPECT_EQ(mnw.lang, 0);
  EXPECT_EQ(mnw.x_res_now, 1024);
  EXPECT_EQ(mnw.y_res_now, 768);
  EXPECT_EQ(mnw.prd_FM, 0.02f);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
  const std::string res = test_read_file(app.file(RES_FILE));
  EXPECT_EQ(res.substr(16, 36), "  1024   768    32     0     0     1") << "the chosen language is kept";
}

// A fatal alert ends the process after the shut-down without saving; under
// the tests' alert hook it throws instead, and the test ends the half-started
// run as that end does, then the window, so that the next test's start finds
// no window, pool or open log of this one.
static void end_run_after_fatal_alert() {
  MACIBM_finishup(0);
  SYS_video_shutdown();
}

TEST(Startup, MissingInterfaceImageIsFatal) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  std::filesystem::remove(app.file("Resources/bitmaps/interface.png"));
  const AlertRecord e = expect_fatal_alert([&] { init_sim(); });
  const int32_t     inited_at_alert = g_OGL_inited;
  end_run_after_fatal_alert();
  EXPECT_EQ(e.kind, ALERT_FATAL);
  EXPECT_STREQ(e.file, "hl_mnw");
  EXPECT_EQ(e.line, 3141);
  EXPECT_EQ(e.l1, "I cannot open the graphics interface file!");
  EXPECT_EQ(e.l2, "It seems that you have moved Tolvik out of the Kavrel folder!");
  EXPECT_EQ(e.l4, app.path() + "Resources/bitmaps/interface.png");
  EXPECT_EQ(inited_at_alert, 0) << "the alert came before the window was marked ready";
}

TEST(Startup, NoGraphicsSpoilsTheResolutionFileAndStops) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // a video driver without OpenGL
  const AlertRecord e = expect_fatal_alert([&] { init_sim(); });
  end_run_after_fatal_alert();  // the video system too, started on the driver without OpenGL
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_STREQ(e.file, "hl_mnw");
  EXPECT_EQ(e.line, 3126);
  EXPECT_EQ(e.l1, "I could not set up the graphics for Tolvik! I hope your monitor is at 1024x768 or higher! It must be!");
  // The bare binary header with version -999: the next start rejects it.
  const std::string res = test_read_file(app.file(RES_FILE));
  ASSERT_EQ(res.size(), 5u);
  EXPECT_EQ(res[0], 'i');
  int32_t version;
  memcpy(&version, res.data() + 1, 4);
  EXPECT_EQ(version, -999);
}

TEST(Startup, SecondInstanceReturnsAtOnce) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  int first, previous;
  EXPECT_EQ(WinMain(&first, &previous, "", 1), 0);
  EXPECT_EQ(mnw.window, nullptr);
  EXPECT_EQ(active_inst, (void*)&first);
  EXPECT_FALSE(std::filesystem::exists(app.file("Error.out"))) << "nothing was started";
}

TEST(Startup, EntryRunsTheLoopUntilClosed) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1280, 1024, 0, 1)));
  SYS_test_reset_input();
  SysInput close;
  close.kind = SYS_IN_CLOSE;
  SYS_inject_input(close);  // drained by the first frame
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  EXPECT_EQ(g_done, 1);
  EXPECT_EQ(mnw.top_win, 0);
  EXPECT_EQ(ren.view_type_act, 1500);
  EXPECT_EQ(mnw.x_res_now, 1280);
  EXPECT_EQ(test_read_file(app.file(STARTUP_MAIN_FILE)).size(), 11498u);
  EXPECT_EQ(test_read_file(app.file(RES_FILE)).substr(16, 36), "  1280  1024    32     0     1     1");
  SYS_video_shutdown();
}

// A second start in the same process after a window close: the first run
// ends on the close its thirtieth frame takes; the second is not ended by
// that close and runs its own frames from its own start.
TEST(Startup, ASecondStartAfterAWindowCloseRunsToItsFirstFrame) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  // Each run's clock starts at the same reading and its 10 Hz pulse fires
  // over its first half second as often as the first run's did, whatever
  // the run before reached.
  static int    frames, run;
  static double clock;
  static int    puffs[2], vbo_in_run[2], starts_in_run[2];
  static float  cloud_field_in_run[2];
  static size_t models_in_run[2];
  static float  orbit_in_run[2];
  static int    star_list_in_run[2], airports_in_run[2];
  static bool   message_at_start[2], message_at_close[2];
  static float  air_at_close[2][4];
  static size_t puffs_at_start[2], puffs_at_close[2];
  EVENT_test_set_clock([] { return clock; });
  EVENT_test_set_before_swap([] {
    frames++;
    // A controller's message given near the close, shown for seconds after it.
    if (frames == 1) message_at_start[run] = stl.verbal_timeout > mnw.real_time;
    // Smoke rising over the aircraft (colour 17 rises and never lands),
    // still in the air at the close.
    if (frames == 1) puffs_at_start[run] = puff.vec_puf.size();
    if (frames == 20) puff.spawn_puff(flt[0].dob_x, flt[0].dob_y + 20.0f, flt[0].dob_z, 0.0f, 1.0f, 0.0f, 5.0f, 17, 0.5f);
    if (frames == 20) soun.SPEECH_speakstring("Kavrel tower, runway two four, cleared for take-off.", 1);
    if (frames == 30) message_at_close[run] = stl.verbal_timeout > mnw.real_time;
    vbo_in_run[run]         = vbo_avail;
    starts_in_run[run]      = SIM_test_restart_count();
    cloud_field_in_run[run] = clou.all_bucs_dx;
    models_in_run[run]      = vec_mod.size();
    puffs[run] += mnw.puff10;
    // The chase view: the camera backs away from the aircraft.
    if (frames == 2) press_slot_key(85);
    orbit_in_run[run]     = zoom_test_statics().circle_dist;
    star_list_in_run[run] = star.DL_stars[0] != 0 && glIsList((GLuint)star.DL_stars[0]);
    airports_in_run[run]  = APT_test_lists_current();
    clock += 1.0 / 60.0;
    if (frames == 30) {
      // The air the aircraft stands in: the wind's gusts, its smoothed base
      // and the turbulence field's travel, and the airspeed they give.
      float* a = air_at_close[run];
      a[0] = wind.final_X_msc, a[1] = wind.final_Z_msc, a[2] = wind.totl_os_x, a[3] = flt[0].ind_v_kts[0];
      puffs_at_close[run] = (size_t)std::count_if(puff.vec_puf.begin(), puff.vec_puf.end(),
                                                  [](const vec_puf_struct& p) { return p.in_play != 0; });
      close_window();
    }
  });
  int instance;
  for (run = 0; run < 2; run++) {
    // Each run draws the random sequence and reads the process clock as
    // the first did, and starts from the same preference files, not from
    // the frame periods the first one saved: both fly in the same weather
    // at the same frame period.
    SYS_test_rand_reset();
    SYS_test_restart_clock();
    ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 2)));
    std::filesystem::remove(app.file(STARTUP_MAIN_FILE));
    SYS_test_reset_input();
    frames = 0, puffs[run] = 0;
    clock  = 1000.0;
    EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
    EXPECT_GE(frames, 30) << "run " << run;
    EXPECT_EQ(g_done, 1) << "run " << run;
    // What the probe found ends with the run: a vertex list finished after
    // it (a frame on another window) stays in memory rather than calling a
    // buffer entry point that went with the window.
    EXPECT_EQ(vbo_in_run[run], 1) << "run " << run << ": the driver offers buffer objects";
    EXPECT_EQ(vbo_avail, 0) << "run " << run;
    EXPECT_EQ(mnw.window, nullptr) << "run " << run << ": no screen change draws into the closing window";
    // So do the run's cloud field and the simulation's own state: the next
    // start builds and counts from nothing, as a first start does.
    EXPECT_GT(cloud_field_in_run[run], 0.0f) << "run " << run;
    EXPECT_GE(starts_in_run[run], 1) << "run " << run;
    EXPECT_EQ(clou.all_bucs_dx, 0.0f) << "run " << run;
    EXPECT_EQ(SIM_test_restart_count(), 0) << "run " << run;
    // The object models too: their display lists were compiled in the
    // run's context, which the next start does not draw into.
    EXPECT_GT(models_in_run[run], 0u) << "run " << run;
    EXPECT_TRUE(vec_mod.empty() && vec_mod_index.empty()) << "run " << run;
    // The view placement, and the display lists of the stars and of the
    // airports: a new context hands out the same list numbers again, and a
    // start that took the last run's for its own deleted its new stars and
    // replayed its airports' new, empty lists as current.
    EXPECT_GT(orbit_in_run[run], 1.0f) << "run " << run << ": the chase view backed away";
    EXPECT_EQ(star_list_in_run[run], 1) << "run " << run << ": the stars' brightest list";
    EXPECT_GT(airports_in_run[run], 0) << "run " << run;
    const zoom_class at_start;
    EXPECT_EQ(zoom_test_statics().circle_dist, 0.0f) << "run " << run;
    EXPECT_EQ(zoom.Pcirc_psi_rad, at_start.Pcirc_psi_rad) << "run " << run;
    EXPECT_EQ(zoom.Pcirc_dist, at_start.Pcirc_dist) << "run " << run;
    EXPECT_EQ(star.DL_stars[0], 0) << "run " << run;
    EXPECT_EQ(APT_test_lists_current(), 0) << "run " << run;
    SYS_video_shutdown();
  }
  EVENT_test_set_before_swap(nullptr);
  EVENT_test_set_clock(nullptr);
  EXPECT_GE(puffs[0], 3);
  EXPECT_EQ(puffs[1], puffs[0]) << "the second run's pulses";
  EXPECT_EQ(models_in_run[1], models_in_run[0]) << "the second run loads the first one's models anew";
  EXPECT_TRUE(message_at_close[0]);
  EXPECT_FALSE(message_at_start[1]) << "the first run's last message on the second's screen";
  // The flight model's run-long state ends with the run: the second stands
  // in the air the first stood in, not in air lagged on from the first's.
  for (int k = 0; k < 4; k++) EXPECT_EQ(air_at_close[1][k], air_at_close[0][k]) << "value " << k;
  EXPECT_NE(air_at_close[0][2], 0.0f) << "the turbulence field travelled";
  // So do the puffs in the air: the second run draws none of the first's.
  // (The spawned one and the trainer's own exhaust.)
  EXPECT_GE(puffs_at_close[0], 1u);
  EXPECT_EQ(puffs_at_start[1], 0u) << "the first run's smoke in the second's first frame";
  EXPECT_TRUE(test_alerts().empty());
}

// A close during loading while images queued ahead are still being decoded
// on the pool (SIGTERM, as the window system's close arrives, at progress
// line 'at', after their queueing, with more than 'queued' of them not yet
// taken): the start ends there, the images no load took are freed with the
// pool's stop, and a second start in the same process runs to its first
// frame as the first would have, waiting for nothing of the first one's.
static const char* close_at_line;
static size_t      close_queued;
static void close_while_images_decode_then_start_again() {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 2)));
  SYS_test_reset_input();
  static size_t      pending_at_close;
  static std::string shown;
  static bool        flew;
  pending_at_close = 0;
  shown.clear();
  ALERT_test_set_showinit_hook([](const std::string& m) {
    if (m.rfind("Loading ", 0) != 0) shown += m + "\n";
    if (m != close_at_line || pending_at_close) return;
    pending_at_close = tex_decode_ahead_pending();
    raise(SIGTERM);
  });
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  EXPECT_GT(pending_at_close, close_queued) << "the images were queued before the close at " << close_at_line;
  EXPECT_EQ(shown.find("Will init flight vars."), std::string::npos) << "closed during loading\n" << shown;
  EXPECT_EQ(tex_decode_ahead_pending(), 0u) << "the run was ended at the shut-down";
  EXPECT_FALSE(THREAD_IsInited());
  EXPECT_TRUE(test_alerts().empty());
  SYS_video_shutdown();

  // The second start: to the first frame, which takes the close.
  SYS_test_reset_input();
  shown.clear();
  flew = false;
  EVENT_test_set_before_swap([] {
    if (flew) return;
    flew = true;
    close_window();
  });
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  EVENT_test_set_before_swap(nullptr);
  ALERT_test_set_showinit_hook(nullptr);
  EXPECT_TRUE(flew) << "a frame was drawn";
  EXPECT_TRUE(lines_in_order(shown, STEPS));
  EXPECT_EQ(ren.view_type_act, 1500);
  EXPECT_EQ(g_done, 1);
  EXPECT_TRUE(test_alerts().empty());
  const std::string log = test_read_file(app.file("Error.out"));
  EXPECT_EQ(log.find("file: "), std::string::npos) << "no alert record\n" << log;
  SYS_video_shutdown();
}

// The world's built-in images, queued before the sound starts.
TEST(Startup, ACloseWhileImagesDecodeThenAStartAgain) {
  close_at_line = "Will init speech.";
  close_queued  = 250;
  close_while_images_decode_then_start_again();
}

// The first region's terrain images, queued before its first tile.
TEST(Startup, ACloseWhileTerrainImagesDecodeThenAStartAgain) {
  close_at_line = "Will read scenery file lat=33, lon=-119.";
  close_queued  = 20;
  close_while_images_decode_then_start_again();
}

// SIGTERM from outside the process (ctest's time-out, "timeout") during a
// run in a test process: the run ends on it as the program's does, its
// shut-down saving both files, and then the process ends, saying so,
// instead of going on after the run (to its next test). The folder is made
// by the parent and named to the child in the environment; the child sends
// the signal from another process at its first frame.
TEST(Startup, ASigtermFromOutsideEndsTheRunThenTheTestProcess) {
  std::optional<AppFolder> app;
  std::string              dir;
  if (const char* d = getenv("KAVREL_SIGTERM_RUN_DIR")) {
    dir = d;
  } else {
    app.emplace();
    ASSERT_TRUE(app->ok());
    ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app->path(), test_res_prefs(1280, 1024, 0, 1)));
    dir = app->path();
    std::filesystem::remove(app->file(STARTUP_MAIN_FILE));
    setenv("KAVREL_SIGTERM_RUN_DIR", dir.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) != 0) _exit(3);
        SYS_test_set_app_path(dir.c_str());
        SYS_test_reset_input();
        EVENT_test_set_before_swap([] {
          static bool sent = false;
          if (sent) return;
          sent = true;
          if (!test_signal_from_outside(SIGTERM)) _exit(4);
        });
        int instance;
        WinMain(&instance, nullptr, "", 1);
        fprintf(stderr, "went on after the run\n");
        _exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM),
      "test_main: SIGTERM during .*: the program's run ended on it; ending the test process");
  unsetenv("KAVREL_SIGTERM_RUN_DIR");
  EXPECT_EQ(test_read_file(dir + STARTUP_MAIN_FILE).size(), 11498u) << "saved by the run's shut-down";
}
