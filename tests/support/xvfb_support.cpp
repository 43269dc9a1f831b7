// xvfb_support.cpp -- starts and ends the tests' private X server.

#include "support/xvfb_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

// Runs a child X server and changes the environment, each undone by a destructor. The server
// reports its display number through a pipe, which start() reads to the newline before display()
// has a value.
extern char** environ;

bool test_have_program(const char* name) {
  const char*        path = getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (access((d + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

bool TestXvfb::start(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char*       argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
  const int         rc     = posix_spawnp(&mPid, "Xvfb", &fa, nullptr, (char* const*)argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  // While this copy of the write end stayed open, read() could not see end of file if the server
  // died early.
  close(fds[1]);
  if (rc != 0) {
    mPid = -1;
    close(fds[0]);
    return false;
  }
  // The server writes its display number once it accepts clients.
  std::string   number;
  struct pollfd p = {fds[0], POLLIN, 0};
  // The 10 seconds apply to each byte, not to the whole number.
  while (poll(&p, 1, 10000) > 0) {
    char    c;
    ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // mPid stays set here, so the destructor still ends a server that gave no number.
  if (number.empty()) return false;
  mDisplay = ":" + number;
  return true;
}

TestXvfb::~TestXvfb() {
  if (mPid > 0) {
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
  }
}

void ScopedEnv::set(const char* name, const char* value) {
  const char* old = getenv(name);
  mSaved.push_back({name, old ? old : "", old != nullptr});
  setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
  // Newest first: a variable set from "a" to "b" to "c" saved "a", then "b", and must end on "a".
  for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
    if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
    else unsetenv(it->name.c_str());
  }
}
