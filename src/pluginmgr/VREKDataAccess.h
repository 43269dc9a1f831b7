// VREKDataAccess.h -- data references and shared data (filled in by the
// data-reference registry's work).
#pragma once

#include "VREKDefs.h"
