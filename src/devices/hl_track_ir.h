// hl_track_ir.h -- the head tracker's client library: its records, result
// codes and entry points, the signature texts it must return, and the
// tracker's state. The per-frame call and the close are declared in
// HL_HARDWARE.h (track_ir_per_frame, track_ir_close).
// Runs: main thread only.
//
// The library "NPClient.dll" is looked for in the folder of the entry
// "NPClient Location" of the devices' settings file ("Kavrel 8
// Devices.txt"); without one, by its bare name along the library search
// path. It is opened once, the first time mouse look asks for a frame, and
// never closed. Every failure is silent: the caller then steers the view
// with the mouse.
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes of every entry point (tagNPResult). Only NP_OK counts as
// success; the tracker itself gives only NP_OK and NP_ERR_DLL_NOT_FOUND.
enum : int32_t {
  NP_OK                     = 0,
  NP_ERR_DEVICE_NOT_PRESENT = 1,
  NP_ERR_UNSUPPORTED_OS     = 2,
  NP_ERR_INVALID_ARG        = 3,
  NP_ERR_DLL_NOT_FOUND      = 4,
  NP_ERR_NO_DATA            = 5,
  NP_ERR_INTERNAL_DATA      = 6,
};
using tagNPResult = int32_t;

// The two texts the library fills in on request, each in a field of 200
// characters.
constexpr int NP_SIGNATURE_CHARS = 200;
struct tagTrackIRSignature {
  char DllSignature[NP_SIGNATURE_CHARS];  // the library's own text, terminated
  char AppSignature[NP_SIGNATURE_CHARS];  // the application's text, terminated
};
static_assert(sizeof(tagTrackIRSignature) == 400, "tagTrackIRSignature");
static_assert(offsetof(tagTrackIRSignature, AppSignature) == 200, "AppSignature");

// One frame of head data, little-endian, filled by the library per request.
// Only the status, the pitch and the yaw are used.
struct tagTrackIRData {
  uint16_t wNPStatus;         // 0: the frame may be used; any other value drops it
  uint16_t wPFrameSignature;  // not used
  uint32_t dwNPIOData;        // not used
  float    fNPRoll;           // not used
  float    fNPPitch;          // head pitch, raw units: 16383 stand for 90 degrees
  float    fNPYaw;            // head yaw, raw units: 16383 stand for 180 degrees
  float    fNPX, fNPY, fNPZ;  // not used, nor are the rest
  float    fNPRawX, fNPRawY, fNPRawZ;
  float    fNPDeltaX, fNPDeltaY, fNPDeltaZ;
  float    fNPSmoothX, fNPSmoothY, fNPSmoothZ;
};
static_assert(sizeof(tagTrackIRData) == 68, "tagTrackIRData");
static_assert(offsetof(tagTrackIRData, wPFrameSignature) == 2, "wPFrameSignature");
static_assert(offsetof(tagTrackIRData, dwNPIOData) == 4, "dwNPIOData");
static_assert(offsetof(tagTrackIRData, fNPRoll) == 8, "fNPRoll");
static_assert(offsetof(tagTrackIRData, fNPPitch) == 12, "fNPPitch");
static_assert(offsetof(tagTrackIRData, fNPYaw) == 16, "fNPYaw");
static_assert(offsetof(tagTrackIRData, fNPX) == 20, "fNPX");
static_assert(offsetof(tagTrackIRData, fNPRawX) == 32, "fNPRawX");
static_assert(offsetof(tagTrackIRData, fNPDeltaX) == 44, "fNPDeltaX");
static_assert(offsetof(tagTrackIRData, fNPSmoothX) == 56, "fNPSmoothX");
static_assert(offsetof(tagTrackIRData, fNPSmoothZ) == 64, "fNPSmoothZ");

// The texts a genuine library returns (106 and 98 characters); they serve
// for nothing but the comparison.
constexpr char NP_EXPECTED_DLL_SIGNATURE[] =
    "Kavrel head tracker client library signed for the flight simulator: version 1, frames of sixty-eight bytes";
constexpr char NP_EXPECTED_APP_SIGNATURE[] =
    "Tolvik flight simulator: program profile 7701, head yaw and pitch turn the cockpit view in degrees";
static_assert(sizeof(NP_EXPECTED_DLL_SIGNATURE) == 107, "106 characters and the terminator");
static_assert(sizeof(NP_EXPECTED_APP_SIGNATURE) == 99, "98 characters and the terminator");

// The library's file name, its settings entry, and the values the start
// passes it.
constexpr char     NP_LIBRARY_NAME[]      = "NPClient.dll";
constexpr char     NP_SETTING_NAME[]      = "NPClient Location";
constexpr int      NP_PATH_CHARS          = 520;  // the folder and the library path, terminator included
constexpr int      NP_FOLDER_MAX_CHARS    = NP_PATH_CHARS - 1 - 1 - (int)sizeof(NP_LIBRARY_NAME) + 1;  // 506
constexpr uint16_t NP_REQUEST_FLAGS       = 119;   // bits 0, 1, 2, 4, 5 and 6
constexpr uint16_t NP_PROGRAM_PROFILE_ID  = 7701;
static_assert(NP_FOLDER_MAX_CHARS == 506, "folder, separator, file name and terminator in 520");

// The entry points, all returning a tagNPResult. The window is the
// system's id of the main window (SYS_window_system_id).
using PF_NP_GETSIGNATURE            = tagNPResult (*)(tagTrackIRSignature*);
using PF_NP_REGISTERWINDOWHANDLE    = tagNPResult (*)(uint64_t window);
using PF_NP_UNREGISTERWINDOWHANDLE  = tagNPResult (*)();
using PF_NP_REGISTERPROGRAMPROFILEID = tagNPResult (*)(uint16_t profile);
using PF_NP_QUERYVERSION            = tagNPResult (*)(uint16_t* version);
using PF_NP_REQUESTDATA             = tagNPResult (*)(uint16_t flags);
using PF_NP_GETDATA                 = tagNPResult (*)(tagTrackIRData*);
using PF_NP_STARTCURSOR             = tagNPResult (*)();
using PF_NP_STOPCURSOR              = tagNPResult (*)();
using PF_NP_RECENTER                = tagNPResult (*)();
using PF_NP_STARTDATATRANSMISSION   = tagNPResult (*)();
using PF_NP_STOPDATATRANSMISSION    = tagNPResult (*)();

// The binding table: null until bound; a null entry is skipped (and where
// its result matters counts as NP_ERR_DLL_NOT_FOUND). Whole-run lifetime.
extern void*                          ghNPClientDLL;
extern PF_NP_GETSIGNATURE             gpfNP_GetSignature;
extern PF_NP_REGISTERWINDOWHANDLE     gpfNP_RegisterWindowHandle;
extern PF_NP_UNREGISTERWINDOWHANDLE   gpfNP_UnregisterWindowHandle;
extern PF_NP_REGISTERPROGRAMPROFILEID gpfNP_RegisterProgramProfileID;
extern PF_NP_QUERYVERSION             gpfNP_QueryVersion;
extern PF_NP_REQUESTDATA              gpfNP_RequestData;
extern PF_NP_GETDATA                  gpfNP_GetData;
extern PF_NP_STARTCURSOR              gpfNP_StartCursor;
extern PF_NP_STOPCURSOR               gpfNP_StopCursor;
extern PF_NP_RECENTER                 gpfNP_ReCenter;
extern PF_NP_STARTDATATRANSMISSION    gpfNP_StartDataTransmission;
extern PF_NP_STOPDATATRANSMISSION     gpfNP_StopDataTransmission;

// 1 once the one start was attempted; 1 when it succeeded.
extern int32_t init_tried;
extern int32_t init_ok;

// Loads the library from the folder ("" for the bare name), checks its
// signature and binds its entries. NP_OK, or NP_ERR_DLL_NOT_FOUND on any
// failure (a null folder, one over NP_FOLDER_MAX_CHARS characters included).
// Before the signature matched only NP_GetSignature is bound.
tagNPResult NPClient_Init(const char* folder);
// The library's path for a folder: the folder, '/' when it is not empty
// (also after a separator it ends in) and NP_LIBRARY_NAME. False for a null
// folder or one over NP_FOLDER_MAX_CHARS characters.
bool NP_library_path(const char* folder, char (&path)[NP_PATH_CHARS]);
// Finds the folder, loads the library and starts the tracking: register
// the window, query the version, request data (NP_REQUEST_FLAGS), register
// the profile (NP_PROGRAM_PROFILE_ID), stop the cursor, start the
// transmission. 1 when it runs; a failed step undoes nothing before it.
int track_ir_init_once();

// True when the field holds exactly 'expected' and its terminator within
// its 200 characters; an unterminated field never matches.
bool NP_signature_field_matches(const char (&field)[NP_SIGNATURE_CHARS], const char* expected);
// True when both texts of a returned signature are the expected ones.
bool NP_signature_matches(const tagTrackIRSignature& sig);
// One frame turned into look offsets (degrees): 1 with both written when
// the status is 0 and yaw and pitch are finite, else 0 with both untouched.
int NP_frame_offsets(const tagTrackIRData& data, float* psi, float* the);

// Tests: back to the start of a run (nothing bound, nothing tried; the
// library, if any was loaded, stays loaded).
void track_ir_test_reset();
