// probe_plugin.cpp -- the display probe: a test plug-in that, when it is
// enabled, opens windows and registers draw callbacks, key sniffers, hot
// keys and a menu as the text file beside it says ("<name>.cfg" next to
// "<name>.tvk"), answers as that file says, and logs every callback with its
// arguments through VREKDebugString, each line starting with its file name.
// Runs: inside the program (or a test) that loaded the manager.
//
// The file, one registration a line (unknown lines are ignored):
//   window L T R B VISIBLE CONSUME   a window; its mouse callback answers CONSUME
//   draw PHASE BEFORE ANSWER         a draw callback
//   drawall ANSWER                   both sides of the twelve phases 0, 5, ... 55
//   sniffer BEFORE ANSWER            a key sniffer
//   hotkey VKEY FLAGS                a hot key
//   menu ITEMS                       a menu under the Plugins menu with ITEMS items
//   submenu ITEMS                    the same, hung from an item of its own
//                                    appended to the Plugins menu
//   check ITEM STATE                 the menu's item ITEM gets the check state STATE
//   clear R G B                      before phase 0: clears the frame to the colour
//                                    (0-255 each) and answers 0
//   paint R G B                      every window fills itself with the colour
//   text                             window 0 shows VREKDrawString and
//                                    VREKDrawNumber in the fonts 0 to 4
//   quiet                            the draw callbacks and the window drawing
//                                    log nothing (a benchmark's frames)
//   portheld PATH                    at its stop, logs whether another holder
//                                    keeps the lock on the serial port PATH
// Windows are numbered by their line order. A message kProbeWindowMessage + op
// with the window's number as its parameter acts on it: op 0 takes the
// keyboard focus to it (-1: back to the simulator), 1 hides, 2 shows, 3
// destroys it, 4 brings it to the front.
// Refcons are the registration's index within its kind, so the log names
// what was called.

#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "VREK.h"
#include "probe_plugin.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kMaxWindows = 8;
char          sName[64]   = "probe";
VREKWindowID  sWindows[kMaxWindows];
int32_t       sConsume[kMaxWindows];
int           sWindowCount = 0;
int32_t       sDrawAnswer[64];
int           sDrawCount = 0;
int32_t       sSnifferAnswer[16];
int           sSnifferCount = 0;
int           sHotKeyCount  = 0;
VREKMenuID    sMenu         = nullptr;
int           sClear[3]     = {-1, -1, -1};  // the clear colour; -1: no clear
int           sPaint[3]     = {-1, -1, -1};  // the windows' colour; -1: unpainted
bool          sText         = false;
bool          sQuiet        = false;
char          sPortPath[256] = "";

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  char text[512];
  int  n = std::snprintf(text, sizeof text, "%s: ", sName);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + n, sizeof text - static_cast<size_t>(n), format, args);
  va_end(args);
  std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
  VREKDebugString(text);
}

int WindowIndex(VREKWindowID w) {
  for (int i = 0; i < sWindowCount; ++i)
    if (sWindows[i] == w) return i;
  return -1;  // null, or another plug-in's window
}

// The window's rectangle in its colour, then (window 0, "text") one line a
// font: "FONT n" by VREKDrawString, 12.5 by VREKDrawNumber, white.
void PaintWindow(VREKWindowID w, int index) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  VREKGetWindowGeometry(w, &l, &t, &r, &b);
  VREKSetGraphicsState(0, 0, 0, 0, 0, 0, 0);
  glColor3ub(static_cast<GLubyte>(sPaint[0]), static_cast<GLubyte>(sPaint[1]), static_cast<GLubyte>(sPaint[2]));
  glBegin(GL_QUADS);
  glVertex2i(l, b);
  glVertex2i(l, t);
  glVertex2i(r, t);
  glVertex2i(r, b);
  glEnd();
  if (!sText || index != 0) return;
  float white[3] = {1.0f, 1.0f, 1.0f};
  for (int font = 0; font <= 4; ++font) {
    char line[16];
    std::snprintf(line, sizeof line, "FONT %d", font);
    const int y = t - 20 - 20 * font;
    VREKDrawString(white, l + 10, y, line, nullptr, font);
    VREKDrawNumber(white, l + 150, y, 12.5, 4, 1, 0, font);
  }
}

void DrawWindow(VREKWindowID w, void* refcon) {
  if (!sQuiet) Say("window %d draw refcon %d", WindowIndex(w), static_cast<int>(reinterpret_cast<intptr_t>(refcon)));
  if (sPaint[0] >= 0) PaintWindow(w, WindowIndex(w));
}

// Before phase 0: the frame cleared to the colour; 0 keeps the simulator's
// sky and world off it.
int32_t ClearFrame(int32_t, int32_t, void*) {
  glClearColor(sClear[0] / 255.0f, sClear[1] / 255.0f, sClear[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  return 0;
}

void WindowKey(VREKWindowID w, char ch, int32_t flags, char vkey, void* refcon, int32_t losing) {
  Say("window %d key char %d flags %d vkey %d refcon %d losing %d", WindowIndex(w),
      static_cast<unsigned char>(ch), flags, static_cast<unsigned char>(vkey),
      static_cast<int>(reinterpret_cast<intptr_t>(refcon)), losing);
}

int32_t WindowMouse(VREKWindowID w, int32_t x, int32_t y, int32_t status, void* refcon) {
  const int i = static_cast<int>(reinterpret_cast<intptr_t>(refcon));
  Say("window %d mouse %d %d status %d", WindowIndex(w), x, y, status);
  return i >= 0 && i < sWindowCount ? sConsume[i] : 0;
}

int32_t Draw(int32_t phase, int32_t before, void* refcon) {
  const int i = static_cast<int>(reinterpret_cast<intptr_t>(refcon));
  if (!sQuiet) Say("draw %d before %d", phase, before);
  return sDrawAnswer[i];
}

int32_t Sniffer(char ch, int32_t flags, char vkey, void* refcon) {
  const int i = static_cast<int>(reinterpret_cast<intptr_t>(refcon));
  Say("sniffer %d char %d flags %d vkey %d", i, static_cast<unsigned char>(ch), flags,
      static_cast<unsigned char>(vkey));
  return sSnifferAnswer[i];
}

void HotKey(void* refcon) { Say("hotkey %d", static_cast<int>(reinterpret_cast<intptr_t>(refcon))); }

void MenuHandler(void* menu_refcon, void* item_refcon) {
  Say("menu %d item %d", static_cast<int>(reinterpret_cast<intptr_t>(menu_refcon)),
      static_cast<int>(reinterpret_cast<intptr_t>(item_refcon)));
}

void* Ref(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }

void AddDraw(int32_t phase, int32_t before, int32_t answer) {
  if (sDrawCount >= 64) return;
  sDrawAnswer[sDrawCount] = answer;
  VREKRegisterDrawCallback(Draw, phase, before, Ref(sDrawCount));
  ++sDrawCount;
}

// Reads "<this library's path without .tvk>.cfg" and registers what it says.
void Register() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&Register), &info) || !info.dli_fname) return;
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  std::string  base  = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (base.size() > 4) base.resize(base.size() - 4);
  std::snprintf(sName, sizeof sName, "%s", base.c_str());
  path.resize(path.size() - 4);
  path += ".cfg";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) {
    Say("no %s", path.c_str());
    return;
  }
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    int a = 0, b = 0, c = 0, d = 0, e = 0, g = 0;
    if (std::sscanf(line, "window %d %d %d %d %d %d", &a, &b, &c, &d, &e, &g) == 6 && sWindowCount < kMaxWindows) {
      sConsume[sWindowCount] = g;
      sWindows[sWindowCount] = VREKCreateWindow(a, b, c, d, e, DrawWindow, WindowKey, WindowMouse, Ref(sWindowCount));
      ++sWindowCount;
    } else if (std::sscanf(line, "drawall %d", &a) == 1) {
      for (int phase = 0; phase <= 55; phase += 5) {
        AddDraw(phase, 1, a);
        AddDraw(phase, 0, a);
      }
    } else if (std::sscanf(line, "draw %d %d %d", &a, &b, &c) == 3) {
      AddDraw(a, b, c);
    } else if (std::sscanf(line, "sniffer %d %d", &a, &b) == 2 && sSnifferCount < 16) {
      sSnifferAnswer[sSnifferCount] = b;
      VREKRegisterKeySniffer(Sniffer, a, Ref(sSnifferCount));
      ++sSnifferCount;
    } else if (std::sscanf(line, "hotkey %d %d", &a, &b) == 2) {
      VREKRegisterHotKey(static_cast<char>(a), b, "probe hot key", HotKey, Ref(sHotKeyCount++));
    } else if (std::sscanf(line, "menu %d", &a) == 1 || std::sscanf(line, "submenu %d", &a) == 1) {
      VREKMenuID plugins = VREKFindPluginsMenu();
      const int  at      = line[0] == 's' ? VREKAppendMenuItem(plugins, sName, nullptr, 1) : 0;
      sMenu              = VREKCreateMenu(sName, plugins, at, MenuHandler, Ref(7));
      for (int i = 0; i < a; ++i) {
        char item[32];
        std::snprintf(item, sizeof item, "item %d", i);
        Say("appended %d", VREKAppendMenuItem(sMenu, item, Ref(100 + i), 0));
      }
    } else if (std::sscanf(line, "check %d %d", &a, &b) == 2) {
      VREKCheckMenuItem(sMenu, a, b);
    } else if (std::sscanf(line, "clear %d %d %d", &a, &b, &c) == 3) {
      sClear[0] = a, sClear[1] = b, sClear[2] = c;
      VREKRegisterDrawCallback(ClearFrame, 0, 1, nullptr);
    } else if (std::sscanf(line, "paint %d %d %d", &a, &b, &c) == 3) {
      sPaint[0] = a, sPaint[1] = b, sPaint[2] = c;
    } else if (std::strncmp(line, "quiet", 5) == 0) {
      sQuiet = true;
    } else if (std::strncmp(line, "text", 4) == 0) {
      sText = true;
    } else if (std::sscanf(line, "portheld %255s", sPortPath) == 1) {
    }
  }
  std::fclose(f);
}

}  // namespace

PROBE_EXPORT int32_t TolvikPluginStart(char* name, char* signature, char* description) {
  Register();
  std::snprintf(name, 256, "probe");
  std::snprintf(signature, 256, "kavrel.test.probe");
  std::snprintf(description, 256, "Test plug-in: the display probe");
  return 1;
}

// A lock another descriptor holds on the port makes ours fail at once.
static int PortHeld() {
  const int fd = open(sPortPath, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  const int held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

PROBE_EXPORT void TolvikPluginStop(void) {
  if (sPortPath[0]) Say("stop port held %d", PortHeld());
  Say("stop");
}

PROBE_EXPORT int32_t TolvikPluginEnable(void) {
  Say("enabled");
  return 1;
}

PROBE_EXPORT void TolvikPluginDisable(void) { Say("disabled"); }

PROBE_EXPORT void TolvikPluginReceiveMessage(int32_t, int32_t message, void* param) {
  const int op = message - kProbeWindowMessage;
  const int i  = static_cast<int>(reinterpret_cast<intptr_t>(param));
  if (op < 0 || op > 4) return;
  VREKWindowID w = i >= 0 && i < sWindowCount ? sWindows[i] : nullptr;
  switch (op) {
    case 0: VREKTakeKeyboardFocus(w); break;
    case 1: VREKSetWindowIsVisible(w, 0); break;
    case 2: VREKSetWindowIsVisible(w, 1); break;
    case 3: VREKDestroyWindow(w); break;
    case 4: VREKBringWindowToFront(w); break;
  }
}
