// Every file a first start reads, and what our panels look like in it: the
// whole program run in this process in a fresh copy of the app folder with
// the demo area's tiles, on an offscreen window, a clock of 1/60 s a frame
// and a script run before each buffer swap. The airliner at KSBD at noon
// (views forward, forward with the 3-D cockpit, runway), then at night with
// the cockpit lights failed and working; the trainer in a run of its own,
// and picked in the aircraft dialog of a running program.
// Every path the program resolved is recorded: found files must be ones the
// build installed and, read again after the run by the program's own reader
// of their kind, be taken whole (an image holding the channels each of its
// texture loads asked); requests not found must be optional ones.
// The manifest and the pictures go into the build folder.
// ctest: one process per test (each test starts the whole program).

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "aircraft/IO_AFL.h"
#include "core/INITGEN.h"
#include "core/hl_text.h"
#include "core/io_stream.h"
#include "core/mem_map.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "nav/io_apt_nav.h"
#include "render/lightning-stars.h"
#include "DSFEmptyCallbacks.h"
#include "scenery/DSFLib.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "support/gl_read_back.h"
#include "support/log_capture.h"
#include "support/png_read.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "panel/p_tapes.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "shell/texman.h"
#include "shell/texman_test_seams.h"
#include "core/hl_catalogue.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "texman_test_support.h"
#include "support/picture_support.h"

namespace first_start_kit_test {

namespace fs = std::filesystem;
namespace sr = scripted_run;

constexpr int W = 1024, H = 768;

// [SECTION] The run

void key_event(int kind, int vk) {
  SysInput in;
  in.kind = kind;
  in.vk   = vk;
  SYS_inject_input(in);
}
// The view key of command slot 'slot' as the keyboard types it.
void press_slot_key(int slot) {
  const int c = (unsigned char)mnw.key[slot];
  if (std::isupper(c)) key_event(SYS_IN_KEYDOWN, VK_SHIFT);
  press_key(std::toupper(c));
  if (std::isupper(c)) key_event(SYS_IN_KEYUP, VK_SHIFT);
}

// The main preference file of a first run with the airliner or the trainer.
void write_prefs(const AppFolder& app, bool trainer) { write_main_prefs(app, trainer); }

// The frame pixel (rows bottom first) at panel point (x, y) of the forward panel.
struct Frame {
  std::vector<uint8_t> px;
  const uint8_t*       at_panel(float x, float y) const {
    const int wx = std::clamp((int)std::lround((x + mnw.extra_sx) * mnw.xy_scale_coc), 0, W - 1);
    const int wy = std::clamp((int)std::lround((y - zoom.scroll_pix()) * mnw.xy_scale_coc), 0, H - 1);
    return &px[((size_t)wy * W + wx) * 4];
  }
  const uint8_t* at_window(int x, int y_up) const { return &px[((size_t)y_up * W + x) * 4]; }
};

// What a script saw, for the test body to judge after the run.
struct Seen {
  int         view_noon = 0, view_3d = 0, view_runway = 0;
  Frame       first, noon, night_off, night_on;
  float       scroll_pix = 0, extra_sx = 0, xy_scale = 1;
  // The panel scrolled down by the Down arrow and back up by the Up arrow:
  // the frame of its lower part and the scroll after each key; 'lower_rows'
  // the panel's rows under the screen (the image's rows over the design's
  // 768 at 1024 x 768), by which the load moved every slot up.
  Frame       lower;
  float       scroll_lower = -1, scroll_back = -1, lower_rows = 0;
  int         mask_above = -1, mask_body = -1, bmp_avail0 = -1, bmp_avail8 = -1, lites_off = -1, lites_on = -1;
  std::string acf;
  float       ins_x[128] = {}, ins_y[128] = {};  // the first slots' centres, panel pixels
  float       ins_size[128] = {};                 // and their scales
  std::string picture;                           // the file a script's frame goes to
  int         decoded = 0;                      // PNGs the texture manager decoded at the end
  std::vector<std::string> undecoded;            // and those it could not, or over 1024 a side
  size_t own_loads_from = 0, own_loads_to = 0;   // the texture loads those decodes recorded: not the program's
};
Seen s_seen;

Frame grab(const char* name) {
  Frame f{test_read_frame(W, H)};
  EXPECT_TRUE(test_write_build_png(name, W, H, f.px)) << name;
  return f;
}

// The 3-D cockpit's mask read back from its texture (slot 346, 1024 x 1024,
// rows bottom first): one byte a texel, held as alpha or as luminance.
std::vector<uint8_t> read_mask() {
  std::vector<uint8_t> rgba((size_t)1024 * 1024 * 4, 7);
  glBindTexture(GL_TEXTURE_2D, (GLuint)tman.ref_dat[346].ogl_num);
  test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const bool alpha = tman.ref_dat[346].tex_mode == GL_ALPHA;
  std::vector<uint8_t> out((size_t)1024 * 1024);
  for (size_t i = 0; i < out.size(); ++i) out[i] = rgba[i * 4 + (alpha ? 3 : 0)];
  return out;
}

// Every PNG found so far, decoded again by the texture manager itself (the
// program's reader, context current): it must load and be at most 1024 a side.
void decode_every_png_read(Seen* s) {
  const std::vector<std::string> paths = SYS_test_recorded_paths();
  std::set<std::string>          done;
  s->own_loads_from = tex_test_recorded_loads().size();
  for (const std::string& p : paths) {
    if (p.size() < 4 || p.compare(p.size() - 4, 4, ".png") != 0 || !done.insert(p).second) continue;
    std::error_code ec;
    if (p.compare(0, app_path.size(), app_path) != 0 || !fs::is_regular_file(p, ec)) continue;
    const int ok = tman.load_texture(0, TEX_LOAD_DECODE, 0, TEX_FORMAT_AUTO, p);
    const int w = (int)tman.ref_dat[0].tex_dx_vis, h = (int)tman.ref_dat[0].tex_dy_vis;
    if (ok == 1 && w > 0 && h > 0 && w <= 1024 && h <= 1024) ++s->decoded;
    else s->undecoded.push_back(p + " (" + std::to_string(w) + " x " + std::to_string(h) + ")");
  }
  s->own_loads_to = tex_test_recorded_loads().size();
}

void set_time_of_day(float local_h) {
  mnw.locl_time = local_h * 3600.0f;
  // KSBD lies near 117.25 W: its solar day runs 7.8 hours behind UTC.
  mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
}

// Whether the frame after 'frame' is drawn: the start's first frames are
// (scripted_run.h), and the frames read with the kDrawnBeforeRead before
// each of them; the frames between only run (the start's loading, the clock,
// the views' and the lights' changes). Drawn every frame, the airliner's 415
// frames took about 51 CPU-s against 19, the trainer's 265 about 31 against
// 9, the aircraft dialog's run 31 against 11 (a loaded machine). The runs read the same files; their pictures differ
// only in a few instruments' needles and bars, which move towards their
// readings as the panel is drawn (none of them judged here).
constexpr int kDrawnBeforeRead = 12;
template <size_t N> bool draw_next(const int (&reads)[N]) {
  const int next = sr::s_frame + 1;
  for (int r : reads)
    if (next <= r && next >= r - kDrawnBeforeRead) return true;
  return false;
}

// The panel scrolled by its keys in view 1500: the Down arrow at 'frame',
// the lower part read 100 frames later and the Up arrow, the scroll read
// 40 frames after that (the scroll moves a fifteenth of the way each drawn
// frame: 100 frames leave a quarter of a pixel of 256, 40 a sixteenth).
constexpr int SCROLL_READ = 100, SCROLL_BACK = 40;
void scroll_down_and_back(int frame, const char* picture) {
  Seen& s = s_seen;
  if (sr::s_frame == frame) {
    s.lower_rows = zoom.Pscroll_UP[0];
    press_key(VK_DOWN);
  }
  if (sr::s_frame == frame + SCROLL_READ) {
    s.scroll_lower = zoom.scroll_pix();
    s.lower        = grab(picture);
    press_key(VK_UP);
  }
  if (sr::s_frame == frame + SCROLL_READ + SCROLL_BACK) s.scroll_back = zoom.scroll_pix();
}
// Whether the frame after 'frame' is one of the scroll's: the panel moves
// towards its stop in drawn frames only, so all of them are drawn.
bool scroll_draws_next(int frame) {
  const int next = sr::s_frame + 1;
  return next > frame && next <= frame + SCROLL_READ + SCROLL_BACK;
}

// The airliner's script: noon in three views, then night without and with
// the cockpit lights. Frames: 1 land, 2 pause and noon, 3 the first frame
// read, 200 the noon frame of view 1500 read (the world loaded, no view
// changed before) and the panel scrolled down, 300 read and up again, 340
// view 1521, 370 read and view 1517, 400 read and view 1500, 435 night
// with the lights failed, 490 read and the lights working, 550 read, 555
// close.
void airliner_script() {
  Seen& s = s_seen;
  static constexpr int kReads[] = {3, 200, 370, 400, 490, 550};
  sr::s_draw_every              = draw_next(kReads) || scroll_draws_next(200) ? 1 : 1 << 20;
  if (sr::s_frame == 1) make_sure_of_land();
  if (sr::s_frame == 2) {
    mnw.paused = 1;
    set_time_of_day(12);
  }
  if (sr::s_frame == 3) s.first = grab("first_start_airliner_first_1500.png");
  if (sr::s_frame == 200) {
    s.view_noon  = ren.view_type_act;
    s.scroll_pix = zoom.scroll_pix(), s.extra_sx = mnw.extra_sx, s.xy_scale = mnw.xy_scale_coc;
    s.noon       = grab("first_start_airliner_noon_1500.png");
    for (int i = 0; i < 128; ++i) s.ins_x[i] = veh[0].ins_x[i], s.ins_y[i] = veh[0].ins_y[i];
    for (int i = 0; i < 128; ++i) s.ins_size[i] = veh[0].ins_size[i];
    s.bmp_avail0 = ren.view_bmp_avail[0], s.bmp_avail8 = ren.view_bmp_avail[8];
    const std::vector<uint8_t> mask = read_mask();
    // Rows of the image, the design panel's over its lower part's 256.
    s.mask_above = mask[(size_t)(700 + 256) * 1024 + 512], s.mask_body = mask[(size_t)(300 + 256) * 1024 + 40];
    s.acf        = veh[0].path;
  }
  scroll_down_and_back(200, "first_start_airliner_noon_1500_lower.png");
  if (sr::s_frame == 340) {
    // Ctrl + '\': forward with the 3-D cockpit
    key_event(SYS_IN_KEYDOWN, VK_CONTROL);
    press_key(VK_OEM_5);
    key_event(SYS_IN_KEYUP, VK_CONTROL);
  }
  if (sr::s_frame == 370) {
    s.view_3d = ren.view_type_act;
    grab("first_start_airliner_noon_1521.png");
    press_slot_key(84);  // the runway view
  }
  if (sr::s_frame == 400) {
    s.view_runway = ren.view_type_act;
    grab("first_start_airliner_noon_1517.png");
    press_slot_key(77);  // forward again
  }
  if (sr::s_frame == 435) {
    set_time_of_day(0);
    flt[0].fail_stat[355] = FAIL_STAT_FAILED;
  }
  if (sr::s_frame == 490) {
    s.lites_off = skyc.cockpit_lites_on();
    s.night_off = grab("first_start_airliner_night_lights_off.png");
    flt[0].fail_stat[355] = 0;
  }
  if (sr::s_frame == 550) {
    s.lites_on = skyc.cockpit_lites_on();
    s.night_on = grab("first_start_airliner_night_lights_on.png");
  }
  if (sr::s_frame == 552) decode_every_png_read(&s);
  if (sr::s_frame == 555) close_window();
}

// The trainer's script: noon read at 200 in view 1500 as the start left it
// and the panel scrolled down, 300 read and up again, night at 340, read at
// 400, close at 405.
void trainer_script() {
  Seen& s = s_seen;
  static constexpr int kReads[] = {200, 400};
  sr::s_draw_every              = draw_next(kReads) || scroll_draws_next(200) ? 1 : 1 << 20;
  if (sr::s_frame == 1) make_sure_of_land();
  if (sr::s_frame == 2) {
    mnw.paused = 1;
    set_time_of_day(12);
  }
  if (sr::s_frame == 200) {
    s.view_noon  = ren.view_type_act;
    s.scroll_pix = zoom.scroll_pix(), s.extra_sx = mnw.extra_sx, s.xy_scale = mnw.xy_scale_coc;
    s.noon       = grab("first_start_trainer_noon_1500.png");
    s.bmp_avail0 = ren.view_bmp_avail[0];
    s.acf        = veh[0].path;
    for (int i = 0; i < 128; ++i) s.ins_x[i] = veh[0].ins_x[i], s.ins_y[i] = veh[0].ins_y[i];
    for (int i = 0; i < 128; ++i) s.ins_size[i] = veh[0].ins_size[i];
  }
  scroll_down_and_back(200, "first_start_trainer_noon_1500_lower.png");
  if (sr::s_frame == 340) set_time_of_day(0);
  if (sr::s_frame == 400) {
    s.lites_on = skyc.cockpit_lites_on();
    s.night_on = grab("first_start_trainer_night.png");
  }
  if (sr::s_frame == 405) close_window();
}

// [SECTION] The files

// A PNG's facts: its size, channels and gAMA (100000 x gamma, 0 without);
// whether it holds colour (a palette does) and alpha (a channel or a tRNS
// chunk), and whether its colours are all grey (red = green = blue in every
// 8-bit pixel or palette entry).
struct PngFacts {
  bool     ok = false;
  int      w = 0, h = 0, channels = 0;
  uint32_t gamma  = 0;
  bool     colour = false, alpha = false, grey_colours = false;
};
PngFacts png_facts(const std::string& path) {
  PngFacts             f;
  std::vector<uint8_t> px;
  int                  ct = 0, depth = 0;
  // Decode every row: a broken stream fails there.
  f.ok = png_read_with(path, [&](png_structp png, png_infop info, std::vector<png_bytep>& rows) {
    f.w        = (int)png_get_image_width(png, info);
    f.h        = (int)png_get_image_height(png, info);
    f.channels = png_get_channels(png, info);
    ct       = png_get_color_type(png, info);
    depth    = png_get_bit_depth(png, info);
    f.colour = (ct & PNG_COLOR_MASK_COLOR) != 0;
    f.alpha  = (ct & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_colorp palette = nullptr;
    int        entries = 0;
    if (ct == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &entries)) {
      f.grey_colours = true;
      for (int i = 0; i < entries; ++i)
        f.grey_colours = f.grey_colours && palette[i].red == palette[i].green && palette[i].green == palette[i].blue;
    }
    png_fixed_point g = 0;
    if (png_get_gAMA_fixed(png, info, &g)) f.gamma = (uint32_t)g;
    const size_t stride = png_get_rowbytes(png, info);
    px.resize(stride * (size_t)f.h);
    rows.resize((size_t)f.h);
    for (int y = 0; y < f.h; ++y) rows[(size_t)y] = &px[(size_t)y * stride];
    return true;
  });
  if (f.ok && depth == 8 && (ct == PNG_COLOR_TYPE_RGB || ct == PNG_COLOR_TYPE_RGB_ALPHA)) {
    const size_t n = ct == PNG_COLOR_TYPE_RGB ? 3 : 4;
    f.grey_colours = true;
    for (size_t i = 0; i + 2 < px.size() && f.grey_colours; i += n) f.grey_colours = px[i] == px[i + 1] && px[i + 1] == px[i + 2];
  }
  return f.ok ? f : PngFacts{};
}

// What a load asks of a PNG's channels. The texture manager turns any file
// into the format its load asks (the filter word's low two bits): grey
// widens to colour, a file without alpha gets 255 everywhere (opaque, as it
// was drawn), an alpha the format has no room for is dropped, colour
// narrows to grey for alpha only, and the automatic format follows the
// file. No file is refused for its channels, then; what a load does ask is
// that none of the file's channels is thrown away or read as another:
// - RGB: a file without alpha (no alpha channel, no tRNS chunk);
// - RGBA and automatic: any file serves (nothing is lost either way);
// - alpha only: a grey file without alpha, whose grey value is the alpha
//   (grey drawn in colour channels, red = green = blue, narrows to the same
//   grey and serves too).
const char* format_name(int format) {
  switch (format) {
    case TEX_FORMAT_RGB: return "RGB";
    case TEX_FORMAT_RGBA: return "RGBA";
    case TEX_FORMAT_ALPHA: return "alpha";
    default: return "auto";
  }
}
bool channels_serve(int format, const PngFacts& f, std::string* why) {
  if (format == TEX_FORMAT_RGB && f.alpha) return *why = "its alpha is dropped by an RGB load", false;
  if (format == TEX_FORMAT_ALPHA && f.colour && !f.grey_colours) return *why = "its colour is narrowed to grey by an alpha-only load", false;
  if (format == TEX_FORMAT_ALPHA && f.alpha) return *why = "its alpha is dropped by an alpha-only load (the grey is read)", false;
  return true;
}

// A WAV's facts: RIFF/WAVE, PCM, its sample rate.
bool wav_is_pcm_22050(const std::string& path, std::string* why) {
  const std::string b = test_read_file(path);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return *why = "no RIFF WAVE", false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t n = (uint8_t)b[at + 4] | (uint8_t)b[at + 5] << 8 | (uint8_t)b[at + 6] << 16 | (uint32_t)(uint8_t)b[at + 7] << 24;
    if (!b.compare(at, 4, "fmt ") && at + 16 <= b.size()) {
      const int      fmt  = (uint8_t)b[at + 8] | (uint8_t)b[at + 9] << 8;
      const uint32_t rate = (uint8_t)b[at + 12] | (uint8_t)b[at + 13] << 8 | (uint8_t)b[at + 14] << 16;
      if (fmt != 1) return *why = "format " + std::to_string(fmt), false;
      if (rate != 22050) return *why = "rate " + std::to_string(rate), false;
      return true;
    }
    at += 8 + n + (n & 1);
  }
  return *why = "no fmt chunk", false;
}

// [SECTION] Each kind's own reader

// What the program's own reader made of one installed file: whether it took
// it (and the alert or reason when not), and how much it read where the
// reader tells (-1 where it does not).
struct Verdict {
  bool        ok    = false;
  long long   count = -1;
  std::string why;
};

// The kinds of file a first start reads, each with the reader the program
// uses on it (or on its bytes, where the program's loader wraps the reader
// in the state of a running world).
enum class Kind {
  PNG,      // texture manager (checked with libpng here, decoded by it in the airliner's run)
  BMP,      // texture manager's bitmap reader, decode only
  WAV,      // SOUND_read_wav on the sound stream
  OBJ,      // build_obs: statements, texture, lists (needs the GL context)
  DSF,      // DSFReadMem, the tile parser under read_DSF_file: one pass of every flag
  APT,      // IO_apt_mapped
  NAV,      // IO_nav_mapped
  FIX,      // IO_fix_mapped
  AWY,      // IO_awy_mapped
  STARS,    // STAR_read_mapped
  LIBRARY,  // DSF_ReadLibrary
  ACF,      // IO_acf into a spare slot
  AFL,      // IO_afl
  MENUS,    // MACIBM_read_menus
  TEXTS,    // MACIBM_read_text
  KEYS,     // init_gen_keys
  INSTRUMENT,  // init_tapes_specs: every tape, drum and per-type file at once
  OTHER,    // no reader of its own: only checked not empty
};

const char* const KIND_NAMES[] = {"png", "bmp", "wav", "obj", "dsf", "apt", "nav", "fix", "awy", "stars",
                                  "library", "acf", "afl", "menus", "texts", "keys", "instrument", "other"};
static_assert(std::size(KIND_NAMES) == (size_t)Kind::OTHER + 1);

std::string lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}
bool ends_with(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
std::string colon_to_slash(std::string p) {
  std::replace(p.begin(), p.end(), ':', '/');
  return p;
}

Kind kind_of(const std::string& rel_in) {
  const std::string rel  = lower(rel_in);
  const std::string name = rel.substr(rel.find_last_of('/') + 1);
  if (ends_with(rel, ".png")) return Kind::PNG;
  if (ends_with(rel, ".bmp")) return Kind::BMP;
  if (ends_with(rel, ".wav")) return Kind::WAV;
  if (ends_with(rel, ".obj")) return Kind::OBJ;
  if (ends_with(rel, ".dsf")) return Kind::DSF;
  if (ends_with(rel, ".acf")) return Kind::ACF;
  if (ends_with(rel, ".afl")) return Kind::AFL;
  if (name == "apt.dat") return Kind::APT;
  if (name == "nav.dat") return Kind::NAV;
  if (name == "fix.dat") return Kind::FIX;
  if (name == "awy.dat") return Kind::AWY;
  if (name == "astro.dat") return Kind::STARS;
  if (name == "library.txt") return Kind::LIBRARY;
  if (rel.rfind("resources/menus/", 0) == 0 && ends_with(rel, ".txt")) return Kind::MENUS;
  if (rel.rfind("resources/text/", 0) == 0 && ends_with(rel, ".txt")) return Kind::TEXTS;
  if (rel.rfind("instructions/keys/", 0) == 0 && ends_with(rel, ".txt")) return Kind::KEYS;
  if (rel.rfind("resources/bitmaps/cockpit/", 0) == 0 && ends_with(rel, ".txt")) return Kind::INSTRUMENT;
  return Kind::OTHER;
}

// The instrument files the instrument-file reader reads, lower case,
// below the app folder.
const std::set<std::string>& instrument_files() {
  static const std::set<std::string> files = [] {
    std::set<std::string> s;
    for (const char* n : tape_file_names) s.insert(lower("resources/bitmaps/" + colon_to_slash(n)));
    for (const scroll_file& f : scroll_file_names) s.insert(lower("resources/bitmaps/" + colon_to_slash(f.name)));
    for (const cus_file_type& c : cus_file_types) s.insert(lower("resources/bitmaps/" + colon_to_slash(cus_file_name(c.type))));
    return s;
  }();
  return files;
}

// Counting callbacks for the tile parser: patches and objects.
struct DsfCounts {
  long long patches = 0, objects = 0, vertices = 0;
};
DSFCallbacks_t dsf_counting_callbacks() {
  DSFCallbacks_t cb   = DSF_EmptyCallbacks();
  cb.BeginPatch_f     = [](uint32_t, double, double, uint8_t, int, void* r) { ++((DsfCounts*)r)->patches; };
  cb.AddPatchVertex_f = [](const double*, void* r) { ++((DsfCounts*)r)->vertices; };
  cb.AddObject_f      = [](uint32_t, const double*, double, void* r) { ++((DsfCounts*)r)->objects; };
  return cb;
}

struct CountingStars : star_sink {
  int  stars = 0;
  void open_band(int) override {}
  void end_band() override {}
  void star(float, float, float) override { ++stars; }
};

// Runs one reader: a fatal alert (which the tests' hook throws) or an
// informing one refuses the file, as does a reason the reader's result gives.
template <class F>
Verdict run_reader(F&& read) {
  Verdict      v;
  const size_t notices = test_alerts().size();
  try {
    v.count = read(&v.why);
    v.ok    = v.why.empty();
  } catch (const TestAlert& a) {
    v.why = "alert \"" + a.rec.l1 + "\" " + a.rec.l2 + " " + a.rec.l3 + " " + a.rec.l4;
  }
  for (TolvInStream& s : inf) s.close();
  if (v.ok && test_alerts().size() > notices) v.ok = false, v.why = "notice \"" + test_alerts().back().l1 + "\"";
  return v;
}

// Reads one installed file 'rel' (below the app folder 'dir', which the
// resource paths and app_path name) with its kind's reader. Readers that
// fill the program's tables (airports, navaids, menus, texts, keys) run
// after the program is done with them: they replace what the run left.
// 'instr' carries the instrument-file reader's one run over all its files.
Verdict read_by_kind(const std::string& dir, const std::string& rel, std::optional<Verdict>* instr,
                     LogCapture& log) {
  const std::string p = dir + rel;
  auto              mapped = [&](auto&& read) {
    return run_reader([&](std::string* why) -> long long {
      unsigned char* begin = nullptr;
      TolvMappedFile file(p.c_str(), &begin);
      if (!begin) return *why = "not mapped", -1;
      return read(&file, begin, why);
    });
  };
  switch (kind_of(rel)) {
    case Kind::PNG:
    case Kind::OTHER: return Verdict{true, -1, ""};
    case Kind::BMP:
      return run_reader([&](std::string* why) -> long long {
        if (tman.load_texture(0, TEX_LOAD_DECODE, 0, TEX_FORMAT_AUTO, p) != 1) return *why = "not decoded", -1;
        return (long long)tman.ref_dat[0].tex_dx_vis * (long long)tman.ref_dat[0].tex_dy_vis;
      });
    case Kind::WAV:
      return run_reader([&](std::string* why) -> long long {
        inf_snd.open(p);
        wave_fmt_type  fmt{};
        const uint8_t* pcm   = nullptr;
        uint32_t       bytes = 0;
        SOUND_read_wav(p, &fmt, &pcm, &bytes);
        inf_snd.close();
        if (fmt.nChannels < 1 || fmt.wBitsPerSample < 8) *why = "no samples";
        return bytes;
      });
    case Kind::OBJ:
      return run_reader([&](std::string* why) -> long long {
        std::string colon = rel;
        std::replace(colon.begin(), colon.end(), '/', ':');
        if (build_obs(colon, 0, 1) < 0) return *why = "not an object file", -1;
        long long n = 0;
        for (const auto& lod : obj_last_read_records) n += (long long)lod.size();
        return n;
      });
    case Kind::DSF:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        const DSFCallbacks_t cb = dsf_counting_callbacks();
        DsfCounts            n;
        const int            r = DSFReadMem(begin, f->end(), &cb, nullptr, &n);
        if (r != 0) *why = "tile parser error " + std::to_string(r);
        if (n.vertices == 0) *why += " no terrain";
        return n.patches + n.objects;
      });
    case Kind::APT:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        vec_apt.clear();
        apt_hash.clear();
        const size_t before = log.text().size();
        if (IO_apt_mapped(0, f, begin, p) == 0) *why = "not read";
        if (log.text().find("skipped", before) != std::string::npos) *why += " rows skipped";
        return (long long)vec_apt.size();
      });
    case Kind::NAV:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        vec_nav.clear();
        nav_hash.clear();
        nav_skips = {};
        if (IO_nav_mapped(f, begin) != 1) *why = "header refused";
        if (nav_skips.nav) *why += " " + std::to_string(nav_skips.nav) + " rows skipped";
        return (long long)vec_nav.size();
      });
    case Kind::FIX:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        vec_fix.clear();
        nav_skips = {};
        if (IO_fix_mapped(f, begin) != 1) *why = "header refused";
        if (nav_skips.fix) *why += " " + std::to_string(nav_skips.fix) + " rows skipped";
        return (long long)vec_fix.size();
      });
    case Kind::AWY:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        vec_loa.clear();
        vec_hia.clear();
        nav_skips = {};
        if (IO_awy_mapped(f, begin) != 1) *why = "header refused";
        if (nav_skips.awy) *why += " " + std::to_string(nav_skips.awy) + " segments skipped";
        return (long long)(vec_loa.size() + vec_hia.size());
      });
    case Kind::STARS:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        CountingStars sink;
        const int     n = STAR_read_mapped(f, begin, &sink);
        if (n < 0) *why = "refused";
        return n;
      });
    case Kind::LIBRARY:
      return mapped([&](TolvMappedFile* f, unsigned char* begin, std::string* why) -> long long {
        dsf_library.clear();
        if (!DSF_ReadLibrary(f, begin, 0, p)) *why = "header refused";
        return (long long)dsf_library.size();
      });
    case Kind::ACF:
      return run_reader([&](std::string* why) -> long long {
        constexpr int SLOT = 9;  // a slot the runs leave empty
        TEXT_copy(veh[SLOT].path, p);
        TEXT_copy(veh[SLOT].name, fs::path(p).filename().string());
        if (IO_acf(0, SLOT, 0) != 1) *why = "no design read";
        return -1;
      });
    case Kind::AFL:
      return run_reader([&](std::string* why) -> long long {
        auto afl = std::make_unique<afl_struct>();
        const int version = IO_afl(0, afl.get(), 0, 0, p);
        if (version == 0) *why = "no version read";
        return -1;
      });
    case Kind::MENUS:
    case Kind::KEYS:
      return run_reader([&](std::string* why) -> long long {
        // Both take their folder from a path prefix: the file's own folder.
        const bool        menus = kind_of(rel) == Kind::MENUS;
        const std::string folder = p.substr(0, p.find_last_of('/') + 1), name = p.substr(folder.size());
        std::string&      prefix = menus ? men_path : key_path;
        const std::string saved = prefix;
        const int         lang  = mnw.lang;
        prefix                  = folder;
        mnw.lang                = -1;
        long long n             = 0;
        try {
          if (menus) {
            MACIBM_read_menus(name);
            for (int m = 0; m < MENU_FILE_MENUS && m < (int)menu.size(); ++m) n += (long long)menu[(size_t)m].item.size();
          } else {
            if (name != "Tolvik.txt") *why = "not the keys file's name";
            else init_gen_keys();
            for (int s = 0; s < KEY_SLOTS; ++s) n += mnw.key[s] != 0;
          }
        } catch (...) {
          prefix = saved, mnw.lang = lang;
          throw;
        }
        prefix = saved, mnw.lang = lang;
        return n;
      });
    case Kind::TEXTS:
      return run_reader([&](std::string*) -> long long {
        MACIBM_read_text(p);
        long long n = 0;
        for (const std::string& s : stl.text) n += !s.empty();
        return n;
      });
    case Kind::INSTRUMENT: {
      if (!instrument_files().count(lower(rel))) return Verdict{false, -1, "not a file the instrument-file reader reads"};
      // The program reads them all at each load of the user's aircraft:
      // once here, from the instrument folder (the aircraft's own folder
      // holds none of them), the verdict shared by every file.
      if (!instr->has_value()) {
        const std::string acf = veh[0].path;
        veh[0].path[0]        = 0;
        *instr                 = run_reader([](std::string*) -> long long {
          init_tapes_specs();
          return -1;
        });
        TEXT_copy(veh[0].path, acf);
      }
      return **instr;
    }
  }
  return Verdict{false, -1, "no kind"};
}

// Requests a first start may make for files that need not be there, each
// with the rule that makes it optional.
struct Optional {
  const char* pattern;  // regular expression over the path below the app folder, case ignored
  const char* why;
};
const Optional OPTIONAL_FILES[] = {
    {"Aircraft/.*_panel_(RF|R|RB|B|LB|L|LF)\\.png", "side views' own panels: a view without one shows none"},
    {"Aircraft/.*/cockpit/-PANELS-/panel(_LIT)?\\.png", "the aircraft folder's generic panel, tried before our default"},
    {"Aircraft/.*/cockpit/-panels-/Panel_[A-Za-z_]+\\.png", "the aircraft folder's panel of its kind, before ours"},
    {"Aircraft/.*_panel-1\\.png", "the forward panel's companion overlay is optional"},
    {"Aircraft/.*_paint2\\.png", "a second paint is optional"},
    {"Aircraft/.*_prop\\.png", "an own propeller disc is optional (the default is used)"},
    {"Aircraft/.*_paint_LIT\\.png", "a lit paint is optional"},
    {"Aircraft/.*/cockpit/.*", "instrument images, their lit images, layers and text files in the aircraft's folder "
                               "override the program's; each is optional"},
    {"Aircraft/.*\\.obj", "cockpit objects are optional"},
    {"Resources/bitmaps/cockpit/.*_LIT(-[1-4])?\\.png", "lit layers of the program's instruments are optional"},
    {"Resources/bitmaps/cockpit/.*-[1-4]\\.png", "overlay layers a type does not draw are optional"},
    {"Resources/bitmaps/cockpit/.*\\.txt", "per-type files of types not on our panels"},
    {"Aircraft/.*/airfoils/.*\\.afl", "the aircraft folder's own airfoils, looked for before the program's"},
    {"Aircraft/.*_(test_nearest|test_linear|blend_linear|compass_rose|HSI_rose)(_LIT)?\\.png",
     "an aircraft's legacy panel layers: the program's own stand in"},
    {"Aircraft/.*_(flame|paint2_LIT)\\.png", "an aircraft's own flame and second lit paint: the defaults stand in"},
    {"Aircraft/[^/]+/[^/]+/cockpit", "an aircraft folder without instrument images of its own"},
    {"(Custom Scenery|Resources/default scenery)/[^/]+/(Earth nav data/apt\\.dat|library\\.txt)",
     "a scenery package may hold no airports or no library"},
    {"Aircraft/.*/sounds/.*", "an aircraft's own sounds (its \"sounds:\" folder) override the defaults; each is optional"},
};

bool optional(const std::string& rel, std::string* why) {
  for (const Optional& o : OPTIONAL_FILES)
    if (std::regex_match(rel, std::regex(o.pattern, std::regex::icase))) return *why = o.why, true;
  return false;
}

// Files the program writes or makes during a run: not installed by the build.
bool written_by_the_program(const std::string& rel) {
  static const std::regex re(
      "(Error|Tolvik|Data|Log)\\.out|.*\\.out|Resources/Preferences/.*|Output/.*|.*\\.(prf|tmp)|Resources/plugins/.*",
      std::regex::icase);
  return std::regex_match(rel, re);
}

// Judges every recorded path; the manifest lists each with its verdict.
// 'loads' are the texture manager's records of the same run: every PNG
// found must hold the channels each of its loads asks (channels_serve).
void check_recorded(const AppFolder& app, const std::vector<std::string>& recorded,
                    const std::vector<TexLoadRecord>& loads, const std::string& manifest_name,
                    std::vector<std::string>* pngs) {
  const std::string installed = test_app_folder();
  // The formats asked of each file, by its path below the app folder in lower case.
  std::map<std::string, std::set<int>> asked_of;
  for (const TexLoadRecord& l : loads) {
    std::string p = l.path;
    for (size_t at; (at = p.find("//")) != std::string::npos;) p.erase(at, 1);
    if (p.compare(0, app.path().size(), app.path()) == 0) asked_of[lower(p.substr(app.path().size()))].insert(l.format);
  }
  int pngs_no_load_read = 0;
  std::set<std::string> seen;
  std::ofstream         manifest(std::string(KAVREL_BINARY_DIR) + "/" + manifest_name, std::ios::binary);
  int                   found = 0, missing = 0;
  // Every file found is read again after the run by its kind's reader,
  // logging into memory.
  std::optional<LogCapture> logs(std::in_place);
  std::optional<Verdict>   instr;
  std::map<int, int>       by_kind;
  double                   reading_s = 0;  // wall time in the readers, for the manifest
  for (const std::string& p : recorded) {
    if (p.compare(0, app.path().size(), app.path()) != 0) continue;  // outside the app folder
    const std::string rel = p.substr(app.path().size());
    if (rel.empty() || !seen.insert(rel).second) continue;
    std::error_code ec;
    if (fs::is_directory(p, ec)) continue;
    std::string why;
    if (written_by_the_program(rel)) {
      manifest << "written  " << rel << "\n";
      continue;
    }
    // Images: the texture manager tries the PNG, then the BMP of the same
    // name; the pair is judged as the PNG.
    std::string ext = fs::path(rel).extension().string();
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    if (ext == ".bmp" || ext == ".png") {
      const std::string stem = rel.substr(0, rel.size() - 4);
      if (!fs::exists(p, ec) && (fs::exists(app.file(stem + ".png"), ec) || fs::exists(app.file(stem + ".bmp"), ec))) {
        manifest << "twin     " << rel << "\n";
        continue;
      }
      if (ext == ".bmp" && !fs::exists(p, ec)) {
        if (seen.count(stem + ".png")) continue;  // judged with its PNG
      }
    }
    if (!fs::exists(p, ec)) {
      ++missing;
      const std::string as_png = ext == ".bmp" ? rel.substr(0, rel.size() - 4) + ".png" : rel;
      const bool        ok     = optional(as_png, &why);
      manifest << (ok ? "optional " : "MISSING  ") << rel << (ok ? "   (" + why + ")" : "") << "\n";
      EXPECT_TRUE(ok) << "requested, not found and not optional: " << rel;
      continue;
    }
    ++found;
    EXPECT_TRUE(fs::exists(installed + rel)) << "read but not installed by the build: " << rel;
    std::string asked;  // for the manifest
    if (ext == ".png") {
      const PngFacts f = png_facts(p);
      EXPECT_TRUE(f.ok) << rel;
      EXPECT_EQ(f.gamma, 45455u) << "gAMA of " << rel;
      EXPECT_LE(std::max(f.w, f.h), 1024) << rel;
      const auto formats = asked_of.find(lower(rel));
      if (formats == asked_of.end()) {
        asked = ", no load read it";
        ++pngs_no_load_read;
        ADD_FAILURE() << rel << " found, but no texture load read it: nothing asked of its channels";
      } else {
        for (int format : formats->second) {
          asked += (asked.empty() ? ", asked " : "+") + std::string(format_name(format));
          EXPECT_TRUE(channels_serve(format, f, &why))
              << rel << " (" << f.channels << " channels) loaded as " << format_name(format) << ": " << why;
        }
      }
      if (pngs) pngs->push_back(rel);
    } else if (ext == ".wav") {
      EXPECT_TRUE(wav_is_pcm_22050(p, &why)) << rel << ": " << why;
    }
    if (kind_of(rel) == Kind::OTHER) EXPECT_GT(fs::file_size(p, ec), 0u) << "empty: " << rel;
    const auto    t0 = std::chrono::steady_clock::now();
    const Verdict v  = read_by_kind(app.path(), rel, &instr, *logs);
    reading_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    manifest << "found    " << rel << "   (" << KIND_NAMES[(int)kind_of(rel)];
    if (v.count >= 0) manifest << ", its reader read " << v.count;
    manifest << asked << (v.ok ? "" : ", REFUSED: " + v.why) << ")\n";
    EXPECT_TRUE(v.ok) << "its reader refuses " << rel << ": " << v.why;
    if (v.count >= 0) EXPECT_GT(v.count, 0) << "its reader read nothing of " << rel;
    ++by_kind[(int)kind_of(rel)];
  }
  logs.reset();
  manifest << found << " found, " << missing << " not found; their readers took " << reading_s << " s\n";
  manifest << pngs_no_load_read << " PNG files found that no texture load read\n";
  for (const auto& [kind, n] : by_kind) manifest << "kind " << KIND_NAMES[kind] << ": " << n << " found\n";
  EXPECT_GT(found, 300) << "the first start reads the kit";
}

// Sheet (c): a thumbnail of each image read, 96 pixels on its longer side,
// with its path under it.
void contact_sheet_c(const AppFolder& app, const std::vector<std::string>& pngs, const std::string& name) {
  const int cell_w = 200, cell_h = 124, cols = 10;
  const int rows = ((int)pngs.size() + cols - 1) / cols;
  Canvas    c(cols * cell_w, std::max(rows, 1) * cell_h, 48);
  for (size_t i = 0; i < pngs.size(); ++i) {
    const PngPixels img = png_read_pixels(app.file(pngs[i]));
    if (!img.ok()) continue;
    const std::vector<uint8_t>& px = img.px;
    const int   x0 = (int)(i % cols) * cell_w + 4, y0 = (int)(i / cols) * cell_h + 4;
    const float k  = 96.0f / (float)std::max(img.w, img.h);
    const int   tw = std::max(1, (int)(img.w * k)), th = std::max(1, (int)(img.h * k));
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        const uint8_t* p  = &px[((size_t)std::min((int)img.h - 1, (int)(y / k)) * img.w +
                                std::min((int)img.w - 1, (int)(x / k))) * 4];
        const int      bg = ((x / 6 + y / 6) & 1) ? 140 : 90;
        c.set(x0 + x, y0 + y, (p[0] * p[3] + bg * (255 - p[3])) / 255, (p[1] * p[3] + bg * (255 - p[3])) / 255,
              (p[2] * p[3] + bg * (255 - p[3])) / 255);
      }
    const std::string& rel  = pngs[i];
    const std::string  tail = rel.size() > 32 ? rel.substr(rel.size() - 32) : rel;
    c.text(x0, y0 + 100, tail.substr(0, 32));
    c.text(x0, y0 + 109, std::to_string(img.w) + "x" + std::to_string(img.h));
  }
  EXPECT_TRUE(c.write(name));
}

// [SECTION] Tests

class FirstStartKit : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    s_seen = Seen{};
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
    SYS_test_record_paths(false);
    tex_test_record_loads(false);
    SYS_video_shutdown();
  }
  // Runs the program with the script; the paths it resolved.
  std::vector<std::string> run(void (*script)()) {
    sr::s_script = script;
    SYS_test_record_paths(true);
    tex_test_record_loads(true);
    int instance;
    EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
    // The window and its context stay until TearDown: the object reader
    // the file check runs builds display lists.
    std::vector<std::string> paths = SYS_test_recorded_paths();
    SYS_test_record_paths(false);
    loads_ = tex_test_recorded_loads();
    tex_test_record_loads(false);
    // The script's own decodes ask nothing of the files: only the program's loads count.
    if (s_seen.own_loads_to > s_seen.own_loads_from && s_seen.own_loads_to <= loads_.size())
      loads_.erase(loads_.begin() + (std::ptrdiff_t)s_seen.own_loads_from, loads_.begin() + (std::ptrdiff_t)s_seen.own_loads_to);
    const std::string log = test_read_file(app_.file("Error.out"));
    EXPECT_EQ(log.find("file: "), std::string::npos) << "no alert record in Error.out";
    return paths;
  }
  AppFolder                  app_{AppFolder::DEMO_TILES};
  std::vector<TexLoadRecord> loads_;  // the image files the last run's loads read
};

// Samples of the strip above the glareshield (window rows 10 to 100 from
// the top, the middle third across) that show the start-up picture as it was
// last drawn there: window pixel (x, row) the picture's pixel (x, row). A
// frame that leaves the window uncleared there shows it; the world does not.
int start_picture_samples(const AppFolder& app, const Frame& f, int* samples) {
  *samples            = 0;
  const PngPixels img = png_read_pixels(app.file("Resources/bitmaps/intro.png"));
  if (!img.ok() || img.w < W) return -1;
  const std::vector<uint8_t>& px = img.px;
  int same = 0;
  for (int row = 10; row <= 100; row += 10)
    for (int x = W / 3; x < 2 * W / 3; x += 8) {
      const uint8_t* a = f.at_window(x, H - 1 - row);
      const uint8_t* b = &px[((size_t)row * img.w + x) * 4];
      ++*samples;
      if (std::abs(a[0] - b[0]) <= 6 && std::abs(a[1] - b[1]) <= 6 && std::abs(a[2] - b[2]) <= 6) ++same;
    }
  return same;
}

// The world above the glareshield: not the start-up picture, not one flat
// colour, not the panel's dark shield.
void expect_world_above_shield(const AppFolder& app, const Frame& f, const char* what) {
  ASSERT_EQ(f.px.size(), (size_t)W * H * 4) << what;
  int       samples = 0;
  const int same    = start_picture_samples(app, f, &samples);
  EXPECT_GE(same, 0) << "intro.png read";
  EXPECT_LT(same, samples / 10) << what << ": " << same << " of " << samples << " samples show the start-up picture";
  std::set<int> colours;
  int           bright = 0;
  for (int x = W / 3; x < 2 * W / 3; x += 8) {
    const uint8_t* p = f.at_window(x, H - 1 - 60);
    colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    if (p[0] + p[1] + p[2] > 150) ++bright;
  }
  EXPECT_EQ(bright, (W / 3 + 7) / 8) << what << ": no dark shield above row 640";
  EXPECT_GT(colours.size(), 1u) << what << ": the world's shading, not a flat colour";
}

// The outside world over the window's upper 40 % in view 1500 with our
// own panel: the first row from the top where the glareshield shows (nine
// of ten sampled columns near black, each channel under 48) lies at or
// under row 307 of 768, and the shield shows above row 420.
void expect_world_over_upper_40_percent(const Frame& f, const char* what) {
  ASSERT_EQ(f.px.size(), (size_t)W * H * 4) << what;
  int shield_row = -1;
  for (int row = 0; row < H && shield_row < 0; ++row) {
    int dark = 0, n = 0;
    for (int x = 4; x < W; x += 8, ++n) {
      const uint8_t* p = f.at_window(x, H - 1 - row);
      dark += p[0] < 48 && p[1] < 48 && p[2] < 48;
    }
    if (dark * 10 >= n * 9) shield_row = row;
  }
  const uint8_t* c = f.at_window(W / 2, H - 1 - std::max(shield_row, 0));
  EXPECT_GE(shield_row, (int)(0.4 * H)) << what << ": the shield from row " << shield_row << " (" << (int)c[0] << " "
                                        << (int)c[1] << " " << (int)c[2] << ")";
  EXPECT_LE(shield_row, 420) << what << ": the shield from row " << shield_row;
}

// Brightest channel sum over a panel rectangle of a frame.
int brightest(const Frame& f, float x0, float y0, float x1, float y1) {
  int best = 0;
  for (float y = y0; y <= y1; y += 1)
    for (float x = x0; x <= x1; x += 1) {
      const uint8_t* p = f.at_panel(x, y);
      best             = std::max(best, p[0] + p[1] + p[2]);
    }
  return best;
}

// The tallest glyph in a window rectangle of a frame (x0 <= x < x1, rows
// y0 <= y < y1 from the bottom): the longest run of rows that hold an ink
// pixel. Amber ink (red over 150, blue under 120, red 80 over blue): the
// radio heads' digits; light ink (channels summing over 450): the
// autopilot drums' digits and names.
struct TextSlot {
  int   slot;
  float half_w, half_h;  // the base image's half size, image pixels
  bool  amber;
  float dx = 0, dy = 0;  // the box's centre from the slot's, image pixels (0: the whole base)
};
int tallest_run(const Frame& f, int x0, int y0, int x1, int y1, bool amber_ink) {
  int best = 0, run = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, H); ++y) {
    bool ink = false;
    for (int x = std::max(x0, 0); x < std::min(x1, W) && !ink; ++x) {
      const uint8_t* p = f.at_window(x, y);
      ink = amber_ink ? p[0] > 150 && p[2] < 120 && p[0] - p[2] > 80 : p[0] + p[1] + p[2] > 450;
    }
    run  = ink ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The panel scrolled by its keys: the default scroll shows the panel's top
// (the stop under the screen, 'lower_rows', 256 rows for the 1024-row
// image), the Down arrow brings its lower part up by those rows and the Up
// arrow takes it back. The flight instruments' line (panel rows 300 to 400
// of the design panel, window rows at the default) stands 'lower_rows'
// higher in the lower frame, pixel for pixel (the flight is paused); the
// slots of 'texts' show in the lower frame, their tallest glyphs 7 to 14
// pixels (a line of text, not a lit face).
void expect_scrolled_by_keys(const Seen& s, const std::vector<TextSlot>& texts, const char* what) {
  ASSERT_EQ(s.lower.px.size(), (size_t)W * H * 4) << what;
  EXPECT_EQ(s.lower_rows, 256.0f) << what << ": the 1024-row panel's rows under the screen";
  EXPECT_NEAR(s.scroll_pix, s.lower_rows, 0.5f) << what << ": the default scroll shows the panel's top";
  EXPECT_NEAR(s.scroll_lower, 0.0f, 1.0f) << what << ": the Down arrow scrolls to the panel's bottom";
  EXPECT_GT(s.scroll_back, 0.9f * s.lower_rows) << what << ": the Up arrow scrolls back";
  EXPECT_LE(s.scroll_back, s.lower_rows) << what << ": and no further than the top";
  const int shift = (int)std::lround(s.lower_rows);
  int       same = 0, n = 0;
  for (int y = 300; y <= 400; y += 4)
    for (int x = 20; x < 680; x += 4, ++n) {
      const uint8_t *a = s.noon.at_window(x, y), *b = s.lower.at_window(x, y + shift);
      same += std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 && std::abs(a[2] - b[2]) <= 8;
    }
  EXPECT_GT(same * 10, n * 9) << what << ": " << same << " of " << n << " flight-line pixels moved up " << shift;
  for (const TextSlot& t : texts) {
    const int   slot = t.slot;
    const float cx = (s.ins_x[slot] + t.dx * s.ins_size[slot] + s.extra_sx) * s.xy_scale,
                cy = (s.ins_y[slot] + t.dy * s.ins_size[slot] - s.scroll_lower) * s.xy_scale;
    const float hw = t.half_w * s.ins_size[slot] * s.xy_scale, hh = t.half_h * s.ins_size[slot] * s.xy_scale;
    const int   glyphs = tallest_run(s.lower, (int)(cx - hw), (int)(cy - hh), (int)(cx + hw), (int)(cy + hh), t.amber);
    EXPECT_GE(glyphs, 7) << what << " slot " << slot << ": its text " << glyphs << " rows high";
    EXPECT_LE(glyphs, 14) << what << " slot " << slot << ": a line of text, not a lit face";
  }
}

TEST_F(FirstStartKit, AirlinerNoonViewsAndNightEveryFileItReads) {
  // Its preference file holds a field of view of 0, as the shared writer
  // leaves it from the cleared records and an old file may hold it: the sky
  // still clears the window.
  ASSERT_NO_FATAL_FAILURE(write_prefs(app_, false));
  const std::vector<std::string> paths = run(airliner_script);
  const Seen&                    s     = s_seen;
  EXPECT_NE(s.acf.find("United-Air.acf"), std::string::npos) << s.acf;
  EXPECT_EQ(s.view_noon, 1500);
  EXPECT_EQ(s.view_3d, 1521);
  EXPECT_EQ(s.view_runway, 1517);
  EXPECT_EQ(s.bmp_avail0, 1) << "our own forward panel loaded";
  EXPECT_EQ(s.bmp_avail8, 1) << "our own lit panel loaded";
  EXPECT_EQ(s.mask_above, 0) << "3-D cockpit mask clear above the glareshield";
  EXPECT_EQ(s.mask_body, 255) << "and solid on the body";

  // The first frames and the noon frame of view 1500, no view changed
  // before them: the world above the glareshield, not the start-up picture.
  expect_world_above_shield(app_, s.first, "frame 3");
  expect_world_above_shield(app_, s.noon, "noon");
  expect_world_over_upper_40_percent(s.noon, "noon");
  // The autopilot, radios, engines, map and flight-management unit under
  // the screen, reached by the Down arrow: the radio heads' digits.
  // The radio heads (128 x 72) with digits; the drums of speed, heading,
  // altitude, vertical speed and both courses (48 x 32, less their rims);
  // the engine block's four N2 read-outs (64 x 64, amber digits), its fuel
  // read-out (the digits' row over its name), the DME's letter (light, on
  // the left of its screen: the digits read dashes without a station) and
  // the chronometer's hours (the time's left pair: the sweep hand, at 0,
  // crosses the window beside it, and a pair at 0 is blank); the map's option buttons' names (over
  // the buttons) and each knob's top names (their middle ones between the
  // pointer's rows).
  expect_scrolled_by_keys(s,
                          {{31, 64, 36, true},
                           {32, 64, 36, true},
                           {33, 64, 36, true},
                           {35, 64, 36, true},
                           {73, 22, 14, false},
                           {74, 22, 14, false},
                           {75, 22, 14, false},
                           {76, 22, 14, false},
                           {77, 22, 14, false},
                           {78, 22, 14, false},
                           {91, 30, 30, true},
                           {92, 30, 30, true},
                           {93, 30, 30, true},
                           {94, 30, 30, true},
                           {104, 56, 11, true, 0, 9},
                           {117, 8, 10, false, -25, 5},
                           {99, 10, 10, true, -14, 19.5f},
                           {40, 58, 5, false, 0, 9},
                           {41, 14, 9, false, 0, 42},
                           {42, 20, 9, false, 0, 42},
                           {43, 40, 9, false, 0, 42}},
                          "airliner");

  // Noon: the world shows above the glareshield in the middle third: none
  // of the panel's own colours there (its shield near black, its body grey
  // 120 124 128 less shading), and not one flat colour.
  ASSERT_EQ(s.noon.px.size(), (size_t)W * H * 4);
  mnw.extra_sx = s.extra_sx, mnw.xy_scale_coc = s.xy_scale;
  zoom.Pscroll_pix = s.scroll_pix;
  // Panel points are rows of the image: the design panel's over the lower part's.
  const float   lower = s.lower_rows;
  int         world = 0;
  std::set<int> colours;
  for (int x = W / 3; x < 2 * W / 3; x += 8) {
    const uint8_t* p = s.noon.at_panel((float)x, 700 + lower);
    colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    if (p[0] + p[1] + p[2] > 150) ++world;
  }
  EXPECT_EQ(world, (W / 3 + 7) / 8) << "no dark shield above row 640";
  EXPECT_GT(colours.size(), 4u) << "the world's shading, not a flat panel colour";
  // The body between instruments, at the right over the lower part: the
  // airliner's mid grey, lit by the noon sun.
  const uint8_t* body = s.noon.at_panel(990, 60 + lower);
  EXPECT_NEAR(body[0], body[2], 20);
  EXPECT_GT(body[0], 60);
  EXPECT_LT(body[0], 170);

  // The switches' faces: each toggle's plate (its base image, 40 x 56 at
  // scale 0.4: a dark grey plate in a lighter edge, the lever in the middle)
  // read 3 panel pixels inside its lower-left corner, clear of label and lever.
  for (int slot = 14; slot <= 20; ++slot) {
    const uint8_t* p = s.noon.at_panel(s.ins_x[slot] - 8 + 3, s.ins_y[slot] - 11 + 3);
    EXPECT_LT(std::abs(p[0] - p[2]), 12) << "slot " << slot;
    EXPECT_GT(p[0], 15) << "slot " << slot;
    EXPECT_LT(p[0], 75) << "slot " << slot << ": the plate, not the body";
  }

  // Night: the placard under the glareshield brighter with the cockpit lights.
  EXPECT_EQ(s.lites_off, 0);
  EXPECT_NE(s.lites_on, 0);
  const int off = brightest(s.night_off, 880, 400 + lower, 1010, 420 + lower),
            on  = brightest(s.night_on, 880, 400 + lower, 1010, 420 + lower);
  EXPECT_GT(on, off + 60) << "placard with the lights " << on << " against " << off;

  EXPECT_GT(s.decoded, 300) << "PNGs decoded by the texture manager";
  EXPECT_TRUE(s.undecoded.empty()) << s.undecoded.size() << " not decoded, first " << s.undecoded[0];
  std::vector<std::string> pngs;
  check_recorded(app_, paths, loads_, "first_start_airliner_manifest.txt", &pngs);
  contact_sheet_c(app_, pngs, "first_start_sheet_c.png");
}

TEST_F(FirstStartKit, TrainerNoonAndNightEveryFileItReads) {
  ASSERT_NO_FATAL_FAILURE(write_prefs(app_, true));
  const std::vector<std::string> paths = run(trainer_script);
  EXPECT_NE(s_seen.acf.find("Cessna 172SP.acf"), std::string::npos) << s_seen.acf;
  EXPECT_EQ(s_seen.view_noon, 1500);
  EXPECT_EQ(s_seen.bmp_avail0, 1) << "our own forward panel loaded";
  expect_world_above_shield(app_, s_seen.noon, "noon");
  expect_world_over_upper_40_percent(s_seen.noon, "noon");
  // The radios under the screen, reached by the Down arrow: their digits.
  expect_scrolled_by_keys(s_seen, {{32, 64, 36, true}, {33, 64, 36, true}, {34, 64, 36, true}}, "trainer");
  check_recorded(app_, paths, loads_, "first_start_trainer_manifest.txt", nullptr);
}

// [SECTION] Removal table

// Starts the airliner's first start in a copy of the app folder without the
// files 'gone' (paths below the folder), in a child process, answering a
// drawn alert with Return; the child's "Error.out" is returned. The copy is
// made by the parent and named to the child in the environment.
std::string start_airliner_without(const std::vector<std::string>& gone) {
  std::optional<AppFolder> app;
  std::string              dir;
  if (const char* d = getenv("KAVREL_FIRST_START_KIT_DIR")) {
    dir = d;
  } else {
    app.emplace(AppFolder::DEMO_TILES);
    if (!app->ok()) {
      ADD_FAILURE() << "no app folder";
      return "";
    }
    dir = app->path();
    write_prefs(*app, false);
    for (const std::string& g : gone) EXPECT_TRUE(fs::remove(dir + g)) << g;
    setenv("KAVREL_FIRST_START_KIT_DIR", dir.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) != 0) std::exit(3);
        SYS_test_set_app_path(dir.c_str());
        RealAlerts real;
        SYS_test_script_user(true);
        sr::reset();
        EVENT_test_set_clock(sr::clock);
        EVENT_test_set_before_swap([] {
          sr::before_swap();
          if (mnw.top_win != 996) {
            if (sr::s_frame == 60) close_window();
            return;
          }
          SysInput ret;
          ret.kind = SYS_IN_KEYDOWN;
          ret.vk   = VK_RETURN;
          SYS_inject_input(ret);
        });
        int instance;
        WinMain(&instance, nullptr, "", 1);
        std::exit(2);
      },
      ::testing::ExitedWithCode(1), "");
  unsetenv("KAVREL_FIRST_START_KIT_DIR");
  return test_read_file(dir + "Error.out");
}

std::string on_disk(std::string colon_path) {
  std::replace(colon_path.begin(), colon_path.end(), ':', '/');
  return colon_path;
}

const std::string AIRLINER = "Aircraft/Heavy Metal/B747-400 United/United-Air";
using FirstStartKitRun = std::function<std::vector<std::string>(void (*)())>;

// The base image of a switch on the airliner's panel (slot 14's type, the
// navigation-light switch): the texture alert, naming the file.
TEST(FirstStartKitDeath, MissingBaseImageOnThePanel) {
  const std::string log = start_airliner_without({"Resources/bitmaps/" + on_disk(ins_path[1])});
  EXPECT_NE(log.find("Trying to load a texture that you do not have!"), std::string::npos) << log;
  EXPECT_NE(log.find("Resources:bitmaps:" + ins_path[1]), std::string::npos) << log;
}

// The first tape file and the last scroll file: the file-scanning alert
// with the instrument folder's path.
TEST(FirstStartKitDeath, MissingTapeRowZero) {
  const std::string log = start_airliner_without({"Resources/bitmaps/" + on_disk(tape_file_names[0])});
  EXPECT_NE(log.find("File-scanning error!"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("Resources:bitmaps:") + tape_file_names[0]), std::string::npos) << log;
}
TEST(FirstStartKitDeath, MissingScrollRowSeventeen) {
  const std::string log = start_airliner_without({"Resources/bitmaps/" + on_disk(scroll_file_names[17].name)});
  EXPECT_NE(log.find("File-scanning error!"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("Resources:bitmaps:") + scroll_file_names[17].name), std::string::npos) << log;
}

// Our own panel and the airliner kind's default both gone: the texture alert
// naming the default.
TEST(FirstStartKitDeath, MissingOwnPanelAndTheDefault) {
  const std::string log = start_airliner_without(
      {AIRLINER + "_panel.png", "Resources/bitmaps/cockpit/-panels-/Panel_Airliner.png"});
  EXPECT_NE(log.find("Trying to load a texture that you do not have!"), std::string::npos) << log;
  EXPECT_NE(log.find("Resources:bitmaps:cockpit:-panels-:Panel_Airliner.png"), std::string::npos) << log;
}

// Our own panel alone gone: the kind's default takes its place, no alert,
// and the instruments stand on its face (over a default panel the program
// composes no instrument image: their overlays show on the face). Each
// six-pack dial (128 image pixels square at its slot's scale, a round bezel
// of radius 62) is read 4 panel pixels above its box and 3 inside its box's
// upper corners, outside the bezel: the default panel's image is opaque
// face there (its own grey, not the shield's near black), and the frame
// shows that face, each channel the image's times one light factor. A face
// too low leaves the dials over the windshield, where the world shows.
struct FallbackCase {
  const char* name;
  bool        trainer;
  std::string panel;    // the own panel removed, below the app folder
  std::string default_panel;
  int         first_slot, last_slot;  // the six-pack's slots (panel_layout.txt)
};
void fallback_script() {
  // The frame read and the lower part's scroll are the only ones drawn
  // after the first ones.
  sr::s_draw_every = sr::s_frame >= 199 ? 1 : 1 << 20;
  if (sr::s_frame == 1) make_sure_of_land();
  if (sr::s_frame == 200) {
    s_seen.noon       = grab(s_seen.picture.c_str());
    s_seen.bmp_avail0 = ren.view_bmp_avail[0];
    s_seen.view_noon  = ren.view_type_act;
    s_seen.scroll_pix = zoom.scroll_pix(), s_seen.extra_sx = mnw.extra_sx, s_seen.xy_scale = mnw.xy_scale_coc;
    s_seen.lower_rows = zoom.Pscroll_UP[0];
    for (int i = 0; i < 128; ++i) s_seen.ins_x[i] = veh[0].ins_x[i], s_seen.ins_y[i] = veh[0].ins_y[i];
    for (int i = 0; i < 128; ++i) s_seen.ins_size[i] = veh[0].ins_size[i];
    press_key(VK_DOWN);
  }
  if (sr::s_frame == 200 + SCROLL_READ) {
    s_seen.scroll_lower = zoom.scroll_pix();
    s_seen.lower        = grab((s_seen.picture.substr(0, s_seen.picture.size() - 4) + "_lower.png").c_str());
    close_window();
  }
}
void expect_fallback(FirstStartKitRun run, AppFolder& app, const FallbackCase& c) {
  ASSERT_NO_FATAL_FAILURE(write_prefs(app, c.trainer));
  ASSERT_TRUE(fs::remove(app.file(c.panel)));
  s_seen.picture = std::string("first_start_") + c.name + "_default_panel.png";
  run(fallback_script);
  const Seen& s = s_seen;
  EXPECT_EQ(s.view_noon, 1500);
  EXPECT_EQ(s.bmp_avail0, 0) << "the forward view shows the default";
  expect_world_above_shield(app, s.noon, "default panel");
  ASSERT_EQ(s.noon.px.size(), (size_t)W * H * 4);
  mnw.extra_sx = s.extra_sx, mnw.xy_scale_coc = s.xy_scale;
  zoom.Pscroll_pix = s.scroll_pix;
  // The default has the own panel's lower part: 1024 rows, the 256 under the
  // screen reached by scrolling down, the default scroll at the top.
  const PngPixels img = png_read_pixels(app.file(c.default_panel));
  ASSERT_TRUE(img.ok() && img.w == W && img.h == 1024) << c.default_panel << " " << img.w << " x " << img.h;
  EXPECT_EQ(s.lower_rows, 256.0f) << "the default panel's rows under the screen";
  EXPECT_NEAR(s.scroll_pix, s.lower_rows, 0.5f) << "the default scroll shows the panel's top";
  EXPECT_NEAR(s.scroll_lower, 0.0f, 1.0f) << "the Down arrow scrolls to the panel's bottom";
  // Scrolled down, the lower part's face shows along the panel's foot (panel
  // row 10, under every slot and between its corner screws), each channel the image's times one
  // light factor.
  ASSERT_EQ(s.lower.px.size(), (size_t)W * H * 4);
  zoom.Pscroll_pix = s.scroll_lower;
  for (int x = 64; x < W - 64; x += 96) {
    const uint8_t* f = &img.px[((size_t)(img.h - 1 - 10) * W + x) * 4];
    const uint8_t* p = s.lower.at_panel((float)x, 10.0f);
    EXPECT_EQ(f[3], 255) << "the lower part's face at x " << x;
    const float k = (float)(p[0] + p[1] + p[2]) / std::max(1, f[0] + f[1] + f[2]);
    EXPECT_GT(k, 0.3f) << "the lower part drawn at x " << x;
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p[ch], k * f[ch], 8.0f) << "the lower part's face at x " << x;
  }
  zoom.Pscroll_pix = s.scroll_pix;
  for (int slot = c.first_slot; slot <= c.last_slot; ++slot) {
    const float h = 64.0f * s.ins_size[slot], x = s.ins_x[slot], y = s.ins_y[slot];
    const float pts[3][2] = {{x, y + h + 4}, {x - h + 3, y + h - 3}, {x + h - 3, y + h - 3}};
    for (const auto& pt : pts) {
      SCOPED_TRACE("slot " + std::to_string(slot) + " at panel (" + std::to_string(pt[0]) + ", " + std::to_string(pt[1]) + ")");
      const uint8_t* f = &img.px[((size_t)(img.h - 1 - (int)pt[1]) * W + (int)pt[0]) * 4];
      EXPECT_EQ(f[3], 255) << "the default panel's image is opaque there";
      EXPECT_GT(f[0] + f[1] + f[2], 120) << "its face, not the shield";
      const uint8_t* p = s.noon.at_panel(pt[0], pt[1]);
      const float    k = (float)(p[0] + p[1] + p[2]) / std::max(1, f[0] + f[1] + f[2]);
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(p[ch], k * f[ch], 8.0f) << "frame " << (int)p[0] << " " << (int)p[1] << " " << (int)p[2] << " against the face's "
                                           << (int)f[0] << " " << (int)f[1] << " " << (int)f[2];
    }
  }
}

TEST_F(FirstStartKit, MissingOwnPanelFallsBackToTheDefault) {
  expect_fallback([this](void (*f)()) { return run(f); }, app_,
                  {"airliner", false, AIRLINER + "_panel.png", "Resources/bitmaps/cockpit/-panels-/Panel_Airliner.png", 1, 7});
}
TEST_F(FirstStartKit, TrainerMissingOwnPanelFallsBackToTheDefault) {
  expect_fallback([this](void (*f)()) { return run(f); }, app_,
                  {"trainer", true, "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP_panel.png",
                   "Resources/bitmaps/cockpit/-panels-/Panel_General.png", 1, 6});
}

// The trainer picked in the aircraft dialog of a running program, as a user
// opens it (command 300, "Open Aircraft"), folder by folder: the list shows
// "General Aviation" above "Heavy Metal" on the centre row, then "Cessna
// 172SP" above "Trainer Glass" (the glass trainer's folder); the trainer's
// folder holds one entry, on the centre row.
namespace dialog_pick {
int  s_opened_at = 0;
void click(float wx, float wy) {
  click_at_pixel((int)((wx + mnw.win_x) * mnw.xy_scale_now), (int)(mnw.y_res_now - (wy + mnw.win_y) * mnw.xy_scale_now));
}
void script() {
  Seen& s = s_seen;
  const int f = sr::s_frame;
  // The frames before the dialog opens and before the frame read are drawn
  // (draw_next); the dialog draws its own frames.
  static constexpr int kReads[] = {100, 260};
  sr::s_draw_every              = draw_next(kReads) ? 1 : 1 << 20;
  if (f == 1) make_sure_of_land();
  if (f == 2) mnw.paused = 1;
  if (f == 100 && !s_opened_at) {
    s_opened_at = f;
    APP_handlemenu(300);  // runs the dialog's own frames, this script among them
    return;
  }
  // The aircraft folder lists "General Aviation", "Heavy Metal", "Legacy" and "Space Ships" (the
  // centre row holds entry 4 / 2 = 2): the first is two rows above it.
  if (s_opened_at && f == s_opened_at + 3) grab("first_start_trainer_dialog.png"), click(20 + 50, 200);
  if (s_opened_at && f == s_opened_at + 6) click(20 + 50, 190);
  if (s_opened_at && f == s_opened_at + 9) click(20 + 50, 180);
  if (f == 260) {
    s.acf        = veh[0].path;
    s.bmp_avail0 = ren.view_bmp_avail[0];
    s.view_noon  = ren.view_type_act;
    grab("first_start_trainer_picked.png");
    close_window();
  }
}
}  // namespace dialog_pick

TEST_F(FirstStartKit, TrainerPickedInTheAircraftDialog) {
  ASSERT_NO_FATAL_FAILURE(write_prefs(app_, false));
  dialog_pick::s_opened_at = 0;
  const std::vector<std::string> paths = run(dialog_pick::script);
  EXPECT_NE(s_seen.acf.find("Cessna 172SP.acf"), std::string::npos) << s_seen.acf;
  EXPECT_EQ(s_seen.bmp_avail0, 1) << "the trainer's own forward panel loaded";
  EXPECT_EQ(s_seen.view_noon, 1500);
  check_recorded(app_, paths, loads_, "first_start_dialog_manifest.txt", nullptr);
}

// [SECTION] The file check itself

// The check's verdicts over a temporary app folder holding copies of
// installed files: each copy as installed is read, and the same copy
// damaged is refused. On an offscreen context, as the texture manager's
// tests set one up (the object reader builds display lists).
class FirstStartKitFiles : public TexmanGL {
protected:
  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    TexmanGL::SetUp();
    test_alerts().clear();
    set_resource_paths(dir.path().c_str());
    scenery_packages = {dir.path() + "Resources/default scenery/Tolvik Library/"};
    dsf_library.clear();
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    ren.FOV         = 60;
    mnw.x_res_now   = 1024;
    veh[0].path[0]  = 0;
    set_unit_factors();
    xer_log.emplace();
    // The instrument-file reader reads every tape, drum and per-type file at once.
    for (const std::string& f : instrument_files()) copy_installed(f);
  }
  void TearDown() override {
    if (test_app_folder().empty()) return;  // skipped before the window was made
    xer_log.reset();
    vec_mod.clear();
    vec_mod_index.clear();
    scenery_packages.clear();
    dsf_library.clear();
    unload_test_textures();
    TexmanGL::TearDown();
  }
  // Copies the installed file (its path below the app folder, any case as
  // the lower-case instrument file names give it) into the temporary folder; its path
  // there, as on disk, or empty when it is not installed.
  std::string copy_installed(const std::string& rel_any_case) {
    const std::string app = test_app_folder();
    std::string       rel = rel_any_case, at = app;
    // Each part as it lies on disk.
    rel.clear();
    for (const auto& part : fs::path(rel_any_case)) {
      std::string name = part.string();
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(at, ec))
        if (lower(e.path().filename().string()) == lower(name)) name = e.path().filename().string();
      rel += (rel.empty() ? "" : "/") + name;
      at = app + rel + "/";
    }
    std::error_code ec;
    if (!fs::is_regular_file(app + rel, ec)) return "";  // a type's file that is not installed
    fs::create_directories(fs::path(dir.file(rel)).parent_path());
    fs::copy_file(app + rel, dir.file(rel), fs::copy_options::overwrite_existing);
    return rel;
  }
  Verdict judge(const std::string& rel) {
    std::optional<Verdict> instr;
    return read_by_kind(dir.path(), rel, &instr, *xer_log);
  }

  std::optional<LogCapture> xer_log;  // "Error.out", in memory
};

// One damage to one file of a kind, at a share of its length: cut there,
// bytes written over it there, or one value of the first line from there
// on that starts so (its whitespace-separated value 'token') set to 'value'.
struct Damage {
  const char* rel;
  const char* because;  // what the refusal says
  double      at;
  const char* scribble = nullptr;
  const char* starts   = nullptr;
  int         token    = 0;
  const char* value    = nullptr;
};

std::string damaged(std::string bytes, const Damage& d) {
  const size_t at = (size_t)((double)bytes.size() * d.at);
  if (d.scribble) return bytes.replace(at, std::strlen(d.scribble), d.scribble);
  if (!d.starts) return bytes.substr(0, at);
  size_t line = at == 0 ? 0 : bytes.find('\n', at - 1) + 1;
  while (line < bytes.size() && bytes.compare(line, std::strlen(d.starts), d.starts) != 0)
    line = bytes.find('\n', line) + 1;
  if (line == 0 || line >= bytes.size()) return "";
  size_t end = bytes.find_first_of("\r\n", line);
  std::vector<std::string> tokens;
  std::string              t;
  for (size_t i = line; i <= end; ++i)
    if (i == end || std::isspace((unsigned char)bytes[i])) {
      if (!t.empty()) tokens.push_back(t), t.clear();
    } else {
      t += bytes[i];
    }
  if ((int)tokens.size() <= d.token) return "";
  tokens[(size_t)d.token] = d.value;
  std::string joined;
  for (const std::string& k : tokens) joined += (joined.empty() ? "" : " ") + k;
  return bytes.replace(line, end - line, joined);
}

TEST_F(FirstStartKitFiles, EachKindsReaderRefusesADamagedCopy) {
  // Where a reader checks only a file's header (stars, library), the
  // header is damaged; the rest lose their end or carry a value off the
  // globe or unreadable in the middle.
  const Damage cases[] = {
      {"Resources/sounds/radio chatter/tower_cleared.wav", "Failed to read data chunk", 0.6},
      {"Custom Scenery/Tolvik Default Demo Area/Earth nav data/+30-120/+33-117.dsf", "tile parser error", 0.6},
      {"Resources/default scenery/Tolvik Library/airport/landscape/beacon1.obj", "File-scanning error!", 0.6},
      // The demo airport's only runway off the globe: the airport goes with
      // its rows, counted in the log's line.
      {"Custom Scenery/Tolvik Default Demo Area/Earth nav data/apt.dat", "rows skipped", 0.0, nullptr, "10 ", 1, "95"},
      {"Resources/Earth nav data/apt.dat", "rows skipped", 0.5, nullptr, "10 ", 1, "95"},
      {"Resources/Earth nav data/nav.dat", "1 rows skipped", 0.5, nullptr, "", 1, "95"},
      {"Resources/Earth nav data/fix.dat", "1 rows skipped", 0.5, nullptr, "", 0, "95"},
      {"Resources/Earth nav data/awy.dat", "1 segments skipped", 0.5, nullptr, "", 1, "95"},
      {"Resources/Earth nav data/astro.dat", "refused", 0.0, nullptr, "740", 0, "470"},
      {"Resources/default scenery/Tolvik Library/library.txt", "header refused", 0.0, nullptr, "800", 0, "700"},
      {"Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf", "no design read", 0.6},
      {"Airfoils/NACA 2412 Re3.afl", "File-scanning error!", 0.6},
      {"Resources/menus/french/Tolvik.txt", "Menu item without a label!", 0.5, "\r\nno title here\r\n"},
      {"Resources/text/french/Tolvik.txt", "File-scanning error!", 0.6},
      {"Instructions/keys/Tolvik.txt", "File-scanning error!", 0.5},
      {"Resources/bitmaps/cockpit/standard six/airspeed/ASI_linear.txt", "ASI_linear.txt", 0.3},
      {"Resources/default scenery/Tolvik Library/terrain/scrub_dry_base.bmp", "not a bitmap", 0.5},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.rel);
    const std::string rel = copy_installed(d.rel);
    ASSERT_FALSE(rel.empty()) << "not installed";
    const Verdict     good = judge(rel);
    EXPECT_TRUE(good.ok) << good.why;
    if (good.count >= 0) EXPECT_GT(good.count, 0);

    const std::string bytes = damaged(test_read_file(dir.file(rel)), d);
    ASSERT_FALSE(bytes.empty()) << "no place for the damage";
    dir.write(rel, bytes);
    const Verdict bad = judge(rel);
    EXPECT_FALSE(bad.ok) << "damaged, read " << bad.count;
    EXPECT_NE(bad.why.find(d.because), std::string::npos) << bad.why;
  }
}

// A 4 x 4 PNG of the colour type, with a tRNS chunk when asked and gAMA 1/2.2.
// Its pixels are all grey when 'grey' is set, else of several colours.
bool write_kind_png(const std::string& path, int color_type, bool trns, bool grey) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop   info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, 4, 4, 8, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[2] = {{200, 40, 40}, {40, 40, 200}};
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 2);
  // Palette entry 0 transparent; for grey and RGB, black.
  png_byte     trans_alpha[1] = {0};
  png_color_16 trans_colour{};
  if (trns) png_set_tRNS(png, info, trans_alpha, 1, &trans_colour);
  png_set_gAMA(png, info, 1.0 / 2.2);
  png_write_info(png, info);
  uint8_t row[4 * 4] = {};
  for (int i = 0; i < 16; ++i) row[i] = color_type == PNG_COLOR_TYPE_PALETTE ? (uint8_t)(i & 1) : (uint8_t)(grey ? 100 : i * 16);
  for (int y = 0; y < 4; ++y) png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

TEST_F(FirstStartKitFiles, EachLoadIsJudgedByTheChannelsItAsks) {
  // Every kind of PNG decoded with every format while the loads are
  // recorded: the records name the file and the format asked, and the
  // judgement refuses a file whose alpha or colour that load throws away.
  struct FileKind {
    const char* file;
    int         color_type;
    bool        trns;
    bool        grey;       // every pixel grey
    bool        serves[4];  // RGB, RGBA, alpha only, automatic
  };
  const FileKind kinds[] = {
      {"grey.png", PNG_COLOR_TYPE_GRAY, false, false, {true, true, true, true}},
      {"grey_trns.png", PNG_COLOR_TYPE_GRAY, true, false, {false, true, false, true}},
      {"grey_alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, false, false, {false, true, false, true}},
      {"palette.png", PNG_COLOR_TYPE_PALETTE, false, false, {true, true, false, true}},
      {"palette_trns.png", PNG_COLOR_TYPE_PALETTE, true, false, {false, true, false, true}},
      {"rgb.png", PNG_COLOR_TYPE_RGB, false, false, {true, true, false, true}},
      {"rgb_grey.png", PNG_COLOR_TYPE_RGB, false, true, {true, true, true, true}},
      {"rgb_trns.png", PNG_COLOR_TYPE_RGB, true, false, {false, true, false, true}},
      {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, false, false, {false, true, false, true}},
      {"rgba_grey.png", PNG_COLOR_TYPE_RGB_ALPHA, false, true, {false, true, false, true}},
  };
  for (const FileKind& k : kinds) ASSERT_TRUE(write_kind_png(dir.file(k.file), k.color_type, k.trns, k.grey)) << k.file;

  tex_test_record_loads(true);
  for (const FileKind& k : kinds)
    for (int format = 0; format < 4; ++format) tman.load_texture(1, TEX_LOAD_DECODE, 0, format, dir.file(k.file));
  // A load from memory reads no file.
  const int32_t was_dx = scratch_dx, was_dy = scratch_dy;
  scratch_dx = scratch_dy = 4;
  tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "scratch_array-test");
  scratch_dx = was_dx, scratch_dy = was_dy;
  const std::vector<TexLoadRecord> loads = tex_test_recorded_loads();
  tex_test_record_loads(false);
  EXPECT_TRUE(tex_test_recorded_loads().empty());

  ASSERT_EQ(loads.size(), std::size(kinds) * 4);
  for (size_t i = 0; i < loads.size(); ++i) {
    const FileKind& k  = kinds[i / 4];
    const int   format = (int)(i % 4);
    SCOPED_TRACE(std::string(k.file) + " as " + format_name(format));
    EXPECT_EQ(loads[i].path, dir.file(k.file));
    EXPECT_EQ(loads[i].load_type, TEX_LOAD_DECODE);
    EXPECT_EQ(loads[i].format, format);
    const PngFacts f = png_facts(loads[i].path);
    ASSERT_TRUE(f.ok);
    std::string why;
    EXPECT_EQ(channels_serve(loads[i].format, f, &why), k.serves[format]) << why;
  }
}

}  // namespace first_start_kit_test
