// skycons.cpp -- sky, fog and light colours: the planet's colour images read
// into tables, and per projection the visibility, fog and clip distances,
// sun and moon, the blend of the five sky conditions, the flashes, the light
// flags of the world and the sky dome texture.
// Runs: main thread. conditions_init at each planet load; conditions_update
// once per projection, right after the view placement, context current.
// Reads: ren, atm, env, con, mnw, flt, veh[0], stg, msc, vec_apt, randrat;
// starts lightning (ligt) first.
// Writes: skyc, atm.vis_ground and vis_sky, ren (stars flag, light angles,
// shadow slopes), the manual-lighting factors, palette 74/75, slot 353.

#include "render/skycons.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/hl_least_render.h"
#include "render/lightning-stars.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

// Days of the year of the March and September equinoxes (20 March, 19
// September in a common year): the sidereal clock starts at the first, the
// sun's declination wave crosses zero going south at the second.
static constexpr int day_center_spring = 80;
static constexpr int day_center_fall   = 262;

static float skyc_clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// The straight line through (x0, y0) and (x1, y1) at x, held between y0 and
// y1; the mean of the two ends when x0 = x1 (no slope to follow).
static float skyc_interp(float x, float x0, float y0, float x1, float y1) {
  if (x0 == x1) return 0.5f * (y0 + y1);
  const float y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  return y0 < y1 ? skyc_clamp(y, y0, y1) : skyc_clamp(y, y1, y0);
}

// x brought into [lo, hi] by whole turns in one step; anything not finite
// wraps to 0 (every range here holds it), where stepping by a turn at a
// time would never end.
static float skyc_wrap(float x, float lo, float hi) {
  if (!std::isfinite(x)) return 0.0f;
  const float span = hi - lo;
  float       r    = std::fmod(x - lo, span);
  if (r < 0.0f) r += span;
  return lo + r;
}

// ---------------------------------------------------------------------------
// [SECTION] Colour images
// ---------------------------------------------------------------------------

// The images of each condition and planet: [planet][condition], Mars taking
// its clean pair for misty, foggy and overcast.
static const char* const skyc_sky_paths[2][SKYC_CONDITIONS] = {
    {"skycolors:Earth:sky_colors_earth_clean.png", "skycolors:Earth:sky_colors_earth_misty.png",
     "skycolors:Earth:sky_colors_earth_foggy.png", "skycolors:Earth:sky_colors_earth_hialt.png",
     "skycolors:Earth:sky_colors_earth_ocast.png"},
    {"skycolors:Mars:sky_colors_mars_clean.png", "skycolors:Mars:sky_colors_mars_clean.png",
     "skycolors:Mars:sky_colors_mars_clean.png", "skycolors:Mars:sky_colors_mars_hialt.png",
     "skycolors:Mars:sky_colors_mars_clean.png"}};
static const char* const skyc_light_paths[2][SKYC_CONDITIONS] = {
    {"skycolors:Earth:light_colors_earth_clean.png", "skycolors:Earth:light_colors_earth_misty.png",
     "skycolors:Earth:light_colors_earth_foggy.png", "skycolors:Earth:light_colors_earth_hialt.png",
     "skycolors:Earth:light_colors_earth_ocast.png"},
    {"skycolors:Mars:light_colors_mars_clean.png", "skycolors:Mars:light_colors_mars_clean.png",
     "skycolors:Mars:light_colors_mars_clean.png", "skycolors:Mars:light_colors_mars_hialt.png",
     "skycolors:Mars:light_colors_mars_clean.png"}};

// The light image's stripes are 5 pixels wide; the middle of each is read.
static constexpr int LIGHT_STRIPE_COLS[8] = {3, 8, 13, 18, 23, 28, 33, 38};
static constexpr int LIGHT_MIN_DX         = 39;  // the last stripe's middle column, plus one
static constexpr int SCRATCH_STRIDE_PX    = 1024;
static_assert(sizeof(skyc_class::raw_sky_256) == 5 * 16 * 64 * 16 * 3, "sky frames: 5 conditions of 256 x 64 RGB");
static_assert(sizeof(skyc_class::sky_256) == 3072, "sky dome: 64 x 16 RGB, one texture upload");

// Decodes one image into scratch_array (rows of 1024 pixels, bottom first)
// and refuses one smaller than its layout: its reads would fall past the
// picture onto zeros or an earlier image's pixels.
static void skyc_load_image(const char* path, int min_dx, int min_dy) {
  tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGB, path);
  if (tman.tex_dx_vis(0) < (float)min_dx || tman.tex_dy_vis(0) < (float)min_dy) tman.missing_image(path);
}

static const uint8_t* skyc_scratch_px(int x, int row_from_bottom) {
  return scratch_array + ((size_t)row_from_bottom * SCRATCH_STRIDE_PX + (size_t)x) * 3;
}

void skyc_class::conditions_init() {
  OGL_setstate(1, 1, 3, 4, 9, 11);  // no fog, one unit, no lighting or blending, no depth; colour 44
  const int planet = env.planet == 1 ? 1 : 0;
  // The nine light tables by stripe; the two moonlight tables share the last.
  float(*const light_tables[9])[SKYC_LIGHT_ROWS][3] = {raw_sun_amb, raw_sun_dir, raw_sun_col,
                                                       raw_mon_col, raw_wat_col, raw_cld_drk,
                                                       raw_cld_lgt, raw_mon_amb, raw_mon_dir};
  static constexpr int table_stripe[9] = {0, 1, 2, 3, 4, 5, 6, 7, 7};
  static_assert(LIGHT_STRIPE_COLS[7] + 1 == LIGHT_MIN_DX);
  // Between the decodes the buffer is only read: each clears what the last one wrote, not 4 MiB.
  TexScratchBatch scratch;
  for (int k = 0; k < SKYC_CONDITIONS; ++k) {
    skyc_load_image(skyc_sky_paths[planet][k], SKYC_SKY_DX, SKYC_FRAMES * SKYC_SKY_DY);
    for (int f = 0; f < SKYC_FRAMES; ++f)
      for (int x = 0; x < SKYC_SKY_DX; ++x)
        for (int i = 0; i < SKYC_SKY_DY; ++i) std::memcpy(raw_sky_256[k][f][x][i], skyc_scratch_px(x, 16 * f + i), 3);

    skyc_load_image(skyc_light_paths[planet][k], LIGHT_MIN_DX, SKYC_LIGHT_ROWS);
    for (int t = 0; t < 9; ++t)
      for (int r = 0; r < SKYC_LIGHT_ROWS; ++r) {
        const uint8_t* p = skyc_scratch_px(LIGHT_STRIPE_COLS[table_stripe[t]], r);
        for (int c = 0; c < 3; ++c) light_tables[t][k][r][c] = (float)p[c] / 255.0f;
      }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Table positions
// ---------------------------------------------------------------------------

// Shared by both: 'per_deg' table steps a degree from -10 degrees, the
// morning half ending at 'meet' and the evening half starting at 'eve0'.
static void skyc_time_positions(int* p0, int* p1, float* w0, float* w1, float e, float per_deg, float morn_max,
                           float eve0, float eve_max, float meet) {
  float p = 0.0f;
  if (std::isfinite(e)) {
    const float morning = skyc_clamp((e + 10.0f) * per_deg, 0.0f, morn_max);
    const float evening = skyc_clamp(eve0 + (6.0f - e) * per_deg, eve0, eve_max);
    p = mnw.locl_time / 3600.0f < 12.0f ? std::min(morning, meet) : std::max(evening, meet);
  }
  *p0 = (int)p;
  *p1 = *p0 + 1;
  *w0 = (float)*p1 - p;
  *w1 = p - (float)*p0;
}

// 16 rows a degree (15.999375 keeps +6 degrees inside row 255).
void get_time_pixels(int* row0, int* row1, float* weight0, float* weight1, float e) {
  skyc_time_positions(row0, row1, weight0, weight1, e, 15.999375f, 255.99f, 255.0f, 510.99f, 255.5f);
}

// Half a frame a degree.
void get_time_frames(int* frame0, int* frame1, float* weight0, float* weight1, float e) {
  skyc_time_positions(frame0, frame1, weight0, weight1, e, 0.499375f, 7.99f, 7.0f, 14.99f, 7.5f);
}

// ---------------------------------------------------------------------------
// [SECTION] Per projection
// ---------------------------------------------------------------------------

// Heading and elevation (degrees) of a body at hour angle H and declination
// d seen from latitude lat (all degrees): the equatorial direction turned
// by the latitude, x east, y up, z south.
static void skyc_body_direction(float lat, float H, float d, float* psi, float* the) {
  const double dr = con.degtorad;
  const double sH = std::sin(H * dr), cH = std::cos(H * dr);
  const double sd = std::sin(d * dr), cd = std::cos(d * dr);
  const double sp = std::sin(lat * dr), cp = std::cos(lat * dr);
  const double x = -sH * cd;
  const double y = cd * cH * cp - sp * sd;
  const double z = sd * cp + sp * cd * cH;
  *psi = skyc_wrap((float)(std::atan2(x, -z) / dr), 0.0f, 360.0f);
  *the = (float)(std::atan2(y, std::sqrt(x * x + z * z)) / dr);
}

// The first new-moon day of the year, for the years the table knows (the
// last two digits as the clock gives them); 0 for any other.
static int skyc_new_moon_day(int year) {
  switch (year) {
    case 5: return 10;
    case 6: return 29;
    case 7: return 19;
    case 8: return 8;
    case 9: return 26;
    case 10: return 15;
    default: return 0;
  }
}

void skyc_class::conditions_update() {
  LEAST_trace("conditions_update");  // the frame's order test hears each step of a projection
  const int   planet = env.planet == 1 ? 1 : 0;
  const float h      = ren.view_ele_msl;

  // Lightning: a strike may start, and this frame's flash is set.
  ligt.build();

  // Air at the viewer against Earth's and this planet's sea level.
  const float rho    = find_standard_rho(env.planet, h);
  view_sig_earth_rat = clamp01(std::sqrt(std::max(rho, 0.0f) / 1.225f));  // ISA sea-level density, kg/m^3
  view_sig_relat_rat = con.sl_r_met > 0.0f ? clamp01(std::sqrt(std::max(rho, 0.0f) / con.sl_r_met)) : 0.0f;
  const float s_e = view_sig_earth_rat, s_r = view_sig_relat_rat;

  // Cloud bands: 600 ft above the tops and below the bases the layer starts
  // to thin the view.
  float top_band[ATM_CLD_LAYERS], bot_band[ATM_CLD_LAYERS];
  for (int l = 0; l < ATM_CLD_LAYERS; ++l) {
    top_band[l] = atm.tops_h_MSL[l] + 182.88f;
    bot_band[l] = atm.base_h_MSL[l] - 182.88f;
  }

  // Visibility: the reported value under the primary layer opening to the
  // clear-sky range above it; inside a solid layer 100 m.
  atm.vis_ground = atm.vis_rep * atm.vis_frmult;
  const int p    = intlim(atm.prim_layer, 0, ATM_CLD_LAYERS - 1);
  atm.vis_sky    = skyc_interp(h, bot_band[p], atm.vis_rep, top_band[p], max_vis_ter_mtrs[planet]) * atm.vis_frmult;
  ren.stars_are_vis = 1;
  for (int l = 0; l < ATM_CLD_LAYERS; ++l) {
    if (atm.cld_type[l] != 6) continue;
    const float base = atm.base_h_MSL[l], top = atm.tops_h_MSL[l];
    for (float* vis : {&atm.vis_ground, &atm.vis_sky}) {
      if (h >= bot_band[l] && h <= base) *vis = skyc_interp(h, bot_band[l], *vis, base, 100.0f);
      else if (h >= base && h <= top) *vis = 100.0f;
      else if (h >= top && h <= top_band[l]) *vis = skyc_interp(h, top, 100.0f, top_band[l], *vis);
    }
    if (h < top) ren.stars_are_vis = 0;
  }

  // Fog and clip distances.
  const float R  = con.planet_rad;
  const float vx = ren.view_xyz[0], vy = ren.view_xyz[1], vz = ren.view_xyz[2];
  const float r  = std::sqrt(vx * vx + (R + vy) * (R + vy) + vz * vz);
  const float hz = std::sqrt(std::max(r * r - R * R, 0.0f));
  far_fog  = std::cos(0.25f * ren.off_lat_rat) *
            skyc_interp(s_r, 0.1f, atm.vis_ground / std::sqrt(0.5f * s_r + 0.5f), 0.0f, hz);
  near_fog = skyc_interp(s_r, 0.2f, 0.1f * far_fog, 0.0f, r - R);
  far_dis  = std::max(far_fog, atm.vis_sky);
  near_dis = std::min(0.5f * ren.view_ele_agl, 0.0001f * far_dis);
  const int acf_end = std::min(TolvPGetNumberPlanesToHandle(stg.num_acf, 0), FLT_SLOT_COUNT);
  for (int i = view_is_external() ? 0 : 1; i < acf_end; ++i) {
    const float dx = (float)flt[i].dob_x - vx, dy = (float)flt[i].dob_y - vy, dz = (float)flt[i].dob_z - vz;
    near_dis = std::min(near_dis, std::sqrt(dx * dx + dy * dy + dz * dz) - 1.25f * veh[0].size_tot);
  }
  if (ren.wpn_to_track >= 0 && ren.wpn_to_track < (int)veh[0].wpn.size()) {
    const wpn_struct& w  = veh[0].wpn[ren.wpn_to_track];
    const float       dx = w.x - vx, dy = w.y - vy, dz = w.z - vz;
    near_dis = std::min(near_dis, std::sqrt(dx * dx + dy * dy + dz * dz) - 10.0f);
  }
  near_dis = std::min(std::max({near_dis, 1.0f, 0.00001f * far_dis}), 1389.0f);

  // Sun: solar time from the longitude, a declination wave of 23.5 degrees
  // over the year, the sidereal clock from the spring equinox.
  const float T  = skyc_wrap((float)(flt[0].dob_lon / 360.0 * 24.0) + mnw.zulu_time / 3600.0f, 0.0f, 24.0f);
  const int   n  = ((mnw.locl_date_jan1 - day_center_fall) % 360 + 360) % 360;
  const int   m  = ((mnw.locl_date_jan1 - day_center_spring) % 360 + 360) % 360;
  const float dec = 23.5f * std::sin(con.pim2 * (float)n / 360.0f);
  side_time_hrs   = T + 24.0f * (float)m / 365.0f;
  const float lat = (float)flt[0].dob_lat;
  lgt_lat_sun_mon_any[0] = lgt_lat_sun_mon_any[1] = lat;
  lgt_dec_sun_mon_any[0] = lgt_dec_sun_mon_any[1] = dec;
  lgt_azi_sun_mon_any[0] = skyc_wrap((T - 12.0f) / 24.0f * 360.0f, -180.0f, 180.0f);

  // Moon: the phase from the year's first new moon and the synodic month
  // (29.5306 days); it rises later by the phase's fraction of a turn.
  const float ph  = (float)(mnw.locl_date_jan1 - skyc_new_moon_day(mnw.real_year)) / 29.5306f + 1.0f;
  const float f   = std::isfinite(ph) ? ph - std::floor(ph) : 0.0f;
  moon_tex        = (int32_t)skyc_clamp(277.0f - 22.0f * f, 255.0f, 277.0f);
  const float mb  = 1.0f - std::fabs(f - 0.5f);
  lgt_azi_sun_mon_any[1] = skyc_wrap((T + 24.0f * (f - 0.5f)) / 24.0f * 360.0f, -180.0f, 180.0f);
  for (int b = 0; b < 2; ++b)
    skyc_body_direction(lgt_lat_sun_mon_any[b], lgt_azi_sun_mon_any[b], lgt_dec_sun_mon_any[b], &lgt_psi_sun_mon_any[b],
                   &lgt_the_sun_mon_any[b]);

  // The light in use: the sun down to 10 degrees below the horizon, the
  // moon from 15 below; where the air is thin the sun all the way.
  const float sun_e = lgt_the_sun_mon_any[0];
  const float u     = clamp01((sun_e + 10.0f) * 0.2f + 1.0f);
  const float v     = u + (1.0f - u) * (1.0f - s_e);
  float* const five[5] = {lgt_lat_sun_mon_any, lgt_azi_sun_mon_any, lgt_dec_sun_mon_any, lgt_psi_sun_mon_any,
                          lgt_the_sun_mon_any};
  for (float* a : five) a[2] = a[1] * (1.0f - v) + a[0] * v;
  ren.sin_azi_any     = std::sin(lgt_azi_sun_mon_any[2] * con.degtorad);
  ren.cos_azi_any     = std::cos(lgt_azi_sun_mon_any[2] * con.degtorad);
  ren.sin_dec_any     = std::sin(lgt_dec_sun_mon_any[2] * con.degtorad);
  ren.cos_dec_any     = std::cos(lgt_dec_sun_mon_any[2] * con.degtorad);
  ren.shadow_dx_by_dy = std::cos(sun_e * con.degtorad) * std::sin(lgt_psi_sun_mon_any[0] * con.degtorad);
  ren.shadow_dz_by_dy = -std::cos(sun_e * con.degtorad) * std::cos(lgt_psi_sun_mon_any[0] * con.degtorad);
  del_psi_from_sun    = skyc_wrap(ren.final_psi - lgt_psi_sun_mon_any[0], -180.0f, 180.0f);

  // Condition weights: foggy at 5 nm or less, high altitude in thin air,
  // misty under a layer of type 3, overcast in and under a layer of type 6.
  const float A  = clamp01(1.0f - 0.2f * (atm.vis_sky * con.mtrstonm - 5.0f));
  const float Hh = clamp01(1.0f - 4.0f * (s_r - 0.25f));
  float       T3 = 0.0f, T6 = 0.0f;
  for (int l = 0; l < ATM_CLD_LAYERS; ++l) {
    if (atm.cld_type[l] == 3)
      T3 = skyc_interp(h, atm.tops_h_MSL[l] + 100.0f, 0.0f, atm.base_h_MSL[l] - 100.0f, 1.0f);
    if (atm.cld_type[l] == 6) T6 = skyc_interp(h, top_band[l], 0.0f, atm.tops_h_MSL[l], 1.0f);
  }
  const float wk[SKYC_CONDITIONS] = {(1 - A) * (1 - T6) * (1 - T3) * (1 - Hh), (1 - A) * (1 - T6) * T3,
                                     (1 - T6) * A, (1 - A) * (1 - T6) * (1 - T3) * Hh, T6};

  // Table positions.
  int   row[2], frm[2];
  float wr[2], wf[2];
  get_time_pixels(&row[0], &row[1], &wr[0], &wr[1], sun_e);
  get_time_frames(&frm[0], &frm[1], &wf[0], &wf[1], sun_e);
  row[1] = std::min(row[1], SKYC_LIGHT_ROWS - 1);  // weight 0 when row 0 is 511
  frm[1] = std::min(frm[1], SKYC_FRAMES - 1);
  const float q   = skyc_wrap((del_psi_from_sun / 360.0f + 0.5f) * 64.0f, 0.0f, 64.0f);
  const int   q0  = (int)q;
  const int   col[2] = {q0 % SKYC_SKY_DX, (q0 + 1) % SKYC_SKY_DX};
  const float wc[2]  = {1.0f - (q - (float)q0), q - (float)q0};

  // Light colours.
  const float nf    = 1.0f + (mb - 1.0f) * (1.0f - v);
  const float amb_k = v + (1.0f - v) * mb;
  for (int c = 0; c < 3; ++c) {
    float amb = 0, dir = 0, sun = 0, mon = 0, wat = 0, drk = 0, lgt = 0;
    for (int k = 0; k < SKYC_CONDITIONS; ++k) {
      if (wk[k] == 0.0f) continue;
      for (int j = 0; j < 2; ++j) {
        const float W = wk[k] * wr[j];
        const int   rj = row[j];
        amb += W * raw_sun_amb[k][rj][c] * amb_k;
        dir += W * (raw_sun_amb[k][rj][c] * (1.0f - v) * mb + raw_sun_dir[k][rj][c] * v);
        sun += W * raw_sun_col[k][rj][c];
        mon += W * raw_mon_col[k][rj][c];
        wat += W * raw_wat_col[k][rj][c];
        drk += W * raw_cld_drk[k][rj][c];
        lgt += W * raw_cld_lgt[k][rj][c];
      }
    }
    lgt_amb[c] = clamp01(amb);
    lgt_dir[c] = clamp01(dir);
    sun_col[c] = clamp01(sun);
    mon_col[c] = clamp01(mon);
    wat_col[c] = clamp01(wat) * nf;
    cld_drk[c] = clamp01(drk) * nf;
    cld_lgt[c] = clamp01(lgt) * nf;
  }

  // Fog colour: the sky's horizon row toward the view.
  for (int c = 0; c < 3; ++c) {
    float sum = 0.0f;
    for (int k = 0; k < SKYC_CONDITIONS; ++k) {
      if (wk[k] == 0.0f) continue;
      for (int j = 0; j < 2; ++j)
        sum += wk[k] * wf[j] *
               (wc[0] * raw_sky_256[k][frm[j]][col[0]][0][c] + wc[1] * raw_sky_256[k][frm[j]][col[1]][0][c]);
    }
    fog_col[c] = clamp01(sum / 255.0f) * nf;
  }
  fog_col[3] = 1.0f;

  // Sky dome, in integers with 8-bit weights: the ten condition-by-frame
  // tables blended, the fog laid over them by its share, each row dimmed
  // from the horizon to the top by the thinning air.
  const float D = clamp01(1.0f - 0.25f * (atm.vis_sky * con.mtrstonm - 1.0f));
  sig_rat_top   = clamp01(1.0f + 4.0f * (s_r - 0.25f));
  sig_rat_bot   = clamp01(1.0f + 20.0f * (s_r - 0.05f));
  const uint8_t* src[2 * SKYC_CONDITIONS];
  int32_t        w256[2 * SKYC_CONDITIONS];
  int            used = 0;
  for (int k = 0; k < SKYC_CONDITIONS; ++k)
    for (int j = 0; j < 2; ++j) {
      const int32_t w = (int32_t)(wk[k] * wf[j] * (1.0f - D) * 256.0f);
      if (w <= 0) continue;
      src[used]  = &raw_sky_256[k][frm[j]][0][0][0];
      w256[used] = w;
      ++used;
    }
  int32_t fog256[3];
  for (int c = 0; c < 3; ++c) fog256[c] = (int32_t)(D * fog_col[c] * 255.0f) * 256;
  // The sums in the tables' own order (column by column), one table at a
  // time: each pass reads its table straight through, which the compiler
  // turns into vector steps; integer sums, so the order changes nothing.
  // Then each row is dimmed as the dome's rows are laid out.
  constexpr int DOME_BYTES = SKYC_SKY_DX * SKYC_SKY_DY * 3;
  static_assert(sizeof raw_sky_256[0][0] == DOME_BYTES && sizeof sky_256 == DOME_BYTES);
  int32_t sums[DOME_BYTES];
  for (int o = 0; o < DOME_BYTES; o += 3) sums[o] = fog256[0], sums[o + 1] = fog256[1], sums[o + 2] = fog256[2];
  for (int s = 0; s < used; ++s) {
    const uint8_t* t = src[s];
    const int32_t  w = w256[s];
    for (int o = 0; o < DOME_BYTES; ++o) sums[o] += (int32_t)t[o] * w;
  }
  for (int i = 0; i < SKYC_SKY_DY; ++i) {
    const int32_t b = (int32_t)(256.0f * (sig_rat_top + (sig_rat_bot - sig_rat_top) * (float)(15 - i) / 15.0f));
    for (int x = 0; x < SKYC_SKY_DX; ++x) {
      const int off = (x * SKYC_SKY_DY + i) * 3;
      for (int c = 0; c < 3; ++c) sky_256[i][x][c] = (uint8_t)((sums[off + c] * b) >> 16);
    }
  }

  // Flashes: lightning and, in fog under a mile, the aircraft's own strobe,
  // seen only where the light is low.
  const float L =
      (lgt_amb[0] + lgt_amb[1] + lgt_amb[2] + lgt_dir[0] + lgt_dir[1] + lgt_dir[2]) / 6.0f;
  const float glow  = flt[0].str_inflash ? skyc_interp(atm.vis_sky, 0.0f, s_r, con.nmtomtrs, 0.0f) : 0.0f;
  const float flash = clamp01(ligt.brt_rat_view() * s_r + glow) * clamp01(1.0f - 2.0f * L);
  colors_inc(flash, flash, flash, 0);
  if (ren.night_vision_on) colors_inc(-10.0f, 10.0f, -10.0f, 1);

  // Manual lighting: the mean of ambient and direct light.
  r_manual_lighting = 0.5f * (lgt_amb[0] + lgt_dir[0]);
  g_manual_lighting = 0.5f * (lgt_amb[1] + lgt_dir[1]);
  b_manual_lighting = 0.5f * (lgt_amb[2] + lgt_dir[2]);

  // Light strength: glare washes the scene out; the ambient share scatters
  // from the air (40 % at sea level, none in vacuum), the direct share the rest.
  const float g = clamp01(1.0f - ren.glare_rat);
  const float ka = g * skyc_clamp(0.4f * s_e, 0.0f, 0.4f);
  const float kd = g * skyc_clamp(0.6f + 0.4f * (1.0f - s_e), 0.6f, 1.0f);
  for (int c = 0; c < 3; ++c) lgt_amb[c] *= ka, lgt_dir[c] *= kd;

  // Lights of the world come on as the manual lighting falls below 0.65
  // of full (summed over the channels, a third each).
  const float ratio = clamp01(4.0f * (0.65f - 0.33f * (r_manual_lighting + g_manual_lighting + b_manual_lighting)));
  lite_rat_on_priv  = ratio;
  car_lites_on_priv   = ratio > 0.3f;
  plane_lites_on_priv = ratio > 0.25f;
  const float apt_ele = msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl < (int)vec_apt.size()
                            ? vec_apt[msc.loc_apt_wrl].ele_mtrs
                            : 0.0f;
  runway_lites_on_priv = ratio > 0.0f || atm.vis_rep * con.mtrstonm < 5.0f ||
                         (atm.cld_type[0] == 6 && atm.base_h_MSL[0] < apt_ele + 2000.0f * con.fttomtrs);
  cockpit_lites_on_priv = ratio > 0.25f && !FAIL_is_failed(flt[0], 355) &&
                          !FAIL_is_failed(flt[0], 372) && tot_volt_avail(0) > 0.1f;

  // Palette: 74 a grey that shows only in the dark, 75 red.
  if (L <= 0.5f) OGL_assigncolor(74, 0.5f, 0.5f, 0.5f);
  else OGL_assigncolor(74, 0.0f, 0.0f, 0.0f);
  OGL_assigncolor(75, 1.0f, 0.0f, 0.0f);

  // Upload: the dome composed in scratch_array goes to slot 353 under a
  // fixed name, so the load builds no path and keeps its slot's entry.
  OGL_setstate(1, 1, 3, 4, 9, 11);  // as conditions_init
  scratch_dx = SKYC_SKY_DX;
  scratch_dy = SKYC_SKY_DY;
  std::memcpy(scratch_array, sky_256, sizeof sky_256);
  static const std::string sky_dome_name = "scratch_array-t_sky_dome";
  tman.load_texture(1, TEX_LOAD_TEXTURE, 353, TEX_FORMAT_RGB, sky_dome_name);
}

void skyc_class::colors_inc(float r, float g, float b, int all) {
  const float add[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    lgt_amb[c] = clamp01(lgt_amb[c] + add[c]);
    lgt_dir[c] = clamp01(lgt_dir[c] + add[c]);
    wat_col[c] = clamp01(wat_col[c] + add[c]);
    if (all) {
      sun_col[c] = clamp01(sun_col[c] + add[c]);
      mon_col[c] = clamp01(mon_col[c] + add[c]);
      cld_drk[c] = clamp01(cld_drk[c] + add[c]);
      cld_lgt[c] = clamp01(cld_lgt[c] + add[c]);
    }
  }
  // The fog and the dome take it by how thick the fog is: fully at no
  // visibility, not at all from 7 nm.
  const float div = 7.0f * con.nmtomtrs;
  const float d   = div != 0.0f ? clamp01(1.0f - atm.vis_sky / div) : 0.5f;
  for (int c = 0; c < 3; ++c) fog_col[c] = clamp01(fog_col[c] + add[c] * d);
  // Nothing to add (no flash, clear air): the texels stay as they are,
  // rather than lose a unit to the byte round trip's truncation.
  if (add[0] * d == 0.0f && add[1] * d == 0.0f && add[2] * d == 0.0f) return;
  for (int i = 0; i < SKYC_SKY_DY; ++i)
    for (int x = 0; x < SKYC_SKY_DX; ++x)
      for (int c = 0; c < 3; ++c)
        sky_256[i][x][c] = (uint8_t)(clamp01((float)sky_256[i][x][c] / 255.0f + add[c] * d) * 255.0f);
}

bool skyc_class::any_lites_on(int code) const {
  return randrat[(unsigned)code % (unsigned)RANDRAT_COUNT] < lite_rat_on_priv;
}
