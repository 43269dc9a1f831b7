// http_test_server.h -- a real HTTP/1.1 server on 127.0.0.1 for the download
// tests: tests/data/http_test_server.py (Python's http.server) serving a
// temporary folder, started by the object and stopped when it goes.
#pragma once

#include <string>

#include "support/test_support.h"

class LocalHttpServer {
public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&)            = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  int                port() const { return port_; }  // 0 when it did not start
  const TestTempDir& folder() const { return folder_; }

private:
  TestTempDir folder_;
  int         pid_   = -1;
  int         stdin_ = -1;
  int         port_  = 0;
};

// The bytes the server's generated bodies carry: (i * 7 + 3) mod 251.
std::string http_test_pattern(int n);
