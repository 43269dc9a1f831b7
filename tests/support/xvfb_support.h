// xvfb_support.h -- a private X server for the tests that need a real one,
// and setting environment variables for one scope.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// True when 'name' is an executable file in a folder of PATH.
bool test_have_program(const char* name);

// An Xvfb of its own, on the first free display it finds (-displayfd), so
// that parallel runs never meet. The server ends with the object.
class TestXvfb {
public:
  ~TestXvfb();
  // Starts the server with one screen of width x height at 24 bits and
  // waits until it accepts clients. False when it did not start.
  bool               start(int width, int height);
  const std::string& display() const { return mDisplay; }  // ":<n>"

private:
  pid_t       mPid = -1;
  std::string mDisplay;
};

// Sets environment variables for the scope and puts the old values back.
class ScopedEnv {
public:
  ~ScopedEnv();
  void set(const char* name, const char* value);

private:
  struct Saved {
    std::string name, value;
    bool        had;
  };
  std::vector<Saved> mSaved;
};
