// texman_images.cpp -- the image sources of load_texture and the bitmap
// writer: an image already composed in scratch_array, PNG files through
// libpng, uncompressed 24-bit BMP files; resampling to the scaled size and
// compositing panel instruments into the panel picture.
// Runs: main thread, one image at a time (the load's decoder state and the
// second image buffer are module-wide); from load_texture, and from the
// screenshot and paint-template writers. The decodes ahead run on the worker
// pool, each with a decoder of its own, writing only their images.
// Reads: veh[0] panel slots, win_gamma, scratch_dx, scratch_dy. Writes:
// scratch_array, the shared output stream ouf.

#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/load_close.h"
#include "platform/sys_gl.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "core/hl_alert.h"
#include "shell/texman.h"
#include "shell/texman_test_seams.h"

static constexpr int32_t IMAGES_PANEL_FIRST  = 647;   // slot of panel slot 0's instrument image
static constexpr int32_t PANEL_STRIDE = 1024;  // pixels per row of the panel picture and of decode-only loads

[[noreturn]] static void image_fatal(const std::string& l1, const std::string& l2, const std::string& l3,
                                     const std::string& l4, int line) {
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "texman", line);
  throw TolvException(l1, l2, l3, l4, "texman", line);  // not reached: the fatal alert ends the process
}

// The path with its last four characters (the extension) replaced.
static std::string with_extension(const std::string& path, const char* ext) {
  if (path.size() <= 4) return path;
  return path.substr(0, path.size() - 4) + ext;
}

// Source index of output pixel k at this scale: truncated, kept inside the image.
static int32_t source_index(int32_t k, float scale, int32_t size) {
  const double v = (double)k / (double)scale;
  if (!(v < (double)(size - 1))) return size - 1;
  return v < 0.0 ? 0 : (int32_t)v;
}

// ===========================================================================
// An image composed in memory
// ===========================================================================
int32_t load_buf_into_scratch(const std::string& name, int32_t slot, int32_t load_type, int32_t filter,
                              int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot, int32_t* dy_tot) {
  check_load_type(name.c_str(), load_type);
  if (name.compare(0, 13, "scratch_array") != 0) return 0;
  int32_t off_x, off_y;
  get_scale(name.c_str(), slot, load_type, filter, scratch_dx, scratch_dy, dx_scaled, dy_scaled, dx_tot, dy_tot,
            &off_x, &off_y, 1);
  return 1;
}

// ===========================================================================
// The buffer's part that may be other than 0
// ===========================================================================

static int    scratch_batches   = 0;                 // TexScratchBatch instances alive
static size_t scratch_dirty_end = TEX_SCRATCH_SIZE;  // every byte at or past it reads 0 (trusted in a batch)

// The instrument images a batch decodes for the panel picture (load type
// -102), kept until the outermost batch ends: the forward panel and its lit
// twin compose the same instruments, and a panel may show one type in several
// slots, so each image is decoded once an aircraft load. The decoder writes
// each image straight into a few large blocks, its rows packed (w x bytes a
// row) and bottom row first, as into the image buffers; the table finds them
// by the file's path and the format asked.
struct PanelDecode {
  const uint8_t* pixels;  // its bottom row, in one of panel_decode_blocks
  int32_t        w, h;    // pixels
  uint8_t        bytes;   // per pixel, as decoded
};
static constexpr size_t PANEL_DECODE_BLOCK_BYTES = 1u << 20;  // more than most instruments; a larger one gets its own
static std::vector<std::unique_ptr<uint8_t[]>>      panel_decode_blocks;
static uint8_t*                                     panel_decode_next = nullptr;  // first free byte of the last block
static size_t                                       panel_decode_free = 0;        // free bytes from there on
static std::unordered_map<std::string, PanelDecode> panel_decodes;

// Room for n bytes of decoded pixels, uninitialised (the decoder writes
// every byte of it).
static uint8_t* panel_decode_room(size_t n) {
  if (n > panel_decode_free) {
    const size_t block = std::max(n, PANEL_DECODE_BLOCK_BYTES);
    panel_decode_blocks.emplace_back(new uint8_t[block]);
    panel_decode_next = panel_decode_blocks.back().get();
    panel_decode_free = block;
  }
  uint8_t* at = panel_decode_next;
  panel_decode_next += n;
  panel_decode_free -= n;
  return at;
}

// Forgets every kept decode and gives their blocks back.
static void panel_decodes_forget() {
  panel_decodes.clear();
  std::vector<std::unique_ptr<uint8_t[]>>().swap(panel_decode_blocks);
  panel_decode_next = nullptr;
  panel_decode_free = 0;
}

// The image files a batch reads are mapped one after another into one
// reserved range and unmapped together when the batch ends (the unmap of
// each file alone stopped every CPU the graphics driver's threads ran on);
// outside a batch each file is unmapped when its load ends. 16 MiB holds
// the start-up's largest batch; a batch that reads more starts the range
// again when it is full, and a larger file is mapped on its own.
static SysMapArena      image_arena;
static constexpr size_t IMAGE_ARENA_BYTES = 16u << 20;

// A batch starts knowing nothing of the buffer, and leaves nothing trusted
// and none of its files mapped.
TexScratchBatch::TexScratchBatch() {
  if (scratch_batches++ == 0) scratch_dirty_end = TEX_SCRATCH_SIZE;
}
TexScratchBatch::~TexScratchBatch() {
  if (--scratch_batches != 0) return;
  scratch_dirty_end = TEX_SCRATCH_SIZE;
  SYS_map_arena_release(&image_arena);
  panel_decodes_forget();
}

size_t tex_batch_panel_decodes() { return panel_decodes.size(); }

size_t tex_batch_files_mapped_bytes() { return image_arena.used; }

void tex_scratch_written(size_t end) {
  scratch_dirty_end = std::max(scratch_dirty_end, std::min(end, TEX_SCRATCH_SIZE));
}

size_t tex_scratch_dirty_end() { return scratch_batches ? scratch_dirty_end : TEX_SCRATCH_SIZE; }

// Sets bytes [from, TEX_SCRATCH_SIZE) to 0: all of them outside a batch,
// inside one only those up to the end of what was written since.
static void clear_scratch_from(size_t from) {
  const size_t end = tex_scratch_dirty_end();
  if (end > from) std::memset(scratch_array + from, 0, end - from);
  scratch_dirty_end = from;
}

void tex_scratch_clear() { clear_scratch_from(0); }

// ===========================================================================
// PNG
// ===========================================================================

// The second image buffer: a PNG lands here first when it must be resampled
// or composited. Zeroed pages outside static storage, as the image buffers.
static uint8_t (&scratch_array_temp)[4194319] =
    *static_cast<uint8_t (*)[4194319]>(SYS_zeroed_store_large_pages(sizeof(uint8_t[4194319])));

// Decoder state, valid during one decode.
static unsigned char* png_unused_begin;
static TolvMappedFile png_mapped_file(nullptr, &png_unused_begin);  // the file being decoded

// An image is at most 1024 x 1024 pixels: 4 MiB as RGBA, 3 MiB as a 24-bit
// bitmap. Eight times that leaves room for any compression that grows the
// data and for the chunks a paint program adds; a larger file is refused
// from its size before it is mapped, with a line in the log.
static constexpr size_t IMAGE_FILE_MAX_BYTES = 32u << 20;

// Maps an image file of at most IMAGE_FILE_MAX_BYTES into 'file' (inside a
// batch, into the batch's range); the log names one that is larger.
static unsigned char* map_image(TolvMappedFile& file, const std::string& path) {
  const std::string mapped = SYS_map_path(path.c_str());
  unsigned char*    b      = scratch_batches ? file.retry_in(&image_arena, IMAGE_ARENA_BYTES, mapped.c_str(), IMAGE_FILE_MAX_BYTES)
                                             : file.retry(mapped.c_str(), IMAGE_FILE_MAX_BYTES);
  if (file.too_large())
    IO_log_too_large("load_texture", path, (long long)file.too_large(), (long long)IMAGE_FILE_MAX_BYTES);
  return b;
}
static std::string    ping_path;                                   // its path, for messages

// The bytes one decode reads (libpng's input), with its read cursor. Each
// decoder has its own: the main thread's loads and each worker decoding ahead.
struct PngSource {
  const unsigned char* data = nullptr;
  size_t               size = 0;
  size_t               pos  = 0;
};
// What libpng's last error said, kept for the decoder that owns it.
struct PngFailure {
  char text[256] = {};
  bool seen      = false;  // an error reached my_error
};
static PngSource  png_source;   // the main thread's load: the mapped file
static PngFailure png_failure;  // and its error

// libpng's read callback: copies from the decoder's bytes; a read past their
// end is a libpng error.
static void my_readbuf(png_structp png, png_bytep dst, png_size_t length) {
  PngSource& src = *static_cast<PngSource*>(png_get_io_ptr(png));
  if (src.pos > src.size || length > src.size - src.pos) png_error(png, "PNG Read Error, overran end of buffer!");
  std::memcpy(dst, src.data + src.pos, length);
  src.pos += length;
}

// libpng's error callback. The fatal alert is raised once the decoder is
// back on our side of the recovery point, with the library's structures
// freed: keep the message and return there.
static void my_error(png_structp png, png_const_charp message) {
  PngFailure& f = *static_cast<PngFailure*>(png_get_error_ptr(png));
  std::strncpy(f.text, message ? message : "", sizeof f.text - 1);
  f.text[sizeof f.text - 1] = 0;
  f.seen                    = true;
  png_longjmp(png, 1);
}

static void my_warning(png_structp, png_const_charp) {}

// What one decode learns and decides; lives in load_png_into_scratch's
// frame, so nothing of it is lost when libpng jumps back.
struct PngJob {
  uint8_t     bytes;      // bytes per pixel wanted (in), and as decoded (out)
  int32_t     automatic;  // the byte count follows the image's colour type
  png_uint_32 width, height;
  int         color_type;
  size_t      channels, rowbytes;  // as libpng will deliver the rows
};

// Reads the header from 'src' (the signature already read) and sets up the
// transforms so that every row holds 'bytes' bytes per pixel. False when
// libpng raised an error (the jump lands here; this frame holds nothing that
// needs destroying).
static bool png_read_header(png_structp png, png_infop info, PngSource* src, PngJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, src, my_readbuf);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  int bit_depth = 0, interlace = 0;
  png_get_IHDR(png, info, &job->width, &job->height, &bit_depth, &job->color_type, &interlace, nullptr, nullptr);
  const int  ct   = job->color_type;
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  // Screen gamma 2.2; the file's own gamma, or 1/1.8 for a file that gives none.
  double file_gamma = 0.0;
  if (!png_get_gAMA(png, info, &file_gamma)) file_gamma = 1.0 / 1.8;
  png_set_gamma(png, 2.2, file_gamma);

  // Palette, low-bit grey and transparency chunks expand; 8-bit samples.
  if ((ct == PNG_COLOR_TYPE_PALETTE && bit_depth <= 8) || (ct == PNG_COLOR_TYPE_GRAY && bit_depth < 8) || trns)
    png_set_expand(png);
  if (bit_depth == 16) png_set_strip_16(png);
  if (bit_depth < 8) png_set_packing(png);

  // The automatic format follows the image: RGB 3 bytes, RGBA 4. An RGB
  // image with a transparency chunk keeps its 4 bytes, since it has alpha.
  uint8_t want = job->bytes;
  if (job->automatic) {
    if (ct == PNG_COLOR_TYPE_RGB && !trns && want == 4) want = 3;
    if (ct == PNG_COLOR_TYPE_RGB_ALPHA && want == 3) want = 4;
  }

  // Colour and alpha to match the byte count: grey widens to RGB for 3 and 4
  // bytes, colour narrows to grey (default weights, silently) for 1 and 2; a
  // missing alpha is filled with 255, an unwanted one dropped.
  const bool colour     = (ct & PNG_COLOR_MASK_COLOR) != 0;
  const bool alpha      = (ct & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  const bool want_alpha = want == 4 || want == 2;
  if (want >= 3 && !colour) png_set_gray_to_rgb(png);
  if (want <= 2 && colour) png_set_rgb_to_gray(png, 1, -1, -1);
  if (want_alpha && !alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  if (!want_alpha && alpha) png_set_strip_alpha(png);

  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  job->bytes    = want;
  job->channels = png_get_channels(png, info);
  job->rowbytes = png_get_rowbytes(png, info);
  return true;
}

// Reads every row (all passes of an interlaced image) through the row table.
static bool png_read_rows(png_structp png, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// Frees libpng's structures and the mapping however the decode ends.
struct PngRelease {
  png_structp png  = nullptr;
  png_infop   info = nullptr;
  ~PngRelease() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    png_mapped_file.retry(nullptr);
  }
};

// The instrument types whose images are drawn by their own code, never
// composited into the panel picture: synthetic vision, EFIS elements, ECAM
// engine gauges, head-up display elements, the orbital EFIS element.
static bool drawn_not_composited(int32_t type) {
  return type == 227 || (type >= 235 && type <= 264) || (type >= 328 && type <= 360) ||
         (type >= 479 && type <= 498) || type == 634;
}

// Composites the decoded w x h image (rows of 'stride' pixels, bottom row
// first from 'image') into the panel picture in scratch_array at (off_x,
// off_y), scaled by 'scale'. With 4 bytes the source's alpha blends it over
// the picture; other byte counts copy.
static void composite_panel(const uint8_t* image, int32_t stride, int32_t w, int32_t h, int32_t dxs, int32_t dys,
                            float scale, int32_t off_x, int32_t off_y, int bytes) {
  for (int32_t j = 0; j < dys; ++j) {
    const int32_t sr = source_index(j, scale, h);
    const int32_t dr = std::clamp(off_y + j, 0, PANEL_STRIDE - 1);
    for (int32_t i = 0; i < dxs; ++i) {
      const int32_t  sc  = source_index(i, scale, w);
      const int32_t  dc  = std::clamp(off_x + i, 0, PANEL_STRIDE - 1);
      const uint8_t* src = image + ((size_t)sr * stride + sc) * bytes;
      uint8_t*       dst = scratch_array + ((size_t)dr * PANEL_STRIDE + dc) * bytes;
      if (bytes != 4) {
        std::memcpy(dst, src, (size_t)bytes);
        continue;
      }
      const int a = src[3];
      if (a != 0)
        for (int c = 0; c < 3; ++c) dst[c] = (uint8_t)(src[c] * a / 256 + dst[c] * (256 - a) / 256);
      dst[3] = (uint8_t)std::min(255, a + dst[3]);
    }
  }
}

// The end of a panel or overlay load: the decoded image composited into the
// panel picture, except an instrument drawn by its own code. Answers 1.
static int32_t compose_decoded(const uint8_t* image, int32_t stride, int32_t w, int32_t h, int32_t slot,
                               int32_t load_type, int32_t dxs, int32_t dys, float scale, int32_t off_x, int32_t off_y,
                               int bytes) {
  if (load_type == TEX_LOAD_PANEL && drawn_not_composited(veh[0].ins_type[slot - IMAGES_PANEL_FIRST])) return 1;
  tex_scratch_written(TEX_SCRATCH_SIZE);
  composite_panel(image, stride, w, h, dxs, dys, scale, off_x, off_y, bytes);
  return 1;
}

// ===========================================================================
// Decoding ahead
// ===========================================================================

// Where an image of the run stands (under ahead_lock): free, being decoded
// by the thread that claimed it (a worker, or the main thread when a load
// needs it before any worker has begun it), or done.
enum AheadState : uint8_t { AHEAD_FREE, AHEAD_CLAIMED, AHEAD_DONE };

// One image of the run. The main thread fills the request (path, bytes,
// automatic) when it queues the run; the thread that claims it fills the
// rest, which the main thread reads only once it is done.
struct AheadImage {
  std::string                path;       // the ".png" path, as load_png_into_scratch takes it
  std::string                mapped;     // the same as the system opens it
  uint8_t                    bytes;      // per pixel, as the load asks
  int32_t                    automatic;  // the load's automatic format
  AheadState                 state     = AHEAD_FREE;
  bool                       decoded   = false;
  const uint8_t*             pixels    = nullptr;  // rows packed (w x bytes_out), bottom row first
  std::unique_ptr<uint8_t[]> own;                  // the pixels when the run's block was full
  int32_t                    w = 0, h = 0;
  uint8_t                    bytes_out = 0;        // per pixel, as decoded
};
// One pool job: a stretch of the run's images, claimed and decoded in order
// (those claimed already are passed over).
struct AheadJob {
  size_t first, end;  // images [first, end)
};

// A run is cut into about this many jobs of neighbouring images: the pool
// (one worker per processor) gets several jobs a worker to even out large
// and small images, and each job maps its files into one range.
static constexpr size_t AHEAD_JOBS = 32;
// The run's pixels share one block from the heap (the main thread's, laid
// out on large pages; freed, it serves the loads that follow, and its pages
// untouched cost nothing). The world's 302 built-in images decode to
// 16.2 MiB (the shipped images, 16-byte aligned each); the rest leaves room
// for images replaced by larger ones. An image that finds the block full
// gets a block of its own.
static constexpr size_t AHEAD_BLOCK_BYTES = 20u << 20;

// One run: its images, its jobs and the block their pixels share. The main
// thread makes it, links it as the current run, then queues its jobs; it
// may add images and their jobs to it while it runs (under ahead_lock: the
// images sit in a deque, so the workers' references to those they decode
// stay good); it unlinks it and frees it once no image of it is being
// decoded. The run tracks its images itself: nothing waits for the pool,
// which a shut-down may stop (with jobs of the run still queued) and a new
// start replace.
struct AheadRun {
  uint64_t                                serial = 0;  // tells a run from a later one made at its address
  std::deque<AheadImage>                  images;
  std::vector<AheadJob>                   jobs;
  std::unordered_map<std::string, size_t> index;  // images not yet taken, by decode key (main thread)
  uint8_t*                                block = nullptr;
  std::atomic<size_t>                     block_used{0};
  ~AheadRun() { std::free(block); }
};

static std::mutex              ahead_lock;          // the link below and every image's state
static std::condition_variable ahead_image_done;    // signalled with the lock held
static AheadRun*               ahead_run = nullptr;  // the current run; only the main thread changes it
static uint64_t                ahead_serial = 0;    // the last run's serial (main thread)
// Runs whose decodes outlived the shut-down's wait: kept, never freed, for
// the workers still writing into them.
static std::vector<AheadRun*>  ahead_abandoned;

// The decode's identity: the file and the format asked (the automatic
// format may change the byte count).
static std::string decode_key(const std::string& path, uint8_t bytes, int32_t automatic) {
  std::string key = path;
  key += '\0';
  key += (char)('0' + bytes);
  key += automatic ? 'a' : 'f';
  return key;
}

// Room for n bytes of pixels in the run's block, 16-byte aligned; null when
// the block is full. Safe on a worker.
static uint8_t* ahead_room(AheadRun& run, size_t n) {
  if (!run.block) return nullptr;
  const size_t need = (n + 15) & ~(size_t)15;
  const size_t at   = run.block_used.fetch_add(need, std::memory_order_relaxed);
  if (at > AHEAD_BLOCK_BYTES || need > AHEAD_BLOCK_BYTES - at) return nullptr;
  return run.block + at;
}

// Decodes one image as load_png_into_scratch would (the same header set-up
// and transforms), into packed rows. Leaves it undecoded at the first
// trouble of any kind: its load then reads it and says what is wrong. Safe
// on a worker: touches only this image, its own decoder and the block's
// counter, and logs nothing.
static void decode_ahead_one(AheadRun& run, AheadImage& img, SysMapArena* arena) {
  TolvMappedFile       file(nullptr, nullptr);
  const unsigned char* b = file.retry_in(arena, IMAGE_ARENA_BYTES, img.mapped.c_str(), IMAGE_FILE_MAX_BYTES);
  if (!b || file.size() < 8 || png_sig_cmp(b, 0, 8) != 0) return;

  PngFailure  failure;
  PngSource   src{b, file.size(), 8};
  png_structp png  = png_create_read_struct(png_get_libpng_ver(nullptr), &failure, my_error, my_warning);
  png_infop   info = png ? png_create_info_struct(png) : nullptr;
  struct Release {
    png_structp& png;
    png_infop&   info;
    ~Release() {
      if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
  } release{png, info};
  if (!info) return;

  PngJob job{};
  job.bytes     = img.bytes;
  job.automatic = img.automatic;
  if (!png_read_header(png, info, &src, &job)) return;
  if (job.channels != job.bytes || job.rowbytes != (size_t)job.width * job.bytes) return;
  if (job.width < 1 || job.height < 1 || job.width > (png_uint_32)TEX_MAX_SIDE || job.height > (png_uint_32)TEX_MAX_SIDE)
    return;
  const int32_t w = (int32_t)job.width, h = (int32_t)job.height;
  const size_t  row = (size_t)w * job.bytes;
  uint8_t*      px  = ahead_room(run, row * h);
  std::unique_ptr<uint8_t[]> own;
  if (!px) {
    own.reset(new uint8_t[row * h]);
    px = own.get();
  }
  std::vector<png_bytep> rows((size_t)h);
  for (int32_t r = 0; r < h; ++r) rows[(size_t)r] = px + (size_t)(h - 1 - r) * row;
  if (!png_read_rows(png, rows.data())) return;

  img.own       = std::move(own);
  img.pixels    = px;
  img.w         = w;
  img.h         = h;
  img.bytes_out = job.bytes;
  img.decoded   = true;
}

// Marks image i done and wakes whoever waits for it.
static void ahead_done(AheadRun& run, size_t i) {
  std::lock_guard<std::mutex> l(ahead_lock);
  run.images[i].state = AHEAD_DONE;
  ahead_image_done.notify_all();
}

// A pool job: the images of stretch j of the current run that nobody has
// claimed, their files mapped into one range that goes in one step at the
// end (an unmap stops every CPU the process runs on). It claims each image
// in turn, only while the run it began with is still the current one (a
// job queued for an earlier run, or one still queued after its run ended,
// decodes nothing of a run that is gone).
static int decode_ahead_job(int j) {
  AheadRun* run;
  uint64_t  serial;
  size_t    first, end;
  {
    std::lock_guard<std::mutex> l(ahead_lock);
    run = ahead_run;
    if (!run || (size_t)j >= run->jobs.size()) return 0;
    serial = run->serial;
    first  = run->jobs[(size_t)j].first;
    end    = run->jobs[(size_t)j].end;
  }
  SysMapArena arena;
  for (size_t i = first; i < end; ++i) {
    AheadImage* img;
    {
      std::lock_guard<std::mutex> l(ahead_lock);
      if (ahead_run != run || run->serial != serial) break;
      img = &run->images[i];
      if (img->state != AHEAD_FREE) continue;
      img->state = AHEAD_CLAIMED;
    }
    try {
      decode_ahead_one(*run, *img, &arena);
    } catch (...) {
      // Out of memory, say: the load reads the image itself.
    }
    ahead_done(*run, i);
  }
  SYS_map_arena_free(&arena);
  return 0;
}

// Makes sure image i is done: decodes it here if no worker has begun it,
// else waits for it as the pool's users wait for a worker (a close looked
// for between slices of 50 ms, 60 s at most).
static void ahead_wait(AheadRun& run, size_t i) {
  std::unique_lock<std::mutex> l(ahead_lock);
  AheadImage& img = run.images[i];
  if (img.state == AHEAD_FREE) {
    img.state = AHEAD_CLAIMED;
    l.unlock();
    SysMapArena arena;
    try {
      decode_ahead_one(run, img, &arena);
    } catch (...) {
      // The load reads the image itself.
    }
    SYS_map_arena_free(&arena);
    l.lock();
    img.state = AHEAD_DONE;
    return;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(60.0 * SYS_timeout_scale());
  while (img.state != AHEAD_DONE) {
    if (std::chrono::steady_clock::now() >= deadline) {
      l.unlock();
      image_fatal("Timed out decoding images after 60 seconds.", "", "", "", __LINE__);
    }
    if (ahead_image_done.wait_for(l, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
      l.unlock();
      LOAD_check_close();
      l.lock();
    }
  }
}

// The decoded image for this load, taken out of the run (a later load of
// it reads the file); null when the run holds no such image or could not
// decode it.
static AheadImage* ahead_take(const std::string& path, uint8_t bytes, int32_t automatic) {
  AheadRun* run = ahead_run;
  if (!run || run->index.empty()) return nullptr;
  const auto it = run->index.find(decode_key(path, bytes, automatic));
  if (it == run->index.end()) return nullptr;
  const size_t it_index = it->second;
  AheadImage&  img      = run->images[it_index];
  run->index.erase(it);
  ahead_wait(*run, it_index);
  return img.decoded ? &img : nullptr;
}

void tex_decode_ahead(const TexAheadRequest* requests, size_t count) {
  tex_decode_ahead_forget();
  tex_decode_ahead_more(requests, count);
}

void tex_decode_ahead_more(const TexAheadRequest* requests, size_t count) {
  std::deque<AheadImage> added;
  std::unique_ptr<AheadRun> made;
  AheadRun*                 run = ahead_run;
  if (!run) {
    made = std::make_unique<AheadRun>();
    run  = made.get();
  }
  const size_t first = run->images.size();
  for (size_t i = 0; i < count; ++i) {
    // A name the load would refuse as too long for its 500-character field
    // is left to the load, which says so in its turn.
    if (std::strlen(requests[i].name) >= (size_t)C_TO_C_FIELD || std::strlen(app_path.c_str()) >= (size_t)C_TO_C_FIELD)
      continue;
    bool       automatic = false;
    AheadImage img;
    img.bytes     = tex_filter_bytes(requests[i].filter, &automatic);
    img.automatic = automatic ? 1 : 0;
    img.path      = tex_png_path(requests[i].name);
    // A second load of the same image reads its file, as before.
    if (!run->index.emplace(decode_key(img.path, img.bytes, img.automatic), first + added.size()).second) continue;
    // The names are resolved here, in the loads' order, as the loads would
    // have resolved them; the workers only open what they are given.
    img.mapped = SYS_map_path(img.path.c_str());
    added.push_back(std::move(img));
  }
  if (added.empty()) return;
  const size_t per_job = std::max<size_t>(1, (added.size() + AHEAD_JOBS - 1) / AHEAD_JOBS);
  std::vector<AheadJob> jobs;
  for (size_t at = 0; at < added.size(); at += per_job)
    jobs.push_back({first + at, first + std::min(at + per_job, added.size())});
  if (made) {
    made->serial = ++ahead_serial;
    made->block  = static_cast<uint8_t*>(std::malloc(AHEAD_BLOCK_BYTES));
  }
  size_t job0;
  {
    // Every image and job is in place before the jobs are queued: they
    // read the run's tables while they run. A new run is linked only now.
    std::lock_guard<std::mutex> l(ahead_lock);
    for (AheadImage& img : added) run->images.push_back(std::move(img));
    job0 = run->jobs.size();
    run->jobs.insert(run->jobs.end(), jobs.begin(), jobs.end());
    if (made) ahead_run = made.release();
  }
  for (size_t j = 0; j < jobs.size(); ++j) THREAD_Detach(THREAD_RunAsync(decode_ahead_job, (int)(job0 + j), 0));
}

void tex_decode_ahead_forget() {
  AheadRun* run = ahead_run;
  if (!run) return;
  std::unique_lock<std::mutex> l(ahead_lock);
  ahead_run = nullptr;  // nobody claims any of its images from here on
  // An image being decoded ends within milliseconds: the pool's limit for
  // a worker at shut-down (1 s) is plenty.
  const auto none_claimed = [run] {
    for (const AheadImage& img : run->images)
      if (img.state == AHEAD_CLAIMED) return false;
    return true;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(SYS_timeout_scale());
  if (!ahead_image_done.wait_until(l, deadline, none_claimed)) {
    ahead_abandoned.push_back(run);
    return;
  }
  l.unlock();
  delete run;
}

size_t tex_decode_ahead_pending() { return ahead_run ? ahead_run->index.size() : 0; }

bool tex_test_decode_ahead_open() { return ahead_run != nullptr; }

bool TexAheadList::chain(std::initializer_list<std::string> candidates, int32_t filter) {
  for (const std::string& c : candidates) {
    const std::string png = tex_png_path(c);
    if (SYS_is_file(SYS_map_path(png.c_str()).c_str())) {
      names.push_back(c);
      filters.push_back(filter);
      return true;
    }
    const std::string bmp = with_extension(png, ".bmp");
    if (SYS_is_file(SYS_map_path(bmp.c_str()).c_str())) return true;
  }
  return false;
}

void TexAheadList::queue() const {
  tex_decode_ahead_forget();
  queue_more();
}

void TexAheadList::queue_more() const {
  std::vector<TexAheadRequest> requests(names.size());
  for (size_t i = 0; i < names.size(); ++i) requests[i] = {names[i].c_str(), filters[i]};
  tex_decode_ahead_more(requests.data(), requests.size());
}

// ===========================================================================
// PNG loads
// ===========================================================================

int32_t load_png_into_scratch(std::string path, int32_t slot, int32_t load_type, int32_t filter, uint8_t* bytes,
                              int32_t automatic, int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot,
                              int32_t* dy_tot) {
  ping_path = path;
  check_load_type(path.c_str(), load_type);
  check_bytes(path.c_str(), *bytes);
  path = with_extension(path, ".png");
  set_dir_chars(path);

  // An instrument image this batch decoded already, in the format asked:
  // composed again from the kept pixels, the file neither mapped nor read.
  const bool  keep = load_type == TEX_LOAD_PANEL && scratch_batches > 0;
  std::string key;
  if (keep) {
    key = decode_key(path, *bytes, automatic);
    const auto kept = panel_decodes.find(key);
    if (kept != panel_decodes.end()) {
      const PanelDecode& d     = kept->second;
      int32_t            off_x = 0, off_y = 0;
      const float scale = get_scale(path.c_str(), slot, load_type, filter, d.w, d.h, dx_scaled, dy_scaled, dx_tot,
                                    dy_tot, &off_x, &off_y, 0);
      *bytes = d.bytes;
      return compose_decoded(d.pixels, d.w, d.w, d.h, slot, load_type, *dx_scaled, *dy_scaled, scale, off_x, off_y,
                             d.bytes);
    }
  }

  // An image decoded ahead arrives here with its header read and its rows
  // decoded; any other is read now.
  AheadImage* ahead = ahead_take(path, *bytes, automatic);
  // Pixels of their own (those the run's block had no room for) are freed
  // once this load is done with them, not with the run. The run itself, its
  // block with it, goes once its last image is taken and used: the loads
  // and reads that follow (the tiles after the first, the navigation data
  // after the aircraft) then reuse its pages instead of growing the heap.
  struct ReleaseOwn {
    AheadImage* img;
    ~ReleaseOwn() {
      if (!img) return;
      img->own.reset();
      if (tex_decode_ahead_pending() == 0) tex_decode_ahead_forget();
    }
  } release_own{ahead};
  PngRelease        rel;
  PngJob            job{};
  auto libpng_failed = [&](int line) {
    if (png_failure.seen) image_fatal("PNG error!", png_failure.text, ping_path, "", line);
    image_fatal("PING-FILE ERROR!", "setjmp(png_ptr->jmpbuf", path, "", line);
  };
  if (ahead) {
    job.bytes  = ahead->bytes_out;
    job.width  = (png_uint_32)ahead->w;
    job.height = (png_uint_32)ahead->h;
  } else {
    // The linked library's own version string: libpng 1.6 refuses a 1.2 one.
    rel.png = png_create_read_struct(png_get_libpng_ver(nullptr), &png_failure, my_error, my_warning);
    if (!rel.png) image_fatal("PING-FILE ERROR!", "!png_ptr", path, "", __LINE__);
    rel.info = png_create_info_struct(rel.png);
    if (!rel.info) image_fatal("PING-FILE ERROR!", "!info_ptr", path, "", __LINE__);

    if (!map_image(png_mapped_file, path) || png_mapped_file.size() < 8) return 0;
    if (png_sig_cmp(png_mapped_file.begin(), 0, 8) != 0)
      image_fatal("PING-FILE ERROR!", "is_png=!png_sig_cmp(png_io_buf,0,8)", path, "", __LINE__);
    png_source        = PngSource{png_mapped_file.begin(), png_mapped_file.size(), 8};
    png_failure.seen  = false;

    job.bytes     = *bytes;
    job.automatic = automatic;
    if (!png_read_header(rel.png, rel.info, &png_source, &job)) libpng_failed(__LINE__);
    // Every row must hold exactly the byte count per pixel, or the rows would
    // overrun their places.
    if (job.channels != job.bytes || job.rowbytes != (size_t)job.width * job.bytes)
      image_fatal("PNG error!", "rows do not come out at the byte count asked for", ping_path, "", __LINE__);
  }
  *bytes = job.bytes;

  // libpng limits a side to 2^31 - 1; anything over 1024 is refused here.
  const int32_t w = job.width > 0x7FFFFFFFu ? INT32_MAX : (int32_t)job.width;
  const int32_t h = job.height > 0x7FFFFFFFu ? INT32_MAX : (int32_t)job.height;
  int32_t       off_x = 0, off_y = 0;
  const float   scale = get_scale(path.c_str(), slot, load_type, filter, w, h, dx_scaled, dy_scaled, dx_tot, dy_tot,
                                  &off_x, &off_y, 0);
  const int     bpp   = job.bytes;

  // Rows bottom first: the image's first row lands last.
  // A kept instrument image is decoded into its own room, rows packed.
  const bool    whole  = load_type == TEX_LOAD_TEXTURE || load_type == TEX_LOAD_DECODE;
  const bool    direct = whole && scale == 1.0f;
  uint8_t*      base   = direct ? scratch_array : keep ? panel_decode_room((size_t)w * h * bpp) : scratch_array_temp;
  const int32_t stride = direct ? (load_type == TEX_LOAD_TEXTURE ? *dx_tot : PANEL_STRIDE)
                                : (whole || keep ? w : PANEL_STRIDE);
  // The whole 4 MiB of scratch_array reads 0 outside the image. Decoding in
  // place writes every pixel of the image's rows (all passes of an
  // interlaced one), so only what lies outside them is cleared.
  if (direct) {
    const size_t row_bytes = (size_t)stride * bpp, image_bytes = (size_t)w * bpp;
    clear_scratch_from((size_t)h * row_bytes);  // the rows below are all written: decoded, then their tails
    if (row_bytes > image_bytes)
      for (int32_t r = 0; r < h; ++r) std::memset(scratch_array + r * row_bytes + image_bytes, 0, row_bytes - image_bytes);
  } else if (whole) {
    clear_scratch_from(0);
    // The resampling below writes the scaled rows at the output stride.
    tex_scratch_written((size_t)*dy_scaled * (load_type == TEX_LOAD_TEXTURE ? *dx_tot : PANEL_STRIDE) * bpp);
  }
  // The decoded rows: where the decoder wrote them, or where a decode ahead
  // left them (read in place unless they belong in the buffer or the room).
  const uint8_t* image        = base;
  int32_t        image_stride = stride;
  if (ahead) {
    const size_t packed = (size_t)w * bpp;
    if (direct || keep) {
      for (int32_t r = 0; r < h; ++r) std::memcpy(base + (size_t)r * stride * bpp, ahead->pixels + r * packed, packed);
    } else {
      image        = ahead->pixels;
      image_stride = w;
    }
  } else {
    std::vector<png_bytep> rows((size_t)h);
    for (int32_t r = 0; r < h; ++r) rows[(size_t)r] = base + (size_t)(h - 1 - r) * stride * bpp;
    if (!png_read_rows(rel.png, rows.data())) libpng_failed(__LINE__);
  }
  if (keep) panel_decodes.emplace(std::move(key), PanelDecode{base, w, h, (uint8_t)bpp});

  if (load_type == TEX_LOAD_PANEL || load_type == TEX_LOAD_OVERLAY)
    return compose_decoded(image, image_stride, w, h, slot, load_type, *dx_scaled, *dy_scaled, scale, off_x, off_y,
                           bpp);

  // Nearest resampling to the scaled size; the rest of the area stays 0.
  if (!direct) {
    const int32_t out_stride = load_type == TEX_LOAD_TEXTURE ? *dx_tot : PANEL_STRIDE;
    for (int32_t j = 0; j < *dy_scaled; ++j) {
      const uint8_t* src_row = image + (size_t)source_index(j, scale, h) * image_stride * bpp;
      uint8_t*       dst_row = scratch_array + (size_t)j * out_stride * bpp;
      for (int32_t i = 0; i < *dx_scaled; ++i)
        std::memcpy(dst_row + (size_t)i * bpp, src_row + (size_t)source_index(i, scale, w) * bpp, (size_t)bpp);
    }
  }
  return 1;
}

// ===========================================================================
// BMP
// ===========================================================================

static constexpr size_t BMP_HEADER = 54;  // file header 14 + info header 40

static uint32_t rd_u16(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t rd_u32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

int32_t load_bmp_into_scratch(std::string path, int32_t slot, int32_t load_type, int32_t filter, uint8_t bytes,
                              int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot, int32_t* dy_tot) {
  check_load_type(path.c_str(), load_type);
  check_bytes(path.c_str(), bytes);
  check_filter_type(path.c_str(), filter);
  path = with_extension(path, ".bmp");
  set_dir_chars(path);

  // Any bytes at all: no file header of the program's own is looked for.
  TolvMappedFile file(nullptr, nullptr);
  unsigned char* begin = map_image(file, path);
  int            c_use = 0, c_max = 0;
  if (!MAP_check_file(17, &file, begin, &c_use, &c_max, "NOT KAVREL")) return 0;
  const size_t size = (size_t)c_max;

  // The header, then the checks in the order of its fields. A file too
  // short to hold the header is no bitmap.
  const char* not_bitmap = "Trying to read a texture bitmap that is not a bitmap";
  if (size < BMP_HEADER) image_fatal(not_bitmap, "", "", path, __LINE__);
  const uint8_t* hd     = begin;
  const int32_t  width  = (int32_t)rd_u32(hd + 18);
  const int32_t  height = (int32_t)rd_u32(hd + 22);
  if (rd_u16(hd + 0) != 0x4D42) image_fatal(not_bitmap, "", "", path, __LINE__);
  if (width > 1024) image_fatal("Bitmap too wide! (max is 1024)", "", "", path, __LINE__);
  if (height > 1024) image_fatal("Bitmap too tall! (max is 1024)", "", "", path, __LINE__);
  if (rd_u16(hd + 28) != 24) image_fatal("Wrong bitmap color depth for texture!", "We need 24-bit color.", "", path, __LINE__);
  if (rd_u32(hd + 30) != 0) image_fatal("Bitmap is compressed!", "", "", path, __LINE__);

  int32_t     off_x = 0, off_y = 0;
  const float scale = get_scale(path.c_str(), slot, load_type, filter, width, height, dx_scaled, dy_scaled, dx_tot,
                                dy_tot, &off_x, &off_y, 0);

  // The pixels start where the header says, and must all lie in the file.
  const size_t   row_size = ((size_t)width * 3 + 3) & ~(size_t)3;
  const uint32_t pix_off  = rd_u32(hd + 10);
  if (pix_off < BMP_HEADER || pix_off > size || row_size * (size_t)height > size - pix_off)
    image_fatal(not_bitmap, "", "", path, __LINE__);
  const uint8_t* pixels = begin + pix_off;
  tex_scratch_written(TEX_SCRATCH_SIZE);  // no clear here: the pixels land where the offsets put them

  const int64_t stride = load_type == TEX_LOAD_TEXTURE ? *dx_tot : PANEL_STRIDE;
  for (int32_t j = 0; j < *dy_scaled; ++j) {
    const uint8_t* src_row = pixels + (size_t)source_index(j, scale, height) * row_size;
    for (int32_t i = 0; i < *dx_scaled; ++i) {
      const uint8_t* s   = src_row + (size_t)source_index(i, scale, width) * 3;
      const int64_t  at  = ((int64_t)(off_y + j) * stride + off_x + i) * bytes;
      if (at < 0 || at > (int64_t)TEX_SCRATCH_SIZE - 4) continue;
      uint8_t*      d = scratch_array + at;
      const uint8_t b = s[0], g = s[1], r = s[2];
      if (bytes == 1) {
        d[0] = (uint8_t)((b + g + r) / 3);
      } else if (bytes == 2) {  // grey and opaque alpha (no caller asks for it)
        d[0] = (uint8_t)((b + g + r) / 3);
        d[1] = 255;
      } else if (bytes == 4 && r == 255 && g == 0 && b == 255) {
        d[0] = d[1] = d[2] = d[3] = 0;  // magenta is transparent black
      } else {
        d[0] = win_gamma[r];
        d[1] = win_gamma[g];
        d[2] = win_gamma[b];
        if (bytes == 4) d[3] = 255;
      }
    }
  }
  return 1;
}

static void wr_u16(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
static void wr_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

void write_bmp_to_disk(std::string path, int32_t dx, int32_t dy) {
  path = with_extension(path, ".bmp");
  set_dir_chars(path);
  // The image must lie inside scratch_array.
  check_dxy(path.c_str(), dx);
  check_dxy(path.c_str(), dy);

  ouf.clear();
  ouf.open(SYS_map_path(path.c_str()), true);
  if (!ouf.is_open() || ouf.fail())
    image_fatal("I could not create this file!", "Here is the path:", path,
                "Make sure you have all these folders... I can create files, but not folders!", __LINE__);

  const uint32_t row_size = ((uint32_t)dx * 3 + 3) & ~3u;
  uint8_t        hd[BMP_HEADER] = {};
  wr_u16(hd + 0, 0x4D42);
  wr_u32(hd + 2, (uint32_t)BMP_HEADER + row_size * (uint32_t)dy);
  wr_u32(hd + 10, (uint32_t)BMP_HEADER);
  wr_u32(hd + 14, 40);
  wr_u32(hd + 18, (uint32_t)dx);
  wr_u32(hd + 22, (uint32_t)dy);
  wr_u16(hd + 26, 1);
  wr_u16(hd + 28, 24);
  ouf.write((const char*)hd, sizeof hd);

  // Blue, green, red on disk; the buffer keeps that order afterwards.
  const size_t pixels = (size_t)dx * dy;
  tex_scratch_written(pixels * 3);
  for (size_t p = 0; p < pixels; ++p) std::swap(scratch_array[p * 3], scratch_array[p * 3 + 2]);
  static const char pad[3] = {0, 0, 0};
  for (int32_t y = 0; y < dy; ++y) {
    ouf.write((const char*)scratch_array + (size_t)y * dx * 3, (std::streamsize)dx * 3);
    ouf.write(pad, (std::streamsize)(row_size - (uint32_t)dx * 3));
  }
  ouf.close();
}
