// The network pass's drain: 100 "DATA" packets of 77 records each, put in
// the receive ring and handled by NET_listen (moved, byte order turned,
// each record handed to the data groups, which apply nothing: every cell
// -999), against a plain loop that copies the same 100 packets' bytes and
// swaps every 4-byte word. Goal: the drain at most 3x the plain loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "screens/hl_dataout.h"

namespace {

constexpr int kNetPackets = 100;

// One "DATA" datagram as it arrives: label, index byte 19, 77 records of
// the groups 0, 1, ... in network byte order.
std::vector<uint8_t> data_datagram() {
  std::vector<uint8_t> d = {'D', 'A', 'T', 'A', 19};
  for (int k = 0; k < DAT_MAX_RECORDS_PER_PACKET; k++) {
    data_struct r;
    r.index = k;
    for (float& c : r.data) c = DAT_NO_APPLY;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
    d.insert(d.end(), b, b + sizeof r);
  }
  rev_bytes("DATA", d.data() + 5, (int)(d.size() - 5));
  return d;
}

void BM_NetDrainData(benchmark::State& state) {
  const std::vector<uint8_t> d = data_datagram();
  mnw.track_net                = 0;
  mnw.top_win                  = 0;
  for (auto _ : state) {
    for (int k = 0; k < kNetPackets; k++) NET_test_receive(d.data(), (int)d.size(), 0x0100007Fu);
    NET_listen();
    benchmark::DoNotOptimize(v8_global_rcv);
  }
  state.SetBytesProcessed(state.iterations() * kNetPackets * (int64_t)d.size());
}
BENCHMARK(BM_NetDrainData);

// The baseline: the same bytes copied into a ring and every word swapped.
void BM_NetPlainCopySwap(benchmark::State& state) {
  const std::vector<uint8_t> d = data_datagram();
  static uint8_t             ring[kNetPackets][NET_PACKET_BYTES];
  for (auto _ : state) {
    for (int k = 0; k < kNetPackets; k++) {
      memcpy(ring[k], d.data(), d.size());
      uint8_t*  p = ring[k] + 5;
      const int n = (int)d.size() - 5;
      for (int at = 0; at + 4 <= n; at += 4) std::reverse(p + at, p + at + 4);
    }
    benchmark::DoNotOptimize(ring);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kNetPackets * (int64_t)d.size());
}
BENCHMARK(BM_NetPlainCopySwap);

}  // namespace
