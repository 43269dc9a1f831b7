// sys_movie.h -- the movie encoder: a QuickTime file of one video track of
// JPEG frames, written through libavformat and libavcodec, which are opened
// at run time (sys_movie.cpp), as the sound libraries are.
// Runs: main thread only. One movie at a time; the layer keeps the open
// movie's objects between calls.
//
// Every step that can fail returns 0 or the library's negative error
// number, which the recorder shows in its alert. The steps come in the
// order below; SYS_movie_close may come at any time and ends whatever was
// opened.
#pragma once

#include <cstdint>

// True when the libraries opened and offer the "mov" muxer and the MJPEG
// encoder. Opens them at the first call; later calls give the same answer.
bool SYS_movie_available();

// The output context and the file (an existing file of that name is
// replaced). The path is the system's own (SYS_map_path's).
int SYS_movie_create(const char* path);
// One video stream of dx x dy pixels, tag "jpeg", time base 1/600 (the
// muxer told to keep 600 as the track's time scale), then the header.
int SYS_movie_begin(int dx, int dy);
// The MJPEG encoder (intra only, normal quality) for frames of dx x dy.
int SYS_movie_encoder_open(int dx, int dy);
// The frame and packet the encoder works in and the pixel converter, made
// once here so that no frame allocates.
int SYS_movie_buffers(int dx, int dy);
// Compresses one picture of the size given at the start: rows top first,
// 4 bytes a pixel in the order alpha, red, green, blue, no gaps. The
// compressed frame is kept for SYS_movie_add_sample.
int SYS_movie_compress(const uint8_t* argb);
// Appends the last compressed frame as one sample lasting 'duration'
// 1/600-s units, starting where the previous one ended.
int SYS_movie_add_sample(int32_t duration);
// Flushes what the encoder and the muxer still hold.
int SYS_movie_flush();
// Writes the movie's index (the trailer) after the samples.
int SYS_movie_trailer();
// Closes the file and frees every object of the movie; nothing when none
// is open.
void SYS_movie_close();
