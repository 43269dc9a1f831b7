// window_test_support.h -- a window procedure that records every message,
// and the fixture the window layer's tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sys_gl.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"

struct RecordedMessage {
  uint32_t  message;
  uintptr_t wparam;
  intptr_t  lparam;
  bool      shift_down;  // SYS_key_down(VK_SHIFT) as the procedure saw it
  HWND__*   window;
};

inline std::vector<RecordedMessage>& recorded() {
  static std::vector<RecordedMessage> v;
  return v;
}

inline intptr_t recording_proc(HWND__* w, uint32_t m, uintptr_t wp, intptr_t lp) {
  recorded().push_back({m, wp, lp, SYS_key_down(VK_SHIFT), w});
  return SYS_def_window_proc(w, m, wp, lp);
}

// The messages of one kind, in order.
inline std::vector<RecordedMessage> recorded_of(uint32_t message) {
  std::vector<RecordedMessage> out;
  for (const RecordedMessage& r : recorded())
    if (r.message == message) out.push_back(r);
  return out;
}

// Registers the recording procedure; leaves no window, no video and no key
// state behind.
class WindowLayer : public ::testing::Test {
protected:
  void SetUp() override {
    SYS_test_reset_input();
    recorded().clear();
    ASSERT_TRUE(SYS_register_window_class("Kavrel", recording_proc));
  }
  void TearDown() override {
    SYS_unregister_window_class();
    SYS_video_shutdown();
    SYS_test_reset_input();
  }
};
