// gen_udp_reference.cpp -- writes "UDP Reference.html" into the app folder's
// Instructions: every message of the peer network with its label, who
// sends it to which peer slot, its payload's size, each field's offset and
// type, and the byte order it travels in. The sizes and offsets are taken
// from the records the program itself sends and receives (devices/HL_NET.h,
// screens/hl_dataout.h, the snapshot of core/hl_types_net.h), so the page
// cannot drift from the code.
// Usage: gen_udp_reference <Instructions folder>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/hl_types_net.h"
#include "devices/HL_NET.h"
#include "screens/hl_dataout.h"

namespace {

// One row of a message's field table. The texts are bare pointers that the struct neither copies
// nor frees, so what is put here must outlive the page; string literals do. Aggregate
// initialisation fills the members in this order, and the last three share one type, so two
// swapped texts still compile and merely land in the wrong columns.
struct Field {
  // Counted from the start of the record, not of the datagram. The payload starts at byte 5, after
  // the label and the index byte, so a field at offset 4 sits at byte 9 of the packet.
  int         offset;
  // The type as the reader of the page should see it, typed by hand. Nothing ties it to the
  // member's declaration, so a changed member type needs a change here too. It is written without
  // escaping, as is the name, so neither may contain <, > or &.
  const char* type;
  const char* name;
  // Free prose: the one text of a field that passes through esc(), so it may contain <, > and &.
  const char* meaning;
};

// One row of the summary table and, where there are fields, one section of its own below it.
// Initialised by position like Field, so a new member belongs at the end or needs a change in each
// entry of catalogue(). None of the pointers may be null, because esc() makes a std::string from
// them.
struct Message {
  // Two labels with the same payload share one entry, as in "DSEL / USEL". The text is also the
  // link target of the message's section, so it must differ from the other labels and contain no
  // double quote, which esc() would let through into the attribute.
  const char*        label;
  const char*        payload;  // the payload in words
  int                size;     // fixed record size, 0 for a free payload
  const char*        sent;     // who sends it, when, to which slot
  const char*        receipt;  // what the receiver does
  const char*        order;    // the byte order of the payload
  // Left empty where the payload has no layout worth a table; main() then writes the summary row
  // alone.
  std::vector<Field> fields;
};

// The offset comes from the compiler's own layout of the record, padding and packing included, so
// inserting or moving a member corrects the printed number at the next build, and renaming one
// stops the build. The cast turns offsetof's size_t into the int that Field holds.
#define OFF(rec, field) (int)offsetof(rec, field)

// Builds the whole list of messages; its order is the order of both the summary rows and the
// sections on the page. Only the values from OFF and sizeof follow the records. The literal sizes
// (8, 32 and 500), the types, the byte ranges and formulas inside the texts, and the senders and
// slots are typed by hand and have to be changed together with the code they describe.
std::vector<Message> catalogue() {
  // Shared by the entries whose payload is nothing but 4-byte words. The integer 1, stored as 01
  // 00 00 00 on a little-endian machine, travels as 00 00 00 01. The pointer leads to a literal,
  // so it stays valid after the function returns.
  const char* words = "every 4-byte word reversed (big-endian on the wire)";
  // The ranges in the texts can be checked by adding up field sizes. In "VEHA" the positions fill
  // 4 + 10 x 24 = 244 bytes, the angles end at 244 + 120 = 364 and the ratios at 364 + 120 = 484,
  // where the camera's doubles begin; aircraft 3 has its position at 4 + 72 = 76 and its angles at
  // 244 + 36 = 280. Reversing a double b0 to b7 as one unit gives b7 to b0, while reversing its
  // halves in place gives b3 b2 b1 b0 b7 b6 b5 b4, so a receiver must know which of the two
  // applies.
  return {
      {"DATA", "k records of 36 bytes (at most 77)", 0, "the data output, at its rate, to slot 19",
       "each record applied to its data group", words,
       {{OFF(data_struct, index), "int32", "index", "data group 0 to 119"},
        {OFF(data_struct, data), "float32[8]", "data", "the group's eight cells; -999.0 leaves a cell alone"}}},
      {"DSEL / USEL", "k int32 group numbers", 0, "not sent by the program", "group sent over UDP from now on / no longer",
       words, {}},
      {"DCOC / UCOC", "k int32 group numbers", 0, "not sent by the program", "group shown in the cockpit / no longer",
       words, {}},
      {"FAIL / RECO", "decimal text: failure number", 0, "not sent by the program", "that failure fails / is repaired",
       "the text's groups of 4 characters reversed (\"12\" travels as 0, 0, '2', '1')", {}},
      {"GSET", "one display or rendering setting", 8, "not sent by the program", "the setting is changed", words, {}},
      {"ISET", "one peer slot", 32, "not sent by the program", "the peer slot is set",
       "the word 0 to 3 reversed; bytes 4 to 25 (the address text) and the word 24 to 27 as they are; then words", {}},
      {"SOUN", "a sound file to play", 500, "not sent by the program", "the sound is loaded and played",
       "bytes 0 to 499 as they are", {}},
      {"PAPT", "airport start", (int)sizeof(papt_struct),
       "the instructor map's start buttons and the airport start, to slot 17", "the flight restarts there",
       "bytes 0 to 4 (the identifier) as they are; the word 4 to 7 as it is; then words",
       {{OFF(papt_struct, apt_ID), "char[5]", "apt_ID", "airport identifier"},
        {OFF(papt_struct, type_start), "int32", "type_start", "600 ramp, 601 take-off, 602 visual, 603 instrument"},
        {OFF(papt_struct, lcl_rwy_ram), "int32", "lcl_rwy_ram", "runway (or ramp) of the airport"},
        {OFF(papt_struct, backwards), "int32", "backwards", "1: from the runway's second end"}}},
      {"VEHN", "aircraft file", (int)sizeof(vehN_struct),
       "the send cycle, five times each 0.55 s, to slots 0 to 13 and 17 in use (slots 0 to 8 learn aircraft 0 only)",
       "the aircraft file is loaded into an aircraft slot",
       "the word 0 to 3 reversed; bytes 4 to 155 (the path and the word straddling its end) as they are",
       {{OFF(vehN_struct, p), "int32", "p", "aircraft 0 to 9 in the sender's numbering"},
        {OFF(vehN_struct, path), "char[150]", "path", "aircraft file below the program's folder; '/', ':' or '\\' between folders"}}},
      {"VEH1", "one aircraft placed", (int)sizeof(veh1_struct), "not sent by the program",
       "the aircraft is placed and dead-reckoned", "the word 0 to 3 reversed; 4 to 27 as three 8-byte units; then words",
       {{OFF(veh1_struct, p), "int32", "p", "local aircraft 0 to 9"},
        {OFF(veh1_struct, lat_lon_ele), "float64[3]", "lat_lon_ele", "degrees, degrees, metres"},
        {OFF(veh1_struct, psi_the_phi), "float32[3]", "psi_the_phi", "heading, pitch, roll, degrees"},
        {OFF(veh1_struct, gear_flap_vect), "float32[3]", "gear_flap_vect", "gear, flap and thrust-vector ratios"}}},
      {"VEHA", "every aircraft and the camera", (int)sizeof(vehA_struct), "not sent by the program",
       "every aircraft placed; the camera placed when its latitude and longitude are both set",
       "the word 0 to 3 reversed; 4 to 243 as thirty 8-byte units; then words, the camera's doubles (484 to 507) "
       "included: each of their 4-byte halves is reversed in place",
       {{OFF(vehA_struct, num_p), "int32", "num_p", "aircraft described"},
        {OFF(vehA_struct, lat_lon_ele), "float64[10][3]", "lat_lon_ele", "per aircraft i at 4 + 24 i"},
        {OFF(vehA_struct, psi_the_phi), "float32[10][3]", "psi_the_phi", "per aircraft i at 244 + 12 i"},
        {OFF(vehA_struct, gear_flap_vect), "float32[10][3]", "gear_flap_vect", "per aircraft i at 364 + 12 i"},
        {OFF(vehA_struct, lat_view), "float64", "lat_view", "camera latitude, degrees"},
        {OFF(vehA_struct, lon_view), "float64", "lon_view", "camera longitude, degrees"},
        {OFF(vehA_struct, ele_view), "float64", "ele_view", "camera elevation, metres"},
        {OFF(vehA_struct, psi_view), "float32", "psi_view", "camera heading"},
        {OFF(vehA_struct, the_view), "float32", "the_view", "camera pitch"},
        {OFF(vehA_struct, phi_view), "float32", "phi_view", "camera roll"}}},
      {"OBJN", "object file", (int)sizeof(objN_struct),
       "the main loop, every other one-second pulse, to slot 20", "the object is loaded into an object slot",
       "the word 0 to 3 reversed; the path as it is",
       {{OFF(objN_struct, index), "int32", "index", "object slot 0 to 199"},
        {OFF(objN_struct, path), "char[500]", "path", "object file below the program's folder"}}},
      {"OBJL", "object placed", (int)sizeof(objL_struct),
       "the main loop, the other one-second pulses, to slot 20", "the object slot is placed",
       "the word 0 to 3 reversed; 4 to 27 as three 8-byte units; then words",
       {{OFF(objL_struct, index), "int32", "index", "object slot 0 to 199"},
        {OFF(objL_struct, lat_lon_ele), "float64[3]", "lat_lon_ele", "degrees, degrees, metres"},
        {OFF(objL_struct, psi_the_phi), "float32[3]", "psi_the_phi", "degrees"},
        {OFF(objL_struct, on_ground), "int32", "on_ground", "nonzero: on the terrain"},
        {OFF(objL_struct, smoke_size), "float32", "smoke_size", "above 0: smoke puffs of this size"}}},
      {"STAT", "the world's state", (int)sizeof(stat_struct),
       "the send cycle, twice each 0.55 s, to the next of slots 0 to 13 and 17 in use",
       "pause, weather, time, loading and failures taken over (a multiplayer peer: weather and time only)",
       "bytes 0 to 29 as they are; the word 28 to 31 as it is; then words",
       {{OFF(stat_struct, stat_byt_dat), "uint8[30]", "stat_byt_dat", "quantised values, q = value x 255 / scale"},
        {OFF(stat_struct, fail_int_dat), "uint32[19]", "fail_int_dat", "failure n fails: bit n mod 32 of word n / 32"},
        {OFF(stat_struct, tops_h_MSL), "float32[2]", "tops_h_MSL", "cloud tops, m MSL"},
        {OFF(stat_struct, base_h_MSL), "float32[2]", "base_h_MSL", "cloud bases, m MSL"},
        {OFF(stat_struct, wind_h_MSL), "float32[3]", "wind_h_MSL", "wind layer altitudes, m MSL"},
        {OFF(stat_struct, m_payloads), "float32[5]", "m_payloads", "fuel tanks 0 to 2 (-999.9 not sent), fixed, jettisonable, kg"},
        {OFF(stat_struct, cld_buc00_origin_x), "float32", "cld_buc00_origin_x", "cloud grid origin x, m"},
        {OFF(stat_struct, cld_buc00_origin_z), "float32", "cld_buc00_origin_z", "cloud grid origin z, m"}}},
      {"SNAP", "one aircraft's snapshot", (int)sizeof(snap_struct),
       "the aircraft step: aircraft 0 twenty times a second, others once a second; to slots 9 to 13 and 18, and "
       "aircraft 0 also to slots 0 to 8",
       "the aircraft is set from the snapshot",
       "words 0 to 7 reversed; 8 to 31 as three 8-byte units; words 32 to 143 reversed; 144 to 267 as they are",
       {{OFF(snap_struct, lcl_tot_time), "float32[2]", "lcl_tot_time", "local time of day, total time, s"},
        {OFF(snap_struct, lat_lon_ele), "float64[3]", "lat_lon_ele", "degrees, degrees, metres"},
        {OFF(snap_struct, pln_vel_angs), "float32[9]", "pln_vel_angs", "velocity, body rates, angles"},
        {OFF(snap_struct, hi_defs), "float32[10]", "hi_defs", "values kept at full precision"},
        {OFF(snap_struct, radio_frqs), "int32[4]", "radio_frqs", "radio frequencies in pairs"},
        {OFF(snap_struct, int_sit), "uint32", "int_sit", "flag word"},
        {OFF(snap_struct, boat_loc), "float32[4]", "boat_loc", "two ships' x and z, m"},
        {OFF(snap_struct, byt_dat), "uint8[122]", "byt_dat", "byte 0: valid; byte 1: aircraft number; quantised values"}}},
      {"LSIT", "text: situation file name", 0, "the situation loader, to slot 17", "the same situation is loaded",
       "as it is", {}},
      {"PMAP", "33-character fixed-width text", 0, "the instructor map, placing an aircraft, to slot 17",
       "an aircraft is placed", "as it is", {}},
      {"MENU", "decimal text: command id", 0,
       "the menu commands 4200 to 4205, 4500 to 4503, 4800 to 4809, to slot 17 and slots 9 to 13",
       "the same command is run", "as it is", {}},
      {"MESS", "text with its terminating zero", 0, "the keys, Return ending a typed message in multiplayer, to slots 0 to 8",
       "the text is shown and spoken", "as it is", {}},
      {"CHAR", "one key character in a 4-byte group", 0, "not sent by the program", "a key press",
       "the group of 4 reversed", {}},
      {"MOUS", "two 4-character decimal texts", 0, "not sent by the program", "a click at that point",
       "each group of 4 reversed", {}},
      {"QUIT", "empty", 0, "the instructor map's quit button, to slot 17", "relayed, then the program quits", "-", {}},
      {"PING / ECHO", "empty", 0, "the automatic multiplayer set-up, to slot 21", "answered / sender added as a peer", "-",
       {}},
      {"TEST", "empty", 0, "the send cycle, once each 0.55 s, to the next of slots 0 to 18", "only the contact record",
       "-", {}},
  };
}

// Slot numbers as text, because a row may stand for a range. The rows run from 0 to 39 without gap
// or overlap, matching the range given for the index byte in the packet table; keep that when a
// free slot gets a role, and keep the slot numbers in the catalogue's texts in step.
const char* const kSlots[][2] = {
    {"0 to 8", "multiplayer aircraft 1 to 9"},
    {"9 to 13", "external monitors 1 to 5"},
    {"14", "master machine, this one its external view"},
    {"15", "master machine, this one its external cockpit"},
    {"16", "master machine, this one another external display"},
    {"17", "master machine, this one its instructor station"},
    {"18", "instructor station"},
    {"19", "receiver of the data output (\"DATA\")"},
    {"20", "receiver of the object packets (\"OBJN\", \"OBJL\")"},
    {"21", "the automatic multiplayer set-up's probe"},
    {"22 to 39", "free"},
};

// Makes a text fit to stand between tags. Quotes pass unchanged, so inside an attribute it serves
// only for texts without a double quote. Text that is already escaped would be escaped again:
// "&lt;" becomes "&amp;lt;".
std::string esc(const std::string& s) {
  std::string o;
  // One pass over the input, and the output is never read again, so the & of an inserted "&lt;" is
  // not itself replaced and the order of the tests does not matter: "a<b&c" gives "a&lt;b&amp;c".
  // Bytes of UTF-8 sequences are copied as they are, since none of them equals an ASCII character.
  for (char c : s) {
    if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else if (c == '&') o += "&amp;";
    else o += c;
  }
  return o;
}

}  // namespace

// Writes the page from top to bottom in a single pass: packet, slots, byte order, summary table,
// then the field tables. The exit status is 2 for a wrong call, 1 for a failed write and 0
// otherwise, so that a build step can stop on it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_udp_reference <Instructions folder>\n");
    return 2;
  }
  // The folder must exist already: opening a stream creates the file, not the directories above
  // it.
  const std::string path = std::string(argv[1]) + "/UDP Reference.html";
  // An existing page is emptied on opening. Binary mode keeps each line end a single byte, so the
  // page does not differ between systems that translate line ends and those that do not.
  std::ofstream     o(path, std::ios::binary);
  // A failed opening throws nothing by default; it only sets the stream's state, which has to be
  // tested here before anything is written.
  if (!o) {
    std::fprintf(stderr, "gen_udp_reference: cannot write %s\n", path.c_str());
    return 1;
  }
  // This text is markup itself and therefore bypasses esc(). The port and the packet limit are
  // inserted from the network header's constants, so those two numbers follow the program, while
  // the byte positions of label, index and payload are part of the prose.
  o << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>UDP Reference</title>\n"
       "<style>body{font-family:sans-serif;max-width:60em;margin:auto}table{border-collapse:collapse}"
       "td,th{border:1px solid #999;padding:2px 6px;vertical-align:top}th{background:#ddd}</style>\n"
       "</head><body>\n<h1>UDP Reference</h1>\n"
       "<p>Tolvik talks to other computers over one UDP socket, receiving on port "
    << NET_RECEIVE_PORT
    << " (the command line's <code>-port N</code> names another, so that two copies run on one computer).</p>\n"
       "<h2>The packet</h2>\n<table><tr><th>bytes</th><th>field</th><th>meaning</th></tr>\n"
       "<tr><td>0 to 3</td><td>label</td><td>four ASCII characters, no terminator</td></tr>\n"
       "<tr><td>4</td><td>index byte</td><td>the slot (0 to 39) under which the sender keeps the receiver: the role in "
       "which it addresses it</td></tr>\n"
       "<tr><td>5 to end</td><td>payload</td><td>a fixed record or a text; the whole datagram is shorter than "
    << NET_PACKET_BYTES << " bytes</td></tr>\n</table>\n"
    << "<h2>Peer slots</h2>\n<table><tr><th>slot</th><th>role of the peer kept there</th></tr>\n";
  // The first column holds only digits and "to", so it goes out as it is; the role is prose and is
  // escaped.
  for (const auto& s : kSlots) o << "<tr><td>" << s[0] << "</td><td>" << esc(s[1]) << "</td></tr>\n";
  // The general rule that the order column of the summary table refines for each message. Changing
  // how a label is swapped means changing this paragraph as well as that message's entry.
  o << "</table>\n<h2>Byte order</h2>\n<p>Numbers travel big-endian. Each label names the bytes that travel as "
       "they are (a text) and the bytes reversed as 8-byte units (doubles); every other 4-byte word is reversed, a "
       "word that overlaps a text's end included in the text. Payloads of \"PMAP\", \"MESS\", \"LSIT\" and \"MENU\" "
       "travel as they are.</p>\n<h2>Messages</h2>\n<table><tr><th>label</th><th>payload</th><th>bytes</th>"
       "<th>sent by, to which slot</th><th>on receipt</th><th>byte order</th></tr>\n";
  // Built once and used by both loops, so that the summary and the sections below it show the same
  // messages in the same order.
  const std::vector<Message> all = catalogue();
  // A size of 0 marks a payload of free length and is printed as a dash; "GSET" shows 8, "MESS" a
  // dash.
  for (const Message& m : all)
    o << "<tr><td><a href=\"#" << esc(m.label) << "\"><code>" << esc(m.label) << "</code></a></td><td>"
      << esc(m.payload) << "</td><td>" << (m.size ? std::to_string(m.size) : std::string("-")) << "</td><td>"
      << esc(m.sent) << "</td><td>" << esc(m.receipt) << "</td><td>" << esc(m.order) << "</td></tr>\n";
  o << "</table>\n";
  for (const Message& m : all) {
    // The test is on the fields, not on the size: "GSET" has a fixed size of 8 but no field list,
    // so it appears in the summary alone.
    if (m.fields.empty()) continue;
    // The id is made by the same expression as the link in the summary row, and the two must stay
    // equal for the link to land here.
    o << "<h3 id=\"" << esc(m.label) << "\"><code>" << esc(m.label) << "</code> (" << m.size
      << " bytes)</h3>\n<table><tr><th>offset</th><th>type</th><th>field</th><th>meaning</th></tr>\n";
    for (const Field& f : m.fields)
      o << "<tr><td>" << f.offset << "</td><td>" << f.type << "</td><td><code>" << f.name << "</code></td><td>"
        << esc(f.meaning) << "</td></tr>\n";
    o << "</table>\n";
  }
  o << "</body></html>\n";
  // A stream that has failed stays failed and drops later output, so an error met by an earlier
  // insertion still shows here and none of them needs a test of its own.
  return o ? 0 : 1;
}
