// hl_alert.cpp -- the one path for errors and messages: the drawn alert on
// its own screen (996), the system message box before OpenGL exists or when
// no one can answer (headless), the fatal end with its record in
// "Error.out", the throw on a worker thread; and the start-up progress
// screen.
// Runs: any thread (a worker only throws); the drawn alert and the progress
// screen on the main thread, the alert running whole frames until the user
// accepts or a close (window, SIGINT, SIGTERM) comes.
// Alerts inside an alert: an informing one is logged, not shown; a fatal one
// ends the process as any fatal alert does.
// Reads: g_OGL_inited, mnw, stl.text, return_hit, plot_init_lights.
// Writes: mnw (screen, pointer, language), stl.win_name, return_hit, the
// error log xer, g_done.

#include "core/hl_alert.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/HL_THREAD.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/load_close.h"
#include "core/log_repeat.h"
#include "core/mem_map.h"
#include "platform/sys_gl.h"
#include "platform/sys_platform.h"
#include "platform/sys_write_file.h"
#include "shell/EVENT.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

static std::atomic<AlertHook> s_test_hook{nullptr};
static AlertFatalShutdown     s_fatal_shutdown = nullptr;
static int                    in_alert         = 0;  // 1 while an alert is open; another one then is a re-entry

static constexpr int ALERT_SCREEN = 996;
static const char    ALERT_CAPTION[] = "Kavrel Message";
static const char    VERSION_TEXT[]  = "Kavrel Version 8.11";

void      ALERT_set_test_hook(AlertHook hook) { s_test_hook = hook; }
AlertHook ALERT_test_hook() { return s_test_hook.load(); }
void      ALERT_set_fatal_shutdown(AlertFatalShutdown shutdown) { s_fatal_shutdown = shutdown; }

std::string ALERT_fatal_record(const AlertRecord& r) {
  std::string s = "file: ";
  s += r.file ? r.file : "";
  s += ", line: " + std::to_string(r.line) + "\r\n";
  for (const std::string* l : {&r.l1, &r.l2, &r.l3, &r.l4}) s += *l + "\r\n";
  return s;
}

// Text for the error log: to the open log once the shell has it, else
// appended to "Error.out" in the current folder.
static void log_error_text(const std::string& crlf_text, const std::string& lf_text) {
  if (xer.is_open()) {
    xer << lf_text;
    xer.flush();
  } else if (FILE* f = SYS_fopen_regular_write("Error.out", true, nullptr)) {  // never a FIFO: it would block
    fwrite(crlf_text.data(), 1, crlf_text.size(), f);
    fclose(f);
  }
}

// ---------------------------------------------------------------------------
// Fatal end
// ---------------------------------------------------------------------------

// The record goes to the error log (through the shell's shut-down once the
// logs are open), the workers stop, and the process ends with status 1
// without saving anything.
[[noreturn]] static void alert_fatal_end(const AlertRecord& r) {
  if (AlertFatalShutdown shutdown = s_fatal_shutdown) {
    s_fatal_shutdown = nullptr;  // a fault during shut-down must not come back here
    shutdown(r);
  } else {
    std::string rec = ALERT_fatal_record(r);
    if (FILE* f = SYS_fopen_regular_write("Error.out", true, nullptr)) {
      fwrite(rec.data(), 1, rec.size(), f);
      fclose(f);
    }
  }
  g_done = 1;
  if (THREAD_IsInited()) THREAD_Cleanup();
  SYS_exit_now(1);
}

// ---------------------------------------------------------------------------
// Message box
// ---------------------------------------------------------------------------

// The four lines with a blank line between each two, one OK button. With no
// display (headless, tests) the lines go to stderr and, unless the fatal
// record is about to carry them, to the error log; the call returns at once.
static void alert_message_box(const AlertRecord& r, bool ends_fatally) {
  const std::string text = r.l1 + "\n\n" + r.l2 + "\n\n" + r.l3 + "\n\n" + r.l4;
  SYS_message_box(ALERT_CAPTION, text.c_str());
  if (SYS_headless() && !ends_fatally) {
    std::string lf = std::string(ALERT_CAPTION) + ":\n", crlf = std::string(ALERT_CAPTION) + ":\r\n";
    for (const std::string* l : {&r.l1, &r.l2, &r.l3, &r.l4}) {
      lf += *l + "\n";
      crlf += *l + "\r\n";
    }
    log_error_text(crlf, lf);
  }
}

// ---------------------------------------------------------------------------
// Drawn alert
// ---------------------------------------------------------------------------

static const char* const LANGUAGE_LABELS[7] = {"|English", "|French", "|German", "|Italian",
                                               "|Spanish", "|Korean", "|Portuguese"};

// Screen 996 over whatever was up, one frame per turn, until the button or
// Return accepts. A fatal alert leaves the loop on screen 996; any other
// opens its return screen and puts the pointer back.
static const AlertRecord* s_drawn = nullptr;  // the alert on screen, for the tests' scripts
const AlertRecord*        ALERT_test_drawn() { return s_drawn; }

static void alert_drawn(const AlertRecord& r) {
  // Whatever primitive or display list the caller left open is closed, and
  // the errors that makes are read away.
  glEnd();
  glEndList();
  for (int i = 0; i < 30; i++) glGetError();

  const float kept_mx = mnw.mx, kept_my = mnw.my;
  MACIBM_startwind(ALERT_SCREEN, "from alert open");
  // Shown from here until the loop is left, however it is left.
  struct DrawnMark {
    const AlertRecord* outer = s_drawn;
    explicit DrawnMark(const AlertRecord* r) { s_drawn = r; }
    ~DrawnMark() { s_drawn = outer; }
  } drawn_mark(&r);

  while (mnw.top_win == ALERT_SCREEN) {
    if (r.kind == ALERT_LANGUAGE) stl.win_name = "Language:";
    OGL_plot_background();
    BTN_fillwin(1, 19);

    const char* button = "Accept";
    if (r.kind == ALERT_LANGUAGE) {
      for (int i = 0; i < 7; i++)
        BTN_is_int(mnw.win_dx / 2.0f - 25.0f, 180.0f - 20.0f * i, &mnw.lang, i, LANGUAGE_LABELS[i]);
    } else {
      const float wrap = mnw.win_dx - 20.0f;
      OGL_string(38, 10.0f, 185.0f, r.l1, wrap, 100);
      OGL_string(38, 10.0f, 145.0f, r.l2, wrap, 100);
      OGL_string(38, 10.0f, 105.0f, r.l3, wrap, 100);
      OGL_string(38, 10.0f, 65.0f, r.l4, wrap, 100);
      button = stl.text[602].c_str();
    }

    // A close (the window's, SIGINT, SIGTERM) counts as accepting: the main
    // loop then shuts down, or the fatal end follows.
    if (BTN_action(mnw.win_dx / 2.0f, 18.0f, 0, 1, button) || return_hit || g_done) {
      return_hit = 0;
      if (r.kind == ALERT_FATAL) break;
      MACIBM_startwind(r.return_screen, "from alert close");
      mnw.mx = kept_mx;
      mnw.my = kept_my;
    }
    if (mnw.top_win == ALERT_SCREEN) MACIBM_event_proc();
  }
}

// Headless, no one can pick a language: the default one stays.
static void alert_language_default() {
  static const char* const names[7] = {"English", "French", "German", "Italian", "Spanish", "Korean", "Portuguese"};
  const int   lang = mnw.lang >= 0 && mnw.lang < 7 ? mnw.lang : 0;
  std::string line = std::string("Language: no one to choose it headless; keeping ") + names[lang];
  fprintf(stderr, "[%s]\n%s\n", ALERT_CAPTION, line.c_str());
  fflush(stderr);
  log_error_text(line + "\r\n", line + "\n");
}

void __MACIBM_alert(int return_screen, std::string line1, std::string line2, std::string line3,
                    std::string line4, int kind, const char* file, int line) {
  // On a worker nothing is shown: the pool carries the exception home.
  if (THREAD_IsInited() && !THREAD_IsMainThread())
    throw TolvException(line1, line2, line3, line4, file, line);

  AlertRecord r{return_screen, std::move(line1), std::move(line2), std::move(line3), std::move(line4),
                kind, file, line};
  if (AlertHook hook = s_test_hook.load()) {
    hook(r);
    if (kind != ALERT_FATAL) return;
    alert_fatal_end(r);
  }

  // An informing alert that is only written (no one can answer it, or it
  // came inside another) and comes every frame writes once per aircraft
  // load, then a count a minute: a fault must not flood the logs. One drawn
  // waits for its answer, so it cannot repeat faster than the user.
  const bool reentry = in_alert != 0;
  const bool inform  = kind == ALERT_INFORM || kind == ALERT_INFORM2;
  if (inform && (reentry || !(g_OGL_inited && SYS_user_can_answer())) &&
      !LOG_repeat_first(xer, file, line, kind, r.l1.c_str()))
    return;

  // An informing alert raised while another is open (a screenshot or a
  // print that failed during it) goes only into the error log: showing it
  // would mean an alert inside an alert, which cannot be answered.
  if (reentry && kind != ALERT_FATAL) {
    std::string lf = std::string(ALERT_CAPTION) + " (raised during another, not shown):\n", crlf = lf;
    crlf.replace(crlf.size() - 1, 1, "\r\n");
    for (const std::string* l : {&r.l1, &r.l2, &r.l3, &r.l4}) {
      lf += *l + "\n";
      crlf += *l + "\r\n";
    }
    log_error_text(crlf, lf);
    return;
  }
  in_alert         = 1;
  const bool fatal = kind == ALERT_FATAL || reentry;

  // Drawn only when someone can answer it: headless it never waits.
  const bool drawn = g_OGL_inited && !reentry && SYS_user_can_answer();
  if (drawn) alert_drawn(r);
  else if (kind == ALERT_LANGUAGE) alert_language_default();
  else alert_message_box(r, fatal);

  if (fatal) alert_fatal_end(r);
  in_alert = 0;
}

// ---------------------------------------------------------------------------
// Progress screen
// ---------------------------------------------------------------------------

static int         counter_now = 0;  // progress messages drawn so far; the bar shows counter / 100
static std::string s_showinit_last;
static void (*s_showinit_hook)(const std::string&) = nullptr;
static bool showinit_kept_use    = true;  // tests draw without the kept picture to compare
static int  showinit_kept_copies = 0;     // screens drawn from the kept picture, for tests

const std::string& MACIBM_showinit_last() { return s_showinit_last; }
void               ALERT_test_set_showinit_hook(void (*hook)(const std::string&)) { s_showinit_hook = hook; }
void               ALERT_test_reset_showinit() { counter_now = 0; }

// The part of the progress screen that stays from one line to the next (the
// background, the frame, the version, the three title lines and the bar's
// empty track) is drawn once into a kept picture and copied into the back
// buffer for the lines after, while everything it is drawn from stays the
// same: a software renderer then draws the whole screen once, and at the
// other lines copies memory (bench/progress_screen.cpp: 1.0 ms of CPU a line
// against 7.0 ms drawn whole, one renderer thread). Each call still shows its whole screen
// with the same pixels; whenever anything is in doubt the screen is drawn
// whole.
static constexpr int SHOWINIT_BACKGROUND_SLOT = 352;

// Everything the unchanging part is drawn from, beside the three texts.
// Filled whole (padding included) so that two keys compare as bytes.
struct ShowinitKey {
  int32_t  top_win, x_res, y_res;
  float    win_x, win_y, extra_sx, extra_ty, x1_pix, y1_pix, x2_pix, y2_pix, xy_scale, ins_scale;
  float    current_alpha, light[3];
  int32_t  night_vision;
  float    palette[COL_RGB_COUNT][3];
  uint32_t atlas_changes, background_changes;
  // OpenGL state that the drawing does not set itself.
  float    matrices[3][16];
  float    alpha_ref, offset_factor, offset_units;
  int32_t  viewport[4];
  int32_t  state[32];
};
static_assert(std::is_trivially_copyable_v<ShowinitKey>, "compared as bytes");

// Switches whose state the unchanging part's pixels depend on and that it
// does not set; the scissor test must be off for the picture to be used.
static const GLenum SHOWINIT_SWITCHES[] = {
    GL_SCISSOR_TEST,   GL_STENCIL_TEST,    GL_COLOR_LOGIC_OP, GL_CULL_FACE,    GL_POLYGON_OFFSET_FILL,
    GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_TEXTURE_GEN_S,  GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
    GL_TEXTURE_GEN_Q,  GL_TEXTURE_1D,      GL_TEXTURE_3D,     GL_TEXTURE_CUBE_MAP, GL_DITHER,
    GL_MULTISAMPLE,    GL_CLIP_PLANE0,     GL_CLIP_PLANE1,    GL_CLIP_PLANE2,  GL_CLIP_PLANE3,
    GL_CLIP_PLANE4,    GL_CLIP_PLANE5,
};
static constexpr int SHOWINIT_SWITCH_COUNT = (int)(sizeof SHOWINIT_SWITCHES / sizeof SHOWINIT_SWITCHES[0]);

// Reads the key; false when the picture may not be used at all.
static bool showinit_key(ShowinitKey* k) {
  memset(k, 0, sizeof *k);
  if (mnw.top_win == -1) {
    // The picture is drawn with the alpha test, and blended below full
    // opacity: texels it leaves out would show what the back buffer held.
    // Its rows without a transparent texel must cover the window.
    if (!(ren.current_alpha > 0.99f) || !((float)MACIBM_back_tex_solid_rows() >= mnw.y2_pix)) return false;
  }
  k->top_win   = mnw.top_win;
  k->x_res     = mnw.x_res_now;
  k->y_res     = mnw.y_res_now;
  k->win_x     = mnw.win_x;
  k->win_y     = mnw.win_y;
  k->extra_sx  = mnw.extra_sx;
  k->extra_ty  = mnw.extra_ty;
  k->x1_pix    = mnw.x1_pix;
  k->y1_pix    = mnw.y1_pix;
  k->x2_pix    = mnw.x2_pix;
  k->y2_pix    = mnw.y2_pix;
  k->xy_scale  = mnw.xy_scale_now;
  k->ins_scale = ins_size;
  k->current_alpha = ren.current_alpha;
  k->light[0]      = r_manual_lighting;
  k->light[1]      = g_manual_lighting;
  k->light[2]      = b_manual_lighting;
  k->night_vision  = ren.night_vision_on;
  memcpy(k->palette, col_rgb, sizeof k->palette);
  k->atlas_changes      = tman.changes(BTN_ATLAS_SLOT);
  k->background_changes = mnw.top_win == -1 ? tman.changes(SHOWINIT_BACKGROUND_SLOT) : 0;

  glGetFloatv(GL_PROJECTION_MATRIX, k->matrices[0]);
  glGetFloatv(GL_MODELVIEW_MATRIX, k->matrices[1]);
  glGetFloatv(GL_TEXTURE_MATRIX, k->matrices[2]);
  glGetFloatv(GL_ALPHA_TEST_REF, &k->alpha_ref);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &k->offset_factor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &k->offset_units);
  glGetIntegerv(GL_VIEWPORT, k->viewport);
  int n = 0;
  for (GLenum e : SHOWINIT_SWITCHES) k->state[n++] = glIsEnabled(e) ? 1 : 0;
  if (k->state[0]) return false;  // the scissor test
  GLint v[4] = {};
  for (GLenum e : {GL_BLEND_SRC, GL_BLEND_DST, GL_ALPHA_TEST_FUNC, GL_FRONT_FACE, GL_CULL_FACE_MODE, GL_SHADE_MODEL,
                   GL_DRAW_BUFFER}) {
    glGetIntegerv(e, v);
    k->state[n++] = v[0];
  }
  // The picture has an alpha channel, which a window may not have: blending
  // that reads the destination's alpha would differ.
  for (int i : {SHOWINIT_SWITCH_COUNT, SHOWINIT_SWITCH_COUNT + 1})
    if (k->state[i] == GL_DST_ALPHA || k->state[i] == GL_ONE_MINUS_DST_ALPHA || k->state[i] == GL_SRC_ALPHA_SATURATE)
      return false;
  glGetIntegerv(GL_POLYGON_MODE, v);
  k->state[n++] = v[0];
  k->state[n++] = v[1];
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  k->state[n++] = mask[0] | mask[1] << 1 | mask[2] << 2 | mask[3] << 3;
  static_assert(SHOWINIT_SWITCH_COUNT + 10 <= 32, "the state array holds every value");
  return true;
}

static struct {
  bool        valid = false;  // a picture was drawn for `key` and the texts
  ShowinitKey key;
  std::string text385, text406, text407;
  uint32_t    name_changes = 0;  // tman.changes of the slot numbered as the picture's texture, when made
} s_showinit_kept;

static bool showinit_kept_matches(const ShowinitKey& k) {
  return s_showinit_kept.valid && memcmp(&k, &s_showinit_kept.key, sizeof k) == 0 &&
         s_showinit_kept.text385 == stl.text[385] && s_showinit_kept.text406 == stl.text[406] &&
         s_showinit_kept.text407 == stl.text[407];
}

// The unchanging part, in the positions of the screen's origin.
static void showinit_draw_unchanging(float ox, float oy) {
  if (mnw.top_win == -1) {
    OGL_plot_background();
  } else {
    OGL_setstate(1, 0, 3, 4, 9, 11);
    OGL_fillrect(29, 1.0f, mnw.x1_pix + ox, mnw.y1_pix + oy, mnw.x2_pix - mnw.x1_pix, mnw.y2_pix - mnw.y1_pix);
  }
  const float x0 = mnw.extra_sx + ox;
  static const std::string no_title;
  BTN_frame2(15, x0 + 10.0f, 31.0f + oy, 310.0f, 206.0f, no_title);
  OGL_string(44, x0 + 22.0f, 215.0f + oy, VERSION_TEXT, 280.0f, 100);
  OGL_string(44, x0 + 22.0f, 185.0f + oy, stl.text[385], 280.0f, 100);
  OGL_string(50, x0 + 22.0f, 155.0f + oy, stl.text[406], 280.0f, 100);
  OGL_string(50, x0 + 22.0f, 105.0f + oy, stl.text[407], 280.0f, 100);
  // The bar's empty track, which the fill is drawn over.
  BTN_frame1(4, x0 + 8.0f + 504.0f, 15.0f + oy, 1008.0f, 0);
}

// Draws the unchanging part into the back buffer, from the kept picture when
// it can. Leaves OpenGL (and the drawing layer's records of it) as drawing
// it directly would.
static void showinit_unchanging(float ox, float oy) {
  // The texture manager names its textures by their slots: a slot loaded
  // under the picture's texture name has taken that texture over.
  const unsigned name = SYS_gl_kept_texture();
  if (name != 0 && tman.changes((int32_t)name) != s_showinit_kept.name_changes) {
    SYS_gl_kept_give_up_texture();
    s_showinit_kept.valid = false;
  }
  ShowinitKey key;
  const bool  keyed = showinit_kept_use && showinit_key(&key);
  if (keyed && showinit_kept_matches(key) && SYS_gl_kept_show()) {
    ++showinit_kept_copies;
    // The same calls again with nothing to draw into (an empty scissor box),
    // so that every state they set is set as before.
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glScissor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    showinit_draw_unchanging(ox, oy);
    glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    return;
  }
  s_showinit_kept.valid = false;
  if (keyed && SYS_gl_kept_begin()) {
    s_showinit_kept.name_changes = tman.changes((int32_t)SYS_gl_kept_texture());
    showinit_draw_unchanging(ox, oy);
    SYS_gl_kept_end();
    if (SYS_gl_kept_show()) {
      s_showinit_kept.valid   = true;
      s_showinit_kept.key     = key;
      s_showinit_kept.text385 = stl.text[385];
      s_showinit_kept.text406 = stl.text[406];
      s_showinit_kept.text407 = stl.text[407];
      return;
    }
  }
  showinit_draw_unchanging(ox, oy);
}

int  ALERT_test_showinit_kept_copies() { return showinit_kept_copies; }
void ALERT_test_showinit_keep(bool on) {
  showinit_kept_use     = on;
  s_showinit_kept.valid = false;
}

void MACIBM_showinit(const std::string& message) {
  // Every step of loading announces itself here: the place to look for a
  // close, which ends the loading (it throws to WinMain).
  LOAD_check_close();
  s_showinit_last = message;
  // A headless start shows its progress on the standard output.
  fprintf(stdout, "%s\n", message.c_str());
  fflush(stdout);
  // Only during start-up and while a screen is open, never over the world.
  if (!plot_init_lights || !g_OGL_inited) return;

  // Positions relative to the screen's origin, which the primitives add.
  const float ox = -mnw.win_x, oy = -mnw.win_y;
  showinit_unchanging(ox, oy);
  const float x0 = mnw.extra_sx + ox;

  // The bar fills across the whole start-up and stays full from the 100th
  // message on.
  float f = counter_now / 100.0f;
  counter_now += 1;
  f = f < 0.02f ? 0.02f : (f > 1.0f ? 1.0f : f);
  BTN_frame1(5, x0 + 8.0f + f * 1008.0f / 2.0f, 15.0f + oy, f * 1008.0f, 0);

  OGL_string(56, x0 + 22.0f, 65.0f + oy, message, 280.0f, 100);
  if (s_showinit_hook) s_showinit_hook(message);
  OGL_sbuf(true);
}
