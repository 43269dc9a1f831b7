// sky_colors.cpp -- the colour model of the sky and light colour images.
// Runs: at build time (gen_sky_colors) and in the tests; pure functions.
//
// The model, per sun elevation e and condition:
// - brightness: the sky's illuminance through twilight on a log scale;
// - the day sky: Rayleigh blue at the zenith, paling toward the horizon,
//   greyed by haze (misty, foggy), dark above at high altitude, flat grey
//   under overcast; on Mars butterscotch dust;
// - sunlight: the sun's colour through the air mass of its elevation;
// - the twilight glow: the low sun's colour in the sky toward the sun (on
//   Mars blue, forward-scattered by the dust);
// - a faint night floor (airglow and starlight).
// The physical inputs carry their references where they are defined. The
// plain factors inside the formulas (how deep the zenith blue, how white
// the horizon, the shape and strength of the bright patch round the sun
// and of the twilight band, the water and cloud mixes) are look values:
// set by eye on the contact sheet and the sky pictures the tests write, so
// that each image reads as the condition it names; none is fitted to a
// test.

#include "sky_colors.h"

#include <algorithm>
#include <cmath>

namespace skycolors {
namespace {

constexpr double PI = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }
double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
double smooth(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0 - 2.0 * t);
}

// Channel wavelengths, micrometres: the CIE 1931 RGB primaries (700,
// 546.1, 435.8 nm).
constexpr double LAMBDA_UM[3] = {0.7000, 0.5461, 0.4358};

// Rayleigh optical depth of the whole atmosphere at sea level (Hansen and
// Travis 1974, Space Sci. Rev. 16, eq. 2.29): 0.008569 l^-4 (1 + 0.0113 l^-2
// + 0.00013 l^-4), l in micrometres. 0.037, 0.100, 0.255 for our channels.
double rayleigh_tau(double l) {
  const double l2 = l * l, l4 = l2 * l2;
  return 0.008569 / l4 * (1.0 + 0.0113 / l2 + 0.00013 / l4);
}

// Relative air mass toward the sun (Kasten and Young 1989, Appl. Opt. 28,
// 4735): 37.9 at the horizon, 1 at the zenith; the sun below the horizon
// shines through the horizon's air mass.
double air_mass(double e_deg) {
  const double e = std::max(e_deg, 0.0);
  return 1.0 / (std::sin(e * PI / 180.0) + 0.50572 * std::pow(e + 6.07995, -1.6364));
}

// What each condition changes.
struct Condition {
  double rayleigh;  // share of sea-level air above the viewer
  double beta;      // Angstrom turbidity: aerosol optical depth at 1 um
  double haze;      // 0..1, how far the sky colour is greyed toward the haze colour
  double cloud;     // 0..1, how much of the sun a solid layer hides
};
// Angstrom turbidity 0.05 clean, 0.2 turbid and 0.5 very turbid air (Iqbal,
// An Introduction to Solar Radiation, 1983, ch. 6). High altitude: above
// 12 km, where ISA density is 0.25 of sea level and the haze lies below.
constexpr Condition EARTH[CONDITIONS] = {
    {1.00, 0.05, 0.00, 0.0},  // clean
    {1.00, 0.20, 0.45, 0.0},  // misty: under a thin layer, a washed-out sky
    {1.00, 0.50, 0.80, 0.0},  // foggy: 5 nm or less
    {0.25, 0.00, 0.00, 0.0},  // high altitude
    {1.00, 0.20, 1.00, 0.9},  // overcast: a solid layer passes about a tenth of the sun
};
// Mars: 1 % of Earth's air, the sky coloured by dust of optical depth
// about 0.5 in a clear season (Lemmon et al. 2015, Icarus 251, MER record).
constexpr Condition MARS[2] = {
    {0.01, 0.50, 0.00, 0.0},  // clean
    {0.003, 0.15, 0.00, 0.0}, // high altitude: a third of the air and dust above
};
const Condition& condition(int planet, int k) {
  if (planet == 1) return MARS[k == 3 ? 1 : 0];
  return EARTH[std::clamp(k, 0, CONDITIONS - 1)];
}

// Sunlight through the air mass of elevation e, each channel 0..1. The
// Angstrom exponent 1.3 is the mean of continental aerosols (Angstrom 1929).
// On Mars the dust is about grey in the visible, a slight red from its
// iron oxides (reddening 0.9 of the green, 0.8 of the blue depth).
// The tables end at +6 degrees and serve every higher sun, so their top
// rows carry the day: the air mass eases from its true value at +1 degree
// to that of a sun 60 degrees up (1.15) at +6.
Rgb sunlight(int planet, int k, double e) {
  const Condition& c   = condition(planet, k);
  const double     day = smooth(1.0, 6.0, e);
  const double     m   = air_mass(e) * (1.0 - day) + air_mass(60.0) * day;
  double           t[3];
  for (int i = 0; i < 3; ++i) {
    const double l     = LAMBDA_UM[i];
    const double dust  = planet == 1 ? c.beta * (i == 0 ? 0.8 : (i == 1 ? 0.9 : 1.0)) : c.beta * std::pow(l, -1.3);
    t[i]               = std::exp(-(c.rayleigh * rayleigh_tau(l) + dust) * m);
  }
  return {t[0], t[1], t[2]};
}

// The sky's illuminance on a log scale, 0 night to 1 day: log10 lux of
// about 4.2 at +6 degrees, 3.9 at +4, 2.8 at 0, 0.5 at -6 (civil twilight
// ends) and -2 at -12 (nautical) (U.S. Naval Observatory, illuminance of
// sun and sky through twilight); shown from 0.3 lx (black) to 10,000 lx.
double sky_level(double e) {
  static const double E[5]  = {-12, -6, 0, 4, 6};
  static const double LX[5] = {-2.0, 0.5, 2.8, 3.9, 4.2};
  double              lg    = LX[0];
  if (e >= E[4]) lg = LX[4];
  else
    for (int i = 0; i < 4; ++i)
      if (e >= E[i] && e <= E[i + 1]) lg = LX[i] + (e - E[i]) * (LX[i + 1] - LX[i]) / (E[i + 1] - E[i]);
  return clamp01((lg + 0.5) / 4.5);
}

// Night floor: airglow and starlight, about 0.002 lx, shown as a deep blue
// (the eye's night vision shifts toward blue, the Purkinje effect).
constexpr Rgb NIGHT_SKY = {0.010, 0.014, 0.035};
constexpr Rgb NIGHT_AMB = {0.040, 0.050, 0.090};
// Haze and cloud grey: clouds and fog scatter all wavelengths alike;
// slightly blue from the skylight they pass.
constexpr Rgb HAZE = {0.74, 0.76, 0.80};
constexpr Rgb OVERCAST = {0.56, 0.58, 0.62};
// Mars by day: butterscotch, our reading of the Pathfinder and rover colour
// images (Smith et al. 1997, Science 278; Lemmon et al. 2015).
constexpr Rgb MARS_SKY_ZENITH  = {0.66, 0.48, 0.32};
constexpr Rgb MARS_SKY_HORIZON = {0.82, 0.66, 0.48};
constexpr Rgb MARS_BLUE        = {0.35, 0.55, 0.90};  // the blue aureole round the setting sun

// Rayleigh colour: the scattering ratios of the three channels, lambda^-4
// against blue: (435.8/700)^4 = 0.150, (435.8/546.1)^4 = 0.406, 1.
Rgb rayleigh_colour() {
  const double b = std::pow(LAMBDA_UM[2], 4.0);
  return {b / std::pow(LAMBDA_UM[0], 4.0), b / std::pow(LAMBDA_UM[1], 4.0), 1.0};
}

// The day sky (before brightness) at height h (0 horizon .. 1 zenith).
Rgb day_sky(int planet, int k, double h) {
  const Condition& c = condition(planet, k);
  if (planet == 1) {
    Rgb s = mix(MARS_SKY_HORIZON, MARS_SKY_ZENITH, std::sqrt(h));
    return k == 3 ? s * (0.35 + 0.65 * (1.0 - h)) : s;  // high: less dust above, darker
  }
  if (c.cloud > 0) return OVERCAST * (1.0 - 0.15 * h);  // a layer lit from above, a little darker overhead
  // Zenith: the Rayleigh colour scaled to a blue of 0.85; horizon: the long
  // path scatters many times and whitens (0.8 of the way to white).
  const Rgb zen = rayleigh_colour() * 0.85 * (0.3 + 0.7 * c.rayleigh / 1.0);
  const Rgb hor = mix(rayleigh_colour() * 0.85, Rgb{0.95, 0.95, 0.95}, 0.8) * (0.5 + 0.5 * c.rayleigh);
  const Rgb sky = mix(hor, zen, std::sqrt(h));
  return mix(sky, HAZE, c.haze);
}

// Twilight glow toward the sun: strongest with the sun 2 degrees under the
// horizon, gone by +4 (the day frames) and at -10 (the twilight arch).
double glow_strength(double e) {
  return std::exp(-((e + 2.0) / 4.0) * ((e + 2.0) / 4.0)) * smooth(-10.5, -6.0, e) * (1.0 - smooth(1.0, 4.0, e));
}

uint8_t byte_of(double v) { return (uint8_t)std::lround(255.0 * clamp01(v)); }
void    put(Rgb c, uint8_t rgb[3]) { rgb[0] = byte_of(c.r), rgb[1] = byte_of(c.g), rgb[2] = byte_of(c.b); }

}  // namespace

const char* planet_folder(int planet) { return planet == 1 ? "Mars" : "Earth"; }

static const char* const SKY_NAMES[2][CONDITIONS] = {
    {"sky_colors_earth_clean.png", "sky_colors_earth_misty.png", "sky_colors_earth_foggy.png",
     "sky_colors_earth_hialt.png", "sky_colors_earth_ocast.png"},
    {"sky_colors_mars_clean.png", nullptr, nullptr, "sky_colors_mars_hialt.png", nullptr}};
static const char* const LIGHT_NAMES[2][CONDITIONS] = {
    {"light_colors_earth_clean.png", "light_colors_earth_misty.png", "light_colors_earth_foggy.png",
     "light_colors_earth_hialt.png", "light_colors_earth_ocast.png"},
    {"light_colors_mars_clean.png", nullptr, nullptr, "light_colors_mars_hialt.png", nullptr}};
const char* sky_name(int planet, int k) { return SKY_NAMES[planet == 1][k]; }
const char* light_name(int planet, int k) { return LIGHT_NAMES[planet == 1][k]; }

// 16 rows a degree; rows 0..255 the morning from -10, 256..511 the evening
// from +6 (row 255 of the evening is the morning's last, +6).
double light_row_elevation(int r) { return r <= 255 ? -10.0 + r / 16.0 : 6.0 - (r - 255) / 16.0; }
// Half a frame a degree; frames 0..7 the morning from -10, 8..15 the evening
// back to -10; frames 7 and 8 (+4) carry the day, half each above +5.
double sky_frame_elevation(int f) { return f <= 7 ? -10.0 + 2.0 * f : 6.0 - 2.0 * (f - 7); }

void light_rgb(int planet, int k, int stripe, int row, uint8_t rgb[3]) {
  const Condition& c     = condition(planet, k);
  const double     e     = light_row_elevation(row);
  const double     lvl   = sky_level(e);
  // The disc sets over about its own diameter (0.53 degrees).
  const double     disc  = smooth(-0.6, 0.6, e);
  const Rgb        sun   = sunlight(planet, k, e);
  const double     sun_m = std::max({sun.r, sun.g, sun.b, 1e-6});
  const Rgb        sky   = mix(day_sky(planet, k, 0.0), day_sky(planet, k, 1.0), 0.5);  // the dome's mean
  // Sunlight reaching the ground; the ambient light is the sky's own,
  // whitened by the light clouds and ground reflect back (0.3).
  const Rgb direct  = sun * (disc * (1.0 - c.cloud));
  const Rgb ambient = NIGHT_AMB + mix(sky, Rgb{1, 1, 1}, 0.3) * (0.85 * lvl);
  Rgb       out{0, 0, 0};
  switch (stripe) {
    case 0: out = ambient; break;
    case 1: out = direct; break;
    case 2: out = sun * ((1.0 - 0.8 * c.cloud) / sun_m); break;  // the disc's hue at full brightness
    // The moon: its own yellowish white at night (colour index B-V 0.92
    // against the sun's 0.65), washed into the blue sky by day.
    case 3: out = mix(Rgb{0.93, 0.91, 0.86}, Rgb{0.70, 0.76, 0.88}, lvl) * (1.0 - 0.8 * c.cloud); break;
    // Water: deep water's blue-green with the sky's horizon reflected:
    // 0.35, water's Fresnel reflectance (n 1.333) at 80 degrees incidence.
    case 4: out = mix(Rgb{0.03, 0.13, 0.20}, day_sky(planet, k, 0.0), 0.35) * (0.08 + 0.92 * lvl); break;
    // Clouds: the shaded side takes the ambient light, the lit side the
    // ambient and the sun's colour.
    case 5: out = ambient * 0.75; break;
    case 6: out = ambient * 0.35 + direct * 0.85 + NIGHT_AMB; break;
    // Moonlight: blue-grey, as night vision sees it.
    case 7: out = Rgb{0.10, 0.11, 0.15}; break;
    default: break;
  }
  put(out, rgb);
}

void sky_rgb(int planet, int k, int frame, int column, int height, uint8_t rgb[3]) {
  const Condition& c   = condition(planet, k);
  const double     e   = sky_frame_elevation(frame);
  const double     h   = height / 15.0;
  const double     phi = (column - 32) * 2.0 * PI / 64.0;   // 0 toward the sun
  const double     toward = 0.5 * (1.0 + std::cos(phi));   // 1 toward the sun, 0 away
  const double     lvl = sky_level(e);
  Rgb              sky = NIGHT_SKY + day_sky(planet, k, h) * lvl;
  // Round the sun by day the sky brightens (forward scattering), and low.
  sky = sky + Rgb{0.20, 0.20, 0.18} * (std::pow(toward, 12.0) * (1.0 - h) * lvl * (1.0 - c.cloud));
  // The twilight glow: the low sun's colour, low in the sky toward it; on
  // Mars blue and tight round the sun.
  const double g = glow_strength(e) * (1.0 - c.cloud);
  if (planet == 1) {
    sky = sky + MARS_BLUE * (0.8 * g * std::pow(toward, 10.0) * std::pow(1.0 - h, 1.5));
  } else {
    // Orange: the horizon band's colour with the sun a few degrees down
    // (dominant wavelength about 600 nm), the low sun's own red a fifth
    // of it. The band takes the place of the blue under it: it is lit by
    // sunlight the blue sky above has not yet scattered away.
    const Rgb    low   = sunlight(planet, k, 0.0);
    const double m     = std::max({low.r, low.g, low.b, 1e-6});
    const Rgb    glow  = mix(Rgb{1.0, 0.55, 0.20}, low * (1.0 / m), 0.2);
    const double shape = g * std::pow(toward, 3.0) * (1.0 - h) * (1.0 - h) * (1.0 - 0.6 * c.haze);
    sky = sky * (1.0 - 0.5 * shape) + glow * (0.75 * shape);
  }
  put(sky, rgb);
}

void light_image(int planet, int k, uint8_t* px) {
  for (int y = 0; y < LIGHT_DY; ++y) {
    const int row = LIGHT_DY - 1 - y;  // rows counted from the bottom
    for (int x = 0; x < LIGHT_DX; ++x) {
      uint8_t*  p = px + ((size_t)y * LIGHT_DX + x) * 3;
      const int s = (x - 1) / 5;  // stripe s covers columns 5s + 1 .. 5s + 5, centred on 5s + 3
      if (x >= 1 && s < STRIPES) light_rgb(planet, k, s, row, p);
      else p[0] = p[1] = p[2] = 0;
    }
  }
}

void sky_image(int planet, int k, uint8_t* px) {
  for (int y = 0; y < SKY_DY; ++y) {
    const int r = SKY_DY - 1 - y;
    for (int x = 0; x < SKY_DX; ++x) sky_rgb(planet, k, r / 16, x, r % 16, px + ((size_t)y * SKY_DX + x) * 3);
  }
}

}  // namespace skycolors
