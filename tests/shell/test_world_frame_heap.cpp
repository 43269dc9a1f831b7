// The whole program's frame off the heap: the program started in this
// process over the demo area, flying on the runway in the forward view with
// its panel, draws frame after frame without a heap allocation.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "render/2_plot_frame.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"

TEST(WorldFrameHeap, ThreeHundredFramesAfterWarmUpAllocateNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  // The stand-in network layer copies every packet sent onto the heap.
  no_network_peers();
  test_quiet_start();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1 << " " << a.l4;

  // Flying, not paused, the forward view with its panel, on a clock of our
  // own at 60 frames a second.
  test_clock_now() = 100.0;
  EVENT_test_set_clock(test_clock);
  zoom.poke_view(1500);
  mnw.paused = 0;
  auto frames = [](int n) {
    for (int k = 0; k < n; k++) {
      test_clock_now() += 1.0 / 60.0;
      MACIBM_event_proc();
    }
  };
  // Warm-up: the GL driver compiles its drawing states, the stand-ins build
  // their textures.
  frames(100);
  ASSERT_EQ(mnw.top_win, 0) << "flying";
  ASSERT_EQ(ren.view_type_act, 1500);
  const int64_t drawn  = WORLD_pass_times.frames;
  const int64_t before = test_alloc_count();
  frames(300);
  EXPECT_EQ(test_alloc_count() - before, 0);
  EXPECT_EQ(WORLD_pass_times.frames - drawn, 300) << "every frame drew the world";
  EVENT_test_set_clock(nullptr);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}
