// http_test_server.cpp -- starts and stops the local HTTP/1.1 test server.

#include "support/http_test_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

LocalHttpServer::LocalHttpServer() {
  const char* data = getenv("KAVREL_TEST_DATA");
  if (!data) return;
  const std::string script = std::string(data) + "/http_test_server.py";
  int               to_child[2], from_child[2];
  if (pipe(to_child) != 0) return;
  if (pipe(from_child) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    // The interpreter the build found behind "python3" (tests/CMakeLists.txt),
    // else "python3" from the PATH.
    const char* python = getenv("KAVREL_TEST_PYTHON");
    if (python && *python) execl(python, "python3", script.c_str(), folder_.path().c_str(), (char*)nullptr);
    execlp("python3", "python3", script.c_str(), folder_.path().c_str(), (char*)nullptr);
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  stdin_    = to_child[1];
  // The server prints its port once it listens; end of output means it failed.
  FILE* out = fdopen(from_child[0], "r");
  if (out && fscanf(out, "%d", &port_) != 1) port_ = 0;
  if (out) fclose(out);
}

LocalHttpServer::~LocalHttpServer() {
  if (stdin_ >= 0) close(stdin_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string http_test_pattern(int n) {
  std::string s((size_t)n, '\0');
  for (int i = 0; i < n; ++i) s[(size_t)i] = (char)((i * 7 + 3) % 251);
  return s;
}
