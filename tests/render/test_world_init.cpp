// The world start-up's first stages on fixture content: the defaults and the
// main preferences over them, the base drawing state, and the 302 built-in
// images with the texture manager's slot rules, progress lines and failures.

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "core/IO_PRF.h"
#include "platform/sys_test_seams.h"
#include "scenery/io_locate.h"
#include "world_init_support.h"

namespace {

// Binds the texture to the active unit's 2-D target and leaves it bound, since GL answers
// parameter queries for the bound texture. A query that GL rejects leaves v at 0, which matches
// none of the filter or wrap values expected below.
GLint world_tex_int(GLuint name, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}
// Float twin of world_tex_int, with the same side effect on the binding. A rejected query gives 0,
// which is neither of the anisotropy values the slot test accepts.
GLfloat tex_float(GLuint name, GLenum pname) {
  GLfloat v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameterfv(GL_TEXTURE_2D, pname, &v);
  return v;
}

// Works on its own copy, so the table's path keeps its colons: "runways:concrete:helipad.png"
// gives "runways/concrete/helipad.png", the form in which opened files are recorded.
std::string with_slashes(std::string p) {
  for (char& c : p)
    if (c == ':') c = '/';
  return p;
}

// Each entry runs from "Loading bitmap " up to, but without, the newline. If the last line has no
// newline, end is npos: substr takes the rest and the next find starts at npos and ends the loop.
std::vector<std::string> progress_lines(const std::string& out) {
  std::vector<std::string> v;
  size_t                   at = 0;
  while ((at = out.find("Loading bitmap ", at)) != std::string::npos) {
    const size_t end = out.find('\n', at);
    v.push_back(out.substr(at, end - at));
    at = end;
  }
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// The 302 images
// ---------------------------------------------------------------------------

TEST_F(WorldInit, EveryRowInItsSlotWithTheSlotRules) {
  write_world_images();
  stg.ani_filter = 0;
  mnw.tex_res    = 5;
  // Recording goes on only after the fixture images are written, so the list holds what the loader
  // opens. It is copied before recording is switched off.
  SYS_test_record_paths(true);
  CapturedOutput capture;
  WORLD_load_builtin_textures();
  const std::string out = capture.text();
  const std::vector<std::string> opened = SYS_test_recorded_paths();
  SYS_test_record_paths(false);

  // The slots expected to clamp at their edges, in both directions; the other rows of the table
  // must repeat.
  const std::set<int> clamped = {127, 307, 308, 309, 310, 323, 337};
  for (const wtex_row& r : WTEX_TABLE) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(tman.get_path(r.slot), r.path);
    // Bit 1 of the row's flags asks for an alpha channel and bit 4 for mipmaps, independently:
    // flags of 5 mean GL_RGBA with the mipmapped minifying filter, flags of 0 mean GL_RGB with
    // plain GL_LINEAR. Magnifying is linear either way.
    EXPECT_EQ(tman.ref_dat[r.slot].tex_mode, (r.flags & 1) ? GL_RGBA : GL_RGB);
    EXPECT_EQ(world_tex_int(r.slot, GL_TEXTURE_MIN_FILTER), (r.flags & 4) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    EXPECT_EQ(world_tex_int(r.slot, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    const GLint wrap = clamped.count(r.slot) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    EXPECT_EQ(world_tex_int(r.slot, GL_TEXTURE_WRAP_S), wrap);
    EXPECT_EQ(world_tex_int(r.slot, GL_TEXTURE_WRAP_T), wrap);
    // Slots up to 241 get the driver's full anisotropy even though ani_filter is 0 here; higher
    // slots stay at 1.
    EXPECT_EQ(tex_float(r.slot, GL_TEXTURE_MAX_ANISOTROPY_EXT), r.slot <= 241 ? ren.max_iso : 1.0f);
    EXPECT_EQ(tman.tex_dx_vis(r.slot), 8.0f);
  }
  // With a maximum of 1 both sides of the slot 241 rule would expect the same number, and the loop
  // above would prove nothing about it.
  ASSERT_GT(ren.max_iso, 1.0f) << "the anisotropy rows need a driver that offers more than 1";
  // Slots that no table row fills. The loader must leave such gaps unnamed rather than shift later
  // images down into them.
  EXPECT_EQ(tman.get_path(240), "un-inited");
  EXPECT_EQ(tman.get_path(319), "un-inited");
  EXPECT_EQ(tman.get_path(0), "un-inited");

  // Opened in table order, each once.
  std::vector<std::string> images;
  // Repeats in direct succession count as one opening: A, A, B gives A, B. A return to an earlier
  // image, as in A, B, A, still adds an entry and fails the size check below.
  for (const std::string& p : opened)
    if (p.find("Resources/bitmaps/") != std::string::npos && (images.empty() || images.back() != p))
      images.push_back(p);
  ASSERT_EQ(images.size(), WTEX_TABLE.size());
  for (size_t i = 0; i < images.size(); i++)
    EXPECT_EQ(images[i], image_file(with_slashes(WTEX_TABLE[i].path))) << "row " << i;

  // 15 runway lines, 9 world lines in the world list's order, 14 sea lines.
  const std::vector<std::string> lines = progress_lines(out);
  ASSERT_EQ(lines.size(), 38u) << out;
  EXPECT_EQ(lines[0], "Loading bitmap runways:concrete:rway_dis3.png.");
  EXPECT_EQ(lines[14], "Loading bitmap runways:concrete:helipad.png.");
  const char* world[] = {"world:maps:sec_water.png",    "world:buildings:deck.png", "world:clouds:puff_smoke.png",
                         "world:lites:sun_glow.png",    "world:moon:moon02.png",    "world:moon:moon10.png",
                         "world:moon:moon18.png",       "world:overlays:aurora_1.png", "world:overlays:snow.png"};
  for (int i = 0; i < 9; i++) EXPECT_EQ(lines[15 + i], std::string("Loading bitmap ") + world[i] + ".");
  EXPECT_EQ(lines[24], "Loading bitmap terrain:water:1 Calm:sea01.png.");
  EXPECT_EQ(lines[25], "Loading bitmap terrain:water:1 Calm:sea09.png.");
  EXPECT_EQ(lines[37], "Loading bitmap terrain:water:7 High:sea09.png.");
}

// A lower resolution setting shrinks the runway images in their own slots;
// the fence and the height ramp keep their size. A later dynamic request for
// a built-in path gets the fixed slot back.
TEST_F(WorldInit, ResolutionSettingAndDynamicRequests) {
  write_world_images();
  // The fixture images are 8 wide at setting 5, as the test above shows. At setting 3 the
  // shrinking slots must come out at 2, a quarter of that on each side.
  mnw.tex_res = 3;
  CapturedOutput capture;
  WORLD_load_builtin_textures();
  capture.text();
  for (int slot : {1, 24, 94, 113, 127, 241, 128, 331}) {
    EXPECT_EQ(tman.tex_dx_vis(slot), 2.0f) << slot;
    EXPECT_EQ(tman.tex_dy_vis(slot), 2.0f) << slot;
  }
  for (int slot : {318, 337}) EXPECT_EQ(tman.tex_dx_vis(slot), 8.0f) << slot;
  // The path already sits in slot 127, so the request must find it there and not take a new slot,
  // although it asks for TEX_DYNAMIC.
  EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGBA, "runways:skids.png"), 127);
}

// A missing image ends the start-up at its row: the rows before it are
// loaded, none after.
TEST_F(WorldInit, MissingImageStopsAtItsRow) {
  struct Case {
    const char* path;
    int         slot;
  } cases[] = {
      {"runways:grav:rway_thr1.png", 125},
      {"world:balloons:balloon3.png", 294},
      {"terrain:water:7 High:sea16.png", 239},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case starts with no slots, no path lookup and no image files, so whatever is found
    // loaded afterwards comes from this run alone.
    tman.ref_dat.clear();
    tex_hash.clear();
    std::filesystem::remove_all(dir.path() + "Resources/bitmaps");
    // The predicate picks the row to leave out; the other images are written.
    write_world_images([&](const wtex_row& r) { return std::string(r.path) == c.path; });
    CapturedOutput    capture;
    const AlertRecord a = expect_fatal_alert([] { WORLD_load_builtin_textures(); });
    capture.text();
    EXPECT_EQ(a.l1, "Trying to load a texture that you do not have!");
    EXPECT_EQ(a.l2, "This smacks of a mis-installed copy of Tolvik!");
    EXPECT_EQ(a.l3, "Get a new download from https://kavrel.example/scenery. The missing file is:");
    EXPECT_EQ(a.l4, bmp_path + c.path);
    EXPECT_STREQ(a.file, "texman");
    EXPECT_EQ(a.line, 934);
    // Turns false at the missing row. The walk follows table order, which is the loading order and
    // not the slot order, so comparing slot numbers would not do here.
    bool before = true;
    for (const wtex_row& r : WTEX_TABLE) {
      if (r.slot == c.slot) {
        before = false;
        continue;
      }
      // After an early stop the slot list may be too short to hold this slot, so the size is
      // tested before the slot is looked up.
      const bool loaded = (size_t)r.slot < tman.ref_dat.size() && tman.get_path(r.slot) == r.path;
      EXPECT_EQ(loaded, before) << r.path;
    }
  }
  // Slot 125 in detail: 1-118, 123 and 124 loaded, the helipads 119-122 not.
  tman.ref_dat.clear();
  tex_hash.clear();
  std::filesystem::remove_all(dir.path() + "Resources/bitmaps");
  write_world_images([](const wtex_row& r) { return r.slot == 125; });
  CapturedOutput capture;
  expect_fatal_alert([] { WORLD_load_builtin_textures(); });
  capture.text();
  for (int s = 1; s <= 127; s++) {
    // The helipad rows come after the row of slot 125 in the table, so stopping there leaves 119
    // to 122 empty although their numbers are lower. Slots 126 and 127 are not reached either.
    const bool want = s <= 118 || s == 123 || s == 124;
    EXPECT_EQ((size_t)s < tman.ref_dat.size() && tman.ref_dat[s].load_type == TEX_LOAD_TEXTURE, want) << s;
  }
}

// What stands in for a PNG, and what does not.
TEST_F(WorldInit, StandInsForAMissingPng) {
  // A 24-bit 2 x 2 BMP, rows padded to 4 bytes.
  std::string bmp = "BM";
  // Both helpers append the number's bytes as they lie in memory, which gives the little-endian
  // fields of a BMP only on a little-endian machine.
  auto        u32 = [&](uint32_t v) { bmp.append((const char*)&v, 4); };
  auto        u16 = [&](uint16_t v) { bmp.append((const char*)&v, 2); };
  // The file header takes 14 bytes with the "BM" and the info header 40, so the pixels start at
  // 54. Two rows of 8 bytes make 16 more, for a file of 70 bytes.
  u32(54 + 16), u32(0), u32(54), u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(0), u32(0), u32(0),
      u32(0);
  // Two pixels of 3 bytes plus 2 of padding. The length 8 must be given, because a plain C string
  // would end at the first zero byte and lose the padding.
  for (int row = 0; row < 2; row++) bmp += std::string("\x10\x20\x30\x10\x20\x30\0\0", 8);

  struct Case {
    const char* note;
    std::string png;  // empty: no PNG file at all
    bool        bmp;
    const char* alert;  // null: loads from the BMP
  } cases[] = {
      {"BMP in place of a removed PNG", "", true, nullptr},
      {"PNG under 8 bytes counts as absent", "\x89PNG", true, nullptr},
      {"not a PNG under the PNG name", "this is not a PNG file", true, "PING-FILE ERROR!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    tman.ref_dat.clear();
    tex_hash.clear();
    std::filesystem::remove_all(dir.path() + "Resources/bitmaps");
    write_world_images([](const wtex_row& r) { return r.slot == 125; });
    // Slot 125's image was left out just above, so this text is the only file under the PNG name.
    // The 22-byte text is long enough to be checked as a PNG and fails although a good BMP lies
    // beside it; the 4-byte one is passed over.
    if (!c.png.empty()) dir.write("Resources/bitmaps/runways/grav/rway_thr1.png", c.png);
    if (c.bmp) dir.write("Resources/bitmaps/runways/grav/rway_thr1.bmp", bmp);
    CapturedOutput capture;
    if (c.alert) {
      const AlertRecord a = expect_fatal_alert([] { WORLD_load_builtin_textures(); });
      EXPECT_EQ(a.l1, c.alert);
      EXPECT_EQ(a.l2, "is_png=!png_sig_cmp(png_io_buf,0,8)");
    } else {
      WORLD_load_builtin_textures();
      EXPECT_EQ(tman.tex_dx_vis(125), 2.0f);
      EXPECT_EQ(tman.get_path(239), "terrain:water:7 High:sea16.png") << "the start-up went on to the end";
    }
  }
}

// ---------------------------------------------------------------------------
// Defaults and the main preferences
// ---------------------------------------------------------------------------

namespace {

// Fields that must hold their defaults with or without a preference file. The file test writes its
// file while they hold 7, 0.5, 0.25 and 12, so a read that carried any of them over would show
// here.
void expect_untouched_by_the_file() {
  EXPECT_EQ(mnw.search_type, 1);
  EXPECT_EQ(mnw.rt_rat_FM, 1.0f);
  EXPECT_EQ(mnw.rt_rat_UI, 1.0f);
  EXPECT_EQ(atm.vis_frmult, 1.0f);
  for (int p = 0; p < NET_PEERS; p++) EXPECT_EQ(net.con_time[p], -9999.0f) << p;
}

// Stages 2 to 4 as the start-up runs them.
void defaults_then_prefs() {
  // The defaults must come first: run after the read, they would overwrite what the file had set.
  // Action 6 reads the preferences; the file test below uses 7 to write them.
  WORLD_init_defaults();
  handle_prefs(1, 6, gen_path);
}

}  // namespace

TEST_F(WorldInit, DefaultsWithoutAPreferenceFile) {
  // Values the defaults must replace.
  ren.FOV = 10;
  mnw.movie_dx = 1;
  net.data_rate = 3;
  // Fills the array without a single terminator, so the string comparisons below hold only if the
  // defaults write each address together with its ending zero.
  std::memset(net.their_ip_str, 'x', sizeof net.their_ip_str);
  defaults_then_prefs();
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_EQ(ren.FOV, 45.0f);
  EXPECT_EQ(mnw.movie_dx, 320);
  EXPECT_EQ(mnw.movie_dy, 240);
  EXPECT_EQ(mnw.movie_framerate, 20.0f);
  EXPECT_EQ(net.data_rate, 20.0f);
  EXPECT_EQ(mnw.prd_max, 0.08f);
  EXPECT_EQ(mnw.prd_min, 0.0010001f);
  EXPECT_EQ(ren.sel_cld_num_rat, 1.0f);
  EXPECT_EQ(ren.sel_cld_rad_rat, 1.0f);
  for (int a = 0; a < 3; a++) {
    EXPECT_EQ(mnw.joy_ctr[a], 0.0f);
    EXPECT_EQ(mnw.joy_power_rat[a], 1.0f);
  }
  // Low starts far above high, an empty range: the first ordinary reading compared with them is
  // both the new minimum and the new maximum.
  for (int a = 0; a < 24; a++) {
    EXPECT_EQ(mnw.lo_raw_dat[a], 9.9e9f);
    EXPECT_EQ(mnw.hi_raw_dat[a], -9.9e9f);
  }
  for (int p = 0; p < NET_PEERS; p++) {
    EXPECT_STREQ(net.their_ip_str[p], "255.255.255.0") << p;
    EXPECT_STREQ(net.their_port_str[p], "49000") << p;
  }
  expect_untouched_by_the_file();
}

TEST_F(WorldInit, PreferenceFileWinsWhereItHoldsAField) {
  // Write a file with other values (the writer takes them from the records).
  WORLD_init_defaults();
  ren.FOV = 60;
  // Five digits and the terminator fill the 6 bytes exactly. A different port for each peer shows
  // up entries that are read back in the wrong place.
  for (int p = 0; p < NET_PEERS; p++) std::snprintf(net.their_port_str[p], 6, "%d", 50000 + p);
  mnw.search_type = 7;
  mnw.rt_rat_FM = mnw.rt_rat_UI = 0.5f;
  atm.vis_frmult = 0.25f;
  for (int p = 0; p < NET_PEERS; p++) net.con_time[p] = 12.0f;
  std::filesystem::create_directories(dir.path() + "Resources/Preferences");
  handle_prefs(1, 7, gen_path);

  struct Case {
    const char* note;
    int32_t     version;
    float       fov;
    const char* port5;
  } cases[] = {
      {"version 804: read", 804, 60.0f, "50005"},
      {"version 805: ignored as a whole", 805, 45.0f, "49000"},
  };
  const std::string file = dir.file("Resources/Preferences/Kavrel 8 Tolvik.prf");
  std::string       bytes = test_read_file(file);
  ASSERT_GT(bytes.size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The version is a 4-byte integer after the file's first byte, hence the size check above.
    // Only these bytes change between the cases, so the version alone decides whether the file is
    // used.
    std::memcpy(&bytes[1], &c.version, 4);
    dir.write("Resources/Preferences/Kavrel 8 Tolvik.prf", bytes);
    // The records still hold the values that were written out, 60 among them, and would pass for a
    // successful read. The paths are set again after the reset because the read goes through
    // gen_path.
    test_reset_records();
    test_alerts().clear();
    set_resource_paths(dir.path().c_str());
    defaults_then_prefs();
    EXPECT_EQ(ren.FOV, c.fov);
    EXPECT_STREQ(net.their_port_str[5], c.port5);
    EXPECT_TRUE(test_alerts().empty());
    expect_untouched_by_the_file();
  }
}

// ---------------------------------------------------------------------------
// Base drawing state
// ---------------------------------------------------------------------------

TEST_F(WorldInit, BaseDrawingState) {
  struct Case {
    const char* note;
    bool        all_on;         // fog, lighting, blend, alpha and depth test on before
    bool        light0_on;
    bool        tex_on;         // 2-D texturing on the active unit before
    int         units_before;   // num_units before
    int         offered;        // ren.num_tex_units
    int         active_before;  // active unit before (0-based)
    int         want_units;
    int         want_active;
    int         want_active_calls;
  } cases[] = {
      {"all five on", true, true, true, 1, 4, 0, 1, 0, 0},
      {"lighting off, light 0 on stays", false, true, true, 1, 4, 0, 1, 0, 0},
      {"texturing on with one unit: untouched", false, false, true, 1, 4, 2, 1, 2, 0},
      {"texturing off: on on the active unit", false, false, false, 1, 4, 2, 1, 2, 0},
      // Units 1 and 2 (and 3) switched off one by one, then unit 0 made active.
      {"three units on", false, false, true, 3, 4, 0, 1, 0, 3},
      {"four units on", false, false, true, 4, 4, 0, 1, 0, 4},
      {"one unit offered", false, false, false, 0, 1, 0, 1, 0, 0},
      {"no unit offered, texturing off", false, false, false, 0, 0, 0, 0, 0, 0},
  };
  // The cases overwrite ren.num_tex_units, so the real count is kept and put back at the end. Four
  // units are needed because the set-up and the checks select units 0 to 3.
  const int offered = ren.num_tex_units;
  ASSERT_GE(offered, 4);
  col_rgb[44][0] = col_rgb[44][1] = col_rgb[44][2] = 1.0f;
  ren.current_alpha = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The state before.
    for (int u = 0; u < 4; u++) {
      // Texturing is switched per unit, so each unit is made active in turn. With units_before 1
      // and active_before 2, units 0 and 2 go on and 1 and 3 off.
      glActiveTextureARB(GL_TEXTURE0_ARB + u);
      if (c.tex_on && (u < c.units_before || u == c.active_before)) glEnable(GL_TEXTURE_2D);
      else glDisable(GL_TEXTURE_2D);
    }
    // The loop leaves unit 3 active, so the case's own unit is chosen only now.
    glActiveTextureARB(GL_TEXTURE0_ARB + c.active_before);
    for (GLenum cap : {GL_FOG, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST})
      c.all_on ? glEnable(cap) : glDisable(cap);
    c.light0_on ? glEnable(GL_LIGHT0) : glDisable(GL_LIGHT0);
    glDepthMask(GL_FALSE);
    // The raw GL calls above bypass the program's own count of units in use, so it is set by hand
    // to the case's figure.
    num_units         = c.units_before;
    ren.num_tex_units = c.offered;
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);

    // Counting covers just the call under test: the set-up before it and the checks after it
    // select units too and would spoil the number.
    SYS_test_gl_count_calls(true);
    WORLD_init_drawing_state();
    const int active_calls = SYS_test_gl_calls("glActiveTextureARB");
    SYS_test_gl_count_calls(false);

    for (GLenum cap : {GL_FOG, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST}) EXPECT_FALSE(glIsEnabled(cap));
    // Light 0 goes off only along with lighting. If lighting was already off, a light left on
    // stays on.
    EXPECT_EQ((bool)glIsEnabled(GL_LIGHT0), c.light0_on && !c.all_on);
    // Starts at the opposite of the expected value, so a query that fails cannot pass. Depth
    // writing was off before the call and must still be off.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    EXPECT_EQ(num_units, c.want_units);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, (GLint)(GL_TEXTURE0_ARB + c.want_active));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing on for the active unit";
    EXPECT_EQ(active_calls, c.want_active_calls);
    // Only a count above 1 makes the call switch the extra units off. With a count of 1 another
    // unit may rightly still be on, such as active unit 2 in the third case.
    if (c.units_before > 1) {
      for (int u = 1; u < 4; u++) {
        glActiveTextureARB(GL_TEXTURE0_ARB + u);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << u;
      }
      glActiveTextureARB(GL_TEXTURE0_ARB);
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "unit 0 stays on";
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_EQ(colour[3], 1.0f) << "white, opaque";
  }
  // Later tests find unit 0 active and the driver's real unit count again.
  glActiveTextureARB(GL_TEXTURE0_ARB);
  ren.num_tex_units = offered;
}
