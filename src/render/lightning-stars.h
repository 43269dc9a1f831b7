// lightning-stars.h -- lightning strikes in storm clouds and the star field.
// Runs: main thread, with the OpenGL context current for the drawing calls
// and star_build. The instances are ligt and star (core/hl_types.h).
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Lightning
// ---------------------------------------------------------------------------

// The current strike. Zero before the first frame; the channels stay after
// a strike ends and are simply not drawn. Written by build only.
class ligt_class {
public:
  float strike_distance_mtr = 0.0f;  // m, horizontal distance of the current strike from the viewer
  float strike_stop_time    = 0.0f;  // s, mnw.totl_time at which the current strike ends
  float strike_alpha        = 0.0f;  // flash brightness of this frame, 0 to 1
  float strike_xyz[3][200][3] = {};  // three channels of 200 points, local x, y (up), z in m

  // Once per frame, from the sky colours: on a 2 Hz pulse in a warm storm
  // it may start a strike where the cloud is dense (random draws in a fixed
  // order: distance, bearing, 3 x 199 x 3 for the channels, duration), then
  // sets this frame's flash brightness (one more draw while a strike lasts).
  void build();
  // True while a strike lasts (mnw.totl_time before its stop time).
  bool in_prog() const;
  // This frame's flash brightness at the strike.
  float brt_rat_strike() const { return strike_alpha; }
  // The flash as the viewer sees it: fading with the strike's distance over
  // the visibility plus 5 nm, never past the planet's farthest visible
  // terrain (max_vis_ter_mtrs: 25 nm on Earth, 100 nm on Mars).
  float brt_rat_view() const;
  // Draws the three channels into the current 3-D view (four widening
  // glows); nothing outside a flash or when the strike is out of view.
  void plot() const;
  // Back to the state before the first frame: no strike, no channels. For
  // a clock that starts again (a run's shut-down, a recording read in):
  // a stop time left from the old clock would keep a strike "in progress",
  // flickering and drawing a random number each frame, for as long as the
  // old clock had run.
  void forget() { *this = ligt_class{}; }
};

// ---------------------------------------------------------------------------
// The star field
// ---------------------------------------------------------------------------

// Star lists, one per band of visual magnitude, brightest band first.
constexpr int STAR_BANDS = 10;
// Radius of the star sphere (m): inside the nearest far clip radius, with
// the sun and the moon.
constexpr float STAR_SPHERE_MTR = 1759.4f;
// The most a catalogue file may hold: the whole Hipparcos catalogue, 118,218
// stars, at 64 characters a line is 7.6 MB; a larger file is refused from
// its size before it is read, with a line in the log.
constexpr long long STAR_FILE_MAX_BYTES = 16ll << 20;

// What the catalogue reader finds, in file order. The reader opens band 0
// before the first star, then each band whose lower magnitude the stars
// reach (an empty band is opened and closed at once); a closing line ends
// the open band. A star comes only while a band is open.
class star_sink {
public:
  virtual ~star_sink()                        = default;
  virtual void open_band(int band)            = 0;  // after ending the band before it
  virtual void end_band()                     = 0;  // only while a band is open
  virtual void star(float x, float y, float z) = 0;  // a point on the star sphere, m
};

// Reads the stars of a catalogue's body: the data d[c..len) after the
// header, one "RA dec mag [text]" line per star (hours, degrees), brightest
// first, a line with RA above 24 h closing, "99" ending. Never reads at or
// past len; a band still open at the end of the data is ended. Returns the
// number of stars given to the sink. Safe on a worker: touches no global.
int STAR_read_catalogue(const unsigned char* d, int c, int len, star_sink* out);
// The same over a whole mapped catalogue file (d its first byte, null when
// nothing is mapped), after its header: -1 without giving the sink anything
// when the file is missing or is not a version 740 text file. Safe on a
// worker: touches no global.
class TolvMappedFile;
int STAR_read_mapped(TolvMappedFile* file, const unsigned char* d, star_sink* out);

// The ten lists of the current planet's stars. Zero until the first build
// that reads a catalogue.
class star_class {
public:
  int32_t DL_stars[STAR_BANDS] = {};  // display-list ids, brightest band first; 0 none

  // Reads the current planet's "astro.dat" into ten new lists, then deletes
  // the lists it replaces. A missing catalogue, or one of another version
  // than 740, or one over STAR_FILE_MAX_BYTES, keeps the lists as they are.
  void star_build();
  // At the shut-down: the lists belong to the run's context, which draws no
  // more, and are forgotten without a delete. A start again in this process
  // builds its own, whose numbers a new context may hand out again: a
  // delete of the old numbers there would take the new stars away.
  void forget_lists();
  // Draws the ten lists as points. a: the star brightness the frame derives
  // from the darkness of the sky (0 draws nothing); b: the air-density ratio
  // at the viewer (1 at sea level, 0 in space). The caller has turned the
  // model-view to the sky at the viewer's latitude and sidereal time.
  // Creates no list and allocates nothing.
  void star_plot(float a, float b);
};
