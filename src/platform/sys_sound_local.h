// sys_sound_local.h -- the sound library (OpenAL Soft) and the speech
// synthesizer (espeak-ng), opened at run time where they are first needed.
// Runs: any thread; each library is opened once per process, by whichever
// thread asks first (the sound device's open, the synthesizer's load), and
// its table never changes after.
// Reads and writes no global record. Local to platform/: sys_audio.cpp and
// sys_speech.cpp call the libraries through these tables alone.
//
// Neither library is linked to the program: a start loads them only on the
// threads that open the device and load the voice, after the window is up,
// rather than before main with the sixty-odd libraries the program needs
// at once. A library that is missing, or lacks an entry below, is a machine
// without a sound device, or without a voice: the open fails and says why.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <espeak-ng/espeak_ng.h>

#include <string>

// The sound library's entries. The extensions' entries are asked of the
// library itself (alGetProcAddress, alcGetProcAddress), as before.
struct SysOpenAl {
  decltype(&::alGetError)             alGetError;
  decltype(&::alIsExtensionPresent)   alIsExtensionPresent;
  decltype(&::alGetProcAddress)       alGetProcAddress;
  decltype(&::alGetInteger)           alGetInteger;
  decltype(&::alDistanceModel)        alDistanceModel;
  decltype(&::alGenSources)           alGenSources;
  decltype(&::alDeleteSources)        alDeleteSources;
  decltype(&::alGenBuffers)           alGenBuffers;
  decltype(&::alDeleteBuffers)        alDeleteBuffers;
  decltype(&::alBufferData)           alBufferData;
  decltype(&::alSourcei)              alSourcei;
  decltype(&::alSourcef)              alSourcef;
  decltype(&::alSource3f)             alSource3f;
  decltype(&::alGetSourcei)           alGetSourcei;
  decltype(&::alSourcePlay)           alSourcePlay;
  decltype(&::alSourceStop)           alSourceStop;
  decltype(&::alSourceQueueBuffers)   alSourceQueueBuffers;
  decltype(&::alSourceUnqueueBuffers) alSourceUnqueueBuffers;
  decltype(&::alcOpenDevice)          alcOpenDevice;
  decltype(&::alcCloseDevice)         alcCloseDevice;
  decltype(&::alcCreateContext)       alcCreateContext;
  decltype(&::alcDestroyContext)      alcDestroyContext;
  decltype(&::alcMakeContextCurrent)  alcMakeContextCurrent;
  decltype(&::alcGetString)           alcGetString;
  decltype(&::alcGetIntegerv)         alcGetIntegerv;
  decltype(&::alcGetProcAddress)      alcGetProcAddress;
};

// The synthesizer's entries.
struct SysEspeak {
  decltype(&::espeak_ng_InitializePath)    espeak_ng_InitializePath;
  decltype(&::espeak_ng_Initialize)        espeak_ng_Initialize;
  decltype(&::espeak_ng_ClearErrorContext) espeak_ng_ClearErrorContext;
  decltype(&::espeak_ng_InitializeOutput)  espeak_ng_InitializeOutput;
  decltype(&::espeak_ng_SetVoiceByName)    espeak_ng_SetVoiceByName;
  decltype(&::espeak_ng_GetSampleRate)     espeak_ng_GetSampleRate;
  decltype(&::espeak_SetSynthCallback)     espeak_SetSynthCallback;
  decltype(&::espeak_Synth)                espeak_Synth;
};

// Opens the sound library (once; later calls give the first one's outcome).
// Null when it is missing or lacks an entry; 'why' (may be null) then says
// which. The first successful open also has 'at_exit' run when the process
// ends before the library's own teardown (nothing may call into it after).
const SysOpenAl* SYS_openal_load(std::string* why, void (*at_exit)());
// The table once SYS_openal_load has succeeded, on a thread that has seen
// that (the opening thread, or one that joined it); null before.
const SysOpenAl* SYS_openal();

// The same for the synthesizer.
const SysEspeak* SYS_espeak_load(std::string* why);
