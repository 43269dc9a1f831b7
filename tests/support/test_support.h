// test_support.h -- what every test executable shares: the alert hook that
// turns alerts into exceptions, the allocation counter and temporary folders.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/hl_alert.h"

// Thrown by the test alert hook for every fatal alert.
struct TestAlert : std::runtime_error {
  explicit TestAlert(const AlertRecord& r) : std::runtime_error(r.l1), rec(r) {}
  AlertRecord rec;
};

// Informing alerts seen since the last clear, oldest first.
std::vector<AlertRecord>& test_alerts();

// Allocations made by the calling thread since the process started; -1 in
// the sanitizer builds, which bring their own allocator (skip the check).
int64_t test_alloc_count();

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TestTempDir {
public:
  TestTempDir();
  ~TestTempDir();
  const std::string& path() const { return mPath; }  // ends in '/'
  std::string        file(const std::string& name) const { return mPath + name; }
  // Writes bytes to a file below the folder, making sub-folders as needed.
  void write(const std::string& name, const std::string& bytes) const;

private:
  std::string mPath;
};

// Reads a whole file; empty when missing.
std::string test_read_file(const std::string& path);
