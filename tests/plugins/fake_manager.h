// fake_manager.h -- what the fake plug-in manager (fake_manager.cpp) keeps
// and how a test reads it: the library exports FakeManager(), the state
// below; both libraries note their load and unload in the order file named
// by KAVREL_FAKE_ORDER (M/m the manager, W/w the widgets).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pluginmgr/VREKHooks.h"

enum FakeEntry {
  FAKE_INIT = 1, FAKE_SHUTDOWN, FAKE_DRAWING, FAKE_MOUSE, FAKE_KEY, FAKE_EVENT, FAKE_CAMERA, FAKE_MENU,
  FAKE_CHECK, FAKE_ENABLED, FAKE_PLANES, FAKE_PLANE_NAME
};
constexpr int FAKE_MAX_CALLS = 64;

struct FakeManagerState {
  const VREKHooks* hooks = nullptr;  // the table the host handed over
  int32_t answer         = 1;        // what the int hooks answer
  int32_t planes         = 0;        // the aircraft-count answer
  int32_t last[3]        = {};       // the last hook's arguments
  int     registered     = 0;        // data references registered
  int     count          = 0;        // calls kept
  int     calls[FAKE_MAX_CALLS] = {};
};

using FakeManager_f = FakeManagerState* (*)();

// Appends one character to the order file (KAVREL_FAKE_ORDER), if set.
inline void FakeOrderNote(char c) {
  const char* path = std::getenv("KAVREL_FAKE_ORDER");
  if (!path) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fputc(c, f);
    std::fclose(f);
  }
}
