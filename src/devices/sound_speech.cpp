// sound_speech.cpp -- speech output: the one speaking voice, and the text
// that the 2-D overlay shows while it is current.
// Runs: main thread, at start-up (SPEECH_init) and whenever the controller,
// the network, a plug-in, a checklist or a replay has something to say. The
// platform synthesizes and plays in the background; nothing here waits.
// Reads: mnw.real_time, mnw.voice_avail, mnw.voice_on.  Writes:
// stl.verbal_string, stl.verbal_timeout, soun.cpTTSVoice.

#include <cstring>

#include "core/hl_types.h"
#include "devices/sound.h"
#include "platform/sys_speech.h"
#include "core/hl_alert.h"

// The text handed to the voice: 499 characters at most and the terminating
// zero. Its bytes are taken as ISO 8859-1 (the platform widens them).
constexpr size_t SPEAK_CHARS = 500;
static char      speak_str[SPEAK_CHARS];

int soun_class::SPEECH_init() {
  MACIBM_showinit("Will init speech synthesis.");
  // English at normal rate and full volume, on the device SOUND_init opened.
  // A failure is silent: the program runs without speech, and texts are
  // still kept and shown.
  if (!SYS_speech_open()) return 0;
  cpTTSVoice = 1;
  MACIBM_showinit("Did init speech synthesis.");
  return 1;
}

void soun_class::SPEECH_speakstring(std::string stl_string, int can_write) {
  // 1, 2. The text for the overlay, and with can_write the time until which
  // it shows and holds back the controller and the chatter: 6 s plus 1/8 s
  // a character.
  const size_t L = stl_string.size();
  if (can_write) stl.verbal_timeout = (float)((double)L * 0.125 + ((double)mnw.real_time + 6.0));
  stl.verbal_string = std::move(stl_string);

  // Silent without a voice or with speech off.
  if (!mnw.voice_avail || !mnw.voice_on) return;

  // 4. The first 499 characters are spoken; a longer text (from the network
  // or a plug-in) loses the rest.
  std::memset(speak_str, 0, sizeof speak_str);
  std::memcpy(speak_str, stl.verbal_string.data(), L < SPEAK_CHARS - 1 ? L : SPEAK_CHARS - 1);

  // 5, 6. What the voice was saying, and anything queued, is cut off; the
  // new text is spoken in the background. An empty text only silences it.
  SYS_speech_say(speak_str);
}
