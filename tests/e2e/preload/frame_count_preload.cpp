/* frame_count_preload.cpp -- preloaded into the program by the end-to-end
 * tests that wait for its frames rather than for a time: every buffer swap
 * the program asks for adds one to a counter the test reads.
 * Runs: inside the program, at each of its SDL_GL_SwapWindow calls, after
 * the real swap has returned.
 * Reads: the environment variable KAVREL_FRAME_COUNT_FILE, the path of a
 * file of at least eight bytes that the test made. Writes: the count, a
 * 64-bit number in the file's first eight bytes (mapped shared, so the test
 * sees it at once). Without the variable or the file it counts nothing and
 * the swap works as ever. */
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void (*swap_fn)(void* window);

static volatile uint64_t* frame_counter() {
  static volatile uint64_t* counter = nullptr;
  static int                tried   = 0;
  if (!tried) {
    tried            = 1;
    const char* path = getenv("KAVREL_FRAME_COUNT_FILE");
    int         fd   = path ? open(path, O_RDWR | O_CLOEXEC) : -1;
    if (fd >= 0) {
      void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      close(fd);
      if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
    }
  }
  return counter;
}

// Under SDL's own (unmangled) name, so that it comes before SDL's.
extern "C" void SDL_GL_SwapWindow(void* window) {
  static swap_fn real = (swap_fn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (real) real(window);
  if (volatile uint64_t* c = frame_counter()) __atomic_add_fetch(c, 1, __ATOMIC_RELEASE);
}
