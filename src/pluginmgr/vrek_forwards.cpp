// vrek_forwards.cpp -- the exports that only pass a plug-in's call on to
// one host callback: drawing state, textures, coordinates, text, the
// navigation database and the flight plan. Arguments go through unchanged
// and in order, and the callback's answer comes back unchanged; the current
// plug-in stays what it was, so the host's code sees the caller's id.
// Runs: main thread, inside plug-in calls; before the simulator starts the
// manager (no hooks table) each does nothing and answers 0.

#include "vrek_internal.h"

namespace {

// The hooks table's member 'slot' when the host filled it, else null.
template <class Slot>
Slot Hook(Slot VREKHooks::*slot) {
  // The table is tested before the member pointer is applied, because gHooks stays null until
  // VREKInitializePlugins. It is read afresh on each call, so no slot is cached here. A slot the
  // host left empty also comes back as null, which gives the macros below one test for both cases.
  return gHooks ? gHooks->*slot : nullptr;
}

}  // namespace

// The semicolon comes from the place of use. With no hook the arguments are not even evaluated,
// and whatever the caller's out pointers point to keeps its old contents. Slot is deduced from the
// member, so the compiler checks the arguments against that callback's own type.
#define VREK_FORWARD_VOID(slot, ...) \
  if (auto f = Hook(&VREKHooks::slot)) f(__VA_ARGS__)
// This expands to two statements, so it has to be the end of a function body: under an unbraced
// if, the return 0 would run regardless of the condition. VREK_FORWARD(VREKGetTexture_f,
// textureID) becomes a test of the slot that returns f(textureID), followed by return 0. With
// nothing after the slot name the call is simply f().
#define VREK_FORWARD(slot, ...) \
  if (auto f = Hook(&VREKHooks::slot)) return f(__VA_ARGS__); \
  return 0

extern "C" {

// ---------------------------------------------------------------------------
// Graphics, textures, coordinates, text
// ---------------------------------------------------------------------------

VREK_API void VREKSetGraphicsState(int32_t fog, int32_t numberTexUnits, int32_t lighting, int32_t alphaTesting,
                                   int32_t alphaBlending, int32_t depthTesting, int32_t depthWriting) {
  // All seven values are int32_t, so two of them swapped would still compile; the order has to be
  // kept by hand.
  VREK_FORWARD_VOID(VREKSetGraphicsState_f, fog, numberTexUnits, lighting, alphaTesting, alphaBlending,
                    depthTesting, depthWriting);
}

VREK_API void VREKBindTexture2d(int32_t textureNum, int32_t textureUnit) {
  VREK_FORWARD_VOID(VREKBindTexture2d_f, textureNum, textureUnit);
}

VREK_API void VREKGenerateTextureNumbers(int32_t* outTextureIDs, int32_t count) {
  // The slot's name differs from the export's here: Numbers outside, IDs in the hooks table. The
  // array must have room for what the host writes for count, since nothing is checked on the way.
  VREK_FORWARD_VOID(VREKGenerateTextureIDs_f, outTextureIDs, count);
}

VREK_API int32_t VREKGetTexture(int32_t textureID) { VREK_FORWARD(VREKGetTexture_f, textureID); }

VREK_API void VREKWorldToLocal(double latitude, double longitude, double altitude, double* outX, double* outY,
                               double* outZ) {
  // Without a hook the three results are left unwritten, not zeroed, so a caller that needs
  // defined values sets them beforehand.
  VREK_FORWARD_VOID(VREKWorldToLocal_f, latitude, longitude, altitude, outX, outY, outZ);
}

VREK_API void VREKLocalToWorld(double x, double y, double z, double* outLatitude, double* outLongitude,
                               double* outAltitude) {
  VREK_FORWARD_VOID(VREKLocalToWorld_f, x, y, z, outLatitude, outLongitude, outAltitude);
}

VREK_API void VREKDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  VREK_FORWARD_VOID(VREKDrawTranslucentDarkBox_f, left, top, right, bottom);
}

VREK_API void VREKDrawString(float* colorRGB, int32_t xOffset, int32_t yOffset, const char* text,
                             int32_t* wordWrapWidth, int32_t fontID) {
  // Both text and wordWrapWidth travel as bare pointers, neither read nor tested for null here.
  VREK_FORWARD_VOID(VREKDrawString_f, colorRGB, xOffset, yOffset, text, wordWrapWidth, fontID);
}

VREK_API void VREKDrawNumber(float* colorRGB, int32_t xOffset, int32_t yOffset, double value, int32_t digits,
                             int32_t decimals, int32_t showSign, int32_t fontID) {
  VREK_FORWARD_VOID(VREKDrawNumber_f, colorRGB, xOffset, yOffset, value, digits, decimals, showSign, fontID);
}

VREK_API void VREKGetFontDimensions(int32_t fontID, int32_t* outCharWidth, int32_t* outCharHeight,
                                    int32_t* outDigitsOnly) {
  VREK_FORWARD_VOID(VREKGetFontDimensions_f, fontID, outCharWidth, outCharHeight, outDigitsOnly);
}

// ---------------------------------------------------------------------------
// Navigation database and flight plan
// ---------------------------------------------------------------------------

VREK_API VREKNavRef VREKGetFirstNavAid(void) { VREK_FORWARD(VREKGetFirstNavAid_f); }
// A walk feeds each answer back in as navAid. The reference is not checked here, and a 0 may be
// the host's own answer or mean that the slot is empty.
VREK_API VREKNavRef VREKGetNextNavAid(VREKNavRef navAid) { VREK_FORWARD(VREKGetNextNavAid_f, navAid); }
VREK_API VREKNavRef VREKFindFirstNavAidOfType(int32_t type) { VREK_FORWARD(VREKFindFirstNavAidOfType_f, type); }
VREK_API VREKNavRef VREKFindLastNavAidOfType(int32_t type) { VREK_FORWARD(VREKFindLastNavAidOfType_f, type); }

VREK_API VREKNavRef VREKFindNavAid(const char* nameFragment, const char* idFragment, float* latitude,
                                   float* longitude, int32_t* frequency, int32_t type) {
  VREK_FORWARD(VREKFindNavAid_f, nameFragment, idFragment, latitude, longitude, frequency, type);
}

VREK_API void VREKGetNavAidInfo(VREKNavRef navAid, int32_t* outType, float* outLatitude, float* outLongitude,
                                float* outHeight, int32_t* outFrequency, float* outHeading, char* outID,
                                char* outName, char* outReg) {
  // No sizes accompany outID, outName and outReg, so the caller must supply buffers large enough
  // for whatever the host writes.
  VREK_FORWARD_VOID(VREKGetNavAidInfo_f, navAid, outType, outLatitude, outLongitude, outHeight, outFrequency,
                    outHeading, outID, outName, outReg);
}

// Without a hook the count is 0, so a loop over index < count runs no pass.
VREK_API int32_t VREKCountFMSEntries(void) { VREK_FORWARD(VREKCountFMSEntries_f); }
VREK_API int32_t VREKGetDisplayedFMSEntry(void) { VREK_FORWARD(VREKGetDisplayedFMSEntry_f); }
VREK_API int32_t VREKGetDestinationFMSEntry(void) { VREK_FORWARD(VREKGetDestinationFMSEntry_f); }
VREK_API void    VREKSetDisplayedFMSEntry(int32_t index) { VREK_FORWARD_VOID(VREKSetDisplayedFMSEntry_f, index); }
VREK_API void VREKSetDestinationFMSEntry(int32_t index) { VREK_FORWARD_VOID(VREKSetDestinationFMSEntry_f, index); }

VREK_API void VREKGetFMSEntryInfo(int32_t index, int32_t* outType, char* outID, VREKNavRef* outRef,
                                  int32_t* outAltitude, float* outLat, float* outLon) {
  // The order differs from VREKGetNavAidInfo: outID comes before the reference and the altitude.
  VREK_FORWARD_VOID(VREKGetFMSEntryInfo_f, index, outType, outID, outRef, outAltitude, outLat, outLon);
}

VREK_API void VREKSetFMSEntryInfo(int32_t index, VREKNavRef navAid, int32_t altitude) {
  VREK_FORWARD_VOID(VREKSetFMSEntryInfo_f, index, navAid, altitude);
}

VREK_API void VREKSetFMSEntryLatLon(int32_t index, float lat, float lon, int32_t altitude) {
  // Here lat and lon take the place of the navAid reference that VREKSetFMSEntryInfo passes; index
  // is not range-checked in either.
  VREK_FORWARD_VOID(VREKSetFMSEntryLatLon_f, index, lat, lon, altitude);
}

VREK_API void    VREKClearFMSEntry(int32_t index) { VREK_FORWARD_VOID(VREKClearFMSEntry_f, index); }
VREK_API int32_t VREKGetGPSDestinationType(void) { VREK_FORWARD(VREKGetGPSDestinationType_f); }
VREK_API VREKNavRef VREKGetGPSDestination(void) { VREK_FORWARD(VREKGetGPSDestination_f); }

}  // extern "C"
