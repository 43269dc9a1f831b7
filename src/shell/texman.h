// texman.h -- the texture manager: numbered texture slots, turning images into
// textures, the shared image buffer's readers and writer, texture binding.
// Runs: main thread only, with the OpenGL context current (a decode-only load,
// type -101, makes no OpenGL call but the maximum-size query); the decodes
// ahead (below) run on the worker pool, queued and taken on the main thread.
// Reads: mnw (tex_res, display size and depth, interface scale), stg
// (ani_filter), ren (max_iso, num_tex_units), veh[0] panel slots, app_path,
// bmp_path, win_gamma, the capability flags. Writes: tex_hash,
// scratch_array, the stl hover records of panel instruments.
//
// The texture of slot N is OpenGL texture name N: names are never generated.
// Slots 1 to 3049 are fixed slots chosen by the subsystem that loads them;
// slot 3050 asks for a dynamic slot (3050 and up); slot 0 never holds a
// texture but receives the size of every image loaded with slot argument 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Load types: the second argument of load_texture.
enum : int32_t {
  TEX_LOAD_TEXTURE  = -100,  // make a texture in a slot; answers the slot
  TEX_LOAD_DECODE   = -101,  // decode only, into scratch_array with rows of 1024 pixels; answers 1
  TEX_LOAD_PANEL    = -102,  // composite a panel instrument into the panel picture; slot 647 + panel slot
  TEX_LOAD_OVERLAY  = -103,  // composite a panel overlay at the picture's lower-left corner, unscaled
  TEX_LOAD_EMPTY    = -104,  // never passed: marks an empty slot
};

// Filter word: the fourth argument, 0 to 63.
enum : int32_t {
  TEX_FORMAT_MASK  = 3,   // value & 3: 0 RGB, 1 RGBA, 2 alpha only, 3 automatic
  TEX_FORMAT_RGB   = 0,
  TEX_FORMAT_RGBA  = 1,
  TEX_FORMAT_ALPHA = 2,
  TEX_FORMAT_AUTO  = 3,   // RGBA unless the image is an RGB PNG
  TEX_MIPMAP       = 4,   // build mipmaps
  TEX_CLAMP        = 8,   // never repeat
  TEX_HALF_REDUCE  = 16,  // halve the resolution reduction
  TEX_FULL_RES     = 32,  // never reduce the resolution
};

constexpr int32_t TEX_DYNAMIC      = 3050;     // slot argument asking for a dynamic slot
constexpr int32_t TEX_UNITS        = 6;        // texture units the binding cache follows
constexpr int32_t TEX_MAX_SIDE     = 1024;     // largest image side, pixels
constexpr size_t  TEX_SCRATCH_SIZE = 4194304;  // usable bytes of scratch_array: 1024 x 1024 x 4

// ---------------------------------------------------------------------------
// The manager
// ---------------------------------------------------------------------------
class tman_class {
public:
  // One slot. Empty: "un-inited", load type -104, all numbers 0.
  struct ref_dat_struct {
    std::string hard_path;   // the image name exactly as passed to load_texture
    int32_t     load_type;   // -100 holding a texture, -104 empty
    int32_t     ogl_num;     // OpenGL texture name: the slot itself when loaded, 0 when empty
    float       tex_dx_vis;  // texels of the image part (after scaling), width
    float       tex_dy_vis;  // and height
    float       tex_dx_tot;  // the whole texture, powers of two from 1 to 1024, width
    float       tex_dy_tot;  // and height
    int32_t     tex_vram;    // estimated bytes of video memory; 0 marks the slot free
    int32_t     tex_mode;    // GL_RGB, GL_RGBA or GL_ALPHA; 0 when empty
  };

  std::vector<ref_dat_struct> ref_dat;  // the slot table, indexed by slot; only grows
  std::vector<uint32_t>       ref_changes;  // changes(slot), indexed by slot; grows as slots change
  int32_t o_tex[TEX_UNITS];  // per unit: texture name bound last by bind_ref, -1 none recorded
  int32_t o_mod[TEX_UNITS];  // per unit: environment mode set last by bind_ref, -1 none recorded

  tman_class();
  ~tman_class();

  // Loading and unloading.
  // - complain 1: a missing image is fatal; 0: answers 0 and changes nothing.
  // - The name is relative to "Resources:bitmaps:" unless it begins with the
  //   program's folder; the ".png" of the same name is tried first, then the
  //   ".bmp". Names beginning "scratch_array" take the image already composed
  //   in scratch_array (scratch_dx x scratch_dy, stride of its texture width).
  // - Slot 3050 with load type -100 answers the slot already holding this
  //   name, without reading anything, or else a free dynamic slot.
  // Every failure is a fatal alert.
  int32_t load_texture(int32_t complain, int32_t load_type, int32_t slot, int32_t filter, const std::string& name);
  // Deletes the slot's texture and empties the slot (a dynamic slot is then free).
  void unload_texture(int32_t slot);
  // A new OpenGL context holds no texture: empties every slot that held one
  // in the context before (its name went with that context, so nothing is
  // deleted) and forgets what the units hold. Called when the window is made.
  void forget_context_textures();
  // The fatal missing-image alert for 'name' (taken as load_texture takes
  // it), for a caller that finds a decoded image unusable, e.g. smaller than
  // its layout.
  [[noreturn]] void missing_image(const std::string& name);

  // Slot queries. The slot must exist: no range check is made.
  std::string get_path(int32_t slot) const;
  float       tex_dx_vis(int32_t slot) const;
  float       tex_dy_vis(int32_t slot) const;
  float       tex_dx_tot(int32_t slot) const;
  float       tex_dy_tot(int32_t slot) const;
  int32_t     tex_vram(int32_t slot) const;
  bool        has_alpha(int32_t slot) const;  // GL_RGBA or GL_ALPHA
  // Bytes of the frame buffer plus every slot's tex_vram.
  int32_t     tot_vram() const;
  // How many times the slot's image has changed (loaded, unloaded, or lost
  // with its context): a drawing kept from the slot is stale once it moves.
  uint32_t    changes(int32_t slot) const;
  void        note_change(int32_t slot);
  // Reduction factor of the texture-resolution setting: 1 at mnw.tex_res 5, halving per step.
  float       scale_rat() const;

  // Binding (texman_bind.cpp).
  // Binds the slot's texture on a unit (0 to 5) and sets the unit's
  // environment: mode 0 is GL_MODULATE, 1 to 16 a combiner preset, anything
  // else a plain GL_TEXTURE_ENV_MODE. A call that repeats the unit's name and
  // mode makes no OpenGL call; a unit at or past ren.num_tex_units is ignored.
  // Unit 0 is the active unit afterwards.
  void bind_ref(int32_t slot, int32_t unit, int32_t mode);
  // Forgets what every unit holds: call after binding textures or setting
  // texture environments without bind_ref.
  void reset_bind();
};

extern tman_class tman;

// ---------------------------------------------------------------------------
// Scaling and the argument checks (texman.cpp)
// ---------------------------------------------------------------------------

// The scale to load an image of dx x dy pixels at, from the slot rules and
// the texture-resolution setting (load type -100 only; -102 takes the panel
// slot's ins_size and places it). Fills the scaled size, the texture size
// (powers of two) and the panel offsets; keep_size 1 never scales. Fatal
// when any size leaves 1 to 1024 or an offset -1024 to 1024. 'name' is for
// messages.
float get_scale(const char* name, int32_t slot, int32_t load_type, int32_t filter, int32_t dx, int32_t dy,
                int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot, int32_t* dy_tot, int32_t* off_x,
                int32_t* off_y, int32_t keep_size);

// Each returns when the value is in range and raises the fatal alert otherwise.
void check_load_type(const char* name, int32_t load_type);  // -103 to -100
void check_manual_ref(const char* name, int32_t slot);      // 0 to 3050
void check_filter_type(const char* name, int32_t filter);   // 0 to 63
void check_bytes(const char* name, int32_t bytes);          // 1 to 4
void check_dxy(const char* name, int32_t dxy);              // 1 to 1024
void check_off(const char* name, int32_t off);              // -1024 to 1024

// ---------------------------------------------------------------------------
// Image readers and writer (texman_images.cpp)
// Each reader leaves the image in scratch_array, rows bottom first, 'bytes'
// per pixel, with the stride of the texture width for load type -100 and of
// 1024 pixels otherwise; the outs get the scaled and the texture size.
// ---------------------------------------------------------------------------

// 1 when the name begins "scratch_array": the image composed there is used in place.
int32_t load_buf_into_scratch(const std::string& name, int32_t slot, int32_t load_type, int32_t filter,
                              int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot, int32_t* dy_tot);
// 1 decoded; 0 when the ".png" file is missing or shorter than 8 bytes. With
// 'automatic' set an RGB image turns 4 bytes into 3 and an RGBA image 3 into 4.
int32_t load_png_into_scratch(std::string path, int32_t slot, int32_t load_type, int32_t filter, uint8_t* bytes,
                              int32_t automatic, int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot,
                              int32_t* dy_tot);
// 1 read; 0 when the ".bmp" file is missing or empty. Only uncompressed
// 24-bit files; pure magenta becomes transparent black with 4 bytes.
int32_t load_bmp_into_scratch(std::string path, int32_t slot, int32_t load_type, int32_t filter, uint8_t bytes,
                              int32_t* dx_scaled, int32_t* dy_scaled, int32_t* dx_tot, int32_t* dy_tot);
// The ".png" path a load of 'name' tries first, as load_png_into_scratch
// gets it: below the image folder unless the name begins with the
// program's folder, the extension replaced, system separators.
std::string tex_png_path(const std::string& name);
// Bytes per pixel a load with this filter word asks for, and whether the
// image's own colour type decides (the automatic format).
uint8_t tex_filter_bytes(int32_t filter, bool* automatic);
// Writes the dx x dy RGB image in scratch_array (rows of exactly dx pixels,
// bottom first) as a 24-bit ".bmp". Leaves the buffer in blue, green, red order.
void write_bmp_to_disk(std::string path, int32_t dx, int32_t dy);

// ---------------------------------------------------------------------------
// How much of scratch_array may hold something other than 0 (texman_images.cpp)
// A load leaves the whole buffer reading 0 outside its image. Outside a
// TexScratchBatch it clears the whole buffer for that; while one is alive
// (they nest) it clears only up to the end of what earlier writes could have
// reached. Code that writes the buffer reports how far with
// tex_scratch_written (writing zeros needs no report). Hold a batch only
// around loads with no unreported writer in between: a test that fills the
// buffer directly, say, must not run inside one.
// ---------------------------------------------------------------------------
struct TexScratchBatch {
  TexScratchBatch();
  ~TexScratchBatch();
  TexScratchBatch(const TexScratchBatch&)            = delete;
  TexScratchBatch& operator=(const TexScratchBatch&) = delete;
};
// Bytes [0, end) of scratch_array may now hold other values than 0.
void tex_scratch_written(size_t end);
// Sets all of scratch_array to 0: inside a batch only the bytes that may
// hold something else.
void tex_scratch_clear();
// The end of the bytes of scratch_array that may hold other values than 0:
// TEX_SCRATCH_SIZE outside a batch, where nothing is followed.
size_t tex_scratch_dirty_end();
// A batch also keeps the image files it reads mapped, in one reserved range,
// and unmaps them together when the outermost batch ends. The bytes of that
// range now holding files (0 outside a batch); for tests.
size_t tex_batch_files_mapped_bytes();

// ---------------------------------------------------------------------------
// Decoding ahead (texman_images.cpp)
// A run of loads known before their turn comes has its PNG files decoded on
// the worker pool while the main thread does the work before them. The load
// of such an image then takes the decoded pixels instead of reading its file
// (once: a second load of the same image reads it as before) and goes on
// exactly as it would have: scaling, the slot table, the progress lines and
// every OpenGL call stay with the load, on the main thread, in its order. An
// image the worker could not decode for any reason (missing, no PNG, an
// error in its data, too large) is left to its load, which reads it and
// reports or falls back to the ".bmp" as it always has.
// ---------------------------------------------------------------------------
struct TexAheadRequest {
  const char* name;    // as load_texture will get it
  int32_t     filter;  // its filter word, as load_texture will get it
};
// Queues the decodes of one run, in the order given (the order of the
// loads); forgets an earlier run first. A load that needs an image no
// worker has begun decodes it itself; one begun, it waits for. Pixels that
// did not fit the run's shared block are freed as soon as their load has
// taken them; the run ends, its block freed, once the load of its last
// image is done with it.
void tex_decode_ahead(const TexAheadRequest* requests, size_t count);
// Adds more decodes to the current run, after its own (its loads come
// later); with no run current, queues them as a run of their own. A load
// known early can so be decoded while the names of the loads after it are
// still being looked up.
void tex_decode_ahead_more(const TexAheadRequest* requests, size_t count);
// Ends the run and frees the images no load took: no image of it is begun
// from here on, those under way are waited for. The run tracks its images
// itself, so this never waits for the pool's queue; the shut-down
// calls it before the pool stops, so no job of a closed start outlives it
// (one still decoding after 1 s is left its memory, never freed).
void tex_decode_ahead_forget();
// Images of the run not yet taken by a load (decoded or not); for tests.
size_t tex_decode_ahead_pending();

// The images a sequence of loads will read, found as load_texture finds them
// (every name looked up here the loads look up again).
struct TexAheadList {
  std::vector<std::string> names;
  std::vector<int32_t>     filters;
  // The candidates of one chain of loads, in the order they are tried (a
  // load that may fail, then the next): true when one answers. The chain
  // stops at the first whose ".png" or ".bmp" is there; only a ".png" joins
  // the list.
  bool chain(std::initializer_list<std::string> candidates, int32_t filter);
  // tex_decode_ahead of the list, in its order.
  void queue() const;
  // tex_decode_ahead_more of the list, in its order.
  void queue_more() const;
};
