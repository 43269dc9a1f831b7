// The weapon step with rounds in flight.
//   ForceWeapons2000  force_weapons with 2,000 bullets in the pool, all in
//                     flight in the middle of the region, no weapon hung:
//                     the trigger, the release and the aerodynamics find
//                     nothing, the shots none; the pool is walked once.
//   BareLoop2000      the same arithmetic over a plain array of the same
//                     2,000 records: speed, drag, gravity, one step, the
//                     box and speed tests. The baseline: force_weapons
//                     should take at most twice its time.
// Every run starts from the same pool, refreshed when the rounds fall
// below 100 m/s (every few thousand steps).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "flightmodel/WPN.h"

namespace {

constexpr int kRounds = 2000;

vec_bro_struct round_at(int i) {
  vec_bro_struct b{};
  b.type = 3;
  b.S    = 1.27e-4f;
  b.mass = 0.043f;
  b.ratx = 0.0f, b.raty = 0.0f, b.ratz = -1.0f;
  b.vx = 0.0f, b.vy = 20.0f, b.vz = -890.0f;
  b.x = (float)(i % 50), b.y = 1000.0f + (float)(i / 50), b.z = 0.0f;
  return b;
}

void setup() {
  set_unit_factors();
  clear_acf(0);
  stg.num_acf    = 1;
  con.g          = 9.8f;
  con.lcl_sig    = 1.0f;
  env.reg_x1_mtr = env.reg_z1_mtr = -1.0e6f;
  env.reg_x2_mtr = env.reg_z2_mtr = 1.0e6f;
  mnw.prd_FM                      = 1.0f / 120.0f;
  mnw.totl_time                   = 10.0f;
}

void BM_ForceWeapons2000(benchmark::State& state) {
  setup();
  vec_bro.clear();
  for (int i = 0; i < kRounds; i++) vec_bro.push_back(round_at(i));
  int steps = 0;
  for (auto _ : state) {
    force_weapons();
    if (++steps == 2000) {
      state.PauseTiming();
      for (int i = 0; i < kRounds; i++) vec_bro[(size_t)i] = round_at(i);
      steps = 0;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(vec_bro.data());
  vec_bro.clear();
}
BENCHMARK(BM_ForceWeapons2000)->Unit(benchmark::kMicrosecond);

struct Plain {
  int   type;
  float S, mass, vx, vy, vz, x, y, z;
};

void BM_BareLoop2000(benchmark::State& state) {
  setup();
  std::vector<Plain> a((size_t)kRounds);
  auto               fill = [&] {
    for (int i = 0; i < kRounds; i++) {
      const vec_bro_struct b = round_at(i);
      a[(size_t)i]           = {b.type, b.S, b.mass, b.vx, b.vy, b.vz, b.x, b.y, b.z};
    }
  };
  fill();
  int steps = 0;
  for (auto _ : state) {
    const float dt = mnw.prd_FM, k = 0.1f * con.lcl_sig * 0.5f, g = con.g;
    const float x1 = env.reg_x1_mtr + 2500, z1 = env.reg_z1_mtr + 2500, x2 = env.reg_x2_mtr - 2500,
                z2 = env.reg_z2_mtr - 2500;
    for (Plain& b : a) {
      if (b.type == 0) continue;
      float V = std::sqrt(b.vx * b.vx + b.vy * b.vy + b.vz * b.vz);
      if (!(V > 1.0f)) V = 1.0f;
      const float dv = V * b.S * k, im = 1.0f / b.mass;
      b.vx += -dv * b.vx * im * dt;
      b.vy += (-dv * b.vy * im - g) * dt;
      b.vz += -dv * b.vz * im * dt;
      b.x += b.vx * dt;
      b.y += b.vy * dt;
      b.z += b.vz * dt;
      if (!(b.x >= x1 && b.x <= x2 && b.z >= z1 && b.z <= z2) || V < 100.0f) b.type = 0;
    }
    benchmark::ClobberMemory();
    if (++steps == 2000) {
      state.PauseTiming();
      fill();
      steps = 0;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(a.data());
}
BENCHMARK(BM_BareLoop2000)->Unit(benchmark::kMicrosecond);

}  // namespace
