// hl_least_showinit.cpp -- the least progress screen: the message goes to
// the standard output, so a headless start shows its progress. Replaced by
// the drawn start-up screen.
// Runs: main thread, during start-up and long loads. Reads nothing.

#include <cstdio>

#include "shell/hl_alert.h"

void MACIBM_showinit(const std::string& message) {
  std::fprintf(stdout, "%s\n", message.c_str());
  std::fflush(stdout);
}
