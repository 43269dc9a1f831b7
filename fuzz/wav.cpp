// The WAV check of the sound loader over arbitrary bytes, held in a heap
// block of exactly their size so that a read past the end is seen.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "devices/sound.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size ? size : 1]);
  if (size) memcpy(bytes.get(), data, size);
  sound_slot_struct slot{};
  try {
    SOUND_read_wav(bytes.get(), size, "fuzz.wav", &slot);
    if (slot.rate_hz != SOUND_RATE_HZ || slot.pcm.size() > size) __builtin_trap();
  } catch (const FuzzAlert&) {
    // Refused: the loader's fatal alert.
  }
  return 0;
}
