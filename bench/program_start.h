// program_start.h -- the benchmarks that run the whole program start it in
// this process as the program starts: in a hard-linked copy of the built app
// folder (KAVREL_APP_DIR, else the folder this build assembled, else
// build/app) with the demo tiles, a resolution file of a headless
// 1024 x 768 start, on an offscreen window (run with
// SDL_VIDEODRIVER=offscreen). The program's own output goes to /dev/null
// while it starts.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app_copy.h"
#include "core/hl_types.h"
#include "offscreen_gl.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "shell/SIM_MAIN.h"

// Sends stdout to /dev/null while alive.
class BenchQuiet {
public:
  BenchQuiet() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~BenchQuiet() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  BenchQuiet(const BenchQuiet&)            = delete;
  BenchQuiet& operator=(const BenchQuiet&) = delete;

private:
  int saved_;
};

// The program started once (init_sim) in a copy of the app folder named
// after 'name' and the process; the copy goes when the process ends. The
// program starts once a process, and each family that starts it moves it
// (a view, a time, a place): a second one in the same run (bench_all) would
// measure the first one's flight, so it is refused with a line that says to
// run the families apart. ok() is false then, or when the copy could not
// become the program's folder. 'before_start', when given, is called with
// the copy's folder before the program starts (a family puts its files in).
class BenchProgram {
public:
  explicit BenchProgram(const char* name, void (*before_start)(const std::string& app) = nullptr) {
    namespace fs = std::filesystem;
    Started& s = started();
    if (s.tried) {
      std::fprintf(stderr,
                   "BenchProgram(%s): another benchmark started the program earlier in this process and moved it; "
                   "run the benchmarks that start the program one family at a time (--benchmark_filter)\n",
                   name);
      return;
    }
    s.tried = true;
    // The heap the program starts with (main.cpp), once a process: with
    // glibc's own settings the GL driver's per-frame blocks were faulted in
    // anew each frame, and the trainer's frame with its panel took a median
    // 72.6 ms here against 32.2 ms.
    SYS_tune_heap();
    const fs::path src = app_folder();
    s.dir = fs::temp_directory_path() / (std::string("kavrel_") + name + "_" + std::to_string(getpid()));
    bench_copy_app_folder(src, s.dir);
    app_ = s.dir.string() + "/";
    if (chdir(app_.c_str()) != 0) return;
    SYS_test_set_app_path(app_.c_str());
    SYS_test_force_headless(true);
    // The window an earlier family left goes; the program opens its own.
    if (!bench_free_window("BenchProgram")) return;
    bench_program_holds_window() = true;
    if (before_start) before_start(app_);
    {
      BenchQuiet q;
      init_sim();
    }
    ok_ = true;
  }
  BenchProgram(const BenchProgram&)            = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  bool ok() const { return ok_; }
  // The copy's folder, with a trailing '/'.
  const std::string& app() const { return app_; }

private:
  // The program started in this process, and its folder's copy.
  struct Started {
    bool                  tried = false;
    std::filesystem::path dir;
    ~Started() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  };
  static Started& started() {
    static Started s;
    return s;
  }

  static std::filesystem::path app_folder() {
    const char* env = std::getenv("KAVREL_APP_DIR");
    if (env && *env) return std::filesystem::absolute(env);
#ifdef KAVREL_BENCH_APP_DIR
    if (std::filesystem::is_directory(KAVREL_BENCH_APP_DIR)) return KAVREL_BENCH_APP_DIR;
#endif
    // Beside this executable's folder (build/bench/ -> build/app/): the
    // working folder is the program's copy once a family started it.
    return bench_app_folder();
  }

  std::string           app_;
  bool                  ok_ = false;
};

// The default start's frame as the world benchmarks take it: the forward
// view with the panel, running, at local noon by the aircraft's longitude
// (the program's own clock, not the system's).
inline void bench_forward_view_at_noon() {
  mnw.top_win       = 0;
  mnw.paused        = 0;
  ren.view_type_act = 1500;
  mnw.use_sys_time  = 0;
  mnw.zulu_time = std::fmod(12.0f * 3600.0f - 3600.0f * (float)std::round(flt[0].dob_lon / 15.0) + 86400.0f, 86400.0f);
}
