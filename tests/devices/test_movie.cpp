// test_movie.cpp -- the movie recorder in process on an offscreen 1024 x 768
// window: a test pattern (four coloured corners, the frame number as bars)
// drawn, grabbed before the swap and added after it, the movie then read
// back with libavformat and libavcodec; the toggle's refusals and alerts;
// the movie settings window's clamps, clicks and pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "support/movie_reader.h"
#include "platform/sys_movie.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "support/offscreen_gl.h"
#include "support/test_support.h"

namespace {

constexpr int MOVIE_SLOT = 344;

// The pattern's corners (screen top-left, top-right, bottom-left,
// bottom-right) and its 8 bars: bit k of the frame number lights bar k.
constexpr uint8_t CORNER_RGB[4][3] = {{0, 0, 255}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
constexpr int     CORNER_PX        = 128;  // each corner square, screen pixels
constexpr int     BARS             = 8;
constexpr int     BAR_W            = 64;   // bar k covers x 256 + 64 k .. + 64, y 320 .. 448
constexpr int     BAR_X0 = 256, BAR_Y0 = 320, BAR_H = 128;

void fill(int x, int y, int w, int h, const uint8_t* rgb) {
  glScissor(x, y, w, h);
  glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The pattern for frame n on a window of w x h.
void draw_pattern(int n, int w, int h) {
  glEnable(GL_SCISSOR_TEST);
  const uint8_t black[3] = {0, 0, 0}, grey[3] = {128, 128, 128}, white[3] = {255, 255, 255};
  fill(0, 0, w, h, grey);
  fill(0, h - CORNER_PX, CORNER_PX, CORNER_PX, CORNER_RGB[0]);
  fill(w - CORNER_PX, h - CORNER_PX, CORNER_PX, CORNER_PX, CORNER_RGB[1]);
  fill(0, 0, CORNER_PX, CORNER_PX, CORNER_RGB[2]);
  fill(w - CORNER_PX, 0, CORNER_PX, CORNER_PX, CORNER_RGB[3]);
  for (int k = 0; k < BARS; k++) fill(BAR_X0 + BAR_W * k, BAR_Y0, BAR_W, BAR_H, (n >> k) & 1 ? white : black);
  glDisable(GL_SCISSOR_TEST);
}

// The frame number the bars of a decoded frame show (the screen's bar
// centres scaled to the movie, rows top first).
int read_bars(const MovieRead& m, size_t f, int screen_w, int screen_h) {
  int n = 0;
  for (int k = 0; k < BARS; k++) {
    const int x = (BAR_X0 + BAR_W * k + BAR_W / 2) * m.width / screen_w;
    const int y = (screen_h - (BAR_Y0 + BAR_H / 2)) * m.height / screen_h;
    if (m.at(f, x, y)[0] > 128) n |= 1 << k;
  }
  return n;
}

// Each channel within the JPEG's tolerance of the expected colour.
::testing::AssertionResult near_rgb(const uint8_t* got, const uint8_t* want) {
  for (int c = 0; c < 3; c++)
    if (std::abs((int)got[c] - (int)want[c]) > 24)
      return ::testing::AssertionFailure() << "got " << (int)got[0] << "," << (int)got[1] << "," << (int)got[2]
                                           << " want " << (int)want[0] << "," << (int)want[1] << "," << (int)want[2];
  return ::testing::AssertionSuccess();
}

class Movie : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    ASSERT_NO_FATAL_FAILURE(open_gl(1024, 768));
    MOV_test_reset();
    app_path = dir_.path();
    MOV_init();
    EXPECT_EQ(mnw.has_QT_movie, 0) << "the start opens no encoder library";
    ASSERT_TRUE(MOV_have_encoder()) << "the encoder libraries (tools/deps.sh) must be installed";
    EXPECT_EQ(mnw.has_QT_movie, 1);
    mnw.movie_dx        = 320;
    mnw.movie_dy        = 240;
    mnw.movie_framerate = 16.0f;
    mnw.real_time       = 0.0f;
    test_alerts().clear();
  }
  void TearDown() override {
    MOV_test_reset();
    app_path.clear();
    close_gl();
  }
  // One frame of the program: draw, grab, swap, add.
  void frame(int n) {
    draw_pattern(n, mnw.x_res_now, mnw.y_res_now);
    if (mnw.movie_in_prog) MOV_grabframe();
    SYS_swap_buffers((HWND__*)mnw.window);
    if (mnw.movie_in_prog) MOV_addframe();
  }
  std::string take(int n) const { return dir_.path() + "Tolvik movie take-" + std::to_string(n) + ".mov"; }
  TestTempDir dir_;
};

TEST_F(Movie, RecordsSamplesAtTheRateWithTheirRealDurations) {
  // An old movie of the same name is replaced.
  dir_.write("Tolvik movie take-1.mov", "an earlier run's movie");
  MOV_toggle();
  ASSERT_EQ(mnw.movie_in_prog, 1);
  EXPECT_EQ(MOV_test_path(), take(1));
  EXPECT_TRUE(tman.ref_dat.size() > MOVIE_SLOT && tman.ref_dat[MOVIE_SLOT].ogl_num != 0);
  // 64 frames 1/32 s apart after the second of the start, at 16 samples a
  // second: every second frame a sample.
  for (int n = 1; n <= 64; n++) {
    mnw.real_time = 1.0f + n / 32.0f;
    frame(n);
  }
  // A stop within the first second is ignored (the real time held back).
  const float now = mnw.real_time;
  mnw.real_time   = 0.5f;
  MOV_toggle();
  EXPECT_EQ(mnw.movie_in_prog, 1);
  mnw.real_time = now;
  MOV_toggle();
  EXPECT_EQ(mnw.movie_in_prog, 0);
  EXPECT_TRUE(test_alerts().empty());

  const MovieRead m = read_movie(take(1));
  ASSERT_TRUE(m.ok) << m.why;
  EXPECT_EQ(m.width, 320);
  EXPECT_EQ(m.height, 240);
  EXPECT_EQ(m.time_base.num, 1);
  EXPECT_EQ(m.time_base.den, 600);
  EXPECT_EQ(m.codec_tag, MKTAG('j', 'p', 'e', 'g'));
  ASSERT_EQ(m.rgb.size(), 32u);
  ASSERT_EQ(m.durations.size(), 32u);
  // The first sample lasts the most, 60 (the start's second lies before
  // it); then 1/16 s of real time, 37.5 units, truncated.
  EXPECT_EQ(m.durations[0], 60);
  for (size_t i = 1; i < m.durations.size(); i++) EXPECT_EQ(m.durations[i], 37) << i;
  for (size_t f = 0; f < m.rgb.size(); f++) {
    EXPECT_EQ(read_bars(m, f, 1024, 768), 1 + 2 * (int)f) << "frame " << f;
    // The corners where the screen has them, 10 pixels in.
    EXPECT_TRUE(near_rgb(m.at(f, 10, 10), CORNER_RGB[0])) << "top left, frame " << f;
    EXPECT_TRUE(near_rgb(m.at(f, 309, 10), CORNER_RGB[1])) << "top right";
    EXPECT_TRUE(near_rgb(m.at(f, 10, 229), CORNER_RGB[2])) << "bottom left";
    EXPECT_TRUE(near_rgb(m.at(f, 309, 229), CORNER_RGB[3])) << "bottom right";
  }
  // The slot goes with the stop; the next start is take 2.
  EXPECT_EQ(tman.ref_dat[MOVIE_SLOT].ogl_num, 0);
  MOV_toggle();
  EXPECT_EQ(MOV_test_path(), take(2));
  EXPECT_EQ(MOV_test_take(), 2);
}

TEST_F(Movie, SlowFramesAreSamplesOfATenthAndSmallSizesHoldTheWholeScreen) {
  // 5 frames a second at rate 20: every frame a sample of 60 units, the
  // movie faster than the flight. 160 x 160 squeezes the whole screen.
  mnw.movie_dx        = 160;
  mnw.movie_dy        = 160;
  mnw.movie_framerate = 20.0f;
  MOV_toggle();
  ASSERT_EQ(mnw.movie_in_prog, 1);
  for (int n = 1; n <= 6; n++) {
    mnw.real_time = 1.0f + n * 0.2f;
    frame(n);
  }
  // Shut-down mid-recording finishes the movie.
  MOV_close();
  EXPECT_EQ(mnw.movie_in_prog, 0);
  const MovieRead m = read_movie(take(1));
  ASSERT_TRUE(m.ok) << m.why;
  EXPECT_EQ(m.width, 160);
  EXPECT_EQ(m.height, 160);
  ASSERT_EQ(m.durations.size(), 6u);
  for (int64_t d : m.durations) EXPECT_EQ(d, 60);
  for (size_t f = 0; f < m.rgb.size(); f++) {
    EXPECT_EQ(read_bars(m, f, 1024, 768), 1 + (int)f);
    EXPECT_TRUE(near_rgb(m.at(f, 4, 4), CORNER_RGB[0]));
    EXPECT_TRUE(near_rgb(m.at(f, 155, 4), CORNER_RGB[1]));
    EXPECT_TRUE(near_rgb(m.at(f, 4, 155), CORNER_RGB[2]));
    EXPECT_TRUE(near_rgb(m.at(f, 155, 155), CORNER_RGB[3]));
  }
}

TEST_F(Movie, RefusalsAndAlerts) {
  // Without the encoder the toggle changes nothing.
  mnw.has_QT_movie = 0;
  MOV_toggle();
  EXPECT_EQ(mnw.movie_in_prog, 0);
  EXPECT_TRUE(tman.ref_dat.size() <= MOVIE_SLOT || tman.ref_dat[MOVIE_SLOT].ogl_num == 0);
  EXPECT_EQ(MOV_test_take(), 0);
  mnw.has_QT_movie = 1;

  // A screen over 1024 pixels: "Oops!", no file, no take; the slot loaded.
  mnw.x_res_now = 1280;
  mnw.y_res_now = 1024;
  MOV_toggle();
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "Oops!");
  EXPECT_EQ(test_alerts()[0].l2, "You can NOT record movies in Tolvik at any res higher that 1024 x 1024!");
  EXPECT_EQ(test_alerts()[0].l3, "This limit is to keep the VRAM requirements of Tolvik down.");
  EXPECT_EQ(test_alerts()[0].l4,
            "In the future, when we are ready to raise the system requirements, we will raise this limit to 2048 x 2048.");
  EXPECT_EQ(test_alerts()[0].line, 142);
  EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
  EXPECT_EQ(MOV_test_take(), 0);
  EXPECT_EQ(mnw.movie_in_prog, 0);
  EXPECT_NE(tman.ref_dat[MOVIE_SLOT].ogl_num, 0);
  EXPECT_FALSE(std::filesystem::exists(take(1)));
  mnw.x_res_now = 1024;
  mnw.y_res_now = 768;

  // A stop with no movie open (the frame driver's flag set by itself).
  test_alerts().clear();
  mnw.movie_in_prog = 1;
  mnw.real_time     = 5.0f;
  MOV_toggle();
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "Cannot finish record of a movie that was not started!");
  EXPECT_EQ(test_alerts()[0].line, 99);
  mnw.movie_in_prog = 0;

  // A folder in the movie's place: the file cannot be created.
  std::filesystem::create_directories(take(1));
  const AlertRecord a = expect_fatal_alert([] { MOV_toggle(); });
  EXPECT_EQ(a.l1, "Could not CreateMovieFile.");
  EXPECT_EQ(a.l2, take(1));
  EXPECT_EQ(a.l3, "(CreateMovieFile failed)");
  ASSERT_FALSE(a.l4.empty());
  EXPECT_EQ(a.l4[0], '-') << a.l4;
  EXPECT_EQ(std::string(a.file), "HL_MOVIE");
  EXPECT_EQ(a.line, 26);
  EXPECT_NE(ALERT_fatal_record(a).find("\r\n" + a.l4 + "\r\n"), std::string::npos);
  MOV_test_reset();
  std::filesystem::remove(take(1));

  // A start while a movie is open: line 153 with the path; the take is used.
  MOV_toggle();
  ASSERT_EQ(mnw.movie_in_prog, 1);
  test_alerts().clear();
  mnw.movie_in_prog = 0;  // as if the frame driver had lost it
  MOV_toggle();
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "Trying to create a movie but one already exists");
  EXPECT_EQ(test_alerts()[0].l2, take(2));
  EXPECT_EQ(test_alerts()[0].line, 153);
  EXPECT_EQ(MOV_test_take(), 2);
}

}  // namespace
