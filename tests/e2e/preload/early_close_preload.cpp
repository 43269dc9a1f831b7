/* early_close_preload.cpp -- preloaded into the program by one end-to-end
 * test: the program sends itself SIGTERM as the first step of start-up
 * registers its window class, before that registration installs anything.
 * Runs: inside the program, at its first SDL_SetHint of the hint that keeps
 * SDL's own signal handlers out, which the window class's registration
 * makes first thing. Reads and writes nothing else.
 *
 * Only the catch made first thing in main() stands between that signal
 * and the default action, which ends the process. The real SDL_SetHint
 * is then called as if nothing had happened. */
#include <dlfcn.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

typedef int (*set_hint_fn)(const char* name, const char* value);

// Under SDL's own (unmangled) name, so that it comes before SDL's.
extern "C" int SDL_SetHint(const char* name, const char* value) {
  static int sent = 0;
  if (!sent && name && strcmp(name, "SDL_NO_SIGNAL_HANDLERS") == 0) {
    sent = 1;
    kill(getpid(), SIGTERM);
  }
  set_hint_fn real = (set_hint_fn)dlsym(RTLD_NEXT, "SDL_SetHint");
  return real ? real(name, value) : 0;
}
