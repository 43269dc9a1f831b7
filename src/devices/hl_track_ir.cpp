// hl_track_ir.cpp -- the head tracker: its client library found, proved by
// its signature, bound and driven; one frame a call while mouse look is on.
// Runs: main thread; track_ir_per_frame from the controller step (JOY_get),
// track_ir_close from close_hardware_out.
// Reads: mnw.window. Writes: the look offsets it is given.

#include "devices/hl_track_ir.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "platform/sys_library.h"
#include "platform/sys_window.h"

void*                          ghNPClientDLL                  = nullptr;
PF_NP_GETSIGNATURE             gpfNP_GetSignature             = nullptr;
PF_NP_REGISTERWINDOWHANDLE     gpfNP_RegisterWindowHandle     = nullptr;
PF_NP_UNREGISTERWINDOWHANDLE   gpfNP_UnregisterWindowHandle   = nullptr;
PF_NP_REGISTERPROGRAMPROFILEID gpfNP_RegisterProgramProfileID = nullptr;
PF_NP_QUERYVERSION             gpfNP_QueryVersion             = nullptr;
PF_NP_REQUESTDATA              gpfNP_RequestData              = nullptr;
PF_NP_GETDATA                  gpfNP_GetData                  = nullptr;
PF_NP_STARTCURSOR              gpfNP_StartCursor              = nullptr;
PF_NP_STOPCURSOR               gpfNP_StopCursor               = nullptr;
PF_NP_RECENTER                 gpfNP_ReCenter                 = nullptr;
PF_NP_STARTDATATRANSMISSION    gpfNP_StartDataTransmission    = nullptr;
PF_NP_STOPDATATRANSMISSION     gpfNP_StopDataTransmission     = nullptr;

int32_t init_tried = 0;
int32_t init_ok    = 0;

namespace {

template <class F>
void bind(const char* name, F* out) {
  *out = reinterpret_cast<F>(SYS_find_symbol(ghNPClientDLL, name));
}

// The folder text of the settings entry: the folder, "Error" when the
// settings file cannot be read, "" without an entry.
void find_folder(char (&folder)[NP_PATH_CHARS]) {
  memset(folder, 0, sizeof folder);
  std::string value;
  switch (SYS_device_setting(NP_SETTING_NAME, &value)) {
  case SYS_SETTING_FOUND:
    // A folder too long for the path is kept long enough for NPClient_Init
    // to refuse it, never past the text.
    strncpy(folder, value.c_str(), NP_PATH_CHARS - 1);
    break;
  case SYS_SETTING_UNREADABLE: strcpy(folder, "Error"); break;
  case SYS_SETTING_MISSING: break;
  }
}

}  // namespace

bool NP_signature_field_matches(const char (&field)[NP_SIGNATURE_CHARS], const char* expected) {
  // Within the field: a library that fills all 200 characters without a
  // terminator is no match, and nothing past the field is read.
  const size_t n = strnlen(expected, NP_SIGNATURE_CHARS);
  if (n >= (size_t)NP_SIGNATURE_CHARS) return false;
  return memcmp(field, expected, n) == 0 && field[n] == 0;
}

bool NP_signature_matches(const tagTrackIRSignature& sig) {
  return NP_signature_field_matches(sig.DllSignature, NP_EXPECTED_DLL_SIGNATURE) &&
         NP_signature_field_matches(sig.AppSignature, NP_EXPECTED_APP_SIGNATURE);
}

int NP_frame_offsets(const tagTrackIRData& data, float* psi, float* the) {
  if (data.wNPStatus != 0) return 0;
  // A frame whose angles are not numbers would carry NaN into the view:
  // dropped as a frame with a bad status is.
  if (!std::isfinite(data.fNPYaw) || !std::isfinite(data.fNPPitch)) return 0;
  // 16383 raw units stand for 180 degrees of heading but 90 of pitch; both
  // turn the other way. Negate, divide, multiply, in double precision.
  *psi = (float)(-(double)data.fNPYaw / 16383.0 * 180.0);
  *the = (float)(-(double)data.fNPPitch / 16383.0 * 90.0);
  return 1;
}

bool NP_library_path(const char* folder, char (&path)[NP_PATH_CHARS]) {
  if (!folder) return false;
  const size_t n = strnlen(folder, NP_PATH_CHARS);
  if (n > (size_t)NP_FOLDER_MAX_CHARS) return false;
  // The folder, a separator (also after one it already ends in), the name;
  // an empty folder leaves the bare name to the library search path.
  memcpy(path, folder, n);
  size_t k = n;
  if (n > 0) path[k++] = '/';
  memcpy(path + k, NP_LIBRARY_NAME, sizeof NP_LIBRARY_NAME);
  return true;
}

tagNPResult NPClient_Init(const char* folder) {
  char path[NP_PATH_CHARS];
  if (!NP_library_path(folder, path)) return NP_ERR_DLL_NOT_FOUND;
  ghNPClientDLL = SYS_load_library(path);
  if (!ghNPClientDLL) return NP_ERR_DLL_NOT_FOUND;
  bind("NP_GetSignature", &gpfNP_GetSignature);
  if (!gpfNP_GetSignature) return NP_ERR_DLL_NOT_FOUND;
  tagTrackIRSignature sig;
  memset(&sig, 0, sizeof sig);
  if (gpfNP_GetSignature(&sig) != NP_OK) return NP_ERR_DLL_NOT_FOUND;
  if (!NP_signature_matches(sig)) return NP_ERR_DLL_NOT_FOUND;

  bind("NP_RegisterWindowHandle", &gpfNP_RegisterWindowHandle);
  bind("NP_UnregisterWindowHandle", &gpfNP_UnregisterWindowHandle);
  bind("NP_RegisterProgramProfileID", &gpfNP_RegisterProgramProfileID);
  bind("NP_QueryVersion", &gpfNP_QueryVersion);
  bind("NP_RequestData", &gpfNP_RequestData);
  bind("NP_GetData", &gpfNP_GetData);
  bind("NP_StartCursor", &gpfNP_StartCursor);
  bind("NP_StopCursor", &gpfNP_StopCursor);
  bind("NP_ReCenter", &gpfNP_ReCenter);
  bind("NP_StartDataTransmission", &gpfNP_StartDataTransmission);
  bind("NP_StopDataTransmission", &gpfNP_StopDataTransmission);
  return NP_OK;
}

int track_ir_init_once() {
  char folder[NP_PATH_CHARS];
  find_folder(folder);
  if (NPClient_Init(folder) != NP_OK) return 0;
  if (!gpfNP_RegisterWindowHandle ||
      gpfNP_RegisterWindowHandle(SYS_window_system_id((HWND__*)mnw.window)) != NP_OK)
    return 0;
  uint16_t version = 0;
  if (gpfNP_QueryVersion) gpfNP_QueryVersion(&version);
  if (gpfNP_RequestData) gpfNP_RequestData(NP_REQUEST_FLAGS);
  // A failure here leaves the window registered.
  if (!gpfNP_RegisterProgramProfileID || gpfNP_RegisterProgramProfileID(NP_PROGRAM_PROFILE_ID) != NP_OK) return 0;
  if (gpfNP_StopCursor) gpfNP_StopCursor();
  if (gpfNP_StartDataTransmission) gpfNP_StartDataTransmission();
  return 1;
}

int track_ir_per_frame(float* psi, float* the) {
  // One start a run, in the first frame that asks.
  if (!init_tried) {
    init_tried = 1;
    init_ok    = track_ir_init_once();
  }
  if (!init_ok) return 0;
  if (!gpfNP_GetData) return 0;
  tagTrackIRData data;
  memset(&data, 0, sizeof data);
  if (gpfNP_GetData(&data) != NP_OK) return 0;
  return NP_frame_offsets(data, psi, the);
}

void track_ir_close() {
  if (gpfNP_StopDataTransmission) gpfNP_StopDataTransmission();
  if (gpfNP_UnregisterWindowHandle) gpfNP_UnregisterWindowHandle();
}

void track_ir_test_reset() {
  ghNPClientDLL                  = nullptr;
  gpfNP_GetSignature             = nullptr;
  gpfNP_RegisterWindowHandle     = nullptr;
  gpfNP_UnregisterWindowHandle   = nullptr;
  gpfNP_RegisterProgramProfileID = nullptr;
  gpfNP_QueryVersion             = nullptr;
  gpfNP_RequestData              = nullptr;
  gpfNP_GetData                  = nullptr;
  gpfNP_StartCursor              = nullptr;
  gpfNP_StopCursor               = nullptr;
  gpfNP_ReCenter                 = nullptr;
  gpfNP_StartDataTransmission    = nullptr;
  gpfNP_StopDataTransmission     = nullptr;
  init_tried                     = 0;
  init_ok                        = 0;
}
