// One frame of the program: pulse flags, the two adaptive periods, mouse
// bookkeeping, the cursor, the modal screens, and the canvas and window
// procedure that feed it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "shell/EVENT.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"

// ---------------------------------------------------------------------------
// Pulses and periods, by their rules
// ---------------------------------------------------------------------------

// How often each flag fires over 'frames' frames of 'dt' seconds each.
static std::vector<int> pulse_counts(float dt, int frames) {
  float            last[EVENT_PULSES] = {};
  std::vector<int> n(EVENT_PULSES, 0);
  int32_t*         flags[EVENT_PULSES] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                                          &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff40};
  for (int k = 0; k < frames; k++) {
    EVENT_fire_pulses(dt * k, last);
    for (int i = 0; i < EVENT_PULSES; i++) n[i] += *flags[i];
  }
  return n;
}

TEST(Frame, PulsesFireOnTheFrameGridNotOnTheirOwn) {
  // Frames of exactly 0.03 s over 3 s (frames 0 .. 99, times 0 .. 2.97):
  // the 0.05-s pulse fires every second frame (0.06 s), the 0.025-s pulse
  // on every frame after the first, the 1-s pulse every 34th frame.
  std::vector<int> n = pulse_counts(0.03f, 100);
  EXPECT_EQ(n[7], 49) << "puff20: frames 2, 4, ... 98";
  EXPECT_EQ(n[8], 99) << "puff40: every frame after time 0";
  EXPECT_EQ(n[3], 2) << "puff1: at 1.02 s and 2.04 s";
  EXPECT_EQ(n[0], 0) << "puff01: never within 3 s";
  // Slow frames do not make up for missed firings: 1 frame a second.
  n = pulse_counts(1.0f, 11);
  EXPECT_EQ(n[8], 10);
  EXPECT_EQ(n[3], 5) << "1 s is not more than 1 s: every second frame";
  EXPECT_EQ(n[0], 0) << "10 s is not more than 10 s";
}

// The period after 'frames' counted frames of 'dt' seconds.
static float period_after(float dt, int frames, float start, float lo, float hi, float* ratio) {
  EventPeriod p;
  float       period = start;
  for (int k = 0; k < frames; k++) EVENT_adapt_period(p, dt * (k + 1), &period, ratio, lo, hi);
  return period;
}

TEST(Frame, FlightModelPeriodFollowsTheFrameRate) {
  float ratio = 0;
  EXPECT_NEAR(period_after(0.05f, 2000, 0.02f, 0.0010001f, 0.08f, &ratio), 0.05f, 0.0005f);
  EXPECT_NEAR(ratio, 1.0f, 0.02f);
  EXPECT_EQ(period_after(0.2f, 500, 0.02f, 0.0010001f, 0.08f, &ratio), 0.08f) << "held at the upper bound";
  EXPECT_EQ(ratio, 1.5f);
  EXPECT_EQ(period_after(0.0001f, 500, 0.02f, 0.0010001f, 0.08f, &ratio), 0.0010001f);
  // One measurement per ten frames, at most 1.5^0.25 = +10.7 %.
  EventPeriod p;
  p.frames    = 10;
  float prd   = 0.02f;
  EVENT_adapt_period(p, 10.0f, &prd, &ratio, 0.0010001f, 0.08f);
  EXPECT_NEAR(prd, 0.02f * powf(1.5f, 0.25f), 1e-7f);
  const float after = prd;
  for (int k = 0; k < 9; k++) EVENT_adapt_period(p, 20.0f + k, &prd, &ratio, 0.0010001f, 0.08f);
  EXPECT_EQ(prd, after) << "frames 11 to 19 measure nothing";
}

TEST(Frame, PeriodFromABadFileComesBackIntoRange) {
  // A resolution file with a period of 0: the first adaptation, at the
  // frame clock's zero, once divided 0 by 0 and kept NaN for the run.
  const struct {
    float start, real_time;
  } cases[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.5f}, {INFINITY, 1.0f}};
  for (auto c : cases) {
    EventPeriod p;
    float       prd = c.start, ratio = -1.0f;
    EVENT_adapt_period(p, c.real_time, &prd, &ratio, 0.0010001f, 0.08f);
    EXPECT_TRUE(prd >= 0.0010001f && prd <= 0.08f) << c.start << " at " << c.real_time << ": " << prd;
    EXPECT_TRUE(ratio >= 0.5f && ratio <= 1.5f) << c.start << ": ratio " << ratio;
  }
}

TEST(Frame, HelpTipHeight) {
  const struct {
    int   len;
    float h;
  } cases[] = {{0, 60}, {120, 60}, {249, 60}, {250, 70}, {500, 120}, {1000, 200}, {5000, 200}};
  for (auto c : cases) EXPECT_EQ(EVENT_help_height(c.len), c.h) << c.len;
}

TEST(Frame, CanvasOfTheWindow) {
  const struct {
    int   w, h, scaled;
    float coc, now, x2, y2, extra_sx, extra_ty, x_ctr;
  } cases[] = {
      {1280, 1024, 1, 1.25f, 1.25f, 1024, 819.2f, 0, 51.2f, 512},
      {1280, 1024, 0, 1.25f, 1, 1280, 1024, 128, 256, 640},
      {800, 600, 1, 1, 1, 800, 600, -112, -168, 400},
      {1024, 768, 1, 1, 1, 1024, 768, 0, 0, 512},
      {2048, 1152, 1, 1.5f, 1.5f, 1365.3334f, 768, 170.6667f, 0, 682.6667f},
  };
  mnw.top_win = -1;  // no viewport: no context here
  for (auto c : cases) {
    mnw.x_res_now = c.w;
    mnw.y_res_now = c.h;
    set_pix_specs(c.scaled);
    EXPECT_FLOAT_EQ(mnw.xy_scale_coc, c.coc) << c.w;
    EXPECT_FLOAT_EQ(mnw.xy_scale_now, c.now) << c.w;
    EXPECT_FLOAT_EQ(mnw.x2_pix, c.x2) << c.w;
    EXPECT_FLOAT_EQ(mnw.y2_pix, c.y2) << c.w;
    EXPECT_FLOAT_EQ(mnw.extra_sx, c.extra_sx) << c.w;
    EXPECT_FLOAT_EQ(mnw.extra_ty, c.extra_ty) << c.w;
    EXPECT_FLOAT_EQ(mnw.x_ctr, c.x_ctr) << c.w;
    EXPECT_EQ(mnw.y_ctr, 384.0f);
  }
}

// ---------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------

TEST(Frame, WindowProcedureFillsTheInputState) {
  mnw              = {};
  mnw.x_res_now    = 1280;
  mnw.y_res_now    = 1024;
  mnw.xy_scale_now = 1.25f;
  mnw.win_x        = 100;
  mnw.win_y        = 50;
  // (0, 0) is the top left: the top edge of the canvas.
  IBM_handlewin(nullptr, WM_MOUSEMOVE, 0, SYS_make_lparam(0, 0));
  EXPECT_FLOAT_EQ(mnw.mx, -100.0f);
  EXPECT_FLOAT_EQ(mnw.my, 1024 / 1.25f - 50);
  IBM_handlewin(nullptr, WM_MOUSEMOVE, 0, SYS_make_lparam(640, 1024));
  EXPECT_FLOAT_EQ(mnw.mx, 512 - 100.0f);
  EXPECT_FLOAT_EQ(mnw.my, -50.0f);

  // Right and left buttons are the same.
  for (uint32_t down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    mnw.mouse_clicked = 0;
    IBM_handlewin(nullptr, down, 0, 0);
    EXPECT_EQ(mnw.mouse_clicked, 1);
  }
  for (uint32_t up : {WM_LBUTTONUP, WM_RBUTTONUP}) {
    mnw.mouse_lifted = 0;
    IBM_handlewin(nullptr, up, 0, 0);
    EXPECT_EQ(mnw.mouse_lifted, 1);
  }

  // Wheel steps of 120, truncated toward zero, accumulated.
  const struct {
    int delta, total;
  } wheel[] = {{120, 1}, {240, 3}, {-360, 0}, {119, 0}, {-119, 0}, {-240, -2}};
  for (auto w : wheel) {
    IBM_handlewin(nullptr, WM_MOUSEWHEEL, (uintptr_t)(uint16_t)(int16_t)w.delta << 16, 0);
    EXPECT_EQ(mnw.mouse_wheel, w.total) << w.delta;
  }

  // Keys.
  IBM_handlewin(nullptr, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(mnw.key_hit, 1);
  EXPECT_EQ(mnw.any_key_is_down, 1);
  IBM_handlewin(nullptr, WM_KEYUP, 'A', 0);
  EXPECT_EQ(mnw.any_key_is_down, 0);
  return_hit = 0;
  IBM_handlewin(nullptr, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(return_hit, 1);

  // Close.
  g_done = 0;
  IBM_handlewin(nullptr, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_done, 1);
  g_done = 0;

  // A paint only redraws: the screen is not reopened, so its focus, open
  // pop-up and input state stay (paused or not).
  for (int paused : {1, 0}) {
    mnw.paused       = paused;
    mnw.top_win      = 7;
    mnw.entry_field  = 3;
    mnw.menu_up      = 1519;
    plot_init_lights = 0;
    IBM_handlewin(nullptr, WM_PAINT, 0, 0);
    EXPECT_EQ(plot_init_lights, 0);
    EXPECT_EQ(mnw.top_win, 7);
    EXPECT_EQ(mnw.entry_field, 3);
    EXPECT_EQ(mnw.menu_up, 1519);
  }
  mnw.paused = 0;

  // Destroying the window goes back to flying.
  IBM_handlewin(nullptr, WM_DESTROY, 0, 0);
  EXPECT_EQ(mnw.top_win, 0);

  have_created_ibm_win = 0;
  IBM_handlewin(nullptr, WM_CREATE, 0, 0);
  EXPECT_EQ(have_created_ibm_win, 1);
}

// ---------------------------------------------------------------------------
// Whole frames on an offscreen window, with a clock of our own
// ---------------------------------------------------------------------------

class FrameRun : public OffscreenGL {
protected:
  void SetUp() override {
    // The records as the process starts: an aircraft another test loaded
    // would fly out of the region and load scenery in a measured frame.
    test_reset_records();
    mnw              = {};
    mnw.prd_FM       = 0.02f;
    mnw.prd_UI       = 0.02f;
    mnw.xy_scale_now = 1.0f;
    ren.current_alpha = 1.0f;
    no_network_peers();
    test_clock_now() = 0.0;
    EVENT_test_reset();
    EVENT_test_set_clock(test_clock);
    if (!test_point_at_app_folder()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR): the frame loads the cloud images");
    ASSERT_NO_FATAL_FAILURE(open_window(1024, 768));
    // The capabilities as start-up leaves them: without texture units the
    // texture manager binds nothing, and images land in the default texture.
    probe_gl();
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_reset();  // this clock's frame times, pulses and periods are no next run's
    win_.reset();
    test_forget_app_folder();
  }
  // One frame at clock time t.
  void frame_at(double t) {
    test_clock_now() = t;
    MACIBM_event_proc();
  }
  void inject(int kind, int x = 0, int y = 0) {
    SysInput in;
    in.kind = kind;
    in.x    = x;
    in.y    = y;
    SYS_inject_input(in);
  }
};

TEST_F(FrameRun, FirstFrameOpensTheScreenAndTimeStartsAtZero) {
  mnw.top_win          = -1;
  mnw.first_miss_cycle = 1;
  frame_at(12.5);
  EXPECT_EQ(mnw.top_win, 0) << "the start-up picture gives way to flying";
  EXPECT_EQ(mnw.real_time, 0.0f);
  EXPECT_EQ(mnw.first_miss_cycle, 0) << "cleared after the first application frame";
  EXPECT_EQ(plot_init_lights, 0) << "the world was drawn";
  frame_at(13.0);
  EXPECT_FLOAT_EQ(mnw.real_time, 0.5f);
}

TEST_F(FrameRun, ModalScreensSkipTheApplicationFrame) {
  const struct {
    int  screen;
    bool app_runs, ui_adapts;
  } cases[] = {{0, true, false}, {5, true, true}, {991, false, true}, {996, false, false}, {999, false, false}};
  for (auto c : cases) {
    EVENT_test_reset();
    mnw.top_win          = c.screen;
    mnw.first_miss_cycle = 1;
    mnw.prd_UI           = 0.02f;
    // Ten frames of 0.1 s: an interface period measured on a screen grows.
    for (int k = 0; k <= 10; k++) frame_at(0.1 * k);
    EXPECT_EQ(mnw.first_miss_cycle == 0, c.app_runs) << c.screen;
    EXPECT_EQ(mnw.prd_UI != 0.02f, c.ui_adapts) << c.screen;
    EXPECT_EQ(mnw.top_win, c.screen) << "no frame changes the screen by itself";
  }
}

TEST_F(FrameRun, ClicksDragsAndDoubleClicks) {
  mnw.top_win = 5;
  frame_at(0.0);
  inject(SYS_IN_BUTTONDOWN, 100, 100);
  frame_at(1.0);
  EXPECT_EQ(mnw.mouse_clicked, 1);
  EXPECT_EQ(mnw.now_dragging, 1);
  EXPECT_EQ(mnw.mouse_double_clicked, 0);
  EXPECT_EQ(mnw.m_down_time, 1.0f);
  EXPECT_EQ(mnw.entry_field, -1);
  frame_at(1.2);
  EXPECT_EQ(mnw.mouse_clicked, 0) << "cleared at the next frame";
  EXPECT_EQ(mnw.delay_dragging, 0) << "not yet 0.25 s";
  frame_at(1.3);
  EXPECT_EQ(mnw.delay_dragging, 1);
  inject(SYS_IN_BUTTONUP, 100, 100);
  frame_at(1.35);
  EXPECT_EQ(mnw.mouse_lifted, 1);
  EXPECT_EQ(mnw.now_dragging, 0);
  EXPECT_EQ(mnw.delay_dragging, 0);

  // 0.2 s after the last press: a double click; 0.25 s: not.
  inject(SYS_IN_BUTTONDOWN, 100, 100);
  frame_at(2.0);
  EXPECT_EQ(mnw.mouse_double_clicked, 0);
  inject(SYS_IN_BUTTONUP, 100, 100);
  frame_at(2.1);
  inject(SYS_IN_BUTTONDOWN, 100, 100);
  frame_at(2.2);
  EXPECT_EQ(mnw.mouse_double_clicked, 1);
  inject(SYS_IN_BUTTONUP, 100, 100);
  frame_at(2.3);
  inject(SYS_IN_BUTTONDOWN, 100, 100);
  frame_at(2.45);
  EXPECT_EQ(mnw.mouse_double_clicked, 0) << "0.25 s after the press at 2.2";
}

TEST_F(FrameRun, StillPointerHidesTheCursor) {
  mnw.top_win = 5;
  inject(SYS_IN_MOUSEMOVE, 10, 10);
  frame_at(0.0);
  frame_at(5.0);
  EXPECT_EQ(mnw.cursor_type, 0);
  frame_at(10.5);
  EXPECT_EQ(mnw.cursor_type, 1) << "more than 10 s without a move";
  inject(SYS_IN_MOUSEMOVE, 11, 10);
  frame_at(10.6);
  EXPECT_EQ(mnw.cursor_type, 0) << "a move of more than 0.5 units shows it again";
  EXPECT_EQ(mnw.m_move_time, 10.6f);
}

TEST_F(FrameRun, PulseColoursAndTheFrameBeforeTheSwap) {
  mnw.top_win = 0;
  static int calls;
  calls = 0;
  EVENT_test_set_before_swap([] { calls++; });
  frame_at(0.0);
  frame_at(0.1);
  EXPECT_EQ(calls, 2);
  const float p = 0.7f + 0.3f * sinf(15.0f * 0.1f);
  EXPECT_FLOAT_EQ(mnw.pulse_alpha, p);
  EXPECT_FLOAT_EQ(col_rgb[71][0], p);
  EXPECT_FLOAT_EQ(col_rgb[71][1], 0.2f * p);
  EXPECT_FLOAT_EQ(col_rgb[73][1], p);
}

TEST_F(FrameRun, CloseSignalEndsTheLoopAfterTheFrame) {
  mnw.top_win = 0;
  g_done      = 0;
  inject(SYS_IN_CLOSE);
  frame_at(0.0);
  EXPECT_EQ(g_done, 1);
  g_done = 0;
}

TEST_F(FrameRun, FramesAllocateNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  for (int screen : {0, 5, 996}) {
    mnw.top_win = screen;
    mnw.puff20  = 1;
    // Warm-up: the software renderer compiles a faster variant of a drawing
    // state after it has drawn with it a few times, which allocates once.
    for (int k = 0; k < 6; k++) frame_at(0.001 * k);
    const int64_t before = test_alloc_count();
    for (int k = 1; k <= 40; k++) frame_at(0.03 * k);
    EXPECT_EQ(test_alloc_count() - before, 0) << "screen " << screen;
  }
}
