// 1_terrain.h -- the terrain pass: the scenery layers of the loaded tiles,
// the airports, the placed objects, the ships, the other aircraft; and the
// OpenGL state of one layer, the landing light and the generated texture
// coordinates that lay textures onto the ground in plan view.
// Runs: main thread only, with the OpenGL context current; once per
// projection from the frame's 3-D pass, the map window and the
// synthetic-vision display, each with its own camera already in xcam.
#pragma once

#include <cstdint>

struct xlay_struct;
struct vec_mod_struct;

// The ground size that one repeat of a projected terrain texture covers.
struct ogl_proj_struct {
  float x_tex_size_m;  // m along local x (east)
  float y_tex_size_m;  // m along local -z (north)
};

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

// Draws the pass on the caller's camera and leaves camera and matrices as it
// found them. map_mode 1: the map window (fog off; outside its tab 4 the
// map's colour slots and no objects). terrain_only 1: only the layers drawn
// before the airports and the airports (the synthetic-vision picture); the
// pass then returns before the buffer and client arrays are reset. Otherwise
// it ends with no array buffer bound and every client array off.
void OGL_terrain_grid(int map_mode, int terrain_only);

// One group of layers over every tile of the region: 0 the terrain layers
// drawn before the airports, 1 the other terrain layers, 2 the object
// instances of all layers. fog_code 0 fog on, 1 off.
void plot_group_layers(int group, int map_mode, int terrain_only, int fog_code);
// The terrain patches (objects) of one bucket of one layer. dist_sqr is the
// bucket's squared camera distance from the culling state (m^2); the patches
// are drawn by the distance band of their bucket. The object drawer takes it
// and tests each instance's own distance instead.
void plot_bucket_terrain_layer(unsigned int bucket, float dist_sqr, xlay_struct* layer);
void plot_bucket_instances_layer(unsigned int bucket, float dist_sqr, xlay_struct* layer);
// The level of detail an object instance is drawn with at squared distance
// d (m^2, the bias applied): a model of one level takes it below its far
// limit, whatever its near value; otherwise the last level whose band holds
// d. -1: none.
int TERR_object_lod(const vec_mod_struct& model, float d);

// ---------------------------------------------------------------------------
// Layer state, landing light, generated coordinates
// ---------------------------------------------------------------------------

// The state switch and colour of one layer: fog (0 on), texture units
// (clamped to the units there are), lighting off for water and on for land,
// blending by blend_code for land only (4 none, 5 blend, 6 alpha test,
// 7 both, other values unchanged), depth test on, depth writes only with
// depth_code 10. Colour: the water colour or white at ren.current_alpha;
// night vision turns it green.
void set_water_land_color_state(int is_water, int fog_code, int tex_units, char blend_code, int depth_code);
// The landing light as GL_LIGHT1 at the position the latest kind-2
// projection computed, placed under the current model-view matrix; the
// water colour becomes the first light row's noon entry.
void turn_lite_on();
// With map_mode or terrain_only set only the map's water colour is taken and
// the light is left as it is; otherwise GL_LIGHT1 goes off and the water
// colour follows the sky colours.
void turn_lite_off(int map_mode, int terrain_only);
// Generated texture coordinates on one unit (a unit at or past
// ren.num_tex_units is left alone): kind -1 switches them off; 0 water
// waves, 1 pavement, 2 landing-light spot, 3 cloud shadows, 4 drifting snow,
// 5 map height colouring, 6 depth ramp, 7 metre projection of 'proj' (read
// by kind 7 only; null gives no repeat). Unit 0 is active afterwards.
void set_proj_tex(int kind, int unit, const ogl_proj_struct* proj);

// The bias matrix taking -1..1 to 0..1 on three axes, column order.
extern const double SMatrix[16];

// ---------------------------------------------------------------------------
// The texture units of one terrain layer, as the pass programs them
// ---------------------------------------------------------------------------

constexpr int TERR_MAX_BINDS = 8;
constexpr int TERR_NO_GEN    = -2;  // gen_kind of a binding without generated coordinates

struct terr_bind_struct {
  int32_t                slot;      // texture slot
  int32_t                unit;      // texture unit
  int32_t                preset;    // bind_ref mode: 0 modulate, 1 to 16 the combiner presets
  int32_t                gen_kind;  // set_proj_tex kind on the unit, TERR_NO_GEN none
  const ogl_proj_struct* proj;      // kind 7's projection, else null
};

struct terr_layer_plan {
  int32_t          skip;          // 1: the layer is not drawn (flat map, not on the sectional)
  int32_t          is_water;      // water colouring (water and not the flat map)
  int32_t          tex_units;     // units handed to the state switch
  int32_t          water_slot;    // water_tex_ref for this layer (the flat map replaces it)
  float            alpha_ref;     // mask stage's alpha-test reference, -1 none
  int32_t          water_env;     // unit 1's environment colour is the water colour (two-texture water)
  int32_t          shadow_unit;   // unit of the cloud shadow, -1 none
  int32_t          lite_unit;     // unit of the landing-light spot, -1 none
  int32_t          num_binds;
  terr_bind_struct binds[TERR_MAX_BINDS];
};

// What the pass binds for a layer with the current settings (stg.mapW_tab,
// ren.plot_lan_litemap, ren.shadow_final_tex, water_tex_ref) and the
// layer's use_night_lite: the stages base, mask, night, shadow, light map,
// each binding on the next unit. Safe to call without a context.
void TERR_plan_layer(const xlay_struct& layer, int map_mode, int terrain_only, terr_layer_plan* out);

// Back to the program's start: no drift, no projection calls seen, the
// light at the origin, the water colour black. For tests.
void TERR_reset_state();
// The module state, read by tests.
const float* TERR_wat_rgb_use();  // 4 floats
const float* TERR_light_xyz();    // 3 floats, m
float        TERR_wave_os_meter();
float        TERR_snow_dx_apt();
float        TERR_snow_dz_apt();
