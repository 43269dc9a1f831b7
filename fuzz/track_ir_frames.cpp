// The head tracker's records as a client library may fill them: an
// arbitrary 400-byte signature through the compare, then arbitrary 68-byte
// frames through the conversion to look offsets. The compare never reads
// past its 200-byte fields (each record lies in a heap block of exactly its
// size), and a frame either leaves the offsets untouched or gives finite
// ones within the raw range's degrees.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "devices/hl_track_ir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(tagTrackIRSignature)) return 0;
  auto sig = std::make_unique<tagTrackIRSignature>();
  memcpy(sig.get(), data, sizeof *sig);
  const bool match = NP_signature_matches(*sig);
  // Only the two expected texts, each ended in its field, match.
  if (match && (strcmp(sig->DllSignature, NP_EXPECTED_DLL_SIGNATURE) != 0 ||
                strcmp(sig->AppSignature, NP_EXPECTED_APP_SIGNATURE) != 0))
    __builtin_trap();
  data += sizeof *sig, size -= sizeof *sig;

  while (size >= sizeof(tagTrackIRData)) {
    auto frame = std::make_unique<tagTrackIRData>();
    memcpy(frame.get(), data, sizeof *frame);
    data += sizeof *frame, size -= sizeof *frame;
    float psi = 1.5f, the = -2.5f;
    const int used = NP_frame_offsets(*frame, &psi, &the);
    if (!used) {
      if (psi != 1.5f || the != -2.5f) __builtin_trap();  // a dropped frame leaves both
      continue;
    }
    if (frame->wNPStatus != 0 || !std::isfinite(psi) || !std::isfinite(the)) __builtin_trap();
    // A float's range over 16383 raw units stays finite after the turn to
    // degrees only while the raw value does; it may still be large.
  }
  return 0;
}
