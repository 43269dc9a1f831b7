// HL_GRAPH_shot.cpp -- whole-window services of the 2-D layer: screenshots
// ("screenshot_<n>.bmp" in the program's folder), printing the window as one
// page, and the window background behind every screen.
// Runs: main thread, context current. Screenshots and prints are asked for
// at any time (keys, menus, the map screen) and taken at the end of the
// frame, just before the swap (OGL_sbuf); the background once a frame.
// Reads: mnw (window size, canvas, screen), ren.current_alpha,
// zoom.Pscroll_pix, app_path. Writes: shot, scratch_array, the screenshot
// files.

#include <cstdio>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "core/hl_alert.h"
#include "shell/hl_graph_local.h"
#include "shell/texman.h"

int32_t shot = -1;

// The capture is the middle of the window: 1024 columns, up to 1024 rows.
static constexpr int CAPTURE_COLUMNS = 1024;
static constexpr int CAPTURE_MAX_ROWS = 1024;

// What the frame has been asked to keep; cleared as it is done.
struct PendingCapture {
  bool        capture = false;  // read the frame before the swap
  bool        write   = false;  // then write it to 'path'
  bool        print   = false;  // then print it
  std::string path;             // the screenshot file
  int         rows    = 0;      // rows captured
};
static PendingCapture s_pending;

// Reads the middle of the back buffer into scratch_array as red, green,
// blue bytes, bottom row first. Columns outside a window narrower than 1024
// pixels read black. Returns the number of rows.
static int capture_frame() {
  int h = mnw.y_res_now;
  h     = h < 0 ? 0 : (h > CAPTURE_MAX_ROWS ? CAPTURE_MAX_ROWS : h);
  const int x0 = (int)((float)(mnw.x_res_now - CAPTURE_COLUMNS) * 0.5f);
  const int y0 = (int)((float)(mnw.y_res_now - h) * 0.5f);
  memset(scratch_array, 0, (size_t)CAPTURE_COLUMNS * CAPTURE_MAX_ROWS * 3);
  if (h == 0) return 0;
  GLint read_buffer = GL_BACK, pack = 4;
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  tex_scratch_written((size_t)CAPTURE_COLUMNS * h * 3);
  SYS_gl_require_drawn_pixels("the screenshot");
  glReadPixels(x0, y0, CAPTURE_COLUMNS, h, GL_RGB, GL_UNSIGNED_BYTE, scratch_array);
  glPixelStorei(GL_PACK_ALIGNMENT, pack);
  glReadBuffer((GLenum)read_buffer);
  return h;
}

void OGL_screenshot(int write) {
  shot++;
  s_pending.capture = true;
  if (!write) return;
  char number[16];
  int_to_str(shot, number, 1, 0);
  s_pending.path  = app_path + "screenshot_" + number + ".bmp";
  s_pending.write = true;
}

void OGL_printer() {
  OGL_screenshot(0);  // uses up a screenshot number, as every capture does
  s_pending.print = true;
}

bool graph_capture_pending() {
  if (!s_pending.capture) return false;
  s_pending.capture = false;
  s_pending.rows    = capture_frame();
  return true;
}

// A screenshot the user asked for and cannot have is worth a word, not the
// end of the program.
static void screenshot_failed(const std::string& path, const char* why) {
  __MACIBM_alert(mnw.top_win, "I could not save the screenshot!", why, path, "", ALERT_INFORM2, "HL_GRAPH",
                 __LINE__);
}

static void write_screenshot(std::string path, int rows) {
  if (rows <= 0) {
    screenshot_failed(path, "The window has no height to take a picture of.");
    return;
  }
  // The image writer ends the program on a file it cannot create: find out
  // first, the way it will open the file.
  std::string system_path = path;
  set_dir_chars(system_path);
  system_path = SYS_map_path(system_path.c_str());
  TolvOutStream probe;
  probe.open(system_path, true);
  const bool can_write = probe.is_open() && !probe.fail();
  probe.close();
  if (!can_write) {
    screenshot_failed(path, "This file cannot be written: is the program's folder read-only or full?");
    return;
  }
  write_bmp_to_disk(path, CAPTURE_COLUMNS, rows);
}

// One page through the system's print command; each failure is reported
// and the job still ends and is deleted.
static void print_capture(int rows) {
  SysPrintJob* job = SYS_print_start_doc("Screen Print");
  if (!job) {
    __MACIBM_alert(0, "Print error: Could not start the doc!", "error=SP_ERROR", "", "", ALERT_INFORM2,
                   "HL_GRAPH.CPP", 645);
    return;
  }
  const int page = SYS_print_start_page(job);
  if (page <= 0) {
    char result[32];
    snprintf(result, sizeof result, "x=%8.0f", (double)page);
    __MACIBM_alert(0, "Print error: Could not start the page!", "Error=", result, "", ALERT_INFORM2,
                   "HL_GRAPH.CPP", 650);
  } else {
    // The print command prints the picture at the screen's resolution and
    // centres it on the page: it comes out the size it has on the screen.
    float sx = 96.0f, sy = 96.0f;
    SYS_screen_dpi(&sx, &sy);
    if (!SYS_print_picture(job, scratch_array, CAPTURE_COLUMNS, rows, sx, sy))
      __MACIBM_alert(0, "Print error: Could not stretch the bits!", "error=GDI_ERROR", "", "", ALERT_INFORM2,
                     "HL_GRAPH.CPP", 702);
  }
  if (SYS_print_end_doc(job) <= 0)
    __MACIBM_alert(0, "Print error: Could not end the doc!", "", "", "", ALERT_INFORM2, "HL_GRAPH.CPP", 709);
  SYS_print_delete(job);
}

void graph_finish_pending() {
  // The flags are cleared before anything runs: an alert below runs frames
  // of its own, which swap too.
  const int rows = s_pending.rows;
  if (s_pending.write) {
    // The writer turns the picture to blue, green, red in place, and an
    // alert may overwrite it: a print asked for in the same frame waits for
    // the next one.
    if (s_pending.print) s_pending.capture = true;
    s_pending.write = false;
    std::string path;
    path.swap(s_pending.path);
    write_screenshot(path, rows);
    return;
  }
  if (s_pending.print) {
    s_pending.print = false;
    print_capture(rows);
  }
}

// ---------------------------------------------------------------------------
// Window background
// ---------------------------------------------------------------------------

static constexpr int BACKGROUND_SLOT = 352;  // the screen switcher's 1024 x 1024 picture

void OGL_plot_background() {
  // While flying the panel's picture scrolls with the panel.
  const float s = mnw.top_win == 0 ? zoom.Pscroll_pix : 0.0f;

  // A window larger than the canvas shows colour 29 around it, on screens.
  if (mnw.top_win != 0 && (mnw.extra_sx > 0.0f || mnw.extra_ty > 0.0f)) {
    OGL_setstate(1, 0, 3, 4, 9, 11);
    OGL_setcolorINDEX(29, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(mnw.x1_pix, mnw.y1_pix);
    glVertex2f(mnw.x1_pix, mnw.y2_pix);
    glVertex2f(mnw.x2_pix, mnw.y2_pix);
    glVertex2f(mnw.x2_pix, mnw.y1_pix);
    glEnd();
  }

  // The picture, in absolute canvas units (the window origin plays no
  // part), centred across like the interface and 1024 units high.
  OGL_setstate(1, 1, 3, ren.current_alpha > 0.99f ? 6 : 5, 9, 11);
  OGL_setcolorINDEX(0, 1.0f);
  tman.bind_ref(BACKGROUND_SLOT, 0, 0);
  const float x = mnw.extra_sx;
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(x, -s);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(x, 1024.0f - s);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(x + 1024.0f, 1024.0f - s);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(x + 1024.0f, -s);
  glEnd();
}
