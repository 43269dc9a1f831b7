// sys_speech.h -- the one speaking voice: text to speech, played on the
// audio device beside the slot voices.
// Runs: calls from the main thread; synthesis runs on a thread of this
// module's own (not the worker pool) and playback on the audio device, and
// nothing the main thread calls waits for either.
// Reads and writes no global record.
//
// The voice holds at most one text: a new text cuts off the one being spoken
// and anything not yet said. It is not a slot voice: stopping slots leaves
// it alone, and it always plays at full level.
#pragma once

// Starts the voice on the open audio device (SYS_audio_open first): loads
// the synthesizer (English, normal rate, full volume) and starts the
// synthesis thread. False when there is no device or no synthesizer; every
// other call then does nothing. True at once when already started.
bool SYS_speech_open();
// Begins loading the synthesizer on a thread of its own and returns at once;
// SYS_speech_open (and SYS_speech_close) wait for it. The next
// SYS_speech_open takes its outcome as its own load's: false when it failed.
void SYS_speech_load_ahead();
// Silences the voice and ends the synthesis thread. SYS_audio_close calls it.
void SYS_speech_close();
bool SYS_speech_ready();

// Speaks a text, its bytes taken as ISO 8859-1 and ending at the first zero
// byte: silences at once what the voice was saying or still had to say, then
// returns; the new text is synthesized and played in the background. An
// empty text only silences the voice.
void SYS_speech_say(const char* latin1_text);
// Silences the voice and drops what it still had to say.
void SYS_speech_stop();
// True while a text is waiting, being synthesized or being played.
bool SYS_speech_busy();
