// VREKDataAccess.h -- data references and shared data: named values that the
// simulator and plug-ins publish, found by name once and read and written
// through the handle.
// Runs: main thread.
//   VREKDataRef alt = VREKFindDataRef("sim/flightmodel/position/elevation");
//   double m = VREKGetDatad(alt);
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Registers a reference under the current plug-in and returns its handle;
// null for a null name. Nothing is checked against earlier names: a second
// registration of a name is a later record, found only once the first
// leaves. Any accessor may be null; the refcons are passed, never read.
VREK_API VREKDataRef VREKRegisterDataAccessor(const char* name, VREKDataTypeID types, int32_t writable,
    VREKGetDatai_f readInt, VREKSetDatai_f writeInt, VREKGetDataf_f readFloat, VREKSetDataf_f writeFloat,
    VREKGetDatad_f readDouble, VREKSetDatad_f writeDouble, VREKGetDatavi_f readIntArray,
    VREKSetDatavi_f writeIntArray, VREKGetDatavf_f readFloatArray, VREKSetDatavf_f writeFloatArray,
    VREKGetDatab_f readData, VREKSetDatab_f writeData, void* readRefcon, void* writeRefcon);
// Takes a reference out of the registry (any plug-in may); the handle stays
// invalid from then on. 1 when it was registered, else 0.
VREK_API int32_t VREKUnregisterDataAccessor(VREKDataRef ref);
// The first reference registered under exactly this name (case matters), or null.
VREK_API VREKDataRef VREKFindDataRef(const char* name);
// 1 while the handle is registered (its owner's state aside), else 0.
VREK_API int32_t VREKIsDataRefGood(VREKDataRef ref);
// The writable mark and type bits given at registration; 0 for a handle
// that is not registered.
VREK_API int32_t        VREKCanWriteDataRef(VREKDataRef ref);
VREK_API VREKDataTypeID VREKGetDataRefTypes(VREKDataRef ref);

// Reads and writes: each calls the one accessor of its type in the owner's
// context. A bad handle, a missing accessor, a read-only reference or a
// disabled owner reads 0 and writes nothing. The array reads return the
// full length for a null buffer, else the number of items copied (at most
// 'max' from item 'offset'; bytes for VREKGetDatab).
VREK_API int32_t VREKGetDatai(VREKDataRef ref);
VREK_API void    VREKSetDatai(VREKDataRef ref, int32_t value);
VREK_API float   VREKGetDataf(VREKDataRef ref);
VREK_API void    VREKSetDataf(VREKDataRef ref, float value);
VREK_API double  VREKGetDatad(VREKDataRef ref);
VREK_API void    VREKSetDatad(VREKDataRef ref, double value);
VREK_API int32_t VREKGetDatavi(VREKDataRef ref, int32_t* values, int32_t offset, int32_t max);
VREK_API void    VREKSetDatavi(VREKDataRef ref, int32_t* values, int32_t offset, int32_t count);
VREK_API int32_t VREKGetDatavf(VREKDataRef ref, float* values, int32_t offset, int32_t max);
VREK_API void    VREKSetDatavf(VREKDataRef ref, float* values, int32_t offset, int32_t count);
VREK_API int32_t VREKGetDatab(VREKDataRef ref, void* values, int32_t offset, int32_t max);
VREK_API void    VREKSetDatab(VREKDataRef ref, void* values, int32_t offset, int32_t count);

// Shared data: a value plug-ins exchange by name, published as a reference
// of the same name (writable, owned by the plug-in that shared it first).
// Called with its refcon after each scalar write, by whichever plug-in.
typedef void (*VREKDataChanged_f)(void* refcon);
// Shares 'name' as 'type' (one type bit): the first call makes the item
// (zero, one element long; 8 bytes for a double), every call with a
// callback subscribes it. 0 when the name is shared as another type.
VREK_API int32_t VREKShareData(const char* name, VREKDataTypeID type, VREKDataChanged_f callback, void* refcon);
// Removes the first subscription with this callback and refcon from the
// item of this name and type: 1 when one was removed. The item stays.
VREK_API int32_t VREKUnshareData(const char* name, VREKDataTypeID type, VREKDataChanged_f callback, void* refcon);

#ifdef __cplusplus
}
#endif
