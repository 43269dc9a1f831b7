// hl_apt_tim.h -- the read-outs of the airport, weather and time blocks that
// screens 2, 4, 5 and 9 share: time of day, date, time zone and visibility
// as the screens write them.
// Runs: anywhere; pure functions of their arguments.
#pragma once

// "hh:mm" and the suffix (" locl", " zulu") of a time of day in seconds:
// hours truncated and kept within 0 to 24, minutes within 0 to 60, each at
// least two digits. 86400 reads "24:00". 'out' holds 32 bytes.
void APT_time_text(float seconds, const char* suffix, char* out);
// Month (0 January) and day of month (1 to 31) of a day of the year (0 is
// 1 January; February always has 28 days). A day outside 0 to 364 is taken
// at the nearer end.
void APT_month_day(int day_of_year, int* month, int* day_of_month);
// Time zone of a longitude: lon / 15 to the nearest whole hour, halves away
// from zero (7.5 is 1, -7.5 is -1, -180 is -12). A longitude that is not a
// number is zone 0.
int APT_time_zone(double lon_deg);
// UTC of a local time of day at a zone, brought into 0 to 86400.
float APT_zulu_time(float local_seconds, int zone);
// Visibility in nautical miles as the slider shows it: ten times the value,
// truncated, with the point before its last digit and no leading zero
// (7.25 reads "7.2", 0.5 ".5", anything below 0.1 ".0"). 'out' holds 32 bytes.
void APT_vis_text(float nm, char* out);
// The text entry of the visibility's word (217 below 0.5 nm up to 224 at
// 10 nm and above), of a ratio's word (225 above 0.8 down to 229), of the
// wind shear's (230 .. 234) and of the weather change's (235 above 0.5 down
// to 239).
int APT_vis_word(float nm);
int APT_ratio_word(float ratio);
int APT_shear_word(float ratio);
int APT_change_word(float rate);
