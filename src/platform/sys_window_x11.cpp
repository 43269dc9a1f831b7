// sys_window_x11.cpp -- the window system's id of the program's window, for
// plug-ins that ask for it. Compiled on its own (KAVREL_OWN_UNIT): the X11
// headers that SDL_syswm.h brings define names such as None and Status.
// Runs: main thread.

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sys_window_local.h"

uint32_t sys_x11_window_id(SDL_Window* window) {
  if (!window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return 0;  // the offscreen driver has none
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return (uint32_t)info.info.x11.window;
#endif
  return 0;
}
