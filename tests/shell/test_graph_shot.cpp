// Screenshots, printing and the window background. The screenshot file is
// checked byte by byte against the BMP layout and read with ImageMagick;
// printing goes to a stand-in "lp" on the PATH that keeps what it is given.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graph_test_support.h"
#include "core/hl_alert.h"

namespace {

uint32_t u32(const std::string& b, size_t at) {
  return (uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 | (uint32_t)(uint8_t)b[at + 2] << 16 |
         (uint32_t)(uint8_t)b[at + 3] << 24;
}

// The output of a command, or empty when it did not run.
std::string run(const std::string& command) {
  std::string out;
  FILE*       p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}
bool have_identify() { return !run("command -v identify").empty(); }

// PATH for one test: a folder holding a stand-in "lp" (or nothing).
class PathOverride {
public:
  explicit PathOverride(const std::string& folder) {
    const char* old = getenv("PATH");
    had_            = old != nullptr;
    if (old) old_ = old;
    setenv("PATH", folder.c_str(), 1);
  }
  ~PathOverride() {
    if (had_) setenv("PATH", old_.c_str(), 1);
    else unsetenv("PATH");
  }

private:
  std::string old_;
  bool        had_ = false;
};

// A stand-in print command: it writes its arguments to <folder>/args and
// keeps a copy of the file it was given as <folder>/page.png; exit status
// as asked.
std::string write_fake_lp(const std::string& folder, int status) {
  std::filesystem::create_directories(folder + "bin");
  const std::string lp = folder + "bin/lp";
  std::ofstream     f(lp);
  f << "#!/bin/sh\n"
    << "printf '%s\\n' \"$@\" > '" << folder << "args'\n"
    << "for a; do last=\"$a\"; done\n"
    << "/bin/cp \"$last\" '" << folder << "page.png'\n"
    << "exit " << status << "\n";
  f.close();
  chmod(lp.c_str(), 0755);
  return folder + "bin";
}

}  // namespace

class Screenshots : public GraphGL {
protected:
  void SetUp() override {
    GraphGL::SetUp();
    shot = -1;
    test_alerts().clear();
  }
  std::string file(int n) const { return dir.path() + "screenshot_" + std::to_string(n) + ".bmp"; }
  // A frame with known colours: palette 1 (0.8, 0, 0) on the left half,
  // palette 57 (0, 0.6, 0) on the right, and a white pixel at (1, 2).
  void draw_frame() {
    OGL_fillrect(1, 1.0f, 0, 0, 512, 768);
    OGL_fillrect(57, 1.0f, 512, 0, 512, 768);
    OGL_fillrect(0, 1.0f, 1, 2, 1, 1);
  }
};

TEST_F(Screenshots, FileOfTheFrameBeforeTheSwap) {
  draw_frame();
  OGL_screenshot(1);
  EXPECT_FALSE(std::filesystem::exists(file(0))) << "taken at the end of the frame";
  OGL_sbuf();
  ASSERT_TRUE(std::filesystem::exists(file(0)));
  const std::string b = test_read_file(file(0));
  // 54-byte header, then 768 rows of 1024 pixels of 3 bytes (no padding).
  ASSERT_EQ(b.size(), 54u + 1024u * 3u * 768u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(u32(b, 2), b.size());
  EXPECT_EQ(u32(b, 10), 54u);
  EXPECT_EQ(u32(b, 14), 40u);
  EXPECT_EQ(u32(b, 18), 1024u);
  EXPECT_EQ(u32(b, 22), 768u);
  EXPECT_EQ((uint8_t)b[28], 24);
  // Blue, green, red, bottom row first.
  auto px = [&](int x, int y) { return b.substr(54 + ((size_t)y * 1024 + x) * 3, 3); };
  EXPECT_EQ(px(100, 100), std::string("\x00\x00\xcc", 3)) << "0.8 red";
  EXPECT_EQ(px(900, 700), std::string("\x00\x99\x00", 3)) << "0.6 green";
  EXPECT_EQ(px(1, 2), std::string("\xff\xff\xff", 3));
  EXPECT_EQ(px(2, 2), std::string("\x00\x00\xcc", 3));

  // A version 3 bitmap: the 40-byte information header.
  ASSERT_TRUE(have_identify()) << "ImageMagick is not installed (tools/deps.sh installs it)";
  EXPECT_EQ(run("identify -format '%m %w %h' '" + file(0) + "' 2>&1"), "BMP3 1024 768");

  // Numbers run on; an earlier file of the same name is overwritten.
  OGL_screenshot(1);
  OGL_sbuf();
  EXPECT_TRUE(std::filesystem::exists(file(1)));
  EXPECT_EQ(shot, 1);
}

TEST_F(Screenshots, MiddleOfOtherWindowSizes) {
  const struct {
    int w, h;
    int mark_x, mark_y;  // a white window pixel
    int col, row;        // where it lands in the picture
    int rows;
  } cases[] = {
      {1280, 1024, 128, 0, 0, 0, 1024},     // columns 128 to 1151, all rows
      {1600, 1200, 1311, 88, 1023, 0, 1024}, // columns 288 to 1311, rows 88 to 1111
      {800, 600, 0, 599, 112, 599, 600},    // 600 rows from column -112
  };
  for (auto c : cases) {
    TearDown();
    open(c.w, c.h);
    shot = -1;
    clear();
    OGL_fillrect(0, 1.0f, (float)c.mark_x, (float)c.mark_y, 1, 1);
    OGL_screenshot(1);
    OGL_sbuf();
    const std::string b = test_read_file(file(0));
    ASSERT_EQ(b.size(), 54u + 1024u * 3u * c.rows) << c.w;
    EXPECT_EQ(u32(b, 22), (uint32_t)c.rows);
    const size_t at = 54 + ((size_t)c.row * 1024 + c.col) * 3;
    EXPECT_EQ(b.substr(at, 3), std::string("\xff\xff\xff", 3)) << c.w << " x " << c.h;
    size_t white = 0;
    for (size_t i = 54; i + 2 < b.size(); i += 3) white += (uint8_t)b[i] == 255;
    EXPECT_EQ(white, 1u) << "only the mark; columns outside the window read black";
    std::filesystem::remove(file(0));
  }
}

TEST_F(Screenshots, FileThatCannotBeWrittenInforms) {
  // A folder in the file's place: no one can create the file.
  std::filesystem::create_directories(file(0));
  draw_frame();
  OGL_screenshot(1);
  OGL_sbuf();
  ASSERT_EQ(test_alerts().size(), 1u);
  const AlertRecord& a = test_alerts()[0];
  EXPECT_EQ(a.kind, ALERT_INFORM2);
  EXPECT_EQ(a.l1, "I could not save the screenshot!");
  EXPECT_EQ(a.l3, app_path + "screenshot_0.bmp");
  // The next one is written as usual.
  OGL_screenshot(1);
  OGL_sbuf();
  EXPECT_TRUE(std::filesystem::is_regular_file(file(1)));
}

TEST_F(Screenshots, PrintGoesToThePrintCommand) {
  const std::string log = dir.path() + "print/";
  {
    PathOverride path(write_fake_lp(log, 0));
    draw_frame();
    OGL_printer();
    OGL_sbuf();
  }
  EXPECT_TRUE(test_alerts().empty());
  // Its arguments: the job's name, the screen's resolution (the offscreen
  // screen does not say: 96), centred, then the file.
  const std::string args = test_read_file(log + "args");
  ASSERT_NE(args.find("--\n"), std::string::npos) << args;
  EXPECT_EQ(args.substr(0, args.find("--\n") + 3), "-t\nScreen Print\n-o\nppi=96\n-o\nposition=center\n--\n");
  const std::string page = args.substr(args.find("--\n") + 3, args.size() - args.find("--\n") - 4);
  EXPECT_FALSE(std::filesystem::exists(page)) << "the spool file is gone afterwards";
  // The printed picture is the frame: red on the left, green on the right.
  ASSERT_TRUE(have_identify()) << "ImageMagick is not installed (tools/deps.sh installs it)";
  EXPECT_EQ(run("identify -format '%m %w %h' '" + log + "page.png' 2>&1"), "PNG 1024 768");
  EXPECT_EQ(run("convert '" + log + "page.png' -format '%[pixel:p{100,100}] %[pixel:p{900,100}]' info: 2>&1"),
            "srgb(204,0,0) srgb(0,153,0)");

  // The print used up number 0: the next screenshot is number 1.
  OGL_screenshot(1);
  OGL_sbuf();
  EXPECT_FALSE(std::filesystem::exists(file(0)));
  EXPECT_TRUE(std::filesystem::exists(file(1)));
}

TEST_F(Screenshots, PrintFailuresInform) {
  // No print command at all.
  {
    std::filesystem::create_directories(dir.path() + "empty");
    PathOverride path(dir.path() + "empty");
    OGL_printer();
    OGL_sbuf();
    ASSERT_EQ(test_alerts().size(), 1u);
    const AlertRecord& a = test_alerts()[0];
    EXPECT_EQ(a.l1, "Print error: Could not start the doc!");
    EXPECT_EQ(a.l2, "error=SP_ERROR");
    EXPECT_EQ(a.kind, ALERT_INFORM2);
    EXPECT_STREQ(a.file, "HL_GRAPH.CPP");
    EXPECT_EQ(a.line, 645);
  }
  // A print command that refuses the job.
  test_alerts().clear();
  {
    PathOverride path(write_fake_lp(dir.path() + "refuse/", 1));
    OGL_printer();
    OGL_sbuf();
    ASSERT_EQ(test_alerts().size(), 1u);
    EXPECT_EQ(test_alerts()[0].l1, "Print error: Could not end the doc!");
    EXPECT_EQ(test_alerts()[0].line, 709);
  }
}

TEST_F(Screenshots, ScreenshotAndPrintInOneFrame) {
  const std::string log = dir.path() + "print/";
  PathOverride      path(write_fake_lp(log, 0));
  draw_frame();
  OGL_screenshot(1);
  OGL_printer();
  OGL_sbuf();
  EXPECT_TRUE(std::filesystem::exists(file(0)));
  EXPECT_FALSE(std::filesystem::exists(log + "args")) << "the print waits for the next frame";
  draw_frame();
  OGL_sbuf();
  EXPECT_TRUE(std::filesystem::exists(log + "args"));
  EXPECT_TRUE(test_alerts().empty());
}

// ---------------------------------------------------------------------------
// Window background
// ---------------------------------------------------------------------------
class Background : public GraphGL {
protected:
  // Slot 352 as the screen switcher makes it: here blue below the middle
  // and green above it.
  void make_background() {
    scratch_dx = scratch_dy = 1024;
    for (int y = 0; y < 1024; y++)
      for (int x = 0; x < 1024; x++) {
        uint8_t* p = scratch_array + ((size_t)y * 1024 + x) * 4;
        p[0]       = 0;
        p[1]       = y >= 512 ? 255 : 0;
        p[2]       = y < 512 ? 255 : 0;
        p[3]       = 255;
      }
    tman.load_texture(1, TEX_LOAD_TEXTURE, 352, TEX_FORMAT_RGBA, "scratch_array-t_tex_back");
  }
  static std::array<int, 3> pixel(int x, int y) {
    const std::vector<uint8_t> p = read(x, y, 1, 1);
    return {p[0], p[1], p[2]};
  }
};

TEST_F(Background, PictureAndFill) {
  const std::array<int, 3> blue = {0, 0, 255}, green = {0, 255, 0}, black = {0, 0, 0}, c29 = {30, 36, 44};
  struct Case {
    int                w, h, screen;
    float              scroll;
    int                x, y;
    std::array<int, 3> want;
    const char*        note;
  };
  const Case cases[] = {
      {1024, 768, 5, 0, 10, 10, blue, "the picture from the canvas origin"},
      {1024, 768, 5, 0, 10, 600, green, "and 1024 units up"},
      {1280, 1024, 5, 0, 50, 50, c29, "wider than the canvas: colour 29 at the side"},
      {1280, 1024, 5, 0, 200, 50, blue, "the picture from x 128"},
      {1280, 1024, 5, 0, 200, 1020, green, ""},
      {1280, 1024, 0, 0, 50, 50, black, "flying: no fill"},
      {1280, 1024, 0, 0, 200, 450, blue, ""},
      {1280, 1024, 0, 100, 200, 450, green, "flying: down by the panel scroll"},
      {1280, 1024, 5, 100, 200, 450, blue, "screens ignore the scroll"},
  };
  int open_w = 0, open_h = 0;
  for (const Case& c : cases) {
    if (c.w != open_w || c.h != open_h) {
      TearDown();
      open(c.w, c.h);
      make_background();
      open_w = c.w, open_h = c.h;
    }
    mnw.top_win      = c.screen;
    zoom.Pscroll_pix = c.scroll;
    mnw.win_x = mnw.win_y = 33;  // plays no part
    clear();
    OGL_plot_background();
    EXPECT_EQ(pixel(c.x, c.y), c.want) << c.w << " x " << c.h << " screen " << c.screen << ": " << c.note;
  }
}
