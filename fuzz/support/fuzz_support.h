// fuzz_support.h -- shared by the fuzz targets: a fatal alert throws
// FuzzAlert instead of ending the process, so a reader's refusal of bad
// input is an ordinary outcome for the fuzzer.
#pragma once

#include <stdexcept>

struct FuzzAlert : std::runtime_error {
  using std::runtime_error::runtime_error;
};
