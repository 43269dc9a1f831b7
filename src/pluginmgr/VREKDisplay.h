// VREKDisplay.h -- plug-in windows, mouse capture, draw callbacks, key
// sniffers and hot keys (filled in by the display work).
#pragma once

#include "VREKDefs.h"
