// fake_npclient.cpp -- a head tracker client library for the tests, built
// as "NPClient.dll": the twelve entry points, with the signature, the
// results and the frame set by the test through fake_np_control(), and
// every call written to its log. Built twice: once without
// NP_RegisterProgramProfileID (FAKE_NP_NO_PROFILE).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "devices/hl_track_ir.h"
#include "devices/npclient/fake_npclient.h"

namespace {
FakeNpControl g_ctl;

void log_call(const char* name, long long arg = -1) {
  char one[96];
  if (arg >= 0)
    snprintf(one, sizeof one, "%s(%lld);", name, arg);
  else
    snprintf(one, sizeof one, "%s;", name);
  const size_t have = strlen(g_ctl.log), add = strlen(one);
  if (have + add < sizeof g_ctl.log) memcpy(g_ctl.log + have, one, add + 1);
}
}  // namespace

extern "C" {

FAKE_NP_EXPORT FakeNpControl* fake_np_control() { return &g_ctl; }

FAKE_NP_EXPORT tagNPResult NP_GetSignature(tagTrackIRSignature* sig) {
  log_call("NP_GetSignature");
  memcpy(sig, &g_ctl.signature, sizeof *sig);
  return g_ctl.signature_result;
}
FAKE_NP_EXPORT tagNPResult NP_RegisterWindowHandle(uint64_t window) {
  log_call("NP_RegisterWindowHandle", (long long)window);
  return g_ctl.register_result;
}
FAKE_NP_EXPORT tagNPResult NP_UnregisterWindowHandle() {
  log_call("NP_UnregisterWindowHandle");
  return NP_OK;
}
#ifndef FAKE_NP_NO_PROFILE
FAKE_NP_EXPORT tagNPResult NP_RegisterProgramProfileID(uint16_t profile) {
  log_call("NP_RegisterProgramProfileID", profile);
  return g_ctl.profile_result;
}
#endif
FAKE_NP_EXPORT tagNPResult NP_QueryVersion(uint16_t* version) {
  log_call("NP_QueryVersion");
  *version = 0x0400;
  return NP_OK;
}
FAKE_NP_EXPORT tagNPResult NP_RequestData(uint16_t flags) {
  log_call("NP_RequestData", flags);
  return NP_OK;
}
FAKE_NP_EXPORT tagNPResult NP_GetData(tagTrackIRData* data) {
  log_call("NP_GetData");
  memcpy(data, &g_ctl.frame, sizeof *data);
  return g_ctl.data_result;
}
FAKE_NP_EXPORT tagNPResult NP_StartCursor() {
  log_call("NP_StartCursor");
  return NP_OK;
}
FAKE_NP_EXPORT tagNPResult NP_StopCursor() {
  log_call("NP_StopCursor");
  return NP_OK;
}
FAKE_NP_EXPORT tagNPResult NP_ReCenter() {
  log_call("NP_ReCenter");
  return NP_OK;
}
FAKE_NP_EXPORT tagNPResult NP_StartDataTransmission() {
  log_call("NP_StartDataTransmission");
  return NP_OK;
}
FAKE_NP_EXPORT tagNPResult NP_StopDataTransmission() {
  log_call("NP_StopDataTransmission");
  return NP_OK;
}

}  // extern "C"
