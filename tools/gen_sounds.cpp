// gen_sounds.cpp -- writes the default sounds of the app folder: every WAV
// file the program loads into its fixed sound slots (engines, propellers and
// rotors, starters, wind and weather, rolling and impacts, horns and
// system sounds, warnings and height callouts). Run at build time.
// Usage: gen_sounds <sounds folder>     (Resources/sounds of the app folder)
//
// Everything is made here, deterministically (fixed seeds; each random draw
// is a statement of its own, so that the order of a call's arguments, which
// gcc and clang choose differently, does not change the bytes): tones, filtered
// noise and engine cycles are synthesized, and the spoken warnings and
// callouts come from espeak-ng. Files are mono RIFF WAVE PCM at 22050 Hz.
//
// Loops are seamless: every loop is built periodic in its own length (tones
// on whole cycles of the loop, events written around a ring, filters run to
// their steady state over the ring), so the seam is no different from any
// other point.
//
// The program holds a one-shot's channel for its byte count over 22050 s.
// One-shots whose repetition is timed by that (the piston starter asked for
// again and again, Morse and marker keying) are 8-bit, so that the channel
// time equals the sound's length; the rest are 16-bit.

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int    SR = 22050;  // samples per second
constexpr double PI = 3.14159265358979323846;

using Buf = std::vector<float>;

// ---------------------------------------------------------------------------
// [SECTION] Basics: random numbers, filters, envelopes, levels
// ---------------------------------------------------------------------------

struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // 0 to 1
  double bip() { return 2.0 * uni() - 1.0; }                             // -1 to 1
  double gauss() {
    double a = 0;
    for (int i = 0; i < 6; i++) a += uni();
    return (a - 3.0) / std::sqrt(0.5);
  }
};

// RBJ audio-cookbook biquads.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double run(double x) {
    const double y = b0 * x + z1;
    z1             = b1 * x - a1 * y + z2;
    z2             = b2 * x - a2 * y;
    return y;
  }
};
enum BqKind { LP, HP, BP, PEAK };
Biquad biquad(BqKind kind, double hz, double q, double gain_db = 0) {
  const double w = 2 * PI * hz / SR, c = std::cos(w), s = std::sin(w), al = s / (2 * q);
  const double A = std::pow(10.0, gain_db / 40);
  double       b0, b1, b2, a0, a1, a2;
  switch (kind) {
    case LP: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; a0 = 1 + al; a1 = -2 * c; a2 = 1 - al; break;
    case HP: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; a0 = 1 + al; a1 = -2 * c; a2 = 1 - al; break;
    case BP: b0 = al; b1 = 0; b2 = -al; a0 = 1 + al; a1 = -2 * c; a2 = 1 - al; break;
    default: b0 = 1 + al * A; b1 = -2 * c; b2 = 1 - al * A; a0 = 1 + al / A; a1 = -2 * c; a2 = 1 - al / A; break;
  }
  Biquad f;
  f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0; f.a1 = a1 / a0; f.a2 = a2 / a0;
  return f;
}

// A one-shot through a filter.
void filt(Buf& x, Biquad f) {
  for (float& v : x) v = (float)f.run(v);
}
// A loop through a filter, in its steady state: the ring is run through
// three times and the last pass kept, so the end flows into the start.
void filt_loop(Buf& x, Biquad f) {
  for (int pass = 0; pass < 2; pass++)
    for (float v : x) f.run(v);
  for (float& v : x) v = (float)f.run(v);
}

Buf zeros(double seconds) { return Buf((size_t)std::lround(seconds * SR), 0.0f); }
Buf zeros_n(size_t n) { return Buf(n, 0.0f); }

Buf white(size_t n, Rng& r) {
  Buf b(n);
  for (float& v : b) v = (float)r.gauss() * 0.3f;
  return b;
}
// Pink noise (Paul Kellet's filter), about -3 dB an octave.
Buf pink(size_t n, Rng& r) {
  Buf    b(n);
  double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
  for (size_t i = 0; i < n + 4096; i++) {
    const double w = r.gauss() * 0.3;
    b0 = 0.99886 * b0 + w * 0.0555179; b1 = 0.99332 * b1 + w * 0.0750759; b2 = 0.96900 * b2 + w * 0.1538520;
    b3 = 0.86650 * b3 + w * 0.3104856; b4 = 0.55000 * b4 - w * 0.5329522; b5 = -0.7616 * b5 - w * 0.0168980;
    const double p = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
    b6             = w * 0.115926;
    if (i >= 4096) b[i - 4096] = (float)(p * 0.11);
  }
  return b;
}
// Noise whose ends meet: the tail is cross-faded into the head with equal
// power, so the ring has no seam (for uncorrelated noise).
Buf ring_noise(size_t n, Rng& r, bool is_pink) {
  const size_t fade = n / 8;
  Buf          raw  = is_pink ? pink(n + fade, r) : white(n + fade, r);
  Buf          out(raw.begin(), raw.begin() + n);
  for (size_t i = 0; i < fade; i++) {
    const double t = (double)i / fade;
    out[i]         = (float)(raw[i] * std::sin(t * PI / 2) + raw[n + i] * std::cos(t * PI / 2));
  }
  return out;
}

// A slow periodic wobble around 1 for a loop of n samples: a few partials
// on whole cycles of the loop, random phases, depth 'depth'.
Buf ring_wobble(size_t n, Rng& r, double depth, int lo_cycles, int hi_cycles) {
  Buf    w(n, 1.0f);
  double phase[16], amp[16];
  int    k = 0;
  for (int c = lo_cycles; c <= hi_cycles && k < 16; c++, k++) {
    phase[k] = r.uni() * 2 * PI;
    amp[k]   = (0.5 + r.uni()) / (hi_cycles - lo_cycles + 1);
  }
  for (size_t i = 0; i < n; i++) {
    double s = 0;
    for (int j = 0; j < k; j++) s += amp[j] * std::sin(2 * PI * (lo_cycles + j) * i / n + phase[j]);
    w[i] = (float)(1.0 + depth * s);
  }
  return w;
}

// Adds 'g' into 'x' at 'at', wrapping around the ring.
void add_ring(Buf& x, long at, const Buf& g, float gain) {
  const long n = (long)x.size();
  for (size_t i = 0; i < g.size(); i++) x[(size_t)(((at + (long)i) % n + n) % n)] += g[i] * gain;
}
void add_at(Buf& x, long at, const Buf& g, float gain) {
  for (size_t i = 0; i < g.size(); i++)
    if (at + (long)i >= 0 && at + (long)i < (long)x.size()) x[at + i] += g[i] * gain;
}
void mix(Buf& x, const Buf& y, float gain) {
  for (size_t i = 0; i < x.size() && i < y.size(); i++) x[i] += y[i] * gain;
}
void mul(Buf& x, const Buf& env) {
  for (size_t i = 0; i < x.size() && i < env.size(); i++) x[i] *= env[i];
}

// A damped sine: frequency, decay time constant and length in seconds.
Buf ding(double hz, double tau, double len, double phase = 0) {
  Buf g = zeros(len);
  for (size_t i = 0; i < g.size(); i++) {
    const double t = (double)i / SR;
    g[i]           = (float)(std::exp(-t / tau) * std::sin(2 * PI * hz * t + phase));
  }
  return g;
}
// A burst of filtered noise with an exponential decay (and a short attack).
Buf burst(Rng& r, double len, double attack, double tau, Biquad f) {
  Buf g = zeros(len);
  for (size_t i = 0; i < g.size(); i++) {
    const double t   = (double)i / SR;
    const double env = (attack > 0 ? std::min(1.0, t / attack) : 1.0) * std::exp(-t / tau);
    g[i]             = (float)(f.run(r.gauss()) * env);
  }
  return g;
}
// A tone on a whole number of loop cycles near 'hz' (so it loops clean).
double loop_hz(double hz, size_t n) { return std::max(1.0, std::round(hz * n / SR)) * SR / n; }
void   add_tone(Buf& x, double hz, float amp, double phase = 0) {
  for (size_t i = 0; i < x.size(); i++) x[i] += amp * (float)std::sin(2 * PI * hz * i / SR + phase);
}

// Raised-cosine fades at both ends, in seconds.
void fade(Buf& x, double in_s, double out_s) {
  const size_t a = (size_t)(in_s * SR), b = (size_t)(out_s * SR);
  for (size_t i = 0; i < a && i < x.size(); i++) x[i] *= (float)(0.5 - 0.5 * std::cos(PI * i / a));
  for (size_t i = 0; i < b && i < x.size(); i++)
    x[x.size() - 1 - i] *= (float)(0.5 - 0.5 * std::cos(PI * i / b));
}

double rms(const Buf& x) {
  double s = 0;
  for (float v : x) s += (double)v * v;
  return x.empty() ? 0 : std::sqrt(s / x.size());
}
double peak(const Buf& x) {
  double p = 0;
  for (float v : x) p = std::max(p, (double)std::fabs(v));
  return p;
}
// Sets the level: RMS at 'rms_db' (dB of full scale), peaks no higher than
// 'peak_db' (a gentle curve above 'peak_db' - 6 dB, never a hard clip).
void level(Buf& x, double rms_db, double peak_db = -1.0) {
  const double r = rms(x);
  if (r <= 0) return;
  const double g = std::pow(10.0, rms_db / 20) / r;
  for (float& v : x) v = (float)(v * g);
  const double lim  = std::pow(10.0, peak_db / 20);
  const double knee = lim * 0.5;
  for (float& v : x) {
    const double a = std::fabs(v);
    if (a > knee) v = (float)std::copysign(knee + (lim - knee) * std::tanh((a - knee) / (lim - knee)), v);
  }
}
// Evens out a voice: above 'threshold_db' (of its own peak) the level rises
// only 1/ratio as fast, following a 10 ms RMS with a slower release, so a
// callout stays clear over the engines without a harder limit.
void compress(Buf& x, double threshold_db, double ratio) {
  const double p = peak(x);
  if (p <= 0) return;
  const double thr = p * std::pow(10.0, threshold_db / 20), att = std::exp(-1.0 / (0.003 * SR)),
               rel = std::exp(-1.0 / (0.08 * SR));
  double env = 0;
  Buf    g(x.size());
  for (size_t i = 0; i < x.size(); i++) {
    const double a = std::fabs(x[i]);
    env            = a > env ? att * env + (1 - att) * a : rel * env + (1 - rel) * a;
    g[i]           = (float)(env > thr ? std::pow(env / thr, 1.0 / ratio - 1.0) : 1.0);
  }
  for (size_t i = 0; i < x.size(); i++) x[i] *= g[i];
}

// Peak at 'peak_db' (one-shots).
void level_peak(Buf& x, double peak_db) {
  const double p = peak(x);
  if (p <= 0) return;
  const double g = std::pow(10.0, peak_db / 20) / p;
  for (float& v : x) v = (float)(v * g);
}
// Removes any offset and the lowest rumble no speaker plays (20 Hz).
void dc_block(Buf& x, bool is_loop) {
  if (is_loop) filt_loop(x, biquad(HP, 20, 0.707));
  else filt(x, biquad(HP, 20, 0.707));
}

// ---------------------------------------------------------------------------
// [SECTION] Writing files
// ---------------------------------------------------------------------------

std::string g_root;  // the sounds folder, ending in '/'
int         g_written = 0;

void put16(std::string& s, uint16_t v) { s += (char)(v & 0xff); s += (char)(v >> 8); }
void put32(std::string& s, uint32_t v) { put16(s, (uint16_t)(v & 0xffff)); put16(s, (uint16_t)(v >> 16)); }

// One mono PCM WAV at 22050 Hz; 8-bit samples get triangular dither.
void write_wav(const std::string& rel, const Buf& x, int bits) {
  std::string data;
  Rng         r(0xD17E);
  for (float v : x) {
    double s = std::max(-1.0, std::min(1.0, (double)v));
    if (bits == 8) {
      // (Digital silence stays silent: the gaps of keyed tones.)
      double dither = 0.0;
      if (s != 0) {
        const double a = r.uni(), b = r.uni();
        dither         = a - b;
      }
      const int q = (int)std::lround(128 + s * 127 + dither);
      data += (char)(uint8_t)std::max(0, std::min(255, q));
    } else {
      put16(data, (uint16_t)(int16_t)std::lround(s * 32767));
    }
  }
  std::string f = "RIFF";
  put32(f, (uint32_t)(36 + data.size()));
  f += "WAVEfmt ";
  put32(f, 16);
  put16(f, 1);                                   // PCM
  put16(f, 1);                                   // mono
  put32(f, SR);
  put32(f, (uint32_t)(SR * bits / 8));           // bytes a second
  put16(f, (uint16_t)(bits / 8));                // bytes a sample frame
  put16(f, (uint16_t)bits);
  f += "data";
  put32(f, (uint32_t)data.size());
  f += data;
  const std::string path = g_root + rel;
  FILE*             out  = std::fopen(path.c_str(), "wb");
  if (!out || std::fwrite(f.data(), 1, f.size(), out) != f.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  g_written++;
}

// ---------------------------------------------------------------------------
// [SECTION] Engines
// ---------------------------------------------------------------------------

constexpr size_t LOOP_N = 44000;  // about 2 s: 40 four-stroke cycles of 1100 samples

// A four-cylinder piston engine near 2400 rpm: a cycle of two turns holds
// four firings, each an exhaust pulse ringing in the pipe; the cylinders
// differ a little, which gives the engine its lope.
Buf engine_recip(Rng& r) {
  const int cycle = 1100, fire = cycle / 4;  // samples: 80.2 firings a second
  Buf       x     = zeros_n(LOOP_N);
  const float cyl_gain[4] = {1.0f, 0.82f, 0.93f, 0.78f};
  for (int c = 0; c < (int)(LOOP_N / cycle); c++)
    for (int k = 0; k < 4; k++) {
      const long  at = (long)c * cycle + k * fire + (long)std::lround(r.bip() * 4);
      const float g  = cyl_gain[k] * (float)(0.85 + 0.3 * r.uni());
      add_ring(x, at, ding(105 + 10 * r.bip(), 0.010, 0.06, 0.3), g);          // pipe resonance
      add_ring(x, at, burst(r, 0.05, 0.0008, 0.006, biquad(LP, 1400, 0.7)), 1.6f * g);  // the puff
      add_ring(x, at, ding(420 + 40 * r.bip(), 0.003, 0.02), 0.25f * g);       // valve train tick
    }
  // Crank-rate imbalance and the rumble of the airframe.
  add_tone(x, (double)SR * 2 / cycle, 0.12f);
  Buf bed = ring_noise(LOOP_N, r, true);
  filt_loop(bed, biquad(LP, 500, 0.7));
  mix(x, bed, 0.5f);
  filt_loop(x, biquad(LP, 2800, 0.7));
  dc_block(x, true);
  level(x, -16, -1.5);
  return x;
}

// A turboprop: the compressor's whine over the burner's roar.
Buf engine_turboprop(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(LP, 700, 0.6));
  Buf hiss = ring_noise(LOOP_N, r, false);
  filt_loop(hiss, biquad(BP, 3200, 1.2));
  mix(x, hiss, 0.15f);
  // Whine: two close partials beat slowly, with a weaker second harmonic.
  add_tone(x, loop_hz(1850, LOOP_N), 0.028f);
  add_tone(x, loop_hz(1853, LOOP_N), 0.019f, 1.0);
  add_tone(x, loop_hz(3700, LOOP_N), 0.010f, 2.0);
  add_tone(x, loop_hz(5560, LOOP_N), 0.004f, 0.5);
  add_tone(x, loop_hz(95, LOOP_N), 0.03f);  // gearbox hum
  mul(x, ring_wobble(LOOP_N, r, 0.06, 1, 4));
  dc_block(x, true);
  level(x, -16, -2);
  return x;
}

// An electric motor: a clean whine with its harmonics and a faint buzz of
// the speed controller.
Buf engine_electric(Rng& r) {
  Buf x = zeros_n(LOOP_N);
  add_tone(x, loop_hz(620, LOOP_N), 0.30f);
  add_tone(x, loop_hz(1240, LOOP_N), 0.12f, 0.7);
  add_tone(x, loop_hz(1860, LOOP_N), 0.05f, 1.9);
  add_tone(x, loop_hz(3720, LOOP_N), 0.02f, 0.3);
  add_tone(x, loop_hz(103, LOOP_N), 0.05f);
  Buf air = ring_noise(LOOP_N, r, true);
  filt_loop(air, biquad(LP, 1500, 0.7));
  mix(x, air, 0.35f);
  mul(x, ring_wobble(LOOP_N, r, 0.04, 2, 5));
  dc_block(x, true);
  level(x, -20, -3);
  return x;
}

// A low-bypass jet: a broad, harsh roar with a little crackle.
Buf engine_lo_jet(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(PEAK, 450, 0.8, 6));
  filt_loop(x, biquad(LP, 4000, 0.6));
  for (int i = 0; i < 120; i++) {
    const float gain = (float)(0.3 * r.uni());
    const Buf   g    = burst(r, 0.02, 0, 0.002, biquad(BP, 1500, 0.8));
    add_ring(x, (long)(r.uni() * LOOP_N), g, gain);
  }
  add_tone(x, loop_hz(3300, LOOP_N), 0.02f);
  mul(x, ring_wobble(LOOP_N, r, 0.05, 1, 6));
  dc_block(x, true);
  level(x, -16, -1.5);
  return x;
}

// A high-bypass fan: the buzz of the fan's shaft harmonics and the tone of
// its blades over a smoother roar.
Buf engine_hi_jet(Rng& r) {
  const int period = 400;  // samples: a fan turning 55 times a second
  Buf       one    = zeros_n(period);
  for (int k = 1; k <= 40; k++) {
    const double hz    = (double)SR * k / period;
    const double shape = std::exp(-std::pow(std::log(hz / 900.0), 2) / 1.2);  // hump near 900 Hz
    const double a     = shape * (0.4 + 0.6 * r.uni()) / std::sqrt((double)k);
    const double ph    = r.uni() * 2 * PI;
    for (int i = 0; i < period; i++) one[i] += (float)(a * std::sin(2 * PI * k * i / period + ph));
  }
  Buf x = zeros_n(LOOP_N);
  for (size_t i = 0; i < LOOP_N; i++) x[i] = one[i % period] * 0.12f;
  add_tone(x, (double)SR * 24 / period, 0.03f);  // 24 fan blades
  Buf roar = ring_noise(LOOP_N, r, true);
  filt_loop(roar, biquad(LP, 900, 0.6));
  mix(x, roar, 0.8f);
  mul(x, ring_wobble(LOOP_N, r, 0.05, 1, 3));
  dc_block(x, true);
  level(x, -16, -2);
  return x;
}

// A roar of burning exhaust: low-passed noise with a low boom, strewn with
// short crackles of random strength, the whole slowly surging. The rocket
// and the afterburner are this sound with other numbers.
struct CrackleRoar {
  double lowpass_hz;                    // the roar's top
  double boom_hz, boom_db;              // the low boom's peak
  int    crackles;                      // over the loop
  double crackle_s, crackle_tau_s;      // one crackle's length and decay
  double crackle_hz, crackle_gain;      // its band and its largest gain
  double surge;                         // the slow swell's depth
  int    surge_lo, surge_hi;            // its cycles over the loop
  double rms_db;                        // the level
};
Buf crackling_roar(Rng& r, const CrackleRoar& c) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(LP, c.lowpass_hz, 0.6));
  filt_loop(x, biquad(PEAK, c.boom_hz, 0.7, c.boom_db));
  for (int i = 0; i < c.crackles; i++) {
    const double u = r.uni(), v = r.uni();
    const Buf    g = burst(r, c.crackle_s, 0, c.crackle_tau_s, biquad(BP, c.crackle_hz, 0.7));
    add_ring(x, (long)(r.uni() * LOOP_N), g, (float)(c.crackle_gain * u * v));
  }
  mul(x, ring_wobble(LOOP_N, r, c.surge, c.surge_lo, c.surge_hi));
  dc_block(x, true);
  level(x, c.rms_db, -1.5);
  return x;
}

// A rocket: a deep, rough roar full of crackle.
Buf engine_rocket(Rng& r) {
  return crackling_roar(r, {.lowpass_hz    = 1800,
                            .boom_hz       = 120,
                            .boom_db       = 6,
                            .crackles      = 500,
                            .crackle_s     = 0.015,
                            .crackle_tau_s = 0.0015,
                            .crackle_hz    = 2200,
                            .crackle_gain  = 0.5,
                            .surge         = 0.08,
                            .surge_lo      = 2,
                            .surge_hi      = 9,
                            .rms_db        = -15});
}

// ---------------------------------------------------------------------------
// [SECTION] Propellers and rotors
// ---------------------------------------------------------------------------

// A two-blade propeller near 2400 rpm: the buzz of the blade passing, its
// harmonics rolling off, with a once-a-turn unevenness.
Buf prop_airplane(Rng& r) {
  const int pass = 275;  // samples: 80.2 blade passes a second
  Buf       x    = zeros_n(LOOP_N);
  double    ph[24];
  for (double& p : ph) p = r.uni() * 2 * PI;
  for (size_t i = 0; i < LOOP_N; i++) {
    double s = 0;
    for (int k = 1; k <= 24; k++) s += std::sin(2 * PI * k * i / pass + ph[k - 1]) / std::pow(k, 0.9);
    const double turn = 1.0 + 0.12 * std::sin(2 * PI * i / (2.0 * pass));  // the two blades differ
    x[i]              = (float)(s * turn);
  }
  filt_loop(x, biquad(LP, 1600, 0.7));
  Buf swish = ring_noise(LOOP_N, r, true);
  filt_loop(swish, biquad(BP, 900, 0.8));
  for (size_t i = 0; i < LOOP_N; i++) swish[i] *= (float)(0.6 + 0.4 * std::sin(2 * PI * i / pass));
  mix(x, swish, 0.6f);
  dc_block(x, true);
  level(x, -18, -2);
  return x;
}

// A slow rotor: each blade's pass a soft swoosh and a low thump.
Buf rotor(Rng& r, int pass, double swoosh_hz, double slap, double thump_hz) {
  Buf x = zeros_n(LOOP_N);
  for (int b = 0; b < (int)(LOOP_N / pass); b++) {
    const long at = (long)b * pass;
    Buf        s  = burst(r, 0.12, 0.02, 0.03, biquad(BP, swoosh_hz, 0.9));
    add_ring(x, at, s, (float)(0.9 + 0.2 * r.uni()));
    if (slap > 0) add_ring(x, at + 600, burst(r, 0.04, 0.001, 0.006, biquad(BP, 700, 0.6)), (float)slap);
    add_ring(x, at, ding(thump_hz, 0.05, 0.2), 0.5f);
  }
  Buf air = ring_noise(LOOP_N, r, true);
  filt_loop(air, biquad(LP, 600, 0.7));
  mix(x, air, 0.25f);
  dc_block(x, true);
  level(x, -18, -1.5);
  return x;
}
Buf prop_gyro(Rng& r) { return rotor(r, 1760, 500, 0.0, 28); }  // two blades at 376 rpm
Buf prop_helo(Rng& r) {
  Buf x = rotor(r, 2000, 420, 1.2, 24);  // two blades at 331 rpm, with blade slap
  // The tail rotor's buzz and the turbine, far behind.
  Buf tail = zeros_n(LOOP_N);
  const int tp = 220;
  for (size_t i = 0; i < LOOP_N; i++) {
    double s = 0;
    for (int k = 1; k <= 8; k++) s += std::sin(2 * PI * k * i / tp) / k;
    tail[i] = (float)s;
  }
  filt_loop(tail, biquad(LP, 900, 0.7));
  mix(x, tail, 0.02f);
  add_tone(x, loop_hz(2600, LOOP_N), 0.006f);
  level(x, -18, -1.5);
  return x;
}
// A lift fan: a ducted fan's strong blade tone over rushing air.
Buf prop_liftfan(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(LP, 2500, 0.6));
  add_tone(x, loop_hz(960, LOOP_N), 0.05f);
  add_tone(x, loop_hz(1920, LOOP_N), 0.025f, 1.3);
  add_tone(x, loop_hz(2880, LOOP_N), 0.010f, 0.4);
  mul(x, ring_wobble(LOOP_N, r, 0.05, 1, 4));
  dc_block(x, true);
  level(x, -18, -2);
  return x;
}

// ---------------------------------------------------------------------------
// [SECTION] Starters
// ---------------------------------------------------------------------------

// A piston starter cranking: the motor's whine sags at each compression.
// Asked for again every 0.1 s while engaged, it repeats back to back (8-bit:
// its channel time is its length).
Buf starter_recip(Rng& r) {
  Buf    x  = zeros(1.2);
  double ph = 0;
  for (size_t i = 0; i < x.size(); i++) {
    const double t    = (double)i / SR;
    const double comp = 0.5 + 0.5 * std::cos(2 * PI * 5.0 * t);  // five compressions a second
    const double hz   = 260 - 60 * comp;
    ph += 2 * PI * hz / SR;
    x[i] = (float)((std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.25 * std::sin(3 * ph)) * (0.6 + 0.4 * comp));
  }
  filt(x, biquad(LP, 1400, 0.7));
  Buf chug = zeros(1.2);
  for (int k = 0; k < 6; k++) add_at(chug, (long)(k * 0.2 * SR + 0.1 * SR), burst(r, 0.09, 0.01, 0.03, biquad(LP, 300, 0.7)), 2.5f);
  mix(x, chug, 1.0f);
  dc_block(x, false);
  fade(x, 0.01, 0.01);
  level(x, -15, -1.5);
  return x;
}

// A turbine start: the starter's whine spools up, the burner lights with a
// soft thump and the roar grows; it hands over to the engine sound.
Buf starter_turbine(Rng& r, double seconds, double light_s, double whine_hz) {
  Buf x = zeros(seconds);
  const size_t n = x.size();
  double ph1 = 0, ph2 = 0;
  for (size_t i = 0; i < n; i++) {
    const double t    = (double)i / SR;
    const double spin = 1 - std::exp(-t / (seconds * 0.45));          // 0 to about 0.9
    const double hz   = whine_hz * (0.15 + 0.85 * spin);
    ph1 += 2 * PI * hz / SR;
    ph2 += 2 * PI * hz * 2.003 / SR;
    x[i] = (float)((0.3 * std::sin(ph1) + 0.1 * std::sin(ph2)) * std::min(1.0, t / 0.4) * (0.4 + 0.6 * spin));
  }
  Buf air = pink(n, r);
  filt(air, biquad(LP, 2500, 0.6));
  for (size_t i = 0; i < n; i++) air[i] *= (float)(0.3 + 0.7 * std::min(1.0, (double)i / SR / seconds * 1.5));
  mix(x, air, 0.8f);
  Buf roar = pink(n, r);
  filt(roar, biquad(LP, 500, 0.6));
  const size_t lit = (size_t)(light_s * SR);
  for (size_t i = 0; i < n; i++)
    roar[i] *= i < lit ? 0.0f : (float)std::min(1.0, ((double)i - lit) / SR / 2.0);
  mix(x, roar, 1.6f);
  add_at(x, (long)lit, burst(r, 0.6, 0.02, 0.15, biquad(LP, 200, 0.7)), 3.0f);  // light-off
  dc_block(x, false);
  fade(x, 0.05, 1.5);
  level(x, -17, -2);
  return x;
}

// ---------------------------------------------------------------------------
// [SECTION] Thrust effects, weather, contact
// ---------------------------------------------------------------------------

// An afterburner: lower and louder than the rocket, its crackle denser.
Buf afterburner(Rng& r) {
  return crackling_roar(r, {.lowpass_hz    = 1200,
                            .boom_hz       = 70,
                            .boom_db       = 8,
                            .crackles      = 700,
                            .crackle_s     = 0.01,
                            .crackle_tau_s = 0.0012,
                            .crackle_hz    = 1800,
                            .crackle_gain  = 0.6,
                            .surge         = 0.1,
                            .surge_lo      = 3,
                            .surge_hi      = 11,
                            .rms_db        = -14});
}

Buf reverse_thrust(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(LP, 600, 0.6));
  filt_loop(x, biquad(PEAK, 180, 1.0, 5));
  Buf rattle = ring_noise(LOOP_N, r, false);
  filt_loop(rattle, biquad(BP, 1100, 1.5));
  mul(rattle, ring_wobble(LOOP_N, r, 0.6, 8, 15));
  mix(x, rattle, 0.15f);
  mul(x, ring_wobble(LOOP_N, r, 0.12, 2, 8));
  dc_block(x, true);
  level(x, -15, -1.5);
  return x;
}

// Wind past the cabin: a broad rush that swells in gusts, and a faint
// whistle that wanders with them.
Buf wind(Rng& r) {
  const size_t n = LOOP_N * 2;  // about 4 s: gusts need room
  Buf          x = ring_noise(n, r, true);
  filt_loop(x, biquad(BP, 550, 0.5));
  Buf gust = ring_wobble(n, r, 0.35, 1, 5);
  mul(x, gust);
  Buf whistle = ring_noise(n, r, false);
  // A narrow band whose centre follows the gusts (the filter is rebuilt per
  // block; the centre is periodic, so the ring still closes).
  Buf out = zeros_n(n);
  for (int pass = 0; pass < 2; pass++) {
    Biquad f;
    for (size_t i = 0; i < n; i++) {
      if (i % 64 == 0) {
        Biquad g = biquad(BP, 1150 * (0.85 + 0.3 * (gust[i] - 0.65)), 12);
        g.z1 = f.z1; g.z2 = f.z2;
        f = g;
      }
      const double y = f.run(whistle[i]);
      if (pass == 1) out[i] = (float)y;
    }
  }
  mix(x, out, 0.5f);
  dc_block(x, true);
  level(x, -19, -2);
  return x;
}

// Rain on the airframe: many small drops on a soft hiss.
Buf rain(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(HP, 1200, 0.7));
  for (float& v : x) v *= 0.4f;
  for (int i = 0; i < 450; i++) {
    const double hz = 1800 + 2700 * r.uni();
    const double u = r.uni(), v = r.uni();
    const double tau = 0.0015 + 0.002 * r.uni();
    const Buf    g   = burst(r, 0.012, 0, tau, biquad(BP, hz, 1.5));
    add_ring(x, (long)(r.uni() * LOOP_N), g, (float)(0.2 + 0.8 * u * v));
  }
  dc_block(x, true);
  level(x, -21, -3);
  return x;
}

// Hail: sparser, harder knocks with a ring of the skin.
Buf hail(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(HP, 800, 0.7));
  for (float& v : x) v *= 0.2f;
  for (int i = 0; i < 110; i++) {
    const long  at = (long)(r.uni() * LOOP_N);
    const float g  = (float)(0.3 + 0.7 * r.uni());
    add_ring(x, at, burst(r, 0.01, 0, 0.0008, biquad(HP, 1500, 0.7)), 1.5f * g);
    add_ring(x, at, ding(1400 + 1600 * r.uni(), 0.008, 0.05), 0.5f * g);
  }
  dc_block(x, true);
  level(x, -20, -1.5);
  return x;
}

// Thunder: a crack, then a rolling rumble that dies away.
Buf thunder(Rng& r) {
  Buf x = zeros(7.0);
  const size_t n = x.size();
  Buf crack = burst(r, 0.6, 0.003, 0.12, biquad(LP, 3000, 0.6));
  add_at(x, 0, crack, 0.8f);
  Buf rumble = pink(n, r);
  filt(rumble, biquad(LP, 160, 0.7));
  filt(rumble, biquad(LP, 220, 0.7));
  // Rolling: a few swells, each later one weaker.
  for (size_t i = 0; i < n; i++) {
    const double t = (double)i / SR;
    double       e = 0;
    const double at[5] = {0.15, 0.9, 1.8, 3.0, 4.3}, w[5] = {1.0, 0.8, 0.9, 0.55, 0.35};
    for (int k = 0; k < 5; k++) e += w[k] * std::exp(-std::pow((t - at[k]) / 0.5, 2));
    rumble[i] *= (float)(e * std::exp(-t / 3.0) * std::min(1.0, t / 0.05));
  }
  mix(x, rumble, 9.0f);
  dc_block(x, false);
  fade(x, 0.002, 1.0);
  level_peak(x, -1.5);
  return x;
}

Buf hail_impact(Rng& r) {
  Buf x = zeros(0.35);
  for (int k = 0; k < 4; k++) {
    const long at = (long)(r.uni() * 0.25 * SR);
    const float gain = (float)(0.5 + 0.5 * r.uni());
    add_at(x, at, burst(r, 0.02, 0, 0.001, biquad(HP, 1800, 0.7)), gain);
    add_at(x, at, ding(2200 + 1200 * r.uni(), 0.01, 0.06), 0.4f);
  }
  dc_block(x, false);
  fade(x, 0.001, 0.03);
  level_peak(x, -3);
  return x;
}

// Rolling on a runway: the tyres' low roar with a faint hum.
Buf roll_runway(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(LP, 260, 0.7));
  filt_loop(x, biquad(LP, 400, 0.7));
  add_tone(x, loop_hz(88, LOOP_N), 0.02f);
  // The tyres' hum, which small speakers still play.
  Buf hum = ring_noise(LOOP_N, r, true);
  filt_loop(hum, biquad(BP, 450, 0.9));
  mix(x, hum, 1.2f);
  mul(x, ring_wobble(LOOP_N, r, 0.08, 3, 9));
  dc_block(x, true);
  level(x, -18, -2);
  return x;
}

// Rolling on grass and dirt: rougher, with bumps and rattles.
Buf roll_ground(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(LP, 350, 0.7));
  for (int i = 0; i < 26; i++) {
    const long at = (long)(r.uni() * LOOP_N);
    const float  ding_gain = (float)(0.3 + 0.5 * r.uni());
    const double ding_hz   = 45 + 30 * r.uni();
    add_ring(x, at, ding(ding_hz, 0.04, 0.2), ding_gain);
    const float burst_gain = (float)(0.4 * r.uni());
    add_ring(x, at, burst(r, 0.06, 0.002, 0.015, biquad(BP, 900, 1.0)), burst_gain);
  }
  mul(x, ring_wobble(LOOP_N, r, 0.15, 3, 10));
  dc_block(x, true);
  level(x, -17, -1.5);
  return x;
}

// A tyre skidding on a dry surface: a squeal that wavers, over scrubbing.
Buf skid_dry(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, false);
  filt_loop(x, biquad(BP, 1800, 1.0));
  for (float& v : x) v *= 0.5f;
  Buf    sq = zeros_n(LOOP_N);
  double ph = 0;
  for (size_t i = 0; i < LOOP_N; i++) {
    // Vibrato on whole cycles of the loop, so the phase closes too.
    const double hz = loop_hz(1050, LOOP_N) + 25 * std::sin(2 * PI * 11 * i / LOOP_N);
    ph += 2 * PI * hz / SR;
    sq[i] = (float)(std::sin(ph) + 0.15 * std::sin(2 * ph));
  }
  mul(sq, ring_wobble(LOOP_N, r, 0.3, 2, 7));
  mix(x, sq, 0.07f);
  dc_block(x, true);
  level(x, -21, -4);
  return x;
}

// A tyre on a wet surface: spray hiss.
Buf skid_wet(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, false);
  filt_loop(x, biquad(HP, 1500, 0.7));
  filt_loop(x, biquad(LP, 7000, 0.7));
  Buf low = ring_noise(LOOP_N, r, true);
  filt_loop(low, biquad(BP, 400, 0.8));
  mix(x, low, 0.6f);
  mul(x, ring_wobble(LOOP_N, r, 0.2, 3, 9));
  dc_block(x, true);
  level(x, -21, -3);
  return x;
}

Buf land_water(Rng& r) {
  Buf x = burst(r, 1.6, 0.01, 0.35, biquad(LP, 2500, 0.6));
  Buf low = burst(r, 1.6, 0.02, 0.25, biquad(LP, 300, 0.7));
  mix(x, low, 1.5f);
  for (int k = 0; k < 40; k++) {  // droplets falling back
    const float  gain = (float)(0.2 * r.uni());
    const double hz   = 2500 + 2000 * r.uni();
    const Buf    g    = burst(r, 0.02, 0, 0.003, biquad(BP, hz, 2));
    add_at(x, (long)((0.3 + 1.0 * r.uni()) * SR), g, gain);
  }
  dc_block(x, false);
  fade(x, 0.003, 0.3);
  level_peak(x, -2);
  return x;
}

// Impacts by strength: a thud, a bang, a crash and the big crash.
Buf boom(Rng& r, int strength) {
  const double len = 0.5 + 0.8 * strength;
  Buf          x   = zeros(len);
  add_at(x, 0, ding(55 + 10 * strength, 0.08 + 0.03 * strength, len), 1.0f);
  add_at(x, 0, burst(r, len, 0.001, 0.04 + 0.05 * strength, biquad(LP, 800 + 700 * strength, 0.7)), 1.5f);
  // Metal and debris from the bang on.
  for (int k = 0; k < (strength - 1) * 25; k++) {
    const double u = r.uni(), v = r.uni();
    const double t = u * v * (len - 0.3);
    const float  ding_gain = (float)(0.25 * r.uni());
    const double ding_tau  = 0.02 + 0.05 * r.uni();
    const double ding_hz   = 500 + 3000 * r.uni();
    add_at(x, (long)(t * SR), ding(ding_hz, ding_tau, 0.2), ding_gain);
    const float  burst_gain = (float)(0.4 * r.uni());
    const double burst_hz   = 2000 * (0.5 + r.uni());
    add_at(x, (long)(t * SR), burst(r, 0.05, 0, 0.008, biquad(BP, burst_hz, 1.0)), burst_gain);
  }
  dc_block(x, false);
  fade(x, 0.001, std::min(0.4, len / 3));
  level_peak(x, strength >= 3 ? -1.0 : -3.0 + strength);
  return x;
}

// ---------------------------------------------------------------------------
// [SECTION] Horns, signals and system sounds
// ---------------------------------------------------------------------------

// A buzzing reed horn: a band-limited sawtooth through a horn's formant.
Buf horn(double hz, size_t n, Rng& r) {
  Buf x = zeros_n(n);
  const double f = loop_hz(hz, n);
  for (int k = 1; f * k < 5000; k++) add_tone(x, f * k, (float)(1.0 / k), r.uni() * 0.1);
  filt_loop(x, biquad(PEAK, 1400, 1.2, 6));
  filt_loop(x, biquad(LP, 3500, 0.7));
  return x;
}

Buf stall_horn(Rng& r) {
  Buf x = horn(520, LOOP_N, r);
  dc_block(x, true);
  level(x, -15, -3);
  return x;
}

// A gear warning: the horn keyed four times a second.
Buf gear_warn(Rng& r) {
  const size_t n = SR;  // 1 s
  Buf          x = horn(400, n, r);
  for (size_t i = 0; i < n; i++) {
    const double t = std::fmod((double)i / SR, 0.25);
    const double g = std::min(1.0, std::min(t, 0.15 - t) / 0.006);
    x[i] *= (float)(t < 0.15 ? std::max(0.0, g) : 0.0);
  }
  level(x, -16, -3);
  return x;
}

Buf flap_motor(Rng& r) {
  Buf x = zeros_n(LOOP_N);
  add_tone(x, loop_hz(380, LOOP_N), 0.25f);
  add_tone(x, loop_hz(760, LOOP_N), 0.10f, 0.4);
  add_tone(x, loop_hz(1140, LOOP_N), 0.05f, 1.1);
  add_tone(x, loop_hz(47, LOOP_N), 0.08f);  // the screw jack turning
  Buf whir = ring_noise(LOOP_N, r, true);
  filt_loop(whir, biquad(BP, 1200, 0.8));
  mix(x, whir, 0.4f);
  mul(x, ring_wobble(LOOP_N, r, 0.05, 4, 9));
  dc_block(x, true);
  level(x, -21, -4);
  return x;
}

// The variometer: a steady low tone while sinking, quick high beeps while
// climbing. Soft-edged sines, nothing shrill.
Buf vario_descend(Rng&) {
  Buf x = zeros_n(SR);
  add_tone(x, 340, 0.6f);
  add_tone(x, 680, 0.12f);
  level(x, -18, -4);
  return x;
}
Buf vario_climb(Rng&) {
  const size_t n = SR;  // four beeps a second
  Buf          x = zeros_n(n);
  add_tone(x, 760, 0.6f);
  add_tone(x, 1520, 0.1f);
  for (size_t i = 0; i < n; i++) {
    const double t = std::fmod((double)i / SR, 0.25);
    x[i] *= (float)(t < 0.12 ? std::sin(PI * t / 0.12) : 0.0);
  }
  level(x, -18, -4);
  return x;
}

Buf apu(Rng& r) {
  Buf x = ring_noise(LOOP_N, r, true);
  filt_loop(x, biquad(BP, 1200, 0.5));
  add_tone(x, loop_hz(2250, LOOP_N), 0.022f);
  add_tone(x, loop_hz(4500, LOOP_N), 0.006f, 1.2);
  add_tone(x, loop_hz(2257, LOOP_N), 0.014f, 0.4);
  mul(x, ring_wobble(LOOP_N, r, 0.04, 1, 4));
  dc_block(x, true);
  level(x, -20, -3);
  return x;
}

// The gear travelling: a thunk as the locks let go, the hydraulic whine,
// and the thunk of the gear locking.
Buf gear_motion(Rng& r) {
  Buf x = zeros(3.0);
  const size_t n = x.size();
  double ph = 0;
  for (size_t i = 0; i < n; i++) {
    const double t   = (double)i / SR;
    const double env = std::min(1.0, t / 0.3) * std::min(1.0, std::max(0.0, (2.6 - t) / 0.3));
    ph += 2 * PI * (300 + 40 * std::min(1.0, t)) / SR;
    x[i] = (float)((std::sin(ph) + 0.4 * std::sin(2 * ph)) * env * 0.15);
  }
  Buf hiss = pink(n, r);
  filt(hiss, biquad(BP, 2000, 0.7));
  for (size_t i = 0; i < n; i++) hiss[i] *= (float)(0.15 * std::min(1.0, std::max(0.0, (2.6 - (double)i / SR) / 0.3)));
  mix(x, hiss, 1.0f);
  add_at(x, 0, ding(90, 0.05, 0.3), 0.8f);
  add_at(x, 0, burst(r, 0.1, 0, 0.01, biquad(LP, 1200, 0.7)), 0.8f);
  add_at(x, (long)(2.6 * SR), ding(75, 0.07, 0.4), 1.0f);
  add_at(x, (long)(2.6 * SR), burst(r, 0.1, 0, 0.015, biquad(LP, 1500, 0.7)), 1.0f);
  dc_block(x, false);
  fade(x, 0.002, 0.1);
  level_peak(x, -3);
  return x;
}

// A keyed tone: 'on' seconds of a soft-edged sine, then 'off' seconds of
// silence (8-bit: the channel is free again exactly when the gap ends).
Buf keyed(double hz, double on, double off) {
  Buf x = zeros(on + off);
  const size_t m = (size_t)(on * SR), edge = (size_t)(0.004 * SR);
  for (size_t i = 0; i < m; i++) {
    const double e = std::min(1.0, std::min((double)i, (double)(m - i)) / edge);
    x[i]           = (float)(0.35 * e * std::sin(2 * PI * hz * i / SR));
  }
  return x;
}

// The altitude alerter: a soft two-note chime.
Buf alt_alert(Rng&) {
  Buf x = zeros(1.4);
  add_at(x, 0, ding(1046.5, 0.35, 1.4), 0.5f);
  add_at(x, 0, ding(2093, 0.2, 1.0), 0.12f);
  add_at(x, (long)(0.3 * SR), ding(1318.5, 0.4, 1.1), 0.5f);
  add_at(x, (long)(0.3 * SR), ding(2637, 0.2, 1.0), 0.1f);
  fade(x, 0.003, 0.1);
  level_peak(x, -4);
  return x;
}

Buf click(Rng& r) {
  Buf x = burst(r, 0.012, 0, 0.0015, biquad(BP, 3000, 0.8));
  add_at(x, 0, ding(1800, 0.002, 0.012), 0.5f);
  fade(x, 0.0005, 0.004);
  level_peak(x, -8);
  return x;
}

// ---------------------------------------------------------------------------
// [SECTION] Spoken warnings and callouts
// ---------------------------------------------------------------------------

Buf g_speech;
int speech_cb(short* wav, int count, espeak_EVENT*) {
  for (int i = 0; wav && i < count; i++) g_speech.push_back(wav[i] / 32768.0f);
  return 0;
}

// A phrase in the warning voice: a calm, low male voice, a little brisk,
// trimmed of its silences, with a cockpit speaker's band (no boom, no
// fizz) and a touch of presence.
Buf say(const char* text, int wpm, int pitch) {
  g_speech.clear();
  espeak_SetParameter(espeakRATE, wpm, 0);
  espeak_SetParameter(espeakPITCH, pitch, 0);
  espeak_SetParameter(espeakRANGE, 30, 0);
  espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_AUTO, nullptr, nullptr);
  espeak_Synchronize();
  Buf x = g_speech;
  // Trim to 15 ms before the first and 60 ms after the last audible sample.
  size_t a = 0, b = x.size();
  while (a < b && std::fabs(x[a]) < 0.01f) a++;
  while (b > a && std::fabs(x[b - 1]) < 0.01f) b--;
  a = a > (size_t)(0.015 * SR) ? a - (size_t)(0.015 * SR) : 0;
  b = std::min(x.size(), b + (size_t)(0.06 * SR));
  x = Buf(x.begin() + a, x.begin() + b);
  filt(x, biquad(HP, 180, 0.7));
  filt(x, biquad(PEAK, 2500, 1.0, 3));
  filt(x, biquad(LP, 6000, 0.7));
  fade(x, 0.005, 0.03);
  compress(x, -26, 3.0);
  level(x, -15, -1);
  return x;
}

bool speech_start() {
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) != SR) return false;
  espeak_SetSynthCallback(speech_cb);
  return espeak_SetVoiceByName("en-us+m3") == EE_OK || espeak_SetVoiceByName("en-us") == EE_OK ||
         espeak_SetVoiceByName("en") == EE_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sounds <sounds folder>\n");
    return 2;
  }
  g_root = argv[1];
  if (g_root.empty() || g_root.back() != '/') g_root += '/';
  for (const char* sub : {"engine", "weather", "contact", "systems", "alert"}) {
    std::error_code ec;
    std::filesystem::create_directories(g_root + sub, ec);
  }
  if (!speech_start()) {
    std::fprintf(stderr, "gen_sounds: espeak-ng did not start at 22050 Hz (tools/deps.sh installs it)\n");
    return 1;
  }
  Rng r(2005);

  // engine: -- the default engine, propeller, starter and thrust sounds.
  write_wav("engine/ENGINE_RECIPROCATING.wav", engine_recip(r), 16);
  write_wav("engine/ENGINE_TURBOPROP.wav", engine_turboprop(r), 16);
  write_wav("engine/ENGINE_ELECTRIC.wav", engine_electric(r), 16);
  write_wav("engine/ENGINE_LO_BYPASS_JET.wav", engine_lo_jet(r), 16);
  write_wav("engine/ENGINE_HI_BYPASS_JET.wav", engine_hi_jet(r), 16);
  write_wav("engine/ENGINE_ROCKET.wav", engine_rocket(r), 16);
  write_wav("engine/PROPELLER_OF_AIRPLANE.wav", prop_airplane(r), 16);
  write_wav("engine/PROPELLER_OF_GYRO.wav", prop_gyro(r), 16);
  write_wav("engine/PROPELLER_OF_LIFTFAN.wav", prop_liftfan(r), 16);
  write_wav("engine/PROPELLER_OF_HELO.wav", prop_helo(r), 16);
  write_wav("engine/STARTER_RECIP.WAV", starter_recip(r), 8);
  write_wav("engine/STARTER_TURBOPROP.WAV", starter_turbine(r, 10.0, 3.5, 1850), 16);
  write_wav("engine/STARTER_JET.WAV", starter_turbine(r, 14.0, 5.0, 2400), 16);
  write_wav("engine/AFTERBURNER.WAV", afterburner(r), 16);
  write_wav("engine/REVERSE_THRUST.WAV", reverse_thrust(r), 16);

  // weather:
  write_wav("weather/wind.wav", wind(r), 16);
  write_wav("weather/rain.wav", rain(r), 16);
  write_wav("weather/hail.wav", hail(r), 16);
  write_wav("weather/thunder.wav", thunder(r), 16);
  write_wav("weather/hail_impact.wav", hail_impact(r), 16);

  // contact:
  write_wav("contact/ROLL_RUNWAY.WAV", roll_runway(r), 16);
  write_wav("contact/ROLL_GROUND.WAV", roll_ground(r), 16);
  write_wav("contact/skid_dry.wav", skid_dry(r), 16);
  write_wav("contact/skid_wet.wav", skid_wet(r), 16);
  write_wav("contact/LAND_WATER.WAV", land_water(r), 16);
  write_wav("contact/BOOM1.WAV", boom(r, 1), 16);
  write_wav("contact/BOOM2.WAV", boom(r, 2), 16);
  write_wav("contact/BOOM3.WAV", boom(r, 3), 16);
  write_wav("contact/BOOM4.WAV", boom(r, 4), 16);

  // systems:
  write_wav("systems/stall.wav", stall_horn(r), 16);
  write_wav("systems/gear_warn.wav", gear_warn(r), 16);
  write_wav("systems/flap.wav", flap_motor(r), 16);
  write_wav("systems/descend.wav", vario_descend(r), 16);
  write_wav("systems/climb.wav", vario_climb(r), 16);
  write_wav("systems/APU.wav", apu(r), 16);
  write_wav("systems/gear.wav", gear_motion(r), 16);
  write_wav("systems/mdot.wav", keyed(1020, 0.10, 0.10), 8);  // Morse identifier at about 7 words a minute
  write_wav("systems/mdas.wav", keyed(1020, 0.30, 0.10), 8);
  write_wav("systems/dash_OUTER.WAV", keyed(400, 0.375, 0.125), 8);  // two dashes a second
  write_wav("systems/dot_MIDDLE.WAV", keyed(1300, 0.10, 0.06), 8);   // dots and dashes in turn
  write_wav("systems/dash_MIDDLE.WAV", keyed(1300, 0.30, 0.06), 8);
  write_wav("systems/dot_INNER.WAV", keyed(3000, 0.083, 0.084), 8);  // six dots a second
  write_wav("systems/alt_alert.WAV", alt_alert(r), 16);
  write_wav("systems/click.wav", click(r), 16);

  // alert: -- the warning voice.
  struct Phrase {
    const char* file;
    const char* text;
  } phrases[] = {
      {"sink.wav", "Sink rate."},        {"pull.wav", "Pull up!"},           {"gwrn.wav", "Too low. Gear."},
      {"glid.wav", "Glide slope."},      {"mini.wav", "Minimums."},          {"wshr.wav", "Wind shear!"},
      {"caut.wav", "Caution."},          {"1000ft.wav", "One thousand."},    {"500ft.wav", "Five hundred."},
      {"400ft.wav", "Four hundred."},    {"300ft.wav", "Three hundred."},    {"200ft.wav", "Two hundred."},
      {"100ft.wav", "One hundred."},     {"50ft.wav", "Fifty."},             {"40ft.wav", "Forty."},
      {"30ft.wav", "Thirty."},           {"20ft.wav", "Twenty."},            {"10ft.wav", "Ten."},
      {"tcas.wav", "Traffic. Traffic."},
  };
  for (const Phrase& p : phrases) write_wav(std::string("alert/") + p.file, say(p.text, 165, 35), 16);

  espeak_Terminate();
  std::printf("gen_sounds: %d files in %s\n", g_written, g_root.c_str());
  return 0;
}
