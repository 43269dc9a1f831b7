// IO_OBJ.h -- object models: the model, level-of-detail and command records,
// the object file reader (versions 700 and 2) and the command-list builder.
// Runs: main thread only (reads through the shared input stream inf[inf_use]
// and keeps module statics between loads).
// Reads: app_path, mnw (track_net, x_res_now), the usable field of view.
// Writes: vec_mod, vec_mod_index, xer (traces, with mnw.track_net).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One command record of a level: a command code and up to six values.
struct vec_act_struct {
  int32_t act;     // command code (1 .. 40)
  float   dat[6];  // the command's values; unused ones 0
};

// One level of detail of a model.
struct vec_lod_struct {
  int32_t                     dl_day       = 0;   // display list for day drawing
  int32_t                     dl_nit       = 0;   // display list for night drawing
  float                       dis_near_sqr = 0;   // m^2
  float                       dis_far_sqr  = -1;  // m^2; -1 marks a level without a range
  std::vector<vec_act_struct> vec_act;
};

struct vec_mod_struct {
  std::string                 path;                // as passed to build_obs
  int32_t                     tex_ref_1 = 0;       // day texture slot (3049 blank when none loaded)
  int32_t                     tex_ref_2 = 0;       // night texture slot, 0 none
  std::vector<vec_lod_struct> vec_lod;             // at least one level
  float                       cull_center_xyz[3]{};  // m, centre of level 0's box, model frame
  float                       cull_radius = 0;       // m, the box's whole diagonal
};

// Attribute state reached so far in the object being loaded.
struct obj_build_state {
  int32_t is_flat     = 0;
  int32_t is_twosided = 0;
  int32_t is_nodepth  = 0;
  int32_t is_coc_tex  = 0;
  int32_t polyoffset  = 0;
  float   ambient[3]  = {0.2f, 0.2f, 0.2f};
  float   diffuse[3]  = {0.8f, 0.8f, 0.8f};
  float   specular[3] = {0, 0, 0};
  float   emission[3] = {0, 0, 0};
  float   shiny       = 0;
};

// Loads the object file hard_path (relative to the program's folder, ':'
// separated) and returns its model index, or -1 when it cannot be opened as
// version 700 or 2. A path loaded before gives its first index unless
// force_load; max_res loads the textures at full resolution.
int build_obs(const std::string& hard_path, int max_res, int force_load);
// build_obs for a path that came from outside (the network): a malformed
// file gives -1 with a line in the error log instead of a fatal alert. The
// path check is the caller's.
int build_obs_refusing(const std::string& hard_path);
// Tests only: answers build_obs in place of the loader; null removes it.
using BuildObsHook = int (*)(const std::string& hard_path, int max_res, int force_load);
void build_obs_set_test_hook(BuildObsHook hook);
// At the program's shut-down: every model goes with the run that loaded it
// (its display lists were compiled in that run's context, its texture
// references name that run's slots), so a start again in the process loads
// its models anew.
void OBJ_forget_models();
// Loads an object named by a library path: -1 when no library lists it.
int build_obs_lib(const std::string& hard_path);

// Reads the next statement keyword (700) or record number (2) from the
// current input stream: its command code (99 at the end statement) and the
// number of points that follow.
int get_poly_type(const std::string& path, int version, int& numverts);

// Records command cmd with the first num_dat values of dat in level L of
// model M: drops attribute commands that change nothing, joins repeated
// light/line/tri/quad/quad_cockpit primitives and inserts the cockpit
// texture switches. C receives the index written (or, on a join, the index
// the next record will take); left alone when nothing is recorded.
void build_cmd(int M, int L, int& C, int cmd, const float* dat, int num_dat, obj_build_state& state);

// The normal pass over one level: fills every code-12 record.
void obj_normal_pass(int M, int L, const std::string& hard_path);

// Whether record C of level L of model M belongs in the level's display
// lists, and whether the per-draw pass needs it (lights, movie screens,
// smoke, and hard quads with their normal and four vertices).
bool cmd_is_DIS(int M, int L, int C);
bool cmd_is_ACT(int M, int L, int C);

// The level of detail drawn at squared distance dis_sqr (m^2): level 0 at
// any distance for a model of one level; otherwise the highest-numbered
// level whose near^2 <= dis_sqr <= far^2; -1 when none qualifies or M is
// no model.
int obj_choose_lod(int M, float dis_sqr);

// ---------------------------------------------------------------------------
// Drawing (IO_OBJ_draw.cpp; main thread, context current)
// ---------------------------------------------------------------------------

// Texture units the list being built has enabled (meaningful only while a
// list is built).
extern int32_t old_tex;

// Draws model M (DL_type 1: the level by distance from ren.view_xyz, L
// ignored; lit: the night list and night texture) at a position and
// attitude (degrees), setting the object state and binding its textures;
// DL_type 0 builds level L's day (lit 0) or night list instead. Nothing is
// drawn and no state changes when no level qualifies or M is no model.
void plot_obj(int M, int L, float x, float y, float z, float psi, float the, float phi, int lit, int DL_type);
// Draws level L for a batch loop that has set the object state and bound
// the textures: lit + 1 units, hard surfaces felt. Nothing for an M or L
// outside the tables.
void plot_obj_inloop(int M, int L, float x, float y, float z, float psi, float the, float phi, int lit);
// Builds (DL_type 0) or draws (1) level L: the transformation, the list,
// then the per-draw pass over the level's kept records.
void plot_build_obj(int M, int L, float x, float y, float z, float psi, float the, float phi, int lite_map,
                    int DL_type, int texes_used, int hard_pols);

// The loader's fixed build state (before the images load) and, after the
// normal pass, every level's two lists and the state reset after them.
void obj_gl_build_begin();
void obj_gl_build_lists(int M);

// ---------------------------------------------------------------------------
// The per-draw pass (IO_OBJ_lights.cpp): lights, movie screens, smoke,
// hard surfaces, run in the object's frame after its list
// ---------------------------------------------------------------------------

void obj_action_pass(int M, int L, float x, float y, float z, float psi, int texes_used, int hard_pols);
// Starts a run of light points, for the objects' lights and the aircraft's:
// sets ren.tex_lites to 'textured' and the light size anew for the zoom
// (ren.size_prv, size_mult); textured, the sprite state with the light
// sprites' image bound, else the point state and glBegin(GL_POINTS), which
// the caller ends.
void obj_lites_begin(int textured);
// Places the sprites of the coming lights: the frame of an object at (x, y,
// z) turned by heading psi, pitch the and roll phi (degrees), kept in ren's
// matrix fields for the sprites to face the viewer.
void obj_lites_place(float x, float y, float z, float psi, float the, float phi);
// One smoke puff from emitter record C of an object at (x, y, z), heading psi.
void poly_puff(int M, int L, int C, float x, float y, float z, float psi);
// Tests hard quad C (header) of an object at (x, y, z) against the user's
// aircraft: env.over_obs_this, obj_y_top, surf_tex 107 when over it.
void poly_hard(int M, int L, int C, float x, float y, float z);
// Corner counter of movie-screen vertices (-1 at start, kept across draws).
extern int32_t movie_corner;

// Tests only: clears the builder's statics (previous model, level, command).
void obj_reset_statics();

// Tests only: the records of each level as the reader left them, before the
// lists are compiled and the level keeps only its per-draw records; written
// by every load.
extern std::vector<std::vector<vec_act_struct>> obj_last_read_records;

// A model with only its textures and cull sphere set (fixtures that bucket
// placements without reading an object).
inline vec_mod_struct vec_mod_make(int32_t tex_ref_1, int32_t tex_ref_2, float cx, float cy, float cz,
                                   float cull_radius) {
  vec_mod_struct m;
  m.tex_ref_1          = tex_ref_1;
  m.tex_ref_2          = tex_ref_2;
  m.cull_center_xyz[0] = cx;
  m.cull_center_xyz[1] = cy;
  m.cull_center_xyz[2] = cz;
  m.cull_radius        = cull_radius;
  return m;
}
