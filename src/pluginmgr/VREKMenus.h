// VREKMenus.h -- plug-in menus (filled in by the menu work).
#pragma once

#include "VREKDefs.h"
