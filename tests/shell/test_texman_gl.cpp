// The texture manager with an offscreen OpenGL context: textures in their
// slots drawn and read back, mipmap levels, dynamic slots, in-place
// reloads, the sampling rules of the slots, and the binding cache with the
// sixteen combiner presets.

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "texman_test_support.h"
#include "support/gl_read_back.h"

// The eight texels as they are expected on screen, indexed [y][x] with row 0 at the top of the
// picture. The opaque white at [0][2] is a placeholder: that texel is transparent in the file, so
// the draw test replaces it by the repaired colour and leaves it out of the mean.
static const Px COLOUR[2][4] = {{{10, 20, 30, 255}, {128, 64, 200, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
                                {{250, 5, 100, 255}, {60, 180, 90, 255}, {33, 66, 99, 255}, {200, 150, 100, 255}}};

// Reads through a bind on the active unit and leaves the texture bound there. The anisotropy
// checks below depend on that: they query GL_TEXTURE_2D directly after a call to this. The bind
// goes past the manager, so o_tex does not learn of it.
static GLint tex_param(GLuint name, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}
// A level that was never defined answers a width of 0, which is how the cases prove that a mipmap
// chain has ended. Name 0 asks about the default texture.
static GLint level_param(GLuint name, int level, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &v);
  return v;
}
// Count must be the whole width times height of the level, since OpenGL writes the complete level:
// 8 for a 4 x 2 texture, a buffer of 32 bytes. The answer has 4 bytes a texel whatever the
// texture's format, bottom row first, so red of texel i is at i * 4.
static std::vector<uint8_t> texels(GLuint name, int level, int count) {
  std::vector<uint8_t> px((size_t)count * 4);
  glBindTexture(GL_TEXTURE_2D, name);
  test_gl_get_tex_image(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// ---------------------------------------------------------------------------
// A texture in its slot
// ---------------------------------------------------------------------------
TEST_F(TexmanGL, TextureInItsSlotDrawsItsTexels) {
  // Slot 300 has no anisotropy, whose extra taps may blend texels even at one texel a pixel.
  install("rgba8.png");
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 300, TEX_FORMAT_RGBA, "rgba8.png"), 300);
  EXPECT_EQ(tman.get_path(300), "rgba8.png");
  EXPECT_EQ(tman.ref_dat[300].ogl_num, 300) << "the texture name is the slot";
  EXPECT_EQ(tman.ref_dat[300].load_type, TEX_LOAD_TEXTURE);
  EXPECT_EQ(tman.tex_dx_tot(300), 4.0f);
  EXPECT_EQ(tman.tex_dy_tot(300), 2.0f);
  // Without mipmaps the figure is plain width x height x bytes a texel, here 32.
  EXPECT_EQ(tman.tex_vram(300), 4 * 2 * 4);
  EXPECT_TRUE(tman.has_alpha(300));
  // Slots index the table directly, so loading slot 300 first also creates the records below it.
  // Those stay empty and answer "un-inited", as 299 does.
  EXPECT_EQ(tman.ref_dat.size(), 301u) << "the table grows to one past the slot";
  EXPECT_EQ(tman.get_path(299), "un-inited");
  EXPECT_TRUE(glIsTexture(300));

  const std::vector<uint8_t> frame = draw_slot(300);
  // The fully transparent texel (top row, third) took the mean colour of the
  // seven others around it: (681, 485, 619) / 7 = (97, 69, 88).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const Px       want = (x == 2 && y == 0) ? Px{97, 69, 88, 0} : COLOUR[y][x];
      // The frame is 64 pixels wide and starts at its bottom row, while COLOUR starts at the top.
      // Picture row 0 of the two is therefore frame row 1, and texel (2, 0) is found at (1 * 64 +
      // 2) * 4 = 264.
      const uint8_t* got  = &frame[((size_t)(1 - y) * 64 + x) * 4];
      EXPECT_NEAR(got[0], want.r, 1) << x << "," << y;
      EXPECT_NEAR(got[1], want.g, 1) << x << "," << y;
      EXPECT_NEAR(got[2], want.b, 1) << x << "," << y;
    }
  EXPECT_EQ(frame[(size_t)(2 * 64 + 0) * 4 + 1], 0) << "nothing drawn above the image";
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(TexmanGL, AutomaticFormatFollowsThePicture) {
  install("rgb8.png");
  install("rgba8.png");
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 41, TEX_FORMAT_AUTO, "rgb8.png"), 41);
  EXPECT_EQ(tman.ref_dat[41].tex_mode, GL_RGB);
  // The automatic format keeps three bytes a texel for a picture without alpha, 24 in all, where
  // the RGBA load of the same size takes 32.
  EXPECT_EQ(tman.tex_vram(41), 4 * 2 * 3);
  EXPECT_FALSE(tman.has_alpha(41));
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 42, TEX_FORMAT_AUTO, "rgba8.png"), 42);
  EXPECT_EQ(tman.ref_dat[42].tex_mode, GL_RGBA);
  // An RGB picture asked for with alpha gets alpha 255.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 43, TEX_FORMAT_RGBA, "rgb8.png"), 43);
  const std::vector<uint8_t> t = texels(43, 0, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t[(size_t)i * 4 + 3], 255);
}

TEST_F(TexmanGL, TextureSizesFollowTheResolutionSetting) {
  write_test_png(image_file("wide.png"), 300, 200, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int y) {
    return Px{x & 255, y, 7, 255};
  }, 0.45455);
  // Neither side is a power of two, so the texture is enlarged to the next ones, 512 x 256. The
  // visible size stays that of the picture and the total size is that of the texture; code that
  // maps texture coordinates needs both.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 40, TEX_FORMAT_RGBA, "wide.png"), 40);
  EXPECT_EQ(tman.tex_dx_vis(40), 300.0f);
  EXPECT_EQ(tman.tex_dy_vis(40), 200.0f);
  EXPECT_EQ(tman.tex_dx_tot(40), 512.0f);
  EXPECT_EQ(tman.tex_dy_tot(40), 256.0f);
  // The padding is paid for as well: 512 x 256 x 4 = 524288, not the 240000 bytes of the picture.
  EXPECT_EQ(tman.tex_vram(40), 524288);
  EXPECT_EQ(level_param(40, 0, GL_TEXTURE_WIDTH), 512);
  EXPECT_EQ(level_param(40, 0, GL_TEXTURE_HEIGHT), 256);

  // A quarter: 1024 x 1024 becomes 256 x 256, every fourth pixel.
  write_test_png(image_file("big.png"), 1024, 1024, PNG_COLOR_TYPE_RGB, [](int x, int y) {
    return Px{x / 4, y / 4, 0, 255};
  }, 0.45455);
  // The setting must be in place before the load, which picks the size. Going by the cases in this
  // file, 5 keeps the full size, 4 halves each side and 3 quarters it.
  mnw.tex_res = 3;
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 44, TEX_FORMAT_RGB, "big.png"), 44);
  EXPECT_EQ(level_param(44, 0, GL_TEXTURE_WIDTH), 256);
  EXPECT_EQ(tman.tex_dx_vis(44), 256.0f);
  const std::vector<uint8_t> t = texels(44, 0, 256 * 256);
  // Texel (5, 9) from the bottom is picture pixel (20, 1023 - 36) from the top.
  const uint8_t* p = &t[((size_t)9 * 256 + 5) * 4];
  EXPECT_EQ(p[0], 5);
  // Picture row 987 was written with green 987 / 4 = 246. A load that forgot to turn the picture
  // over would give row 9's value, 2.
  EXPECT_EQ(p[1], (1023 - 36) / 4);
}

TEST_F(TexmanGL, MipmapLevelsAreTruncatedMeansDownToOneTexel) {
  // 8 x 2, red only: bottom row 0, 10 ... 70, top row 3, 13 ... 73.
  compose(8, 2, [](int x, int y) { return Px{10 * x + 3 * y, 0, 0, 255}; });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 45, TEX_FORMAT_RGBA | TEX_MIPMAP, "scratch_array-mip"), 45);
  // A side that has reached 1 stays there while the other goes on halving, so the 8 x 2 image
  // needs four levels and not two.
  const int sizes[][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(level_param(45, level, GL_TEXTURE_WIDTH), sizes[level][0]) << level;
    EXPECT_EQ(level_param(45, level, GL_TEXTURE_HEIGHT), sizes[level][1]) << level;
  }
  EXPECT_EQ(level_param(45, 4, GL_TEXTURE_WIDTH), 0) << "no fifth level";
  EXPECT_EQ(tman.tex_vram(45), 89) << "8 x 2 x 4 x 1.4 = 89.6, truncated";
  EXPECT_EQ(tex_param(45, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  // Level 1: (20k + 20k + 10 + 20k + 3 + 20k + 13) / 4 = 20k + 6.5, truncated.
  const std::vector<uint8_t> l1 = texels(45, 1, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(l1[(size_t)k * 4], 20 * k + 6) << k;
  // Level 2 pairs: (6 + 26) / 2, (46 + 66) / 2; level 3: (16 + 56) / 2.
  const std::vector<uint8_t> l2 = texels(45, 2, 2);
  EXPECT_EQ(l2[0], 16);
  EXPECT_EQ(l2[4], 56);
  // Each level is made from the one before it, already truncated, so the losses carry down: the
  // true mean of the sixteen reds is 36.5 and the last level holds 36.
  EXPECT_EQ(texels(45, 3, 1)[0], 36);
}

// ---------------------------------------------------------------------------
// Dynamic slots
// ---------------------------------------------------------------------------
TEST_F(TexmanGL, DynamicRequestForALoadedNameAnswersItsSlotUnread) {
  install("rgb8.png");
  // The first dynamic request on an empty table gets 3050, the start of the dynamic range. The
  // number returned is the one the caller has to keep, as it cannot be known beforehand.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGB, "rgb8.png"), 3050);
  std::filesystem::remove(image_file("rgb8.png"));  // a second read would fail
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGB, "rgb8.png"), 3050);

  install("rgba8.png");
  // A load that names its slot goes there and enters the hash too. The dynamic request after it
  // looks the name up across fixed and dynamic slots alike, so it answers 7 and takes no new slot.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 7, TEX_FORMAT_RGBA, "rgba8.png"), 7);
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "rgba8.png"), 7)
      << "the fixed slot holding it";
  EXPECT_EQ(tex_hash.at("rgba8.png"), 7);
}

TEST_F(TexmanGL, HighestFreeDynamicSlotIsTakenBeforeTheTableGrows) {
  // Names starting with scratch_array load from the image buffer that compose fills, not from a
  // file. The suffix makes each name new to the hash; with one shared name the dynamic requests
  // would all answer the same slot.
  compose(1, 1, [](int, int) { return Px{1, 2, 3, 4}; });
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(
        tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "scratch_array-" + std::to_string(i)),
        3050 + i);
  ASSERT_EQ(tman.ref_dat.size(), 3070u);
  // Two holes are left in the middle of the range, so the next three loads show the order: 3060,
  // the higher hole, then 3052, then 3070 at the end once no hole is left. Unloading does not
  // shrink the table.
  tman.unload_texture(3052);
  tman.unload_texture(3060);
  EXPECT_EQ(tman.tex_vram(3060), 0) << "free";
  EXPECT_FALSE(glIsTexture(3060));
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "scratch_array-a"), 3060);
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "scratch_array-b"), 3052);
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "scratch_array-c"), 3070);
  EXPECT_EQ(tman.ref_dat.size(), 3071u);
}

// ---------------------------------------------------------------------------
// Reloading and unloading
// ---------------------------------------------------------------------------
// Inside a TexScratchBatch a load clears only what earlier writes reached;
// what it leaves must be what a load outside one leaves, byte for byte. The
// sequence grows and shrinks: a mipmapped 64 x 64 cut-out, a 5 x 3 image
// padded to 8 x 4, an 8 x 8 BMP reaching past the padded image (a BMP never
// clears), a 2 x 2 image, a reported write far out, the 5 x 3 image again.
// The batch's files are read from one range, unmapped at its end.
TEST_F(TexmanGL, LoadsInAScratchBatchLeaveTheBufferAsLoadsOutsideOne) {
  // Every fifth diagonal is fully transparent, which makes the load repair colours as well as
  // build mipmaps. At 64 x 64 it is the largest picture of the sequence, so the smaller ones after
  // it have old bytes to clear.
  write_test_png(image_file("big.png"), 64, 64, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int y) {
    return Px{4 * x, 4 * y, 100, (x + y) % 5 == 0 ? 0 : 200};
  });
  write_test_png(image_file("odd.png"), 5, 3, PNG_COLOR_TYPE_RGB,
                 [](int x, int y) { return Px{40 * x + 1, 60 * y + 1, 7, 255}; });
  write_test_png(image_file("small.png"), 2, 2, PNG_COLOR_TYPE_RGB_ALPHA,
                 [](int x, int y) { return Px{90, 80 * x, 70 * y, 255}; });
  // A BMP of 54 header bytes and 8 rows of 8 pixels at 3 bytes. A row of 24 bytes is already a
  // multiple of 4 and needs no padding, which the format would otherwise demand.
  std::string bmp = std::string(54, '\0') + std::string(8 * 24, '\x33');
  // The header fields are little-endian and every value fits the low byte: pixel data at 54, info
  // header of 40 bytes, 8 x 8 pixels, one plane, 24 bits a pixel. The other bytes stay zero.
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 8, bmp[22] = 8, bmp[26] = 1, bmp[28] = 24;
  dir.write("Resources/bitmaps/pic.bmp", bmp);

  struct Step {
    int32_t     slot, filter;
    const char* name;  // null: the reported write
  } steps[] = {{10, 5, "big.png"}, {11, 0, "odd.png"}, {12, 0, "pic.bmp"}, {13, 1, "small.png"}, {0, 0, nullptr},
               {14, 4, "odd.png"}};
  // Three megabytes in, far beyond the largest image, whose level 0 takes 64 x 64 x 4 = 16384
  // bytes. A batch that tracked just the size of its images would leave this write standing.
  constexpr size_t FAR = 3u << 20;
  auto run = [&](bool batch) {
    std::vector<std::vector<uint8_t>> seen;
    // Both runs start from the same non-zero filling, so a byte that a load neither wrote nor
    // cleared shows as 0xEE. It also means the first load in a batch may not take the buffer as
    // empty.
    std::memset(scratch_array, 0xEE, TEX_SCRATCH_SIZE);  // nothing is known of the buffer before
    // The optional lets one body serve both runs. It is declared outside the loop so that the
    // batch spans all the steps, and it ends when the lambda returns, which is what unmaps the
    // files before the check after the runs.
    std::optional<TexScratchBatch> held;
    if (batch) held.emplace();
    for (const Step& s : steps) {
      if (!s.name) {
        std::memset(scratch_array + FAR, 0x5A, 100);
        // The argument is the end of the write, one past its last byte, not its length. A batch
        // has no other way to learn of a direct write; without the report the 0x5A bytes would
        // survive the next load's clearing.
        tex_scratch_written(FAR + 100);
        continue;
      }
      const size_t mapped = tex_batch_files_mapped_bytes();
      EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, s.slot, s.filter, s.name), s.slot) << s.name;
      // A batch keeps each file it read mapped, in its range, past the load.
      if (batch) {
        EXPECT_GT(tex_batch_files_mapped_bytes(), mapped) << s.name;
      } else {
        EXPECT_EQ(tex_batch_files_mapped_bytes(), 0u) << s.name;
      }
      // Two entries a load, the buffer and then the texels, so entry i belongs to load i / 2 and
      // its parity tells which of the two it is. The reported write adds none, so the last load is
      // number 4 in the messages.
      seen.emplace_back(scratch_array, scratch_array + TEX_SCRATCH_SIZE);
      seen.push_back(texels((GLuint)s.slot, 0, (int)(tman.tex_dx_tot(s.slot) * tman.tex_dy_tot(s.slot))));
    }
    return seen;
  };
  const auto outside = run(false);
  const auto inside  = run(true);
  EXPECT_EQ(tex_batch_files_mapped_bytes(), 0u) << "the batch's end unmapped its files";
  ASSERT_EQ(outside.size(), inside.size());
  // The vectors are compared to a bool first, so a failure prints the short message and not the
  // contents of whole buffers.
  for (size_t i = 0; i < outside.size(); ++i)
    EXPECT_TRUE(outside[i] == inside[i]) << "step " << i / 2 << (i % 2 ? " texels" : " buffer");

  // From outside the code: the 5 x 3 image's padding texels are black, and
  // after the last load nothing past its 8 x 4 RGB texels is left.
  const std::vector<uint8_t> odd = texels(14, 0, 32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Rows count from the bottom and the picture sits in the lower left corner, so the padding
      // is the three columns on the right and the whole top row: 32 - 15 = 17 texels. Picture
      // texels have red and green of at least 1.
      if (x < 5 && y < 3) continue;
      EXPECT_EQ(odd[(size_t)(y * 8 + x) * 4] + odd[(size_t)(y * 8 + x) * 4 + 1], 0) << x << "," << y;
    }
  // Counts the zero bytes from 8 x 4 x 3 = 96 to the end and wants all of them. One leftover of
  // the 0xEE filling, of a larger image or of the far write makes the count fall short.
  EXPECT_EQ(std::count(scratch_array + 8 * 4 * 3, scratch_array + TEX_SCRATCH_SIZE, 0),
            (std::ptrdiff_t)(TEX_SCRATCH_SIZE - 8 * 4 * 3));
}

// A load that takes an image decoded ahead leaves what its own decode would:
// the same answer, buffer, slot record, texels and hover record, and its file
// is read once, by the decode ahead.
TEST_F(TexmanGL, ImagesDecodedAheadLoadAsTheirOwnDecodes) {
  // 100 x 60 is enlarged to 128 x 64, so rows in the buffer are longer than rows in the file. The
  // transparent diagonals add the colour repair, which an image decoded ahead must go through with
  // the same result.
  write_test_png(image_file("wide.png"), 100, 60, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int y) {
    return Px{2 * x, 4 * y, 100, (x + y) % 7 == 0 ? 0 : 200};
  });
  install("rgb8.png");
  install("rgba8.png");
  install("palette_trns.png");
  install("interlaced.png");
  struct Case {
    const char* file;
    int32_t     load_type, slot, filter, tex_res;
    bool        batch;
    const char* note;
  } cases[] = {
      {"wide.png", TEX_LOAD_TEXTURE, 20, 1, 5, false, "rows padded to the texture width"},
      {"wide.png", TEX_LOAD_TEXTURE, 20, 1 | TEX_MIPMAP, 4, false, "halved, with mipmaps"},
      {"wide.png", TEX_LOAD_TEXTURE, 20, 1, 5, true, "in a batch"},
      {"rgb8.png", TEX_LOAD_TEXTURE, 21, TEX_FORMAT_AUTO, 5, false, "automatic format, 3 bytes"},
      {"rgba8.png", TEX_LOAD_TEXTURE, 22, TEX_FORMAT_RGB, 5, false, "alpha dropped"},
      {"palette_trns.png", TEX_LOAD_TEXTURE, 23, 1, 5, false, "transparent texels repaired"},
      {"interlaced.png", TEX_LOAD_DECODE, 0, 1, 5, false, "decode only"},
      {"rgba8.png", TEX_LOAD_DECODE, 0, TEX_FORMAT_ALPHA, 5, false, "decode only, one byte"},
      {"interlaced.png", TEX_LOAD_PANEL, 647 + 5, 1, 5, false, "instrument"},
      {"interlaced.png", TEX_LOAD_PANEL, 647 + 5, 1, 5, true, "instrument kept by a batch"},
      {"interlaced.png", TEX_LOAD_OVERLAY, 1, 1, 5, false, "overlay"},
  };
  // The instrument cases load slot 647 + 5, and these are the entries with the same index 5. They
  // give the instrument a type, a size and a place on the panel, from which a load may make its
  // hover record.
  veh[0].ins_type[5] = 10;
  veh[0].ins_size[5] = 0.5f;
  veh[0].ins_x[5]    = 400;
  veh[0].ins_y[5]    = 300;
  // What one load leaves behind, for comparing the two ways. Fields that a load type does not fill
  // stay zero in both runs and so compare equal.
  struct Outcome {
    int32_t              answer;
    std::vector<uint8_t> buffer, texels;
    float                dx_vis, dy_vis, dx_tot, dy_tot;
    int32_t              mode;
    size_t               hovers, reads;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Puts everything a load can see back to the same start before each run: textures, name hash,
    // hover records, resolution and buffer. Otherwise the second run would reload in place and add
    // its hover record to that of the first.
    auto run = [&](bool ahead) {
      unload_test_textures();
      tex_hash.clear();
      stl.ins_descrip_x1.clear();
      mnw.tex_res = c.tex_res;
      std::memset(scratch_array, 0x5A, TEX_SCRATCH_SIZE);
      // Recording starts before the decode ahead, so that its read is counted too. Started later,
      // the run ahead would show no read at all.
      SYS_test_record_paths(true);
      if (ahead) {
        // The request carries the same name and filter as the load that follows, so that the load
        // can find the image and take it.
        const TexAheadRequest r{c.file, c.filter};
        tex_decode_ahead(&r, 1);
        EXPECT_EQ(tex_decode_ahead_pending(), 1u);
      }
      Outcome o{};
      {
        std::optional<TexScratchBatch> held;
        if (c.batch) held.emplace();
        o.answer = tman.load_texture(1, c.load_type, c.slot, c.filter, c.file);
      }
      // Nothing may be pending after either run: the plain one never asked for an image, and in
      // the other the load has taken it.
      EXPECT_EQ(tex_decode_ahead_pending(), 0u);
      tex_decode_ahead_forget();
      for (const std::string& p : SYS_test_recorded_paths())
        if (p == image_file(c.file)) ++o.reads;
      SYS_test_record_paths(false);
      o.buffer.assign(scratch_array, scratch_array + TEX_SCRATCH_SIZE);
      o.hovers = stl.ins_descrip_x1.size();
      // A decode-only load makes no texture, yet it leaves the picture's size in the record of
      // slot 0. The total size, mode and texels are read for real textures alone.
      if (c.load_type == TEX_LOAD_TEXTURE || c.load_type == TEX_LOAD_DECODE) {
        o.dx_vis = tman.tex_dx_vis(c.slot);
        o.dy_vis = tman.tex_dy_vis(c.slot);
      }
      if (c.load_type == TEX_LOAD_TEXTURE) {
        o.dx_tot = tman.tex_dx_tot(c.slot);
        o.dy_tot = tman.tex_dy_tot(c.slot);
        o.mode   = tman.ref_dat[c.slot].tex_mode;
        o.texels = texels((GLuint)c.slot, 0, (int)(o.dx_tot * o.dy_tot));
      }
      return o;
    };
    const Outcome own = run(false), ahead = run(true);
    EXPECT_EQ(own.reads, 1u);
    EXPECT_EQ(ahead.reads, 1u) << "read by the decode ahead, not again by the load";
    EXPECT_EQ(ahead.answer, own.answer);
    EXPECT_TRUE(ahead.buffer == own.buffer) << "the image buffer";
    EXPECT_TRUE(ahead.texels == own.texels) << "the texels";
    EXPECT_EQ(ahead.dx_vis, own.dx_vis);
    EXPECT_EQ(ahead.dy_vis, own.dy_vis);
    EXPECT_EQ(ahead.dx_tot, own.dx_tot);
    EXPECT_EQ(ahead.dy_tot, own.dy_tot);
    EXPECT_EQ(ahead.mode, own.mode);
    EXPECT_EQ(ahead.hovers, own.hovers);
  }
}

TEST_F(TexmanGL, SameSizeReloadReplacesTheTexelsInPlace) {
  // The first load on a 16-bit display asks for 16-bit storage; an in-place
  // reload keeps that storage, a re-created texture takes the new one.
  mnw.col_res_now = 16;
  compose(4, 4, [](int, int) { return Px{10, 20, 30, 255}; });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 46, TEX_FORMAT_RGB, "scratch_array-a"), 46);
  ASSERT_EQ(level_param(46, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB16);

  mnw.col_res_now = 32;
  // RGB now, 3 bytes a texel at the stride of 4.
  for (int i = 0; i < 16; ++i) scratch_array[i * 3] = 200, scratch_array[i * 3 + 1] = 0, scratch_array[i * 3 + 2] = 0;
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 46, TEX_FORMAT_RGB, "scratch_array-b"), 46);
  EXPECT_EQ(level_param(46, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB16) << "updated in place";
  EXPECT_NEAR(texels(46, 0, 16)[0], 200, 1) << "with the new texels";
  // The slot now has another name. If the old one stayed in the hash, a dynamic request for it
  // would answer slot 46 and show the wrong picture.
  EXPECT_EQ(tex_hash.count("scratch_array-a"), 0u) << "the old name left the hash";
  EXPECT_EQ(tex_hash.at("scratch_array-b"), 46);

  // A texture with mipmaps needs levels the old storage does not have, so the equal size does not
  // save it from being made anew, now with the format of the 32-bit display.
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 46, TEX_FORMAT_RGB | TEX_MIPMAP, "scratch_array-c"), 46);
  EXPECT_EQ(level_param(46, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB) << "mipmaps re-create it";

  // The 3-D cockpit's colour picture keeps 16 bits of RGBA on a 16-bit display; others do not.
  mnw.col_res_now = 16;
  compose(4, 4, [](int, int) { return Px{1, 2, 3, 4}; });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 345, TEX_FORMAT_RGBA, "scratch_array-t_3D_cockpit_rgb"), 345);
  EXPECT_EQ(level_param(345, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16);
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 346, TEX_FORMAT_RGBA, "scratch_array-t_3D_cockpit_a"), 346);
  EXPECT_EQ(level_param(346, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
}

TEST_F(TexmanGL, UnloadedSlotBoundOnAUnitLoadsIntoItsOwnTextureAgain) {
  compose(2, 2, [](int, int) { return Px{10, 10, 10, 255}; });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 40, TEX_FORMAT_RGBA, "scratch_array-a"), 40);
  // The load has already left 40 bound on unit 0; this puts it on unit 1 as well, so that
  // unloading has two cache entries to clear.
  tman.bind_ref(40, 1, 0);
  ASSERT_EQ(tman.o_tex[0], 40);
  ASSERT_EQ(tman.o_tex[1], 40);
  tman.unload_texture(40);
  EXPECT_FALSE(glIsTexture(40));
  // OpenGL itself puts texture 0 on the units of a deleted texture. If the cache still said 40,
  // the next load would skip its bind as already done and send the texels into texture 0, which
  // the last check of this case looks for.
  EXPECT_EQ(tman.o_tex[0], -1) << "a deleted texture leaves every unit";
  EXPECT_EQ(tman.o_tex[1], -1);
  EXPECT_EQ(tman.get_path(40), "un-inited");
  EXPECT_EQ(tman.ref_dat[40].load_type, TEX_LOAD_EMPTY);
  EXPECT_EQ(tex_hash.count("scratch_array-a"), 0u);

  compose(2, 2, [](int, int) { return Px{90, 90, 90, 255}; });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 40, TEX_FORMAT_RGBA, "scratch_array-b"), 40);
  EXPECT_TRUE(glIsTexture(40));
  EXPECT_EQ(texels(40, 0, 4)[0], 90);
  EXPECT_EQ(level_param(0, 0, GL_TEXTURE_WIDTH), 0) << "nothing went into texture 0";
}

TEST_F(TexmanGL, SlotZeroNeverHoldsATexture) {
  install("rgb8.png");
  // The slot number is also the texture name, and name 0 is OpenGL's default texture, so a load
  // into slot 0 stops with a fatal alert. The alert's second line pads both numbers to six places.
  const AlertRecord a =
      expect_fatal_alert([&] { tman.load_texture(1, TEX_LOAD_TEXTURE, 0, TEX_FORMAT_RGB, "rgb8.png"); });
  EXPECT_EQ(a.l1, "Trying to bind a null ref!");
  EXPECT_EQ(a.l2, "ref=     0, tex=     0");
  EXPECT_EQ(a.l4, "rgb8.png");
}

TEST_F(TexmanGL, EveryEighthSlotLoadedFromAFileShowsAProgressLine) {
  install("rgb8.png");
  struct Case {
    int         slot;
    const char* name;
    bool        shown;
  } cases[] = {
      {48, "rgb8.png", true},       {49, "rgb8.png", false}, {352, "rgb8.png", false},
      {3048, "rgb8.png", true},     {40, "scratch_array-x", false},
  };
  compose(1, 1, [](int, int) { return Px{0, 0, 0, 0}; });
  for (const Case& c : cases) {
    // A known text goes in before each load, so a line left by the previous case cannot pass for a
    // new one, and silence can be told from showing.
    MACIBM_showinit("none");
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, c.slot, TEX_FORMAT_RGB, c.name), c.slot);
    EXPECT_EQ(MACIBM_showinit_last(), c.shown ? std::string("Loading bitmap ") + c.name + "." : "none") << c.slot;
  }
  // A name in the program's folder is shown without the folder.
  MACIBM_showinit("none");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 56, TEX_FORMAT_RGB, app_path + "Resources:bitmaps:rgb8.png");
  EXPECT_EQ(MACIBM_showinit_last(), "Loading bitmap Resources:bitmaps:rgb8.png.");
}

// ---------------------------------------------------------------------------
// Sampling by slot
// ---------------------------------------------------------------------------
TEST_F(TexmanGL, SlotRulesChooseWrapFilterAndAnisotropy) {
  // With a maximum of 1 the rows that want anisotropy would read the same value as those that want
  // none, and the table would prove nothing.
  ASSERT_GT(ren.max_iso, 1.0f) << "the driver offers anisotropy";
  install("rgb8.png", "earth_tile.png");
  const GLint edge = GL_CLAMP_TO_EDGE;
  // The settings and the load come first, then what OpenGL should report. Slot 250 gains
  // anisotropy when the user turns it on, 100 and 127 have it regardless, and 352 at scale 1 goes
  // without even when it is on, being sampled by nearest texel.
  struct Case {
    int         ani_filter, slot, filter;
    const char* name;
    float       xy_scale;
    int         clamp_avail;
    GLint       wrap, min, mag;
    bool        aniso;
    const char* note;
  } cases[] = {
      {0, 250, 0, "scratch_array-a", 1.0f, 1, GL_REPEAT, GL_LINEAR, GL_LINEAR, false, "ordinary slot"},
      {0, 100, 0, "scratch_array-a", 1.0f, 1, GL_REPEAT, GL_LINEAR, GL_LINEAR, true, "runway images: always"},
      {0, 127, 0, "scratch_array-a", 1.0f, 1, edge, GL_LINEAR, GL_LINEAR, true, "skid marks never repeat"},
      {0, 308, 0, "scratch_array-a", 1.0f, 1, edge, GL_LINEAR, GL_LINEAR, false, "flames never repeat"},
      {1, 250, 0, "scratch_array-a", 1.0f, 1, GL_REPEAT, GL_LINEAR, GL_LINEAR, true, "user's anisotropy on"},
      {1, 700, 0, "scratch_array-a", 1.0f, 1, edge, GL_LINEAR, GL_LINEAR, false, "panel instruments"},
      {1, 352, 0, "scratch_array-a", 1.0f, 1, GL_REPEAT, GL_NEAREST, GL_NEAREST, false, "background at scale 1"},
      {0, 352, 0, "scratch_array-a", 1.5f, 1, GL_REPEAT, GL_LINEAR, GL_LINEAR, false, "background at scale 1.5"},
      {0, 329, 0, "scratch_array-a", 1.5f, 1, GL_REPEAT, GL_NEAREST, GL_NEAREST, false, "the interface image"},
      {0, 250, 0, "earth_tile.png", 1.0f, 1, edge, GL_LINEAR, GL_LINEAR, false, "earth images never repeat"},
      {0, 250, TEX_CLAMP, "scratch_array-a", 1.0f, 1, edge, GL_LINEAR, GL_LINEAR, false, "filter bit 8"},
      {0, 700, 0, "scratch_array-a", 1.0f, 0, GL_CLAMP, GL_LINEAR, GL_LINEAR, false, "no edge clamping offered"},
  };
  compose(2, 2, [](int, int) { return Px{1, 2, 3, 255}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // These globals are set before the load because the sampling rules are applied during it; the
    // parameters are read back with no further call to the manager.
    stg.ani_filter    = c.ani_filter;
    mnw.xy_scale_now  = c.xy_scale;
    tex_clamp_avail   = c.clamp_avail;
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, c.slot, c.filter, c.name), c.slot);
    EXPECT_EQ(tex_param((GLuint)c.slot, GL_TEXTURE_WRAP_S), c.wrap);
    EXPECT_EQ(tex_param((GLuint)c.slot, GL_TEXTURE_WRAP_T), c.wrap);
    EXPECT_EQ(tex_param((GLuint)c.slot, GL_TEXTURE_MIN_FILTER), c.min);
    EXPECT_EQ(tex_param((GLuint)c.slot, GL_TEXTURE_MAG_FILTER), c.mag);
    GLfloat iso = 0;
    // Reads the texture that the tex_param calls above left bound on the active unit.
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &iso);
    EXPECT_EQ(iso, c.aniso ? ren.max_iso : 1.0f);
    // Several rows use the same slot. Unloading makes the next one start from a new texture, not
    // from one that carries the parameters of the row before.
    tman.unload_texture(c.slot);
  }
}

TEST_F(TexmanGL, DriverThatRefusedAnisotropyGetsNone) {
  ren.max_iso = 0;  // as the probe leaves it when the query is refused
  compose(2, 2, [](int, int) { return Px{1, 2, 3, 255}; });
  // glGetError hands back stored errors one at a time, so older ones are drained first and the
  // check after the load sees that load alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 100, TEX_FORMAT_RGB, "scratch_array-a"), 100);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "no anisotropy of 0 was set";
  GLfloat iso = 0;
  // A new texture has an anisotropy of 1 by default, and OpenGL refuses values below 1 with an
  // error. Reading 1 with no error shows that the parameter was left alone.
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &iso);
  EXPECT_EQ(iso, 1.0f);
}

// ---------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------
class Binding : public TexmanGL {
protected:
  // Slot 40 has alpha and 41 has none, which matters for preset 1. Loading binds, so afterwards
  // both sides are emptied: reset_bind makes the manager forget, and the direct call takes the
  // texture off the unit. A case therefore starts with its first bind_ref reaching OpenGL.
  void SetUp() override {
    TexmanGL::SetUp();
    compose(2, 2, [](int, int) { return Px{1, 2, 3, 255}; });
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 40, TEX_FORMAT_RGBA, "scratch_array-rgba"), 40);
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 41, TEX_FORMAT_RGB, "scratch_array-rgb"), 41);
    tman.reset_bind();
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Asks OpenGL and not the cache, so the two can be compared. It returns to unit 0 because the
  // direct OpenGL calls in the cases, and the texture readers at the top, work on whichever unit
  // is active.
  static GLint bound(int unit) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    GLint v = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return v;
  }
  // The texture environment belongs to the unit and not to the texture, so the unit has to be made
  // active for the query, and unit 0 again after it.
  static GLint env(int unit, GLenum pname) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    GLint v = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, pname, &v);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return v;
  }
};

TEST_F(Binding, RepeatedCallMakesNoOpenGLCallUntilTheCacheIsReset) {
  tman.bind_ref(40, 0, 0);
  ASSERT_EQ(bound(0), 40);
  // The cache still says 40 while OpenGL has 0. Any bind the manager issued from here on would
  // bring 40 back, so a 0 read later proves that it made no call.
  glBindTexture(GL_TEXTURE_2D, 0);  // behind the manager's back
  tman.bind_ref(40, 0, 0);
  EXPECT_EQ(bound(0), 0) << "same slot and mode: no call";
  // Mode 0 is turned into GL_MODULATE before it is compared and stored, so both spellings count as
  // the same state and this call is skipped too.
  tman.bind_ref(40, 0, GL_MODULATE);
  EXPECT_EQ(bound(0), 0) << "mode 0 is GL_MODULATE";
  EXPECT_EQ(tman.o_mod[0], GL_MODULATE);
  tman.reset_bind();
  tman.bind_ref(40, 0, 0);
  EXPECT_EQ(bound(0), 40) << "after reset_bind it binds again";

  // A change of texture alone binds; the mode stays as set.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  // GL_DECAL was set directly, so the manager still believes in GL_MODULATE. Slot and mode are
  // compared separately: the new slot is bound, the mode looks unchanged and is not sent, and
  // GL_DECAL survives.
  tman.bind_ref(41, 0, 0);
  EXPECT_EQ(bound(0), 41);
  EXPECT_EQ(env(0, GL_TEXTURE_ENV_MODE), GL_DECAL) << "only the bind was issued";
}

TEST_F(Binding, OtherUnitsLeaveUnitZeroActive) {
  tman.bind_ref(41, 1, GL_ADD);
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
  EXPECT_EQ(active, GL_TEXTURE0_ARB);
  EXPECT_EQ(bound(1), 41);
  EXPECT_EQ(env(1, GL_TEXTURE_ENV_MODE), GL_ADD);
  EXPECT_EQ(bound(0), 0);

  // A unit the driver does not have changes and records nothing.
  ren.num_tex_units = 2;
  // With two units the valid numbers are 0 and 1. The call returns without touching the cache, so
  // the entries stay at -1; a recorded bind would make a later real one look already done.
  tman.bind_ref(40, 2, 0);
  EXPECT_EQ(tman.o_tex[2], -1);
  EXPECT_EQ(tman.o_mod[2], -1);
  EXPECT_EQ(bound(2), 0);
}

TEST_F(Binding, PresetOneAddsPlainlyOnATextureWithoutAlpha) {
  // The combiner reads the alpha of an RGB texture as 1, so adding it would drive the result's
  // alpha to 1. GL_ADD sums the colours in the same way and, for such a texture, passes the
  // incoming alpha through. Slot 40 has alpha and gets the combiner.
  tman.bind_ref(41, 0, 1);
  EXPECT_EQ(env(0, GL_TEXTURE_ENV_MODE), GL_ADD);
  tman.bind_ref(40, 1, 1);
  EXPECT_EQ(env(1, GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
  EXPECT_EQ(env(1, GL_COMBINE_ALPHA_ARB), GL_ADD);
}

// The presets as a table of text: colour result, alpha result, alpha
// scale, constant colour ("" when the preset does not set it).
struct PresetText {
  const char* rgb;
  const char* alpha;
  float       alpha_scale;
  const char* constant;
};
static const PresetText PRESET_TEXT[16] = {
    {"ADD(prev.rgb, tex.rgb)", "ADD(prev.a, tex.a)", 1, ""},
    {"REPLACE(tex.rgb)", "SUBTRACT(tex.a, prim.a)", 1, ""},
    {"REPLACE(tex.rgb)", "SUBTRACT(1-tex.a, prim.a)", 1, ""},
    {"INTERPOLATE(prev.rgb, tex.rgb, prev.a)", "MODULATE(tex.a, const.a)", 1, "1 1 1 0.9"},
    {"INTERPOLATE(prev.rgb, tex.rgb, prev.a)", "MODULATE(1-tex.a, const.a)", 1, "1 1 1 0.9"},
    {"MODULATE(prev.rgb, prim.rgb)", "REPLACE(const.a)", 1, "1 1 1 1"},
    {"MODULATE(prev.rgb, prim.rgb)", "REPLACE(tex.a)", 1, ""},
    {"MODULATE(prev.rgb, prim.rgb)", "SUBTRACT(tex.a, prev.a)", 4, ""},
    {"MODULATE(prev.rgb, tex.rgb)", "REPLACE(tex.a)", 1, ""},
    {"REPLACE(prev.rgb)", "SUBTRACT(tex.a, prev.a)", 4, ""},
    {"MODULATE(1-tex.rgb, prim.a)", "REPLACE(const.a)", 1, ""},
    {"MODULATE(1-prev.rgb, const.rgb)", "REPLACE(prev.a)", 1, ""},
    {"REPLACE(prev.rgb)", "REPLACE(prev.a)", 1, ""},
    {"REPLACE(prev.rgb)", "REPLACE(const.a)", 1, "1 1 1 1"},
    {"MODULATE(prev.rgb, tex.rgb)", "REPLACE(const.a)", 1, "1 1 1 1"},
    {"REPLACE(tex.a)", "REPLACE(const.a)", 1, "1 1 1 1"},
};

// "FUNC(src.op, ...)" as the combine function and (source, operand) pairs.
static std::pair<GLint, std::vector<std::pair<GLint, GLint>>> parse_combine(const std::string& text) {
  static const std::map<std::string, GLint> funcs = {{"REPLACE", GL_REPLACE},       {"MODULATE", GL_MODULATE},
                                                     {"ADD", GL_ADD},               {"SUBTRACT", GL_SUBTRACT_ARB},
                                                     {"INTERPOLATE", GL_INTERPOLATE_ARB}};
  static const std::map<std::string, GLint> sources = {
      {"prev", GL_PREVIOUS_ARB}, {"tex", GL_TEXTURE}, {"prim", GL_PRIMARY_COLOR_ARB}, {"const", GL_CONSTANT_ARB}};
  const size_t open = text.find('(');
  std::vector<std::pair<GLint, GLint>> args;
  // Takes what stands between the brackets, so the text must end with the closing one.
  // "REPLACE(tex.rgb)" has 16 characters and its bracket at 7, which leaves 16 - 7 - 2 = 7
  // characters, "tex.rgb".
  std::stringstream                    in(text.substr(open + 1, text.size() - open - 2));
  for (std::string arg; std::getline(in, arg, ',');) {
    arg.erase(0, arg.find_first_not_of(' '));
    // "1-tex.a" becomes source tex with the operand GL_ONE_MINUS_SRC_ALPHA. The prefix is cut off
    // before the source is looked up, since the map knows the bare names; an unknown word makes
    // at() throw and fails the test.
    const bool        inverse = arg.rfind("1-", 0) == 0;
    if (inverse) arg.erase(0, 2);
    const std::string src = arg.substr(0, arg.find('.'));
    const bool        rgb = arg.substr(arg.find('.') + 1) == "rgb";
    args.push_back({sources.at(src), rgb ? (inverse ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR)
                                         : (inverse ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA)});
  }
  return {funcs.at(text.substr(0, open)), args};
}

TEST_F(Binding, EachPresetSetsTheCombinerOfItsTable) {
  // Four different values, none of which a preset sets, so an untouched constant colour can be
  // told from one that was written.
  const GLfloat sentinel[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  for (int preset = 1; preset <= 16; ++preset) {
    const PresetText& p = PRESET_TEXT[preset - 1];
    SCOPED_TRACE("preset " + std::to_string(preset));
    // Set again before each preset, or the constant of the preset before would still be there and
    // look like the work of this one.
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, sentinel);
    tman.bind_ref(40, 0, preset);
    EXPECT_EQ(env(0, GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    const auto rgb   = parse_combine(p.rgb);
    const auto alpha = parse_combine(p.alpha);
    EXPECT_EQ(env(0, GL_COMBINE_RGB_ARB), rgb.first);
    for (size_t i = 0; i < rgb.second.size(); ++i) {
      // The source and operand enums of arguments 0 to 2 are consecutive, so adding i reaches
      // them. Just the arguments the function uses are checked; the rest have no effect on the
      // result.
      EXPECT_EQ(env(0, GL_SOURCE0_RGB_ARB + (GLenum)i), rgb.second[i].first) << "rgb argument " << i;
      EXPECT_EQ(env(0, GL_OPERAND0_RGB_ARB + (GLenum)i), rgb.second[i].second) << "rgb argument " << i;
    }
    EXPECT_EQ(env(0, GL_COMBINE_ALPHA_ARB), alpha.first);
    for (size_t i = 0; i < alpha.second.size(); ++i) {
      EXPECT_EQ(env(0, GL_SOURCE0_ALPHA_ARB + (GLenum)i), alpha.second[i].first) << "alpha argument " << i;
      EXPECT_EQ(env(0, GL_OPERAND0_ALPHA_ARB + (GLenum)i), alpha.second[i].second) << "alpha argument " << i;
    }
    GLfloat scale = 0, colour[4] = {};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_ALPHA_SCALE, &scale);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    // All presets run on the same unit, so this also catches a leftover: preset 8 sets a scale of
    // 4 and preset 9 has to bring it back to 1.
    EXPECT_EQ(scale, p.alpha_scale);
    float want[4] = {sentinel[0], sentinel[1], sentinel[2], sentinel[3]};
    // An empty text leaves the sentinel as the expected colour, which demands that the preset did
    // not write the constant at all.
    if (*p.constant) std::stringstream(p.constant) >> want[0] >> want[1] >> want[2] >> want[3];
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(colour[c], want[c], 1e-6) << "constant colour " << c;
  }
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(Binding, WithoutTheCombinerPresetNumbersGoStraightToTheMode) {
  combine_avail = 0;
  // Gives the unit a known valid mode, so the check after the refused call has something to
  // compare with.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  while (glGetError() != GL_NO_ERROR) {
  }
  tman.bind_ref(40, 0, 5);
  EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_ENUM) << "mode 5 is no mode";
  EXPECT_EQ(env(0, GL_TEXTURE_ENV_MODE), GL_MODULATE) << "nothing visible changed";
  // The cache takes the requested number even though OpenGL refused it, so o_mod can differ from
  // the mode really in force. A repeat of the same call counts as done and raises no second error.
  EXPECT_EQ(tman.o_mod[0], 5);
}
