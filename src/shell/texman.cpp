// texman.cpp -- the texture manager: the slot table, load_texture with its
// slot rules, resolution scaling, mipmaps and the argument checks.
// Runs: main thread only, with the OpenGL context current; at start-up for
// the interface images, then whenever a subsystem loads an image.
// Reads: mnw, stg, ren, veh[0], app_path, bmp_path. Writes: tex_hash,
// scratch_array, stl's instrument hover records.

#include "shell/texman.h"
#include "shell/texman_test_seams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/IO_UTILS.h"
#include "core/load_close.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "core/hl_alert.h"
#include "platform/sys_gl.h"

static const char* const EMPTY_PATH = "un-inited";
// Third line of the missing-image alert, and the line the error log names
// for it: support staff read "texman, line: 934" as "an image is missing"
// whatever this file's own line numbers are.
static const char* const MISSING_DOWNLOAD =
    "Get a new download from https://kavrel.example/scenery. The missing file is:";
static constexpr int MISSING_IMAGE_LINE = 934;

static constexpr int32_t PANEL_FIRST = 647;  // slot of panel slot 0's instrument image
static constexpr int32_t PANEL_SLOTS = 300;  // panel slots of one aircraft
static constexpr int32_t INS_TYPES   = 689;  // instrument types of the catalogue

[[noreturn]] static void tex_fatal(const std::string& l1, const std::string& l2, const std::string& l3,
                                   const std::string& l4, int line) {
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "texman", line);
  // The fatal alert does not return; a test hook that lets it return still
  // must not run on with bad arguments.
  throw TolvException(l1, l2, l3, l4, "texman", line);
}

static bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

static bool is_scratch_name(const std::string& name) { return name.compare(0, 13, "scratch_array") == 0; }

// A float to int32, truncated toward zero; anything that does not fit (or
// is not a number) becomes INT32_MIN, which every size and offset check refuses.
static int32_t trunc_to_int(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
  return (int32_t)v;
}

// ---------------------------------------------------------------------------
// Argument checks
// ---------------------------------------------------------------------------
[[noreturn]] static void check_fail(const char* message, const char* name, int32_t value, int line) {
  char v[32];
  std::snprintf(v, sizeof v, "%1.0f", (double)value);
  tex_fatal(message, name ? name : "", "value:", v, line);
}

void check_load_type(const char* name, int32_t v) {
  if (!in_range(v, TEX_LOAD_OVERLAY, TEX_LOAD_TEXTURE))
    check_fail("Trying to creata an invalid texture load_type!", name, v, __LINE__);
}
void check_manual_ref(const char* name, int32_t v) {
  if (!in_range(v, 0, TEX_DYNAMIC)) check_fail("Trying to bind too low or high a manual_ref!", name, v, __LINE__);
}
void check_filter_type(const char* name, int32_t v) {
  if (!in_range(v, 0, 63)) check_fail("Trying to bind an invalid filter type!", name, v, __LINE__);
}
void check_bytes(const char* name, int32_t v) {
  if (!in_range(v, 1, 4)) check_fail("Trying to bind too low or high a number of bytes!", name, v, __LINE__);
}
void check_dxy(const char* name, int32_t v) {
  if (!in_range(v, 1, TEX_MAX_SIDE))
    check_fail("Trying to create a texture either less than 1 or greater than 1024!", name, v, __LINE__);
}
void check_off(const char* name, int32_t v) {
  if (!in_range(v, -1024, 1024))
    check_fail("Trying to offset a texture either less than -1024 or greater than 1024!", name, v, __LINE__);
}

// ---------------------------------------------------------------------------
// Scaling
// ---------------------------------------------------------------------------

// Factor of the texture-resolution setting: 5 full size, each step down halves.
static float tex_res_factor(int32_t tex_res) {
  switch (tex_res) {
    case 5: return 1.0f;
    case 4: return 1.0f / 2;
    case 3: return 1.0f / 4;
    case 2: return 1.0f / 8;
    case 1: return 1.0f / 16;
    case 0: return 1.0f / 32;
    default: return 1.0f;
  }
}

// Slots whose images are never reduced: the fence overlay, the interface and
// menu-text images, the chart colours, the legacy panel images and every
// panel instrument image.
static bool never_reduced(int32_t slot) {
  return slot == 318 || slot == 329 || slot == 330 || slot == 337 || in_range(slot, 355, 361) ||
         in_range(slot, PANEL_FIRST, 3048);
}

static int32_t power_of_two_at_least(int32_t v) {
  int32_t t = 1;
  while (t < v && t < TEX_MAX_SIDE) t *= 2;
  return t;
}

float get_scale(const char* name, int32_t slot, int32_t load_type, int32_t filter, int32_t dx, int32_t dy,
                int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot, int32_t* dy_tot, int32_t* off_x,
                int32_t* off_y, int32_t keep_size) {
  float scale = 1.0f;
  *off_x      = 0;
  *off_y      = 0;

  if (load_type == TEX_LOAD_TEXTURE) {
    scale = tex_res_factor(mnw.tex_res);
    if (in_range(slot, 362, 405)) scale = std::clamp(scale * 2.0f, 0.0f, 1.0f);  // aircraft paint
    if (filter & TEX_HALF_REDUCE) scale = std::clamp(scale * 2.0f, 0.0f, 1.0f);
    if (keep_size == 1 || never_reduced(slot) || (filter & TEX_FULL_RES)) scale = 1.0f;
    // No side below one texel. (A side of 0 or less is refused below.)
    if (dx > 0) scale = std::max(scale, 1.0f / (float)dx);
    if (dy > 0) scale = std::max(scale, 1.0f / (float)dy);
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    if (max_size > 0)
      while ((float)dx * scale > (float)max_size || (float)dy * scale > (float)max_size) scale *= 0.5f;
  }

  if (load_type == TEX_LOAD_PANEL) {
    const int32_t i = slot - PANEL_FIRST;
    if (!in_range(i, 0, PANEL_SLOTS - 1)) tex_fatal("Bad instrument index!", "", "", name ? name : "", __LINE__);
    scale  = veh[0].ins_size[i];
    *off_x = trunc_to_int((double)veh[0].ins_x[i] - (double)dx * scale / 2.0);
    *off_y = trunc_to_int((double)veh[0].ins_y[i] - (double)dy * scale / 2.0);
  }

  *dx_scaled = trunc_to_int((double)dx * scale);
  *dy_scaled = trunc_to_int((double)dy * scale);
  *dx_tot    = power_of_two_at_least(*dx_scaled);
  *dy_tot    = power_of_two_at_least(*dy_scaled);

  check_dxy(name, dx);
  check_dxy(name, dy);
  check_dxy(name, *dx_scaled);
  check_dxy(name, *dy_scaled);
  check_dxy(name, *dx_tot);
  check_dxy(name, *dy_tot);
  check_off(name, *off_x);
  check_off(name, *off_y);
  return scale;
}

// ---------------------------------------------------------------------------
// Mipmap levels and transparent texels, in place in scratch_array
// ---------------------------------------------------------------------------

// Shrinks the w x h level to nw x nh (each half, never below 1): every new
// texel is the truncated mean of the 2 x 2 block it covers, or of the pair
// once one side has reached 1. Writing from the start of the buffer never
// overtakes the reads, which lie at or ahead of the texel being written.
static void shrink_level(uint8_t* px, int w, int h, int nw, int nh, int bytes) {
  const bool halve_x = nw < w;
  const bool halve_y = nh < h;
  if (halve_x && halve_y) {
    // Both sides halve (every level but the last few of a long image): the
    // mean of four, truncated, is a shift.
    const size_t row = (size_t)w * bytes;
    for (int y = 0; y < nh; ++y) {
      const uint8_t* a   = px + (size_t)(2 * y) * row;
      uint8_t*       out = px + (size_t)y * nw * bytes;
      for (int x = 0; x < nw; ++x, a += 2 * bytes, out += bytes)
        for (int c = 0; c < bytes; ++c)
          out[c] = (uint8_t)((a[c] + a[bytes + c] + a[row + c] + a[row + bytes + c]) >> 2);
    }
    return;
  }
  for (int y = 0; y < nh; ++y) {
    for (int x = 0; x < nw; ++x) {
      const int sx = halve_x ? 2 * x : x;
      const int sy = halve_y ? 2 * y : y;
      const uint8_t* a = px + ((size_t)sy * w + sx) * bytes;
      uint8_t*       out = px + ((size_t)y * nw + x) * bytes;
      for (int c = 0; c < bytes; ++c) {
        int sum = a[c];
        int n   = 1;
        if (halve_x) { sum += a[bytes + c]; ++n; }
        if (halve_y) { sum += a[(size_t)w * bytes + c]; ++n; }
        out[c] = (uint8_t)(sum / n);
      }
    }
  }
}

// Gives every fully transparent RGBA texel the mean colour of the
// non-transparent texels in the 5 x 5 block around it (clipped at the
// edges), so that filtering and mipmaps do not pull a cut-out's edges
// towards black. Only non-transparent texels are summed, and only
// transparent ones written, so the pass may work in place. The sums come
// from per-column sums over the five rows around the current one, moved down
// a row at a time: each block is five column sums, not 25 texels.
static void repair_transparent(uint8_t* px, int w, int h) {
  const size_t count = (size_t)w * h;
  size_t       first = 0;
  while (first < count && px[first * 4 + 3] != 0) ++first;
  if (first == count) return;  // nothing transparent: most images

  static int32_t col[TEX_MAX_SIDE][4];  // red, green, blue, texels; w is at most TEX_MAX_SIDE
  auto add_row = [w, px](int y, int32_t sign) {
    const uint8_t* s = px + (size_t)y * w * 4;
    for (int x = 0; x < w; ++x, s += 4) {
      if (s[3] == 0) continue;
      col[x][0] += sign * s[0];
      col[x][1] += sign * s[1];
      col[x][2] += sign * s[2];
      col[x][3] += sign;
    }
  };
  std::memset(col, 0, sizeof col[0] * (size_t)w);
  for (int y = 0; y <= std::min(h - 1, 2); ++y) add_row(y, 1);
  for (int y = 0; y < h; ++y) {
    if (y > 0) {
      if (y + 2 <= h - 1) add_row(y + 2, 1);
      if (y - 3 >= 0) add_row(y - 3, -1);
    }
    uint8_t* t = px + (size_t)y * w * 4;
    for (int x = 0; x < w; ++x, t += 4) {
      if (t[3] != 0) continue;
      int32_t r = 0, g = 0, b = 0, n = 0;
      for (int xx = std::max(0, x - 2); xx <= std::min(w - 1, x + 2); ++xx) {
        r += col[xx][0];
        g += col[xx][1];
        b += col[xx][2];
        n += col[xx][3];
      }
      if (n) {
        t[0] = (uint8_t)(r / n);
        t[1] = (uint8_t)(g / n);
        t[2] = (uint8_t)(b / n);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The manager
// ---------------------------------------------------------------------------

// tex_hash starts empty by its own construction; the constructor leaves it
// alone, since the instances' construction order puts it after tman.
tman_class::tman_class() { reset_bind(); }

tman_class::~tman_class() = default;

static tman_class::ref_dat_struct empty_slot() {
  tman_class::ref_dat_struct r;
  r.hard_path  = EMPTY_PATH;
  r.load_type  = TEX_LOAD_EMPTY;
  r.ogl_num    = 0;
  r.tex_dx_vis = r.tex_dy_vis = r.tex_dx_tot = r.tex_dy_tot = 0.0f;
  r.tex_vram   = 0;
  r.tex_mode   = 0;
  return r;
}

// Copies a text into a 500-character field (the program's bounded copy,
// fatal for 500 characters or more) and lower-cases its ASCII letters.
static void copy_lower_500(char (&dst)[C_TO_C_FIELD], const std::string& src) {
  C_to_C(src, dst);
  for (char* c = dst; *c; ++c) xchr_to_lower(c);
}

// Names are relative to the image folder unless they begin with the
// program's folder (compared without regard to case).
static std::string full_image_path(const std::string& name, bool* absolute) {
  char app_lc[C_TO_C_FIELD], name_lc[C_TO_C_FIELD];
  copy_lower_500(app_lc, app_path);
  copy_lower_500(name_lc, name);
  *absolute = std::strncmp(name_lc, app_lc, std::strlen(app_lc)) == 0;
  return *absolute ? name : bmp_path + name;
}

std::string tex_png_path(const std::string& name) {
  bool        absolute = false;
  std::string path     = full_image_path(name, &absolute);
  if (path.size() > 4) path = path.substr(0, path.size() - 4) + ".png";
  set_dir_chars(path);
  return path;
}

uint8_t tex_filter_bytes(int32_t filter, bool* automatic) {
  *automatic = (filter & TEX_FORMAT_MASK) == TEX_FORMAT_AUTO;
  switch (filter & TEX_FORMAT_MASK) {
    case TEX_FORMAT_RGB: return 3;
    case TEX_FORMAT_ALPHA: return 1;
    default: return 4;
  }
}

// Where the image sources answered from.
enum ImageSource { SOURCE_NONE, SOURCE_MEMORY, SOURCE_PNG, SOURCE_BMP };

// The test seam's records: filled only while a test has recording on.
static bool                       s_record_loads = false;
static std::vector<TexLoadRecord> s_recorded_loads;

void tex_test_record_loads(bool on) {
  s_record_loads = on;
  s_recorded_loads.clear();
}
std::vector<TexLoadRecord> tex_test_recorded_loads() { return s_recorded_loads; }

static void record_load(std::string path, int32_t load_type, int32_t filter) {
  set_dir_chars(path);
  s_recorded_loads.push_back({std::move(path), load_type, filter & TEX_FORMAT_MASK});
}

void tman_class::missing_image(const std::string& name) {
  char app_lc[C_TO_C_FIELD], name_lc[C_TO_C_FIELD];
  copy_lower_500(app_lc, app_path);
  copy_lower_500(name_lc, name);
  const bool absolute = std::strncmp(name_lc, app_lc, std::strlen(app_lc)) == 0;
  tex_fatal("Trying to load a texture that you do not have!", "This smacks of a mis-installed copy of Tolvik!",
            MISSING_DOWNLOAD, absolute ? name : bmp_path + name, MISSING_IMAGE_LINE);
}

int32_t tman_class::load_texture(int32_t complain, int32_t load_type, int32_t slot, int32_t filter,
                                 const std::string& name) {
  const char* cname = name.c_str();

  // A dynamic request for a name already loaded answers its slot at once.
  if (load_type == TEX_LOAD_TEXTURE && slot == TEX_DYNAMIC && !is_scratch_name(name)) {
    auto it = tex_hash.find(name);
    if (it != tex_hash.end()) return it->second;
  }

  // Images are loaded by the hundred while loading: a close ends it here.
  LOAD_check_close();
  check_load_type(cname, load_type);
  check_manual_ref(cname, slot);
  check_filter_type(cname, filter);

  // Format and bytes per texel from the filter word.
  bool         automatic = false;
  uint8_t      bytes     = tex_filter_bytes(filter, &automatic);
  GLenum       format    = bytes == 3 ? GL_RGB : bytes == 1 ? GL_ALPHA : GL_RGBA;

  // The first source that answers wins. An image composed in scratch_array
  // is taken before any path is built: such a load (one per projection for
  // some callers) allocates nothing.
  int32_t     dx_vis = 0, dy_vis = 0, dx_tot = 0, dy_tot = 0;
  ImageSource source   = SOURCE_NONE;
  bool        absolute = false;
  std::string full_path;
  if (load_buf_into_scratch(name, slot, load_type, filter, &dx_vis, &dy_vis, &dx_tot, &dy_tot)) {
    source = SOURCE_MEMORY;
    tex_scratch_written(TEX_SCRATCH_SIZE);  // composed by the caller, anywhere in the buffer
  } else {
    full_path = full_image_path(name, &absolute);
    const std::string png_path = full_path.size() > 4 ? full_path.substr(0, full_path.size() - 4) + ".png" : full_path;
    const std::string bmp_file = full_path.size() > 4 ? full_path.substr(0, full_path.size() - 4) + ".bmp" : full_path;
    if (load_png_into_scratch(png_path, slot, load_type, filter, &bytes, automatic ? 1 : 0, &dx_vis, &dy_vis, &dx_tot,
                              &dy_tot))
      source = SOURCE_PNG;
    else if (load_bmp_into_scratch(bmp_file, slot, load_type, filter, bytes, &dx_vis, &dy_vis, &dx_tot, &dy_tot))
      source = SOURCE_BMP;
    if (s_record_loads && source != SOURCE_NONE)
      record_load(source == SOURCE_PNG ? png_path : bmp_file, load_type, filter);
  }

  if (source == SOURCE_NONE) {
    if (complain == 0) return 0;
    missing_image(name);
  }

  // Slot 0 tells callers the size of an image they only decoded.
  if (slot == 0) {
    if (ref_dat.empty()) ref_dat.push_back(empty_slot());
    ref_dat[0].tex_dx_vis = (float)dx_vis;
    ref_dat[0].tex_dy_vis = (float)dy_vis;
  }

  // A panel instrument leaves its hover record: help text and rectangle.
  if (load_type == TEX_LOAD_PANEL) {
    const int32_t i = slot - PANEL_FIRST;
    if (!in_range(i, 0, PANEL_SLOTS - 1)) tex_fatal("Bad instrument index!", "", "", full_path, __LINE__);
    const int32_t type = veh[0].ins_type[i];
    stl.ins_descrip_str.push_back(in_range(type, 0, INS_TYPES - 1) ? ins_descrip[type] : std::string());
    stl.ins_descrip_x1.push_back(veh[0].ins_x[i] - (float)dx_vis / 2.0f);
    stl.ins_descrip_x2.push_back(veh[0].ins_x[i] + (float)dx_vis / 2.0f);
    stl.ins_descrip_y1.push_back(veh[0].ins_y[i] - (float)dy_vis / 2.0f);
    stl.ins_descrip_y2.push_back(veh[0].ins_y[i] + (float)dy_vis / 2.0f);
  }

  if (load_type != TEX_LOAD_TEXTURE) return 1;

  if (automatic) format = (bytes == 3) ? GL_RGB : GL_RGBA;

  // Sampling set-up by the slot rules.
  const bool repeat = !(slot == 127 || in_range(slot, 307, 310) || slot == 323 || slot == 337 || slot == 345 ||
                        slot == 346 || in_range(slot, PANEL_FIRST, 3048) || name.compare(0, 5, "earth") == 0 ||
                        (filter & TEX_CLAMP));
  const bool aniso   = stg.ani_filter ? !(in_range(slot, PANEL_FIRST, 3048) || slot == 352) : in_range(slot, 1, 241);
  const bool nearest = slot == 329 || slot == 355 || slot == 356 || (slot == 352 && mnw.xy_scale_now < 1.01f);
  const bool repair  = bytes == 4 && source != SOURCE_MEMORY;
  const bool mipmap  = (filter & TEX_MIPMAP) != 0;

  // The slot: the one asked for, or the highest free dynamic slot, or a new one.
  int32_t s = slot;
  if (slot == TEX_DYNAMIC) {
    const int32_t len = (int32_t)ref_dat.size();
    s                 = len > TEX_DYNAMIC ? len : TEX_DYNAMIC;
    for (int32_t i = TEX_DYNAMIC; i < len; ++i)
      if (ref_dat[i].tex_vram == 0) s = i;
  }
  if (s >= (int32_t)ref_dat.size()) ref_dat.resize((size_t)s + 1, empty_slot());
  ref_dat_struct& r = ref_dat[s];

  // Same size and format without mipmaps: replace the texels in place.
  const bool in_place = r.load_type == TEX_LOAD_TEXTURE && r.tex_mode == (int32_t)format &&
                        r.tex_dx_tot == (float)dx_tot && r.tex_dy_tot == (float)dy_tot && r.ogl_num == s && !mipmap;

  // The same name again in its own slot keeps its hash entry: a re-load
  // allocates nothing.
  const auto known = tex_hash.find(name);
  if (r.hard_path != name || known == tex_hash.end() || known->second != s) {
    tex_hash.erase(r.hard_path);
    tex_hash.emplace(name, s);
    r.hard_path = name;
  }

  r.load_type  = TEX_LOAD_TEXTURE;
  r.ogl_num    = s;
  r.tex_dx_vis = (float)dx_vis;
  r.tex_dy_vis = (float)dy_vis;
  r.tex_dx_tot = (float)dx_tot;
  r.tex_dy_tot = (float)dy_tot;
  r.tex_mode   = (int32_t)format;
  r.tex_vram   = (int32_t)((double)dx_tot * dy_tot * bytes * (mipmap ? 1.4 : 1.0));

  if (s == 0) {
    char text[64];
    std::snprintf(text, sizeof text, "ref=%6.0f, tex=%6.0f", (double)s, (double)s);
    tex_fatal("Trying to bind a null ref!", text, "", r.hard_path, __LINE__);
  }

  // One progress line for every eighth slot loaded from a file.
  if (source != SOURCE_MEMORY && s != 352 && s != 3049 && s != 329 && s != 330 && s % 8 == 0) {
    std::string shown = name;
    if (absolute) shown.erase(0, app_path.size());
    MACIBM_showinit("Loading bitmap " + shown + ".");
  }

  GLint internal = (GLint)format;
  if (mnw.col_res_now == 16) {
    if (format == GL_RGB) internal = GL_RGB16;
    if (format == GL_RGBA && s == 345) internal = GL_RGBA16;
  }
  const GLint wrap = repeat ? GL_REPEAT : (tex_clamp_avail ? GL_CLAMP_TO_EDGE : GL_CLAMP);

  // The sampling state goes on before the first level: a driver sizes a
  // new texture's storage from its filter, and a fresh texture's default
  // filter asks for mipmaps, so a single-level image uploaded before its
  // filter was set can be given (and clear) a whole chain of levels.
  bind_ref(s, 0, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // A driver that refused the anisotropy query left max_iso at 0: such a
  // driver has no anisotropy to set, and 1 is every texture's default.
  if (ren.max_iso > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso ? ren.max_iso : 1.0f);
  if (nearest) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else if (mipmap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  // Mipmaps and the transparent-texel pass write inside the first level.
  tex_scratch_written((size_t)dx_tot * dy_tot * bytes);
  note_change(s);
  int32_t w = dx_tot, h = dy_tot;
  for (int32_t level = 0;; ++level) {
    if (level > 0) {
      const int32_t nw = std::max(1, w / 2), nh = std::max(1, h / 2);
      shrink_level(scratch_array, w, h, nw, nh, bytes);
      w = nw;
      h = nh;
    }
    if (repair) repair_transparent(scratch_array, w, h);
    if (in_place)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, scratch_array);
    else
      glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, GL_UNSIGNED_BYTE, scratch_array);
    if (!mipmap || (w == 1 && h == 1)) break;
  }
  return s;
}

void tman_class::unload_texture(int32_t slot) {
  if (slot < 0 || slot >= (int32_t)ref_dat.size()) return;
  ref_dat_struct& r = ref_dat[slot];
  note_change(slot);
  if (r.ogl_num != 0) {
    const GLuint gl_name = (GLuint)r.ogl_num;
    glDeleteTextures(1, &gl_name);
    // OpenGL drops a deleted texture from every unit it was bound on.
    for (int u = 0; u < TEX_UNITS; ++u)
      if (o_tex[u] == r.ogl_num) o_tex[u] = -1;
  }
  tex_hash.erase(r.hard_path);
  r = empty_slot();
}

void tman_class::forget_context_textures() {
  for (ref_dat_struct& r : ref_dat) {
    if (r.ogl_num == 0) continue;  // slot 0's image size and empty slots stay
    note_change((int32_t)(&r - ref_dat.data()));
    tex_hash.erase(r.hard_path);
    r = empty_slot();
  }
  reset_bind();
}

void tman_class::note_change(int32_t slot) {
  if (slot < 0) return;
  if ((size_t)slot >= ref_changes.size()) ref_changes.resize((size_t)slot + 1, 0);
  ++ref_changes[(size_t)slot];
}

uint32_t tman_class::changes(int32_t slot) const {
  return slot >= 0 && (size_t)slot < ref_changes.size() ? ref_changes[(size_t)slot] : 0;
}

std::string tman_class::get_path(int32_t slot) const { return ref_dat[slot].hard_path; }
float       tman_class::tex_dx_vis(int32_t slot) const { return ref_dat[slot].tex_dx_vis; }
float       tman_class::tex_dy_vis(int32_t slot) const { return ref_dat[slot].tex_dy_vis; }
float       tman_class::tex_dx_tot(int32_t slot) const { return ref_dat[slot].tex_dx_tot; }
float       tman_class::tex_dy_tot(int32_t slot) const { return ref_dat[slot].tex_dy_tot; }
int32_t     tman_class::tex_vram(int32_t slot) const { return ref_dat[slot].tex_vram; }

bool tman_class::has_alpha(int32_t slot) const {
  return ref_dat[slot].tex_mode == GL_RGBA || ref_dat[slot].tex_mode == GL_ALPHA;
}

int32_t tman_class::tot_vram() const {
  int32_t total = mnw.x_res_now * mnw.y_res_now * mnw.col_res_now / 8;
  for (const ref_dat_struct& r : ref_dat) total += r.tex_vram;
  return total;
}

float tman_class::scale_rat() const { return tex_res_factor(mnw.tex_res); }
