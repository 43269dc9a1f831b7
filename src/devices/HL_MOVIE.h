// HL_MOVIE.h -- the movie recorder and its settings window (screen 12):
// Ctrl+Space and the menu toggle a recording of the presented frames into
// "Tolvik movie take-<n>.mov" in the program's folder.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <string>

// At start-up: the encoder not yet asked for (mnw.has_QT_movie 0).
void MOV_init();
// Whether the encoder is there: opens its libraries on the first call after
// MOV_init and sets mnw.has_QT_movie; later calls return the flag as it
// stands. Screen 12 and MOV_toggle ask before they read the flag.
bool MOV_have_encoder();
// At every shut-down: finishes a recording (whatever its age), then lets
// the encoder go.
void MOV_close();
// Each frame while mnw.movie_in_prog: MOV_grabframe just before the buffer
// swap copies the frame into the movie texture (the back buffer is
// undefined after the swap); MOV_addframe just after it scales it to the
// movie's size, reads it back, compresses it and adds it as a sample when
// 1 / mnw.movie_framerate s have passed since the last one.
void MOV_grabframe();
void MOV_addframe();
// Screen 12: the movie's rate, width and height, and what recording needs.
void manage_mov();
// Movie recording on or off; nothing without the encoder. A start waits
// one second; a stop within a second of the start is ignored.
void MOV_toggle();

// Tests: the take counter, the last movie path, and the recorder back to
// a fresh run's state (an open movie dropped unfinished).
int32_t            MOV_test_take();
const std::string& MOV_test_path();
void               MOV_test_reset();
