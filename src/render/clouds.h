// clouds.h -- the cloud field: the density grid, the cloud puffs in their
// 8 x 8 buckets, the flat-layer images and the cloud-shadow textures.
// Runs: main thread, context current (cloud_update once per projection and
// while the weather screen is open). Reads: atm (cloud layers, rain, storm,
// seed), ren (puff ratios, shadow choice, viewer), skyc (cloud colours).
// Writes: clou, puff_buck, texture slots 296-302 and 347-351. The wind
// drifts the origin; the region move re-expresses it on its worker.
#pragma once

#include <cstdint>
#include <vector>

// The parcel grid: i along x (east), j up from sea level, k along -z (north).
constexpr int CLOU_PARCELS_I = 256;
constexpr int CLOU_PARCELS_J = 64;
constexpr int CLOU_PARCELS_K = 256;
// Puff buckets along x and along -z; the buckets cover the grid's square.
constexpr int CLOU_BUCKETS = 8;

// One cloud puff. Appended (as a copy of zero_puff) by cloud_reset_geo, its
// colour written by the colouring pass, its alpha and view distance by the
// drawing pass. Never freed singly: a rebuild empties the whole bucket.
struct puff_struct {
  float   xyzr[4];       // m: x east of the bucket's west edge, height above sea level,
                         // z from the bucket's south edge (negative is north), radius
  float   rgba[4];       // colour from the colouring pass; alpha from the drawing pass
  uint8_t s_index;       // column 0..3 of the puff's cell in the 4 x 4 puff atlas
  uint8_t t_index;       // row of that cell: 0..2, or 3 at the top of a cloud
  float   dis_sqr_shad;  // m^2 to the light point; orders the colouring and shadow pass
  float   dis_sqr_view;  // m^2 to the viewer, from the last drawing
};

// One bucket of puffs. Emptied and refilled by every geometry rebuild;
// p1/p2 are the colouring pass's current stage range (0 after a rebuild).
struct puff_buck_struct {
  int32_t                  puff_number = 0;  // puffs in the bucket (puff.size() after a rebuild)
  int32_t                  p1          = 0;  // first position in shad_index of the stage
  int32_t                  p2          = 0;  // end position in shad_index of the stage
  std::vector<puff_struct> puff;             // the puffs in placement order
  std::vector<int32_t>     view_index;       // indices into puff, farthest from the viewer first
  std::vector<int32_t>     shad_index;       // indices into puff, nearest the light first
};

// The buckets, [bx][bz]: bx counted east, bz counted north from the origin.
// Constructed at start-up, never freed before exit.
extern puff_buck_struct puff_buck[CLOU_BUCKETS][CLOU_BUCKETS];
// The record appended before a new puff's fields are filled: all zero.
extern const puff_struct zero_puff;

// The cloud field. One global instance, clou, zero until the first
// cloud_update; no constructor beyond zeroing.
class clou_class {
public:
  int32_t cld_shadow_text_dxy = 0;     // texels, edge of the square shadow textures (0 before the first update)
  int32_t max_puf_num         = 0;     // puff placement attempts per bucket
  float   act_puf_rad         = 0.0f;  // m, nominal puff radius
  float   cld_buc00_origin_x  = 0.0f;  // m, local x of the field's origin (south-west corner of bucket 0,0)
  float   cld_buc00_origin_z  = 0.0f;  // m, local z of that origin
  float   cld_buc_dx          = 0.0f;  // m, width of one bucket, west to east
  float   all_bucs_dx         = 0.0f;  // m, width of the whole field (0: no field)
  float   parcel_dx           = 0.0f;  // m, all_bucs_dx / 256 (the index helpers scale by 255 instead)
  float   cld_buc_dh          = 0.0f;  // m, height of the field above sea level
  float   all_bucs_dh         = 0.0f;  // m, equal to cld_buc_dh (0: no field)
  float   parcel_dh           = 0.0f;  // m, all_bucs_dh / 64
  float   cld_buc_dz          = 0.0f;  // m, depth of one bucket, south to north
  float   all_bucs_dz         = 0.0f;  // m, depth of the whole field
  float   parcel_dz           = 0.0f;  // m, all_bucs_dz / 256

  // Cloud density per cell, 0..1 after a build, [i][j][k]. 16 MiB of
  // zeroed pages (SYS_zeroed_store: the sanitizer builds' leak checker does
  // not read them at every exit) that stay untouched until a build writes
  // them; kept out of the instance so that resetting clou (clou =
  // clou_class{}) needs no 16 MiB temporary.
  static float (&parcel_rho)[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K];

  // Field build (clouds.cpp)
  // Compares the weather, the puff ratios, the cloud colours and the shadow
  // choice with the last build's and redoes only what changed: the seven
  // layer images on a seed change, the geometry on the first call, grid and
  // puffs on a geometry change, then a full recolour or one recolour stage.
  void cloud_update();
  // Field geometry and the four shadow textures (slots 347, 348, 350, 349);
  // the first update only.
  void cloud_reset_one();
  // Rebuilds the density grid and the puff buckets from the weather, then
  // the radar picture.
  void cloud_reset_geo();
  // Weather radar (clouds_radar.cpp)
  // The radar picture (slot 351) from the grid's level at the primary
  // layer's base: texel (i, k) shows cell (i, jr, k), row 0 south.
  void radar_update();
  // The radar picture of the field, cut to the rectangle (x_lft, y_bot) ..
  // (x_rgt, y_top) relative to the window origin, the field's origin at
  // (x_org, y_org) and its far corner (one width east, one depth north) at
  // (x_far, y_far), tinted by palette colour 'col' at 'alpha', turned by
  // -rot_deg about the window origin. One quad of two periods each way
  // around the origin, so 2 x 2 copies show where the field is small.
  // Draws nothing before the first radar_update, when any position or the
  // angle is not finite, or when the clip box is empty; clip edges are held
  // within +-1e6 units. Leaves the drawing state as set.
  void radar_plot(float x_lft, float x_org, float y_bot, float y_org, float x_rgt, float x_far, float y_top, float y_far,
                  int32_t col, float alpha, float rot_deg);
  // The seven flat-layer images of weather seed 'seed' (0..255), slots
  // 296..302.
  void load_layer_images(int seed);
  // Empties every bucket and places the puffs in the grid just built.
  void place_puffs();

  // Colours and shadow textures (clouds.cpp)
  // Recolours the puffs and renders the shadow texture: everything when
  // 'full' is 1, else one stage of a hundred. has_puffs: a layer has type
  // 4, 5 or 6.
  void cloud_reset_col(int32_t has_puffs, int32_t full);
  // Opens the shadow render pass (white, or the work texture's earlier
  // stages where the pass draws in the window).
  void shadow_cap1(int32_t first_stage);
  // Closes it and copies the picture into the final texture, or, where the
  // pass draws in the window, into the work texture.
  void shadow_cap2(int32_t last_stage);

  // Drawing (clouds.cpp)
  // Draws the flat sheets and the puffs of the buckets in view, far to near,
  // then the lightning bolt and the smoke puffs. Once per 3-D projection.
  void cloud_plot();
  // Sorts one index list of bucket [bx][bz] (0..7): kind 0 shad_index by
  // ascending dis_sqr_shad, kind 1 view_index by descending dis_sqr_view;
  // any other kind does nothing.
  void cloud_sort_puff(int32_t sort_kind, int32_t bx, int32_t bz);

  // Index helpers (flightmodel/2_math_frame.cpp), for the world step and
  // lightning. Positions in the local frame, heights above sea level.
  // The parcel column of local x, 0..255: the field repeats west to east.
  int ret_parcel_i(float x) const;
  // The parcel level of a height above sea level, 0..63.
  int ret_parcel_j(float height) const;
  // The parcel row of local z, 0..255, counted north from the origin.
  int ret_parcel_k(float z) const;
  // value limited to lo..hi.
  static int CLOU_intlim(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
  // The density of cell (i, j, k); a cell outside the grid reads 0.
  float parcel_rho_ijk(int i, int j, int k) const;
};

// The weather radar: levels 0 (clear, transparent) to 4 (red), and the
// texture slot of its picture.
constexpr int     CLOU_RADAR_LEVELS = 5;
constexpr int32_t CLOU_RADAR_SLOT   = 351;
// The radar level of a density: 0 below 0.4, then one more every 0.15 up to
// 4 from 0.85; 0 for NaN.
int CLOU_radar_level(float rho);

// Puts the cloud field back as at start-up: clou zero, the grid clear, the
// buckets empty and the last build forgotten, so the next cloud_update
// builds everything. For a new flight's records and for tests.
void CLOU_reset_all();
