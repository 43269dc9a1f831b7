// The window and its OpenGL context: offscreen (Mesa, no X server) for the
// window, the context, the entry table and the read-back; one smoke run
// under a real X server (Xvfb) with SDL's X11 driver.

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/sys_input.h"
#include "support/test_support.h"
#include "support/xvfb_support.h"
#include "window_test_support.h"

// Every pixel of an RGBA block equals (r, g, b, a) within one step.
static ::testing::AssertionResult all_pixels(const std::vector<uint8_t>& px, int r, int g, int b, int a) {
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const int got[4] = {px[i], px[i + 1], px[i + 2], px[i + 3]};
    const int want[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c)
      if (std::abs(got[c] - want[c]) > 1)
        return ::testing::AssertionFailure() << "pixel " << i / 4 << " channel " << c << " is " << got[c]
                                             << ", want " << want[c];
  }
  return ::testing::AssertionSuccess();
}

// 0.25, 0.5, 0.75 of 255, rounded: 63.75 -> 64, 127.5 -> 128, 191.25 -> 191.
constexpr float CLEAR_R = 0.25f, CLEAR_G = 0.5f, CLEAR_B = 0.75f;
constexpr int   CLEAR_R8 = 64, CLEAR_G8 = 128, CLEAR_B8 = 191;

TEST_F(WindowLayer, OffscreenWindowClearsAndReadsBack) {
  HWND__* w = SYS_create_window("Kavrel", 64, 48, 32);
  ASSERT_NE(w, nullptr) << SYS_window_error();
  EXPECT_EQ(SYS_main_window(), w);
  // WM_CREATE came during creation, naming the window.
  ASSERT_EQ(recorded().size(), 1u);
  EXPECT_EQ(recorded()[0].message, WM_CREATE);
  EXPECT_EQ(recorded()[0].window, w);
  EXPECT_EQ(SYS_create_window("Kavrel", 64, 48, 32), nullptr) << "one window only";

  // The context the program draws with: a 32- or 24-bit depth buffer,
  // immediate mode available. (Double buffering shows only under X: the
  // offscreen driver draws into one pixel buffer.)
  EXPECT_TRUE(SYS_gl_depth_bits() == 32 || SYS_gl_depth_bits() == 24) << SYS_gl_depth_bits();
  GLint depth_bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
  EXPECT_GE(depth_bits, 24);
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  glGetError();  // contexts before 3.2 know no profile: that is compatibility too
  EXPECT_EQ(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0) << "a core profile has no immediate mode";
  ASSERT_NE(glGetString(GL_RENDERER), nullptr);

  SYS_show_window(w);
  for (int i = 0; i < 3; ++i) SYS_pump_messages();
  EXPECT_TRUE(recorded_of(WM_PAINT).empty()) << "the offscreen driver never exposes; no paint without one";

  // Clear the frame, then a red 8 x 8 square at the bottom left: rows come
  // back bottom row first.
  glViewport(0, 0, 64, 48);
  glClearColor(CLEAR_R, CLEAR_G, CLEAR_B, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 8, 8);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_PACK_ALIGNMENT, 8);

  std::vector<uint8_t> px(64 * 48 * 4);
  ASSERT_TRUE(SYS_read_back_buffer(0, 0, 64, 48, px.data()));
  std::vector<uint8_t> corner(px.begin(), px.begin() + 4);
  EXPECT_TRUE(all_pixels(corner, 255, 0, 0, 255)) << "pixel 0 is the bottom left";
  std::vector<uint8_t> top_row(px.end() - 64 * 4, px.end());
  EXPECT_TRUE(all_pixels(top_row, CLEAR_R8, CLEAR_G8, CLEAR_B8, 255));
  std::vector<uint8_t> odd(3 * 5 * 4);
  ASSERT_TRUE(SYS_read_back_buffer(20, 20, 3, 5, odd.data())) << "an odd width needs pack alignment 1";
  EXPECT_TRUE(all_pixels(odd, CLEAR_R8, CLEAR_G8, CLEAR_B8, 255));
  GLint align = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &align);
  EXPECT_EQ(align, 8) << "the caller's alignment is put back";
  EXPECT_FALSE(SYS_read_back_buffer(0, 0, 0, 5, odd.data()));
  EXPECT_FALSE(SYS_read_back_buffer(0, 0, 5, -1, odd.data()));
  SYS_swap_buffers(w);

  // A real expose paints; the offscreen driver sends none, so post one.
  SDL_Event e   = {};
  e.type        = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  SYS_pump_messages();
  EXPECT_EQ(recorded_of(WM_PAINT).size(), 1u);
  EXPECT_EQ(recorded_of(WM_CLOSE).size(), 1u);
  EXPECT_EQ(SYS_main_window(), w) << "closing leaves the window to shut-down";

  SYS_destroy_window(w);
  EXPECT_EQ(recorded_of(WM_DESTROY).size(), 1u);
  EXPECT_EQ(SYS_main_window(), nullptr);
  EXPECT_FALSE(SYS_read_back_buffer(0, 0, 1, 1, px.data())) << "no context, nothing to read";
}

TEST_F(WindowLayer, EntryTableFollowsTheExtensionString) {
  ASSERT_NE(SYS_create_window("Kavrel", 32, 32, 32), nullptr) << SYS_window_error();
  const int found = SYS_gl_load_entries();

  // The extension names, split here on their own.
  std::set<std::string> listed;
  std::istringstream    words((const char*)glGetString(GL_EXTENSIONS));
  for (std::string wname; words >> wname;) listed.insert(wname);
  EXPECT_GT(listed.size(), 100u) << "the driver's list is long (several thousand characters)";

  struct Group {
    std::vector<const void*> entries;
    bool                     listed;
    const char*              name;
  } groups[] = {
      {{(void*)SYS_gl.glMultiTexCoord2fARB, (void*)SYS_gl.glMultiTexCoord2fvARB, (void*)SYS_gl.glActiveTextureARB,
        (void*)SYS_gl.glClientActiveTextureARB},
       listed.count("GL_ARB_multitexture") > 0, "multitexture"},
      {{(void*)SYS_gl.glBindBufferARB, (void*)SYS_gl.glDeleteBuffersARB, (void*)SYS_gl.glGenBuffersARB,
        (void*)SYS_gl.glIsBufferARB, (void*)SYS_gl.glBufferDataARB, (void*)SYS_gl.glBufferSubDataARB,
        (void*)SYS_gl.glGetBufferSubDataARB, (void*)SYS_gl.glMapBufferARB, (void*)SYS_gl.glUnmapBufferARB,
        (void*)SYS_gl.glGetBufferParameterivARB, (void*)SYS_gl.glGetBufferPointervARB},
       listed.count("GL_ARB_vertex_buffer_object") > 0, "buffer objects"},
      {{(void*)SYS_gl.glProgramStringARB, (void*)SYS_gl.glBindProgramARB, (void*)SYS_gl.glDeleteProgramsARB,
        (void*)SYS_gl.glGenProgramsARB, (void*)SYS_gl.glProgramEnvParameter4dARB,
        (void*)SYS_gl.glProgramEnvParameter4dvARB, (void*)SYS_gl.glProgramEnvParameter4fARB,
        (void*)SYS_gl.glProgramEnvParameter4fvARB, (void*)SYS_gl.glProgramLocalParameter4dARB,
        (void*)SYS_gl.glProgramLocalParameter4dvARB, (void*)SYS_gl.glProgramLocalParameter4fARB,
        (void*)SYS_gl.glProgramLocalParameter4fvARB, (void*)SYS_gl.glGetProgramEnvParameterdvARB,
        (void*)SYS_gl.glGetProgramEnvParameterfvARB, (void*)SYS_gl.glGetProgramLocalParameterdvARB,
        (void*)SYS_gl.glGetProgramLocalParameterfvARB, (void*)SYS_gl.glGetProgramivARB,
        (void*)SYS_gl.glGetProgramStringARB, (void*)SYS_gl.glIsProgramARB},
       listed.count("GL_ARB_vertex_program") + listed.count("GL_ARB_fragment_program") > 0, "programs"},
      {{(void*)SYS_gl.wglCreatePbufferARB, (void*)SYS_gl.wglGetPbufferDCARB, (void*)SYS_gl.wglReleasePbufferDCARB,
        (void*)SYS_gl.wglDestroyPbufferARB, (void*)SYS_gl.wglQueryPbufferARB, (void*)SYS_gl.wglBindTexImageARB,
        (void*)SYS_gl.wglReleaseTexImageARB, (void*)SYS_gl.wglSetPbufferAttribARB},
       false, "pixel buffers (Windows only)"},
  };
  size_t total = 0, nonnull = 0;
  for (const Group& g : groups) {
    total += g.entries.size();
    for (const void* p : g.entries) {
      EXPECT_EQ(p != nullptr, g.listed) << g.name;
      nonnull += p != nullptr;
    }
  }
  EXPECT_EQ(total, 42u);
  EXPECT_EQ((size_t)found, nonnull);
  // Mesa's compatibility contexts list all three families.
  EXPECT_EQ(found, 4 + 11 + 19);

  // Whole names only.
  EXPECT_TRUE(SYS_gl_has_extension("GL_ARB_multitexture"));
  EXPECT_FALSE(SYS_gl_has_extension("GL_ARB_multi"));
  EXPECT_FALSE(SYS_gl_has_extension("ARB_multitexture"));
  EXPECT_FALSE(SYS_gl_has_extension(""));
  EXPECT_NE(SYS_gl_proc_address("glActiveTextureARB"), nullptr);

  // Losing the context empties the table.
  SYS_destroy_window(SYS_main_window());
  EXPECT_EQ(SYS_gl.glActiveTextureARB, nullptr);
  EXPECT_FALSE(SYS_gl_has_extension("GL_ARB_multitexture"));
  EXPECT_EQ(SYS_gl_load_entries(), 0);
}

TEST_F(WindowLayer, EntryTableCountsCallsUnderTheSeam) {
  ASSERT_NE(SYS_create_window("Kavrel", 16, 16, 32), nullptr) << SYS_window_error();
  ASSERT_GT(SYS_gl_load_entries(), 0);
  const auto real_active = SYS_gl.glActiveTextureARB;

  SYS_test_gl_count_calls(true);
  EXPECT_NE(SYS_gl.glActiveTextureARB, real_active);
  EXPECT_EQ(SYS_gl.wglCreatePbufferARB, nullptr) << "null entries stay null";
  // What the shell copies out of the table counts too.
  PFNGLACTIVETEXTUREARBPROC copied = SYS_gl.glActiveTextureARB;
  copied(GL_TEXTURE1_ARB);
  SYS_gl.glActiveTextureARB(GL_TEXTURE0_ARB + 2);
  GLuint buf = 0;
  SYS_gl.glGenBuffersARB(1, &buf);
  const GLboolean is_buf = SYS_gl.glIsBufferARB(buf);
  EXPECT_EQ(SYS_test_gl_calls("glActiveTextureARB"), 2);
  EXPECT_EQ(SYS_test_gl_calls("glGenBuffersARB"), 1);
  EXPECT_EQ(SYS_test_gl_calls("glIsBufferARB"), 1);
  EXPECT_EQ(SYS_test_gl_calls("glBindBufferARB"), 0);
  EXPECT_EQ(SYS_test_gl_calls("glNoSuchThing"), -1);
  // ... and the calls still reach the driver, results included.
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
  EXPECT_EQ(active, (GLint)(GL_TEXTURE0_ARB + 2));
  EXPECT_NE(buf, 0u);
  EXPECT_EQ(is_buf, GL_FALSE) << "a generated name is no buffer until bound";

  SYS_test_gl_count_calls(false);
  EXPECT_EQ(SYS_gl.glActiveTextureARB, real_active);
  SYS_test_gl_count_calls(true);
  EXPECT_EQ(SYS_test_gl_calls("glActiveTextureARB"), 0) << "counts restart";
  SYS_test_gl_count_calls(false);
}

TEST_F(WindowLayer, OffscreenDriverOffersNoModes) {
  SysDisplayMode m;
  EXPECT_FALSE(SYS_display_mode(0, &m)) << "its one listed mode is 0 x 0 of no format";
  ASSERT_TRUE(SYS_current_display_mode(&m));
  EXPECT_GT(m.width, 0);
  EXPECT_GT(m.height, 0);
  EXPECT_EQ(m.bits_per_pixel, 32) << "8-bit RGB in four bytes counts as 32, as Windows counts it";
  SysDisplayMode want = m;
  EXPECT_FALSE(SYS_change_display_mode(want)) << "not offered, so not switched";
  SYS_restore_display_mode();
  // The window still opens at the size asked for.
  HWND__* w = SYS_create_window("Kavrel", 1280, 1024, 32);
  ASSERT_NE(w, nullptr) << SYS_window_error();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &dw, &dh);
  EXPECT_EQ(dw, 1280);
  EXPECT_EQ(dh, 1024);
  EXPECT_EQ(SYS_create_window("Kavrel", 0, 10, 32), nullptr);
}

// Under Mesa's no-op driver nothing is drawn: a read of the back buffer ends
// the process with status 70 and a line naming the read, whatever word
// turns the driver on; a false word (as Mesa reads them) or no variable
// reads the pixels. Each case runs in a child started with the variable set.
TEST_F(WindowLayer, ReadBackEndsTheProcessUnderTheNoOpDriver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char*       was = getenv("GALLIUM_NOOP");
  const std::string kept = was ? was : "";
  struct Case {
    const char* value;  // nullptr: not set
    bool        ends;
  };
  const Case cases[] = {{"1", true},      {"true", true},  {"YES", true}, {"0", false},
                        {"false", false}, {"No", false},   {"f", false},  {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    if (c.value)
      setenv("GALLIUM_NOOP", c.value, 1);
    else
      unsetenv("GALLIUM_NOOP");
    const auto read = [] {
      HWND__* w = SYS_create_window("Kavrel", 16, 16, 32);
      uint8_t px[4 * 4 * 4];
      SYS_exit_now(w && SYS_read_back_buffer(0, 0, 4, 4, px) ? 0 : 3);
    };
    if (c.ends)
      EXPECT_EXIT(read(), ::testing::ExitedWithCode(70),
                  "SYS_read_back_buffer reads pixels back under the no-op GL driver \\(GALLIUM_NOOP\\), which draws "
                  "nothing: run this on the real driver");
    else
      EXPECT_EXIT(read(), ::testing::ExitedWithCode(0), "");
  }
  if (was)
    setenv("GALLIUM_NOOP", kept.c_str(), 1);
  else
    unsetenv("GALLIUM_NOOP");
}

// ---------------------------------------------------------------------------
// Under a real X server
// ---------------------------------------------------------------------------

TEST_F(WindowLayer, XvfbSmoke) {
  if (!test_have_program("Xvfb")) TEST_SKIP_OR_FAIL_IN_CI("Xvfb is not installed");
  TestXvfb x;
  ASSERT_TRUE(x.start(640, 480)) << "Xvfb did not start";
  ScopedEnv env;
  env.set("DISPLAY", x.display().c_str());
  env.set("SDL_VIDEODRIVER", "x11");
  SYS_video_shutdown();

  // Xvfb offers exactly its screen's mode, with no refresh rate.
  SysDisplayMode m;
  ASSERT_TRUE(SYS_display_mode(0, &m)) << SYS_window_error();
  EXPECT_EQ(m.width, 640);
  EXPECT_EQ(m.height, 480);
  EXPECT_EQ(m.bits_per_pixel, 32);
  EXPECT_EQ(m.refresh_hz, 0);
  EXPECT_FALSE(SYS_display_mode(1, &m));
  SysDisplayMode now;
  ASSERT_TRUE(SYS_current_display_mode(&now));
  EXPECT_EQ(now.width, 640);
  SysDisplayMode other = {800, 600, 32, 60};
  EXPECT_FALSE(SYS_change_display_mode(other)) << "not offered";
  SysDisplayMode same = {640, 480, 32, 60};
  EXPECT_TRUE(SYS_change_display_mode(same)) << "a stated refresh matches the unstated one";

  HWND__* w = SYS_create_window("Kavrel", 640, 480, 32);
  ASSERT_NE(w, nullptr) << SYS_window_error();
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  GLboolean dbl = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &dbl);
  EXPECT_EQ(dbl, GL_TRUE);
  EXPECT_TRUE(SYS_gl_depth_bits() == 32 || SYS_gl_depth_bits() == 24) << SYS_gl_depth_bits();
  EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN)
      << "the chosen mode took effect: " << SYS_window_error();
  ASSERT_EQ(recorded_of(WM_CREATE).size(), 1u);
  SYS_show_window(w);
  // The server exposes the mapped window: that is the one paint.
  for (int i = 0; i < 200 && recorded_of(WM_PAINT).empty(); ++i) {
    SYS_pump_messages();
    SYS_sleep_ms(10);
  }
  EXPECT_GE(recorded_of(WM_PAINT).size(), 1u) << "a real expose paints";

  glViewport(0, 0, 640, 480);
  glClearColor(CLEAR_R, CLEAR_G, CLEAR_B, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<uint8_t> px(4);
  ASSERT_TRUE(SYS_read_back_buffer(320, 240, 1, 1, px.data()));
  EXPECT_TRUE(all_pixels(px, CLEAR_R8, CLEAR_G8, CLEAR_B8, 255)) << "the back buffer before the swap";
  SYS_swap_buffers(w);
  EXPECT_EQ(SYS_gl_load_entries(), 4 + 11 + 19) << "GLX answers any name; the extension list decides";
  EXPECT_EQ(SYS_gl.wglCreatePbufferARB, nullptr);

  // Injected input reaches the procedure the same way under X.
  SysInput in;
  in.kind = SYS_IN_KEYDOWN;
  in.vk   = VK_F1;
  SYS_inject_input(in);
  SYS_pump_messages();
  auto keys = recorded_of(WM_KEYDOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wparam, (uintptr_t)VK_F1);

  SYS_restore_display_mode();
  EXPECT_FALSE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(SYS_change_display_mode(m)) << "with the window open the switch is immediate";
  EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN);
  SYS_restore_display_mode();
  SYS_destroy_window(w);
  EXPECT_EQ(recorded_of(WM_DESTROY).size(), 1u);
  SYS_video_shutdown();
}
