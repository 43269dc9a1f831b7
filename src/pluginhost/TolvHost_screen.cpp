// TolvHost_screen.cpp -- host callbacks of the plug-in manager's table,
// slots 0 to 12: the window's size, the pointer, a compact switch of the
// OpenGL state, texture binding and numbers, the local drawing frame, the
// translucent dark box, text and numbers in the plug-in fonts with their
// metrics, and the elapsed time.
// Runs: main thread, inside the manager's calls (drawing ones with the GL
// context current, from a plug-in's draw callback).
// Reads: mnw, env, con, ren, gPropFontsSDK. Writes: col_rgb[91] (the
// plug-in text colour), GL state, tman's bind cache.

#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "legacy_panel/OLD_prims.h"
#include "pluginhost/TolvCallbacks.h"
#include "pluginhost/TolvDataRefs.h"
#include "pluginhost/TolvPluginSeams.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// Public texture id -> texture number: the interface image (slot 329), the
// user's aircraft paint and its lit paint (362, 363: tex_p_en's slots of
// aircraft 0, sheet "_paint").
constexpr int32_t tolv_Textures[] = {329, 362, 363};
constexpr int     kTextureIds     = 3;
static_assert(std::size(tolv_Textures) == kTextureIds);

struct TolvFontInfo {
  int32_t width, height, digitsOnly;
};
constexpr int kFontIds = 18;
// Metrics reported for font ids 0-17; ids 0-4 are the interface fonts, 5-17
// the legacy bitmap fonts (digit-only ones flagged).
constexpr TolvFontInfo tolv_FontProperties[kFontIds] = {
    {6, 10, 0}, {7, 10, 0}, {6, 10, 0}, {6, 10, 0}, {10, 10, 0}, {6, 11, 0}, {6, 11, 0}, {6, 11, 0}, {6, 11, 1},
    {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {6, 11, 1},  {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {14, 11, 0}};
// The font code the drawing calls take, and the one taken instead while
// proportional plug-in text is on (gPropFontsSDK).
constexpr int32_t tolv_Charsets[kFontIds] = {101, 101, 101, 101, 102, 109, 110, 111, 112,
                                             113, 114, 112, 113, 114, 115, 116, 117, 103};
constexpr int32_t tolv_CharsetsProportional[kFontIds] = {100, 100, 100, 100, 100, 109, 110, 111, 112,
                                                         113, 114, 112, 113, 114, 115, 116, 117, 103};
static_assert(std::size(tolv_FontProperties) == kFontIds && std::size(tolv_Charsets) == kFontIds &&
              std::size(tolv_CharsetsProportional) == kFontIds);
// The palette entry plug-in text draws in.
constexpr int kPluginTextColour = 91;
// A wrap width this large switches wrapping off in both drawers.
constexpr int32_t kNoWrap = 10000;
// Ids 0-4 draw with the interface text, 5-17 with the legacy fonts.
constexpr int kFirstLegacyFont = 5;
// The number the plug-in texture numbers are handed out downward from.
constexpr int32_t kTopTextureNumber = 2147483647;

bool FontIdValid(int32_t id) { return id >= 0 && id < kFontIds; }

// Sets the plug-in text colour and returns the font code of 'fontId'.
int TextColourAndCode(const float* rgb, int32_t fontId) {
  if (rgb) {
    col_rgb[kPluginTextColour][0] = rgb[0];
    col_rgb[kPluginTextColour][1] = rgb[1];
    col_rgb[kPluginTextColour][2] = rgb[2];
  }
  return gPropFontsSDK ? tolv_CharsetsProportional[fontId] : tolv_Charsets[fontId];
}

}  // namespace

void TolvGetScreenSize(int32_t* width, int32_t* height) {
  if (width) *width = static_cast<int32_t>(mnw.win_dx);
  if (height) *height = static_cast<int32_t>(mnw.win_dy);
}

void TolvGetMouseLocation(int32_t* x, int32_t* y, int32_t noClamp) {
  if (x) *x = static_cast<int32_t>(mnw.mx);
  if (!y) return;
  const float strip = mnw.extra_ty + 750.0f;
  *y = static_cast<int32_t>(noClamp == 0 && mnw.my > strip ? strip : mnw.my);
}

void TolvSetGraphicsState(int32_t fog, int32_t textureUnits, int32_t lighting, int32_t alphaTesting,
                          int32_t alphaBlending, int32_t depthTesting, int32_t depthWriting) {
  OGL_setstate(fog ? 0 : 1, textureUnits, lighting ? 2 : 3, 4 + (alphaBlending ? 1 : 0) + 2 * (alphaTesting ? 1 : 0),
               depthTesting ? 8 : 9, depthWriting ? 10 : 11);
}

void TolvBindTexture2d(int32_t textureNumber, int32_t textureUnit) {
  const bool switch_unit = textureNumber > 0 && glActiveTextureARB;
  if (switch_unit) glActiveTextureARB(GL_TEXTURE0_ARB + textureUnit);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureNumber));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  tman.reset_bind();
  if (switch_unit) glActiveTextureARB(GL_TEXTURE0_ARB);
}

void TolvGenerateTextureIDs(int32_t* numbers, int32_t count) {
  if (!numbers) return;
  int32_t candidate = kTopTextureNumber;
  for (int32_t i = 0; i < count; i++) {
    while (candidate > 0 && glIsTexture(static_cast<GLuint>(candidate))) candidate--;
    numbers[i] = candidate;
    if (candidate > 0) candidate--;
  }
}

int32_t TolvGetTexture(int32_t id) { return id >= 0 && id < kTextureIds ? tolv_Textures[id] : 0; }

void TolvWorldToLocal(double lat, double lon, double alt, double* x, double* y, double* z) {
  double dx = 0.0, dy = 0.0, dz = 0.0;
  xdob_xyz_with_latlonel(&dx, &dy, &dz, lat, lon, alt);
  if (x) *x = dx;
  if (y) *y = dy;
  if (z) *z = dz;
}

void TolvLocalToWorld(double x, double y, double z, double* lat, double* lon, double* alt) {
  double la = 0.0, lo = 0.0, el = 0.0;
  xdob_latlonel_with_xyz(&la, &lo, &el, x, y, z);
  if (lat) *lat = la;
  if (lon) *lon = lo;
  if (alt) *alt = el;
}

void TolvDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  OGL_grayrect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right),
               static_cast<float>(top), 0.5f);
}

void TolvDrawString(float* rgb, int32_t x, int32_t y, const char* text, int32_t* wrapWidth, int32_t fontId) {
  if (!FontIdValid(fontId) || !text) return;
  const int   code = TextColourAndCode(rgb, fontId);
  const float wrap = static_cast<float>(wrapWidth ? *wrapWidth : kNoWrap);
  if (auto record = TolvP_seam_text_recorder())
    return record({fontId >= kFirstLegacyFont, code, static_cast<float>(x), static_cast<float>(y), wrap});
  if (fontId >= kFirstLegacyFont)
    OLD_OGL_string(kPluginTextColour, static_cast<float>(x), static_cast<float>(y), text, wrap, code);
  else
    OGL_string(kPluginTextColour, static_cast<float>(x), static_cast<float>(y), text, wrap, code);
}

void TolvDrawNumber(float* rgb, int32_t x, int32_t y, double value, int32_t digits, int32_t decimals,
                    int32_t showSign, int32_t fontId) {
  if (!FontIdValid(fontId)) return;
  const int code = TextColourAndCode(rgb, fontId);
  if (auto record = TolvP_seam_text_recorder())
    return record({fontId >= kFirstLegacyFont, code, static_cast<float>(x), static_cast<float>(y), 0.0f});
  if (fontId >= kFirstLegacyFont)
    OLD_OGL_number(kPluginTextColour, static_cast<float>(x), static_cast<float>(y), static_cast<float>(value), digits,
                   decimals, showSign, code);
  else
    OGL_number(kPluginTextColour, static_cast<float>(x), static_cast<float>(y), static_cast<float>(value), digits,
               decimals, code);
}

void TolvGetFontDimensions(int32_t fontId, int32_t* width, int32_t* height, int32_t* digitsOnly) {
  const TolvFontInfo info = FontIdValid(fontId) ? tolv_FontProperties[fontId] : TolvFontInfo{0, 0, 0};
  if (width) *width = info.width;
  if (height) *height = info.height;
  if (digitsOnly) *digitsOnly = info.digitsOnly;
}

float TolvGetElapsedTime() { return mnw.real_time; }
