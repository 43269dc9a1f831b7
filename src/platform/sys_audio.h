// sys_audio.h -- sound output: one playback device and a fixed set of
// numbered slot voices, each holding one recorded sound.
// Runs: main thread only, from start-up to shut-down; the device mixes on its
// own thread and nothing here waits for it (but for an open begun ahead).
// Reads and writes no global record.
//
// A slot voice plays one sound at a time, once or looping, with its own
// level and pitch. A mono sound is heard equally loud on both sides at the
// level asked for: there is no panning and no centre attenuation. Speech
// (sys_speech.h) plays on a voice of its own that is not a slot: stopping
// slots leaves it alone.
#pragma once

#include <cstddef>

enum SysAudioDevice {
  SYS_AUDIO_CLOSED = 0,  // nothing open: every call below does nothing
  SYS_AUDIO_SPEAKERS,    // the system's default playback device
  SYS_AUDIO_SILENT,      // no usable device: sound is mixed in real time into
                         // nothing, so that voices start, run and end as
                         // they would on a device
  SYS_AUDIO_LOOPBACK,    // tests: mixed only when SYS_audio_render asks
};

// ---------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------

// Opens the default playback device with 'slots' slot voices (numbered 0 to
// slots - 1) and one more for speech. When no device opens, or the device
// cannot give that many voices, the silent device stands in; the caller
// learns which from SYS_audio_device and logs SYS_audio_describe. False only
// when not even the silent device could be made (then nothing is open).
// Closes whatever was open first.
bool SYS_audio_open(int slots);
// Begins SYS_audio_open(slots) on a thread of its own and returns at once:
// a later SYS_audio_open with the same slots waits for it and returns its
// result, so the device opens while the caller does other work. Every other
// call here waits for it first. Nothing when an open is already pending.
void SYS_audio_open_ahead(int slots);

// Tests: a device that mixes only when SYS_audio_render is called, into
// interleaved stereo floats at 'rate_hz'. The same mix as the real device,
// deterministic and faster than real time.
bool SYS_audio_open_loopback(int slots, int rate_hz);

// Stops speech (SYS_speech_close) and every slot, and releases the device.
// A process that exits with the device open closes it on the way out.
void SYS_audio_close();

SysAudioDevice SYS_audio_device();
// One line for the log: the device's name, or why the silent device stands
// in ("silent: the default playback device did not open"). Empty while
// closed.
const char* SYS_audio_describe();
int         SYS_audio_slot_count();  // 0 while closed
int         SYS_audio_mix_rate();    // hertz of the mix; 0 while closed

// Loopback only: mixes the next 'frames' sample frames into 'out' (2 floats
// a frame, left then right, full scale +-1). False, and nothing written, on
// any other device.
bool SYS_audio_render(float* out, int frames);

// ---------------------------------------------------------------------------
// Slot voices
//
// A slot number outside 0 to slots - 1, or any call while closed, does
// nothing (SYS_audio_playing answers false). Setting level and pitch never
// allocates; loading does.
// ---------------------------------------------------------------------------

// Loads PCM samples into a slot, replacing (and silencing) what it held:
// 'bits' 8 (unsigned) or 16 (signed, little-endian), 'channels' 1 or 2
// (interleaved), 'rate_hz' 1 to 192000. A trailing partial sample frame is
// dropped. False, and the slot left empty, for any other format and for
// less than one whole sample frame.
bool SYS_audio_load(int slot, const void* pcm, size_t bytes, int channels, int bits, int rate_hz);
bool SYS_audio_loaded(int slot);
// Sound buffers the slots hold: slots that loaded the same samples in the
// same format share one, so the library keeps each sound once.
int  SYS_audio_buffers_held();

// Starts the slot's sound from its beginning, once or looping; a slot that
// is already playing starts over. Does nothing for an empty slot.
void SYS_audio_play(int slot, bool loop);
void SYS_audio_stop(int slot);
// True from SYS_audio_play until the sound has played to its end (never, for
// a loop) or the slot is stopped or reloaded.
bool SYS_audio_playing(int slot);

// Level in hundredths of a decibel, 0 full level: the amplitude gain is
// 10^(hundredths_db / 2000). Values above 0 play at full level; -10000 and
// below are silence. A new slot is at full level.
void SYS_audio_set_volume(int slot, int hundredths_db);
// Playback rate as a ratio to the recording's own rate: 1 plays it as
// recorded, 2 an octave up and twice as fast. Clamped to 0 to 16; 0 holds
// the sound where it is. A new slot plays at 1.
void SYS_audio_set_pitch(int slot, float ratio);
