// hl_about.cpp -- the about screen (991) and its on-line version check.
// Runs: main thread; a modal loop of frames (MACIBM_event_proc) entered from
// the menu dispatcher, until the close boxes or Return open another screen.
// Reads: app_path, mnw (window size), the server settings. Writes:
// version_str_found, version_str_net, C_s, the version file (download slot
// 0), the current input stream.

#include "shell/hl_about.h"

#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "devices/HTTPClient.h"
#include "platform/sys_platform.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/HL_BTN.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

constexpr int ABOUT_SCREEN       = 991;
constexpr int VERSION_FILE_VER   = 1;
constexpr int ABOUT_TEXT_COLOR   = 41;
constexpr int ABOUT_DOWNLOAD_SLOT = 0;  // shared with the weather download

// The rows below the top of the window (y = win_dy + offset); the empty
// rows -65, -105, -175, -195 and -215 are left out.
struct AboutLine {
  float       dy;
  const char* text;
};
static const AboutLine about_lines[] = {
    {-75, "Tolvik flight simulator, written by the Kavrel team."},
    {-85, "News, aircraft and scenery at the Kavrel web site."},
    {-95, "Kavrel, telephone (555) 010-0811."},
    {-115, "Aircraft, panel and interface art: the Kavrel art group."},
    {-125, "Matrix, polygon and bucket routines: the Kavrel core group."},
    {-135, "Port to this system: the Kavrel platform group."},
    {-145, "Airport and navigation aid data: compiled from public sources."},
    {-155, "Start-up picture: the Kavrel art group."},
    {-165, "Icons: the Kavrel interface group."},
    {-185, "Orders: orders@kavrel.invalid"},
    {-205, "Technical support: support@kavrel.invalid"},
    {-225, "Questions about the port: port@kavrel.invalid"},
};

// Reads the version text from a downloaded version file: its third line.
// A file of another form or version is ignored.
static void read_version_file(const std::string& path) {
  // Three short lines: a file over 64 KiB is no version file, and is refused
  // from its size before it is read.
  if (!inf_open(path, FTYPE_ANY, VERSION_FILE_VER, 0, 64ll << 10)) return;
  version_str_found = 1;
  str_scan(C_s, C_S_CHARS, 0);
  version_str_net = C_s;
  inf[inf_use].close();
}

void MACIBM_about() {
  // 1. The servers as the installation names them now.
  net_read_servers();
  const int kept_screen = mnw.top_win;
  MACIBM_startwind(ABOUT_SCREEN, "from APP_handlemenu");
  const std::string version_file = app_path + ABOUT_VERSION_FILE;
  bool              checked      = false;  // the download of this opening has ended

  // Frames until the screen closes.
  while (mnw.top_win == ABOUT_SCREEN) {
    // a, b. One download per opening: polled until it ends.
    if (!checked) {
      const int r = net_check(ABOUT_DOWNLOAD_SLOT, net_version_server, "/version.txt", version_file);
      if (r != NET_CHECK_RUNNING) checked = true;
      if (r == NET_CHECK_OK) read_version_file(version_file);
    }

    // c.
    OGL_plot_background();
    BTN_fillwin(1, 19);
    float next_x, next_y;
    BTN_subwin(0.0f, 15, -1.0f, 35.0f, -1.0f, -1.0f, "", &next_x, &next_y);

    // d.
    const float wrap = mnw.win_dx - 40.0f;
    const float top  = mnw.win_dy;
    OGL_string(ABOUT_TEXT_COLOR, 20.0f, top - 45.0f, "Kavrel Version 8.11", wrap, 100);
    if (version_str_found)
      OGL_string(ABOUT_TEXT_COLOR, 20.0f, top - 55.0f,
                 "The current version at the Kavrel web site is now " + version_str_net + ".", wrap, 100);
    else
      OGL_string(ABOUT_TEXT_COLOR, 20.0f, top - 55.0f, "No current version of Tolvik was found on the net.", wrap,
                 100);
    for (const AboutLine& l : about_lines) OGL_string(ABOUT_TEXT_COLOR, 20.0f, top + l.dy, l.text, wrap, 100);

    // e.
    if (BTN_action(mnw.win_dx / 2.0f, 17.0f, 0, 1, "Visit the Kavrel web site for updates"))
      SYS_open_url(net_web_page.c_str());

    // f.
    MACIBM_event_proc();

    // A close (the window's, SIGINT, SIGTERM) leaves the screen; the main
    // loop then shuts down.
    if (g_done && mnw.top_win == ABOUT_SCREEN) MACIBM_startwind(kept_screen, "from about close");
  }
}
