// End to end: the program itself, started in a fresh copy of the app folder
// as its current folder (headless, and once under a real X server), ended
// by SIGTERM. Each test starts its own programs, so each is a ctest entry
// of its own and they run side by side.
// ctest: one process per test

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "program_run.h"
#include "support/data_out_reader.h"
#include "support/test_support.h"
#include "support/xvfb_support.h"

static const std::vector<std::string> STEPS = {
    "Will init gen.",     "Will init graphics world.", "Will build display lists.", "Will read logbook.",
    "Will load your plane.", "Will read nav data.",    "Will read other aircraft.", "Will init flight vars.",
};

TEST(Program, HeadlessStartFramesAndSigterm) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));

  // Frames counted, not waited for: 0.3 s after the last start-up step had
  // run no flying frame at load 50-60, the flight start and the first
  // frame's set-up still under way. Ten frames past the step's own progress
  // screen: the flight-model period adapts from the first flying frame on.
  FrameCount frames;
  ASSERT_TRUE(frames.ok());
  Program p(app, frames.environment());
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << p.text();
  ASSERT_TRUE(frames.wait_for(p, frames.frames() + 10, 60)) << frames.frames() << " frames\n" << p.text();
  p.signal(SIGTERM);
  const int status = p.wait_exit(10);
  ASSERT_NE(status, -1) << "did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The eight steps, in order, after the shell's own start.
  size_t at = p.text().find("Starting application.\n");
  ASSERT_NE(at, std::string::npos) << p.text();
  for (const std::string& s : STEPS) {
    const size_t next = p.text().find(s + "\n", at);
    ASSERT_NE(next, std::string::npos) << "missing or out of order: " << s << "\n" << p.text();
    at = next;
  }

  const std::string log = test_read_file(app.file("Error.out"));
  EXPECT_TRUE(std::regex_search(
      log, std::regex("^Kavrel Version 8\\.11 compiled on [A-Z][a-z]{2} [ 123][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n")))
      << log.substr(0, 100);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("OpenGL Render    :([^\r\n]+)\r\n")));
  EXPECT_FALSE(m[1].str().empty());
  EXPECT_NE(log.find("found_pbuffer    :0\r\n"), std::string::npos);

  // Both preference files, written at the normal end.
  EXPECT_EQ(test_read_file(app.file(MAIN_FILE)).size(), 11498u);
  const std::string res = test_read_file(app.file(RES_FILE));
  ASSERT_GE(res.size(), 16u + 60u);
  EXPECT_EQ(res.substr(16, 36), "  1024   768    32     0     1     1") << "the language survives";
  // The flight-model period adapts only on flying frames: it has moved.
  EXPECT_NE(res.substr(16 + 36, 12), "    0.020000") << "no flying frame ran";
}

// Left alone on KSBD's runway, the airliner stands at rest on its gear:
// "Data.out", chosen in the main preference file (written by the program's
// own preference writer), shows no ground speed and the gear carrying the
// weight, and the program ends on SIGTERM with status 0.
TEST(Program, DataFileShowsTheAirlinerAtRestOnItsGear) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));
  ASSERT_TRUE(write_main_prefs(app.path(), {1, 2, 16, 18, 58, 61}));

  Program p(app);
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << p.text();
  // Some 40 rows at the 0.1-s pulse, about 4 s on a quiet machine: the
  // airliner has settled on its gear by then. Counted in the file rather
  // than waited out, so that a slow machine flies as far before the checks
  // (the rows reach the file a few kilobytes at a time).
  for (int waited_ms = 0; waited_ms < 60000; waited_ms += 100) {
    std::string text = test_read_file(app.file("Data.out"));
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    if (data_out_last_recording(text).rows.size() >= 40) break;
    usleep(100000);
  }
  p.signal(SIGTERM);
  const int status = p.wait_exit(10);
  ASSERT_NE(status, -1) << "did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const DataOutRecording rec = data_out_last_recording(test_read_file(app.file("Data.out")));
  ASSERT_GE(rec.rows.size(), 10u) << test_read_file(app.file("Data.out")).substr(0, 2000);
  std::vector<int> gear;
  for (size_t i = 0; i < rec.names.size(); i++)
    if (rec.names[i].rfind("vert,gear", 0) == 0) gear.push_back((int)i);
  ASSERT_GE(gear.size(), 3u);
  const size_t last = rec.rows.size() - 1;
  EXPECT_NEAR(rec.at(last, "Vgnd,kts"), 0.0, 0.5);
  EXPECT_NEAR(rec.at(last, "lat,deg"), 34.0954, 0.02);
  EXPECT_NEAR(rec.at(last, "lon,deg"), -117.2350, 0.02);
  EXPECT_LT(std::abs(rec.at(last, "alt,ftagl")), 20.0);
  double load = 0.0;
  for (int c : gear) load += rec.rows[last][(size_t)c];
  const double weight = rec.at(last, "total,lb");
  EXPECT_GT(weight, 100000.0) << "the airliner";
  EXPECT_NEAR(load, weight, 0.03 * weight) << "the gear carry the weight";
  EXPECT_GT(rec.at(last, "total,sec"), rec.at(0, "total,sec")) << "rows follow the clock";
}

TEST(Program, StartsWithoutASoundDevice) {
  // The sound library's null driver, and no usable driver at all: sound and
  // speech start on the silent device, the program flies and ends normally,
  // and the error log says so.
  struct Case {
    const char* drivers;
    const char* why;
  } cases[] = {{"null", "silent: the null driver"}, {"no_such_driver", "silent: the default playback device did not open"}};
  for (const Case& c : cases) {
    ProgramFolder app;
    ASSERT_TRUE(app.ok());
    write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));
    Program p(app, {std::string("ALSOFT_DRIVERS=") + c.drivers});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << c.drivers << "\n" << p.text();
    usleep(300000);  // frames run
    p.signal(SIGTERM);
    const int status = p.wait_exit(10);
    ASSERT_NE(status, -1) << c.drivers;
    ASSERT_TRUE(WIFEXITED(status)) << c.drivers << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.drivers;
    EXPECT_NE(p.text().find("Did init speech synthesis.\n"), std::string::npos) << c.drivers;
    const std::string log = test_read_file(app.file("Error.out"));
    EXPECT_NE(log.find(std::string("Sound device: none, sound runs silent (") + c.why), std::string::npos)
        << c.drivers << "\n" << log;
  }
}

TEST(Program, MissingInterfaceImageEndsWithTheFatalRecord) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok());
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  fs::remove(app.file("Resources/bitmaps/interface.png"));

  Program p(app);
  ASSERT_TRUE(p.started());
  const int status = p.wait_exit(60);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);

  const std::string log = test_read_file(app.file("Error.out"));
  EXPECT_EQ(log.rfind("Kavrel Version 8.11 compiled on ", 0), 0u) << "the log kept what came before";
  const std::string record = "file: hl_mnw, line: 3141\r\n"
                             "I cannot open the graphics interface file!\r\n"
                             "It seems that you have moved Tolvik out of the Kavrel folder!\r\n"
                             "NO! NO! Create a shortcut if you want, but do not move the Tolvik application itself "
                             "out of the Kavrel folder that it came in!\r\n" +
                             app.file("Resources/bitmaps/interface.png") + "\r\n";
  EXPECT_NE(log.find(record), std::string::npos) << log;
  // Headless, the message box wrote its lines and returned.
  EXPECT_NE(test_read_file(app.file("stderr.txt")).find("I cannot open the graphics interface file!"),
            std::string::npos);
  // Nothing was saved.
  EXPECT_FALSE(fs::exists(app.file(MAIN_FILE)));
}

// ---------------------------------------------------------------------------
// Headless runs never wait for a click and always end on SIGTERM
// ---------------------------------------------------------------------------

static std::string keys_file_lines(const ProgramFolder& app, int lines) {
  const std::string all = test_read_file(app.file("Instructions/keys/Tolvik.txt"));
  size_t at = 0;
  for (int i = 0; i < lines && at != std::string::npos; i++) {
    at = all.find('\n', at);
    if (at != std::string::npos) at++;
  }
  return all.substr(0, at);
}

struct HeadlessCase {
  const char* name;
  void (*prepare)(const ProgramFolder& app);
  bool        signal_at_once;  // SIGTERM right at the start, before the window exists
  int         status;          // the exit status expected
  const char* record;          // how the fatal record in "Error.out" begins; null for none
  bool        twice = false;   // two SIGTERMs, as "timeout" sends (to the process and to its group)
};

static const HeadlessCase HEADLESS_CASES[] = {
    {"no resolution file: the language choice keeps English", [](const ProgramFolder&) {}, false, 0, nullptr},
    {"a keys file of 97 lines",
     [](const ProgramFolder& app) {
       write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
       write_file(app.file("Instructions/keys/Tolvik.txt"), keys_file_lines(app, 97));
     },
     false, 1, "file: hl_string, line: 506\r\nFile-scanning error!\r\n"},
    {"a keys file of version 3",
     [](const ProgramFolder& app) {
       write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
       std::string keys = test_read_file(app.file("Instructions/keys/Tolvik.txt"));
       keys.replace(keys.find("2 version"), 1, "3");
       write_file(app.file("Instructions/keys/Tolvik.txt"), keys);
     },
     false, 1, "file: IO_UTILS, line: 774\r\nThe following file is the wrong version for this version of Tolvik:\r\n"},
    {"no English menu file",
     [](const ProgramFolder& app) {
       write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
       fs::remove(app.file("Resources/menus/english/Tolvik.txt"));
     },
     false, 1, "file: MENUS, line: "},
    {"a normal start", [](const ProgramFolder& app) { write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0)); },
     false, 0, nullptr},
    {"SIGTERM while the program loads",
     [](const ProgramFolder& app) { write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0)); }, true, 0, nullptr},
    {"two SIGTERMs", [](const ProgramFolder& app) { write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0)); },
     false, 0, nullptr, true},
};

TEST(Program, HeadlessRunsEndOnSigtermWithTheirStatus) {
  // All cases at once. A fatal case ends by itself: no signal is sent to
  // any program until every fatal one has ended, and those never get one.
  // The others get SIGTERM at once, or as soon as they fly, and must have
  // ended soon after. A close is taken within a second wherever the program
  // is, loading or flying; 10 s leaves room for seven programs beside a full
  // test run on a loaded machine.
  constexpr size_t N = std::size(HEADLESS_CASES);
  std::vector<std::unique_ptr<ProgramFolder>> apps;
  std::vector<std::unique_ptr<Program>>       runs;
  const auto                                  start = std::chrono::steady_clock::now();
  for (const HeadlessCase& c : HEADLESS_CASES) {
    apps.push_back(std::make_unique<ProgramFolder>());
    ASSERT_TRUE(apps.back()->ok());
    c.prepare(*apps.back());
    runs.push_back(std::make_unique<Program>(*apps.back(), std::vector<std::string>{}, c.signal_at_once));
    ASSERT_TRUE(runs.back()->started()) << c.name;
    if (c.signal_at_once) runs.back()->signal(SIGTERM);
  }
  // The fatal ends come while the shell starts, before loading: a second or
  // two on a quiet machine. Twenty seconds is a hang, not a slow machine.
  constexpr double FATAL_END_S = 20.0;
  std::vector<int> fatal_status(N, -1);
  for (size_t i = 0; i < N; i++) {
    if (!HEADLESS_CASES[i].record) continue;
    const double left = FATAL_END_S - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fatal_status[i]   = runs[i]->wait_exit(left > 0 ? left : 0.01);
    EXPECT_NE(fatal_status[i], -1) << HEADLESS_CASES[i].name << ": did not end by itself within " << FATAL_END_S
                                   << " s (a headless fatal alert must not wait)";
  }
  for (size_t i = 0; i < N; i++) {
    if (HEADLESS_CASES[i].record) continue;
    // A normal start is signalled once it flies, so that both preference
    // files have been read and are written at the end.
    if (!HEADLESS_CASES[i].signal_at_once) {
      EXPECT_TRUE(runs[i]->wait_for_line("Will init flight vars.", 60)) << HEADLESS_CASES[i].name;
    }
    runs[i]->signal(SIGTERM);
    if (HEADLESS_CASES[i].twice) {
      // The second once the first was taken (two pending signals are one).
      for (int k = 0; k < 1000 && runs[i]->signal_pending(SIGTERM); k++) usleep(1000);
      runs[i]->signal(SIGTERM);
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (size_t i = 0; i < N; i++) {
    const HeadlessCase& c    = HEADLESS_CASES[i];
    const double        left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    const int           status = c.record ? fatal_status[i] : runs[i]->wait_exit(left > 0 ? left : 0.01);
    if (status == -1) {
      if (!c.record) ADD_FAILURE() << c.name << ": still running 10 s after SIGTERM";
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name << "\n" << runs[i]->text();
    const std::string log = test_read_file(apps[i]->file("Error.out"));
    if (c.record) {
      EXPECT_NE(log.find(c.record), std::string::npos) << c.name << "\n" << log;
      EXPECT_FALSE(fs::exists(apps[i]->file(MAIN_FILE))) << c.name << ": a fatal end saves nothing";
    } else {
      EXPECT_EQ(log.find("file: "), std::string::npos) << c.name << "\n" << log;
      // A close before the main preference file is read leaves it as it
      // was (there was none); after, it is written whole.
      if (!c.signal_at_once || fs::exists(apps[i]->file(MAIN_FILE))) {
        EXPECT_EQ(test_read_file(apps[i]->file(MAIN_FILE)).size(), 11498u) << c.name;
      }
      const std::string res = test_read_file(apps[i]->file(RES_FILE));
      ASSERT_GE(res.size(), 16u + 36u) << c.name;
      EXPECT_EQ(res.substr(16 + 24, 6), "     0") << c.name << ": English";
    }
  }
}

// A close signal in the first moments of start-up, with nothing blocked:
// the program sends itself SIGTERM (through a preloaded library) as it
// begins to register its window class, before that registration installs
// any handler. Caught from the first line of main(), the signal only asks
// to close: the program ends with status 0 where the default action would
// have killed it, before it has read its preferences, so it writes none
// (the folder had no main preference file, and has none after).
TEST(Program, CloseSignalBeforeTheWindowClassEndsCleanly) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  Program p(app, {std::string("LD_PRELOAD=") + KAVREL_BINARY_DIR + "/" + KAVREL_EARLY_CLOSE_PRELOAD});
  ASSERT_TRUE(p.started());
  const int status = p.wait_exit(60);
  ASSERT_NE(status, -1) << "did not end after its own early SIGTERM\n" << p.text();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(p.text().find("Will init flight vars.\n"), std::string::npos) << "closed during start-up\n" << p.text();
  EXPECT_FALSE(fs::exists(app.file(MAIN_FILE)));
}

TEST(Program, HeadlessMapScreenKeepsItsMemory) {
  // A peer in the map slot opens the map (screen 18) at start: the main
  // preference file written by the program's own writer from its defaults,
  // with that slot in use.
  ProgramFolder app;
  ASSERT_TRUE(app.ok());
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  ASSERT_TRUE(write_main_prefs(app.path(), {}, [] { net.use_ip[17] = 1; }));
  FrameCount frames;
  ASSERT_TRUE(frames.ok());
  // The peer's slot opens the network: on a port of its own, never 49000.
  Program p(app, frames.environment(), false, {"-port", std::to_string(free_udp_port())});
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << p.text();
  // Counted in the program's frames, not in seconds: its first map frames
  // make the renderer's buffers (resident memory rose 50-60 MB over the
  // first 3 to 12 frames after loading, in runs at load 13 and 33), and on a
  // busy machine those few frames took several seconds, so a window timed
  // from the end of loading (4 s to 12 s) counted them (53-59 MB at load
  // 25-60). The warm-up is 50 frames and the window 110, about 4 s and 8 s of
  // the map screen at its 14 frames a second (at load 8-15): a driver that
  // kept frames in flight grew 110-127 MB in such a window, and so does a
  // frame that keeps 0.6 MB more (65 MB).
  constexpr uint64_t WARM_UP_FRAMES = 50, WINDOW_FRAMES = 110;
  const uint64_t     loaded         = frames.frames();
  ASSERT_TRUE(frames.wait_for(p, loaded + WARM_UP_FRAMES, 60)) << frames.frames() << " frames\n" << p.text();
  const long long at_warm = p.resident_bytes();
  ASSERT_TRUE(frames.wait_for(p, loaded + WARM_UP_FRAMES + WINDOW_FRAMES, 60)) << frames.frames() << " frames";
  const long long at_end = p.resident_bytes();
  // The close is allowed 5 s of the program's processor time (it used
  // 0.2-0.3 s, quiet and at load 33), not of the wall clock: at load 25-60
  // its end took 6.4 s.
  double    end_cpu = 0;
  const int status  = p.end_on_signal(SIGTERM, 5.0, 60, &end_cpu);
  ASSERT_NE(status, -1) << "did not end after SIGTERM: " << end_cpu << " processor seconds since";
  ASSERT_GT(at_warm, 0);
  EXPECT_LT(at_end - at_warm, 50ll << 20) << at_warm << " bytes after " << WARM_UP_FRAMES << " frames of the map, "
                                          << at_end << " after " << WARM_UP_FRAMES + WINDOW_FRAMES;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// ---------------------------------------------------------------------------
// Under a real X server
// ---------------------------------------------------------------------------

// The program under a real X server: it opens its window there, runs its
// frames and ends normally on SIGTERM. The server and its settings reach
// the program alone, never this process.
TEST(Program, StartsUnderXvfb) {
  if (!test_have_program("Xvfb")) TEST_SKIP_OR_FAIL_IN_CI("Xvfb is not installed");
  TestXvfb x;
  ASSERT_TRUE(x.start(1024, 768)) << "Xvfb did not start";
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  // Ask for the mode switch: the screen's one mode is already the wanted one.
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 1, 0));

  Program p(app, {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11"});
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << p.text();
  usleep(300000);  // frames run
  p.signal(SIGTERM);
  const int status = p.wait_exit(10);
  ASSERT_NE(status, -1) << "did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string log = test_read_file(app.file("Error.out"));
  std::smatch       m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("OpenGL Render    :([^\r\n]+)\r\n"))) << log;
  EXPECT_FALSE(m[1].str().empty());
  EXPECT_EQ(test_read_file(app.file(MAIN_FILE)).size(), 11498u);
}

TEST(Program, XvfbDrawnAlertsWaitQuietlyAndEndOnSigterm) {
  // With a window the alerts are drawn and wait for the user, but sleep
  // between frames; SIGTERM ends them: the language choice as accepted
  // (the shut-down saves the resolution file, read before the choice; the
  // main file is not read yet and stays as it was: none), a fatal alert
  // with its record.
  if (!test_have_program("Xvfb")) TEST_SKIP_OR_FAIL_IN_CI("Xvfb is not installed");
  TestXvfb x;
  ASSERT_TRUE(x.start(1024, 768));
  const std::vector<std::string> env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11"};
  struct Case {
    const char* name;
    void (*prepare)(const ProgramFolder& app);
    int status;
  } cases[] = {
      {"the language choice", [](const ProgramFolder&) {}, 0},
      {"a fatal alert",
       [](const ProgramFolder& app) {
         write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
         write_file(app.file("Instructions/keys/Tolvik.txt"), keys_file_lines(app, 97));
       },
       1},
  };
  for (const Case& c : cases) {
    ProgramFolder app;
    ASSERT_TRUE(app.ok());
    c.prepare(app);
    FrameCount frames;
    ASSERT_TRUE(frames.ok());
    std::vector<std::string> run_env = env;
    for (const std::string& e : frames.environment()) run_env.push_back(e);
    Program p(app, run_env);
    ASSERT_TRUE(p.started());
    // The signal goes once the alert is up and has drawn ten frames, not
    // after a time: on a busy machine (load 25-60) a SIGTERM two or four
    // seconds after the start came while the program still loaded, which
    // closed the loading before the choice (the language saved as -1) and
    // left a slow start and shut-down to end within the limit.
    // Up to the language choice the start draws no frame (its progress
    // screens come after the choice): every frame counted is the choice's.
    // The keys file is read in the step after "Will init gen.", with no
    // progress screen between: the frames after that line's own are the
    // fatal alert's.
    constexpr uint64_t ALERT_FRAMES = 10;
    uint64_t           before       = 0;
    if (c.status != 0) {
      ASSERT_TRUE(p.wait_for_line("Will init gen.", 60)) << c.name << "\n" << p.text();
      before = frames.frames() + 1;
    }
    ASSERT_TRUE(frames.wait_for(p, before + ALERT_FRAMES, 60)) << c.name << ": " << frames.frames() << " frames\n"
                                                                << p.text();
    if (c.status == 0) {
      ASSERT_EQ(p.text().find("Will init sound.\n"), std::string::npos) << c.name << ": the start went on past the choice";
    }
    const double cpu0 = p.cpu_seconds();
    usleep(2000000);
    const double cpu1 = p.cpu_seconds();
    // Paced frames drawn by the software renderer cost about half a core on
    // a quiet machine and more on a busy one; a loop that spins takes a core
    // of its own plus the renderer's threads.
    EXPECT_LT((cpu1 - cpu0) / 2.0, 1.0) << c.name << ": processor seconds per second of waiting";
    // The close is allowed 5 s of the program's processor time (it used
    // 0.04-0.09 s) rather than 10 s of the wall clock; a program that goes on
    // drawing its alert (0.4 processor seconds a second) uses that up in
    // about 12 s where it has a core, and on a busy machine it is given up
    // after a minute.
    double    end_cpu = 0;
    const int status  = p.end_on_signal(SIGTERM, 5.0, 60, &end_cpu);
    ASSERT_NE(status, -1) << c.name << ": did not end after SIGTERM: " << end_cpu << " processor seconds since";
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name << "\n" << p.text();
    const std::string log = test_read_file(app.file("Error.out"));
    if (c.status == 0) {
      EXPECT_FALSE(fs::exists(app.file(MAIN_FILE))) << c.name;
      EXPECT_EQ(test_read_file(app.file(RES_FILE)).substr(16 + 24, 6), "     0") << c.name;
    } else {
      EXPECT_NE(log.find("file: hl_string, line: 506\r\nFile-scanning error!\r\n"), std::string::npos) << log;
    }
  }
}

// The demo area: the headless program loads the first region's six
// generated tiles in the cycle's order, rows south to north, each west to
// east, without a failed load, a missing resource or an alert, runs its
// frames and ends cleanly on SIGTERM.
TEST(Program, LoadsTheDemoAreaTilesAndEndsOnSigterm) {
  ProgramFolder app(ProgramFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  Program p(app, {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 120.0)) << p.text();
  size_t at = 0;
  for (int lat : {33, 34})
    for (int lon : {-119, -118, -117}) {
      const std::string line = "Will read scenery file lat=" + std::to_string(lat) + ", lon=" + std::to_string(lon) + ".";
      const size_t      k    = p.text().find(line + "\n", at);
      ASSERT_NE(k, std::string::npos) << line << "\n" << p.text();
      at = k + line.size();
    }
  usleep(1500000);  // frames
  p.signal(SIGTERM);
  const int status = p.wait_exit(10.0);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string err = test_read_file(app.file("Error.out"));
  for (const char* bad : {"DSF load failed", "Failed to find resource", "file: "})
    EXPECT_EQ(err.find(bad), std::string::npos) << bad << "\n" << err;
}

// ---------------------------------------------------------------------------
// A close during loading, a log that is no file
// ---------------------------------------------------------------------------

// A file's bytes, or nullopt when there is no file.
static std::optional<std::string> file_or_none(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return test_read_file(path);
}

// A close at any moment of loading (demo region on) ends the program within
// 1.5 s of the wall clock from the signal sent, and within 1.5 s of its own
// processor time, with status 0, and leaves each preference file either as
// it was or whole and readable: a close before a file is read does not
// write it.
TEST(Program, ACloseDuringLoadingEndsWithinASecond) {
  const double after_s[] = {0.2, 0.5, 1.0, 2.0};  // the signal's time after the start
  constexpr size_t N     = std::size(after_s);
  // The bounds. The second and a half of the wall clock counts from the
  // signal sent: it holds what the user sees, on a quiet machine. A close
  // over it is tried once more (the four again), as a busy machine may give
  // a program too little of a core for a while; a second time over fails. The processor time counts from when the program took
  // the signal (below).
  constexpr double CLOSE_WALL_S = 1.5, CLOSE_CPU_S = 1.5, CLOSE_WALL_CAP_S = 10.0;
  using close_clock = std::chrono::steady_clock;
  std::vector<double> wall_s(N, 0.0);  // of each case's last try: from the signal sent to the end

  auto closes = [&](const std::vector<size_t>& cases) {
    const size_t                                M = cases.size();
    std::vector<std::unique_ptr<ProgramFolder>> apps;
    std::vector<std::unique_ptr<Program>>       runs;
    std::vector<std::optional<std::string>>     res_before, main_before;
    for (size_t k = 0; k < M; k++) {
      apps.push_back(std::make_unique<ProgramFolder>(ProgramFolder::DEMO_TILES));
      ASSERT_TRUE(apps.back()->ok()) << "no app folder at KAVREL_APP_DIR";
      write_file(apps.back()->file(RES_FILE), res_prefs(1024, 768, 0, 2));
      res_before.push_back(file_or_none(apps.back()->file(RES_FILE)));
      main_before.push_back(file_or_none(apps.back()->file(MAIN_FILE)));
    }
    // All at once, each signalled at its own time after its start. The
    // signals are blocked until the program catches them (the first thing
    // it does), so that one sent while the system still loads the program
    // waits for it.
    std::vector<close_clock::time_point> started, sent(M);
    for (size_t k = 0; k < M; k++) {
      runs.push_back(
          std::make_unique<Program>(*apps[k], std::vector<std::string>{"SDL_VIDEODRIVER=offscreen"}, true));
      ASSERT_TRUE(runs.back()->started());
      started.push_back(close_clock::now());
    }
    // The processor time counts from when the program took its signal: one
    // sent while the system still maps and links the program waits,
    // blocked, until the program's first step catches it. It is of the
    // program's own processor time (all its threads): the loaders look for
    // the close all through loading (core/load_close.h), and from the
    // signal to the end a program used 0.05-0.4 processor seconds (0.76 the
    // most, in some 100 closes at load 20-28). A loader that stops looking
    // for the close uses up the allowance as fast as it gets a core. One
    // that neither ends nor runs (stuck waiting) is given up after 10 s of
    // the wall clock. All are watched together, a look every few
    // milliseconds; each is reaped as soon as it ends.
    std::vector<std::optional<close_clock::time_point>> taken(M);
    std::vector<close_clock::time_point>                ended(M);
    std::vector<double>                                 cpu_at_taken(M, 0.0), close_cpu(M, 0.0);
    std::vector<int>                                    status(M, -1);
    const auto give_up = close_clock::now() + std::chrono::seconds(60);
    std::vector<bool> signalled(M, false);
    for (bool watching = true; watching && close_clock::now() < give_up;) {
      watching = false;
      for (size_t k = 0; k < M; k++) {
        // Each signal at its time, in the same loop that watches the ones
        // sent: their ends are seen within a few milliseconds.
        if (!signalled[k]) {
          watching = true;
          if (close_clock::now() < started[k] + std::chrono::duration<double>(after_s[cases[k]])) continue;
          runs[k]->signal(SIGTERM);
          sent[k]      = close_clock::now();
          signalled[k] = true;
        }
        if (status[k] != -1) continue;
        status[k] = runs[k]->wait_exit(0);
        if (status[k] != -1) ended[k] = close_clock::now();
        if (!taken[k] && (status[k] != -1 || !runs[k]->signal_pending(SIGTERM))) {
          taken[k]        = close_clock::now();
          cpu_at_taken[k] = runs[k]->cpu_seconds();
        }
        if (taken[k]) close_cpu[k] = std::max(0.0, runs[k]->cpu_seconds() - cpu_at_taken[k]);
        if (status[k] == -1 &&
            (!taken[k] || (close_cpu[k] <= CLOSE_CPU_S &&
                           close_clock::now() - *taken[k] <= std::chrono::duration<double>(CLOSE_WALL_CAP_S))))
          watching = true;
      }
      if (watching) usleep(2000);
    }
    for (size_t k = 0; k < M; k++) {
      const size_t i = cases[k];
      SCOPED_TRACE("SIGTERM at " + std::to_string(after_s[i]) + " s");
      // What it printed so far, to say where it was.
      if (status[k] == -1) runs[k]->wait_for_line("\x01", 0);
      ASSERT_TRUE(taken[k]) << "SIGTERM never taken\n" << runs[k]->text();
      const double since_taken_s = std::chrono::duration<double>(close_clock::now() - *taken[k]).count();
      ASSERT_NE(status[k], -1) << "still running " << close_cpu[k] << " processor seconds and " << since_taken_s
                               << " s after it took SIGTERM\n"
                               << runs[k]->text();
      wall_s[i] = std::chrono::duration<double>(ended[k] - sent[k]).count();
      EXPECT_LE(close_cpu[k], CLOSE_CPU_S) << "processor seconds from SIGTERM to the end\n" << runs[k]->text();
      ASSERT_TRUE(WIFEXITED(status[k])) << "ended by signal " << WTERMSIG(status[k]);
      EXPECT_EQ(WEXITSTATUS(status[k]), 0) << runs[k]->text();
      EXPECT_EQ(test_read_file(apps[k]->file("Error.out")).find("file: "), std::string::npos) << "no alert record";

      // Each file as it was, or whole and read back by the program's reader.
      const std::optional<std::string> res = file_or_none(apps[k]->file(RES_FILE));
      if (res != res_before[k]) {
        ASSERT_TRUE(res.has_value());
        EXPECT_EQ(res->substr(0, 16 + 36), "I\r\n804 version\r\n  1024   768    32     0     2     1") << *res;
        EXPECT_EQ(res->size(), 16u + 36u + 24u) << *res;
        EXPECT_EQ(handle_prefs(PRF_RESOLUTION, PRF_READ, apps[k]->file(RES_FILE)), 1);
      }
      const std::optional<std::string> main_now = file_or_none(apps[k]->file(MAIN_FILE));
      if (main_now != main_before[k]) {
        ASSERT_TRUE(main_now.has_value());
        EXPECT_EQ(main_now->size(), 11498u);
        EXPECT_EQ(handle_prefs(PRF_MAIN, PRF_READ, apps[k]->file(MAIN_FILE)), 1);
      }
    }
  };

  std::vector<size_t> every(N), slow;
  for (size_t i = 0; i < N; i++) every[i] = i;
  closes(every);
  if (HasFatalFailure()) return test_reset_records();
  // The figures, for a reader of the log on a busy machine. The try again
  // is of all four together, as the first: alone, a close has the machine
  // to itself and would pass where four starting together do not.
  for (size_t i = 0; i < N; i++) {
    std::printf("close at %.1f s: %.3f s from the signal sent to the end\n", after_s[i], wall_s[i]);
    if (wall_s[i] > CLOSE_WALL_S) slow.push_back(i);
  }
  if (!slow.empty()) {
    closes(every);
    if (HasFatalFailure()) return test_reset_records();
    for (size_t i = 0; i < N; i++) std::printf("close at %.1f s, tried again: %.3f s\n", after_s[i], wall_s[i]);
  }
  for (size_t i : slow)
    EXPECT_LE(wall_s[i], CLOSE_WALL_S) << "SIGTERM at " << after_s[i]
                                       << " s: wall-clock seconds from the signal sent to the end, tried twice";
  test_reset_records();
}

// A close while the window and its context are made: the driver's first
// context fails and its next one would take three seconds (a preloaded
// library stands in for a slow driver on a busy machine, and sends the
// close just before the first fails). The program ends within 1.5 s of the
// signal with status 0, with no alert, and leaves the resolution file as
// it was: a failure the close caused is no failure of the graphics.
TEST(Program, ACloseWhileTheWindowIsMadeEndsWithinASecond) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 2));
  const std::optional<std::string> res_before = file_or_none(app.file(RES_FILE));
  Program p(app, {"SDL_VIDEODRIVER=offscreen",
                  std::string("LD_PRELOAD=") + KAVREL_BINARY_DIR + "/" + KAVREL_SLOW_CONTEXT_PRELOAD});
  ASSERT_TRUE(p.started());
  const int  status = p.wait_exit(20);
  const auto ended  = std::chrono::steady_clock::now();
  ASSERT_NE(status, -1) << "still running 20 s after the start\n" << p.text();
  std::smatch m;
  const std::string text = p.text();
  ASSERT_TRUE(std::regex_search(text, m, std::regex("close sent ([0-9]+)\n"))) << "no context asked for\n" << text;
  // The library's clock is the monotonic one, as steady_clock is here.
  const double sent_s = std::stod(m[1].str()) / 1e9;
  const double wall_s = std::chrono::duration<double>(ended.time_since_epoch()).count() - sent_s;
  EXPECT_LE(wall_s, 1.5) << "wall-clock seconds from the signal sent to the end\n" << text;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_EQ(test_read_file(app.file("Error.out")).find("file: "), std::string::npos) << "no alert record";
  EXPECT_EQ(file_or_none(app.file(RES_FILE)), res_before) << "the resolution file as it was";
}

// A FIFO named "Data.out" (or any log's name), with data groups chosen: the
// program does not wait on it; it says so once on the standard error, runs
// without that file and ends normally. Before, the start blocked for ever in
// the log's opening.
TEST(Program, ALogThatIsNoFileDoesNotBlockTheStart) {
  for (const char* log : {"Data.out", "Error.out", "Tolvik.out"}) {
    SCOPED_TRACE(log);
    ProgramFolder app;
    ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
    write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));
    ASSERT_TRUE(write_main_prefs(app.path(), {1, 2, 16}));
    fs::remove(app.file(log));
    ASSERT_EQ(mkfifo(app.file(log).c_str(), 0600), 0);

    Program p(app);
    ASSERT_TRUE(p.started());
    EXPECT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << p.text();
    usleep(500000);  // frames run, the data groups chosen
    p.signal(SIGTERM);
    const int status = p.wait_exit(10);
    ASSERT_NE(status, -1) << "did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = test_read_file(app.file("stderr.txt"));
    EXPECT_NE(err.find(std::string("MACIBM_init: ") + log + ": not a regular file; going on without it\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_fifo(app.file(log))) << "left as it was";
  }
}
