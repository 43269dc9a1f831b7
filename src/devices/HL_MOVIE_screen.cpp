// HL_MOVIE_screen.cpp -- screen 12, the movie settings window: the movie's
// frame rate, width and height, and texts on recording (which depend on
// whether the encoder is there). No control here starts a recording.
// Runs: main thread, each frame while mnw.top_win is 12 (APP_update).
// Reads: mnw.has_QT_movie, stl.text. Writes: mnw.movie_framerate,
// mnw.movie_dx, mnw.movie_dy (clamped each frame), wrk_path.

#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   TEXT_COLOR = 41;     // palette entry of the explanations
constexpr int   TEXT_FONT  = 100;    // the interface font
constexpr float TEXT_X     = 20.0f;
constexpr float TEXT_WRAP  = 600.0f;

// The explanations: text entry, y, and when it shows (1 with the encoder,
// 0 without, -1 always).
struct MovText {
  int   text;
  float y;
  int   with_encoder;
};
constexpr MovText MOV_TEXTS[] = {
    {723, 285.0f, 1},  {724, 285.0f, 0},  {725, 255.0f, 0},  {726, 245.0f, 0},  {727, 225.0f, -1},
    {728, 195.0f, -1}, {729, 165.0f, -1}, {730, 125.0f, -1}, {731, 75.0f, -1},
};

}  // namespace

void manage_mov() {
  BTN_fillwin(1, 19);
  float wx1 = 0.0f, wy1 = 0.0f;  // not used
  BTN_subwin(0.0f, 15, -1.0f, -1.0f, -1.0f, 296.0f, "", &wx1, &wy1);
  // The file dialog opens in the program's folder, where the movies are.
  wrk_path = app_path;
  BTN_flt_range(150.0f, 415.0f, &mnw.movie_framerate, 2, 0, 10.0f, 99.0f, stl.text[527]);
  BTN_int_range(130.0f, 365.0f, &mnw.movie_dx, 4, 160.0f, 1024.0f, stl.text[528]);
  BTN_int_range(197.0f, 365.0f, &mnw.movie_dy, 4, 160.0f, 1024.0f, stl.text[529]);
  const int have = MOV_have_encoder() ? 1 : 0;
  for (const MovText& t : MOV_TEXTS)
    if (t.with_encoder < 0 || t.with_encoder == have) OGL_string(TEXT_COLOR, TEXT_X, t.y, stl.text[t.text], TEXT_WRAP, TEXT_FONT);
}
