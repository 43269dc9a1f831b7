// test_records.cpp -- puts the global records back to their state before the
// entry point, so the tests of a suite can share one process in any order.

#include <cstring>
#include <type_traits>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/log_repeat.h"
#include "render/clouds.h"
#include "render/skycons.h"
#include "support/test_support.h"

namespace {

template <class T>
void blank(T& rec) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
  } else {
    static const T zero{};  // static: some records are too big for the stack
    rec = zero;
  }
}

}  // namespace

void test_reset_records() {
  blank(stg), blank(mnw), blank(ren);
  blank(env), blank(atm), blank(con);
  blank(nav), blank(msc), blank(stl);
  blank(net), blank(pat), blank(plg), blank(scn), blank(atc), blank(fpl);
  blank(skyc);
  CLOU_reset_all();
  for (int i = 0; i < FLT_SLOT_COUNT; i++) clear_flt(i);
  for (int i = 0; i < VEH_SLOTS; i++) clear_acf(i);
  test_alerts().clear();
  LOG_repeat_reset();
}
