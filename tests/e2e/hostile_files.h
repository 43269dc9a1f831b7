// hostile_files.h -- a table of hostile files met by the built program: each
// row plants its files in a fresh copy of the app folder, runs the program
// there headless with data groups chosen (so that "Data.out" is written)
// until it has recorded its rows, ends it with SIGTERM (or lets it end by
// itself) and checks its exit status, that "Data.out" holds no value that
// is not a number, that no log file grew past 1 MB, that it did not hang,
// and the lines expected in "Error.out". Shared by the end-to-end tables
// of hostile files; a table is a vector of rows handed to run_hostile_rows.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "program_run.h"
#include "support/data_out_reader.h"

// One thing put in place in the app folder's copy before the run.
struct PlantedFile {
  enum Kind { BYTES, FOLDER, FIFO };
  std::string rel;  // below the app folder, '/' between folders
  Kind        kind = BYTES;
  // BYTES: the file's bytes, made in the copy before it is replaced (from the
  // file it replaces, say: a shipped file or the main preference file, which
  // is written before any file is planted).
  std::function<std::string(const ProgramFolder&)> bytes;
  // BYTES: the file is then extended with zeros to this size, when larger
  // (sparse: a file of gigabytes costs no disk).
  uint64_t size = 0;
};

struct HostileRow {
  const char*              name;   // the row, as failures name it
  std::vector<PlantedFile> files;  // planted in this order
  // The user's aircraft written into the main preference file, '/' between
  // folders below the app folder; "" keeps the default aircraft.
  std::string user_aircraft;
  // Changes to the main preference records before they are written, after
  // the defaults, the data groups and the user's aircraft; null for none.
  // (The writer puts a value that is not finite out as 0: such values are
  // planted into the written file instead.)
  void (*prefs)() = nullptr;
  int  status  = 0;     // the exit status expected
  bool sigterm = true;  // false: the program must end by itself, unasked
  // Texts each expected exactly once in "Error.out"; "{app}" stands for the
  // copy's folder (ending in '/').
  std::vector<std::string> log;
  // Texts never in "Error.out" ("{app}" as above).
  std::vector<std::string> not_in_log;
  // Rows "Data.out" must hold at least (0 when the program ends before it
  // flies).
  size_t min_data_rows = 5;
  // More checks of the last recording of "Data.out" (which aircraft flew, say); null for none.
  std::function<void(const DataOutRecording&)> data;
};

// The data groups chosen in every row's main preference file: times, speeds,
// Mach and loads, angles of attack, joystick commands, flight controls,
// angular moments and velocities, attitude, position, throttle commands, gear
// loads and weights: where a value that is not a number shows first.
inline const int HOSTILE_DATA_GROUPS[] = {1, 2, 3, 4, 8, 10, 14, 16, 17, 18, 23, 58, 61};

// A path below the app folder as the program writes it: ':' between folders.
inline std::string hostile_program_path(const ProgramFolder& app, const std::string& rel) {
  std::string p = rel;
  std::replace(p.begin(), p.end(), '/', ':');
  return app.path() + p;
}

inline void hostile_plant(const ProgramFolder& app, const PlantedFile& f) {
  const std::string path = app.file(f.rel);
  // The bytes first: they may be made from the file this one replaces.
  const std::string bytes = f.kind == PlantedFile::BYTES && f.bytes ? f.bytes(app) : std::string();
  fs::create_directories(fs::path(path).parent_path());
  std::error_code ec;
  fs::remove_all(path, ec);  // a hard link to the app folder's file goes, never the file itself
  switch (f.kind) {
    case PlantedFile::FOLDER:
      fs::create_directories(path);
      break;
    case PlantedFile::FIFO:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
      break;
    case PlantedFile::BYTES: {
      write_file(path, bytes);
      if (f.size > bytes.size()) {
        ASSERT_EQ(truncate(path.c_str(), (off_t)f.size), 0) << path;
      }
      break;
    }
  }
}

// The copy's preference files: the resolution file, and a main preference
// file written by the program's own writer with one aircraft (no traffic, so
// each file is met once), the data groups and the row's aircraft and changes.
inline void hostile_prepare(const ProgramFolder& app, const HostileRow& row) {
  write_file(app.file(RES_FILE), res_prefs(1024, 768, 0, 0));
  EXPECT_TRUE(write_main_prefs(app.path(), {}, [&] {
    stg.num_acf = 1;
    for (int g : HOSTILE_DATA_GROUPS) mnw.Bdisk[g] = 1;
    if (!row.user_aircraft.empty()) {
      TEXT_copy(veh[0].path, hostile_program_path(app, row.user_aircraft));
      TEXT_copy(veh[0].name, fs::path(row.user_aircraft).filename().string());
    }
    if (row.prefs) row.prefs();
  })) << row.name;
  for (const PlantedFile& f : row.files) hostile_plant(app, f);
}

// The log without its OpenGL capability lines, which would hide the rest.
inline std::string hostile_log_shown(const std::string& log) {
  std::string out, line;
  for (size_t at = 0; at < log.size() && out.size() < 8192;) {
    size_t end = log.find('\n', at);
    end        = end == std::string::npos ? log.size() : end + 1;
    line       = log.substr(at, end - at);
    if (line.rfind("OpenGL", 0) != 0) out += line;
    at = end;
  }
  return out;
}

inline size_t hostile_count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) n++;
  return n;
}

// True once the process has ended (a zombie not yet waited for, or gone).
// Read with one fread: a file of /proc reports no size, and test_read_file
// read it as empty, so that every run was taken for ended.
inline bool hostile_exited(pid_t pid) {
  char  buf[1024];
  FILE* f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return true;
  const size_t      n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  const std::string stat(buf, n);
  const size_t      at = stat.rfind(") ");
  return at == std::string::npos || at + 2 >= stat.size() || stat[at + 2] == 'Z' || stat[at + 2] == 'X';
}

// Runs every row at once, each in its own copy; each that flies is sent
// SIGTERM as soon as "Data.out" holds its 'min_data_rows' rows after its
// last start-up step: the file takes a row ten times a second, and a value
// that is not finite shows in the first rows, as the design values enter
// the first step's forces. A row must have ended within 'end_s' seconds of
// the signal (of its start, unasked); each is reaped as soon as it ends.
inline void run_hostile_rows(const std::vector<HostileRow>& rows, double end_s = 40.0) {
  constexpr long long LOG_LIMIT = 1 << 20;
  std::vector<std::unique_ptr<ProgramFolder>> apps;
  std::vector<std::unique_ptr<Program>>       runs;
  // Every copy made before the first run starts: a run that flies meanwhile
  // slows the making of the rest.
  for (const HostileRow& row : rows) {
    apps.push_back(std::make_unique<ProgramFolder>());
    ASSERT_TRUE(apps.back()->ok()) << "no app folder at KAVREL_APP_DIR";
    hostile_prepare(*apps.back(), row);
  }
  using hostile_clock = std::chrono::steady_clock;
  const auto since    = [](hostile_clock::time_point t) {
    return std::chrono::duration<double>(hostile_clock::now() - t).count();
  };
  enum Stage { LOADING, FLYING, SIGNALLED, ENDED };
  std::vector<Stage>                     stage(rows.size(), LOADING);
  std::vector<hostile_clock::time_point> started_at(rows.size()), loaded_at(rows.size()), signalled_at(rows.size());
  std::vector<int>                       status(rows.size(), -1);
  for (size_t i = 0; i < rows.size(); i++) {
    runs.push_back(std::make_unique<Program>(*apps[i], std::vector<std::string>{"SDL_VIDEODRIVER=offscreen"}));
    ASSERT_TRUE(runs.back()->started()) << rows[i].name;
    started_at[i] = hostile_clock::now();
  }
  // A run that has loaded gets up to a minute more on a busy machine to
  // record its rows before its signal. A run not ended in time is left as
  // it is, and failed below.
  size_t ended = 0;
  while (ended < rows.size()) {
    for (size_t i = 0; i < rows.size(); i++) {
      const HostileRow& row = rows[i];
      Program&          run = *runs[i];
      if (stage[i] == ENDED) continue;
      if (stage[i] == LOADING && row.sigterm) {
        // Past the loading time, or ended, it is taken as loaded then.
        if (run.wait_for_line("Will init flight vars.", 0) || since(started_at[i]) > 120 ||
            hostile_exited(run.pid()))
          stage[i] = FLYING, loaded_at[i] = hostile_clock::now();
      } else if (stage[i] == FLYING) {
        if (since(loaded_at[i]) >= 60 ||
            data_out_last_recording(test_read_file(apps[i]->file("Data.out"))).rows.size() >= row.min_data_rows) {
          run.signal(SIGTERM);
          stage[i] = SIGNALLED, signalled_at[i] = hostile_clock::now();
        }
      }
      if (stage[i] != LOADING || !row.sigterm) {
        // Reads what it printed meanwhile (a line that never comes), so that
        // it never blocks on a full pipe.
        run.wait_for_line("\x01", 0);
        // Reaped once ended (its last threads gone); one look, no wait.
        status[i]         = run.wait_exit(0);
        const double left = end_s - since(stage[i] == SIGNALLED ? signalled_at[i] : started_at[i]);
        if (status[i] != -1 || ((!row.sigterm || stage[i] == SIGNALLED) && left <= 0)) stage[i] = ENDED, ended++;
      }
    }
    usleep(20000);
  }

  for (size_t i = 0; i < rows.size(); i++) {
    const HostileRow&    row = rows[i];
    const ProgramFolder& app = *apps[i];
    SCOPED_TRACE(row.name);
    if (status[i] == -1) {
      ADD_FAILURE() << "still running " << end_s << " s after " << (row.sigterm ? "SIGTERM" : "its start")
                    << "\n" << runs[i]->text();
      continue;
    }
    if (!WIFEXITED(status[i])) {
      ADD_FAILURE() << "ended by signal " << WTERMSIG(status[i]) << "\n" << runs[i]->text();
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status[i]), row.status) << runs[i]->text();

    for (const char* log : {"Error.out", "Tolvik.out", "Data.out"}) {
      std::error_code ec;
      const auto      size = fs::file_size(app.file(log), ec);
      if (!ec) {
        EXPECT_LE((long long)size, LOG_LIMIT) << log;
      }
    }

    const std::string err    = test_read_file(app.file("Error.out"));
    const auto        in_app = [&app](std::string t) {
      for (size_t at = t.find("{app}"); at != std::string::npos; at = t.find("{app}")) t.replace(at, 5, app.path());
      return t;
    };
    for (const std::string& want : row.log)
      EXPECT_EQ(hostile_count(err, in_app(want)), 1u)
          << in_app(want) << "\n--- Error.out:\n" << hostile_log_shown(err);
    for (const std::string& never : row.not_in_log)
      EXPECT_EQ(hostile_count(err, in_app(never)), 0u) << in_app(never) << "\n--- Error.out:\n" << hostile_log_shown(err);

    const DataOutRecording rec = data_out_last_recording(test_read_file(app.file("Data.out")));
    EXPECT_GE(rec.rows.size(), row.min_data_rows) << "Data.out";
    size_t bad = 0;
    std::string first;
    for (const std::vector<double>& r : rec.rows)
      for (size_t c = 0; c < r.size(); c++)
        if (!std::isfinite(r[c]) && !bad++) first = rec.names[c];
    EXPECT_EQ(bad, 0u) << "values in Data.out that are not numbers, the first in column " << first;
    if (row.data && !rec.rows.empty()) row.data(rec);
  }
}
