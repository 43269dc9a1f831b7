// INITPLN_coc.cpp -- the cockpit of the user's aircraft: panel images and
// scroll stops, the 3-D cockpit's mask, instrument overlays, the sound set.
// Runs: main thread, context current, at the end of each load of slot 0.
// Reads: veh[0], ins_path, bmp_path, mnw (window size and canvas scale).
// Writes: scratch_array, cockpit_array, ren.view_bmp_avail, zoom (scroll
// stops), veh[0] (instrument and HUD heights, yaw string), stl (instrument
// hover records), texture slots 346 and 647 to 3048, sound slots, xer.

#include "aircraft/INITPLN_coc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/hl_catalogue.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "flightmodel/hl_inline.h"
#include "models/panel_path.h"
#include "models/pln_build_geo.h"
#include "render/zoom.h"
#include "shell/texman.h"

constexpr int   PANEL_DESIGN_ROWS = 768;   // the design places instruments on a panel this high
constexpr int   MASK_SLOT         = 346;   // the 3-D cockpit's mask
constexpr int   DAY_OVERLAY       = 647;   // + 300 x layer + slot
constexpr int   LIT_OVERLAY       = 1848;  // + 300 x layer + slot
constexpr int   OVERLAY_LAYERS    = 4;
constexpr int   OVERLAY_LAST      = 3048;  // last slot of the overlays' range
constexpr int   FILTER_RGBA       = 1;

// [SECTION] Instrument slots

int coc_ins_type(int slot) {
  const int t = veh[0].ins_type[slot];
  return (t >= 0 && t < INS_TYPE_COUNT) ? t : -1;
}

// Logs each panel slot whose type lies outside the catalogue; such a slot
// counts as empty everywhere below.
static void log_bad_ins_types() {
  for (int s = 0; s < VEH_INS; ++s) {
    const int t = veh[0].ins_type[s];
    if (t == -1 || coc_ins_type(s) != -1) continue;
    xer << "load_cockpit_images: panel slot " << s << " of " << veh[0].path << " has instrument type " << t
        << ", outside -1 to " << INS_TYPE_COUNT - 1 << "; the slot is taken as empty.\n";
  }
  xer.flush();
}

// The image path of an instrument type without its extension.
static std::string ins_stem(int type) {
  const std::string& p = ins_path[type];
  return p.size() > 4 ? p.substr(0, p.size() - 4) : p;
}

// [SECTION] Panel images

// The aircraft's folder: its path up to and including the last separator
// (looked for back to the second character); empty without one.
static std::string coc_folder() {
  const std::string path(veh[0].path, TEXT_len(veh[0].path));
  for (size_t i = path.size(); i-- > 1;)
    if (path[i] == ':' || path[i] == '/' || path[i] == '\\') return path.substr(0, i + 1);
  return std::string();
}

// Decodes candidate t of the view into scratch_array; 1 when it loaded.
static int try_panel(int t, int view, int complain, std::string* path) {
  panel_path(t, view, path);
  return tman.load_texture(complain, TEX_LOAD_DECODE, 0, FILTER_RGBA, *path);
}

// The forward panel's alpha as a one-byte image of 1024 x 1024 (rows bottom
// first) with the rows the 3-D cockpit must not show cleared, loaded into the
// mask slot. Everything outside the panel image is 0.
static void load_cockpit_mask(int dx, int dy, int h, int v) {
  const int side = TEX_MAX_SIDE;
  tex_scratch_written((size_t)side * side);
  // In place: pixel i's byte goes to index i, read from 4 i + 3 >= i.
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const size_t i   = (size_t)r * side + c;
      scratch_array[i] = (r < dy && c < dx) ? scratch_array[i * 4 + 3] : 0;
    }
  const int top_from = std::min(side - std::clamp(h - v, 0, side), dy);
  for (int c = 0; c < dx; ++c) {
    for (int r = 0; r < v && r < side; ++r) scratch_array[(size_t)r * side + c] = 0;
    for (int r = std::max(top_from, 0); r < side; ++r) scratch_array[(size_t)r * side + c] = 0;
  }
  scratch_dx = side;
  scratch_dy = side;
  // A name held here: the load takes it by reference and allocates nothing.
  static const std::string mask_name = "scratch_array-t_3D_cockpit_a";
  tman.load_texture(1, TEX_LOAD_TEXTURE, MASK_SLOT, TEX_FORMAT_ALPHA, mask_name);
}

// The bytes of each view's cockpit image that may be non-zero, [lo, hi):
// outside them the image is known to be zero. The images start out zero
// (static storage) and only coc_keep_view_image writes them.
struct coc_extent {
  size_t lo = 0, hi = 0;
};
static coc_extent s_coc_written[COCKPIT_VIEWS];

// The range [lo, hi) of the image buffer's first TEX_SCRATCH_SIZE bytes
// that holds every non-zero byte; lo == hi when all are zero. Bytes the
// texture manager knows to be 0 are not looked at.
static coc_extent coc_nonzero_extent() {
  const size_t n = tex_scratch_dirty_end();
  size_t       lo = 0, hi = n;
  while (lo < n && scratch_array[lo] == 0) {
    if (lo % 8 == 0 && lo + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, scratch_array + lo, 8);
      if (w == 0) {
        lo += 8;
        continue;
      }
    }
    ++lo;
  }
  if (lo == n) return {0, 0};
  while (hi > lo && scratch_array[hi - 1] == 0) {
    if (hi % 8 == 0 && hi - 8 >= lo) {
      uint64_t w;
      std::memcpy(&w, scratch_array + hi - 8, 8);
      if (w == 0) {
        hi -= 8;
        continue;
      }
    }
    --hi;
  }
  return {lo, hi};
}

// The view's cockpit image becomes a copy of the image buffer. Only the
// buffer's non-zero range is copied and only bytes the image may hold from
// before are cleared: the rest is zero already, and pages of the static
// storage that no image ever used stay untouched (a first load of an
// aircraft with few panel images would otherwise fault in 36 MB).
static void coc_keep_view_image(int view) {
  uint8_t*         dst = cockpit_array[view];
  const coc_extent now = coc_nonzero_extent();
  coc_extent&      was = s_coc_written[view];
  if (now.hi > now.lo) std::memcpy(dst + now.lo, scratch_array + now.lo, now.hi - now.lo);
  if (was.hi > was.lo) {
    // The old range's parts outside the new one.
    const size_t below_end   = std::min(was.hi, now.hi > now.lo ? now.lo : was.hi);
    const size_t above_start = std::max(was.lo, now.hi > now.lo ? now.hi : was.hi);
    if (below_end > was.lo) std::memset(dst + was.lo, 0, below_end - was.lo);
    if (was.hi > above_start) std::memset(dst + above_start, 0, was.hi - above_start);
  }
  was = now;
}

// One view: its panel image, scroll stops, instrument heights, composed
// instruments, the copy into its cockpit image and, for view 0, the mask.
static void load_view(int view, const std::string& coc_path) {
  veh_struct& v = veh[0];

  // 1, 2. The view's own image; the forward views fall back to the defaults.
  tex_scratch_clear();
  std::string path;
  int         loaded = try_panel(PANEL_OWN, view, 0, &path);
  ren.view_bmp_avail[view] = loaded;
  const bool own_loaded    = loaded != 0;
  if (!loaded && (view == 0 || view == 8)) {
    loaded = try_panel(PANEL_KIND_HERE, view, 0, &path);
    if (!loaded) loaded = try_panel(PANEL_GENERIC, view, 0, &path);
    if (loaded && view == 8) ren.view_bmp_avail[8] = 1;
    if (!loaded && view == 0) loaded = try_panel(PANEL_KIND_OURS, 0, 1, &path);
  }

  // 3. A view without an image has no size: nothing moves for it.
  const int dx = loaded ? (int)tman.tex_dx_vis(0) : 0;
  const int dy = loaded ? (int)tman.tex_dy_vis(0) : 0;
  const int o  = std::max(dy - PANEL_DESIGN_ROWS, 0);

  // 4. Scroll stops: h is the part of the panel below the screen.
  const float scale = mnw.xy_scale_coc > 0.0f ? mnw.xy_scale_coc : 1.0f;  // 1 before the window exists
  const int   h     = std::max(dy - (int)((float)mnw.y_res_now / scale), 0);
  const int s = std::clamp(h - (int)v.big_panel_pix_default, 0, h);
  zoom.Pscroll_DN[view]  = 0.0f;
  zoom.Pscroll_CTR[view] = (float)s;
  zoom.Pscroll_UP[view]  = (float)h;
  zoom.Pscroll_mode      = 1;
  zoom.Pscroll_pix       = zoom.scroll_CTR(return_cockpit_array());
  stl.ins_descrip_str.clear();
  stl.ins_descrip_x1.clear();
  stl.ins_descrip_x2.clear();
  stl.ins_descrip_y1.clear();
  stl.ins_descrip_y2.clear();

  // 5.
  v.HUD_ctr_y[view] += (float)o;
  if (view == 0) v.yawstring_y += (float)o;

  // 6. The instruments of the forward views, composed onto their own panels.
  if (view == 0 || view == 8) {
    const bool compose = ren.view_bmp_avail[view] || view == 8;
    for (int slot = 0; slot < VEH_INS; ++slot) {
      const int type = coc_ins_type(slot);
      if (type == -1) continue;
      if (view == 0) v.ins_y[slot] += (float)o;
      if (!compose) continue;
      const int ref = DAY_OVERLAY + slot;
      if (view == 8 && tman.load_texture(0, TEX_LOAD_PANEL, ref, FILTER_RGBA, coc_path + ins_stem(type) + "_LIT.png"))
        continue;
      if (tman.load_texture(0, TEX_LOAD_PANEL, ref, FILTER_RGBA, coc_path + ins_path[type])) continue;
      tman.load_texture(1, TEX_LOAD_PANEL, ref, FILTER_RGBA, bmp_path + ins_path[type]);
    }
  }

  // 6b. A default panel in the forward views under a layout of the design
  // panel's rows alone (an aircraft from outside, every slot over row o):
  // its lower part holds none of the aircraft's instruments, so the lowest
  // stop shows the design panel's foot, never those empty rows.
  if ((view == 0 || view == 8) && loaded && !own_loaded && o > 0) {
    bool lower_used = false;
    for (int slot = 0; slot < VEH_INS && !lower_used; ++slot)
      lower_used = coc_ins_type(slot) != -1 && !(v.ins_y[slot] >= (float)o);
    if (!lower_used) zoom.Pscroll_DN[view] = std::min((float)o, zoom.Pscroll_CTR[view]);
  }

  // 7. The forward panel's companion overlay.
  if (view == 0 && loaded && path.size() > 4)
    tman.load_texture(0, TEX_LOAD_OVERLAY, 0, FILTER_RGBA, path.substr(0, path.size() - 4) + "-1.png");

  // 8.
  coc_keep_view_image(view);

  // 9.
  if (view == 0) load_cockpit_mask(dx, dy, h, s);
}

// [SECTION] Overlays

// Each instrument's overlay layers, in load order: f(slot offset, stem,
// layer's number as text). The loads and the decode-ahead list walk them alike.
template <typename F>
static void for_each_overlay(F&& f) {
  for (int slot = 0; slot < VEH_INS; ++slot) {
    const int type = coc_ins_type(slot);
    if (type == -1) continue;
    const std::string stem = ins_stem(type);
    for (int layer = 0; layer < OVERLAY_LAYERS; ++layer) f(300 * layer + slot, stem, std::to_string(layer + 1));
  }
}

static void load_overlays(const std::string& coc_path) {
  for (int slot = DAY_OVERLAY; slot <= OVERLAY_LAST; ++slot) tman.unload_texture(slot);
  for_each_overlay([&](int off, const std::string& stem, const std::string& n) {
    tman.load_texture(0, TEX_LOAD_TEXTURE, LIT_OVERLAY + off, FILTER_RGBA, coc_path + stem + "_LIT-" + n + ".png");
    if (!tman.load_texture(0, TEX_LOAD_TEXTURE, DAY_OVERLAY + off, FILTER_RGBA, coc_path + stem + "-" + n + ".png"))
      tman.load_texture(0, TEX_LOAD_TEXTURE, DAY_OVERLAY + off, FILTER_RGBA, bmp_path + stem + "-" + n + ".png");
  });
}

void load_cockpit_images() {
  log_bad_ins_types();
  const std::string coc_path = coc_folder();
  // Every writer of the image buffer below reports what it wrote (the
  // mask) or writes zeros; the panel and overlay files stay mapped until
  // the end and are unmapped together.
  TexScratchBatch scratch;
  for (int view = 0; view < COCKPIT_VIEWS; ++view) load_view(view, coc_path);
  load_overlays(coc_path);
  tex_decode_ahead_forget();
}

// [SECTION] Decoding ahead

void cockpit_images_ahead(TexAheadList* list) {
  const std::string coc_path = coc_folder();
  // A cockpit kind out of range is the load's to report (panel_path logs it):
  // such an aircraft's forward panels and instruments are left to the loads.
  const int kind = veh[0].cockpit_type;
  if (kind < 0 || kind > 8) return;

  // Each view's panel, in load_view's order.
  bool        avail0 = false;
  std::string own, here, generic, ours;
  for (int view = 0; view < COCKPIT_VIEWS; ++view) {
    panel_path(PANEL_OWN, view, &own);
    const bool loaded = list->chain({own}, FILTER_RGBA);
    if (view == 0) avail0 = loaded;
    if (loaded || (view != 0 && view != 8)) continue;
    panel_path(PANEL_KIND_HERE, view, &here);
    panel_path(PANEL_GENERIC, view, &generic);
    if (view == 8) {
      list->chain({here, generic}, FILTER_RGBA);
      continue;
    }
    panel_path(PANEL_KIND_OURS, 0, &ours);
    list->chain({here, generic, ours}, FILTER_RGBA);
  }
  // The instruments composed onto the forward panels: view 0 only over a
  // panel of the aircraft's own, view 8 always (its lit image first).
  for (int view : {0, 8}) {
    if (view == 0 && !avail0) continue;
    for (int slot = 0; slot < VEH_INS; ++slot) {
      const int type = coc_ins_type(slot);
      if (type == -1) continue;
      if (view == 8 && list->chain({coc_path + ins_stem(type) + "_LIT.png"}, FILTER_RGBA)) continue;
      list->chain({coc_path + ins_path[type], bmp_path + ins_path[type]}, FILTER_RGBA);
    }
  }
  // The overlays, lit and by day, layer by layer.
  for_each_overlay([&](int, const std::string& stem, const std::string& n) {
    list->chain({coc_path + stem + "_LIT-" + n + ".png"}, FILTER_RGBA);
    list->chain({coc_path + stem + "-" + n + ".png", bmp_path + stem + "-" + n + ".png"}, FILTER_RGBA);
  });
}

void decode_users_aircraft_textures_ahead() {
  TexAheadList list;
  aircraft_textures_ahead(0, &list);
  list.queue();
}

void decode_users_cockpit_images_ahead() {
  TexAheadList list;
  cockpit_images_ahead(&list);
  list.queue_more();
}

// [SECTION] Sounds

void load_cockpit_sounds() {
  const veh_struct& v = veh[0];
  SoundLoadBatch    files;  // the files are unmapped together at the end
  for (int e = 0; e < VEH_ENGN; ++e) {
    const char* engine  = nullptr;
    const char* starter = nullptr;
    const char* prop    = nullptr;
    if (has_this_engn(0, e)) {
      engine  = SOUND_engine_file(v.engn[e].engn_type);
      starter = SOUND_starter_file(v.engn[e].engn_type);
    }
    if (has_this_thru(0, e, 6)) prop = SOUND_prop_file(v.engn[e].prop_type);
    if (engine) soun.SOUND_fill_buffer(e, "engine:", engine);
    if (prop) soun.SOUND_fill_buffer(8 + e, "engine:", prop);
    if (starter) soun.SOUND_fill_buffer(16 + e, "engine:", starter);
  }
  for (const sound_file_struct& f : SOUND_fixed_files) soun.SOUND_fill_buffer(f.slot, f.dir, f.file);
}
