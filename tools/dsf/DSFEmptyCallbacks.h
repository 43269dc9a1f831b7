// DSFEmptyCallbacks.h -- a callback table for DSFReadMem in which every
// callback does nothing and every pass is taken: the start of a reader (a
// benchmark, a test) that fills in only the callbacks it needs.
#pragma once

#include "scenery/DSFLib.h"

inline DSFCallbacks_t DSF_EmptyCallbacks() {
  DSFCallbacks_t cb{};
  cb.NextPass_f             = [](int, void*) { return true; };
  cb.AcceptTerrainDef_f     = [](const char*, void*) {};
  cb.AcceptObjectDef_f      = [](const char*, void*) {};
  cb.AcceptPolygonDef_f     = [](const char*, void*) {};
  cb.AcceptNetworkDef_f     = [](const char*, void*) {};
  cb.AcceptProperty_f       = [](const char*, const char*, void*) {};
  cb.BeginPatch_f           = [](uint32_t, double, double, uint8_t, int, void*) {};
  cb.BeginPrimitive_f       = [](int, void*) {};
  cb.AddPatchVertex_f       = [](const double*, void*) {};
  cb.EndPrimitive_f         = [](void*) {};
  cb.EndPatch_f             = [](void*) {};
  cb.AddObject_f            = [](uint32_t, const double*, double, void*) {};
  cb.BeginSegment_f         = [](uint32_t, uint32_t, uint32_t, const double*, bool, void*) {};
  cb.AddSegmentShapePoint_f = [](const double*, bool, void*) {};
  cb.EndSegment_f           = [](uint32_t, const double*, bool, void*) {};
  cb.BeginPolygon_f         = [](uint32_t, uint16_t, int, void*) {};
  cb.BeginPolygonWinding_f  = [](void*) {};
  cb.AddPolygonPoint_f      = [](const double*, void*) {};
  cb.EndPolygonWinding_f    = [](void*) {};
  cb.EndPolygon_f           = [](void*) {};
  return cb;
}
