// fin_scn.cpp -- terrain definitions: the ".ter" reader that fills a
// terrain_info_struct for the tile loader and loads the images it names.
// Runs: main thread only (it loads textures).
// Writes: the caller's record; texture slots through the texture manager.

#include "scenery/fin_scn.h"

#include <cstring>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "scenery/io_locate.h"
#include "shell/texman.h"

namespace {

void resolve_default(const std::string& folder, const std::string& name, std::string& out_path) {
  DSF_LocateResourceSecondary(1, 2, folder, name, true, out_path);
}

int32_t load_default(int32_t filter, const std::string& path) {
  return tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, filter, path);
}

enum ter_kind : uint8_t { TER_IMAGE, TER_INTS, TER_FLAG, TER_BUMPY };

// The keywords in the order they are tried; the first match acts.
struct ter_keyword {
  const char* word;
  uint8_t     len;
  ter_kind    kind;
  int8_t      target;  // image: field; ints: 0 base, 1 composite; flag: which
  int8_t      filter;  // image: texture manager filter
  int16_t     line_locate, line_load;
};

enum { TEX_PLANE, TEX_COMPO, TEX_NIGHT, TEX_BORDER };
enum { FLAG_NO_ALPHA, FLAG_BASE_INV, FLAG_COMPO_INV, FLAG_COMPO_BORDERS, FLAG_WET };

// Texture filters of the images: mipmapped, automatic format or alpha only,
// and clamped for the _NOWRAP forms (the border images clamp unless _WRAP).
constexpr int8_t FILT_WRAP         = TEX_FORMAT_AUTO | TEX_MIPMAP;
constexpr int8_t FILT_NOWRAP       = FILT_WRAP | TEX_CLAMP;
constexpr int8_t FILT_BORDER_WRAP  = TEX_FORMAT_ALPHA | TEX_MIPMAP;
constexpr int8_t FILT_BORDER_CLAMP = FILT_BORDER_WRAP | TEX_CLAMP;

#define TER_KW(w) w, (uint8_t)(sizeof(w) - 1)
const ter_keyword ter_keywords[] = {
    {TER_KW("BASE_TEX"), TER_IMAGE, TEX_PLANE, FILT_WRAP, 1811, 1813},
    {TER_KW("BASE_TEX_NOWRAP"), TER_IMAGE, TEX_PLANE, FILT_NOWRAP, 1823, 1825},
    {TER_KW("COMPOSITE_TEX"), TER_IMAGE, TEX_COMPO, FILT_WRAP, 1835, 1837},
    {TER_KW("COMPOSITE_TEX_NOWRAP"), TER_IMAGE, TEX_COMPO, FILT_NOWRAP, 1848, 1850},
    {TER_KW("LIT_TEX"), TER_IMAGE, TEX_NIGHT, FILT_WRAP, 1861, 1863},
    {TER_KW("LIT_TEX_NOWRAP"), TER_IMAGE, TEX_NIGHT, FILT_NOWRAP, 1873, 1875},
    {TER_KW("BORDER_TEX"), TER_IMAGE, TEX_BORDER, FILT_BORDER_CLAMP, 1885, 1887},
    {TER_KW("BORDER_TEX_WRAP"), TER_IMAGE, TEX_BORDER, FILT_BORDER_WRAP, 1897, 1899},
    {TER_KW("PROJECTED"), TER_INTS, 0, 0, 0, 0},
    {TER_KW("COMPOSITE_PROJECTED"), TER_INTS, 1, 0, 0, 0},
    {TER_KW("NO_ALPHA"), TER_FLAG, FLAG_NO_ALPHA, 0, 0, 0},
    {TER_KW("BASE_ALPHA_INVERT"), TER_FLAG, FLAG_BASE_INV, 0, 0, 0},
    {TER_KW("COMPOSITE_ALPHA_INVERT"), TER_FLAG, FLAG_COMPO_INV, 0, 0, 0},
    {TER_KW("COMPOSITE_BORDERS"), TER_FLAG, FLAG_COMPO_BORDERS, 0, 0, 0},
    {TER_KW("WET"), TER_FLAG, FLAG_WET, 0, 0, 0},
    {TER_KW("BUMPY"), TER_BUMPY, 0, 0, 0, 0},
};
#undef TER_KW

// The keyword test at *c_use: spaces skipped, then the keyword byte for
// byte. A keyword taking values needs a space after it inside the text; a
// flag also takes a NUL, LF, CR or the end of the text. On a match the
// cursor stands just after the keyword; otherwise after the spaces.
bool keyword_at(const unsigned char* text, int* c_use, int c_max, const ter_keyword& k) {
  const int c = *c_use;
  if (c >= c_max) return false;
  const int n = k.len;
  if (c_max - c < n || std::memcmp(text + c, k.word, (size_t)n) != 0) return false;
  const int after = c + n;
  if (k.kind == TER_FLAG) {
    if (after < c_max && text[after] != ' ' && !TXT_MAP_is_eol(text[after])) return false;
  } else if (after >= c_max || text[after] != ' ') {
    return false;
  }
  *c_use = after;
  return true;
}

// Over the rest of the line: spaces, then to the first NUL, LF or CR, then
// over the run of line ends.
void skip_line(const unsigned char* text, int* c_use, int c_max) {
  int c = TXT_MAP_skip_spaces(text, *c_use, c_max);
  while (!TXT_MAP_eoln(text, c, c_max)) ++c;
  TXT_MAP_finish_line(text, &c, c_max);
  *c_use = c;
}

void terrain_defaults(terrain_info_struct& terrain) {
  terrain.plane_tex_ref  = 0;
  terrain.compo_tex_ref  = 0;
  terrain.night_tex_ref  = 0;
  terrain.plane_bor_ref  = 0;
  terrain.projected      = 0;
  terrain.zap_alpha      = 0;
  terrain.composite_mode = 0;
  terrain.is_water       = 0;
  terrain.bump_freq1     = 1.0f;
  terrain.bump_amp1      = 0.025f;
  terrain.bump_freq2     = 4.0f;
  terrain.bump_amp2      = 0.025f;
}

}  // namespace

const terrain_image_io& terrain_image_io_default() {
  static const terrain_image_io io{resolve_default, load_default};
  return io;
}

static const terrain_image_io* s_terrain_io = nullptr;  // null: the default

// The definitions' range (io_map_definition): a file takes its pages and a
// guard page, 8 KiB for the usual one of a few hundred bytes; 4 MiB holds
// some 500 of them, and a region reads about a hundred. A hold that reads
// more starts the range again when it is full.
static SysMapArena      s_definition_arena;
static bool             s_definition_hold = false;
static constexpr size_t DEFINITION_ARENA_BYTES = 4u << 20;

unsigned char* io_map_definition(TolvMappedFile* file, const char* mapped_path, size_t max_bytes) {
  return s_definition_hold ? file->retry_in(&s_definition_arena, DEFINITION_ARENA_BYTES, mapped_path, max_bytes)
                           : file->retry(mapped_path, max_bytes);
}

void io_definition_files_hold(bool on) {
  s_definition_hold = on;
  if (!on) SYS_map_arena_release(&s_definition_arena);
}

void terrain_image_io_set(const terrain_image_io* io) { s_terrain_io = io; }

const terrain_image_io& terrain_image_io_current() { return s_terrain_io ? *s_terrain_io : terrain_image_io_default(); }

// The definition's lines, each image resolved and loaded through 'io' in
// its turn; false when the header is not "A"/"I", 800, "TERRAIN".
static bool scan_terrain_text(TolvMappedFile* file, const std::string& folder, terrain_info_struct& terrain,
                              const terrain_image_io& io, bool& has_plane_proj, bool& has_compo_proj) {
  terrain_defaults(terrain);
  const unsigned char* text  = file->mBegin;
  int                  c_use = 0;
  int                  c_max = 0;
  static const int     versions[] = {800, 0};
  if (!MAP_check_file_text_typed(file, text, &c_use, &c_max, versions, "TERRAIN", nullptr)) return false;

  has_plane_proj = has_compo_proj = false;
  std::string tex, tex_path;
  for (;;) {
    // The end test, at the cursor itself.
    if (c_use >= c_max) break;
    if (c_use + 2 < c_max && text[c_use] == '9' && text[c_use + 1] == '9' &&
        (text[c_use + 2] == '\r' || text[c_use + 2] == '\n'))
      break;

    c_use                  = TXT_MAP_skip_spaces(text, c_use, c_max);
    const ter_keyword* hit = nullptr;
    for (const ter_keyword& k : ter_keywords)
      if (keyword_at(text, &c_use, c_max, k)) {
        hit = &k;
        break;
      }
    if (!hit) {
      skip_line(text, &c_use, c_max);
      continue;
    }

    switch (hit->kind) {
      case TER_IMAGE: {
        tex.assign(TXT_MAP_wrd_view(text, &c_use, c_max));
        tex_path.clear();
        io.resolve(folder, tex, tex_path);
        if (tex_path.empty())
          __MACIBM_alert(0, "Error, could not locate image for terrain", "", folder, tex, ALERT_FATAL, "fin_scn",
                         hit->line_locate);
        const int32_t tex_ref = io.load(hit->filter, tex_path);
        if (tex_ref == 0)
          __MACIBM_alert(0, "Error, could not load image for terrain", folder, tex, tex_path, ALERT_FATAL, "fin_scn",
                         hit->line_load);
        switch (hit->target) {
          case TEX_PLANE: terrain.plane_tex_ref = tex_ref; break;
          case TEX_COMPO:
            terrain.compo_tex_ref = tex_ref;
            terrain.composite_mode |= 1;
            break;
          case TEX_NIGHT: terrain.night_tex_ref = tex_ref; break;
          default: terrain.plane_bor_ref = tex_ref; break;
        }
        break;
      }
      case TER_INTS: {
        const int32_t x = TXT_MAP_int_scan(text, &c_use, c_max);
        const int32_t z = TXT_MAP_int_scan(text, &c_use, c_max);
        ogl_proj_struct& p = hit->target ? terrain.compo_projection : terrain.plane_projection;
        p.x_tex_size_m     = (float)x;
        p.y_tex_size_m     = (float)z;
        terrain.projected  = 1;
        (hit->target ? has_compo_proj : has_plane_proj) = true;
        break;
      }
      case TER_FLAG:
        switch (hit->target) {
          case FLAG_NO_ALPHA: terrain.zap_alpha = 1; break;
          case FLAG_BASE_INV: terrain.composite_mode |= 2; break;
          case FLAG_COMPO_INV: terrain.composite_mode |= 4; break;
          case FLAG_COMPO_BORDERS: terrain.composite_mode |= 8; break;
          default: terrain.is_water = 1; break;
        }
        skip_line(text, &c_use, c_max);
        break;
      case TER_BUMPY:
        terrain.bump_freq1 = TXT_MAP_flt_scan(text, &c_use, c_max);
        terrain.bump_amp1  = TXT_MAP_flt_scan(text, &c_use, c_max);
        terrain.bump_freq2 = TXT_MAP_flt_scan(text, &c_use, c_max);
        terrain.bump_amp2  = TXT_MAP_flt_scan(text, &c_use, c_max);
        break;
    }
  }
  return true;
}

bool io_read_terrain_text(TolvMappedFile* file, const std::string& inPath, const std::string& folder,
                          terrain_info_struct& terrain, const terrain_image_io& io) {
  bool has_plane_proj, has_compo_proj;
  if (!scan_terrain_text(file, folder, terrain, io, has_plane_proj, has_compo_proj)) return false;
  if (terrain.plane_tex_ref == 0)
    __MACIBM_alert(0, "Error, never got base texture,", "", "", inPath, ALERT_FATAL, "fin_scn", 1975);
  if (terrain.projected && !has_compo_proj) terrain.compo_projection = terrain.plane_projection;
  // A composite projection alone also sizes the base image.
  if (has_compo_proj && !has_plane_proj) terrain.plane_projection = terrain.compo_projection;
  if (ren.num_tex_units <= 2 && terrain.compo_tex_ref != 0) {
    terrain.compo_tex_ref  = 0;
    terrain.composite_mode = 0;
    terrain.zap_alpha      = 1;
  }
  return true;
}

// Maps the definition at 'inPath' for 'read' (io_read_terrain_text or the
// scan alone), with its converted folder; 'report' logs a file refused for
// its size.
template <typename Read>
static bool with_terrain_file(const std::string& inPath, terrain_info_struct& terrain, bool report, Read read) {
  terrain_defaults(terrain);

  std::string file = inPath;
  std::string folder = inPath;
  set_dir_chars(file);
  set_dir_chars(folder);
  strip_to_path(folder);

  // A terrain definition is a dozen lines: 1 MiB is far more than any holds,
  // and a larger file is refused from its size before it is mapped.
  constexpr size_t TER_FILE_MAX_BYTES = 1u << 20;
  TolvMappedFile   mapped(nullptr, nullptr);  // released on every way out
  unsigned char*   text = io_map_definition(&mapped, file.c_str(), TER_FILE_MAX_BYTES);
  if (mapped.too_large() && report)
    IO_log_too_large("io_read_terrain", file, (long long)mapped.too_large(), (long long)TER_FILE_MAX_BYTES);
  if (!text) return false;
  return read(&mapped, folder);
}

bool io_read_terrain(const std::string& inPath, terrain_info_struct& terrain) {
  const terrain_image_io& io = terrain_image_io_current();
  return with_terrain_file(inPath, terrain, true, [&](TolvMappedFile* file, const std::string& folder) {
    return io_read_terrain_text(file, inPath, folder, terrain, io);
  });
}

// The listing's stand-ins: the search without its log, and a load that
// notes the path and filter. An image not found is left out; the
// placeholder path keeps the reader from reporting it (its load will).
static std::vector<TerrainImage>* s_listed = nullptr;
static const char                 kNotFound[] = "\n";

static void list_resolve(const std::string& folder, const std::string& name, std::string& out_path) {
  DSF_LocateResourceSecondary(1, 2, folder, name, false, out_path);
  if (out_path.empty()) out_path = kNotFound;
}

static int32_t list_load(int32_t filter, const std::string& path) {
  if (s_listed && path != kNotFound) s_listed->push_back({path, filter});
  return 1;
}

bool io_list_terrain_images(const std::string& inPath, std::vector<TerrainImage>& out) {
  static const terrain_image_io io{list_resolve, list_load};
  terrain_info_struct           unused;
  s_listed      = &out;
  const bool ok = with_terrain_file(inPath, unused, false, [&](TolvMappedFile* file, const std::string& folder) {
    bool plane_proj, compo_proj;
    return scan_terrain_text(file, folder, unused, io, plane_proj, compo_proj);
  });
  s_listed = nullptr;
  return ok;
}
