// sys_print.cpp -- printing through the system's print command: the page is
// written as a PNG file into a private temporary folder and handed to "lp"
// with the job's title, the picture's resolution and centred placement.
// Runs: main thread, when the user prints (rare); the print command runs as
// a child process that the caller waits for.

#include <png.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys_platform.h"

extern char** environ;

struct SysPrintJob {
  std::string command;   // full path of the print command
  std::string title;     // the job's name on the printer
  std::string folder;    // private temporary folder of the page, empty before the page starts
  std::string file;      // the page's picture in it
  float       ppi = 96;  // pixels per inch of the picture, across
  bool        has_picture = false;
};

// The first executable "name" in the folders of PATH; empty when none.
static std::string find_on_path(const char* name) {
  const char* path = getenv("PATH");
  if (!path) return std::string();
  std::string list = path;
  size_t      from = 0;
  while (from <= list.size()) {
    size_t to = list.find(':', from);
    if (to == std::string::npos) to = list.size();
    std::string dir = list.substr(from, to - from);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    struct stat       st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    from = to + 1;
  }
  return std::string();
}

SysPrintJob* SYS_print_start_doc(const char* title) {
  std::string command = find_on_path("lp");
  if (command.empty()) return nullptr;
  SysPrintJob* job = new SysPrintJob;
  job->command     = command;
  job->title       = title ? title : "";
  return job;
}

int SYS_print_start_page(SysPrintJob* job) {
  if (!job || !job->folder.empty()) return -1;
  const char* tmp  = getenv("TMPDIR");
  std::string tmpl = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/kavrel-print-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return -1;
  job->folder = buf.data();
  job->file   = job->folder + "/page.png";
  return 1;
}

// Writes the picture top row first, as PNG files store it, with its
// resolution in the physical-size chunk.
static bool write_page_png(const char* path, const uint8_t* rgb, int w, int h, float ppi_x, float ppi_y) {
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  png_structp png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop   info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const double inch_m = 0.0254;
  png_set_pHYs(png, info, (png_uint_32)lround(ppi_x / inch_m), (png_uint_32)lround(ppi_y / inch_m),
               PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int y = h - 1; y >= 0; y--) png_write_row(png, const_cast<uint8_t*>(rgb + (size_t)y * w * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
}

bool SYS_print_picture(SysPrintJob* job, const uint8_t* rgb, int width, int height, float ppi_x, float ppi_y) {
  if (!job || job->file.empty() || !rgb || width <= 0 || height <= 0) return false;
  if (!(ppi_x > 0.0f)) ppi_x = 96.0f;
  if (!(ppi_y > 0.0f)) ppi_y = ppi_x;
  if (!write_page_png(job->file.c_str(), rgb, width, height, ppi_x, ppi_y)) return false;
  job->ppi         = ppi_x;
  job->has_picture = true;
  return true;
}

int SYS_print_end_doc(SysPrintJob* job) {
  if (!job) return -1;
  if (!job->has_picture) return 1;  // an empty document: nothing to send
  char ppi[32];
  snprintf(ppi, sizeof ppi, "ppi=%d", (int)lround(job->ppi));
  const char* argv[] = {job->command.c_str(), "-t", job->title.c_str(), "-o", ppi, "-o", "position=center",
                        "--", job->file.c_str(), nullptr};
  // The command's chatter ("request id is ...") is not ours to show.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t     pid = 0;
  const int rc  = posix_spawn(&pid, job->command.c_str(), &fa, nullptr, (char* const*)argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : -1;
}

void SYS_print_delete(SysPrintJob* job) {
  if (!job) return;
  if (!job->file.empty()) unlink(job->file.c_str());
  if (!job->folder.empty()) rmdir(job->folder.c_str());
  delete job;
}
