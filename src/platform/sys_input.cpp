// sys_input.cpp -- the queue behind SYS_inject_input / SYS_next_input.
// Runs: main thread.

#include "platform/sys_input.h"

#include <deque>

static std::deque<SysInput> s_queue;

void SYS_inject_input(const SysInput& in) { s_queue.push_back(in); }

bool SYS_next_input(SysInput* out) {
  if (s_queue.empty()) return false;
  *out = s_queue.front();
  s_queue.pop_front();
  return true;
}
