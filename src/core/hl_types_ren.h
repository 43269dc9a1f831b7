// hl_types_ren.h -- the renderer's state and statistics.
// Runs: main thread. One record, ren, for the whole run: written by the
// rendering engine and views, scene-object drawing, the terrain height
// queries and the vertex lists; read by the rendering statistics, panels
// and data output.
#pragma once

#include <cstdint>
#include <type_traits>

struct ytest_patch_struct;  // ground-height test patch of a scenery tile
struct ytest_pol_struct;    // polygon of such a patch
struct d3_struct;           // a corner of such a polygon

// Caller slots of the terrain height query: 0 the user's aircraft, 82 to
// 188 its contact points, the rest other callers.
constexpr int REN_TERRAIN_SLOTS = 189;

// Counters num_rwy_finds to num_line_draw and the stat_ fields are rebuilt
// every frame (the main loop clears the per-frame counters); num_total_
// fields follow allocations and frees of vertex lists.
// Terrain query cache, is_set to rwy_pol: indexed by caller slot, each
// remembers the tile, patch, polygon and triangle corners (and runway) of
// its caller's last answer, tested first by that caller's next query.
// Clearing any scenery tile zeroes all of it.
struct ren_struct {
  float               max_iso;                     // largest anisotropic filtering level the card offers
  int32_t             num_tex_units;               // number of texture units offered
  int32_t             num_rwy_finds;               // runway-grid cells the terrain queries evaluated this frame
  int32_t             num_ins_finds;               // terrain answers taken from the slot's cached triangle this frame
  int32_t             num_fas_finds;               // terrain answers taken from another triangle of the slot's cached polygon or patch this frame
  int32_t             num_slo_finds;               // terrain answers found through a tile's bucket index this frame
  int32_t             num_cloud_buckets;           // cloud buckets in use
  int32_t             num_cloud_buckets_vis;       // cloud buckets visible this frame
  int32_t             num_patches;                 // terrain patches drawn this frame
  int32_t             num_objects;                 // object instances drawn this frame
  int32_t             num_patches_test;            // terrain patches tested for visibility this frame
  int32_t             num_objects_test;            // object instances tested this frame
  int32_t             num_patch_buckets;           // patch buckets visited this frame
  int32_t             num_object_buckets;          // object buckets visited this frame
  int32_t             num_vis_buckets;             // visible buckets this frame
  int32_t             num_xdl_draw;                // vertex lists drawn this frame
  int32_t             num_tri_draw;                // triangles drawn this frame
  int32_t             num_quad_draw;               // quads drawn this frame
  int32_t             num_line_draw;               // lines drawn this frame
  int32_t             num_xdl_group_bind;          // vertex-list group binds this frame
  int32_t             num_total_xdl_group;         // vertex-list groups allocated
  int32_t             num_total_xdl;               // vertex lists allocated
  int32_t             num_total_xdl_tri;           // triangles held in vertex lists
  int32_t             num_total_xdl_quad;          // quads held in vertex lists
  int32_t             num_total_xdl_line;          // lines held in vertex lists
  int32_t             num_total_xdl_geo_mem;       // bytes of vertex data held
  int32_t             num_total_xdl_ind_mem;       // bytes of index data held
  float               stat_near_clip;              // near clip distance of this frame, metres
  float               stat_far_clip;               // far clip distance of this frame, metres
  float               stat_fakefar_clip;           // far distance used for fog and sky this frame, metres
  float               stat_zoom_factor;            // view zoom factor this frame
  float               stat_fov_rat;                // field-of-view ratio this frame
  float               debug_water_high;            // debug statistic: highest water height
  float               debug_water_low;             // debug statistic: lowest water height
  float               stat_debug;                  // free debug statistic shown with the rendering statistics
  int32_t             mouse_look;                  // the view follows the mouse
  float               mouse_look_os_psi;           // heading offset from mouse look, degrees
  float               mouse_look_os_the;           // pitch offset from mouse look, degrees
  float               viewer_x;                    // viewer position x, local frame, metres
  float               viewer_psi;                  // viewer heading, degrees
  float               viewer_y;                    // viewer position y, metres
  float               viewer_the;                  // viewer pitch, degrees
  float               viewer_z;                    // viewer position z, metres
  float               off_vrt_rat;                 // vertical view offset, ratio of the field of view
  float               off_lat_rat;                 // horizontal view offset, ratio of the field of view
  float               FOV;                         // horizontal field of view, degrees
  float               off_vrt_deg;                 // vertical view offset, degrees
  float               off_lat_deg;                 // horizontal view offset, degrees
  float               off_phi_deg;                 // view roll offset, degrees
  float               deg_per_mtr_x;               // degrees of longitude per metre at the region centre
  float               deg_per_mtr_z;               // degrees of latitude per metre
  int32_t             joy_look;                    // the view follows a joystick hat
  float               joy_look_os_psi;             // heading offset from joystick look, degrees
  float               joy_look_os_the;             // pitch offset from joystick look, degrees
  int32_t             view_type_act;               // active view code (1500 to 1542)
  int32_t             wpn_to_track;                // weapon followed by the weapon view
  int32_t             vert1;                       // first vertical split of the view (multi-screen)
  int32_t             vert2;                       // second vertical split of the view
  float               view_xyz[3];                 // camera position, local frame, metres
  float               view_ele_msl;                // camera elevation above mean sea level, metres
  float               view_ele_agl;                // camera height above the ground, metres
  float               cone_buffer_ground;          // reserved (nothing reads it)
  float               cone_dissqr_ground;          // reserved (nothing reads it)
  int32_t             trans_panel;                 // the panel is drawn transparent
  float               current_alpha;               // alpha applied to indexed colours
  int32_t             view_bmp_avail[9];           // each of the nine cockpit view images is present
  int32_t             show_path;                   // draw the recorded flight path
  float               cockpit_the;                 // pitch of the cockpit view, degrees
  float               final_the;                   // camera pitch this frame, degrees
  float               sin_final_the;               // sine of final_the
  float               cos_final_the;               // cosine of final_the
  float               cockpit_psi;                 // heading of the cockpit view, degrees
  float               final_psi;                   // camera heading this frame, degrees
  float               sin_final_psi;               // sine of final_psi
  float               cos_final_psi;               // cosine of final_psi
  float               cockpit_phi;                 // roll of the cockpit view, degrees
  float               final_phi;                   // camera roll this frame, degrees
  float               sin_final_phi;               // sine of final_phi
  float               cos_final_phi;               // cosine of final_phi
  uint8_t             is_set[REN_TERRAIN_SLOTS];   // terrain query cache of each of the 189 caller slots: 1 once the slot has found a triangle
  uint8_t             is_wet[REN_TERRAIN_SLOTS];   // terrain query cache: the surface code of the slot's last triangle meant water
  int32_t             i_lat[REN_TERRAIN_SLOTS];    // terrain query cache: tile row of the last triangle
  int32_t             i_lon[REN_TERRAIN_SLOTS];    // terrain query cache: tile column of the last triangle
  ytest_patch_struct* i_patch[REN_TERRAIN_SLOTS];  // terrain query cache: patch of the caller's last triangle
  ytest_pol_struct*   i_pol[REN_TERRAIN_SLOTS];    // terrain query cache: polygon of the caller's last triangle
  d3_struct*          i_geo0[REN_TERRAIN_SLOTS];   // terrain query cache: first corner of the caller's last triangle
  d3_struct*          i_geo1[REN_TERRAIN_SLOTS];   // terrain query cache: second corner
  d3_struct*          i_geo2[REN_TERRAIN_SLOTS];   // terrain query cache: third corner
  int32_t             apt_wrl[REN_TERRAIN_SLOTS];  // terrain query cache: airport of the slot's last runway answer (index into vec_apt)
  int32_t             rwy_wrl[REN_TERRAIN_SLOTS];  // terrain query cache: runway of that answer (index into the airport's rwy)
  int32_t             rwy_geo[REN_TERRAIN_SLOTS];  // terrain query cache: runway geometry entry of that answer (index into vec_rwy_geo)
  int32_t             rwy_pol[REN_TERRAIN_SLOTS];  // terrain query cache: cross-section index of that answer
  int32_t             plot_lan_litemap;            // draw the landing-light projection this frame
  int32_t             plot_sun_reflect;            // draw the sun reflection this frame
  int32_t             draw_shadows;                // draw shadows
  float               shadow_alpha;                // shadow darkness, 0 to 1
  int32_t             shadow_build_tex;            // texture slot the shadow is built in
  int32_t             shadow_final_tex;            // texture slot of the finished shadow
  int32_t             sha_or_lit_or_sun;           // which projection (shadow, light or sun) is active
  float               sin_azi_any;                 // sine of the sun azimuth
  float               sin_dec_any;                 // sine of the sun elevation
  float               cos_azi_any;                 // cosine of the sun azimuth
  float               cos_dec_any;                 // cosine of the sun elevation
  float               shadow_dx_by_dy;             // shadow offset in x per metre of height
  float               shadow_dz_by_dy;             // shadow offset in z per metre of height
  float               sel_cld_num_rat;             // cloud puff count setting, ratio
  float               sel_cld_rad_rat;             // cloud puff size setting, ratio
  int32_t             tex_lites;                   // lights are drawn as textured sprites
  float               size_prv;                    // light sprite size of the previous object
  float               size_mult;                   // light sprite size multiplier
  float               x_matrix;                    // object transform: position x
  float               y_matrix;                    // object transform: position y
  float               z_matrix;                    // object transform: position z
  float               the_matrix;                  // object transform: pitch, degrees
  int8_t              matrix_is_tilted;            // object transform has pitch or roll
  float               psi_matrix;                  // object transform: heading, degrees
  float               phi_matrix;                  // object transform: roll, degrees
  int32_t             DL_apt_shoulder[300];        // display list of each local airport's shoulders (300)
  int32_t             DL_apt_taxiways[300];        // display list of each local airport's taxiways
  int32_t             DL_apt_runways[300];         // display list of each local airport's runways
  int32_t             DL_apt_snow[300];            // display list of each local airport's snow cover
  int32_t             DL_apt_signs[300];           // display list of each local airport's signs
  int32_t             DL_balloon;                  // display list of the balloon
  int32_t             DL_carr;                     // display list of the aircraft carrier
  int32_t             DL_frig;                     // display list of the frigate
  int32_t             DL_opla;                     // display list of the oil platform
  int32_t             DL_orig;                     // display list of the oil rig
  int32_t             DL_vett0;                    // display list of car model 0
  int32_t             DL_vett1;                    // display list of car model 1
  int32_t             DL_vett2;                    // display list of car model 2
  int32_t             DL_vett3;                    // display list of car model 3
  int32_t             DL_vett4;                    // display list of car model 4
  int32_t             DL_vett5;                    // display list of car model 5
  int32_t             DL_vett6;                    // display list of car model 6
  int32_t             DL_vett7;                    // display list of car model 7
  int32_t             DL_cop;                      // display list of the police car
  int32_t             DL_fire;                     // display list of the fire engine
  int32_t             DL_tractor;                  // display list of the tractor
  int32_t             DL_boat;                     // display list of the boat
  int32_t             M_beacon1;                   // object model of airport beacon 1
  int32_t             M_beacon2;                   // object model of airport beacon 2
  int32_t             M_beacon3;                   // object model of airport beacon 3
  int32_t             M_bouy;                      // object model of the buoy
  int32_t             M_windsock_pole;             // object model of the windsock pole
  int32_t             M_windsock_sock;             // object model of the windsock
  int32_t             M_dis_remaining[3];          // object models of the distance-remaining signs
  int32_t             M_taxi_sign[36][8];          // object models of the taxiway signs
  float               hud_brt;                     // head-up display brightness, ratio
  float               pan_brt;                     // panel light brightness, ratio
  float               ins_brt;                     // instrument brightness, ratio
  int32_t             sunglasses_on;               // sunglasses on
  int32_t             night_vision_on;             // night vision on
  int32_t             stars_are_vis;               // stars are visible
  float               apt_lite_rat;                // airport light brightness, ratio
  float               glare_rat;                   // sun glare, ratio
  int32_t             car_size;                    // size of the car population
  int32_t             elum_renders;                // number of projections for a dome display
  int32_t             elum_dx;                     // dome projection texture width
  int32_t             elum_dy;                     // dome projection texture height
  float               elum_ref_psi;                // dome projection heading, degrees
  float               elum_ref_the;                // dome projection pitch, degrees
  float               elum_ref_phi;                // dome projection roll, degrees
};

static_assert(std::is_trivially_copyable_v<ren_struct> && std::is_standard_layout_v<ren_struct>);

extern ren_struct ren;
