// Terrain definitions with the real image search and texture manager on an
// offscreen context: slots shared by path, alpha-only borders, the ".png"
// beside a ".bmp" name, the package's "custom terrain textures:", and the
// fatal end for a missing image with the search's lines in "Error.out".

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <optional>
#include <set>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types_xdeg.h"
#include "core/mem_map.h"
#include "library_writer.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "shell/texman_test_support.h"
#include "terrain_table.h"

namespace {

// Every definition written by ter() starts with these three header lines, so a test's body holds
// only statements.
const char* kTerrainGlHead = "A\r\n800\r\nTERRAIN\r\n";

// The three colours are equal and grow by 30 a step along the diagonal, so (0,0) gives 0 and (2,1)
// gives 90. Alpha stays 255, so only the colours tell one pixel from another.
Px terrain_grey(int x, int y) {
  const int v = (x + y) * 30;
  return {v, v, v, 255};
}
Px terrain_green(int, int) { return {40, 160, 60, 255}; }

// Needs a current context and leaves the texture bound. If the query raises a GL error, v keeps
// its 0, which is neither of the wrap modes the tests compare with.
GLint tex_param(GLuint name, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

// A package under the test's "Custom Scenery", definitions in "terrain/".
class TerrainGL : public TexmanGL {
protected:
  // The old app_path is saved before set_resource_paths points the search at the temporary folder,
  // and bmp_path is built after it so that it uses the new app_path.
  void SetUp() override {
    TexmanGL::SetUp();
    saved_app = app_path;
    set_resource_paths(dir.path().c_str());
    bmp_path = app_path + "Resources:bitmaps:";
    pkg      = dir.path() + "Custom Scenery/Pkg/";
  }
  // Puts back the path saved in SetUp, which also undoes the later set_resource_paths calls of the
  // library tests.
  void TearDown() override {
    set_resource_paths(saved_app.c_str());
    TexmanGL::TearDown();
  }
  // dir.write takes a path relative to the temporary folder, while the returned path is the full
  // one made from pkg; both name the same file.
  std::string ter(const std::string& name, const std::string& body) {
    dir.write("Custom Scenery/Pkg/terrain/" + name, std::string(kTerrainGlHead) + body);
    return pkg + "terrain/" + name;
  }
  // A failed read is recorded without stopping the test, so a caller that indexes tman.ref_dat
  // with a slot should check that slot first.
  terrain_info_struct read(const std::string& path) {
    terrain_info_struct t;
    EXPECT_TRUE(io_read_terrain(path, t)) << path;
    return t;
  }

  std::string saved_app, pkg;
};

}  // namespace

// The second file asks for a clamped image, but its path already has a slot, so it gets that slot
// and the wrapping set up by the first load.
TEST_F(TerrainGL, SamePathSameSlotFirstFilterKept) {
  write_test_png(pkg + "terrain/a.png", 8, 8, PNG_COLOR_TYPE_RGB, terrain_green);
  const terrain_info_struct t1 = read(ter("one.ter", "BASE_TEX a.png\r\n"));
  const terrain_info_struct t2 = read(ter("two.ter", "BASE_TEX_NOWRAP a.png\r\n"));
  // Stops the test here on a bad slot, because the number indexes ref_dat below.
  ASSERT_GE(t1.plane_tex_ref, TEX_DYNAMIC);
  EXPECT_EQ(t2.plane_tex_ref, t1.plane_tex_ref);
  EXPECT_EQ(tex_param((GLuint)tman.ref_dat[t1.plane_tex_ref].ogl_num, GL_TEXTURE_WRAP_S), GL_REPEAT);
}

// Two mask files with the same pixels are needed: slots are shared by path, so with one file the
// second keyword would show the wrap mode of the first.
TEST_F(TerrainGL, BorderMasksAreAlphaOnlyFromGrey) {
  write_test_png(pkg + "terrain/a.png", 8, 8, PNG_COLOR_TYPE_RGB, terrain_green);
  write_test_png(pkg + "terrain/mask.png", 8, 8, PNG_COLOR_TYPE_RGB, terrain_grey);
  write_test_png(pkg + "terrain/mask2.png", 8, 8, PNG_COLOR_TYPE_RGB, terrain_grey);
  const terrain_info_struct t = read(ter("b.ter", "BASE_TEX a.png\r\nBORDER_TEX mask.png\r\n"));
  const terrain_info_struct w = read(ter("w.ter", "BASE_TEX a.png\r\nBORDER_TEX_WRAP mask2.png\r\n"));
  EXPECT_EQ(tman.ref_dat[t.plane_bor_ref].tex_mode, GL_ALPHA);
  EXPECT_EQ(tman.ref_dat[w.plane_bor_ref].tex_mode, GL_ALPHA);
  EXPECT_EQ(tman.ref_dat[t.plane_tex_ref].tex_mode, GL_RGB);
  EXPECT_EQ(tex_param((GLuint)tman.ref_dat[t.plane_bor_ref].ogl_num, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(tex_param((GLuint)tman.ref_dat[w.plane_bor_ref].ogl_num, GL_TEXTURE_WRAP_S), GL_REPEAT);
}

TEST_F(TerrainGL, BmpNameFindsThePngBesideAndCustomTexturesAreSearched) {
  write_test_png(pkg + "terrain/ground.png", 8, 8, PNG_COLOR_TYPE_RGB, terrain_green);
  write_test_png(pkg + "custom terrain textures/mix.png", 8, 8, PNG_COLOR_TYPE_RGB_ALPHA, terrain_grey);
  const terrain_info_struct t = read(ter("g.ter", "BASE_TEX ground.bmp\r\nCOMPOSITE_TEX mix.png\r\n"));
  // Written with slashes, then passed through set_dir_chars to match the form in which get_path
  // returns a path.
  std::string beside = pkg + "terrain/ground.png", custom = pkg + "custom terrain textures/mix.png";
  set_dir_chars(beside);
  set_dir_chars(custom);
  EXPECT_EQ(tman.get_path(t.plane_tex_ref), beside);
  // With two units or fewer the reader sets compo_tex_ref to 0, so there is no slot whose path
  // could be compared.
  if (ren.num_tex_units > 2) {
    ASSERT_GE(t.compo_tex_ref, TEX_DYNAMIC);
    EXPECT_EQ(tman.get_path(t.compo_tex_ref), custom);
  }
}

// The threadsafe style runs the test program again for the child, which goes through this body
// from the top. The folder therefore travels in an environment variable: the parent creates it and
// sets the variable, and the child finds the variable and writes into the same folder.
TEST(TerrainDeath, MissingImageLogsTheSearchThenTheAlert) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<TestTempDir> holder;
  std::string                folder;
  if (const char* d = getenv("KAVREL_TERRAIN_TEST_DIR")) {
    folder = d;
  } else {
    // Reached only when the variable is unset, so the child leaves holder empty and the parent
    // alone owns the folder.
    holder.emplace();
    folder = holder->path();
    setenv("KAVREL_TERRAIN_TEST_DIR", folder.c_str(), 1);
  }
  const std::string def = folder + "t.ter";
  // The block runs in the child and must end with exit code 1. The empty pattern accepts whatever
  // reaches stderr; the messages are checked afterwards by the parent, from the log file.
  EXPECT_EXIT(
      {
        if (chdir(folder.c_str()) != 0) std::abort();
        set_resource_paths(folder.c_str());
        xer.close();
        xer.clear();
        xer.open("Error.out", false);
        // As the shell's shut-down: the record to the open log, then closed.
        ALERT_set_fatal_shutdown([](const AlertRecord& r) {
          xer << ALERT_fatal_record(r);
          xer.close();
        });
        RealAlerts real;
        g_OGL_inited = 0;
        FILE* f      = std::fopen(def.c_str(), "wb");
        std::fputs("A\n800\nTERRAIN\nBASE_TEX nowhere.png\n", f);
        std::fclose(f);
        terrain_info_struct t;
        io_read_terrain(def, t);
      },
      ::testing::ExitedWithCode(1), "");
  std::string log = test_read_file(folder + "Error.out");
  std::erase(log, '\r');
  // The blank line is the alert's empty second line; the folder and the image name are its third
  // and fourth.
  const std::string rec = "file: fin_scn, line: 1811\nError, could not locate image for terrain\n\n" + folder +
                          "\nnowhere.png\n";
  // Only the start of the line is matched, up to the first path tried. It must be found at 0, so
  // the search beside the definition comes before anything else in the log.
  const size_t first = log.find("Failed to find resource 'nowhere.png' (parent = '" + folder + "' at '" + folder +
                                "nowhere.png'");
  EXPECT_EQ(first, 0u) << log;
  // Guards the unsigned subtraction below, which would wrap round if the log were shorter than the
  // record.
  ASSERT_GE(log.size(), rec.size()) << log;
  EXPECT_EQ(log.substr(log.size() - rec.size()), rec) << log;
  // Only candidate lines come before the record.
  for (size_t at = 0; at < log.size() - rec.size(); at = log.find('\n', at) + 1)
    EXPECT_EQ(log.compare(at, 24, "Failed to find resource "), 0) << log;
  // Without this, a repeat of the test in the same process would take itself for the child and
  // reuse the old folder.
  unsetenv("KAVREL_TERRAIN_TEST_DIR");
}

// The generated terrain library, read from the app folder: every definition
// of the table reads without an alert into the record the table says.
TEST_F(TerrainGL, GeneratedLibraryReadsAsItsTable) {
  const std::string app = test_app_folder();
  const std::string pkg_dir = app + "Resources/default scenery/" + TERLIB_package() + "/";
  if (app.empty() || !std::filesystem::exists(pkg_dir + "terrain/.generated"))
    TEST_SKIP_OR_FAIL_IN_CI("no generated terrain library (build app_content)");
  set_resource_paths(app.c_str());
  const int units = ren.num_tex_units;
  // Keeps the loop from passing on an empty or badly shortened table.
  ASSERT_GE(TERLIB_definitions().size(), 100u);
  for (const TerrainLibDef& d : TERLIB_definitions()) {
    SCOPED_TRACE(d.name);
    const terrain_info_struct t = read(pkg_dir + "terrain/" + d.name + ".ter");
    // The reader drops a composite when there are two texture units or fewer, so the expected
    // values below depend on the machine.
    const bool compo = !d.composite.empty() && units > 2;
    EXPECT_GE(t.plane_tex_ref, TEX_DYNAMIC);
    EXPECT_EQ(t.compo_tex_ref != 0, compo);
    EXPECT_EQ(t.night_tex_ref != 0, !d.lit.empty());
    EXPECT_EQ(t.plane_bor_ref != 0, !d.border.empty());
    if (t.plane_bor_ref) {
      EXPECT_EQ(tman.ref_dat[t.plane_bor_ref].tex_mode, GL_ALPHA);
    }
    EXPECT_EQ(t.projected, d.projected() ? 1 : 0);
    // Without a composite the definition's bits stay on any machine; with one they stay only if it
    // was kept, and otherwise the mode is 0.
    EXPECT_EQ(t.composite_mode, d.composite.empty() || compo ? d.composite_mode() : 0);
    // Dropping the composite also sets zap_alpha, even if the definition does not ask for it.
    EXPECT_EQ(t.zap_alpha, d.no_alpha || (!d.composite.empty() && !compo) ? 1 : 0);
    EXPECT_EQ(t.is_water, d.wet ? 1 : 0);
    if (d.proj_x) {
      EXPECT_EQ(t.plane_projection.x_tex_size_m, (float)d.proj_x);
    }
    if (d.cproj_x) {
      EXPECT_EQ(t.compo_projection.x_tex_size_m, (float)d.cproj_x);
    }
    EXPECT_FLOAT_EQ(t.bump_freq1, d.bumpy ? d.bump[0] : 1.0f);
    EXPECT_FLOAT_EQ(t.bump_amp2, d.bumpy ? d.bump[3] : 0.025f);
  }
  // Slots are shared by path: one slot an image.
  std::set<std::string> paths;
  for (size_t s = TEX_DYNAMIC; s < tman.ref_dat.size(); ++s)
    if (tman.ref_dat[s].load_type == TEX_LOAD_TEXTURE) {
      // insert reports false for a path already in the set, so a second slot for the same image
      // fails here.
      EXPECT_TRUE(paths.insert(tman.ref_dat[s].hard_path).second);
    }
  EXPECT_LE(paths.size(), TERLIB_images().size());
  // With more than two units this bound meets the one above, so the count must equal the table's;
  // with fewer it may fall short by up to eight.
  EXPECT_GE(paths.size(), TERLIB_images().size() - (units > 2 ? 0 : 8));
}

// The generated library through the tile loader's callback: a library
// exporting every "lib/terrain/" path, each definition accepted in pass 0
// of a fresh load state, no alert, and the two layers each appends carry
// the definition's settings and surface word.
TEST_F(TerrainGL, GeneratedLibraryThroughTheTileCallback) {
  const std::string app     = test_app_folder();
  const std::string pkg_dir = app + "Resources/default scenery/" + TERLIB_package() + "/";
  if (app.empty() || !std::filesystem::exists(pkg_dir + "terrain/.generated"))
    TEST_SKIP_OR_FAIL_IN_CI("no generated terrain library (build app_content)");
  set_resource_paths(app.c_str());

  // The library, owned by the generated package.
  std::vector<LIBW_Export> lines;
  // For example, "lib/terrain/rock_gray.ter" is exported as "terrain/rock_gray.ter" inside the
  // package.
  for (const TerrainLibDef& d : TERLIB_definitions())
    lines.push_back({"lib/terrain/" + d.name + ".ter", "terrain/" + d.name + ".ter"});
  ASSERT_TRUE(LIBW_Write(dir.file("library.txt"), lines));
  scenery_packages = {pkg_dir};
  // The library table is global, so entries left from earlier reads are removed before this one is
  // filled.
  dsf_library.clear();
  {
    unsigned char* p = nullptr;
    TolvMappedFile mf(dir.file("library.txt").c_str(), &p);
    ASSERT_TRUE(DSF_ReadLibrary(&mf, p, 0, "library.txt"));
  }

  clear_degree(&xdeg[0][0]);
  DSF_LoadState s{};
  s.degree = &xdeg[0][0];
  DSF_CleanLoadState(&s);
  s.custom_package = dir.path() + "Custom Scenery:pkg:";
  for (const TerrainLibDef& d : TERLIB_definitions())
    DSF_AcceptTerrainDef(("lib/terrain/" + d.name + ".ter").c_str(), &s);
  // The layers are read in pairs, base then border: definition 3 has entries 6 and 7. A wrong
  // count must stop the test before those entries are indexed.
  ASSERT_EQ(s.shared_layer_mapping.size(), 2 * TERLIB_definitions().size());

  const bool three = ren.num_tex_units > 2;
  for (size_t i = 0; i < TERLIB_definitions().size(); ++i) {
    const TerrainLibDef& d = TERLIB_definitions()[i];
    SCOPED_TRACE(d.name);
    const xlay_struct* base   = s.shared_layer_mapping[2 * i];
    const xlay_struct* border = s.shared_layer_mapping[2 * i + 1];
    // freq1, 256 amp1, freq2, 256 amp2, each cut to a byte; all bits for water.
    uint32_t surface = 0x01060406u;
    // The casts cut rather than round: bump values 2, 0.05, 8, 0.01 give the bytes 2, 12 (from
    // 12.8), 8 and 2 (from 2.56), so 0x020C0802. The default 0.025 becomes 6 in the same way.
    if (d.bumpy)
      surface = (uint32_t)d.bump[0] << 24 | (uint32_t)(256 * d.bump[1]) << 16 | (uint32_t)d.bump[2] << 8 |
                (uint32_t)(256 * d.bump[3]);
    // Comes after the bump values because water overrides them.
    if (d.wet) surface = 0xFFFFFFFFu;
    EXPECT_EQ(base->layer_surface, surface);
    EXPECT_EQ(border->layer_surface, surface);
    EXPECT_GE(base->plane_tex_ref, TEX_DYNAMIC);
    EXPECT_EQ(border->plane_tex_ref, base->plane_tex_ref);
    EXPECT_EQ(base->project_texes, d.projected() ? 1 : 0);
    const int mode = d.composite.empty() || three ? d.composite_mode() : 0;
    // The base layer never carries bit 8, while the border layer keeps the whole mode: 15 gives 7
    // here and 15 on the border.
    EXPECT_EQ(base->composite_texes, mode & ~8);
    EXPECT_EQ(border->composite_texes, mode);
    EXPECT_EQ(base->has_night_lite, d.lit.empty() ? 0 : 1);
    EXPECT_EQ(border->has_border_mask, d.border.empty() ? 0 : 1);
  }
  // "rock_gray" is there under its library name.
  EXPECT_NE(TERLIB_find("rock_gray"), nullptr);
  // The degree, the library and the package list are globals, so they are emptied again for the
  // tests that follow.
  clear_degree(&xdeg[0][0]);
  dsf_library.clear();
  scenery_packages.clear();
}
