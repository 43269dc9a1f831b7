// log_repeat.cpp -- the limiter of repeated log lines: a fixed table of
// sites, each with its count since its last line.
// Runs: main thread. Reads: mnw.real_time. Writes: the sites' log streams.

#include "core/log_repeat.h"

#include <cstring>

#include "core/hl_types.h"

namespace {

constexpr int    SITES       = 64;  // distinct repeating conditions per aircraft load; more share the last slot
constexpr size_t LABEL_BYTES = 96;

struct RepeatSite {
  const char*   file;  // the caller's literal (__FILE__ or a short name): compared by address and text
  int           line;
  int           what;
  std::ostream* log;
  char          label[LABEL_BYTES];
  long long     count;      // times met since the site's last line
  float         last_s;     // mnw.real_time of the site's last line
};

RepeatSite s_sites[SITES];
int        s_used = 0;

// One site: the same file, line and 'what', and the same label (an alert
// site raises different texts, which are different conditions).
bool same_site(const RepeatSite& s, const char* file, int line, int what, const char* label) {
  if (s.line != line || s.what != what) return false;
  if (s.file != file && !(s.file && file && std::strcmp(s.file, file) == 0)) return false;
  return std::strncmp(s.label, label ? label : "", LABEL_BYTES - 1) == 0;
}

void write_count(RepeatSite& s, float now_s) {
  if (s.count <= 0 || !s.log) return;
  *s.log << s.label << ": " << s.count << " more times in the last " << (long long)(now_s - s.last_s + 0.5f)
         << " s\n";
  s.log->flush();
  s.count  = 0;
  s.last_s = now_s;
}

}  // namespace

bool LOG_repeat_first(std::ostream& log, const char* file, int line, int what, const char* label) {
  const float now_s = mnw.real_time;
  for (int i = 0; i < s_used; i++) {
    RepeatSite& s = s_sites[i];
    if (!same_site(s, file, line, what, label)) continue;
    s.count++;
    // A clock that went back (a new flight resets it) counts from now.
    if (now_s < s.last_s) s.last_s = now_s;
    if (now_s - s.last_s >= LOG_REPEAT_PERIOD_S) write_count(s, now_s);
    return false;
  }
  // A new site; past the table's end every further site shares the last
  // slot, still written once, then counted.
  if (s_used == SITES) {
    s_sites[SITES - 1].count++;
    return false;
  }
  RepeatSite& s = s_sites[s_used++];
  s.file        = file;
  s.line        = line;
  s.what        = what;
  s.log         = &log;
  std::strncpy(s.label, label ? label : "", LABEL_BYTES - 1);
  s.label[LABEL_BYTES - 1] = 0;
  s.count                  = 0;
  s.last_s                 = now_s;
  return true;
}

void LOG_repeat_reset() {
  const float now_s = mnw.real_time;
  for (int i = 0; i < s_used; i++) write_count(s_sites[i], now_s < s_sites[i].last_s ? s_sites[i].last_s : now_s);
  s_used = 0;
}
