// legacy_aircraft_support.h -- the legacy test aircraft in the whole program: the trainer written
// as a version-740 file with a legacy panel (tools/aircraft/trainer_740.acfd, slots from
// tools/aircraft/legacy_layout_trainer_740.txt, its own panel image and legacy sheets beside
// it), chosen as the user's aircraft in the main preferences of a run.
//
//   class MyRun : public scripted_run::ScriptedProgramTest {};
//   TEST_F(MyRun, ...) {
//     ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_));
//     scripted_run::s_script = [] { ... legacy_slot(SLOT) ... };
//     int instance;
//     EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
//     SYS_video_shutdown();
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/hl_types.h"
#include "render/zoom.h"
#include "shell_test_support.h"

// The legacy test aircraft below the app folder, ':' between folders, as the program names it,
// and its variants with glass displays over the view in slots 170 and up
// (tools/aircraft/legacy_layout_trainer_740_<group>.txt; slots 0-169 are the trainer's).
inline constexpr char LEGACY_TRAINER_ACF[]      = "Aircraft:Legacy:Trainer 740:Trainer 740.acf";
inline constexpr char LEGACY_TRAINER_ECAM_ACF[] = "Aircraft:Legacy:Trainer 740:Trainer 740 ECAM.acf";
inline constexpr char LEGACY_TRAINER_HITS_ACF[] = "Aircraft:Legacy:Trainer 740:Trainer 740 HITS.acf";
inline constexpr char LEGACY_TRAINER_EFIS_ACF[] = "Aircraft:Legacy:Trainer 740:Trainer 740 EFIS.acf";
inline constexpr char LEGACY_TRAINER_ORBITER_ACF[] =
    "Aircraft:Legacy:Trainer 740:Trainer 740 Orbiter.acf";

// write_main_prefs (shell_test_support.h) with the legacy test aircraft as the user's aircraft, at
// the start-up airport, 1024 x 768; 'more' runs last, before the file is written (a run's own
// preferences); 'acf' one of the variants above. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void write_legacy_trainer_prefs(const AppFolder& app, const std::function<void()>& more = {},
                                       const char* acf = LEGACY_TRAINER_ACF) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, false, nullptr, 0, [&] {
    std::string base = app_path;
    if (!base.empty() && base.back() != '/' && base.back() != ':') base += '/';
    const char* name = std::strrchr(acf, ':');
    std::snprintf(veh[0].path, sizeof veh[0].path, "%s%s", base.c_str(), acf);
    std::snprintf(veh[0].name, sizeof veh[0].name, "%s", name ? name + 1 : acf);
    if (more) more();
  }));
}

// A slot of the legacy panel as the loaded aircraft holds it (the load moves every slot up by the
// panel image's rows over 768): its type, its centre in panel pixels (what panel_mouse_at of
// shell_test_support.h takes) and the centre's row in the window at the panel's scroll now.
struct LegacySlot {
  int   type;
  float x, y, window_y;
};
inline LegacySlot legacy_slot(int slot) {
  const veh_struct& v = veh[0];
  return {v.ins_type[slot], v.ins_x[slot], v.ins_y[slot], v.ins_y[slot] - zoom.scroll_pix()};
}
