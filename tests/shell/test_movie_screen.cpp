// test_movie_screen.cpp -- screen 12, the movie settings window, in whole
// frames: the three values clamped from the first frame, stepped by clicks
// on their digits, and the texts with and without the encoder.
#include <gtest/gtest.h>

#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "widget_test_support.h"

namespace {

class MovieScreen : public ScreenFixture {
protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (set_up_failed()) return;
    mnw.has_QT_movie = 1;
  }
  void open() {
    MACIBM_startwind(12, "test");
    frame();
    frame();
  }
  // Text ink on the text line whose baseline is y (window units).
  static int line_ink(const std::vector<uint8_t>& px, float y) {
    return screen_ink_in(px, px_x(20.0f), (int)(y + mnw.win_y) - 1, px_x(620.0f), (int)(y + mnw.win_y) + 8);
  }
  static int px_x(float x) { return (int)(x + mnw.win_x); }
};

TEST_F(MovieScreen, PreferenceValuesComeIntoRangeAtTheFirstFrame) {
  if (set_up_failed()) return;
  mnw.movie_framerate = 5.0f;
  mnw.movie_dx        = 2000;
  mnw.movie_dy        = 100;
  wrk_path            = "elsewhere:";
  open();
  EXPECT_EQ(mnw.top_win, 12);
  EXPECT_FLOAT_EQ(mnw.movie_framerate, 10.0f);
  EXPECT_EQ(mnw.movie_dx, 1024);
  EXPECT_EQ(mnw.movie_dy, 160);
  EXPECT_EQ(wrk_path, app_path) << "the file dialog opens where the movies are";
}

TEST_F(MovieScreen, ClicksStepTheDigitsByTheirPlaces) {
  if (set_up_failed()) return;
  mnw.movie_framerate = 20.0f;
  mnw.movie_dx        = 320;
  mnw.movie_dy        = 240;
  open();
  struct Case {
    float       x, y;  // the click, window units
    float       rate;
    int         dx, dy;
    const char* note;
  } cases[] = {
      {155.0f, 421.0f, 30.0f, 320, 240, "rate: the upper half of the tens digit adds 10"},
      {165.0f, 414.0f, 29.0f, 320, 240, "rate: the lower half of the ones digit takes 1"},
      {145.0f, 371.0f, 29.0f, 420, 240, "width: hundreds up"},
      {155.0f, 364.0f, 29.0f, 410, 240, "width: tens down"},
      {135.0f, 371.0f, 29.0f, 1024, 240, "width: thousands up, held at 1024"},
      {232.0f, 371.0f, 29.0f, 1024, 241, "height: ones up"},
      {202.0f, 364.0f, 29.0f, 1024, 160, "height: thousands down, held at 160"},
  };
  for (const Case& c : cases) {
    click(c.x, c.y);
    EXPECT_FLOAT_EQ(mnw.movie_framerate, c.rate) << c.note;
    EXPECT_EQ(mnw.movie_dx, c.dx) << c.note;
    EXPECT_EQ(mnw.movie_dy, c.dy) << c.note;
  }
}

TEST_F(MovieScreen, TextsWithAndWithoutTheEncoder) {
  if (set_up_failed()) return;
  open();
  const std::vector<uint8_t> with = screen_read();
  screen_write_png("movie_screen_encoder.png", with);
  mnw.has_QT_movie = 0;
  frame();
  const std::vector<uint8_t> without = screen_read();
  screen_write_png("movie_screen_no_encoder.png", without);
  // Text 723 wraps to at most three lines from 285; without the encoder
  // 724 stands there and 725 and 726 one line each at 255 and 245.
  EXPECT_GT(line_ink(with, 285), 100);
  EXPECT_EQ(line_ink(with, 255), 0);
  EXPECT_EQ(line_ink(with, 245), 0);
  EXPECT_GT(line_ink(without, 285), 100);
  EXPECT_GT(line_ink(without, 255), 100);
  EXPECT_GT(line_ink(without, 245), 100);
  EXPECT_EQ(line_ink(without, 265), 0) << "724 on one line";
  // The texts under them, the same either way.
  for (float y : {225.0f, 195.0f, 165.0f, 125.0f, 75.0f}) {
    EXPECT_GT(line_ink(with, y), 100) << y;
    EXPECT_EQ(line_ink(with, y), line_ink(without, y)) << y;
  }
}

}  // namespace
