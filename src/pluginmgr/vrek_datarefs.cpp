// vrek_datarefs.cpp -- the data-reference registry and shared data of the
// plug-in manager: named records with type bits, a write mark and up to
// twelve accessors, found by name and read and written through their
// handles in their owner's plug-in context; shared items that plug-ins
// publish by name, with change callbacks.
// Runs: main thread, from plug-ins' calls and the host's registration.
// Writes only its own registry and shared items.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "vrek_internal.h"

// One registration; its address is the handle plug-ins keep.
struct DataRefRecord {
  std::string          name;          // compared byte for byte
  int32_t              types;         // as the registrant gave them
  int32_t              writable;      // non-zero: writes reach the setters
  int32_t              owner;         // plug-in current at registration; 0 the simulator
  VREKGetDatai_f       int_get;
  VREKSetDatai_f       int_set;
  VREKGetDataf_f       float_get;
  VREKSetDataf_f       float_set;
  VREKGetDatad_f       double_get;
  VREKSetDatad_f       double_set;
  VREKGetDatavi_f      int_arr_get;
  VREKSetDatavi_f      int_arr_set;
  VREKGetDatavf_f      float_arr_get;
  VREKSetDatavf_f      float_arr_set;
  VREKGetDatab_f       byte_get;
  VREKSetDatab_f       byte_set;
  void*                read_refcon;
  void*                write_refcon;
};

namespace {
// The registry in registration order. A handle is good exactly while its
// record is in it; s_dr_live holds the same records for the handle test.
std::vector<DataRefRecord*>        s_dr_order;
std::unordered_set<const void*>    s_dr_live;
// Every record made since the last unload of all plug-ins. A record that is
// unregistered is kept until then, so its address never comes back as the
// handle of a later registration while a plug-in may still hold it.
std::vector<std::unique_ptr<DataRefRecord>> s_dr_made;

DataRefRecord* dr_lookup(VREKDataRef handle) {
  return s_dr_live.count(handle) ? (DataRefRecord*)handle : nullptr;
}

void dr_remove_at(size_t i) {
  s_dr_live.erase(s_dr_order[i]);
  s_dr_order.erase(s_dr_order.begin() + (ptrdiff_t)i);
}

// Calls 'call' with the record of 'handle' inside its owner's context when
// the handle is good, the accessor is present and the owner enabled;
// otherwise returns 'refused'.
template <class Acc, class R, class Call>
R dr_read(VREKDataRef handle, Acc DataRefRecord::*acc, R refused, Call call) {
  DataRefRecord* r = dr_lookup(handle);
  if (!r || !(r->*acc)) return refused;
  PluginContext ctx(r->owner);
  if (!ctx.enabled()) return refused;
  return GuardedPluginCall("data accessor", refused, [&] { return call(r->*acc, r->read_refcon); });
}
template <class Acc, class Call>
void dr_write(VREKDataRef handle, Acc DataRefRecord::*acc, Call call) {
  DataRefRecord* r = dr_lookup(handle);
  if (!r || !r->writable || !(r->*acc)) return;
  PluginContext ctx(r->owner);
  if (!ctx.enabled()) return;
  GuardedPluginCallVoid("data accessor", [&] { call(r->*acc, r->write_refcon); });
}
}  // namespace

// ---------------------------------------------------------------------------
// Registration and lookup
// ---------------------------------------------------------------------------
VREK_API VREKDataRef VREKRegisterDataAccessor(const char* name, VREKDataTypeID types, int32_t writable,
    VREKGetDatai_f gi, VREKSetDatai_f si, VREKGetDataf_f gf, VREKSetDataf_f sf, VREKGetDatad_f gd,
    VREKSetDatad_f sd, VREKGetDatavi_f gvi, VREKSetDatavi_f svi, VREKGetDatavf_f gvf,
    VREKSetDatavf_f svf, VREKGetDatab_f gb, VREKSetDatab_f sb, void* read_refcon, void* write_refcon) {
  if (!name) return nullptr;  // a reference without a name could never be found
  auto rec = std::make_unique<DataRefRecord>(DataRefRecord{name, types, writable, GetCurrentPluginID(),
      gi, si, gf, sf, gd, sd, gvi, svi, gvf, svf, gb, sb, read_refcon, write_refcon});
  DataRefRecord* r = rec.get();
  s_dr_made.push_back(std::move(rec));
  s_dr_order.push_back(r);
  s_dr_live.insert(r);
  return r;
}

VREK_API int32_t VREKUnregisterDataAccessor(VREKDataRef handle) {
  for (size_t i = 0; i < s_dr_order.size(); i++)
    if (s_dr_order[i] == handle) {
      dr_remove_at(i);
      return 1;
    }
  return 0;
}

VREK_API VREKDataRef VREKFindDataRef(const char* name) {
  if (!name) return nullptr;
  const size_t len = strlen(name);
  for (DataRefRecord* r : s_dr_order)
    if (r->name.size() == len && memcmp(r->name.data(), name, len) == 0) return r;
  return nullptr;
}

VREK_API int32_t VREKIsDataRefGood(VREKDataRef handle) { return dr_lookup(handle) ? 1 : 0; }
VREK_API int32_t VREKCanWriteDataRef(VREKDataRef handle) {
  const DataRefRecord* r = dr_lookup(handle);
  return r ? r->writable : 0;
}
VREK_API VREKDataTypeID VREKGetDataRefTypes(VREKDataRef handle) {
  const DataRefRecord* r = dr_lookup(handle);
  return r ? r->types : 0;
}

// ---------------------------------------------------------------------------
// Reads and writes
// ---------------------------------------------------------------------------
VREK_API int32_t VREKGetDatai(VREKDataRef h) {
  return dr_read(h, &DataRefRecord::int_get, 0, [](auto f, void* rc) { return f(rc); });
}
VREK_API void VREKSetDatai(VREKDataRef h, int32_t v) {
  dr_write(h, &DataRefRecord::int_set, [v](auto f, void* rc) { f(rc, v); });
}
VREK_API float VREKGetDataf(VREKDataRef h) {
  return dr_read(h, &DataRefRecord::float_get, 0.0f, [](auto f, void* rc) { return f(rc); });
}
VREK_API void VREKSetDataf(VREKDataRef h, float v) {
  dr_write(h, &DataRefRecord::float_set, [v](auto f, void* rc) { f(rc, v); });
}
VREK_API double VREKGetDatad(VREKDataRef h) {
  return dr_read(h, &DataRefRecord::double_get, 0.0, [](auto f, void* rc) { return f(rc); });
}
VREK_API void VREKSetDatad(VREKDataRef h, double v) {
  dr_write(h, &DataRefRecord::double_set, [v](auto f, void* rc) { f(rc, v); });
}
VREK_API int32_t VREKGetDatavi(VREKDataRef h, int32_t* values, int32_t offset, int32_t max) {
  return dr_read(h, &DataRefRecord::int_arr_get, 0,
                 [=](auto f, void* rc) { return f(rc, values, offset, max); });
}
VREK_API void VREKSetDatavi(VREKDataRef h, int32_t* values, int32_t offset, int32_t count) {
  dr_write(h, &DataRefRecord::int_arr_set, [=](auto f, void* rc) { f(rc, values, offset, count); });
}
VREK_API int32_t VREKGetDatavf(VREKDataRef h, float* values, int32_t offset, int32_t max) {
  return dr_read(h, &DataRefRecord::float_arr_get, 0,
                 [=](auto f, void* rc) { return f(rc, values, offset, max); });
}
VREK_API void VREKSetDatavf(VREKDataRef h, float* values, int32_t offset, int32_t count) {
  dr_write(h, &DataRefRecord::float_arr_set, [=](auto f, void* rc) { f(rc, values, offset, count); });
}
VREK_API int32_t VREKGetDatab(VREKDataRef h, void* values, int32_t offset, int32_t max) {
  return dr_read(h, &DataRefRecord::byte_get, 0,
                 [=](auto f, void* rc) { return f(rc, values, offset, max); });
}
VREK_API void VREKSetDatab(VREKDataRef h, void* values, int32_t offset, int32_t count) {
  dr_write(h, &DataRefRecord::byte_set, [=](auto f, void* rc) { f(rc, values, offset, count); });
}

// ---------------------------------------------------------------------------
// Shared data
// ---------------------------------------------------------------------------
namespace {
struct SharedDataRecord {
  std::string                                          name;
  int32_t                                              type;
  std::vector<uint8_t>                                 storage;  // size() is the item's size in bytes
  std::vector<std::pair<VREKDataChanged_f, void*>>     subscribers;
  VREKDataRef                                          ref;      // the item's data reference
};
std::vector<std::unique_ptr<SharedDataRecord>> s_shared;

int sd_elem_bytes(const SharedDataRecord* s) { return s->type == VREK_TYPE_DATA ? 1 : 4; }

void sd_notify(SharedDataRecord* s) {
  // A callback may join or leave: each pair is copied before its call, and
  // the list is read again after it.
  for (size_t i = 0; i < s->subscribers.size(); i++) {
    const auto sub = s->subscribers[i];
    GuardedPluginCallVoid("data changed callback", [&] { sub.first(sub.second); });
  }
}

int   sd_get_int(void* rc) { int32_t v; memcpy(&v, ((SharedDataRecord*)rc)->storage.data(), 4); return v; }
float sd_get_float(void* rc) { float v; memcpy(&v, ((SharedDataRecord*)rc)->storage.data(), 4); return v; }
double sd_get_double(void* rc) { double v; memcpy(&v, ((SharedDataRecord*)rc)->storage.data(), 8); return v; }
template <class T>
void sd_set_scalar(void* rc, T v) {
  auto* s = (SharedDataRecord*)rc;
  memcpy(s->storage.data(), &v, sizeof v);
  sd_notify(s);
}
void sd_set_int(void* rc, int v) { sd_set_scalar<int32_t>(rc, v); }
void sd_set_float(void* rc, float v) { sd_set_scalar<float>(rc, v); }
void sd_set_double(void* rc, double v) { sd_set_scalar<double>(rc, v); }

// Array read: the length for a null buffer, else the elements from 'offset'
// on, at most 'max'. An offset outside the array or a negative maximum
// copies nothing and reads 0.
int sd_get_array(void* rc, void* values, int32_t offset, int32_t max) {
  const auto* s   = (const SharedDataRecord*)rc;
  const int   eb  = sd_elem_bytes(s);
  const int   len = (int)(s->storage.size() / (size_t)eb);
  if (!values) return len;
  if (offset < 0 || offset > len || max < 0) return 0;
  const int n = std::min(len - offset, max);
  if (n > 0) memcpy(values, s->storage.data() + (size_t)offset * (size_t)eb, (size_t)n * (size_t)eb);
  return n;
}
// Array write: the array ends after the last element written, elements
// skipped over read 0. A negative offset or count, a null buffer with a
// count, or a size past the int32 range is refused.
void sd_set_array(void* rc, const void* values, int32_t offset, int32_t count) {
  auto*         s     = (SharedDataRecord*)rc;
  const int64_t eb    = sd_elem_bytes(s);
  if (offset < 0 || count < 0 || (!values && count > 0)) return;
  const int64_t bytes = ((int64_t)offset + count) * eb;
  if (bytes > INT32_MAX) return;
  s->storage.resize((size_t)bytes);  // new bytes are zero
  if (count > 0) memcpy(s->storage.data() + (size_t)offset * (size_t)eb, values, (size_t)count * (size_t)eb);
}
int  sd_get_ints(void* rc, int* v, int o, int m) { return sd_get_array(rc, v, o, m); }
void sd_set_ints(void* rc, int* v, int o, int c) { sd_set_array(rc, v, o, c); }
int  sd_get_floats(void* rc, float* v, int o, int m) { return sd_get_array(rc, v, o, m); }
void sd_set_floats(void* rc, float* v, int o, int c) { sd_set_array(rc, v, o, c); }
int  sd_get_bytes(void* rc, void* v, int o, int m) { return sd_get_array(rc, v, o, m); }
void sd_set_bytes(void* rc, void* v, int o, int c) { sd_set_array(rc, v, o, c); }

SharedDataRecord* sd_find(const char* name) {
  const size_t len = strlen(name);
  for (auto& s : s_shared)
    if (s->name.size() == len && memcmp(s->name.data(), name, len) == 0) return s.get();
  return nullptr;
}

VREKDataRef sd_register(SharedDataRecord* s) {
  void* rc = s;
  switch (s->type) {
    case VREK_TYPE_INT:
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, sd_get_int, sd_set_int, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rc, rc);
    case VREK_TYPE_FLOAT:
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, nullptr, nullptr, sd_get_float, sd_set_float,
          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rc, rc);
    case VREK_TYPE_DOUBLE:
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, nullptr, nullptr, nullptr, nullptr,
          sd_get_double, sd_set_double, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rc, rc);
    case VREK_TYPE_INT_ARRAY:
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, sd_get_ints, sd_set_ints, nullptr, nullptr, nullptr, nullptr, rc, rc);
    case VREK_TYPE_FLOAT_ARRAY:
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, sd_get_floats, sd_set_floats, nullptr, nullptr, rc, rc);
    case VREK_TYPE_DATA:
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr, sd_get_bytes, sd_set_bytes, rc, rc);
    default:  // not one of the six: a reference without accessors
      return VREKRegisterDataAccessor(s->name.c_str(), s->type, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rc, rc);
  }
}
}  // namespace

VREK_API int32_t VREKShareData(const char* name, VREKDataTypeID type, VREKDataChanged_f callback, void* refcon) {
  if (!name) return 0;
  SharedDataRecord* s = sd_find(name);
  if (s && s->type != type) return 0;
  if (!s) {
    auto item  = std::make_unique<SharedDataRecord>();
    item->name = name;
    item->type = type;
    item->storage.assign(type == VREK_TYPE_DOUBLE ? 8 : 4, 0);  // a new item reads 0
    s = item.get();
    s_shared.push_back(std::move(item));
    s->ref = sd_register(s);
  }
  if (!callback) return 1;
  s->subscribers.emplace_back(callback, refcon);
  return 1;
}

VREK_API int32_t VREKUnshareData(const char* name, VREKDataTypeID type, VREKDataChanged_f callback, void* refcon) {
  if (!callback || !name) return 0;
  const size_t len = strlen(name);
  for (auto& s : s_shared) {
    if (s->type != type || s->name.size() != len || memcmp(s->name.data(), name, len) != 0) continue;
    auto& subs = s->subscribers;
    for (size_t i = 0; i < subs.size(); i++)
      if (subs[i].first == callback && subs[i].second == refcon) {
        subs.erase(subs.begin() + (ptrdiff_t)i);
        return 1;
      }
    return 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Unload of all plug-ins
// ---------------------------------------------------------------------------
void ClearPluginDataRefs() {
  // Every plug-in's reference leaves, and every shared item's whoever made
  // it (the item's storage goes below, so its reference must not stay).
  std::unordered_set<const void*> shared_refs;
  for (auto& s : s_shared) shared_refs.insert(s->ref);
  for (size_t i = s_dr_order.size(); i-- > 0;)
    if (s_dr_order[i]->owner != 0 || shared_refs.count(s_dr_order[i])) dr_remove_at(i);
  s_shared.clear();
  // Every record outside the registry is released now, those unregistered
  // earlier too: the plug-ins that could have kept their handles are gone,
  // so a later registration may take such an address again.
  s_dr_made.erase(std::remove_if(s_dr_made.begin(), s_dr_made.end(),
                                 [](const std::unique_ptr<DataRefRecord>& r) { return !s_dr_live.count(r.get()); }),
                  s_dr_made.end());
}

// The references and shared items of a plug-in whose start was refused.
void DropDataRefsOf(VREKPluginID id) {
  for (size_t i = s_dr_order.size(); i-- > 0;)
    if (s_dr_order[i]->owner == id) dr_remove_at(i);
  s_shared.erase(std::remove_if(s_shared.begin(), s_shared.end(),
                                [](const std::unique_ptr<SharedDataRecord>& s) { return !s_dr_live.count(s->ref); }),
                 s_shared.end());
}

void WriteBuildStringDataRef(const char* text) {
  VREKDataRef ref = VREKFindDataRef("sim/version/vrek_build_string");
  if (ref && text) VREKSetDatab(ref, (void*)text, 0, (int32_t)strlen(text) + 1);
}
