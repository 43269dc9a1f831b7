// road_def.cpp -- the road network definition file ("ROADS" 800): road
// types, their surface strips, wires and objects, and the drawing layers;
// and the two heading helpers the extrusion uses.
// Runs: main thread, while a tile's network definition is read (DSF tiles)
// or the legacy roads are read (ENV tiles). Reads: app_path. Writes: the
// definition, tman (images), vec_mod (objects, through build_obs).

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_locate.h"
#include "scenery/road_extrude.h"
#include "shell/texman.h"

// Resource kinds of the locator: what is looked for and who names it.
constexpr int ROAD_RES_IMAGE   = 1;
constexpr int ROAD_RES_OBJECT  = 3;
constexpr int ROAD_RES_NETWORK = 4;
// Road images: automatic format, mipmapped, half the resolution reduction.
constexpr int32_t ROAD_TEX_FILTER = TEX_FORMAT_AUTO | TEX_MIPMAP | TEX_HALF_REDUCE;
static_assert(ROAD_TEX_FILTER == 23, "road layers load with the filter word 23");

void RoadDef_t::Clear() {
  road_types.clear();
  texes_str.clear();
  texes.clear();
  texes_lit.clear();
  texes_lit_str.clear();
  offsets.clear();
}

namespace {

// The keywords, tried in this order on every line.
enum RoadKeyword { KW_TEXTURE, KW_SCALE, KW_TEXTURE_LIT, KW_ROAD_TYPE, KW_SEGMENT, KW_WIRE, KW_OBJECT, KW_COUNT };
constexpr std::string_view road_keywords[] = {"TEXTURE", "SCALE", "TEXTURE_LIT", "ROAD_TYPE",
                                              "SEGMENT", "WIRE",  "OBJECT"};
static_assert(std::size(road_keywords) == KW_COUNT);

[[noreturn]] void road_fatal(const std::string& l1, const std::string& l2, const std::string& l3,
                             const std::string& l4, int line) {
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "road_extrude", line);
  std::abort();  // the fatal alert ends the process (tests throw from it)
}

// The road type cur_id, made when absent: a type made by a strip, wire or
// object line before any "ROAD_TYPE" line of its number keeps zero values
// and tex_index -1 (no layer), so only its wires are drawn.
RoadDef_t::RoadType& road_type(RoadDef_t& def, int32_t id) { return def.road_types[id]; }

}  // namespace

bool RoadDef_t::ReadFromDef(const char* inFile) {
  Clear();
  std::string file = inFile;
  set_dir_chars(file);
  std::string path = file;
  strip_to_path(path);

  // A network definition is a few hundred lines: 16 MiB is far more than
  // any holds, and a larger file is refused from its size before mapping.
  constexpr size_t NET_FILE_MAX_BYTES = 16u << 20;
  TolvMappedFile   map(nullptr, nullptr);
  unsigned char*   begin = io_map_definition(&map, SYS_map_path(file.c_str()).c_str(), NET_FILE_MAX_BYTES);
  if (map.too_large()) IO_log_too_large("ReadFromDef", file, (long long)map.too_large(), (long long)NET_FILE_MAX_BYTES);
  if (!begin || map.size() == 0) return false;
  const unsigned char* text       = map.begin();
  int                  c_use      = 0;
  int                  c_max      = 0;
  static const int     versions[] = {800, 0};
  if (!MAP_check_file_text_typed(&map, text, &c_use, &c_max, versions, "ROADS", nullptr)) return false;

  int32_t     cur_id         = 0;
  float       scale          = 1.0f;
  bool        file_has_wires = false;
  std::string name, located;
  // Objects already located and loaded by this read, by name: a file names
  // a few objects many times, and each locate asks the file system.
  std::vector<std::pair<std::string, int32_t>> objects_seen;
  while (!TXT_MAP_at_end(text, c_use, c_max)) {
    int kw = 0;
    while (kw < KW_COUNT && !TXT_MAP_keyword(text, &c_use, c_max, road_keywords[kw])) ++kw;
    switch (kw) {
      case KW_TEXTURE: {
        offsets.push_back(TXT_MAP_int_scan(text, &c_use, c_max));
        name.assign(TXT_MAP_wrd_view(text, &c_use, c_max));
        texes_str.push_back(name);
        located.clear();
        DSF_LocateResourceSecondary(ROAD_RES_IMAGE, ROAD_RES_NETWORK, path, name, true, located);
        if (located.empty()) road_fatal("Error, could not locate image for terrain", "", path, name, 153);
        const int32_t slot = tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, ROAD_TEX_FILTER, located);
        if (slot == 0) road_fatal("Error, could not load image for terrain", path, name, located, 155);
        texes.push_back(slot);
        break;
      }
      case KW_SCALE: scale = TXT_MAP_flt_scan(text, &c_use, c_max); break;
      case KW_TEXTURE_LIT: {
        name.assign(TXT_MAP_wrd_view(text, &c_use, c_max));
        texes_lit_str.push_back(name);
        located.clear();
        DSF_LocateResourceSecondary(ROAD_RES_IMAGE, ROAD_RES_NETWORK, path, name, true, located);
        texes_lit.push_back(located.empty()
                                ? 0
                                : tman.load_texture(0, TEX_LOAD_TEXTURE, TEX_DYNAMIC, ROAD_TEX_FILTER, located));
        break;
      }
      case KW_ROAD_TYPE: {
        cur_id      = TXT_MAP_int_scan(text, &c_use, c_max);
        RoadType& t = road_type(*this, cur_id);
        t.width     = TXT_MAP_flt_scan(text, &c_use, c_max);
        // NaN fails this test too: a road of no width would fold its edges.
        if (!(t.width > 0.0f)) road_fatal("Road segment not greater than 0!", "", "", "", 183);
        t.length    = TXT_MAP_flt_scan(text, &c_use, c_max);
        t.tex_index = TXT_MAP_int_scan(text, &c_use, c_max);
        for (float& c : t.color) c = TXT_MAP_flt_scan(text, &c_use, c_max);
        break;
      }
      case KW_SEGMENT: {
        SegPart& p = road_type(*this, cur_id).segments.emplace_back();
        p.lod_near = TXT_MAP_flt_scan(text, &c_use, c_max);
        p.lod_far  = TXT_MAP_flt_scan(text, &c_use, c_max);
        for (int side = 0; side < 2; ++side) {
          p.dx[side] = TXT_MAP_flt_scan(text, &c_use, c_max);
          p.dy[side] = TXT_MAP_flt_scan(text, &c_use, c_max);
          p.s[side]  = TXT_MAP_flt_scan(text, &c_use, c_max);
        }
        // A scale of 0 or one not finite would turn s into infinities or
        // NaN: it divides nothing.
        if (scale != 1.0f && scale != 0.0f && std::isfinite(scale)) {
          p.s[0] /= scale;
          p.s[1] /= scale;
        }
        break;
      }
      case KW_WIRE: {
        file_has_wires = true;
        RoadType& t    = road_type(*this, cur_id);
        WireSpec& w    = t.wires.emplace_back();
        w.lod_near     = TXT_MAP_flt_scan(text, &c_use, c_max);
        w.lod_far      = TXT_MAP_flt_scan(text, &c_use, c_max);
        w.dx           = TXT_MAP_flt_scan(text, &c_use, c_max);
        w.dy           = TXT_MAP_flt_scan(text, &c_use, c_max);
        w.droop_rat    = TXT_MAP_flt_scan(text, &c_use, c_max);
        t.has_wires    = true;
        break;
      }
      case KW_OBJECT: {
        ObjSpec& o = road_type(*this, cur_id).objects.emplace_back();
        name.assign(TXT_MAP_wrd_view(text, &c_use, c_max));
        o.model_name = name;
        auto seen    = objects_seen.begin();
        while (seen != objects_seen.end() && seen->first != name) ++seen;
        if (seen != objects_seen.end()) {
          o.model_index = seen->second;
        } else {
          located.clear();
          DSF_LocateResourceSecondary(ROAD_RES_OBJECT, ROAD_RES_NETWORK, path, name, true, located);
          // The object loader takes a path below the program's folder; a
          // located path outside it cannot be handed over.
          if (located.empty() || located.compare(0, app_path.size(), app_path) != 0)
            road_fatal("Unable to locate object definition", "", "", name, 234);
          o.model_index = build_obs(located.substr(app_path.size()), 0, 0);
          objects_seen.emplace_back(name, o.model_index);
        }
        o.dx          = TXT_MAP_flt_scan(text, &c_use, c_max);
        o.rotation    = TXT_MAP_flt_scan(text, &c_use, c_max);
        o.on_ground   = TXT_MAP_int_scan(text, &c_use, c_max) > 0;
        o.dist        = TXT_MAP_flt_scan(text, &c_use, c_max);
        o.offset      = TXT_MAP_flt_scan(text, &c_use, c_max);
        break;
      }
      default:
        // Anything else: the rest of the line and its line end.
        while (!TXT_MAP_eoln(text, c_use, c_max)) ++c_use;
        TXT_MAP_finish_line(text, &c_use, c_max);
        break;
    }
  }

  // The wire layer, last: the power-line image, no offset, no night image
  // (its entry is added only where night images pair with layers by rank).
  if (file_has_wires) {
    offsets.push_back(0);
    if (!texes_lit.empty()) texes_lit.push_back(0);
    texes.push_back(ROAD_WIRE_SLOT);
  }
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Headings
// ---------------------------------------------------------------------------

// Worked in double; atan2's signed zeros make (0, 0) point south: 180.
float heading_from_one_dir(const Vector2& dir) {
  double       x = dir.dx, z = dir.dy;
  const double len = std::sqrt(x * x + z * z);
  if (len != 0.0) x /= len, z /= len;
  return (float)(std::atan2(x, -z) * (double)con.radtodeg);
}

float heading_from_two_dirs(const Vector2& dir1, const Vector2& dir2) {
  return heading_from_one_dir(Vector2{dir1.dx + dir2.dx, dir1.dy + dir2.dy});
}
