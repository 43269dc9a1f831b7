// End to end: hostile aircraft, weapon and preference files met by the real
// program, one row each (hostile_files.h runs the table). The trainer is the
// user's aircraft; a design with a value that is not finite or absurdly large
// is refused with one line naming the file and the field, and the default
// airliner flies instead; a file that is not an aircraft file says why; a
// broken controller setting falls back to its default with one line. A
// navigation row with a value off the globe is skipped and counted; an
// airport it leaves with no runway goes with its rows, and the flight starts
// as ever (elsewhere when the airport was the start). A file larger than its
// format can hold is refused from its size alone: those runs end by
// themselves, with their fatal record.
// ctest: one process per test

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/acf_body.h"
#include "core/hl_types.h"
#include "hostile_files.h"

namespace {

const char TRAINER[]     = "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf";
const char TRAINER_WPN[] = "Aircraft/General Aviation/Cessna 172SP/Weapons/Hostile.wpn";
// The log's name of the trainer's file: the path the preference file gives.
const char TRAINER_LOGGED[] = "IO_acf: the aircraft file {app}Aircraft:General Aviation:Cessna 172SP:Cessna 172SP.acf";

// File offsets of the aircraft file: the 5-byte header, the stored record,
// then 8 engines, 56 wings, 95 bodies, 10 gear and the weapon attachments.
constexpr size_t ACF_RECORD = 5;
constexpr size_t ACF_WINGS  = ACF_RECORD + sizeof(veh_stored_struct) + VEH_ENGN * sizeof(veh_engn_struct);
constexpr size_t ACF_WATTS  = ACF_WINGS + VEH_WING * sizeof(veh_wing_struct) + VEH_PART * sizeof(veh_part_struct) +
                             VEH_GEAR * sizeof(veh_gear_struct);
static_assert(ACF_WINGS == 158429 && ACF_WATTS == 1424657, "the aircraft file's layout");

std::string shipped_trainer(const ProgramFolder& app) { return test_read_file(app.file(TRAINER)); }

// The trainer with a float put at a file offset.
std::string trainer_with(const ProgramFolder& app, size_t at, float value) {
  std::string f = shipped_trainer(app);
  if (f.size() >= at + 4) std::memcpy(&f[at], &value, 4);
  return f;
}

PlantedFile trainer_float(size_t at, float value) {
  return {.rel = TRAINER, .bytes = [at, value](const ProgramFolder& app) { return trainer_with(app, at, value); }};
}

PlantedFile trainer_bytes(std::function<void(std::string&)> edit) {
  return {.rel = TRAINER, .bytes = [edit](const ProgramFolder& app) {
            std::string f = shipped_trainer(app);
            if (f.size() >= ACF_WATTS + sizeof(veh_watt_struct)) edit(f);
            return f;
          }};
}

// Offsets in the main preference file of mnw.joy_ctr[0] and joy_power_rat[0].
constexpr size_t PRF_JOY_CTR       = 5318;
constexpr size_t PRF_JOY_POWER_RAT = 5330;

// The main preference file the row wrote, with a float put at a file offset.
PlantedFile prefs_float(size_t at, float value) {
  return {.rel = MAIN_FILE, .bytes = [at, value](const ProgramFolder& app) {
            std::string f = test_read_file(app.file(MAIN_FILE));
            if (f.size() >= at + 4) std::memcpy(&f[at], &value, 4);
            return f;
          }};
}

// A weapon file (version 800) of a missile whose centre of gravity is not a number.
std::string nan_weapon(const ProgramFolder&) {
  wpn_struct w;
  std::memset(&w, 0, sizeof w);
  w.type                  = 5;
  w.total_weapon_mass_max = 190.0f;
  w.cgZ                   = std::numeric_limits<float>::quiet_NaN();
  std::vector<uint8_t> rec;
  WPNB_write(w, rec);
  const int32_t version = 800;
  std::string   f("i");
  f.append(reinterpret_cast<const char*>(&version), 4);
  return f + std::string(rec.begin(), rec.end());
}

// Which aircraft flew, by its maximum weight in the weights group: the
// trainer's is some 2,500 lb, the default airliner's some 800,000 lb.
void flew_the_airliner(const DataOutRecording& rec) {
  EXPECT_GT(rec.at(rec.rows.size() - 1, "max,lb"), 100000.0) << "the default airliner flies";
}
void flew_the_trainer(const DataOutRecording& rec) {
  EXPECT_LT(rec.at(rec.rows.size() - 1, "max,lb"), 10000.0) << "the trainer flies";
}

// The planet's "apt.dat" with the latitude of the runway row after byte
// 'hdr' (an airport's header) written as "34." and 45 ones, which the file
// layer's single-precision scanner reads as NaN. The row is skipped; the
// airport, left without a runway, goes with its rows, and the flight never
// starts at NaN.
std::string nan_latitude_after(std::string apt, size_t hdr, const char* airport) {
  const size_t row = hdr == std::string::npos ? hdr : apt.find("\n10 ", hdr);
  if (row == std::string::npos) {
    ADD_FAILURE() << "no runway row under " << airport;
    return apt;
  }
  size_t lat = row + 4;
  while (apt[lat] == ' ') ++lat;
  apt.replace(lat, apt.find(' ', lat) - lat, "34." + std::string(45, '1'));
  return apt;
}
std::string ksbd_nan_latitude(const ProgramFolder& app) {
  std::string  apt = test_read_file(app.file("Resources/Earth nav data/apt.dat"));
  const size_t hdr = apt.find(" KSBD ");
  return nan_latitude_after(std::move(apt), hdr, "KSBD");
}
// The same in the first airport of a single runway more than 30 degrees of
// latitude from KSBD: a small field thousands of kilometres away.
std::string far_field_nan_latitude(const ProgramFolder& app) {
  std::string apt = test_read_file(app.file("Resources/Earth nav data/apt.dat"));
  for (size_t hdr = apt.find("\n1 "); hdr != std::string::npos; hdr = apt.find("\n1 ", hdr + 1)) {
    const size_t next = apt.find("\n1 ", hdr + 1);
    const size_t row  = apt.find("\n10 ", hdr);
    if (row == std::string::npos || row > next) continue;
    const size_t second = apt.find("\n10 ", row + 1);
    if (second != std::string::npos && second < next) continue;  // more than one runway
    if (std::fabs(std::strtod(apt.c_str() + row + 4, nullptr) - 34.1) > 30.0)
      return nan_latitude_after(std::move(apt), hdr, "a far field");
  }
  ADD_FAILURE() << "no far field of a single runway";
  return apt;
}
// The flight started at KSBD, runway 06's threshold.
void started_at_ksbd(const DataOutRecording& rec) {
  EXPECT_NEAR(rec.at(0, "lat,deg"), 34.0954, 0.02);
  EXPECT_NEAR(rec.at(0, "lon,deg"), -117.2350, 0.02);
}
// The flight started away from KSBD, its airport gone.
void started_away_from_ksbd(const DataOutRecording& rec) {
  EXPECT_GT(std::fabs(rec.at(0, "lat,deg") - 34.0954) + std::fabs(rec.at(0, "lon,deg") + 117.2350), 0.5);
}

// A valid header, then a hole to a gigabyte.
PlantedFile gigabyte_file(const char* rel, const char* header) {
  return {.rel = rel, .bytes = [header](const ProgramFolder&) { return std::string(header); }, .size = 1ull << 30};
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(HostileFiles, RefusedOrReplacedNeverFlownAsNaN) {
  const std::string not_loaded = std::string(TRAINER_LOGGED) + " was not loaded: ";
  const std::string too_big    = " is not a finite value of size below 1e+10.\r\n";
  const std::vector<HostileRow> rows = {
      {.name          = "the trainer as shipped",
       .user_aircraft = TRAINER,
       .not_in_log    = {"was not loaded", "controller settings"},
       .data          = flew_the_trainer},
      {.name          = "maximum weight NaN",
       .files         = {trainer_float(ACF_RECORD + offsetof(veh_stored_struct, m_max), NaN)},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "its field m_max = nan" + too_big},
       .data          = flew_the_airliner},
      {.name          = "centre of gravity +inf",
       .files         = {trainer_float(ACF_RECORD + offsetof(veh_stored_struct, cgZ), Inf)},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "its field cgZ = inf" + too_big},
       .data          = flew_the_airliner},
      {.name  = "a wing's semi-length NaN",
       .files = {trainer_float(ACF_WINGS + 9 * sizeof(veh_wing_struct) + offsetof(veh_wing_struct, semilen_SEG), NaN)},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "its field wing[9].semilen_SEG = nan" + too_big},
       .data          = flew_the_airliner},
      {.name          = "a root chord of 1e30",
       .files         = {trainer_float(ACF_WINGS + 9 * sizeof(veh_wing_struct) + offsetof(veh_wing_struct, Croot), 1e30f)},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "its field wing[9].Croot = 1e+30" + too_big},
       .data          = flew_the_airliner},
      {.name          = "a weapon file with NaN",
       .files         = {trainer_bytes([](std::string& f) {
                   char* name = &f[ACF_WATTS + offsetof(veh_watt_struct, watt_name)];
                   std::memset(name, 0, sizeof(veh_watt_struct::watt_name));
                   std::memcpy(name, "Hostile.wpn", 11);
                 }),
                 {.rel = TRAINER_WPN, .bytes = nan_weapon}},
       .user_aircraft = TRAINER,
       .log           = {"IO_wpn: the weapon file {app}Aircraft:General Aviation:Cessna 172SP:Weapons:Hostile.wpn was not loaded: "
                         "its field cgZ = nan" + too_big},
       .not_in_log    = {"IO_acf:"},
       .data          = flew_the_trainer},
      {.name          = "a wrong header letter",
       .files         = {trainer_bytes([](std::string& f) { f[0] = 'x'; })},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "its header begins with 'x', not 'i' or 'a'.\r\n"},
       .data          = flew_the_airliner},
      {.name          = "a wrong version",
       .files         = {trainer_bytes([](std::string& f) {
         const int32_t v = 9;
         std::memcpy(&f[1], &v, 4);
       })},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "its header version is 9; this program reads versions 810 and 8000.\r\n"},
       .data          = flew_the_airliner},
      {.name          = "a named pipe in place of the aircraft file",
       .files         = {{.rel = TRAINER, .kind = PlantedFile::FIFO}},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "it is not a regular file (a named pipe, a device or a socket).\r\n"},
       .data          = flew_the_airliner},
      {.name          = "a folder in place of the aircraft file",
       .files         = {{.rel = TRAINER, .kind = PlantedFile::FOLDER}},
       .user_aircraft = TRAINER,
       .log           = {not_loaded + "it is a folder, not a file.\r\n"},
       .data          = flew_the_airliner},
      {.name          = "a response power of NaN",
       .files         = {prefs_float(PRF_JOY_POWER_RAT, NaN)},
       .user_aircraft = TRAINER,
       .log           = {": controller settings out of range, the default kept for joy_power_rat[0] nan\r\n"},
       .data          = flew_the_trainer},
      {.name          = "an infinite centre",
       .files         = {prefs_float(PRF_JOY_CTR, Inf)},
       .user_aircraft = TRAINER,
       .log           = {": controller settings out of range, the default kept for joy_ctr[0] inf\r\n"},
       .data          = flew_the_trainer},
  };
  run_hostile_rows(rows);
}

// One bad number in an airport's only runway: the airport goes, counted in
// the file's line, and the run flies on.
TEST(HostileFiles, AnAirportLeftWithoutRunwaysIsDroppedAndTheRunFlies) {
  const std::string dropped = "; 1 airport left with no runway by them dropped with its rows\r\n";
  const std::vector<HostileRow> rows = {
      {.name       = "a far field's only runway latitude NaN",
       .files      = {{.rel = "Resources/Earth nav data/apt.dat", .bytes = far_field_nan_latitude}},
       .log        = {"IO_apt: skipped 1 row of ", dropped},
       .not_in_log = {"Airport found with no runways!"},
       .data       = started_at_ksbd},
      {.name       = "KSBD's runway latitude NaN",
       .files      = {{.rel = "Resources/Earth nav data/apt.dat", .bytes = ksbd_nan_latitude}},
       .log        = {"IO_apt: skipped 1 row of ", dropped},
       .not_in_log = {"Airport found with no runways!"},
       .data       = started_away_from_ksbd},
  };
  run_hostile_rows(rows);
}

TEST(HostileFiles, OversizedFilesEndTheRunByThemselves) {
  const std::vector<HostileRow> rows = {
      {.name          = "a keys file of 1 GiB",
       .files         = {gigabyte_file("Instructions/keys/Tolvik.txt", "I\r\n2 version\r\n")},
       .status        = 1,
       .sigterm       = false,
       .log           = {"Instructions/keys/Tolvik.txt is 1073741824 bytes, more than the 1048576 a file of its kind can hold",
                         "Cannot open the keys file!\r\n"},
       .min_data_rows = 0},
      {.name          = "an English menu file of 1 GiB",
       .files         = {gigabyte_file("Resources/menus/english/Tolvik.txt", "I\r\n1 version\r\n")},
       .status        = 1,
       .sigterm       = false,
       .log           = {"Resources/menus/english/Tolvik.txt is 1073741824 bytes, more than the 16777216 a file of its kind "
                         "can hold"},
       .min_data_rows = 0},
  };
  run_hostile_rows(rows);
}
