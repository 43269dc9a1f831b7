// The OpenGL capability probe: what the version and extension strings make
// available, the report in the error log, and the default state.

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"
#include "shell_test_support.h"
#include "support/log_capture.h"

// Checks the OpenGL probe at two levels. The first tests hand version, extension and renderer
// strings straight to the parsing functions and create no window. OGL_find_caps turns strings into
// found flags, and OGL_set_avail turns those into the global availability flags that the table's
// rows are compared with. The last test opens an offscreen window, runs OGL_probe_capabilities
// once and compares its captured log with the driver's own answers, the globals it filled and the
// GL state it left behind.
struct CapsCase {
  const char* version;
  const char* extensions;
  int         tex_clamp, add_env, dis_fog, combine, vbo;
  const char* note;
};

// Several rows guard against shortcuts in reading the version. For "2.1" the major number must
// decide first, since a minor of 1 alone would fall short of 1.3 and lose combine. "10.0" read by
// its first digit would be 1.0 and lose clamp. The "2.1" row also expects no vertex buffers: the
// version alone does not grant them, the extension name does.
static const CapsCase CAPS_CASES[] = {
    {"1.1.0", "", 0, 0, 0, 0, 0, "1.1 offers nothing by itself"},
    {"1.1.0", "GL_SGIS_texture_edge_clamp", 1, 0, 0, 0, 0, "clamp from the SGI extension alone"},
    {"1.1.0", "GL_EXT_texture_edge_clamp GL_EXT_texture_env_combine", 1, 0, 0, 1, 0, "clamp ARB pair, combine EXT"},
    {"1.2.1", "", 1, 0, 0, 0, 0, "1.2 clamps but does not combine"},
    {"1.4", "", 1, 0, 0, 1, 0, "1.4 with no extensions: clamp and combine, no add"},
    {"1.5.0 NVIDIA 66.93", "GL_ARB_multitexture GL_EXT_texture_env_add", 1, 1, 0, 1, 0, "add needs multitexture"},
    {"1.3", "GL_ARB_texture_env_add", 1, 0, 0, 1, 0, "add without multitexture is no add"},
    {"2.1 Mesa 7.0", "", 1, 0, 0, 1, 0, "2.1 counts as at least 1.5"},
    {"4.5 (Compatibility Profile) Mesa 22.3.6", "GL_NV_fog_distance GL_ARB_vertex_buffer_object", 1, 0, 1, 1, 1,
     "today's drivers"},
    {"10.0", "", 1, 0, 0, 1, 0, "two-digit major version"},
    {"", "", 0, 0, 0, 0, 0, "empty version"},
    {"GENERIC", "", 0, 0, 0, 0, 0, "no number at all"},
    {"1.", "", 0, 0, 0, 0, 0, "a version without a minor number"},
};

TEST(GLProbe, AvailabilityFollowsVersionAndExtensions) {
  for (const CapsCase& c : CAPS_CASES) {
    // The availability flags are globals that each row overwrites, so they are checked before the
    // next row runs. Rows expecting 0 after rows expecting 1, such as the empty version after
    // "10.0", show that flags are cleared as well as raised.
    OGL_set_avail(OGL_find_caps(c.version, c.extensions));
    EXPECT_EQ(tex_clamp_avail, c.tex_clamp) << c.note;
    EXPECT_EQ(add_env_avail, c.add_env) << c.note;
    EXPECT_EQ(dis_fog_avail, c.dis_fog) << c.note;
    EXPECT_EQ(combine_avail, c.combine) << c.note;
    EXPECT_EQ(vbo_avail, c.vbo) << c.note;
  }
}

TEST(GLProbe, VersionFlagsAndNullStrings) {
  // A null extension list must not stop the version from being read.
  OGL_found f = OGL_find_caps("1.2", nullptr);
  EXPECT_EQ(f.opengl_12, 1);
  EXPECT_EQ(f.opengl_13, 0);
  f = OGL_find_caps(nullptr, nullptr);
  // The flags are 0 or 1, so a sum of 0 means all four are clear.
  EXPECT_EQ(f.opengl_12 + f.opengl_13 + f.mul_tex + f.vbo, 0);
  f = OGL_find_caps("1.3", "GL_APPLE_vertex_array_range GL_ARB_vertex_program GL_ARB_fragment_program");
  EXPECT_EQ(f.opengl_13, 1);
  EXPECT_EQ(f.var, 1);
  EXPECT_EQ(f.vshader, 1);
  EXPECT_EQ(f.fshader, 1);
}

TEST(GLProbe, NamesPastTheFieldAreStillFound) {
  // A list longer than the 5000-character field, with the names at its end.
  std::string ext;
  while (ext.size() < 7800) ext += "GL_XYZ_padding_extension ";
  // The padding is 25 characters long with its trailing space, so the loop stops at exactly 7800
  // after 312 copies. That space also keeps the first real name separate from the padding.
  ext += "GL_ARB_multitexture GL_ARB_texture_env_add GL_ARB_vertex_buffer_object";
  const OGL_found f = OGL_find_caps("1.5", ext.c_str());
  EXPECT_EQ(f.mul_tex, 1);
  EXPECT_EQ(f.env_add, 1);
  EXPECT_EQ(f.vbo, 1);
}

// Which GL_RENDERER strings name a software rasterizer, whose anisotropic
// filtering the probe holds down.
TEST(GLProbe, SoftwareRenderersAreKnownByName) {
  // The rows fix how loosely names match: upper case counts, and so does a name nested inside
  // another driver's string. "LLVM" alone must not count, because the AMD hardware row contains it
  // too.
  const struct {
    const char* renderer;
    bool        software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"LLVMPIPE", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"GENERIC", true},
      {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) Iris(R) Xe Graphics)", false},
      {"GDI GENERIC", false},  // the system's name is matched whole
      {"soft", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OGL_is_software_renderer(c.renderer), c.software) << (c.renderer ? c.renderer : "(null)");
}

// The probe against the real driver in an offscreen context.
TEST(GLProbe, ReportStateAndEntryPoints) {
  // GL calls need a current context, so the window comes before the probe and lives until the
  // state queries at the end of the test.
  OffscreenWindow win(64, 48);
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();
  std::string log;
  {
    LogCapture capture;
    // Fixed notation at the default precision prints six decimals, so 2 appears as 2.000000, the
    // form the checks on the log below expect.
    xer << std::fixed;
    OGL_probe_capabilities();
    log = capture.text();
  }

  // Labels ending in a value and a line end pin that value; those ending in a colon leave it to
  // the driver.
  const char* labels[] = {"OpenGL Situation :\r\n", "OpenGL Vendor    :", "OpenGL Render    :", "OpenGL Version   :",
                          "OpenGL Extensions:", "found_opengl_12  :1\r\n", "found_opengl_13  :1\r\n",
                          "found_clamp_SGI  :", "found_clamp_ARB  :", "found_comb_ARB   :", "found_mul_tex    :1\r\n",
                          "found_env_add    :", "found_dis_fog    :", "found_vbo        :1\r\n", "found_var        :",
                          "found_vsahder    :", "found_fshader    :", "num_tex_units    :", "max_iso_filtering:",
                          "max texture size :", "found_pbuffer    :0\r\n"};
  size_t at = 0;
  for (const char* l : labels) {
    // Each search starts at the previous hit, so a label that is present but too early in the log
    // fails as well.
    const size_t p = log.find(l, at);
    ASSERT_NE(p, std::string::npos) << "missing or out of order: " << l;
    at = p;
  }
  // The whole extension list goes to the log, even where the field is full.
  const char* driver_ext = (const char*)glGetString(GL_EXTENSIONS);
  ASSERT_NE(driver_ext, nullptr);
  EXPECT_NE(log.find(std::string("OpenGL Extensions:") + driver_ext + "\r\n"), std::string::npos);
  // One place in the field goes to the terminator: with 5000 places, a list of 7000 characters is
  // kept as 4999.
  EXPECT_EQ(strlen(ogl_extensions), std::min(strlen(driver_ext), (size_t)OGL_EXT_CHARS - 1));
  EXPECT_NE(log.find(std::string("OpenGL Render    :") + ogl_renderer + "\r\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(log, std::regex("max_iso_filtering:[0-9]+\\.[0-9]{6}\r\n"))) << "fixed-point";
  // The renderer here is Mesa's software one: the filtering is held down,
  // and one line says so, with what the driver offered.
  ASSERT_TRUE(OGL_is_software_renderer(ogl_renderer)) << ogl_renderer;
  EXPECT_EQ(ren.max_iso, OGL_SOFTWARE_MAX_ISO);
  GLfloat driver_iso = 0;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driver_iso);
  // The line about holding the filtering down is only expected when the driver offers more than
  // the limit, so this must hold before the text is built.
  ASSERT_GT(driver_iso, OGL_SOFTWARE_MAX_ISO);
  std::ostringstream held;
  held << std::fixed << "Software renderer: anisotropic filtering held at " << OGL_SOFTWARE_MAX_ISO
       << " of the driver's " << driver_iso << "\r\n";
  const size_t first = log.find(held.str());
  EXPECT_NE(first, std::string::npos) << log;
  // The expected line begins with "Software renderer", so searching one past its start finds only
  // a second mention. If the line was not found, npos + 1 wraps to 0 and the whole log is
  // searched.
  EXPECT_EQ(log.find("Software renderer", first + 1), std::string::npos) << "said once";

  EXPECT_GE(ren.num_tex_units, 2);
  EXPECT_EQ(vbo_avail, 1) << "Mesa lists the buffer extension and has every entry point";
  EXPECT_EQ(pbuffer_avail, 0);
  EXPECT_NE(glActiveTextureARB, nullptr);
  EXPECT_EQ(wglCreatePbufferARB, nullptr);
  EXPECT_TRUE(test_alerts().empty()) << "the software renderer here is not called GENERIC";

  // The default state.
  GLint v = 0;
  // Several of these values differ from a new context's defaults, which are counter-clockwise
  // front faces, GL_LESS for depth, GL_ALWAYS for alpha and GL_EXP for fog, so they show that the
  // probe really set them.
  glGetIntegerv(GL_FRONT_FACE, &v);
  EXPECT_EQ(v, GL_CW);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  glGetIntegerv(GL_CULL_FACE_MODE, &v);
  EXPECT_EQ(v, GL_BACK);
  glGetIntegerv(GL_DEPTH_FUNC, &v);
  EXPECT_EQ(v, GL_LEQUAL);
  glGetIntegerv(GL_BLEND_SRC, &v);
  EXPECT_EQ(v, GL_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA);
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &v);
  EXPECT_EQ(v, GL_GREATER);
  glGetIntegerv(GL_FOG_MODE, &v);
  EXPECT_EQ(v, GL_LINEAR);
  // Alignment 1 means rows without padding: five RGB pixels of 3 bytes take 15 bytes, where GL's
  // default of 4 would make it 16.
  glGetIntegerv(GL_PACK_ALIGNMENT, &v);
  EXPECT_EQ(v, 1);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &v);
  EXPECT_EQ(v, 1);
  glGetIntegerv(GL_SHADE_MODEL, &v);
  EXPECT_EQ(v, GL_SMOOTH);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &v);
  EXPECT_EQ(v, GL_AMBIENT_AND_DIFFUSE);
  EXPECT_TRUE(glIsEnabled(GL_DITHER));
  for (GLenum off : {GL_COLOR_LOGIC_OP, GL_STENCIL_TEST, GL_TEXTURE_1D, GL_NORMALIZE, GL_SCISSOR_TEST})
    EXPECT_FALSE(glIsEnabled(off)) << off;
  // Starting from ones keeps a query that writes nothing from passing as black. GL's default
  // ambient of 0.2, 0.2, 0.2, 1 would sum to 1.6.
  GLfloat amb[4] = {1, 1, 1, 1};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, amb);
  EXPECT_EQ(amb[0] + amb[1] + amb[2] + amb[3], 0.0f);
}
