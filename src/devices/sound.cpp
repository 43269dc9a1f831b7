// sound.cpp -- the sound engine: the slot and channel tables, start-up and
// shut-down of the device, and playback (SOUND_set, SOUND_stop,
// SOUND_inprog).
// Runs: main thread. SOUND_set every frame from the sound scene and whenever
// a sound's event happens; the rest at start-up, shut-down and when a screen
// opens.
// Reads: mnw, ren.  Writes: soun, xer (which device plays).
//
// The slot table: what each slot holds, its channel and whether it loops.
//
//   slots      channel  loops  folder            files (in slot order)
//   0-7        own      yes    engine:           engine of engines 1-8, by engine kind
//   8-15       own      yes    engine:           propeller or rotor of engines 1-8, by propeller kind
//   16-23      own      no     engine:           starter of engines 1-8, by engine kind
//   24, 25     own      yes    engine:           AFTERBURNER.WAV, REVERSE_THRUST.WAV
//   26-28      own      yes    weather:          wind.wav, rain.wav, hail.wav
//   29         own      no     weather:          thunder.wav
//   30-33      own      yes    contact:          ROLL_RUNWAY.WAV, ROLL_GROUND.WAV, skid_dry.wav, skid_wet.wav
//   34, 35     own      yes    systems:          stall.wav, gear_warn.wav
//   36         own      yes    systems:          flap.wav
//   37, 38     own      yes    systems:          descend.wav, climb.wav
//   39         own      yes    systems:          APU.wav
//   40-46      40       no     systems:/contact:/weather:  gear motor, water landing, impacts, hail
//   47-72      41       no     alert:/systems:   warnings, height callouts, Morse, markers, alerter
//   73-120     42       no     radio chatter:    one file each, picked at start-up
//   121-221    43       no     (program folder)  network sound requests, recorder warnings
//   222        44       no     systems:          click.wav

#include "devices/sound.h"

#include <cmath>
#include <vector>

#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "platform/sys_audio.h"
#include "platform/sys_platform.h"
#include "platform/sys_speech.h"
#include "core/hl_alert.h"

// ---------------------------------------------------------------------------
// The fixed files
// ---------------------------------------------------------------------------

const sound_file_struct SOUND_fixed_files[SOUND_FIXED_FILES] = {
    {24, "engine:", "AFTERBURNER.WAV"},    {25, "engine:", "REVERSE_THRUST.WAV"},
    {26, "weather:", "wind.wav"},          {27, "weather:", "rain.wav"},
    {28, "weather:", "hail.wav"},          {29, "weather:", "thunder.wav"},
    {30, "contact:", "ROLL_RUNWAY.WAV"},   {31, "contact:", "ROLL_GROUND.WAV"},
    {32, "contact:", "skid_dry.wav"},      {33, "contact:", "skid_wet.wav"},
    {34, "systems:", "stall.wav"},         {35, "systems:", "gear_warn.wav"},
    {36, "systems:", "flap.wav"},          {37, "systems:", "descend.wav"},
    {38, "systems:", "climb.wav"},         {39, "systems:", "APU.wav"},
    {40, "systems:", "gear.wav"},          {41, "contact:", "LAND_WATER.WAV"},
    {42, "contact:", "BOOM1.WAV"},         {43, "contact:", "BOOM2.WAV"},
    {44, "contact:", "BOOM3.WAV"},         {45, "contact:", "BOOM4.WAV"},
    {46, "weather:", "hail_impact.wav"},   {47, "alert:", "sink.wav"},
    {48, "alert:", "pull.wav"},            {49, "alert:", "gwrn.wav"},
    {50, "alert:", "glid.wav"},            {51, "alert:", "mini.wav"},
    {52, "alert:", "wshr.wav"},            {53, "alert:", "caut.wav"},
    {54, "alert:", "1000ft.wav"},          {55, "alert:", "500ft.wav"},
    {56, "alert:", "400ft.wav"},           {57, "alert:", "300ft.wav"},
    {58, "alert:", "200ft.wav"},           {59, "alert:", "100ft.wav"},
    {60, "alert:", "50ft.wav"},            {61, "alert:", "40ft.wav"},
    {62, "alert:", "30ft.wav"},            {63, "alert:", "20ft.wav"},
    {64, "alert:", "10ft.wav"},            {65, "systems:", "mdot.wav"},
    {66, "systems:", "mdas.wav"},          {67, "systems:", "dash_OUTER.WAV"},
    {68, "systems:", "dot_MIDDLE.WAV"},    {69, "systems:", "dash_MIDDLE.WAV"},
    {70, "systems:", "dot_INNER.WAV"},     {71, "alert:", "tcas.wav"},
    {72, "systems:", "alt_alert.WAV"},     {222, "systems:", "click.wav"},
};

const char* SOUND_engine_file(int engn_type) {
  switch (engn_type) {
    case ENGN_PISTON_CARB:
    case ENGN_PISTON_INJ:      return "ENGINE_RECIPROCATING.wav";
    case ENGN_FREE_TURBINE:
    case ENGN_FIXED_TURBOPROP: return "ENGINE_TURBOPROP.wav";
    case ENGN_ELECTRIC:        return "ENGINE_ELECTRIC.wav";
    case ENGN_JET_LO_BYPASS:   return "ENGINE_LO_BYPASS_JET.wav";
    case ENGN_JET_HI_BYPASS:   return "ENGINE_HI_BYPASS_JET.wav";
    case ENGN_ROCKET:
    case ENGN_TIP_ROCKET:      return "ENGINE_ROCKET.wav";
    default:                   return nullptr;
  }
}

const char* SOUND_starter_file(int engn_type) {
  switch (engn_type) {
    case ENGN_PISTON_CARB:
    case ENGN_PISTON_INJ:      return "STARTER_RECIP.WAV";
    case ENGN_FREE_TURBINE:
    case ENGN_FIXED_TURBOPROP: return "STARTER_TURBOPROP.WAV";
    case ENGN_JET_LO_BYPASS:
    case ENGN_JET_HI_BYPASS:   return "STARTER_JET.WAV";
    default:                   return nullptr;
  }
}

const char* SOUND_prop_file(int prop_type) {
  switch (prop_type) {
    case 0: case 1: case 2: case 4: case 5: return "PROPELLER_OF_AIRPLANE.wav";
    case 3:                                 return "PROPELLER_OF_GYRO.wav";
    case 6:                                 return "PROPELLER_OF_LIFTFAN.wav";
    case 7:                                 return "PROPELLER_OF_HELO.wav";
    default:                                return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Slots and channels
// ---------------------------------------------------------------------------

// Device limits of one slot voice.
constexpr int   VOL_MIN_HDB = -5000;   // hundredths of a decibel: the quietest a slot ever gets
constexpr int   FRQ_MIN_HZ  = 100;
constexpr int   FRQ_MAX_HZ  = 100000;
constexpr float LEVEL_MAX   = 100.0f;  // pitch and volume ratios are clamped to 0 to this

static void sound_checkrange(int snd_en) {
  if (snd_en < 0 || snd_en >= SOUND_SLOTS)
    __MACIBM_alert(0, "checkrange  sound  out of range!", "", "", "", ALERT_FATAL, "sound", __LINE__);
}

int snd_to_cha(int snd_en) {
  sound_checkrange(snd_en);
  if (snd_en < 40) return snd_en;
  if (snd_en <= 46) return 40;
  if (snd_en <= 72) return 41;
  if (snd_en <= SOUND_CHATTER_HI) return 42;
  if (snd_en <= SOUND_NET_HI) return 43;
  return 44;
}

static bool slot_loops(int snd_en) {
  return (snd_en >= 0 && snd_en <= 15) || (snd_en >= 24 && snd_en <= 28) || (snd_en >= 30 && snd_en <= 39);
}

// Tables as SOUND_init leaves them, and as they are before it.
static void clear_tables(soun_class& s) {
  s.ext_fac_frq = 1.0f;
  s.ext_fac_vol = 1.0f;
  for (int i = 0; i < SOUND_SLOTS; i++) {
    s.snd_buf[i]        = nullptr;
    s.snd_loops[i]      = slot_loops(i) ? 1 : 0;
    s.sound_duration[i] = 0.0f;
    s.buffer_inited[i]  = 0;
    s.buffer_playing[i] = 0;
    s.buffer_flange[i]  = 1.0f;
    s.buffer_frq[i]     = 0.0f;
    s.buffer_vol[i]     = 0.0f;
  }
  for (float& t : s.chan_expiration) t = 0.0f;
}

soun_class::soun_class() : ds_obj8(SYS_AUDIO_CLOSED), cpTTSVoice(0) { clear_tables(*this); }

// The outside views (and a screen up): the cockpit-only sounds fall silent,
// the headset no longer muffles, and the scene fades and shifts with the
// viewer's distance.
bool SOUND_view_outside() {
  switch (ren.view_type_act) {
    case 1516: case 1517: case 1519: case 1520: case 1521: case 1522: case 1523: case 1541:
      return true;
    default:
      return ren.wpn_to_track >= 0 || mnw.top_win != 0;
  }
}

// ---------------------------------------------------------------------------
// Tests' hooks
// ---------------------------------------------------------------------------

static int                       s_loopback_hz = 0;
static bool                      s_record      = false;
static std::vector<SoundSetCall> s_calls;

void SOUND_test_use_loopback(int rate_hz) { s_loopback_hz = rate_hz; }
void SOUND_test_record(bool on) {
  s_record = on;
  s_calls.clear();
}
const std::vector<SoundSetCall>& SOUND_test_calls() { return s_calls; }

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

void soun_class::SOUND_begin_ahead() {
  // The loopback device of the tests opens at once, on this thread.
  if (s_loopback_hz <= 0) SYS_audio_open_ahead(SOUND_SLOTS);
  SYS_speech_load_ahead();
}

int soun_class::SOUND_init() {
  // 1 to 4. The tables.
  clear_tables(*this);

  MACIBM_showinit("Will init sound.");
  MACIBM_showinit("Will create direct sound 8.");

  // The device. Where none opens, the platform's silent device stands in
  // and sound runs its course unheard: a machine without a sound card still
  // flies.
  if (s_loopback_hz > 0)
    SYS_audio_open_loopback(SOUND_SLOTS, s_loopback_hz);
  else
    SYS_audio_open(SOUND_SLOTS);
  ds_obj8 = SYS_audio_device();
  switch (ds_obj8) {
    case SYS_AUDIO_SPEAKERS:
    case SYS_AUDIO_LOOPBACK:
      xer << "Sound device: " << SYS_audio_describe() << '\n';
      break;
    case SYS_AUDIO_SILENT:
      xer << "Sound device: none, sound runs silent (" << SYS_audio_describe() << ")" << '\n';
      break;
    case SYS_AUDIO_CLOSED:
      xer << "Sound device: none, and no silent device either: sound is not heard" << '\n';
      break;
  }
  xer.flush();

  MACIBM_showinit("Will set coop sound level.");
  return 1;
}

void soun_class::SOUND_close() {
  if (!mnw.sound_avail) return;
  if (mnw.voice_avail) SYS_speech_close();
  cpTTSVoice = 0;
  if (ds_obj8 != SYS_AUDIO_CLOSED) SYS_audio_close();
  ds_obj8 = SYS_AUDIO_CLOSED;
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------

// Pitch F and volume V (ratios after all factors and clamps) to the slot's
// voice: the volume as an attenuation of 5000 sqrt(V) - 5000 hundredths of a
// decibel (-50 dB at V = 0, full level from V = 1), the pitch as F times
// 22050 Hz, both truncated toward zero and clamped to the device's range.
static void send_levels(int snd_en, float F, float V) {
  int hdb = (int)(5000.0f * std::sqrt(V) - 5000.0f);
  if (hdb < VOL_MIN_HDB) hdb = VOL_MIN_HDB;
  if (hdb > 0) hdb = 0;
  int hz = (int)(F * (float)SOUND_RATE_HZ);
  if (hz < FRQ_MIN_HZ) hz = FRQ_MIN_HZ;
  if (hz > FRQ_MAX_HZ) hz = FRQ_MAX_HZ;
  SYS_audio_set_volume(snd_en, hdb);
  SYS_audio_set_pitch(snd_en, (float)hz / (float)SOUND_RATE_HZ);
}

// clamp(x, 0, LEVEL_MAX); a NaN (from a zero divisor upstream) counts as 0.
static float level_clamp(float x) {
  if (!(x > 0.0f)) return 0.0f;
  return x > LEVEL_MAX ? LEVEL_MAX : x;
}

void soun_class::SOUND_set(int snd_en, float frq_rat, float vol_rat) {
  if (s_record) s_calls.push_back({snd_en, frq_rat, vol_rat});

  // 1 to 3. Sound off, a bad slot, a slot never loaded.
  if (!mnw.sound_on || !mnw.sound_avail) return;
  sound_checkrange(snd_en);
  if (!buffer_inited[snd_en]) return;

  // The sound's channel and whether it loops.
  const int cha_en = snd_to_cha(snd_en);
  const int loops  = snd_loops[snd_en];

  // 5. Outside, the cockpit-only sounds fall silent; inside, a headset
  // halves the aircraft's and the world's noise.
  if (SOUND_view_outside()) {
    if (snd_en == 34 || snd_en == 35 || snd_en == 37 || snd_en == 38 || (snd_en >= 47 && snd_en <= 120))
      vol_rat = 0.0f;
  } else if (mnw.headset_on && snd_en <= 46) {
    vol_rat *= 0.5f;
  }

  // 6. The master volume.
  vol_rat = vol_rat * mnw.vol_rat * 0.5f;

  // 7, 8. Pitch and volume, with the flange factor the slot had on entry.
  const float F = level_clamp(frq_rat * ext_fac_frq * buffer_flange[snd_en]);
  const float V = level_clamp(vol_rat * ext_fac_vol);

  // 9. The flange relaxes toward 1.0, about 2 s when set once per frame.
  const float h          = mnw.prd_FM * 0.5f;
  buffer_flange[snd_en] = h * 1.0f + (1.0f - h) * buffer_flange[snd_en];

  // 10. A steady loop costs no device call.
  if (loops && std::fabs(buffer_frq[snd_en] - F) < 0.01f && std::fabs(buffer_vol[snd_en] - V) < 0.01f) return;

  // Remember the frequency and volume now set.
  buffer_frq[snd_en] = F;
  buffer_vol[snd_en] = V;

  // 12. Start a slot not in progress.
  if (!SOUND_inprog(snd_en)) {
    if (snd_en <= 23) buffer_flange[snd_en] = 0.75f + (float)SYS_rand() * 0.5f / (float)SYS_RAND_MAX;
    if (loops)
      buffer_playing[snd_en] = 1;
    else
      chan_expiration[cha_en] = mnw.real_time + sound_duration[snd_en];
    send_levels(snd_en, F, V);
    // The play position is never set: a one-shot whose voice still sounds
    // (its channel freed early by a low pitch, or SOUND_stop left it) goes
    // on where it is rather than starting over.
    if (!SYS_audio_playing(snd_en)) SYS_audio_play(snd_en, loops != 0);
  }

  // Hand the levels to the device.
  send_levels(snd_en, F, V);
}

int soun_class::SOUND_inprog(int snd_en) {
  const int cha_en = snd_to_cha(snd_en);
  if (!mnw.sound_avail || !buffer_inited[snd_en]) return 0;
  if (snd_loops[snd_en]) return buffer_playing[snd_en];
  return chan_expiration[cha_en] > mnw.real_time ? 1 : 0;
}

void soun_class::SOUND_stop() {
  if (!mnw.sound_on || !mnw.sound_avail) return;
  for (int s = 0; s < SOUND_SLOTS; s++) {
    if (!SOUND_inprog(s)) continue;
    buffer_playing[s]               = 0;
    chan_expiration[snd_to_cha(s)] = 0.0f;
    buffer_frq[s]                   = -1.0f;
    buffer_vol[s]                   = -1.0f;
    SYS_audio_stop(s);
  }
}
