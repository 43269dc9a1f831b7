/* slow_context_preload.cpp -- preloaded into the program by one end-to-end
 * test: a GL driver whose first context fails and whose next one takes
 * three seconds to make, as a busy machine's driver start can, with a
 * close signal sent in between.
 * Runs: inside the program, at each SDL_GL_CreateContext. Writes one line
 * to the standard output, the signal's time on the monotonic clock.
 *
 * The first call sends the program SIGTERM, says when on the standard
 * output ("close sent <ns>") and fails; the ones after wait three seconds,
 * then make the context as SDL does. */
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

typedef void* (*create_context_fn)(void* window);

// Under SDL's own (unmangled) name, so that it comes before SDL's.
extern "C" void* SDL_GL_CreateContext(void* window) {
  static int calls = 0;
  if (calls++ == 0) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    kill(getpid(), SIGTERM);
    char line[64];
    const int n = snprintf(line, sizeof line, "close sent %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    if (n > 0) (void)!write(1, line, (size_t)n);
    return nullptr;
  }
  sleep(3);
  create_context_fn real = (create_context_fn)dlsym(RTLD_NEXT, "SDL_GL_CreateContext");
  return real ? real(window) : nullptr;
}
