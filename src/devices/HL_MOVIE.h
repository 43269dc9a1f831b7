// HL_MOVIE.h -- the movie recorder: screen 12, and one frame added per drawn
// frame while mnw.movie_in_prog is set. Until it lands the calls take their
// least form (hl_least_devices.cpp).
// Runs: main thread.
#pragma once

void MOV_init();
void MOV_close();
void MOV_addframe();
void manage_mov();
// Movie recording on or off.
void MOV_toggle();
