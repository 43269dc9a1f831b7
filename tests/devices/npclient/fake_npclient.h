// fake_npclient.h -- what a test sets in the test head tracker library
// (fake_npclient.cpp) and reads back from it.
#pragma once

#include <cstdint>

#include "devices/hl_track_ir.h"

#define FAKE_NP_EXPORT __attribute__((visibility("default")))

struct FakeNpControl {
  tagTrackIRSignature signature;         // what NP_GetSignature hands out
  tagNPResult         signature_result;  // its result
  tagNPResult         register_result;   // NP_RegisterWindowHandle's
  tagNPResult         profile_result;    // NP_RegisterProgramProfileID's
  tagNPResult         data_result;       // NP_GetData's
  tagTrackIRData      frame;             // what NP_GetData hands out
  char                log[4096];         // "NP_GetSignature;NP_RequestData(119);..."
};

using FakeNpControlFn = FakeNpControl* (*)();
