// keys_test_support.h -- the key tests' window: the shipped keys file and
// the menus cleared in a fresh window with fresh records, and one key
// stroke (Shift and Ctrl as asked) through the window procedure.
#pragma once

#include <gtest/gtest.h>

#include "core/INITGEN.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "shell/MENUS.h"
#include "shell_test_support.h"

struct ShippedKeysWindow : ::testing::Test {
  AppFolder       app;
  OffscreenWindow win;
  void            SetUp() override {
    if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app.path().c_str());
    mnw = {};
    stg = {};
    nav = {};
    ren = {};
    atc = {};
    clear_acf(0);
    clear_flt(0);
    mnw.entry_field = -1;
    C_s_input[0]    = 0;
    init_gen_keys();  // the shipped keys file
    MACIBM_clear_menus(1);
  }
  static void key(int vk, bool shift = false, bool ctrl = false) {
    press_key_held(vk, shift, ctrl);
    SYS_pump_messages();
  }
};
