// probe_plugin.h -- the messages a test sends the display probe
// (probe_plugin.cpp) to act on one of its windows.
#pragma once

#include <cstdint>

constexpr int32_t kProbeWindowMessage = 0x7E20;
enum ProbeWindowOp { kProbeFocus = 0, kProbeHide = 1, kProbeShow = 2, kProbeDestroy = 3, kProbeFront = 4 };
