// Plug-ins' data-reference calls in any order: shared items made, joined,
// left, written and read as every type with any offset and count, fixture
// array references of the host's accessors read and written past their
// ends, stale handles used after an unregister or an unload of all
// plug-ins.
//
// Input: a sequence of calls, each an operation byte, a slot byte (one of
// four names, six types, four fixture references or a kept handle), an
// offset choice byte and a count byte (0 to 63, the buffer's size, or -1).
// The offset is one of a table of hard values (negative, at the end, past
// it, the int range's ends) or a small number. Writes that would grow a
// shared item past 1 MB without passing the int range are skipped.
// Everything runs as plug-in 0 of the manager's static build. Checked on
// each input:
// - no read or write outside a buffer, an item's storage or a fixture (the
//   sanitizers);
// - a length never negative, a read never copying more than asked.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "pluginhost/TolvDataRefs.h"
#include "pluginmgr/vrek_internal.h"

namespace {

const char* const kDrfNames[]  = {"fuzz/a", "fuzz/b", "fuzz/c", "sim/fuzz/d"};
const int         kDrfTypes[]  = {1, 2, 4, 8, 16, 32, 0, 3};
const int         kDrfOffsets[] = {-1, INT_MIN, INT_MAX, INT_MAX / 4, 5, 6, 7, 40, 1000};

int32_t                 drf_ints[6];
float                   drf_floats[5];
uint8_t                 drf_bytes[7];
struct DrfStrided { float f; int32_t i; }  drf_strided[4];
TolvArrayDataItem       drf_int_item{"fuzz/ints", 1, 6, drf_ints};
TolvArrayDataItem       drf_float_item{"fuzz/floats", 1, 5, drf_floats};
TolvArrayDataItem       drf_byte_item{"fuzz/bytes", 1, 7, drf_bytes};
TolvOffsetArrayDataItem drf_sfloat_item{"fuzz/sfloats", 1, 4, &drf_strided[0].f, (int)sizeof(DrfStrided)};
TolvOffsetArrayDataItem drf_sint_item{"fuzz/sints", 1, 4, &drf_strided[0].i, (int)sizeof(DrfStrided)};

// A shared array grows to any size a plug-in writes up to, a gigabyte too:
// such writes are left out (they test the allocator, and slow every run);
// those past the int range, which are refused, stay in.
bool drf_small_or_refused(int offset, int count, int64_t elem_bytes) {
  const int64_t bytes = ((int64_t)offset + count) * elem_bytes;
  return bytes <= (1 << 20) || bytes > INT32_MAX || offset < 0 || count < 0;
}

int drf_notified = 0;
void drf_changed(void*) { drf_notified++; }

VREKDataRef drf_register_fixture(int which) {
  switch (which & 3) {
    case 0: return VREKRegisterDataAccessor("fuzz/ints", 16, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                TolvGetIntArrayData, TolvSetIntArrayData, nullptr, nullptr, nullptr, nullptr, &drf_int_item, &drf_int_item);
    case 1: return VREKRegisterDataAccessor("fuzz/floats", 8, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, TolvGetFloatArrayData, TolvSetFloatArrayData, nullptr, nullptr, &drf_float_item, &drf_float_item);
    case 2: return VREKRegisterDataAccessor("fuzz/bytes", 32, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, TolvGetByteArrayData, TolvSetByteArrayData, &drf_byte_item, &drf_byte_item);
    default: return VREKRegisterDataAccessor("fuzz/sfloats", 8 | 16, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, TolvGetIntOffsetArrayData, TolvSetIntOffsetArrayData, TolvGetFloatOffsetArrayData,
                TolvSetFloatOffsetArrayData, nullptr, nullptr, &drf_sfloat_item, &drf_sfloat_item);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VREKDataRef kept[8]     = {};
  int         nkept       = 0;
  VREKDataRef fixtures[64] = {};
  int         nfixtures    = 0;
  for (size_t p = 0; p + 4 <= size; p += 4) {
    const int op = data[p], slot = data[p + 1], oc = data[p + 2];
    const int count  = data[p + 3] == 255 ? -1 : data[p + 3] % 64;
    const int offset = oc < 9 * 16 ? kDrfOffsets[oc % 9] : oc - 9 * 16;
    const char* name = kDrfNames[slot & 3];
    const int   type = kDrfTypes[(slot >> 2) & 7];
    VREKDataRef h    = nkept ? kept[slot % nkept] : nullptr;
    int32_t ibuf[64];
    float   fbuf[64];
    uint8_t bbuf[64];
    memset(ibuf, 0x5A, sizeof ibuf);
    memset(fbuf, 0x5A, sizeof fbuf);
    memset(bbuf, 0x5A, sizeof bbuf);
    const int want = count < 0 ? 0 : count;
    switch (op % 16) {
      case 0: VREKShareData(name, type, (slot & 32) ? drf_changed : nullptr, (void*)(intptr_t)(slot & 1)); break;
      case 1: VREKUnshareData(name, type, drf_changed, (void*)(intptr_t)(slot & 1)); break;
      case 2: if (nkept < 8) kept[nkept++] = VREKFindDataRef(name); break;
      case 3:
        if (nkept < 8 && nfixtures < 64) kept[nkept++] = fixtures[nfixtures++] = drf_register_fixture(slot);
        break;
      case 4: VREKUnregisterDataAccessor(h); break;
      case 5: VREKSetDatai(h, offset); VREKSetDataf(h, (float)offset); VREKSetDatad(h, offset * 0.5); break;
      case 6: (void)VREKGetDatai(h); (void)VREKGetDataf(h); (void)VREKGetDatad(h); break;
      case 7: if (drf_small_or_refused(offset, count, 4)) VREKSetDatavi(h, ibuf, offset, count); break;
      case 8: if (drf_small_or_refused(offset, count, 4)) VREKSetDatavf(h, fbuf, offset, count); break;
      case 9: if (drf_small_or_refused(offset, count, 1)) VREKSetDatab(h, bbuf, offset, count); break;
      case 10: {
        const int n = VREKGetDatavi(h, ibuf, offset, count);
        if (n < 0 || n > want) abort();
        break;
      }
      case 11: {
        const int n = VREKGetDatavf(h, fbuf, offset, count);
        if (n < 0 || n > want) abort();
        break;
      }
      case 12: {
        const int n = VREKGetDatab(h, bbuf, offset, count);
        if (n < 0 || n > want) abort();
        break;
      }
      case 13:
        if (VREKGetDatavi(h, nullptr, 0, 0) < 0 || VREKGetDatavf(h, nullptr, 0, 0) < 0 ||
            VREKGetDatab(h, nullptr, 0, 0) < 0)
          abort();
        break;
      case 14: (void)VREKIsDataRefGood(h); (void)VREKGetDataRefTypes(h); (void)VREKCanWriteDataRef(h); break;
      case 15: if ((slot & 15) == 0) ClearPluginDataRefs(); break;
    }
  }
  // The next input starts from no shared items and no fixture references.
  for (int i = 0; i < nfixtures; i++) VREKUnregisterDataAccessor(fixtures[i]);
  ClearPluginDataRefs();
  return 0;
}
