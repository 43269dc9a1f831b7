// hl_ren.cpp -- screen 11, rendering options: the display mode asked for
// the next start, texture resolution, scenery densities, the drawing
// switches, cloud detail, the number of aircraft, the view geometry, the
// frame-rate floor and the interface language, over a strip with what the
// graphics card reports.
// Runs: every frame while screen 11 is up (manage_ren, from the application
// frame). Reads: the driver's strings, the texture manager's memory count.
// Writes: the rendering fields of mnw, stg and ren; mnw.lang (and through
// the language load the texts, menus and aircraft 0).

#include "screens/WINDOWS.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <string>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "flightmodel/FLTUTIL.h"
#include "pluginhost/TolvPluginGlue.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/texman.h"

namespace {

constexpr int INFO_COLOUR = 41;
// The plug-in event that tells of a changed aircraft count.
constexpr int PLUGIN_EVENT_AIRCRAFT_COUNT = 7;

// Colour-depth choices of text 123.
constexpr int DEPTH_16 = 16, DEPTH_32 = 32;

const char* const LANG_ITEMS[] = {"|English", "|French", "|German", "|Italian", "|Spanish", "|Korean", "|Portugese"};
constexpr int     LANGS        = 7;
static_assert(std::size(LANG_ITEMS) == LANGS);

// The density lists carry their choices here, not in the language file.
constexpr const char* FOREST_CHOICES  = "none-sparse-populated-filled in-overgrown-tree hugger";
constexpr const char* DETAIL_CHOICES  = "very low-low-default-high-very high";
constexpr const char* OBJECT_CHOICES  = "none-default-a lot-tons-mega tons-too many-TOTALLY INSANE!";
constexpr const char* ROAD_CHOICES    = "none-default-tons-TOTALLY INSANE!";

// One check box of the switch grid.
struct Switch {
  float    x, y;
  int      text;
  int32_t* value;
};

void panels() {
  float nx, ny;
  BTN_subwin(0.0f, 15, 10.0f, 10.0f, -1.0f, 136.0f, "", &nx, &ny);
  BTN_subwin(0.0f, 13, 10.0f, 156.0f, -1.0f, 170.0f, stl.text[402], &nx, &ny);
  BTN_subwin(0.0f, 13, 10.0f, 336.0f, 270.0f, 126.0f, stl.text[539], &nx, &ny);
  BTN_subwin(0.0f, 13, 290.0f, 336.0f, 270.0f, 126.0f, stl.text[21], &nx, &ny);
  BTN_subwin(0.0f, 13, 570.0f, 336.0f, 270.0f, 126.0f, stl.text[25], &nx, &ny);
  BTN_subwin(0.0f, 13, 10.0f, 472.0f, -1.0f, 140.0f, "", &nx, &ny);
  BTN_subwin(0.0f, 13, 10.0f, 622.0f, -1.0f, -1.0f, stl.text[400], &nx, &ny);
}

void information_strip() {
  const float wrap = mnw.win_dx - 100.0f;
  OGL_string(INFO_COLOUR, 30.0f, 125.0f, stl.text[143], wrap, FONT_PROP);
  OGL_string(INFO_COLOUR, 30.0f, 115.0f, stl.text[144], wrap, FONT_PROP);
  OGL_string(INFO_COLOUR, 30.0f, 95.0f, stl.text[126], wrap, FONT_PROP);
  OGL_string(INFO_COLOUR, 150.0f, 125.0f, ogl_vendor, wrap, FONT_PROP);
  OGL_string(INFO_COLOUR, 150.0f, 115.0f, ogl_renderer, wrap, FONT_PROP);
  OGL_string(INFO_COLOUR, 350.0f, 115.0f, ogl_version, wrap, FONT_PROP);
  const std::string line = util_format_one_float(stl.text[145], (float)tman.tot_vram() / 1000000.0f);
  OGL_string(INFO_COLOUR, 30.0f, 55.0f, line, 9999.0f, FONT_PROP);
}

}  // namespace

float util_lod_bias(int detail) {
  // Choices 0 to 4 give 5, 3, 1, 0.6 and 0.2: the two rules meet at 1.
  const float r = (float)detail;
  float       b = 1.0f;
  if (detail <= 2) b = fltlim(5.0f - 2.0f * r, 1.0f, 5.0f);
  if (detail >= 2) b = fltlim(0.2f - 0.4f * (r - 4.0f), 0.2f, 1.0f);
  return b;
}

std::string util_format_one_float(const std::string& format, float value) {
  // A language file's text is a format only when it holds one floating
  // conversion and no other '%': anything else would read arguments that
  // were never passed.
  int    conversions = 0;
  bool   ok          = true;
  size_t i           = 0;
  while (ok && (i = format.find('%', i)) != std::string::npos) {
    size_t j = i + 1;
    while (j < format.size() && std::strchr("-+ #0", format[j]) && format[j]) ++j;
    int width = 0;
    while (j < format.size() && std::isdigit((unsigned char)format[j])) ++j, ++width;
    if (j < format.size() && format[j] == '.') {
      ++j;
      while (j < format.size() && std::isdigit((unsigned char)format[j])) ++j, ++width;
    }
    ok = width <= 4 && j < format.size() && std::strchr("fFeEgGaA", format[j]) && format[j];
    ++conversions;
    i = j + 1;
  }
  char number[64];
  if (ok && conversions == 1) {
    char text[600];
    if (format.size() < 500) {
      std::snprintf(text, sizeof text, format.c_str(), (double)value);
      return text;
    }
  }
  std::snprintf(number, sizeof number, "%.1f", (double)value);
  return format + " " + number;
}

void manage_ren() {
  BTN_fillwin(1, 19);
  panels();

  // Resolution, for the next start.
  BTN_int_range(110.0f, 645.0f, &mnw.x_res_req, 4, 1024.0f, 9999.0f, stl.text[121]);
  BTN_int_range(180.0f, 645.0f, &mnw.y_res_req, 4, 768.0f, 9999.0f, stl.text[122]);
  BTN_textlist(140.0f, 692.0f, &mnw.tex_res, stl.text[118], stl.text[119]);
  BTN_bool(580.0f, 692.0f, &mnw.set_res_req, stl.text[120], 0);
  if (mnw.set_res_req) {
    int depth = mnw.col_res_req == DEPTH_32 ? 1 : 0;
    BTN_textlist(320.0f, 645.0f, &depth, stl.text[123], stl.text[214]);
    mnw.col_res_req = depth == 1 ? DEPTH_32 : DEPTH_16;
  }

  // The language: any click, on the current one too, loads it afresh.
  for (int l = 0; l < LANGS; ++l)
    if (BTN_is_int(750.0f, 597.0f - 20.0f * (float)l, &mnw.lang, l, LANG_ITEMS[l])) MACIBM_setupforlang(1);

  // Scenery densities.
  int forest = intround(stg.forest_ratio * 5.0f);
  BTN_textlist(120.0f, 585.0f, &forest, FOREST_CHOICES, stl.text[401]);
  stg.forest_ratio = (float)forest / 5.0f;
  BTN_textlist(120.0f, 555.0f, &stg.draw_reso_04, DETAIL_CHOICES, stl.text[18]);
  stg.LOD_bias_rat = util_lod_bias(stg.draw_reso_04);
  BTN_textlist(120.0f, 525.0f, &stg.draw_objs_06, OBJECT_CHOICES, stl.text[129]);
  BTN_textlist(120.0f, 495.0f, &stg.draw_vecs_03, ROAD_CHOICES, stl.text[627]);
  const Switch switches[] = {
      {300, 590, 20, &stg.flat_airports}, {450, 590, 131, &stg.draw_boats}, {600, 590, 127, &stg.draw_texlites},
      {300, 550, 134, &stg.draw_planet},  {450, 550, 132, &stg.draw_misc},  {600, 550, 540, &ren.draw_shadows},
      {300, 510, 50, &stg.ani_filter},    {450, 510, 130, &stg.draw_fires}, {600, 510, 128, &stg.draw_gload},
  };
  for (const Switch& s : switches) BTN_bool(s.x, s.y, s.value, stl.text[s.text], 0);

  // Clouds, aircraft, video memory.
  BTN_flt_range(130.0f, 415.0f, &ren.sel_cld_num_rat, 3, 2, 0.01f, 9.99f, stl.text[541]);
  BTN_flt_range(130.0f, 365.0f, &ren.sel_cld_rad_rat, 3, 2, 0.01f, 9.99f, stl.text[542]);
  // Every click tells the plug-ins, also one the clamp undoes.
  if (BTN_int_range(400.0f, 390.0f, &stg.num_acf, 2, 1.0f, 10.0f, stl.text[124]))
    TolvPEventHook(PLUGIN_EVENT_AIRCRAFT_COUNT, mnw.real_time, 0.0f, 0, 0);
  BTN_bool(630.0f, 415.0f, &stg.store_geo_in_VRAM,
           "|store the terrain geometry right on the video card { This might be faster, but you better have a lot of "
           "VRAM! If in doubt, just try flying with this option set either way and see which option runs smoothest "
           "on your machine!",
           0);
  BTN_bool(630.0f, 365.0f, &stg.output_ren_specs,
           "|output rendering tech-specs { This is not needed to fly, but will give a lot of tech info about the "
           "rendering engine!",
           0);

  // The view.
  BTN_flt_range(110.0f, 280.0f, &ren.FOV, 4, 1, 15.0f, 160.0f, stl.text[137]);
  float fps = 1.0f / mnw.prd_max;
  BTN_flt_range(110.0f, 230.0f, &fps, 4, 1, 12.5f, 999.9f, stl.text[138]);
  mnw.prd_max = 1.0f / fps;
  BTN_flt_range(370.0f, 280.0f, &ren.off_lat_deg, 4, 1, -180.0f, 180.0f, stl.text[139]);
  BTN_flt_range(370.0f, 230.0f, &ren.off_vrt_deg, 4, 1, -180.0f, 180.0f, stl.text[141]);
  BTN_flt_range(370.0f, 180.0f, &ren.off_phi_deg, 4, 1, -180.0f, 180.0f, stl.text[583]);
  BTN_flt_range(430.0f, 280.0f, &ren.off_lat_rat, 3, 2, -9.9f, 9.9f, stl.text[140]);
  BTN_flt_range(430.0f, 230.0f, &ren.off_vrt_rat, 3, 2, -9.9f, 9.9f, stl.text[142]);
  BTN_bool(700.0f, 280.0f, &ren.vert1, stl.text[537], 0);
  BTN_bool(700.0f, 230.0f, &ren.vert2, stl.text[538], 0);

  information_strip();
}

void manage_snd() {
  BTN_fillwin(1, 19);
  float nx, ny;
  BTN_subwin(0.0f, 15, 10.0f, 10.0f, -1.0f, 140.0f, "", &nx, &ny);
  BTN_bool(26.0f, 265.0f, &mnw.sound_on, stl.text[191], 0);
  BTN_bool(46.0f, 245.0f, &mnw.headset_on, stl.text[192], 0);
  BTN_bool(26.0f, 225.0f, &stg.warn_bb, stl.text[193], 0);
  BTN_bool(26.0f, 205.0f, &mnw.radio_chatter_on, stl.text[194], 0);
  BTN_bool(26.0f, 185.0f, &mnw.voice_on, stl.text[195], 0);
  BTN_bool(26.0f, 165.0f, &stg.text_out, stl.text[196], 0);
  BTN_horz_slider(320.0f, 243.0f, 160.0f, 45, 0.01f, 1.0f, &mnw.vol_rat, 1, stl.text[628], "");
  if (mnw.voice_avail) {
    OGL_string(INFO_COLOUR, 20.0f, 130.0f, stl.text[284], 515.0f, FONT_PROP);
  } else {
    OGL_string(INFO_COLOUR, 20.0f, 130.0f, stl.text[285], 515.0f, FONT_PROP);
    OGL_string(INFO_COLOUR, 20.0f, 110.0f, stl.text[287], 515.0f, FONT_PROP);
  }
}
