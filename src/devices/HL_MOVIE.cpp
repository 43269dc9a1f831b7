// HL_MOVIE.cpp -- the movie recorder: Ctrl+Space (or the menu) starts and
// stops a movie of the presented frames, "Tolvik movie take-<n>.mov" in the
// program's folder, one video track of JPEG frames at 600 units a second.
// Runs: main thread. MOV_init at start-up (the encoder's libraries are
// opened at the first look at screen 12 or the first toggle), MOV_close at shut-down,
// MOV_grabframe just before and MOV_addframe just after each frame's buffer
// swap while mnw.movie_in_prog, MOV_toggle from the key and menu dispatch.
// Reads: mnw (sizes, rate, real_time, screen size), app_path.
// Writes: mnw.has_QT_movie, mnw.movie_in_prog, scratch_array, slot 344.
//
// The encoder is the platform's (sys_movie.h, libavformat and libavcodec
// opened at run time). Each step of it stands for one of the movie calls
// the recorder checks and fails with that call's alert:
//   the file                      -> "CreateMovieFile"
//   the stream and the header     -> "BeginMediaEdits"
//   the encoder                   -> "CompressSequenceBegin"
//   its frame, packet, converter  -> "GetMaxCompressionSize"
//   one frame compressed          -> "CompressSequenceFrame"
//   one sample written            -> "AddMediaSample"
//   the flush                     -> "EndMediaEdits" (and the track insert)
//   the trailer                   -> "AddMovieResource"

#include "devices/HL_MOVIE.h"

#include <algorithm>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "platform/sys_movie.h"
#include "platform/sys_platform.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int   MOVIE_SLOT        = 344;          // the movie texture
constexpr char  MOVIE_TEX_NAME[]  = "scratch_array-t_QT_movie";
constexpr float screen_dx         = 1024.0f;      // the movie texture's size
constexpr float screen_dy         = 1024.0f;
constexpr int   MOVIE_UNITS_A_SEC = 600;          // the track's time scale
constexpr int   MOVIE_MAX_SIDE    = 1024;         // what scratch_array holds a row and a column of
constexpr int   MOVIE_MIN_SIDE    = 160;          // the settings window's range
constexpr float MOVIE_MIN_RATE    = 10.0f;
constexpr float MOVIE_MAX_RATE    = 99.0f;

// The alert for a failed compression names what to install: on this system
// Debian's packages of the two libraries.
constexpr char ADVICE_LINE[] =
    "YOU HAVE TO INSTALL THE LATEST LIBAVFORMAT AND LIBAVCODEC (Debian: libavformat59 and libavcodec59)!";

// Recorder state, whole-run lifetime.
bool        mov_open = false;  // a movie file is open: from its creation to a finished stop
bool        mov_finishing  = false;  // a stop is writing the movie (an alert inside it must not start another)
int32_t     movie_take = 0;      // take counter, 0 at program start, never saved
float       mov_start_time = 0.0f;   // mnw.real_time at the start
float       mov_prev_time  = 0.0f;   // mnw.real_time of the last sample; the start until then
int32_t     mov_dx = 0, mov_dy = 0;  // the movie's size, held from the start
std::string movie_path;
// The encoder's libraries were asked for since the start. Opening them (and
// the codec libraries they pull in) took about 0.28 CPU-s of every start,
// for a recorder most flights never use.
bool        mov_encoder_asked = false;

// The plain 2-D state: fog off, one texture unit, no lighting, no blending
// or alpha test, no depth test or writes; white at full alpha.
void mov_plain_state() {
  OGL_setstate(1, 1, 3, 4, 9, 11);
  OGL_setcolorINDEX(44, 1.0f);
}

// A failed encoder step: the fatal alert with the error and its sign.
void MOV_alert(const std::string& msg, const std::string& file, const char* code, int err) {
  int_to_str(err, C_s, 1, 1);
  stl_s = C_s;
  __MACIBM_alert(0, msg, file, code, stl_s, ALERT_FATAL, "HL_MOVIE", 26);
}

void MOV_startrecord() {
  if (mnw.x_res_now > MOVIE_MAX_SIDE || mnw.y_res_now > MOVIE_MAX_SIDE) {
    __MACIBM_alert(0, "Oops!", "You can NOT record movies in Tolvik at any res higher that 1024 x 1024!",
                   "This limit is to keep the VRAM requirements of Tolvik down.",
                   "In the future, when we are ready to raise the system requirements, we will raise this limit to "
                   "2048 x 2048.",
                   ALERT_INFORM2, "HL_MOVIE", 142);
    return;
  }
  movie_take++;
  int_to_str(movie_take, C_s, 1, 0);
  movie_path = app_path + "Tolvik movie take-" + C_s + ".mov";
  if (mov_open) {
    __MACIBM_alert(0, "Trying to create a movie but one already exists", movie_path, "", "", ALERT_INFORM2,
                   "HL_MOVIE", 153);
    return;
  }
  // The guarded copy refuses (fatally) a path of 500 characters or more
  // before any file is touched.
  char p_str[C_TO_C_FIELD];
  C_to_C(movie_path, p_str);
  const std::string file = SYS_map_path(p_str);

  // The size fits the texture and the window (no pixel outside it is read)
  // and stays as it is for the whole recording.
  mov_dx = std::min(intlim(mnw.movie_dx, MOVIE_MIN_SIDE, MOVIE_MAX_SIDE), std::max(1, mnw.x_res_now));
  mov_dy = std::min(intlim(mnw.movie_dy, MOVIE_MIN_SIDE, MOVIE_MAX_SIDE), std::max(1, mnw.y_res_now));

  int err = SYS_movie_create(file.c_str());
  if (err) MOV_alert("Could not CreateMovieFile.", movie_path, "(CreateMovieFile failed)", err);
  mov_open = true;
  err = SYS_movie_begin(mov_dx, mov_dy);
  if (err) MOV_alert("Could not BeginMediaEdits.", movie_path, "(BeginMediaEdits failed)", err);
  err = SYS_movie_encoder_open(mov_dx, mov_dy);
  if (err) MOV_alert("Could not CompressSequenceBegin.", "", "(CompressSequenceBegin failed.)", err);
  err = SYS_movie_buffers(mov_dx, mov_dy);
  if (err) MOV_alert("Could not GetMaxCompressionSize.", "", "(GetMaxCompressionSize failed.)", err);

  // One second on the process clock before the first frame: the main loop
  // waits, asleep.
  const double t1 = time_sec_dbl();
  for (double now = t1; now < t1 + 1.0; now = time_sec_dbl()) SYS_sleep_ms(std::max(1, (int)((t1 + 1.0 - now) * 1000.0)));

  mnw.movie_in_prog = 1;
  mov_start_time = mov_prev_time = mnw.real_time;
}

// Finishes the movie: false when it is younger than a second (unless
// 'any_age') or none is open.
bool mov_finish(bool any_age) {
  if (!any_age && mnw.real_time < mov_start_time + 1.0f) return false;
  if (!mov_open) {
    __MACIBM_alert(0, "Cannot finish record of a movie that was not started!", "", "", "", ALERT_INFORM2, "HL_MOVIE",
                   99);
    return false;
  }
  mov_finishing = true;
  int err = SYS_movie_flush();
  if (err) MOV_alert("Could not EndMediaEdits.", "", "(EndMediaEdits failed.)", err);
  err = SYS_movie_trailer();
  if (err) MOV_alert("Could not AddMovieResource.", "", "(AddMovieResource failed.)", err);
  SYS_movie_close();
  mov_open        = false;
  mov_finishing         = false;
  mnw.movie_in_prog = 0;
  return true;
}

}  // namespace

void MOV_init() {
  mov_encoder_asked = false;
  mnw.has_QT_movie  = 0;
}

bool MOV_have_encoder() {
  if (!mov_encoder_asked) {
    mov_encoder_asked = true;
    mnw.has_QT_movie  = SYS_movie_available() ? 1 : 0;
  }
  return mnw.has_QT_movie != 0;
}

void MOV_close() {
  // A recording is finished whatever its age; one being finished when a
  // fatal alert came is not finished again.
  if (mnw.movie_in_prog && !mov_finishing) mov_finish(true);
  SYS_movie_close();
  mov_open        = false;
  mov_finishing         = false;
  mnw.movie_in_prog = 0;
}

void MOV_toggle() {
  if (!MOV_have_encoder()) return;
  mov_plain_state();
  if (!mnw.movie_in_prog) {
    scratch_dx = (int32_t)screen_dx;
    scratch_dy = (int32_t)screen_dy;
    // Never reduced by the texture resolution setting: the whole screen is
    // copied into it.
    tman.load_texture(1, TEX_LOAD_TEXTURE, MOVIE_SLOT, TEX_FULL_RES, MOVIE_TEX_NAME);
    // A refused start leaves the slot loaded.
    MOV_startrecord();
    return;
  }
  // A stop refused in the first second keeps the slot, and the recording
  // goes on drawing it.
  if (mov_finish(false)) tman.unload_texture(MOVIE_SLOT);
}

void MOV_grabframe() {
  // The back buffer holds the frame only until the swap.
  mov_plain_state();
  tman.bind_ref(MOVIE_SLOT, 0, 0);
  const int w = std::min((int)screen_dx, mnw.x_res_now);
  const int h = std::min((int)screen_dy, mnw.y_res_now);
  if (w > 0 && h > 0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
}

void MOV_addframe() {
  mov_plain_state();
  tman.bind_ref(MOVIE_SLOT, 0, 0);
  const float w  = (float)std::min((int)screen_dx, mnw.x_res_now);
  const float h  = (float)std::min((int)screen_dy, mnw.y_res_now);
  const float dx = (float)mov_dx, dy = (float)mov_dy;

  // The copied screen scaled to the movie's size and upside down, at window
  // pixel (0, 0) in a pixel projection of its own (a settings screen's 2-D
  // origin is its window's corner).
  glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, (double)mnw.x_res_now, 0.0, (double)mnw.y_res_now, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Drawn whichever way the faces are culled, and untinted (with night
  // vision on, the palette's white is green: the frame is green already).
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  glDisable(GL_CULL_FACE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, h / screen_dy);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(w / screen_dx, h / screen_dy);
  glVertex2f(dx, 0.0f);
  glTexCoord2f(w / screen_dx, 0.0f);
  glVertex2f(dx, dy);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, dy);
  glEnd();
  if (cull) glEnable(GL_CULL_FACE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  // Bottom row of the window first: the picture's top row.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  SYS_gl_require_drawn_pixels("the movie frame");
  glReadPixels(0, 0, mov_dx, mov_dy, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);

  // Red, green, blue, alpha into alpha, red, green, blue, in place (the
  // alpha byte keeps the red value: it carries no meaning).
  uint8_t*     p    = scratch_array;
  const size_t size = (size_t)mov_dx * (size_t)mov_dy * 4;
  for (size_t i = 0; i < size; i += 4) {
    p[i + 3] = p[i + 2];
    p[i + 2] = p[i + 1];
    p[i + 1] = p[i + 0];
  }

  // Every frame is compressed, also one the rate test then drops.
  int err = SYS_movie_compress(scratch_array);
  if (err) MOV_alert("Could not CompressSequenceFrame.", ADVICE_LINE, "", err);

  // The rate is read each frame (the settings window may change it), kept
  // to the window's range; a rate that is no number counts as the least.
  float rate = mnw.movie_framerate;
  if (!(rate >= MOVIE_MIN_RATE)) rate = MOVIE_MIN_RATE;
  if (rate > MOVIE_MAX_RATE) rate = MOVIE_MAX_RATE;
  const float del_time = mnw.real_time - mov_prev_time;
  if (del_time < 1.0f / rate) return;
  mov_prev_time = mnw.real_time;
  // The real time since the last sample, whole units, at most a tenth of a
  // second: slower frames make a movie faster than the flight.
  const int32_t duration = intlim((int32_t)(del_time * MOVIE_UNITS_A_SEC), 1, MOVIE_UNITS_A_SEC / 10);
  err = SYS_movie_add_sample(duration);
  if (err) MOV_alert("Could not AddMediaSample.", "", "AddMediaSample failed.", err);
}

int32_t MOV_test_take() { return movie_take; }
const std::string& MOV_test_path() { return movie_path; }
void MOV_test_reset() {
  SYS_movie_close();
  mov_open        = false;
  mov_finishing         = false;
  movie_take        = 0;
  mov_start_time        = 0.0f;
  mov_prev_time         = 0.0f;
  mnw.movie_in_prog = 0;
}
