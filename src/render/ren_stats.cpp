// ren_stats.cpp -- the rendering statistics over the 2-D overlay: frame
// rate, terrain-height cache hits, culling counts, vertex-list counts and
// memory, clip distances, zoom, field of view and water-texture sets.
// Runs: main thread, in the 2-D overlay of each frame while the option
// "output rendering tech-specs" is ticked. Reads: ren, mnw.prd_FM. Writes
// nothing.

#include "render/ren_stats.h"

#include <cstdio>
#include <iterator>

#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "render/2_plot_frame.h"
#include "shell/HL_GRAPH.h"

namespace {

// How a cell's value is written.
enum RenStatFormat { REN_COUNT, REN_DECIMAL, REN_SHARE };

// A value as the cell shows it: an int count, a float, or a share of two
// counts (numerator, denominator).
struct RenStatValue {
  RenStatFormat format;
  double        a;  // the count or the decimal; the share's numerator
  double        b;  // the share's denominator
};

// One row of the grid's layout: column, row and the two label lines.
struct RenStatPlace {
  int         col, row;
  const char* label1;
  const char* label2;
};

// The boxes in drawing order. Row 0 leaves columns 5 to 7 empty.
constexpr RenStatPlace REN_PLACES[] = {
    {0, 0, "frame", "rate"},        {1, 0, "Instant", "ytest"},      {2, 0, "fast", "ytest"},
    {3, 0, "slow", "ytest"},        {4, 0, "ytest", "cache hit"},    {8, 0, "misc", "debug"},
    {0, 1, "cloud", "buckets"},     {1, 1, "cloud", "vis buckets"},  {0, 2, "num", "patches"},
    {1, 2, "num", "objects"},       {2, 2, "patch", "check"},        {3, 2, "obj", "check"},
    {4, 2, "patch", "buckets"},     {5, 2, "obj", "buckets"},        {6, 2, "patch", "cull"},
    {7, 2, "object", "cull"},       {8, 2, "bucket", "vis"},         {0, 3, "xdl", "draw"},
    {1, 3, "xdl", "tris"},          {2, 3, "xdl", "quads"},          {3, 3, "xdl", "lines"},
    {4, 3, "xdl bind", "cache-miss"}, {5, 3, "xdl bind", "cache-miss"}, {0, 4, "xdl", "groups"},
    {1, 4, "xdl", "count"},         {2, 4, "xdl", "tris"},           {3, 4, "xdl", "quads"},
    {4, 4, "xdl", "lines"},         {5, 4, "geo", "mem"},            {6, 4, "index", "mem"},
    {0, 5, "near", "clip"},         {1, 5, "far", "clip"},           {2, 5, "fakefar", "clip"},
    {3, 5, "zoom", "factor"},       {4, 5, "fov", "rat"},            {0, 6, "water", "low"},
    {1, 6, "water", "hi"},
};
static_assert(std::size(REN_PLACES) == REN_STAT_CELLS, "one place per cell");

// The grid: column c, row r has its lower-left corner at (17 + 100 c, 683 - 50 r).
constexpr float REN_X0 = 17.0f, REN_DX = 100.0f, REN_Y0 = 683.0f, REN_DY = 50.0f;
// A box is 90 x 40 in the panel grey at half opacity; the two label lines
// and the value sit 28, 16 and 4 units above its bottom.
constexpr float REN_BOX_W = 90.0f, REN_BOX_H = 40.0f, REN_BOX_ALPHA = 0.5f;
constexpr float REN_LABEL1_DY = 28.0f, REN_LABEL2_DY = 16.0f, REN_VALUE_DY = 4.0f;
constexpr int   REN_TEXT_COLOR = 41;    // the interface's text colour
constexpr int   REN_TEXT_FONT  = 101;   // the small interface font
constexpr float REN_NO_WRAP    = 9999.0f;

RenStatValue ren_count(int32_t n) { return {REN_COUNT, (double)n, 0.0}; }
RenStatValue ren_decimal(float v) { return {REN_DECIMAL, (double)v, 0.0}; }
// Counters are summed in double: a plug-in or a long frame may leave any
// int in them, and an int sum would wrap.
RenStatValue ren_share(double num, double den) { return {REN_SHARE, num, den}; }

// The values in the order of REN_PLACES.
void ren_stat_values(RenStatValue (&v)[REN_STAT_CELLS]) {
  const double ins = ren.num_ins_finds, fas = ren.num_fas_finds, slo = ren.num_slo_finds;
  int          n   = 0;
  v[n++] = ren_decimal(1.0f / mnw.prd_FM);
  v[n++] = ren_count(ren.num_ins_finds);
  v[n++] = ren_count(ren.num_fas_finds);
  v[n++] = ren_count(ren.num_slo_finds);
  v[n++] = ren_share(ins + fas, ins + fas + slo);
  v[n++] = ren_decimal(ren.stat_debug);
  v[n++] = ren_count(ren.num_cloud_buckets);
  v[n++] = ren_count(ren.num_cloud_buckets_vis);
  v[n++] = ren_count(ren.num_patches);
  v[n++] = ren_count(ren.num_objects);
  v[n++] = ren_count(ren.num_patches_test);
  v[n++] = ren_count(ren.num_objects_test);
  v[n++] = ren_count(ren.num_patch_buckets);
  v[n++] = ren_count(ren.num_object_buckets);
  v[n++] = ren_share(ren.num_patches, ren.num_patches_test);
  v[n++] = ren_share(ren.num_objects, ren.num_objects_test);
  v[n++] = ren_count(ren.num_vis_buckets);
  v[n++] = ren_count(ren.num_xdl_draw);
  v[n++] = ren_count(ren.num_tri_draw);
  v[n++] = ren_count(ren.num_quad_draw);
  v[n++] = ren_count(ren.num_line_draw);
  v[n++] = ren_count(ren.num_xdl_group_bind);
  v[n++] = ren_share(ren.num_xdl_group_bind, ren.num_xdl_draw);
  v[n++] = ren_count(ren.num_total_xdl_group);
  v[n++] = ren_count(ren.num_total_xdl);
  v[n++] = ren_count(ren.num_total_xdl_tri);
  v[n++] = ren_count(ren.num_total_xdl_quad);
  v[n++] = ren_count(ren.num_total_xdl_line);
  v[n++] = ren_count(ren.num_total_xdl_geo_mem);
  v[n++] = ren_count(ren.num_total_xdl_ind_mem);
  v[n++] = ren_decimal(ren.stat_near_clip);
  v[n++] = ren_decimal(ren.stat_far_clip);
  v[n++] = ren_decimal(ren.stat_fakefar_clip);
  v[n++] = ren_decimal(ren.stat_zoom_factor);
  v[n++] = ren_decimal(ren.stat_fov_rat);
  v[n++] = ren_decimal(ren.debug_water_low);
  v[n++] = ren_decimal(ren.debug_water_high);
}

}  // namespace

void REN_stats_cells(RenStatCell (&cells)[REN_STAT_CELLS]) {
  RenStatValue v[REN_STAT_CELLS];
  ren_stat_values(v);
  for (int n = 0; n < REN_STAT_CELLS; n++) {
    const RenStatPlace& p = REN_PLACES[n];
    RenStatCell&        c = cells[n];
    c.x      = REN_X0 + REN_DX * (float)p.col;
    c.y      = REN_Y0 - REN_DY * (float)p.row;
    c.label1 = p.label1;
    c.label2 = p.label2;
    // snprintf, not sprintf: the decimals of a float reach 40 characters.
    switch (v[n].format) {
      case REN_COUNT: std::snprintf(c.value, sizeof c.value, "% 8d", (int)v[n].a); break;
      case REN_DECIMAL: std::snprintf(c.value, sizeof c.value, "%8.2f", v[n].a); break;
      case REN_SHARE:
        if (v[n].b == 0.0)
          std::snprintf(c.value, sizeof c.value, "  - ");
        else
          std::snprintf(c.value, sizeof c.value, "%4.1f%%", (float)(100.0 * v[n].a / v[n].b));
        break;
    }
  }
}

void show_ren_stats() {
  RenStatCell cells[REN_STAT_CELLS];
  REN_stats_cells(cells);
  for (const RenStatCell& c : cells) {
    WORLD_overlay_note("ren_cell", c.x, c.y);
    OGL_grayrect(c.x, c.y, c.x + REN_BOX_W, c.y + REN_BOX_H, REN_BOX_ALPHA);
    OGL_string(REN_TEXT_COLOR, c.x, c.y + REN_LABEL1_DY, c.label1, REN_NO_WRAP, REN_TEXT_FONT);
    OGL_string(REN_TEXT_COLOR, c.x, c.y + REN_LABEL2_DY, c.label2, REN_NO_WRAP, REN_TEXT_FONT);
    OGL_string(REN_TEXT_COLOR, c.x, c.y + REN_VALUE_DY, c.value, REN_NO_WRAP, REN_TEXT_FONT);
  }
}
