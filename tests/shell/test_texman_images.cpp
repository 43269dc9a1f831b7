// The image sources of the texture manager without a window: PNG files of
// every colour type made by ImageMagick, BMP files written by the program
// and crafted by hand, panel compositing, resolution scaling, path rules and
// the argument checks.

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/sys_test_seams.h"
#include "shell/texman_test_seams.h"
#include "texman_test_support.h"

// ---------------------------------------------------------------------------
// The test pictures, top row first (tools/make_png_fixtures.sh)
// ---------------------------------------------------------------------------
static const Px IMAGE_COLOUR[2][4] = {{{10, 20, 30, 255}, {128, 64, 200, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
                                {{250, 5, 100, 255}, {60, 180, 90, 255}, {33, 66, 99, 255}, {200, 150, 100, 255}}};
static const int ALPHA[2][4] = {{255, 128, 0, 64}, {10, 200, 255, 1}};
static const int GREY[2][4]  = {{0, 50, 128, 255}, {17, 99, 200, 240}};

static Px colour(int x, int y) { return IMAGE_COLOUR[y][x]; }
static Px colour_alpha(int x, int y) { return {IMAGE_COLOUR[y][x].r, IMAGE_COLOUR[y][x].g, IMAGE_COLOUR[y][x].b, ALPHA[y][x]}; }
static Px grey(int x, int y) { return {GREY[y][x], GREY[y][x], GREY[y][x], 255}; }
static Px gradient(int x, int y) { return {16 * x, 16 * y, 8 * (x + y), 255 - 15 * x}; }
// The colour picture through a file gamma of 1/1.8 (a file without gAMA).
static Px colour_no_gamma(int x, int y) {
  const Px c = IMAGE_COLOUR[y][x];
  return {gamma_px(c.r, 1 / 1.8), gamma_px(c.g, 1 / 1.8), gamma_px(c.b, 1 / 1.8), 255};
}
// The grey picture through a file gamma of 1.0 (a linear file).
static Px grey_linear(int x, int y) {
  const int v = gamma_px(GREY[y][x], 1.0);
  return {v, v, v, 255};
}
static Px colour_cutout(int x, int y) { return (x == 2 && y == 0) ? Px{0, 0, 0, 0} : IMAGE_COLOUR[y][x]; }
static Px grey_2bit(int x, int) { return {85 * x, 85 * x, 85 * x, 255}; }

static ::testing::AssertionResult pixels_match(int w, int h, int bytes, const std::function<Px(int, int)>& want,
                                               int tolerance) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px got = scratch_px(x, y, h, 1024, bytes);
      Px       exp = want(x, y);
      if (bytes == 1) exp = {exp.r, exp.r, exp.r, exp.r};
      if (bytes == 3) exp.a = 255;
      const int d[4] = {got.r - exp.r, got.g - exp.g, got.b - exp.b, got.a - exp.a};
      for (int c = 0; c < 4; ++c)
        if (std::abs(d[c]) > tolerance)
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << got.r << " " << got.g << " " << got.b << " " << got.a
                 << ", want " << exp.r << " " << exp.g << " " << exp.b << " " << exp.a;
    }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// PNG decoding
// ---------------------------------------------------------------------------
TEST_F(TexmanTest, PngOfEveryKindDecodesToItsPixelsWithTheFileGamma) {
  // A gAMA of 0.45455 against the screen's 2.2 is no correction at all; a
  // file without one is taken as 1/1.8, a linear file (1.0) gets 1/2.2.
  // Palette and grey pictures asked for with alpha come as RGBA with 255.
  struct Case {
    const char*                  file;
    int                          filter;
    int                          bytes;  // per pixel in the buffer
    int                          w, h;
    std::function<Px(int, int)> want;
    int                          tolerance;
  } cases[] = {
      {"rgb8.png", 0, 3, 4, 2, colour, 0},
      {"rgb8.png", 1, 4, 4, 2, colour, 0},  // filler alpha 255
      {"rgb8.png", 3, 3, 4, 2, colour, 0},  // automatic: an RGB picture stays 3 bytes
      {"rgb8_nogamma.png", 0, 3, 4, 2, colour_no_gamma, 1},
      {"rgba8.png", 1, 4, 4, 2, colour_alpha, 0},
      {"rgba8.png", 3, 4, 4, 2, colour_alpha, 0},
      {"rgba8.png", 0, 3, 4, 2, colour, 0},  // alpha dropped
      {"rgb16.png", 0, 3, 4, 2, colour, 0},  // 16-bit samples stripped to their high byte
      {"grey8.png", 0, 3, 4, 2, grey, 0},
      {"grey8.png", 1, 4, 4, 2, grey, 0},
      {"grey8.png", 2, 1, 4, 2, grey, 0},
      {"grey8_linear.png", 2, 1, 4, 2, grey_linear, 1},
      {"grey2.png", 2, 1, 4, 1, grey_2bit, 0},
      {"grey2.png", 1, 4, 4, 1, grey_2bit, 0},
      {"palette.png", 0, 3, 4, 2, colour, 0},
      {"palette.png", 1, 4, 4, 2, colour, 0},
      {"palette_trns.png", 1, 4, 4, 2, colour_cutout, 0},
      {"palette_trns.png", 0, 3, 4, 2, colour_cutout, 0},
      {"interlaced.png", 1, 4, 16, 16, gradient, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " filter " + std::to_string(c.filter));
    install(c.file);
    std::memset(scratch_array, 0xEE, TEX_SCRATCH_SIZE);
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, c.filter, c.file), 1);
    EXPECT_EQ(tman.tex_dx_vis(0), (float)c.w);
    EXPECT_EQ(tman.tex_dy_vis(0), (float)c.h);
    EXPECT_TRUE(pixels_match(c.w, c.h, c.bytes, c.want, c.tolerance));
    // The rest of the buffer was cleared: beside the image, above it, at the end.
    EXPECT_EQ(scratch_array[(size_t)c.w * c.bytes], 0);
    EXPECT_EQ(scratch_array[(size_t)1024 * c.bytes - 1], 0);
    EXPECT_EQ(scratch_array[(size_t)c.h * 1024 * c.bytes], 0);
    EXPECT_EQ(scratch_array[TEX_SCRATCH_SIZE - 1], 0);
  }
  // Hand values of the gamma of a file without gAMA: 255 (128/255)^(1.8/2.2) = 145.08.
  EXPECT_EQ(gamma_px(128, 1 / 1.8), 145);
  EXPECT_EQ(gamma_px(128, 1.0), 186);  // 255 (128/255)^(1/2.2) = 186.0
}

// One load of a 4 x 2 picture after a run was queued: the pixels it must
// give, and what the run holds after it.
struct AheadStep {
  const char*                 file;
  int                         filter, bytes;
  std::function<Px(int, int)> want;
  size_t                      pending;
  bool                        open;
  const char*                 note;
};
static void load_ahead_steps(std::initializer_list<AheadStep> steps) {
  for (const AheadStep& s : steps) {
    SCOPED_TRACE(s.note);
    std::memset(scratch_array, 0xEE, TEX_SCRATCH_SIZE);
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, s.filter, s.file), 1);
    EXPECT_TRUE(pixels_match(4, 2, s.bytes, s.want, 0));
    EXPECT_EQ(tex_decode_ahead_pending(), s.pending);
    EXPECT_EQ(tex_test_decode_ahead_open(), s.open);
  }
  tex_decode_ahead_forget();
}

// A run decoded ahead holds its pixels until the load of its last image is
// done with them, then ends: the loads after it reuse that memory. Each
// load reads the pixels it would read without the run.
TEST_F(TexmanTest, DecodeAheadRunEndsWithTheLoadOfItsLastImage) {
  install("rgb8.png");
  install("grey8.png");
  const TexAheadRequest run[] = {{"rgb8.png", 0}, {"grey8.png", 2}};
  tex_decode_ahead(run, 2);
  EXPECT_TRUE(tex_test_decode_ahead_open());
  load_ahead_steps({
      {"rgb8.png", 0, 3, colour, 1, true, "first image taken: the run holds the second"},
      {"grey8.png", 2, 1, grey, 0, false, "last image taken and used: the run is over"},
      {"rgb8.png", 0, 3, colour, 0, false, "a load after the run reads its file"},
  });
}

// Decodes added to a run join it: the run holds them all and ends with the
// load of the last image of either part; with no run open the first part
// opens one. An image already in the run is not queued twice.
TEST_F(TexmanTest, DecodeAheadMoreJoinsTheRunningRun) {
  install("rgb8.png");
  install("grey8.png");
  install("rgba8.png");
  const TexAheadRequest first[]  = {{"rgb8.png", 0}};
  const TexAheadRequest second[] = {{"rgb8.png", 0}, {"grey8.png", 2}, {"rgba8.png", 1}};
  tex_decode_ahead_more(first, 1);
  EXPECT_TRUE(tex_test_decode_ahead_open());
  EXPECT_EQ(tex_decode_ahead_pending(), 1u);
  tex_decode_ahead_more(second, 3);
  EXPECT_EQ(tex_decode_ahead_pending(), 3u) << "rgb8.png in the format asked is in the run once";
  load_ahead_steps({
      {"grey8.png", 2, 1, grey, 2, true, "an added image taken first"},
      {"rgb8.png", 0, 3, colour, 1, true, "the first part's image"},
      {"rgba8.png", 1, 4, colour_alpha, 0, false, "the last image taken: the run is over"},
  });
}

TEST_F(TexmanTest, ColourPngAskedForOneByteBecomesGrey) {
  install("rgb8.png");
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_ALPHA, "rgb8.png"), 1);
  // White and black stay; every other grey lies between the pixel's darkest
  // and brightest channel.
  EXPECT_EQ(scratch_px(2, 0, 2, 1024, 1).r, 255);
  EXPECT_EQ(scratch_px(3, 0, 2, 1024, 1).r, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const Px c = IMAGE_COLOUR[y][x];
      const int v = scratch_px(x, y, 2, 1024, 1).r;
      EXPECT_GE(v, std::min({c.r, c.g, c.b}) - 1) << x << "," << y;
      EXPECT_LE(v, std::max({c.r, c.g, c.b}) + 1) << x << "," << y;
    }
}

TEST_F(TexmanTest, BrokenPngFilesAreFatal) {
  const std::string good = test_read_file(texture_fixture("rgb8.png"));
  ASSERT_GT(good.size(), 100u);
  std::string bad_crc = good;
  bad_crc[29] ^= 0x55;  // inside the header chunk's checksum
  struct Case {
    std::string bytes;
    const char* l1;
    const char* l2;  // null: any
  } cases[] = {
      {"this is not a picture at all", "PING-FILE ERROR!", "is_png=!png_sig_cmp(png_io_buf,0,8)"},
      {good.substr(0, 60), "PNG error!", "PNG Read Error, overran end of buffer!"},     // inside a header chunk
      {good.substr(0, good.size() - 30), "PNG error!", "PNG Read Error, overran end of buffer!"},  // inside the data
      {bad_crc, "PNG error!", nullptr},
  };
  // A BMP of the same name is never reached: the PNG answered, and failed.
  const std::string bmp(54 + 4, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    dir.write("Resources/bitmaps/broken.png", c.bytes);
    dir.write("Resources/bitmaps/broken.bmp", bmp);
    const AlertRecord a =
        expect_fatal_alert([&] { tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "broken.bmp"); });
    EXPECT_EQ(a.l1, c.l1);
    if (c.l2) {
      EXPECT_EQ(a.l2, c.l2);
    }
    // The library's errors name the path as given, the reader's own the path as opened.
    EXPECT_EQ(a.l3, std::string(c.l1) == "PNG error!" ? bmp_path + "broken.png" : image_file("broken.png"));
    EXPECT_STREQ(a.file, "texman");
    EXPECT_EQ(a.kind, ALERT_FATAL);
  }
}

// An image the decode ahead cannot use is left to its own load: the same
// fatal record (words, file and line), the same fall-back to the ".bmp" or
// the same quiet 0, at the load and not before it.
TEST_F(TexmanTest, ImageTheDecodeAheadCannotUseFailsAtItsLoadAsWithout) {
  const std::string good = test_read_file(texture_fixture("rgb8.png"));
  ASSERT_GT(good.size(), 100u);
  std::string bad_crc = good;
  bad_crc[29] ^= 0x55;
  std::string bmp(54 + 2 * 8, '\0');  // a 2 x 2 blue bitmap
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 2, bmp[22] = 2, bmp[26] = 1, bmp[28] = 24;
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 2; ++x) bmp[54 + row * 8 + x * 3] = (char)255;
  struct Case {
    const char* png;  // null: no ".png" at all
    bool        with_bmp;
    int         complain;
    const char* note;
  } cases[] = {
      {"this is not a picture at all", false, 1, "no PNG signature"},
      {nullptr, false, 0, "no file, not asked to complain"},
      {nullptr, false, 1, "no file, fatal"},
      {nullptr, true, 1, "the BMP answers"},
      {"\x89PNG", true, 1, "fewer than eight bytes: the BMP answers"},
  };
  const std::string cut_header = good.substr(0, 60), cut_data = good.substr(0, good.size() - 30);
  struct Bytes {
    const std::string* png;
    const char*        note;
  } broken[] = {{&cut_header, "cut inside a header chunk"}, {&cut_data, "cut inside the data"}, {&bad_crc, "bad checksum"}};

  // What one load does: its answer, the buffer's first pixel, or the alert.
  struct Result {
    int         answer = -1;
    uint8_t     first[3] = {};
    AlertRecord alert{};
  };
  auto load = [&](bool ahead, int complain) {
    if (ahead) {
      const TexAheadRequest r{"broken.bmp", 0};
      tex_decode_ahead(&r, 1);
    }
    Result out;
    bool   fatal = false;
    try {
      out.answer = tman.load_texture(complain, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, "broken.bmp");
    } catch (const TestAlert& a) {
      out.alert = a.rec;
      fatal     = true;
    }
    if (!fatal) std::memcpy(out.first, scratch_array, 3);
    EXPECT_EQ(tex_decode_ahead_pending(), 0u);
    tex_decode_ahead_forget();
    return out;
  };
  auto same = [](const Result& a, const Result& b) {
    EXPECT_EQ(a.answer, b.answer);
    EXPECT_EQ(std::memcmp(a.first, b.first, 3), 0);
    EXPECT_EQ(a.alert.l1, b.alert.l1);
    EXPECT_EQ(a.alert.l2, b.alert.l2);
    EXPECT_EQ(a.alert.l3, b.alert.l3);
    EXPECT_EQ(a.alert.l4, b.alert.l4);
    EXPECT_EQ(a.alert.line, b.alert.line);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::filesystem::remove(image_file("broken.png"));
    std::filesystem::remove(image_file("broken.bmp"));
    if (c.png) dir.write("Resources/bitmaps/broken.png", c.png);
    if (c.with_bmp) dir.write("Resources/bitmaps/broken.bmp", bmp);
    same(load(false, c.complain), load(true, c.complain));
  }
  for (const Bytes& b : broken) {
    SCOPED_TRACE(b.note);
    dir.write("Resources/bitmaps/broken.png", *b.png);
    const Result own = load(false, 1);
    EXPECT_EQ(own.alert.l1, "PNG error!");
    same(own, load(true, 1));
  }
  {
    SCOPED_TRACE("wider than 1024");
    write_test_png(image_file("broken.png"), 1025, 1, PNG_COLOR_TYPE_RGB, [](int, int) { return Px{1, 2, 3, 255}; });
    const Result own = load(false, 1);
    EXPECT_EQ(own.alert.l4, "1025");
    same(own, load(true, 1));
  }
}

TEST_F(TexmanTest, PngWiderThan1024IsRefusedBeforeItsPixels) {
  write_test_png(image_file("wide.png"), 1025, 1, PNG_COLOR_TYPE_RGB, [](int, int) { return Px{1, 2, 3, 255}; });
  const AlertRecord a =
      expect_fatal_alert([&] { tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "wide.png"); });
  EXPECT_EQ(a.l1, "Trying to create a texture either less than 1 or greater than 1024!");
  EXPECT_EQ(a.l3, "value:");
  EXPECT_EQ(a.l4, "1025");
}

TEST_F(TexmanTest, FileOfFewerThanEightBytesIsNoPng) {
  dir.write("Resources/bitmaps/tiny.png", "\x89PNG");
  EXPECT_EQ(tman.load_texture(0, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "tiny.png"), 0);
}

// ---------------------------------------------------------------------------
// Which file answers
// ---------------------------------------------------------------------------
TEST_F(TexmanTest, PngOfTheSameNameComesBeforeTheBmp) {
  write_test_png(image_file("pic.png"), 2, 2, PNG_COLOR_TYPE_RGB, [](int, int) { return Px{255, 0, 0, 255}; });
  // pic.bmp: a 2 x 2 blue bitmap.
  std::string bmp(54 + 2 * 8, '\0');
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 2, bmp[22] = 2, bmp[26] = 1, bmp[28] = 24;
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 2; ++x) bmp[54 + row * 8 + x * 3] = (char)255;  // blue byte first
  dir.write("Resources/bitmaps/pic.bmp", bmp);

  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, "pic.bmp"), 1);
  EXPECT_EQ(scratch_px(0, 0, 2, 1024, 3).r, 255) << "the PNG";
  std::filesystem::remove(image_file("pic.png"));
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, "pic.bmp"), 1);
  EXPECT_EQ(scratch_px(0, 0, 2, 1024, 3).b, 255) << "the BMP";
  EXPECT_EQ(scratch_px(0, 0, 2, 1024, 3).r, 0);
}

TEST_F(TexmanTest, NameInTheProgramFolderIsTakenAsItIs) {
  install("rgb8.png");
  SYS_test_record_paths(true);
  // Compared without regard to case; the system finds the folder either way.
  std::string upper = app_path;
  for (char& ch : upper) ch = (char)std::toupper((unsigned char)ch);
  for (const std::string& name : {app_path + "Resources:bitmaps:rgb8.png", upper + "Resources:bitmaps:rgb8.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, name), 1);
    EXPECT_TRUE(pixels_match(4, 2, 3, colour, 0));
  }
  for (const std::string& p : SYS_test_recorded_paths())
    EXPECT_EQ(p.find("Resources:bitmaps:" + app_path), std::string::npos) << p;
  SYS_test_record_paths(false);
}

TEST_F(TexmanTest, MissingImageIsFatalOnlyWhenAskedToComplain) {
  EXPECT_EQ(tman.load_texture(0, TEX_LOAD_TEXTURE, 40, TEX_FORMAT_RGB, "nothing.png"), 0);
  EXPECT_TRUE(tman.ref_dat.empty()) << "nothing changed";
  const AlertRecord a =
      expect_fatal_alert([&] { tman.load_texture(1, TEX_LOAD_TEXTURE, 40, TEX_FORMAT_RGB, "nothing.png"); });
  EXPECT_EQ(a.l1, "Trying to load a texture that you do not have!");
  EXPECT_EQ(a.l2, "This smacks of a mis-installed copy of Tolvik!");
  EXPECT_EQ(a.l3, "Get a new download from https://kavrel.example/scenery. The missing file is:");
  EXPECT_EQ(a.l4, bmp_path + "nothing.png");
  EXPECT_STREQ(a.file, "texman");
  EXPECT_EQ(a.line, 934);
}

// ---------------------------------------------------------------------------
// BMP
// ---------------------------------------------------------------------------

// A BMP header: type, pixel offset, width, height, bits, compression.
static std::string bmp_header(int w, int h, int bits = 24, int compression = 0, uint32_t offset = 54,
                              const char* type = "BM") {
  std::string hd(54, '\0');
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) hd[at + i] = (char)(v >> (8 * i));
  };
  hd[0] = type[0], hd[1] = type[1];
  put32(10, offset);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  hd[26] = 1;
  hd[28] = (char)bits;
  put32(30, (uint32_t)compression);
  return hd;
}

TEST_F(TexmanTest, WrittenBitmapHasTheStandardLayout) {
  // 3 x 2 pixels, bottom row first: (1,2,3) (4,5,6) (7,8,9) / (10,11,12) ...
  for (int i = 0; i < 18; ++i) scratch_array[i] = (uint8_t)(i + 1);
  write_bmp_to_disk(bmp_path + "shot.xyz", 3, 2);
  const std::string f = test_read_file(image_file("shot.bmp"));
  ASSERT_EQ(f.size(), 54u + 2 * 12) << "rows of 9 pixel bytes and 3 padding bytes";
  auto u32 = [&](int at) { return (uint32_t)(uint8_t)f[at] | (uint32_t)(uint8_t)f[at + 1] << 8 |
                                  (uint32_t)(uint8_t)f[at + 2] << 16 | (uint32_t)(uint8_t)f[at + 3] << 24; };
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 78u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 3u);
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u32(26) & 0xFFFF, 1u);
  EXPECT_EQ(u32(28) & 0xFFFF, 24u);
  for (int at : {30, 34, 38, 42, 46, 50}) EXPECT_EQ(u32(at), 0u) << at;
  const uint8_t row0[12] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
  const uint8_t row1[12] = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0};
  EXPECT_EQ(std::memcmp(f.data() + 54, row0, 12), 0);
  EXPECT_EQ(std::memcmp(f.data() + 66, row1, 12), 0);
  // The buffer is left in blue, green, red order.
  EXPECT_EQ(std::memcmp(scratch_array, row0, 9), 0);

  // A 1024 x 768 screenshot: 54 + 1024 x 768 x 3 bytes.
  write_bmp_to_disk(bmp_path + "big.bmp", 1024, 768);
  EXPECT_EQ(std::filesystem::file_size(image_file("big.bmp")), 2359350u);
}

TEST_F(TexmanTest, WrittenBitmapReadsBackThroughTheGammaWithMagentaCutOut) {
  for (int i = 0; i < 256; ++i) win_gamma[i] = (uint8_t)(255 - i);  // easy to tell from no gamma
  // 2 x 2, bottom row first: magenta, (10, 20, 30) / (200, 100, 50), white.
  const uint8_t img[12] = {255, 0, 255, 10, 20, 30, 200, 100, 50, 255, 255, 255};
  std::memcpy(scratch_array, img, sizeof img);
  write_bmp_to_disk(bmp_path + "shot.bmp", 2, 2);

  struct Case {
    int filter, bytes;
    Px  magenta, c1, c2, white;  // bottom left, bottom right, top left, top right
  } cases[] = {
      {1, 4, {0, 0, 0, 0}, {245, 235, 225, 255}, {55, 155, 205, 255}, {0, 0, 0, 255}},
      {0, 3, {0, 255, 0, 255}, {245, 235, 225, 255}, {55, 155, 205, 255}, {0, 0, 0, 255}},
      {2, 1, {170, 170, 170, 170}, {20, 20, 20, 20}, {116, 116, 116, 116}, {255, 255, 255, 255}},  // mean, no gamma
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, c.filter, "shot.bmp"), 1);
    const Px want[2][2] = {{c.c2, c.white}, {c.magenta, c.c1}};  // top row first
    EXPECT_TRUE(pixels_match(2, 2, c.bytes, [&](int x, int y) { return want[y][x]; }, 0));
  }
}

TEST_F(TexmanTest, BitmapPixelsStartAtTheHeadersOffset) {
  // A 1 x 1 bitmap whose pixels follow 6 bytes of something else.
  std::string f = bmp_header(1, 1, 24, 0, 60) + std::string(6, '\x77') + std::string("\x10\x20\x30\x00", 4);
  dir.write("Resources/bitmaps/offset.bmp", f);
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, "offset.bmp"), 1);
  const Px p = scratch_px(0, 0, 1, 1024, 3);
  EXPECT_EQ(p.r, 0x30);
  EXPECT_EQ(p.g, 0x20);
  EXPECT_EQ(p.b, 0x10);
}

TEST_F(TexmanTest, BadBitmapsAreFatal) {
  const std::string pixels(2 * 4, '\0');  // 2 x 2 pixels: rows of 8 bytes... for a 2-wide image
  struct Case {
    std::string bytes;
    const char* l1;
  } cases[] = {
      {bmp_header(2, 1, 24, 0, 54, "PN") + pixels, "Trying to read a texture bitmap that is not a bitmap"},
      {bmp_header(1200, 1) + pixels, "Bitmap too wide! (max is 1024)"},
      {bmp_header(2, 1100) + pixels, "Bitmap too tall! (max is 1024)"},
      {bmp_header(2, 1, 8) + pixels, "Wrong bitmap color depth for texture!"},
      {bmp_header(2, 1, 24, 1) + pixels, "Bitmap is compressed!"},
      {bmp_header(2, 0) + pixels, "Trying to create a texture either less than 1 or greater than 1024!"},
      // Shorter than its pixels: a 2 x 2 image needs 16 bytes after the header.
      {bmp_header(2, 2) + pixels, "Trying to read a texture bitmap that is not a bitmap"},
      {bmp_header(2, 1, 24, 0, 1000) + pixels, "Trying to read a texture bitmap that is not a bitmap"},
      {bmp_header(2, 1).substr(0, 40), "Trying to read a texture bitmap that is not a bitmap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    dir.write("Resources/bitmaps/bad.bmp", c.bytes);
    const AlertRecord a =
        expect_fatal_alert([&] { tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "bad.bmp"); });
    EXPECT_EQ(a.l1, c.l1);
  }
  // The colour-depth alert says what is wanted; every bitmap alert names the file last.
  dir.write("Resources/bitmaps/bad.bmp", bmp_header(2, 1, 8) + pixels);
  const AlertRecord a =
      expect_fatal_alert([&] { tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "bad.bmp"); });
  EXPECT_EQ(a.l2, "We need 24-bit color.");
  EXPECT_EQ(a.l4, image_file("bad.bmp"));
}

TEST_F(TexmanTest, UnwritableBitmapIsFatal) {
  const AlertRecord a = expect_fatal_alert([&] { write_bmp_to_disk(app_path + "no such folder:shot.bmp", 2, 2); });
  EXPECT_EQ(a.l1, "I could not create this file!");
  EXPECT_EQ(a.l2, "Here is the path:");
  EXPECT_EQ(a.l3, app_path + "no such folder/shot.bmp");
}

// ---------------------------------------------------------------------------
// Scaling
// ---------------------------------------------------------------------------
TEST_F(TexmanTest, ScaleFollowsTheResolutionSettingAndTheSlotRules) {
  struct Case {
    int tex_res, slot, filter, w, h;
    int dx, dy, tot_x, tot_y;
    const char* note;
  } cases[] = {
      {3, 40, 0, 1024, 1024, 256, 256, 256, 256, "a quarter"},
      {3, 40, TEX_HALF_REDUCE, 1024, 1024, 512, 512, 512, 512, "half the reduction"},
      {3, 40, TEX_FULL_RES, 1024, 1024, 1024, 1024, 1024, 1024, "never reduced by the filter"},
      {3, 700, 0, 1024, 1024, 1024, 1024, 1024, 1024, "panel instruments never reduced"},
      {3, 329, 0, 1024, 1024, 1024, 1024, 1024, 1024, "the interface image never reduced"},
      {3, 362, 0, 1024, 1024, 512, 512, 512, 512, "paint: reduction halved"},
      {3, 362, TEX_HALF_REDUCE, 1024, 1024, 1024, 1024, 1024, 1024, "paint, halved twice"},
      {0, 40, 0, 1, 1, 1, 1, 1, 1, "no side below one texel"},
      {0, 40, 0, 64, 2, 32, 1, 32, 1, "1/32 raised to 1/2 by the short side"},
      {5, 40, 0, 300, 200, 300, 200, 512, 256, "full size, padded"},
      {7, 40, 0, 100, 60, 100, 60, 128, 64, "an unknown setting keeps full size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    mnw.tex_res = c.tex_res;
    int32_t dx, dy, tx, ty, ox, oy;
    get_scale("x", c.slot, TEX_LOAD_TEXTURE, c.filter, c.w, c.h, &dx, &dy, &tx, &ty, &ox, &oy, 0);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
    EXPECT_EQ(tx, c.tot_x);
    EXPECT_EQ(ty, c.tot_y);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
  }
  mnw.tex_res = 3;
  int32_t dx, dy, tx, ty, ox, oy;
  get_scale("x", 40, TEX_LOAD_TEXTURE, 0, 1024, 1024, &dx, &dy, &tx, &ty, &ox, &oy, 1);
  EXPECT_EQ(dx, 1024) << "keep-size flag";
  get_scale("x", 40, TEX_LOAD_DECODE, 0, 1024, 1024, &dx, &dy, &tx, &ty, &ox, &oy, 0);
  EXPECT_EQ(dx, 1024) << "only textures are reduced";
  EXPECT_EQ(tman.scale_rat(), 0.25f);
}

TEST_F(TexmanTest, PanelInstrumentIsPlacedAtItsSlot) {
  veh[0].ins_size[5] = 0.5f;
  veh[0].ins_x[5]    = 400;
  veh[0].ins_y[5]    = 300;
  int32_t dx, dy, tx, ty, ox, oy;
  EXPECT_EQ(get_scale("x", 647 + 5, TEX_LOAD_PANEL, 1, 200, 100, &dx, &dy, &tx, &ty, &ox, &oy, 0), 0.5f);
  EXPECT_EQ(dx, 100);
  EXPECT_EQ(dy, 50);
  EXPECT_EQ(tx, 128);
  EXPECT_EQ(ty, 64);
  EXPECT_EQ(ox, 350);  // 400 - 200 x 0.5 / 2
  EXPECT_EQ(oy, 275);  // 300 - 100 x 0.5 / 2

  // Too far from the panel's origin.
  veh[0].ins_x[5] = 2000;
  const AlertRecord a = expect_fatal_alert([&] { get_scale("far.png", 647 + 5, TEX_LOAD_PANEL, 1, 200, 100, &dx, &dy, &tx, &ty, &ox, &oy, 0); });
  EXPECT_EQ(a.l1, "Trying to offset a texture either less than -1024 or greater than 1024!");
  EXPECT_EQ(a.l2, "far.png");
  EXPECT_EQ(a.l4, "1950");
  // Past the 300 panel slots.
  const AlertRecord b = expect_fatal_alert([&] { get_scale("x", 647 + 300, TEX_LOAD_PANEL, 1, 200, 100, &dx, &dy, &tx, &ty, &ox, &oy, 0); });
  EXPECT_EQ(b.l1, "Bad instrument index!");
}

// ---------------------------------------------------------------------------
// Compositing into the panel picture
// ---------------------------------------------------------------------------
class PanelCompositing : public TexmanTest {
protected:
  void SetUp() override {
    TexmanTest::SetUp();
    install("interlaced.png", "gauge.png");  // the 16 x 16 gradient
    // The panel picture: grey (100, 100, 100) with alpha 50 everywhere.
    for (size_t i = 0; i < TEX_SCRATCH_SIZE; i += 4) {
      scratch_array[i] = scratch_array[i + 1] = scratch_array[i + 2] = 100;
      scratch_array[i + 3] = 50;
    }
    veh[0].ins_size[5] = 0.5f;
    veh[0].ins_x[5]    = 400;
    veh[0].ins_y[5]    = 300;
    ins_descrip[10]    = "Ten.";
  }
  // Panel picture pixel at column x, row y from the bottom.
  static Px panel(int x, int y) {
    const uint8_t* p = scratch_array + ((size_t)y * 1024 + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(PanelCompositing, InstrumentIsBlendedAtHalfSizeAroundItsCentre) {
  veh[0].ins_type[5] = 10;
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 5, TEX_FORMAT_RGBA, "gauge.png"), 1);
  // 8 x 8 with its lower-left corner at (400 - 4, 300 - 4). Output (i, j)
  // takes source column 2i, row 2j from the bottom (15 - 2j from the top).
  struct Check {
    int x, y;
    Px  want;
  } checks[] = {
      // i 0, j 0: source (0, 240, 120, 255): 240 x 255 / 256 = 239, 100 x 1 / 256 = 0.
      {396, 296, {0, 239, 119, 255}},
      // i 3, j 2: source (96, 176, 136, 165): 96 x 165 / 256 = 61, 100 x 91 / 256 = 35.
      {399, 298, {96, 148, 122, 215}},
      // Just outside: untouched.
      {395, 296, {100, 100, 100, 50}},
      {404, 296, {100, 100, 100, 50}},
      {396, 304, {100, 100, 100, 50}},
  };
  for (const Check& c : checks) {
    const Px got = panel(c.x, c.y);
    EXPECT_EQ(got.r, c.want.r) << c.x << "," << c.y;
    EXPECT_EQ(got.g, c.want.g) << c.x << "," << c.y;
    EXPECT_EQ(got.b, c.want.b) << c.x << "," << c.y;
    EXPECT_EQ(got.a, c.want.a) << c.x << "," << c.y;
  }
  // Its hover record: the catalogue text and the rectangle of the scaled image.
  ASSERT_EQ(stl.ins_descrip_str.size(), 1u);
  EXPECT_EQ(stl.ins_descrip_str[0], "Ten.");
  EXPECT_EQ(stl.ins_descrip_x1[0], 396.0f);
  EXPECT_EQ(stl.ins_descrip_x2[0], 404.0f);
  EXPECT_EQ(stl.ins_descrip_y1[0], 296.0f);
  EXPECT_EQ(stl.ins_descrip_y2[0], 304.0f);
  EXPECT_EQ(tman.ref_dat.size(), 0u) << "no texture slot is made";
}

TEST_F(PanelCompositing, DisplayElementsAreNotCompositedButStillHover) {
  for (int type : {227, 250, 340, 490, 634}) {
    veh[0].ins_type[5] = type;
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 5, TEX_FORMAT_RGBA, "gauge.png"), 1);
    const Px p = panel(396, 296);
    EXPECT_EQ(p.g, 100) << type;
    EXPECT_EQ(p.a, 50) << type;
  }
  EXPECT_EQ(stl.ins_descrip_str.size(), 5u);
  // An empty slot (type -1) has no catalogue text.
  veh[0].ins_type[5] = -1;
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 5, TEX_FORMAT_RGBA, "gauge.png"), 1);
  EXPECT_EQ(stl.ins_descrip_str.back(), "");
}

// The forward panel and its lit twin compose the same instruments in one
// batch: the second slot showing an image takes the pixels decoded for the
// first, without mapping the file again, and composes them exactly as a
// decode of its own would (here at another size and place).
TEST_F(PanelCompositing, BatchDecodesAnInstrumentOnceForEverySlotShowingIt) {
  veh[0].ins_type[5] = veh[0].ins_type[6] = 10;
  veh[0].ins_size[6] = 1.0f;
  veh[0].ins_x[6]    = 100;
  veh[0].ins_y[6]    = 700;
  const std::vector<uint8_t> grey(scratch_array, scratch_array + TEX_SCRATCH_SIZE);
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 5, TEX_FORMAT_RGBA, "gauge.png"), 1);
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 6, TEX_FORMAT_RGBA, "gauge.png"), 1);
  const std::vector<uint8_t> apart(scratch_array, scratch_array + TEX_SCRATCH_SIZE);
  ASSERT_NE(apart, grey);

  std::copy(grey.begin(), grey.end(), scratch_array);
  {
    TexScratchBatch batch;
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 5, TEX_FORMAT_RGBA, "gauge.png"), 1);
    const size_t mapped = tex_batch_files_mapped_bytes();
    EXPECT_GT(mapped, 0u);
    EXPECT_EQ(tex_batch_panel_decodes(), 1u);
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_PANEL, 647 + 6, TEX_FORMAT_RGBA, "gauge.png"), 1);
    EXPECT_EQ(tex_batch_files_mapped_bytes(), mapped) << "the file is not mapped again";
    EXPECT_EQ(tex_batch_panel_decodes(), 1u);
  }
  EXPECT_EQ(tex_batch_panel_decodes(), 0u) << "the batch's end frees them";
  EXPECT_TRUE(std::equal(apart.begin(), apart.end(), scratch_array)) << "the same picture as two decodes";
  // Each load leaves its own hover record, in both runs alike.
  ASSERT_EQ(stl.ins_descrip_x1.size(), 4u);
  EXPECT_EQ(stl.ins_descrip_x1[2], stl.ins_descrip_x1[0]);
  EXPECT_EQ(stl.ins_descrip_x1[3], stl.ins_descrip_x1[1]);
  EXPECT_EQ(stl.ins_descrip_y2[3], 708.0f);
}

TEST_F(PanelCompositing, OverlayIsBlendedAtTheCornerUnscaled) {
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_OVERLAY, 1, TEX_FORMAT_RGBA, "gauge.png"), 1);
  // Column 15, row 0 from the bottom: source (240, 240, 240, 30);
  // 240 x 30 / 256 = 28, 100 x 226 / 256 = 88.
  const Px p = panel(15, 0);
  EXPECT_EQ(p.r, 116);
  EXPECT_EQ(p.b, 116);
  EXPECT_EQ(p.a, 80);
  EXPECT_EQ(panel(16, 0).a, 50) << "unscaled: 16 columns";
}

// ---------------------------------------------------------------------------
// An image composed in memory, the checks, the video memory total
// ---------------------------------------------------------------------------
TEST_F(TexmanTest, ImageInMemoryIsNeverScaledNorRead) {
  mnw.tex_res = 0;
  scratch_dx  = 300;
  scratch_dy  = 100;
  scratch_array[0] = 42;
  SYS_test_record_paths(true);
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "scratch_array-test"), 1);
  EXPECT_TRUE(SYS_test_recorded_paths().empty()) << "no file looked for";
  SYS_test_record_paths(false);
  EXPECT_EQ(tman.tex_dx_vis(0), 300.0f);
  EXPECT_EQ(tman.tex_dy_vis(0), 100.0f);
  EXPECT_EQ(scratch_array[0], 42) << "the pixels are used where they are";
}

TEST_F(TexmanTest, ArgumentsOutOfRangeAreFatal) {
  struct Case {
    int         load_type, slot, filter;
    const char* l1;
    const char* value;
  } cases[] = {
      {-99, 40, 0, "Trying to creata an invalid texture load_type!", "-99"},
      {-104, 40, 0, "Trying to creata an invalid texture load_type!", "-104"},
      {-100, 3051, 0, "Trying to bind too low or high a manual_ref!", "3051"},
      {-100, -1, 0, "Trying to bind too low or high a manual_ref!", "-1"},
      {-100, 40, 64, "Trying to bind an invalid filter type!", "64"},
      {-100, 40, -1, "Trying to bind an invalid filter type!", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    const AlertRecord a = expect_fatal_alert([&] { tman.load_texture(1, c.load_type, c.slot, c.filter, "some.png"); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_EQ(a.l2, "some.png");
    EXPECT_EQ(a.l3, "value:");
    EXPECT_EQ(a.l4, c.value);
  }
}

TEST_F(TexmanTest, VideoMemoryOfTheFrameAlone) {
  mnw.x_res_now   = 1024;
  mnw.y_res_now   = 768;
  mnw.col_res_now = 32;
  EXPECT_EQ(tman.tot_vram(), 3145728);
}

// ---------------------------------------------------------------------------
// The program's own pictures, drawn at build time into the app folder
// ---------------------------------------------------------------------------
TEST_F(TexmanTest, ProgramPicturesDecodeFromTheAppFolder) {
  // The app folder of this build (tests run in the build folder).
  const char*       env = std::getenv("KAVREL_APP_DIR");
  const std::string app = std::filesystem::absolute(env ? env : "app").string();
  if (!std::filesystem::exists(app + "/Resources/bitmaps/intro.png")) TEST_SKIP_OR_FAIL_IN_CI("no app folder in this build");
  app_path = app + "/";
  bmp_path = app_path + "Resources:bitmaps:";

  // The blank texture: 8 x 8 white, as the start-up loads it.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, "blank.png"), 1);
  EXPECT_EQ(tman.tex_dx_vis(0), 8.0f);
  EXPECT_TRUE(pixels_match(8, 8, 3, [](int, int) { return Px{255, 255, 255, 255}; }, 0));

  // The start-up picture fills the 1024 x 768 screen: night blue at the top,
  // the runway's grey at the bottom middle.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "intro.png"), 1);
  EXPECT_EQ(tman.tex_dx_vis(0), 1024.0f);
  EXPECT_EQ(tman.tex_dy_vis(0), 768.0f);
  const Px top = scratch_px(0, 0, 768, 1024, 4);
  EXPECT_NEAR(top.r, 18, 2);
  EXPECT_NEAR(top.g, 36, 2);
  EXPECT_NEAR(top.b, 86, 2);
  EXPECT_EQ(top.a, 255);
  const Px runway = scratch_px(600, 760, 768, 1024, 4);
  EXPECT_NEAR(runway.r, runway.b, 8);
  EXPECT_GT(runway.r, 50);
}
