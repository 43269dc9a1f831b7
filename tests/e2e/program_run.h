// program_run.h -- the built program run end to end: a fresh copy of the app
// folder as its own folder, the program started there with its standard
// output on a pipe, its end waited for. Shared by the end-to-end tests.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

inline const char RES_FILE[]  = "Resources/Preferences/Kavrel 8 Resolution.prf";
inline const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

inline std::string res_prefs(int w, int h, int set_res, int lang) {
  char body[128];
  snprintf(body, sizeof body, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", w, h, 32, set_res, lang, 1, 0.02, 0.02);
  return std::string("I\r\n804 version\r\n") + body;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  // The folder's files may be hard links to the app folder's: a new file,
  // never the shared one rewritten.
  fs::remove(path);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// The main preference file of the app folder copy at 'app_dir' (ending in
// '/'), written by the program's own writer from its defaults with the data
// groups 'groups' chosen for "Data.out"; 'more' changes the records before
// they are written (null for none). The records are reset before and after;
// false when the writer failed. The unit factors stay cleared while the
// defaults are set, so the visibility and the cloud and wind heights are
// written as 0 (a 100-m fog), as the shell tests' writer leaves them
// (tests/shell/shell_test_support.h says why).
inline bool write_main_prefs(const std::string& app_dir, std::initializer_list<int> groups,
                             const std::function<void()>& more = nullptr) {
  const std::string path = app_dir + MAIN_FILE;
  test_reset_records();
  app_path = app_dir;
  init_gen_paths();
  init_gen_values();
  for (int g : groups) mnw.Bdisk[g] = 1;
  if (more) more();
  fs::remove(path);
  const bool ok = handle_prefs(PRF_MAIN, PRF_WRITE, path) == 1;
  test_reset_records();
  return ok;
}

// A "MOUS" click's payload: x and y as decimal texts of four characters,
// each group reversed as the byte-order rule wants it.
inline std::string mous_payload(int x, int y) {
  char t[9] = {0};
  snprintf(t, 5, "%d", x);
  snprintf(t + 4, 5, "%d", y);
  std::string m(t, 8);
  std::reverse(m.begin(), m.begin() + 4);
  std::reverse(m.begin() + 4, m.end());
  return m;
}

// The newest screenshot the program wrote into its folder (a .bmp of 24 or
// 32 bits, rows bottom first) as RGBA, rows bottom first; empty when none.
inline std::vector<uint8_t> read_shot(const std::string& folder, int* w, int* h, const std::string& skip = "") {
  std::string newest;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("screenshot_", 0) == 0 && e.path().extension() == ".bmp" && n != skip && n > newest) newest = n;
  }
  std::vector<uint8_t> out;
  if (newest.empty()) return out;
  std::ifstream f(folder + newest, std::ios::binary);
  std::string   b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 54) return out;
  auto u32 = [&](size_t at) { return (uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 |
                                     (uint32_t)(uint8_t)b[at + 2] << 16 | (uint32_t)(uint8_t)b[at + 3] << 24; };
  const uint32_t off = u32(10);
  *w                 = (int)u32(18);
  *h                 = (int)std::abs((int32_t)u32(22));
  const int bpp      = (uint8_t)b[28] / 8;
  const size_t row   = ((size_t)*w * bpp + 3) / 4 * 4;
  if (bpp < 3 || off + row * (size_t)*h > b.size()) return out;
  out.resize((size_t)*w * *h * 4);
  for (int y = 0; y < *h; y++)
    for (int x = 0; x < *w; x++) {
      const char* p = b.data() + off + row * y + (size_t)x * bpp;
      uint8_t*    q = out.data() + ((size_t)y * *w + x) * 4;
      q[0] = (uint8_t)p[2], q[1] = (uint8_t)p[1], q[2] = (uint8_t)p[0], q[3] = 255;
    }
  return out;
}

// A UDP port free at the moment of asking, for a program run's "-port":
// tests never take the program's own port, 49000.
inline int free_udp_port() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return 0;
  sockaddr_in a = {};
  a.sin_family  = AF_INET;
  socklen_t len = sizeof a;
  int       port = 0;
  if (bind(s, (const sockaddr*)&a, sizeof a) == 0 && getsockname(s, (sockaddr*)&a, &len) == 0) port = ntohs(a.sin_port);
  close(s);
  return port;
}

// A fresh copy of the app folder, the program file included (hard-linked
// where it can be), so that the program's own folder is the copy. Without
// the demo area's tiles unless asked: only the test of the demo area pays
// for loading the generated terrain.
class ProgramFolder {
public:
  enum Tiles { NO_DEMO_TILES, DEMO_TILES };
  explicit ProgramFolder(Tiles tiles = NO_DEMO_TILES) {
    const char* src = getenv("KAVREL_APP_DIR");
    if (!src || !fs::is_directory(src)) return;
    const fs::path tile_folders = "Custom Scenery/Tolvik Default Demo Area/Earth nav data";
    // Each entry's path below the app folder taken from its name: fs::relative
    // resolves both paths on disk, which cost some fifteen system calls an
    // entry (25,000 a copy).
    const fs::path base = src;
    for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& e   = *it;
      const fs::path             rel = e.path().lexically_relative(base);
      if (tiles == NO_DEMO_TILES && e.is_directory() && rel.parent_path() == tile_folders &&
          rel.filename().string().size() == 8) {
        it.disable_recursion_pending();
        continue;
      }
      const fs::path to = dir_.path() + rel.string();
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
  // 'env' holds NAME=value settings for the program alone. With
  // 'close_blocked' the program starts with SIGINT and SIGTERM blocked, so
  // that a signal sent at once waits for the program's own start. 'args'
  // is its command line ("-port", "49010").
  explicit Program(const ProgramFolder& folder, const std::vector<std::string>& env = {},
                   bool close_blocked = false, const std::vector<std::string>& args = {}) {
    int out[2];
    if (pipe(out) != 0) return;
    // Blocked around the fork, so that the child has them blocked from its
    // first instruction on.
    sigset_t both, kept;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    if (close_blocked) pthread_sigmask(SIG_BLOCK, &both, &kept);
    pid_ = fork();
    if (close_blocked && pid_ != 0) pthread_sigmask(SIG_SETMASK, &kept, nullptr);
    if (pid_ == 0) {
      dup2(out[1], 1);
      int err = open((folder.path() + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      close(out[0]);
      if (chdir(folder.path().c_str()) != 0) _exit(126);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      std::vector<char*> argv = {(char*)"Tolvik"};
      for (const std::string& a : args) argv.push_back(strdup(a.c_str()));
      argv.push_back(nullptr);
      execv((folder.path() + "Tolvik").c_str(), argv.data());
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
  // stream ends, or 'seconds' pass (0: what is there now, no wait). True
  // when the line came.
  bool wait_for_line(const std::string& line, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (text_.find(line + "\n") != std::string::npos) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      struct pollfd p = {out_, POLLIN, 0};
      if (poll(&p, 1, (int)std::max<long long>(0, left.count())) <= 0) return false;
      char    buf[4096];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return text_.find(line + "\n") != std::string::npos;
      text_.append(buf, (size_t)n);
    }
  }
  // Waits for the end; the raw wait status, or -1 after 'seconds' (0: one
  // look, no wait).
  int wait_exit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const int status = reap();
      if (status != -1) return status;
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return -1;
      usleep((useconds_t)std::min<long long>(10000, left.count()));
    }
  }
  // Sends 'sig' and waits for the end, the time allowed counted in the
  // program's own processor time (all its threads) from the signal on: on a
  // busy machine its shut-down gets a small share of a core and takes many
  // times as long on the wall clock, while a program that goes on running
  // its frames uses up the allowance as fast as it gets processor time. One
  // that neither ends nor runs (stuck waiting) is given up after
  // 'wall_cap_s'. The raw wait status, or -1; '*cpu_used' (when given) the
  // processor seconds from the signal to the end or to the giving up.
  int end_on_signal(int sig, double cpu_limit_s, double wall_cap_s, double* cpu_used = nullptr) {
    const double before  = cpu_seconds();
    kill(pid_, sig);
    const auto   give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall_cap_s);
    double       used    = 0;
    int          status  = -1;
    for (;;) {
      status = reap();
      used   = cpu_seconds() - before;
      if (status != -1 || used > cpu_limit_s || std::chrono::steady_clock::now() >= give_up) break;
      usleep(10000);
    }
    if (cpu_used) *cpu_used = used;
    return status;
  }
  // Processor time (user and system, all threads) in seconds; once the
  // program has ended and was reaped, that of the whole run.
  double cpu_seconds() const {
    if (reaped_) return ended_cpu_s_;
    FILE* f = fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (!f) return 0;
    char         buf[1024];
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    // Fields 14 and 15, counted after the command name's closing parenthesis.
    const char* p = strrchr(buf, ')');
    if (!p) return 0;
    unsigned long long ut = 0, st = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &ut, &st) != 2) return 0;
    return (double)(ut + st) / (double)sysconf(_SC_CLK_TCK);
  }

private:
  // One look for the end: the raw wait status, or -1 while it runs. At the
  // end the rest of the standard output is read and the processor time kept.
  int reap() {
    if (reaped_) return reaped_status_;
    {
      int           status = 0;
      struct rusage ru     = {};
      if (wait4(pid_, &status, WNOHANG, &ru) == pid_) {
        reaped_        = true;
        reaped_status_ = status;
        ended_cpu_s_   = (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1e6 +
                       (double)ru.ru_stime.tv_sec + (double)ru.ru_stime.tv_usec / 1e6;
        char    buf[4096];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0) text_.append(buf, (size_t)n);
        return status;
      }
    }
    return -1;
  }

public:
  void               signal(int sig) { kill(pid_, sig); }
  bool               started() const { return pid_ > 0; }
  bool               ended() const { return reaped_; }
  pid_t              pid() const { return pid_; }
  // True while 'sig' waits to be delivered to the program.
  bool signal_pending(int sig) const {
    FILE* f = fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
    if (!f) return false;
    char line[256];
    bool pending = false;
    while (fgets(line, sizeof line, f)) {
      unsigned long long mask = 0;
      if ((sscanf(line, "SigPnd: %llx", &mask) == 1 || sscanf(line, "ShdPnd: %llx", &mask) == 1) &&
          (mask & (1ull << (sig - 1))))
        pending = true;
    }
    fclose(f);
    return pending;
  }
  // Resident memory in bytes, 0 once the program has ended.
  long long resident_bytes() const {
    FILE* f = fopen(("/proc/" + std::to_string(pid_) + "/statm").c_str(), "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const int n = fscanf(f, "%lld %lld", &size, &resident);
    fclose(f);
    return n == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
  }
  const std::string& text() const { return text_; }

private:
  pid_t       pid_           = -1;
  int         out_           = -1;
  bool        reaped_        = false;
  int         reaped_status_ = -1;
  double      ended_cpu_s_   = 0;  // user and system time of the whole run, once reaped
  std::string text_;
};

// The program's frames, counted: a preloaded library adds one to a shared
// counter at each buffer swap the program asks for. Its environment() goes
// into the Program's settings (it sets LD_PRELOAD).
class FrameCount {
public:
  FrameCount() {
    const std::string path = dir_.file("frames");
    const int         fd   = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(uint64_t)) == 0) {
      void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ, MAP_SHARED, fd, 0);
      if (p != MAP_FAILED) count_ = static_cast<uint64_t*>(p);
    }
    close(fd);
  }
  ~FrameCount() {
    if (count_) munmap(count_, sizeof(uint64_t));
  }
  FrameCount(const FrameCount&)            = delete;
  FrameCount& operator=(const FrameCount&) = delete;

  bool                     ok() const { return count_ != nullptr; }
  std::vector<std::string> environment() const {
    return {std::string("LD_PRELOAD=") + KAVREL_BINARY_DIR + "/" + KAVREL_FRAME_COUNT_PRELOAD,
            "KAVREL_FRAME_COUNT_FILE=" + dir_.file("frames")};
  }
  uint64_t frames() const { return count_ ? __atomic_load_n(count_, __ATOMIC_ACQUIRE) : 0; }
  // Waits until the program has drawn 'n' frames in all, reading its
  // standard output meanwhile (so that it never blocks on a full pipe).
  // False when it ended first, or drew no frame for 'stall_s' seconds: a
  // program that stopped drawing, not a slow machine (at load 33 the
  // slowest frame, the map's first, took about 3 s).
  bool wait_for(Program& p, uint64_t n, double stall_s) const {
    uint64_t last    = frames();
    auto     give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(stall_s);
    while (frames() < n) {
      if (p.wait_exit(0) != -1) return frames() >= n;
      const uint64_t now = frames();
      if (now != last) {
        last    = now;
        give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(stall_s);
      } else if (std::chrono::steady_clock::now() >= give_up) {
        return false;
      }
      p.wait_for_line("\x01", 0.01);
    }
    return true;
  }

private:
  TestTempDir dir_;
  uint64_t*   count_ = nullptr;
};
