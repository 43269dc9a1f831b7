// temporary: replaced at merge
// hl_tmp_issue13.h -- the 2-D drawing calls and the file picker that the
// widgets, the alert and the screen switcher call, declared as their issues
// give them. Least bodies in hl_tmp_issue13_stub.cpp, which also holds the
// least soun_class::SPEECH_speakstring (declared in devices/sound.h).
// Runs: main thread, context current.
#pragma once

#include <string>

// 2-D drawing and text.
float chr_dx(const char& c);
void  OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2);
void  OGL_fillrect(int colour, float alpha, float x, float y, float width, float height);
void  OGL_framerect(int colour, float alpha, float x, float y, float width, float height);
void  OGL_grayrect(float x1, float y1, float x2, float y2, float alpha);
void  OGL_number(int colour, float x, float y, float value, int digits, int decimals, int font);

// The file picker: screen 998 opens, 999 saves; non-zero with name and path
// filled on a choice, 0 on cancel.
int dialog_opensave(int open_save, int file_type, std::string* file, std::string* path);
