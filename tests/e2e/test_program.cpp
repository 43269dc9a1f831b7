// End to end: the program itself, started in a fresh copy of the app folder
// as its current folder (headless, and once under a real X server), ended
// by SIGTERM.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/xvfb_support.h"

namespace fs = std::filesystem;

static const char RES_FILE[]  = "Resources/Preferences/Kavrel 8 Resolution.prf";
static const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

static std::string res_prefs(int w, int h, int set_res, int lang) {
  char body[128];
  snprintf(body, sizeof body, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", w, h, 32, set_res, lang, 1, 0.02, 0.02);
  return std::string("I\r\n804 version\r\n") + body;
}

static void write_file(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A fresh copy of the app folder, the program file included (hard-linked
// where it can be), so that the program's own folder is the copy.
class ProgramFolder {
public:
  ProgramFolder() {
    const char* src = getenv("KAVREL_APP_DIR");
    if (!src || !fs::is_directory(src)) return;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
      const fs::path to = dir_.path() + fs::relative(e.path(), src).string();
      if (e.is_directory()) {
        fs::create_directories(to);
        continue;
      }
      std::error_code ec;
      fs::create_hard_link(e.path(), to, ec);
      if (ec) fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
    }
    ok_ = fs::exists(dir_.path() + "Tolvik");
  }
  bool        ok() const { return ok_; }
  std::string file(const std::string& rel) const { return dir_.path() + rel; }
  const std::string& path() const { return dir_.path(); }

private:
  TestTempDir dir_;
  bool        ok_ = false;
};

// The program running in its folder, its standard output on a pipe.
class Program {
public:
  // 'env' holds NAME=value settings for the program alone.
  explicit Program(const ProgramFolder& folder, const std::vector<std::string>& env = {}) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      int err = open((folder.path() + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      close(out[0]);
      if (chdir(folder.path().c_str()) != 0) _exit(126);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      execl((folder.path() + "Tolvik").c_str(), "Tolvik", (char*)nullptr);
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~Program() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Reads standard output until a line equal to 'line' has come, or the
  // stream ends, or 'seconds' pass. True when the line came.
  bool wait_for_line(const std::string& line, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (text_.find(line + "\n") != std::string::npos) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      struct pollfd p = {out_, POLLIN, 0};
      if (poll(&p, 1, (int)left.count()) <= 0) return false;
      char    buf[4096];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return text_.find(line + "\n") != std::string::npos;
      text_.append(buf, (size_t)n);
    }
  }
  // Waits for the end; the raw wait status, or -1 after 'seconds'.
  int wait_exit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        char    buf[4096];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0) text_.append(buf, (size_t)n);
        return status;
      }
      usleep(10000);
    }
    return -1;
  }
  void               signal(int sig) { kill(pid_, sig); }
  bool               started() const { return pid_ > 0; }
  const std::string& text() const { return text_; }

private:
  pid_t       pid_    = -1;
  int         out_    = -1;
  bool        reaped_ = false;
  std::string text_;
};

static const std::vector<std::string> STEPS = {
    "Will init gen.",     "Will init graphics world.", "Will build display lists.", "Will read logbook.",
    "Will load your plane.", "Will read nav data.",    "Will read other aircraft.", "Will init flight vars.",
};

TEST(Program, HeadlessStartFramesAndSigterm) {
  ProgramFolder app;
  ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 1));

  Program p(app);
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.wait_for_line("Will init flight vars.", 60)) << p.text();
  usleep(300000);  // frames run
  p.signal(SIGTERM);
  const int status = p.wait_exit(30);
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
    const int status = p.wait_exit(30);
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
  const int status = p.wait_exit(30);
  ASSERT_NE(status, -1) << "did not end after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string log = test_read_file(app.file("Error.out"));
  std::smatch       m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("OpenGL Render    :([^\r\n]+)\r\n"))) << log;
  EXPECT_FALSE(m[1].str().empty());
  EXPECT_EQ(test_read_file(app.file(MAIN_FILE)).size(), 11498u);
}
