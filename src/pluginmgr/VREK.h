// VREK.h -- the whole plug-in interface of the manager library VREK, as a
// plug-in includes it. Plug-ins link against VREK.so and export the entry
// points of VREKPlugin.h.
#pragma once

#include "VREKDefs.h"
#include "VREKPlugin.h"
#include "VREKCamera.h"
#include "VREKProcessing.h"
#include "VREKUtilities.h"
#include "VREKDataAccess.h"
#include "VREKDisplay.h"
#include "VREKMenus.h"
#include "VREKPlanes.h"
#include "VREKGraphics.h"
#include "VREKNavigation.h"
