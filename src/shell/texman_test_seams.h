// texman_test_seams.h -- a hook that lets tests see what the texture
// manager's loads read: each image file that answered and the format its
// load asked.
// Runs: tests only. The shipped program never turns it on, and while it is
// off load_texture records nothing and allocates nothing for it.
// Reads: nothing. Writes: the records (texman.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TexLoadRecord {
  std::string path;       // the file that answered, with '/' separators
  int32_t     load_type;  // -100 to -103
  int32_t     format;     // filter word & 3: TEX_FORMAT_RGB, _RGBA, _ALPHA or _AUTO
};

// Turning it either way forgets what was recorded before. A load from
// scratch_array reads no file and records nothing.
void                       tex_test_record_loads(bool on);
std::vector<TexLoadRecord> tex_test_recorded_loads();

// The instrument images the live TexScratchBatch keeps decoded (one for each
// file and format a panel load decoded in it); 0 outside a batch.
size_t tex_batch_panel_decodes();

// True while a run of images decoded ahead is open, its pixels held: from
// tex_decode_ahead until the load of its last image is done with it, or
// until tex_decode_ahead_forget.
bool tex_test_decode_ahead_open();
