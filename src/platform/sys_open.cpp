// sys_open.cpp -- handing an address to the desktop's opener (xdg-open).
// Runs: main thread.

#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <string>
#include <vector>

extern char** environ;

static std::mutex               s_url_mutex;
static bool                     s_record_urls = false;
static std::vector<std::string> s_urls;

void SYS_test_record_urls(bool on) {
  std::lock_guard<std::mutex> lock(s_url_mutex);
  s_record_urls = on;
  s_urls.clear();
}

std::vector<std::string> SYS_test_opened_urls() {
  std::lock_guard<std::mutex> lock(s_url_mutex);
  return s_urls;
}

bool SYS_open_url(const char* url) {
  if (!url || !*url) return false;
  {
    std::lock_guard<std::mutex> lock(s_url_mutex);
    if (s_record_urls) {
      s_urls.push_back(url);
      return true;
    }
  }
  // A shell starts the opener in the background and ends at once, so the
  // opener is nobody's child here and the wait below is short. The address
  // travels as an argument, never as shell text.
  const char* argv[] = {"sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 &", "sh", url, nullptr};
  pid_t       pid    = 0;
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, (char* const*)argv, environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
