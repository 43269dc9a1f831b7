// Spoken texts come from the network and from plug-ins: any bytes are
// synthesized, or cut off by the next text, without harm.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/sys_audio.h"
#include "platform/sys_speech.h"
#include "platform/sys_test_seams.h"

namespace {
constexpr int SPEECH_FRAMES = 256;
float s_speech_mix[2 * SPEECH_FRAMES];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_open = SYS_audio_open_loopback(1, 44100) && SYS_speech_open();
  if (!s_open) return 0;
  // At most the 499 characters the program ever passes.
  std::string text((const char*)data, size < 499 ? size : 499);
  SYS_speech_say(text.c_str());
  // Every other text is synthesized to its end; the rest are cut off by the
  // next one while under way.
  if (size % 2) SYS_test_speech_wait_synthesized(10000);
  SYS_audio_render(s_speech_mix, SPEECH_FRAMES);
  return 0;
}
