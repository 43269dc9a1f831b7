/* host_name_preload.cpp -- preloaded into the program by the end-to-end
 * tests that run two copies on one computer as if each stood on a computer
 * of its own: the copy's host name, and so the address it takes for its
 * own, comes from the environment.
 * Runs: inside the program, at each gethostname call.
 * Reads: the environment variable KAVREL_HOST_NAME (a dotted address such
 * as "127.0.0.2" resolves without any name service). Without it the call
 * is the system's. */
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*host_name_fn)(char* name, size_t size);

extern "C" int gethostname(char* name, size_t size) {
  const char* given = getenv("KAVREL_HOST_NAME");
  if (!given || !*given) {
    static host_name_fn real = (host_name_fn)dlsym(RTLD_NEXT, "gethostname");
    if (!real) {
      errno = ENOSYS;
      return -1;
    }
    return real(name, size);
  }
  const size_t n = strlen(given);
  if (n + 1 > size) {
    errno = ENAMETOOLONG;
    return -1;
  }
  memcpy(name, given, n + 1);
  return 0;
}
