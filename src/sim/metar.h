// metar.h -- the weather-report reader: the report of the station nearest a
// position, from the downloaded hourly cycle file, turned into the numbers
// the weather model uses.
// Runs: main thread (the world step in the frame a download finished; the
// ATIS and the active-runway choice for an airport's position).
// Reads: app_path, vec_apt, apt_hash, con's unit factors, the file
// "METAR.rwx" in the program's folder.  Writes: only the caller's record.
#pragma once

// The download writes the cycle file under this name in the program's
// folder, and the reader opens it (through SYS_map_path, so the case of the
// name on disk does not matter).
constexpr const char* METAR_FILE_NAME = "METAR.rwx";

// What a weather report gives: the report's time, the two cloud layers
// (type codes, bases and tops in m MSL), visibility (m), precipitation kind
// (0 none, 1 rain or snow, 2 hail, squalls or thunderstorm) and intensity
// (1 light to 3 heavy), sea-level temperature and dew point (deg C), the
// lowest wind (direction degrees, speed and gust in knots), and the
// altimeter setting in inches of mercury.
// The caller fills the record first: get_METAR presets the cloud layers
// (type 0, base and top 10,000 ft) and the precipitation (0, 0) only once it
// has chosen a report; every other field keeps the caller's value unless a
// group of the report sets it (the world step starts the altimeter at the
// current sea-level pressure).
struct metar_report {
  float time_s;  // s of the day, UTC (the day itself is not kept)
  int   cld_type[2];
  float base_MSL[2], tops_MSL[2];
  float vis;
  int   kind, intensity;
  float sl_T_cel, dewp_C;
  float wind_dir, wind_spd, gust_spd;  // gust_spd: the gust or shear speed above the wind speed
  float altimeter_hg;
};

// Reads the report of the station nearest (lat, lon), in plain degrees,
// among the stations less than one degree away in both latitude and
// longitude (the first of equally near ones), into *r. Returns the station's
// vec_apt index, or -1 when the file does not open or no report qualifies
// (*r then untouched). Any bytes are safe: a line is a report only when its
// station is a known airport, and each group is read only within itself.
int get_METAR(float lat, float lon, metar_report* r);
