// hl_mnw.cpp -- the shell's start-up and shut-down, the display mode, the
// window and its context, and the interface canvas.
// Runs: main thread; MACIBM_init once from init_sim, MACIBM_finishup once at
// the end (or from the fatal alert), the rest on demand.
// Reads: the resolution preferences, the interface image. Writes: every
// global record at start-up, the logs cyc dat xer, the resource folders, the
// tables, mnw (window, canvas, sound and speech results), g_OGL_inited,
// g_done.

#include "shell/hl_mnw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ios>
#include <type_traits>

#include "avionics/p_radios.h"
#include "core/load_close.h"
#include "core/log_repeat.h"
#include "core/0_math_utils.h"
#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_gl.h"
#include "core/hl_types_env.h"
#include "devices/HL_HARDWARE.h"
#include "devices/HL_MOVIE.h"
#include "devices/HL_NET.h"
#include "devices/Hl_JOY.h"
#include "devices/hl_least_devices.h"
#include "devices/sound.h"
#include "nav/1_airports.h"
#include "nav/DO_ATC.h"
#include "platform/sys_platform.h"
#include "platform/sys_write_file.h"
#include "platform/sys_window.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/1_planet.h"
#include "render/3_init.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "core/hl_alert.h"
#include "shell/hl_tables.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "shell/texman.h"
#include "sim/sim_reset.h"

// The version line that opens "Error.out".
static const char MNW_VERSION_TEXT[] = "Kavrel Version 8.11";

static bool s_finished = false;  // shut-down has run (a fault inside it must not run it again)

static uint8_t* first_aligned_16(uint8_t* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return p + ((16 - (a & 15)) & 15);
}

// The fatal alert's shut-down once the logs are open: its record goes into
// the error log, then everything closes without saving the preferences.
static void fatal_shutdown(const AlertRecord& r) {
  xer << "file: " << (r.file ? r.file : "") << ", line: " << r.line << "\n";
  xer << r.l1 << "\n" << r.l2 << "\n" << r.l3 << "\n" << r.l4 << "\n";
  MACIBM_finishup(0);
  g_done = 1;
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

// The built-in images MACIBM_init loads once the window is up, in their
// order: the interface images (the interface image's palette swatches are
// read from the scratch buffer after them), then the default legacy panel
// sheets, day and lit, so that plug-in text in the legacy fonts reads before
// any aircraft with an older-generation panel is loaded (its own sheets
// replace them then). An app folder without the sheets leaves their slots
// empty: that text draws blank.
struct StartupImage {
  int32_t     complain;  // 1: a missing image is fatal
  int32_t     slot;
  int32_t     filter;
  const char* name;
};
static const StartupImage STARTUP_IMAGES[] = {
    {1, 3049, TEX_FORMAT_RGB, "blank.png"},
    {1, 329, TEX_FORMAT_RGBA, "interface.png"},
    {0, 355, TEX_FORMAT_RGBA, "legacy custom panels:panel_test_nearest.png"},
    {0, 356, TEX_FORMAT_RGBA, "legacy custom panels:panel_test_nearest_LIT.png"},
    {0, 357, TEX_FORMAT_RGBA, "legacy custom panels:panel_test_linear.png"},
    {0, 358, TEX_FORMAT_RGBA, "legacy custom panels:panel_test_linear_LIT.png"},
};
static constexpr size_t STARTUP_IMAGES_INTERFACE = 2;  // the first two: the interface images

static void load_startup_image(const StartupImage& img) {
  tman.load_texture(img.complain, TEX_LOAD_TEXTURE, img.slot, img.filter, img.name);
}

void MACIBM_init() {
  s_finished = false;
  PRF_forget_reads();
  // The window class: every window message goes to IBM_handlewin; from here
  // on SIGINT and SIGTERM arrive as a close.
  SYS_register_window_class("Kavrel", IBM_handlewin);

  // The image buffers, each at the first 16-byte boundary of its storage.
  scratch_array = first_aligned_16(scratch_array_storage);
  for (int v = 0; v < COCKPIT_VIEWS; v++) cockpit_array[v] = first_aligned_16(cockpit_array_storage[v]);

  // Every record the settings live in starts from zero, and so do the
  // network's send buffers: all zeroed in one call, which leaves the pages a
  // first start never touched untouched (their zero bytes are their
  // value-initialised state; a plain assignment would put a fresh page behind
  // every byte of them, about 1.4 MB).
  {
    SysStore zero[16];
    size_t   n   = 0;
    auto     add = [&](auto& rec) {
      static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(rec)>>, "a record of plain values");
      zero[n++] = {(void*)&rec, sizeof rec};
    };
    add(con), add(mnw), add(ren), add(env), add(atm), add(nav), add(msc), add(stg), add(net);
    add(net_data), add(net_papt), add(net_vehN), add(net_veh1), add(net_vehA), add(net_stat), add(net_snap);
    SYS_zero_stores(zero, n);
  }

  // The ten aircraft slots, design and flight state.
  clear_all_acf();
  for (int i = 0; i < FLT_SLOT_COUNT; i++) clear_flt(i);

  // The three logs, by bare name: they land in the current folder, which
  // the launcher makes the program's folder. Each is a regular file or
  // nothing: a FIFO or a device of that name would block the start (or a
  // later write) for ever, so the program goes on without that log and says
  // so once on the standard error.
  const struct {
    TolvOutStream* log;
    const char*    name;
  } logs[] = {{&cyc, "Tolvik.out"}, {&dat, "Data.out"}, {&xer, "Error.out"}};
  for (const auto& l : logs) {
    const char* why = nullptr;
    if (std::FILE* f = SYS_fopen_regular_write(l.name, false, &why)) {
      std::fclose(f);
      l.log->open(l.name, false);
    }
    if (!l.log->is_open()) {
      std::fprintf(stderr, "MACIBM_init: %s: %s; going on without it\n", l.name, why ? why : "cannot be written");
      std::fflush(stderr);
    }
  }
  cyc << std::fixed;
  dat << std::fixed;
  xer << std::fixed;
  ALERT_set_fatal_shutdown(fatal_shutdown);
  xer << MNW_VERSION_TEXT << " compiled on " << __DATE__ << " " << __TIME__ << "\n";

  inf_use = 0;

  // The random ratios come first, the same on every run; then the sequence
  // moves on by an amount taken from the clock.
  init_randrat();
  advance_rand_by_clock(time_sec());

  // The program's folder and the resource folders below it.
  C_to_C(SYS_app_path(), C_s);
  set_resource_paths(C_s);

  THREAD_Init();

  // The start-up tables.
  ins_size = 1.0f;
  set_unit_factors();
  init_lookup_tables();
  ren.current_alpha = 1.0f;
  init_palette();
  init_win_gamma();

  // The resolution preferences, over their defaults.
  set_resolution_defaults();
  handle_prefs(0, 6, res_path);

  // A close that came already ends here, before the window system starts
  // (which alone can take a second on a busy machine).
  LOAD_check_close();

  // The built-in interface images loaded once the window is up are decoded
  // on the pool while the window and the driver start (0.09 to 0.11 s of
  // this thread's, most of it the driver's load); their loads take the
  // pixels.
  {
    TexAheadRequest ahead[std::size(STARTUP_IMAGES)];
    for (size_t i = 0; i < std::size(STARTUP_IMAGES); ++i) ahead[i] = {STARTUP_IMAGES[i].name, STARTUP_IMAGES[i].filter};
    tex_decode_ahead(ahead, std::size(ahead));
  }

  // The display mode, the window and the context, with a look for a close
  // between them (the video's start and each try at a window can take a
  // second on a busy machine). When they fail the resolution file is
  // spoiled on purpose, so that the next start keeps the 1024 x 768 x 32
  // defaults; a failure that a close caused ends start-up as the close does.
  const bool mode_set = MACIBM_setres(1);
  if (mode_set) LOAD_check_close();
  if (!mode_set || !MACIBM_getcontext()) {
    LOAD_check_close_now();
    if (ouf_open(res_path, FTYPE_PREFS, -999)) ouf.close();
    __MACIBM_alert(0, "I could not set up the graphics for Tolvik! I hope your monitor is at 1024x768 or higher! It must be!",
                   "You do not meet the system requirements or you do not have OpenGL drivers or you entered a bad "
                   "resolution in Tolvik!",
                   "You need at least 256 meg of RAM, 16 meg of VRAM, and OpenGl drivers for your 3-D accelerator card!",
                   "If you reset the resolution, you can try launching Tolvik again, since I am resetting Tolvik to "
                   "default resolution now.",
                   ALERT_FATAL, "hl_mnw", 3126);
  }

  LOAD_check_close();
  set_pix_specs(0);
  mnw.first_miss_cycle = 1;

  // The interface image must be there: without it the program was moved out
  // of its folder.
  {
    const std::string tried = SYS_map_path((bmp_path + "interface.png").c_str());
    std::ifstream     probe(tried, std::ios::binary);
    if (!probe)
      __MACIBM_alert(0, "I cannot open the graphics interface file!",
                     "It seems that you have moved Tolvik out of the Kavrel folder!",
                     "NO! NO! Create a shortcut if you want, but do not move the Tolvik application itself out of the "
                     "Kavrel folder that it came in!",
                     tried, ALERT_FATAL, "hl_mnw", 3141);
  }

  OGL_probe_capabilities();
  LOAD_check_close();

  // The sound device opens and the speech synthesizer loads from here on,
  // beside this thread's interface images and first progress screens;
  // sound's and speech's start-up take them in turn. Not while the window
  // and the driver start: the world's images decoded beside that start
  // slowed it (the six interface images decoded there are few enough: the
  // window and its context took 0.09 to 0.11 s with them and without).
  soun.SOUND_begin_ahead();

  // The built-in interface images; the interface image stays in the scratch
  // buffer for its palette swatches.
  {
    TexScratchBatch scratch;  // nothing else writes the buffer between the two loads
    for (size_t i = 0; i < STARTUP_IMAGES_INTERFACE; ++i) load_startup_image(STARTUP_IMAGES[i]);
  }
  palette_from_interface();
  for (size_t i = STARTUP_IMAGES_INTERFACE; i < std::size(STARTUP_IMAGES); ++i) load_startup_image(STARTUP_IMAGES[i]);

  MACIBM_clear_menus(1);
  MACIBM_startwind(-1, "initial init");
  g_OGL_inited = 1;
  g_done       = 0;

  // First run: no language yet, so the user picks one.
  if (mnw.lang < 0) {
    mnw.lang = 0;
    __MACIBM_alert(-1, "", "", "", "", ALERT_LANGUAGE, "hl_mnw", 3462);
  }
  MACIBM_setupforlang(0);

  MOV_init();
  mnw.vol_rat = 1.0f;

  MACIBM_showinit("Will init sound.");
  // The world's built-in images are decoded on the pool from here on, while
  // this thread starts the sound, the plug-ins and the rest of start-up;
  // the world start-up takes them, in its order. Not before the first
  // progress screen is up: the window's and the driver's start would share
  // the processors with them.
  WORLD_decode_builtin_textures_ahead();
  mnw.sound_avail = mnw.sound_on = soun.SOUND_init();
  MACIBM_showinit("Will init speech.");
  mnw.voice_avail = mnw.voice_on = soun.SPEECH_init();
  MACIBM_showinit("Will init joy.");
  JOY_init();

  // Sound starts on a silent device when there is no sound card, so this
  // fires only when not even that could be opened.
  if (!mnw.sound_avail)
    __MACIBM_alert(0, "Sound init failure!", "I cannot init your computer's sound system.",
                   "This would indicate lack of a sound card or drivers for the sound card.",
                   "You need to fix this before flying Tolvik", ALERT_FATAL, "hl_mnw", 3489);

  // The plain 2-D state: one texture unit on, unit 0 active, everything
  // else off.
  OGL_setstate(1, 1, 3, 4, 9, 11);
  if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0_ARB);
  OGL_setcolorINDEX(44, 1.0f);

  // The two cockpit textures composed in the scratch buffer.
  scratch_dx = 1024;
  scratch_dy = 1024;
  tman.load_texture(1, TEX_LOAD_TEXTURE, 345, TEX_FORMAT_RGBA, "scratch_array-t_3D_cockpit_rgb");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 346, TEX_FORMAT_ALPHA, "scratch_array-t_3D_cockpit_a  ");

  MACIBM_showinit("Will init plugins.");
  char folder[C_TO_C_FIELD];
  C_to_C(app_path, folder);
  TolvPInitializePlugins(folder);

  MACIBM_showinit("Starting application.");
}

// ---------------------------------------------------------------------------
// Shut-down
// ---------------------------------------------------------------------------
void MACIBM_finishup(int save) {
  if (s_finished) return;
  s_finished = true;

  // Only a file this run has read: a close early in start-up leaves the
  // user's files as they were.
  if (save) {
    if (PRF_was_read(PRF_RESOLUTION)) handle_prefs(0, 7, res_path);
    if (PRF_was_read(PRF_MAIN)) handle_prefs(1, 7, gen_path);
  }
  NET_close();
  JOY_close();
  soun.SOUND_stop();
  soun.SOUND_close();
  // The message spoken or shown last goes with the run: its time is of this
  // run's clock, and a start again would show it over its first seconds and
  // hold back its own controller and chatter until then.
  stl.verbal_string.clear();
  stl.verbal_timeout = 0.0f;
  TolvPShutdownPlugins();
  close_hardware_out();
  MOV_close();
  // Images decoded ahead that no load took (a close during loading): their
  // jobs stop before the pool does.
  tex_decode_ahead_forget();
  if (THREAD_IsInited()) THREAD_Cleanup();
  // The cloud field (its geometry is built on a field's first update only),
  // the simulation's own state, the view placement and the display lists
  // of the stars and the airports go with the run: a start again in this
  // process builds and counts from nothing, as a first start does. So do
  // the smoke and dust puffs still in the air: a start again drew them in
  // its first seconds and landed them with its own random draws, which
  // moved the weather's sequence on. So does a lightning strike still
  // lasting: its stop time is of this run's clock, and a start again
  // flickered it through as many of its own first seconds. And the
  // request menu's place and the mouse position it last saw: a start again
  // took the difference from the old position as a move, and the selection
  // jumped to the row under its pointer. And the flight-management unit's
  // cursor, readout and the destination its page last followed: a start
  // again whose plan's destination had the old index kept its page (and a
  // GPS flying to a latitude/longitude point, which follows the page) on
  // the plan's first entry.
  CLOU_reset_all();
  ligt.forget();
  ATC_forget_menu();
  FMS_reset_unit_state();
  puff.vec_puf.clear();
  SIM_forget_run();
  OBJ_forget_models();
  zoom_forget_run();
  star.forget_lists();
  PLANET_forget_run();
  APT_reset_pass();

  MACIBM_setres(0);
  EVENT_forget_run();

  ALERT_set_fatal_shutdown(nullptr);
  LOG_repeat_reset();  // the counts still held, before the logs close
  xer.close();
  cyc.close();
  dat.close();

  // The window and its context stay until the process ends, but this run
  // draws no more: its handle and what the probe found there are forgotten
  // (the extension entry points go with the window). A program started
  // again in the process makes its own window and probes its context.
  OGL_forget_capabilities();
  g_OGL_inited = 0;
  active_dc    = nullptr;
  mnw.window   = nullptr;
  SYS_unregister_window_class();
}

// ---------------------------------------------------------------------------
// Display mode, window and context
// ---------------------------------------------------------------------------
int MACIBM_setres(int on) {
  if (!mnw.set_res_now) {
    if (on) {
      SysDisplayMode m;
      mnw.col_res_now = SYS_current_display_mode(&m) && m.bits_per_pixel > 0 ? m.bits_per_pixel : 32;
      xer << "User set res to " << mnw.col_res_now << "\n";
    }
    return 1;
  }
  if (!on) {
    SYS_restore_display_mode();
    return 1;
  }
  SysDisplayMode now;
  if (SYS_current_display_mode(&now) && now.width && now.height && now.bits_per_pixel &&
      now.width == mnw.x_res_now && now.height == mnw.y_res_now && now.bits_per_pixel == mnw.col_res_now)
    return 1;
  // The first offered mode of the wanted size and depth. When none matches
  // the window opens at the wanted size on the unchanged desktop.
  SysDisplayMode m;
  for (int i = 0; SYS_display_mode(i, &m); i++) {
    if (!m.width || !m.height || !m.bits_per_pixel) continue;
    if (m.width != mnw.x_res_now || m.height != mnw.y_res_now || m.bits_per_pixel != mnw.col_res_now) continue;
    if (!SYS_change_display_mode(m)) return 0;
    break;
  }
  return 1;
}

int MACIBM_getcontext() {
  HWND__* w = SYS_create_window("Kavrel", mnw.x_res_now, mnw.y_res_now, mnw.col_res_now);
  if (!w) {
    xer << "MACIBM_getcontext: " << SYS_window_error() << "\n";
    return 0;
  }
  // The create message came during the creation; anything else pending is
  // handled before the window shows.
  while (!have_created_ibm_win) SYS_pump_messages();
  mnw.window = w;
  SYS_show_window(w);
  active_dc = w;
  return 1;
}

void set_pix_specs(int scaled) {
  mnw.xy_scale_coc = std::max(1.0f, std::min(mnw.x_res_now / 1024.0f, mnw.y_res_now / 768.0f));
  mnw.xy_scale_now = scaled ? mnw.xy_scale_coc : 1.0f;
  mnw.x1_pix       = 0.0f;
  mnw.y1_pix       = 0.0f;
  mnw.x2_pix       = mnw.x_res_now / mnw.xy_scale_now;
  mnw.y2_pix       = mnw.y_res_now / mnw.xy_scale_now;
  mnw.extra_ty     = mnw.y2_pix - 768.0f;
  mnw.extra_sx     = (mnw.x2_pix - 1024.0f) * 0.5f;
  mnw.x_ctr        = mnw.extra_sx + 512.0f;
  mnw.y_ctr        = 384.0f;
  if (mnw.top_win >= 0) OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
}
