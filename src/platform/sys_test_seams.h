// sys_test_seams.h -- hooks that let tests steer the platform layer.
// Runs: tests only. The shipped program never calls any of these, and with
// none called the layer behaves exactly as it does for the user.
#pragma once

#include <string>
#include <vector>

// The next values SYS_rand returns, before it goes on with its own sequence.
void SYS_test_rand_script(const std::vector<int>& values);
// Puts the generator back to its state at process start (seed 1).
void SYS_test_rand_reset();
// Starts the process clock (SYS_clock_sec) again: its next reading is 0, as
// the first reading of a fresh process is.
void SYS_test_restart_clock();

// Scales the long time limits the program waits with (60 s for a worker,
// and the like); 1 by default. Callers multiply their limit by it.
void  SYS_test_set_timeout_scale(float scale);
float SYS_timeout_scale();

// Records every path that goes through SYS_map_path (the one resolver every
// file open uses), as given and as mapped.
void SYS_test_record_paths(bool on);
std::vector<std::string> SYS_test_recorded_paths();

// While on, SYS_zero_stores finds the mappings its stores lie in from the
// listing of every mapping, as on a system without the kernel's query of one
// mapping by address.
void SYS_test_zero_stores_listing(bool on);

// Makes SYS_app_path answer 'folder' (which ends in '/') in place of the
// executable's folder; null goes back to the executable's folder.
void SYS_test_set_app_path(const char* folder);

// While on, SYS_open_url only records the address (no browser starts);
// turning it on forgets the addresses recorded before.
void SYS_test_record_urls(bool on);
std::vector<std::string> SYS_test_opened_urls();

// Makes SYS_load_library load 'path' in place of any library whose file
// name is 'file_name' (the sanitizer builds' tests: their own instrumented
// plug-in manager in place of the app folder's); null names clear it.
void SYS_test_set_library_override(const char* file_name, const char* path);

// Forces headless message boxes (to stderr) whatever the display.
void SYS_test_force_headless(bool on);
// While on, the test scripts the user's input: SYS_user_can_answer is true
// even headless, so that drawn alerts and pickers wait for that input.
void SYS_test_script_user(bool on);

// Ends the window and the video system as SYS_video_shutdown does, except
// that under the offscreen driver SDL's video system and its OpenGL display
// are kept, unseen by the layer, for the next window made with the same
// colour depth. Any SYS_video_shutdown, or a start asked of another driver,
// stops them.
// With 'keep_context' (pass false after a failed case), sharing on and the
// state calls given (SYS_test_set_gl_state_ops), the window's context is
// kept too: put back to a new context's state (their reset) and no longer
// current. The next window of the same colour depth gets it in place of a
// new one when its state list (the window's size aside) is then that of the
// first new context of this process; otherwise, or when the reset fails
// (an error pending, inside glBegin/glEnd, a list being compiled), the
// context goes and the next window gets a new one.
void SYS_test_park_video(bool keep_context = false);

// What sharing a context needs of the tests: its state read and reset. The
// layer itself never reads the state of a context; without these (the
// program), sharing stays off whatever SYS_test_share_context says.
struct SysGLStateOps {
  // The current context's state list with the window's size taken out: the
  // viewport and the scissor box read as 0 x 0. False when they were not
  // (0, 0, width, height), as a new context's are on a window of that size,
  // or when there is no context.
  bool (*state_sized)(std::vector<double>* values, int width, int height);
  // Notes what of a new context's state follows its drawable (the draw and
  // read buffers), for the reset. Called on each new context.
  void (*note_new_context)();
  // Puts the current context back to a new one's state on a window of
  // width x height; false when it cannot (the context is then dropped).
  bool (*reset)(int width, int height);
  // Ends a glBegin and a display list the current context may have open,
  // for a context about to go: the software renderer, unbound or deleted
  // inside either, writes into memory it has freed.
  void (*close_open_work)();
};
// The table stays the caller's; null takes it away (and sharing with it).
void SYS_test_set_gl_state_ops(const SysGLStateOps* ops);

// Sharing of one context between the windows of a process (see
// SYS_test_park_video); off by default. While on, the state list of the
// first new context is kept as the reference.
void SYS_test_share_context(bool on);
// Counts the contexts made since the process started: a window that got
// the kept context leaves it unchanged.
int SYS_test_contexts_made();

// Forgets the key and button state, the pointer position, queued injected
// input and a pending close signal.
void SYS_test_reset_input();

// A test process that hangs must still end on SIGTERM: while the layer
// turns SIGINT and SIGTERM into a close, a close that no drain takes within
// 'seconds' raises SIGALRM (whose handler, or its default action, ends the
// process). 0, the default, waits for ever, as the program does.
void SYS_test_close_signal_limit(int seconds);
// A test process that a time-out or a person ends must not go on to its
// next test: with 'end' set, a SIGINT or SIGTERM sent from outside the
// process still asks the program's run to close, but the close limit keeps
// running after a drain took it, and once the window class goes (the run's
// shut-down is over) 'end' is called with the signal; it is to end the
// process. A signal the process raised itself only asks to close, as in the
// program. Null, the default: every signal only asks to close.
void SYS_test_end_after_outside_close(void (*end)(int sig));

// Counting of the calls made through the OpenGL entry table: on, every
// loaded entry of SYS_gl is replaced by one that counts and forwards; off
// puts the real entries back. Counts start at 0 each time counting goes on.
void SYS_test_gl_count_calls(bool on);
// Calls made through the named entry since counting went on.
int SYS_test_gl_calls(const char* name);
// True: SYS_gl_target_begin answers false, as on a driver without
// framebuffer objects, so that the window's way of drawing can be tested on
// any driver. False, the default: the target is used where it can be.
void SYS_test_gl_refuse_target(bool refuse);

// Waits until the speaking voice has synthesized (and queued for playback)
// all it was given. True when it got there within the time.
bool SYS_test_speech_wait_synthesized(int timeout_ms);
// While on, the speaking voice's synthesis stops after each piece of sound
// it queues, so that a test can say a new text in the middle of an old one.
void SYS_test_speech_hold(bool on);
// Seconds of sound synthesized and queued for the text being spoken.
double SYS_test_speech_queued_sec();

// Game controllers: attaches a virtual device with the given numbers of
// axes (up to 8 read), hats (4) and buttons (128), starting the controller
// subsystem when needed. Returns its handle, or -1. A device attached
// before the program's controllers start is found by them as a real one.
int SYS_test_joy_attach(int axes, int hats, int buttons);
// Sets what the device reports from the next SYS_joy_update on: an axis
// -32768 .. 32767, a hat 0 .. 31500 in steps of 4500 or -1 centred, a
// button down (non-zero) or up. False for an unknown handle or index.
bool SYS_test_joy_set_axis(int handle, int axis, int value);
bool SYS_test_joy_set_hat(int handle, int hat, int direction);
bool SYS_test_joy_set_button(int handle, int button, int down);
// Unplugs the device: those opened on it read as gone.
bool SYS_test_joy_detach(int handle);
void SYS_test_joy_detach_all();

// Write failures for SYS_write_file_replace: after 'bytes' more bytes have
// been written its next write fails with the system error 'err' (ENOSPC,
// EIO, ...); bytes < 0 turns the failure off. When 'at_close' is set the
// writes succeed and the close fails with 'err' instead.
void SYS_test_fail_writes(long long bytes, int err, bool at_close = false);

// The file names the sound library and the speech synthesizer are opened by
// (sys_sound_local.h), in place of the shipped ones; null keeps a shipped
// name. Takes effect only before the library's first open in the process;
// the strings are kept, not copied.
void SYS_test_set_sound_library_names(const char* openal, const char* espeak);

// The movie encoder's libavformat opened by this name (a missing one stands
// for a machine without the encoder) at the next SYS_movie_available; null
// goes back to the shipped name. Ends an open movie first.
void SYS_test_set_movie_library_names(const char* avformat);
