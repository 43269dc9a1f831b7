// End to end: the program itself, in a fresh copy of the app folder, given
// one hostile navigation or oversized file per run: a runway latitude that
// the file layer's scanner reads as NaN, a keys file and a menu file of a
// gigabyte (a valid header, then a hole). Each run must end with its status
// and its line in "Error.out", soon, with no log file over 1 MB.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const char RES_FILE[] = "Resources/Preferences/Kavrel 8 Resolution.prf";

// The resolution file of a headless start in English.
std::string res_prefs() {
  char body[128];
  snprintf(body, sizeof body, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", 1024, 768, 32, 0, 0, 1, 0.02, 0.02);
  return std::string("I\r\n804 version\r\n") + body;
}

// A copy of the app folder without the demo tiles, its files hard-linked
// where they can be: a file is changed by removing the link and writing a
// new one, never in place.
class HostileFolder {
public:
  HostileFolder() {
    const char* src = getenv("KAVREL_APP_DIR");
    if (!src || !fs::is_directory(src)) return;
    const fs::path tile_folders = "Custom Scenery/Tolvik Default Demo Area/Earth nav data";
    for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path rel = fs::relative(it->path(), src);
      if (it->is_directory() && rel.parent_path() == tile_folders && rel.filename().string().size() == 8) {
        it.disable_recursion_pending();
        continue;
      }
      const fs::path to = dir_.path() + rel.string();
      if (it->is_directory()) {
        fs::create_directories(to);
        continue;
      }
      std::error_code ec;
      fs::create_hard_link(it->path(), to, ec);
      if (ec) fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing);
    }
    ok_ = fs::exists(dir_.path() + "Tolvik");
  }
  bool               ok() const { return ok_; }
  std::string        file(const std::string& rel) const { return dir_.path() + rel; }
  const std::string& path() const { return dir_.path(); }
  void write(const std::string& rel, const std::string& bytes) const {
    fs::remove(file(rel));
    FILE* f = fopen(file(rel).c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  // 'header', then a hole to 'size' bytes: no disk is spent on it.
  void write_sparse(const std::string& rel, const std::string& header, long long size) const {
    write(rel, header);
    if (truncate(file(rel).c_str(), (off_t)size) != 0) ADD_FAILURE() << "truncate " << rel;
  }

private:
  TestTempDir dir_;
  bool        ok_ = false;
};

// The program started in its folder; standard output and error go to files
// there.
class HostileRun {
public:
  explicit HostileRun(const HostileFolder& folder) {
    pid_ = fork();
    if (pid_ == 0) {
      int out = open((folder.path() + "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open((folder.path() + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) dup2(out, 1);
      if (err >= 0) dup2(err, 2);
      if (chdir(folder.path().c_str()) != 0) _exit(126);
      putenv((char*)"SDL_VIDEODRIVER=offscreen");
      execl((folder.path() + "Tolvik").c_str(), "Tolvik", (char*)nullptr);
      _exit(127);
    }
  }
  ~HostileRun() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // The raw wait status, or -1 when it is still running after 'seconds'.
  int wait_exit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return status;
      }
      usleep(20000);
    } while (std::chrono::steady_clock::now() < end);
    return -1;
  }
  void signal(int sig) const { kill(pid_, sig); }

private:
  pid_t pid_    = -1;
  bool  reaped_ = false;
};

// One hostile file and what the program must make of it.
struct HostileRow {
  const char* name;
  void (*prepare)(const HostileFolder& app);
  int         status;      // exit status
  const char* log_line;    // a line "Error.out" must hold (the reader's own)
  const char* record;      // how the fatal record begins; null for a normal end
};

// KSBD's runway row in the planet's "apt.dat" with its latitude written as
// "34." and 45 ones, which the file layer's single-precision scanner reads
// as NaN. The row is skipped; KSBD, left without a runway, is refused by
// name as any airport without runways is, and the flight never starts at NaN.
void ksbd_nan_latitude(const HostileFolder& app) {
  const std::string rel = "Resources/Earth nav data/apt.dat";
  std::string       apt = test_read_file(app.file(rel));
  const size_t      hdr = apt.find(" KSBD ");
  if (hdr == std::string::npos) return ADD_FAILURE() << "no KSBD in " << rel;
  const size_t row = apt.find("\n10 ", hdr);
  if (row == std::string::npos) return ADD_FAILURE() << "no runway row under KSBD";
  size_t lat = row + 4;
  while (apt[lat] == ' ') ++lat;
  const size_t lat_end = apt.find(' ', lat);
  apt.replace(lat, lat_end - lat, "34." + std::string(45, '1'));
  app.write(rel, apt);
}

constexpr long long GIB = 1ll << 30;

const HostileRow HOSTILE_NAV_ROWS[] = {
    {"KSBD's runway latitude NaN", ksbd_nan_latitude, 1,
     "IO_apt: skipped 1 row of ", "file: io_apt_nav, line: 340\r\nAirport found with no runways!\r\n"},
    {"a keys file of 1 GiB",
     [](const HostileFolder& app) { app.write_sparse("Instructions/keys/Tolvik.txt", "I\r\n2 version\r\n", GIB); }, 1,
     "Instructions/keys/Tolvik.txt is 1073741824 bytes, more than the 1048576 a file of its kind can hold",
     "file: INITGEN, line: 307\r\nCannot open the keys file!\r\n"},
    {"an English menu file of 1 GiB",
     [](const HostileFolder& app) {
       app.write_sparse("Resources/menus/english/Tolvik.txt", "I\r\n1 version\r\n", GIB);
     },
     1, "Resources/menus/english/Tolvik.txt is 1073741824 bytes, more than the 16777216 a file of its kind can hold",
     "Cannot open file!\r\n"},
};

TEST(HostileNavFiles, EachEndsWithItsStatusAndLine) {
  for (const HostileRow& r : HOSTILE_NAV_ROWS) {
    SCOPED_TRACE(r.name);
    HostileFolder app;
    ASSERT_TRUE(app.ok()) << "no app folder at KAVREL_APP_DIR";
    app.write(RES_FILE, res_prefs());
    r.prepare(app);

    HostileRun p(app);
    ASSERT_TRUE(p.started());
    // A fatal case ends by itself; a normal one runs until SIGTERM. Either
    // way it must be over well within the minute.
    int status = p.wait_exit(r.record ? 45.0 : 10.0);
    if (status == -1 && !r.record) {
      p.signal(SIGTERM);
      status = p.wait_exit(30.0);
    }
    // Each row reports for itself: one that hangs or dies does not hide the next.
    if (status == -1) {
      ADD_FAILURE() << "still running";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == r.status)
        << (WIFEXITED(status) ? "exit status " : "signal ")
        << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));

    const std::string log = test_read_file(app.file("Error.out"));
    EXPECT_NE(log.find(r.log_line), std::string::npos) << log;
    if (r.record) EXPECT_NE(log.find(r.record), std::string::npos) << log;
    for (const char* name : {"Error.out", "Tolvik.out", "Data.out"}) {
      std::error_code ec;
      const auto      size = fs::file_size(app.file(name), ec);
      if (!ec) EXPECT_LE(size, 1u << 20) << name;
    }
  }
}

}  // namespace
