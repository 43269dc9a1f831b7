// VREKGraphics.h -- drawing state, textures, coordinates and text: each
// call passes the plug-in's arguments unchanged to the simulator and
// returns its answer (the screen size and the mouse are in VREKDisplay.h).
// Runs: main thread, once the simulator has started the manager; draw
// only inside a draw callback or a window's drawing.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sets the simulator's drawing state: fog, the number of texture units in
// use, lighting, alpha testing, alpha blending, depth testing, depth writing.
VREK_API void    VREKSetGraphicsState(int32_t fog, int32_t numberTexUnits, int32_t lighting,
                                      int32_t alphaTesting, int32_t alphaBlending, int32_t depthTesting,
                                      int32_t depthWriting);
VREK_API void    VREKBindTexture2d(int32_t textureNum, int32_t textureUnit);
// Texture numbers no texture of the simulator uses.
VREK_API void    VREKGenerateTextureNumbers(int32_t* outTextureIDs, int32_t count);
// The texture number of one of the simulator's own textures.
VREK_API int32_t VREKGetTexture(int32_t textureID);
// Latitude, longitude (degrees) and elevation (metres above sea level) to
// the local frame (metres), and back.
VREK_API void    VREKWorldToLocal(double latitude, double longitude, double altitude, double* outX,
                                  double* outY, double* outZ);
VREK_API void    VREKLocalToWorld(double x, double y, double z, double* outLatitude, double* outLongitude,
                                  double* outAltitude);
VREK_API void    VREKDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Colour is three floats 0 to 1; a word-wrap width of null draws one line.
VREK_API void    VREKDrawString(float* colorRGB, int32_t xOffset, int32_t yOffset, const char* text,
                                int32_t* wordWrapWidth, int32_t fontID);
VREK_API void    VREKDrawNumber(float* colorRGB, int32_t xOffset, int32_t yOffset, double value, int32_t digits,
                                int32_t decimals, int32_t showSign, int32_t fontID);
// Each output may be null.
VREK_API void    VREKGetFontDimensions(int32_t fontID, int32_t* outCharWidth, int32_t* outCharHeight,
                                       int32_t* outDigitsOnly);

#ifdef __cplusplus
}
#endif
