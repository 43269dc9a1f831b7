#!/usr/bin/env python3
"""Writes the language text files "Tolvik.txt" of the seven languages.

Usage: make_lang_texts.py APP_CONTENT_FOLDER

English defines every number of tools/text_numbers.txt (the numbers the
program's screens, alerts and reports name) and nothing beyond 0..1399. The
French, German, Italian, Spanish, Korean and Portuguese files start as copies
of English until they are translated. Files are CR LF text with the common
header: "I", the version line "1 ...", then one "<number> <text>" a line and
a closing "-1".
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LANGS = ["english", "french", "german", "italian", "spanish", "korean", "portugese"]

# The texts the shell and the screens name directly.
TEXTS = {
    # The map's value fields (0, 1, 2, 36) end their labels 12 units left of
    # their digits, clear of the map's frame (x 910 of a 1024-wide window)
    # only when short; the aircraft list (530, 626) has its radio items at
    # x 923, so their labels go right of them (after "|").
    0: "Heading", 1: "Alt", 2: "Speed", 36: "Power",
    3: "-".join(["none", "pitch", "roll", "yaw", "throttle", "collective", "left toe brake",
                 "right toe brake", "prop", "mixture", "carb heat", "thrust vector", "wing sweep",
                 "speed brake", "displacement", "elevator trim", "aileron trim", "rudder trim",
                 "throttle 1", "throttle 2", "throttle 3", "throttle 4", "prop 1", "prop 2",
                 "prop 3", "prop 4", "mixture 1", "mixture 2", "mixture 3", "mixture 4",
                 "look left/right", "look up/down", "pitch 2", "roll 2", "yaw 2"]),
    6: "reverse", 16: "View Help", 44: "Overview",
    572: "axis", 589: "Calibrate",
    590: "The range of every joystick axis has been cleared.",
    591: "Move each control through its whole travel now, to both ends and back.",
    592: "Until an axis has moved it reads the middle of its travel.",
    593: "Set the centres of pitch, roll and yaw on the next tab.",
    288: "World map: drag to turn, wheel to zoom",
    351: "Select Airport and Time", 352: "Sound", 353: "Data Input and Output",
    354: "Joystick and Equipment", 355: "Rendering Options", 356: "Movie Recording",
    357: "Date and Time", 358: "Weather", 359: "Weight and Fuel", 360: "Equipment Failures",
    361: "Operations and Warnings", 362: "Quick Flight", 363: "Open Aircraft", 364: "Map",
    365: "Flight Data Recorder File", 366: "World Map", 368: "Pilot Logbook",
    369: "Flight Plan", 371: "Instructions", 372: "Data Set", 373: "Data Files",
    378: "Writing data to Data.out",
    385: "A desktop flight simulator.",
    406: "Loading the world: this takes a moment.",
    407: "Kavrel flies best with a joystick and rudder pedals.",
    408: "Your frame rate is low.",
    512: "The simulation slows down below 20 frames per second.",
    517: "Lower the rendering options or the visibility to fly smoothly.",
    521: "This message shows once per flight.",
    530: "|Your aircraft",
    573: "Data Input and Output", 574: "Open Aircraft", 575: "Load Situation",
    576: "Select Airport", 577: "Date and Time", 578: "Weather", 580: "Weight and Fuel",
    581: "Failures", 585: "Pause", 586: "Clear Flight Path", 587: "Quit",
    588: "Follow Aircraft",
    600: "Alert", 601: "Open or Save a File", 602: "OK", 606: "Cancel",
    612: "About Tolvik", 626: "|Aircraft %1.0f", 630: "Planet Environment",
    # The one line of a screen that is not built yet (the last number of
    # the table: no screen names it).
    1399: "This screen is not available yet.",
    800: "Low Enroute", 801: "High Enroute", 802: "Sectional", 803: "Terrain", 804: "Instrument Approach",
    8: "Data Output", 263: "Inet", 255: "Boxes of each group: UDP, disk, graph, cockpit", # The data screen's element report switches: the leading "-" keeps each
    # label on one line.
    113: "-Report: propellers", 114: "-Report: wings",
    115: "-Report: stabilizers", 281: "Zoom", 282: "Start time",
    332: "Electrical bus 1", 333: "Electrical bus 2",
    293: "Airspeed indicator", 295: "Altimeter", 296: "Turn indicator", 298: "Vertical speed indicator",
    # The data screen's four boxes a group: no line beside them (a row has
    # no room), only the help text; its heading names them in order.
    533: "{ UDP: send this group to the network peer",
    534: "{ Disk: write this group to the data file",
    535: "{ Graph: record this group for the graph (at most 5)",
    536: "{ Cockpit: show this group on the flight screen (at most 16)",
}

# The logbook screen's buttons, and its column headings as one line drawn
# in font 100 from x 52: each heading is padded with blanks to start over its
# column (the row columns of the logbook screen). The advances are font
# 100's, as src/shell/HL_GRAPH_text.cpp's width classes give them.
FONT100_WIDTHS = {2: ",.", 3: "!':;`Iil", 4: " ()*[]|frt", 5: "$/?EFJLScjks",
                  6: "+-=\\^_0123456789BKPRZabdeghnopquvxyz", 7: "<>ACDGHNTUVXY", 8: "#%&OQmw", 9: "@MW"}


def _font100_width(text):
    adv = {c: w for w, cs in FONT100_WIDTHS.items() for c in cs}
    return sum(adv[c] for c in text)


def _laid_out(columns, x0=52):
    line = ""
    for x, heading in columns:
        while x0 + _font100_width(line) + 2 < x:  # the blank that lands nearest the column
            line += " "
        line += heading
    return line


TEXTS[289] = "Open Logbook"
TEXTS[290] = "New Logbook"
TEXTS[291] = _laid_out([(52, "Date"), (105, "Tail"), (154, "Aircraft"), (358, "From"), (418, "To"),
                        (484, "Ldgs"), (544, "Total"), (604, "Night"), (670, "IFR"), (730, "X-C")])

# The overlay's lines: warnings at the window's top right (short, they start
# 126 pixels from the right edge) and the status lines at its top middle.
TEXTS.update({
    377: "Tracing on", 379: "Tyre blown", 380: "Over G limit", 381: "Over Vne",
    382: "Over flap speed", 383: "Over gear speed", 384: "Carb ice",
    565: "Catapult: waiting for launch", 566: "Tow: waiting for the tow plane", 567: "Towing",
    568: "Winch: waiting for the cable", 569: "Winching", 570: "Catapult launch", 571: "Paused",
})

# Screen 12, movie recording: the rate field's label left of its two digits
# at x 150, the size fields' labels left of their four digits at x 130 and
# x 197 (the second only "x" between them); the explanations wrap at 600
# units, 723 and 724 to three lines at most, 725 and 726 one line each.
TEXTS.update({
    527: "Frame rate", 528: "Movie size", 529: "x",
    723: "Press Ctrl+Space, or choose Movie On/Off in the Special menu, to start recording a movie of what "
         "Tolvik shows; do it again to stop. The program pauses for one second as a recording starts.",
    724: "No movie can be recorded: the movie encoder of this computer could not be opened.",
    725: "Install the libavformat and libavcodec packages of your system (libavformat59, libavcodec59),",
    726: "then start Tolvik again to record movies.",
    727: "Movies are written into the Tolvik folder as Tolvik movie take-1.mov, Tolvik movie take-2.mov "
         "and so on. Every run counts its takes from 1 again and replaces older movies of the same name.",
    728: "The frame rate is the most frames a second the movie takes: it never gets more frames than Tolvik draws.",
    729: "The size is the movie's width and height in pixels, 160 to 1024 each: the whole window is squeezed "
         "into it, and a size larger than the window is cut to the window.",
    730: "Recording costs frame rate: while a movie runs every frame is read back and compressed, also frames "
         "the movie then leaves out. A smaller movie costs less.",
    731: "A movie plays at the speed of the flight while Tolvik draws at least ten frames a second; a slower "
         "flight plays faster in the movie.",
})

# Screen 15, operations and warnings: one check box a line at x 26, its
# label right of the box, kept on one line (a "-" opening the part).
TEXTS.update({
    515: "|-Start at a ramp, not on a runway", 197: "|-Engines running at the start",
    202: "|-Judge and warn of exceeding Vne", 203: "|-Judge and warn of exceeding the G limits",
    204: "|-Judge and warn of flap overspeed", 205: "|-Judge and warn of gear overspeed",
    511: "|-Reset the flight after a crash", 516: "|-Show warnings as text over the view",
    206: "|-Warn once when the frame rate stays low",
    514: "|-Trace file opens and network data to Error.out",
    998: "|-Write each frame's stage timings to Error.out",
})

# Screen 20, instructions: five tabs of four paragraphs, a short guide to
# this program (its menus, keys file and screens as tools/commands.py and
# the screens give them).
TEXTS.update({
    930: "Start", 931: "Flying", 932: "Views", 933: "Settings", 934: "Files and Data",
    901: "Tolvik starts at the last airport with the last aircraft. The menu bar at the top of the window holds "
         "File, Location, Settings, View, Special and Help.",
    902: "Fly with a joystick and rudder pedals if you have them: set their axes and buttons under Settings, "
         "Joystick and Equipment. Without a joystick, click near the middle of the view to fly with the mouse; click "
         "there again to stop.",
    903: "Every key command is listed in the file Instructions/keys/Tolvik.txt in the program's folder, one line "
         "each: the first character is the key. Edit that file to move a command to another key.",
    904: "Press p to pause and resume. A settings screen closes with its close boxes in its top corners, or with "
         "Escape or Return; while it is open the flight waits.",
    905: "Throttle, pitch, roll and yaw come from the joystick. Flaps are f (up a step) and F (down a step), the "
         "gear g, the brakes b (full) and v (half), the speed brakes s and d, elevator trim [ and ].",
    906: "The autopilot keys are in the keys file: z turns autopilot and flight director off, H holds the heading, "
         "L the altitude, N follows a VOR or localizer and G the glideslope.",
    907: "Location lists ramp starts, takeoffs and approaches at the airports near you; Select Airport and Time "
         "starts you anywhere. Special, Local Map shows the area around you.",
    908: "Return opens the air traffic control menu while flying. To file a flight plan, choose it there: the "
         "flight-plan screen writes out what you will say, and closing it files the plan.",
    909: "w is the forward view with the panel, ; without it and : with the head-up display. c looks back, "
         "a straight down, q down a step, and . and , turn the view around the cockpit.",
    910: "Outside views: x from the tower, k from the runway, l chases, j orbits, m watches you fly by and | "
         "from a spot that moves along. = and - zoom in and out.",
    911: "Control-; lets you move the camera freely about the region; see View Help for its keys. Control-o "
         "turns mouse look on and off in the forward view.",
    912: "` replays the flight you have just flown. X steps through the styles of the flight path display, "
         "and Clear Flight Path under View empties it.",
    913: "Settings opens the screens for data output, weather, date and time, weight and fuel, failures, your "
         "aircraft, sound, rendering, the flight-data recorder, joystick and equipment, and operations.",
    914: "Every change on a settings screen acts at once; there is nothing to apply or cancel. The settings are "
         "kept when you quit.",
    915: "Joystick and Equipment: the first tab assigns axes and buttons, the second sets the response and the "
         "centres, the third names the devices on your serial ports.",
    916: "Operations and Warnings chooses how a flight starts, which limits are judged and warned of, what "
         "happens after a crash, and two traces written to Error.out.",
    917: "File saves and loads situations and replays. A situation keeps where you are and what you fly; a "
         "replay keeps the flight itself.",
    918: "Special, Pilot Logbook shows every flight with its times; Special, Screenshot saves the view as a "
         "picture (screenshot_0.bmp, ...) in the program's folder.",
    919: "Settings, Data Input and Output sends chosen data groups over UDP, writes them to Data.out, graphs them "
         "or shows them in the cockpit.",
    920: "Tolvik.out and Error.out in the program's folder tell what happened during the last run: look there "
         "when something does not work.",
})

# Screen 24, flight plan. The runway items read "RWY 0 9 L", with a help
# text on hover.
TEXTS.update({
    149: "{ The runway end you expect to land on", 207: "|-IFR", 208: "|-VFR", 209: "|-Sir", 210: "|-Madam",
    211: "From", 212: "|-Cruise (ft)", 213: "To",
})

# Screen 14, tabs 1 and 2. The port list names the nine serial ports; the
# throttle list the console's quadrant layouts in their order (0 none).
TEXTS.update({
    374: "Assignment", 375: "Response", 376: "Equipment",
    403: "Primary Controls",
    164: "|-Pitch response", 165: "|-Roll response", 166: "|-Yaw response",
    163: "|-Pitch damping: none at the right", 117: "|-Roll damping: none at the right",
    198: "|-Yaw damping: none at the right",
    162: "|-Automatic yaw coordination for helicopters",
    150: "-Collective lever", 151: "-Radio console", 152: "-Throttle quadrant", 153: "-Motion seat",
    155: "-RC-style joystick", 156: "-Shutter glasses", 51: "-Head tracker",
    29: "-NMEA output", 28: "|-NMEA port", 42: "-GPS/COM unit", 43: "|-GPS/COM port", 160: "-Console yoke", 168: "|-console port",
    161: "-Console pedals", 17: "-Console avionics", 13: "-Console centre", 12: "-Console brake lever",
    157: "|-throttle quadrant layout",
    159: "-".join(["no quadrant", "throttle, mixture", "throttle, prop, mixture", "heat, throttle, mixture",
                   "twin: thro, prop, mixt", "twin: thro+prop, prop, mixt", "twin: prop, thro, mixt",
                   "twin: prop, thro+prop, mixt", "layout 8: twin", "layout 9: three", "layout 10: four",
                   "layout 11: twin reversers", "layout 12: speed brake"]),
    167: "-".join("COM%d" % k for k in range(1, 10)),
    621: "Projections", 622: "Size", 623: "|-pixels, width and height", 624: "-Heading, pitch", 625: "|-roll",
})

# The data screen's network tabs: slot headings at x 215 and their second
# lines (wrap width 600), the explanations over this computer's address
# (text 258 ends before x 290, where the address is drawn), the slots'
# check box (help only: the heading stands right of it) and the data rate.
TEXTS.update({
    256: "Each slot below names the IP address and port of another computer; check its box to use it.",
    257: "A copy receives on port 49000 unless started with -port N: enter the port the other copy receives on.",
    258: "This computer's IP address:",
    266: "IP address and port of a multiplayer computer",
    700: "each one flies one of your other airplanes, by the order of the slots",
    267: "IP address of external monitor 1", 268: "IP address of external monitor 2",
    269: "IP address of external monitor 3", 270: "IP address of external monitor 4",
    271: "IP address of external monitor 5",
    701: "computers that show the outside view from this one, each offset by its own view settings",
    272: "IP address of the master machine: this computer is its external view",
    702: "the master flies; this computer shows the view outside it",
    273: "IP address of the master machine: this computer is its external cockpit",
    703: "the master flies; this computer shows its cockpit",
    274: "IP address of the master machine: this computer is another external display",
    704: "the master flies; this computer shows any other view of it",
    275: "IP address of the master machine: this computer is its instructor station",
    705: "this computer sets the master's flight from its map: starts, failures, weather",
    276: "IP address of the instructor station",
    706: "the computer that sets this flight from its map",
    278: "IP address for data output",
    708: "the data groups checked in the UDP column go to this address",
    15: "IP address for objects and other UDP data",
    925: "this copy sends its own example object here",
    709: "{ Use this slot: send to and take from this address",
    116: "rate|per second",
})

# The weight, failures, special-start, rendering and sound screens. Slider
# and list labels stand left of their control and end at it, so they stay
# short; the number fields of a failure row name their unit on the right.
TEXTS.update({
    # Weight, balance and fuel (slider rows at x 110).
    532: "Weight", 543: "Weapons",
    339: "C.G. (in)", 340: "empty (lb)", 341: "payload (lb)", 11: "fuel (lb)", 342: "tank (lb)",
    343: "JATO (lb)", 344: "jettison (lb)", 41: "shift (lb)", 345: "total (lb)", 346: "max (lb)",
    189: "sling (ft)",
    613: "Weapon Preview", 614: "Reload All Weapons", 615: "Remove", 616: "Reload", 617: "file",
    # Failures: the tabs, the mode list (in the order of the failure modes)
    # and the number each mode takes.
    544: "General", 976: "Instruments", 31: "Panel", 977: "Systems", 26: "Hydraulics",
    940: "Engines 1", 941: "Engines 2", 33: "Gauges", 942: "Structure",
    190: "mean time between failures (hr)", 283: "Repair All",
    93: "-".join(["random by mean time", "random in minutes", "at a time", "above a speed",
                  "above an altitude", "on the failure key", "failed now"]),
    89: "|mean min", 90: "|in min", 91: "|above kt", 92: "|above ft",
    292: "vacuum pump #1", 27: "vacuum pump #2",
    294: "Artificial horizon", 297: "Directional gyro", 299: "EFIS #1", 300: "EFIS #2",
    980: "NAV #1", 981: "NAV #2", 982: "ADF #1", 983: "ADF #2", 984: "GPS", 985: "DME",
    986: "localizer", 987: "glide slope",
    301: "left aileron", 302: "right aileron", 303: "elevator up", 304: "elevator down",
    305: "left rudder", 306: "right rudder", 307: "aileron trim", 308: "elevator trim",
    309: "rudder trim", 310: "left flap control", 311: "right flap control",
    312: "left flap detached", 313: "right flap detached",
    314: "gear #1", 315: "gear #2", 316: "gear #3", 317: "gear #4", 318: "gear #5",
    319: "tyre #1", 320: "tyre #2", 321: "tyre #3", 322: "tyre #4", 323: "tyre #5",
    324: "slats", 325: "anti-ice", 326: "cockpit lights", 327: "stability augmentation",
    328: "autopilot", 329: "tail rotor", 330: "feathering",
    334: "engine", 19: "engine fire", 584: "prop shaft", 30: "engine seizure",
    338: "reverser deploys", 335: "engine separation", 336: "oil pump", 337: "fuel pump",
    520: "generator", 523: "FADEC",
    # Special flight starts.
    # The file fields stand 55 units from the window's edge: their names go
    # right of the field.
    618: "|space shuttle", 619: "|tow plane", 691: "|air force tanker", 692: "|navy tanker",
    693: "|carrier plane", 22: "|situation 1", 23: "|situation 2", 24: "|situation 3",
    694: "tanker kt", 695: "tanker ft", 696: "tanker hdg", 697: "carrier kt", 698: "carrier ft",
    699: "carrier hdg", 32: "formation speed ratio", 34: "formation ft", 35: "formation hdg",
    # Rendering options.
    400: "Resolution", 121: "width", 122: "|height", 118: "low-medium-high-extreme",
    119: "texture resolution", 120: "|change the screen resolution at the next start",
    123: "16 bit color-32 bit color", 214: "color depth",
    401: "forests", 18: "detail", 129: "objects", 627: "roads",
    20: "|flatten airports", 131: "|boats", 127: "|lit textures", 134: "|the planet from space",
    132: "|birds and animals", 540: "|shadows", 50: "|texture filtering", 130: "|fires",
    128: "|draw g-load",
    539: "Clouds", 541: "puff count", 542: "puff size", 21: "Aircraft", 124: "aircraft", 25: "Video Memory",
    402: "View", 137: "field of view deg", 138: "frame rate floor",
    139: "lateral deg", 141: "vertical deg", 583: "roll deg", 140: "|lat ratio", 142: "|vert ratio",
    537: "|first vertical split", 538: "|second vertical split",
    143: "Graphics card:", 144: "Driver:", 126: "These are the card's own words about itself.",
    145: "Textures loaded: %1.1f megabytes of video memory",
    # Sound.
    191: "|sound", 192: "|headset", 193: "|-aural warnings", 194: "|-radio chatter", 195: "|speech",
    196: "|-show spoken messages as text", 628: "volume",
    284: "Spoken messages use the speech voice found at start-up.",
    285: "No speech voice was found at start-up, so messages are not spoken.",
    287: "Install a speech voice (espeak-ng) and restart to hear them.",
})

# The airport, weather, time, world map and planet screens.
TEXTS.update({
    95: "use system time", 169: "use system date",
    # The cloud types 0 to 6 as the sky draws them: flat cirrus and stratus
    # layers (1 to 3), puffs scattered, broken or overcast (4 to 6).
    101: "-".join(["clear", "high cirrus", "cirrus", "stratus", "scattered", "broken", "overcast"]),
    102: "tops|ft MSL", 103: "base|ft MSL", 104: "|ft AGL",
    # The units stand right of their radio items, beside the one field.
    105: "temperature", 106: "temperature", 107: "pressure", 108: "pressure",
    109: "|deg F", 110: "|deg C", 111: "|in HG", 112: "|mb",
    240: "visibility", 241: "precipitation", 242: "thunderstorms", 243: "turbulence",
    244: "wind shear", 245: "weather change",
    217: "fog", 218: "heavy mist", 219: "mist", 220: "haze", 221: "light haze", 222: "fair",
    223: "good", 224: "unlimited",
    225: "severe", 226: "heavy", 227: "moderate", 228: "light", 229: "none",
    230: "severe", 231: "strong", 232: "moderate", 233: "light", 234: "none",
    235: "worsening fast", 236: "worsening", 237: "steady", 238: "improving", 239: "improving fast",
    246: "Start Here", 582: "Cancel",
    247: "Designed by:", 248: "Description:", 249: "Open Aircraft",
    # The map's lines end before x 200, where the last two meet their numbers.
    250: "Click the globe to fly there:",
    251: "near an airport, on its runway,",
    252: "else at the point, as set at right.",
    253: "latitude under the mouse",
    254: "longitude under the mouse",
    96: "|download real weather", 99: "|use real weather", 97: "minutes|between", 98: "max vis|nm",
    172: "layer 3|ft MSL", 173: "layer 2|ft MSL", 174: "layer 1|ft MSL",
    175: "speed|kt", 176: "direction|deg", 177: "gust|kt", 178: "shear|deg", 179: "turbulence",
    180: "thermal tops|ft MSL", 181: "thermal coverage", 182: "climb rate|ft/min",
    183: "patchy", 184: "-".join(["dry", "wet", "puddly"]), 185: "-".join(["dry", "snowy", "icy"]),
    186: "runway",
    187: "wave height|ft", 4: "wave length|ft", 5: "wave speed|kt", 188: "wave direction|deg",
    170: "-".join(["no meteorites", "few meteorites", "some meteorites", "many meteorites"]), 171: "meteorites",
    347: "Cloud Radar", 348: "New Cloud Pattern", 349: "Randomize Weather",
    397: "Weather", 398: "Waves", 526: "Aurora and Meteorites",
    404: "Time", 405: "Date", 525: "-".join(["uniform", "patchy"]),
})

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
for i, m in enumerate(MONTHS):
    TEXTS[710 + i] = m
TEXTS[722] = "January"  # the month scale's right end: the next year's first day

# The joystick button commands, by command code (text 1000 + code); at most
# 12 characters, so that the command list's labels stay on one line.
JOY_COMMANDS = [
    "nothing", "ignition", "starters", "starter 1", "starter 2", "starter 3", "starter 4",
    "starter 5", "starter 6", "starter 7", "starter 8",
    "throttle up", "throttle dn", "prop up", "prop down", "mixture rich", "mixture lean",
    "carb heat on", "no carb heat", "carb heat",
    "idle power", "max throttle", "reverser", "mixture cut",
    "elev trim up", "takeoff trim", "elev trim dn", "rotor trim +", "rotor trim -",
    "rud trim L", "rud trim ctr", "rud trim R", "ail trim L", "ail trim ctr", "ail trim R",
    "rudder left", "rudder ctr", "rudder right",
    "forward view", "straight dn", "glance left", "glance right", "pan L/next", "pan R/prev",
    "look up", "look down", "no panel", "HUD view", "tower view", "runway view", "chase view",
    "orbit view", "fly-by view", "night vision", "see-through", "zoom in", "zoom out",
    "head left", "head right", "head up", "head down", "head ahead",
    "flaps up", "flaps down", "spd brk -1/2", "spd brk +1/2", "spd brk in", "spd brk out",
    "speed brake",
    "vector/swp -", "vector/swp +", "displace +", "displace -",
    "gear up", "gear down", "gear up/down", "park brk 1/2", "park brake", "brakes",
    "left brake", "right brake",
    # The autopilot's mode keys (every mode off, autothrottle, speed with
    # climb, vertical speed, altitude hold, level change, heading hold, wing
    # leveller, VOR/localizer, glide slope), then heading and altitude off
    # while the button is held.
    "AP off", "autothrottle", "speed climb", "vert speed", "alt hold", "level change", "heading hold",
    "wing leveler", "nav/loc", "glide slope", "hdg/alt off",
    "landing lts", "light left", "light right", "light up", "light down",
    "thruster up", "thruster dn", "thruster L", "thruster R", "thruster fwd", "thruster aft",
    "water scoop", "jettison", "fuel dump", "drop tanks", "fire", "JATO",
    "timer on/off", "timer reset", "ECAM page +", "ECAM page -",
    "FADEC", "yaw damper", "stab augment",
    "smoke", "arrest hook", "drag chute", "pre-rotate", "rotor brake", "rotor govern",
    "NW steering", "emerg pumps",
    "sunglasses", "Return key", "failure key", "pause",
    "situation 1", "situation 2", "situation 3",
]
assert len(JOY_COMMANDS) == 131 and max(len(c) for c in JOY_COMMANDS) <= 12
for i, c in enumerate(JOY_COMMANDS):
    TEXTS[1000 + i] = c

# The labels of the 120 data groups, by group index: the title, a bar, then
# eight columns of 12 characters (two lines of five, each followed by a
# separator; the last column 11). A column is named when the fifth character
# of its first line is not a blank, so names stand right-aligned; the
# columns of empty cells stay unnamed, so that each data file header names
# exactly the cells its rows carry.
DATA_LABELS = [409, 410, 411, 412, 414, 415, 416, 417, 418, 419, 420, 421, 422, 423, 424, 425, 426,
               413, 427, 428, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 458, 439, 440, 441,
               522, 442, 443, 444, 446, 9, 445, 447, 448, 450, 449, 457, 451, 452, 519, 453, 454, 455,
               370, 456, 45, 10, 46, 476, 477, 459, 460, 461, 462, 463, 464, 465, 262, 466, 40, 467,
               468, 469, 470, 471, 472, 473, 474, 475, 478, 479, 37, 480, 481, 38, 482, 483, 484, 485,
               486, 487, 488, 489, 490, 491, 492, 493, 494, 495, 498, 47, 48, 49, 497, 499, 500, 501,
               506, 507, 496, 201, 503, 502, 505, 524, 579, 508, 509, 504, 7, 14]


def _engines(first, n=8):
    return ["%s,eng %d" % (first, e + 1) for e in range(n)]


def _wings(first):  # wing slots 8 to 15: wings 1 to 4, left then right
    return ["%s,%d %s" % (first, w // 2 + 1, "lft" if w % 2 == 0 else "rgt") for w in range(8)]


def _tails(first):  # wing slots 16 to 19: the stabiliser halves, the two fins
    return ["%s,hs L" % first, "%s,hs R" % first, "%s,fin 1" % first, "%s,fin 2" % first]


def _blades(first):  # wing slots 0 to 7: the blade sets of propellers 1 to 8
    return ["%s,prop%d" % (first, e + 1) for e in range(8)]


# Per group: the title and the names of cells 1 to 8 as "first,second"
# ("" for an empty cell).
DATA_GROUPS = [
    ("frame rate", ["frame,rate", "sim,ratio", "", "rwy,finds", "fac,finds", "slo,finds", "patch,count",
                    "objct,count"]),
    ("times", ["total,sec", "timer,sec", "local,hours", "zulu,hours", "", "", "", "pause,flag"]),
    ("speeds", ["Vtrue,ktas", "Vind,kias", "Vtrue,mph", "Vind,mph", "VVI,fpm", "", "Vgnd,kts", "Vgnd,mph"]),
    ("Mach, g-load", ["Mach,ratio", "g,norml", "g,axial", "g,side", "", "", "", ""]),
    ("atmosphere: weather", ["SLprs,inHg", "SLtmp,degC", "wind,kts", "wind,deg", "", "", "", ""]),
    ("atmosphere: aircraft", ["AMprs,inHg", "AMtmp,degC", "total,degC", "grav,ft/s2", "dens,ratio", "Q,psf",
                              "sound,kts", "level,ratio"]),
    ("system pressures and gyros", ["baro,inHg", "edens,ratio", "", "gyro1,force", "gyro2,force", "",
                                    "gyro1,spin", "gyro2,spin"]),
    ("joystick aileron, elev, rudder", ["elev,yoke", "ailrn,yoke", "ruddr,yoke", "sweep,rqst", "vect,rqst",
                                           "", "", ""]),
    ("artificial stability", ["elev,stab", "ailrn,stab", "ruddr,stab", "", "", "", "", ""]),
    ("flight controls", ["elev,cntrl", "ailrn,cntrl", "ruddr,cntrl", "nwhel,steer", "", "", "", ""]),
    ("wing sweep, thrust vectoring", ["sweep,ratio", "sweep,w1", "sweep,w2", "sweep,w3", "sweep,hstab",
                                         "vect,ratio", "", ""]),
    ("trim, flap, slats, speedbrakes", ["elev,trim", "ailrn,trim", "ruddr,trim", "rotor,trim", "flap,handl",
                                        "flap,posn", "slat,ratio", "sbrak,ratio"]),
    ("gear and brakes", ["gear,handl", "wbrak,part", "lbrak,add", "rbrak,add", "", "", "", ""]),
    ("angular moments", ["M,ftlb", "L,ftlb", "N,ftlb", "", "", "", "", ""]),
    ("angular accelerations", ["Qdot,dg/s2", "Pdot,dg/s2", "Rdot,dg/s2", "", "", "", "", ""]),
    ("angular velocities", ["Q,deg/s", "P,deg/s", "R,deg/s", "", "", "", "", ""]),
    ("pitch, roll, headings", ["pitch,deg", "roll,deg", "hding,true", "hding,mag", "mag,var", "hdg,bug", "",
                               ""]),
    ("angle of attack, sideslip, paths", ["alpha,deg", "beta,deg", "hpath,deg", "vpath,deg", "", "", "",
                                          "slip,deg"]),
    ("latitude, longitude, altitude", ["lat,deg", "lon,deg", "alt,ftmsl", "alt,ftagl", "", "alt,ind",
                                       "lat,south", "lon,west"]),
    ("location and distance", ["x,m", "y,m", "z,m", "", "", "", "dist,ft", "dist,nm"]),
    ("all aircraft: latitude", ["lat,acf %d" % a for a in range(8)]),
    ("all aircraft: longitude", ["lon,acf %d" % a for a in range(8)]),
    ("all aircraft: altitude", ["alt,acf %d" % a for a in range(8)]),
    ("throttle command", _engines("thro")),
    ("propeller mode", _engines("pmode")),
    ("propeller setting", _engines("prop")),
    ("mixture setting", _engines("mixt")),
    ("carburettor heat", _engines("heat")),
    ("cowl flaps", _engines("cowl")),
    ("ignition switch", _engines("ignit")),
    ("starter timeout", _engines("start")),
    ("engine power", _engines("hp")),
    ("engine thrust", _engines("lb")),
    ("engine torque", _engines("ftlb")),
    ("engine rpm", _engines("rpm")),
    ("propeller rpm", _engines("prpm")),
    ("propeller pitch", _engines("pitch")),
    ("propwash", _engines("wash")),
    ("N1", _engines("N1")),
    ("N2", _engines("N2")),
    ("manifold pressure", _engines("MP")),
    ("engine pressure ratio", _engines("EPR")),
    ("fuel flow", _engines("lb/h")),
    ("inter-turbine temperature", _engines("ITT")),
    ("exhaust gas temperature", _engines("EGT")),
    ("cylinder head temperature", _engines("CHT")),
    ("oil pressure", _engines("oilP")),
    ("oil temperature", _engines("oilT")),
    ("generator amperage", _engines("gen")),
    ("battery amperage", _engines("bat")),
    ("battery voltage", _engines("volt")),
    ("fuel pump switch", _engines("fpump")),
    ("idle speed switch", _engines("idle")),
    ("generator switch", _engines("gen")),
    ("inverter and igniter switches", ["invrt,1", "invrt,2"] + ["ignit,eng %d" % e for e in range(1, 7)]),
    ("FADEC switch", _engines("FADEC")),
    ("igniter switch", _engines("ignit")),
    ("payload and fuel", ["payld,lb", "fuel,total", "fuel,tank1", "fuel,tank2", "fuel,tank3", "jetts,lb", "",
                          ""]),
    ("weight and balance", ["empty,lb", "total,lb", "max,lb", "", "cg,ft", "", "", ""]),
    ("aerodynamic forces", ["lift,lb", "drag,lb", "side,lb", "", "", "", "", ""]),
    ("engine forces", ["norml,lb", "axial,lb", "side,lb", "", "", "", "", ""]),
    ("gear vertical force", ["vert,gear%d" % g for g in range(1, 7)] + ["", ""]),
    ("gear deflection", ["defl,gear%d" % g for g in range(1, 7)] + ["", ""]),
    ("lift over drag and coefficients", ["L/D,ratio", "", "cl,total", "cd,total", "", "", "", ""]),
    ("propeller efficiency", _engines("eff")),
    ("aileron 1 deflection", _wings("ail1")),
    ("aileron 2 deflection", _wings("ail2")),
    ("spoiler 1 deflection", _wings("spo1")),
    ("spoiler 2 deflection", _wings("spo2")),
    ("elevator deflection", ["elv1,hs L", "elv1,hs R", "elv2,hs L", "elv2,hs R", "", "", "", ""]),
    ("rudder deflection", ["rud1,fin 1", "rud1,fin 2", "rud2,fin 1", "rud2,fin 2", "", "", "", ""]),
    ("yaw brake deflection", _wings("yawb")),
    ("rotor vertical disc tilt", _engines("vtilt")),
    ("rotor side disc tilt", _engines("stilt")),
    ("cyclic pitch disc tilt", _engines("ptilt")),
    ("cyclic roll disc tilt", _engines("rtilt")),
    ("cyclic pitch blade angle", _engines("pblad")),
    ("cyclic roll blade angle", _engines("rblad")),
    ("ground effect lift, wings", _wings("CLge")),
    ("ground effect drag, wings", _wings("CDge")),
    ("ground effect wash, wings", _wings("washg")),
    ("ground effect lift, tail", _tails("CLge") + ["", "", "", ""]),
    ("ground effect drag, tail", _tails("CDge") + ["", "", "", ""]),
    ("ground effect wash, tail", _tails("washg") + ["", "", "", ""]),
    ("ground effect lift, propellers", _blades("CLge")),
    ("ground effect drag, propellers", _blades("CDge")),
    ("wing normal forces", _wings("nrml")),
    ("wing axial forces", _wings("axil")),
    ("stabilizer normal forces", _tails("nrml") + ["", "", "", ""]),
    ("stabilizer axial forces", _tails("axil") + ["", "", "", ""]),
    ("COM 1 and 2 frequency", ["com1,freq", "com1,stdby", "com2,freq", "com2,stdby", "", "", "", ""]),
    ("NAV 1 and 2 frequency", ["nav1,freq", "nav1,stdby", "nav2,freq", "nav2,stdby", "nav1,type", "nav2,type",
                               "nav1,crs", "nav2,crs"]),
    ("NAV 1 and 2 OBS", ["nav1,obs", "nav1,flag", "nav2,obs", "nav2,flag", "", "", "", ""]),
    ("NAV 1 and 2 deflections", ["nav1,hdef", "nav1,vdef", "nav1,brg", "nav1,dme", "nav2,hdef", "nav2,vdef",
                                 "nav2,brg", "nav2,dme"]),
    ("ADF 1 and 2", ["adf1,freq", "adf1,card", "adf1,brg", "", "adf2,freq", "adf2,card", "adf2,brg", ""]),
    ("DME", ["dme,mode", "dme,nm", "dme,kts", "dme,min", "dme,found", "dme,src", "dme3,freq", "dme3,found"]),
    ("GPS", ["gps,type", "gps,index", "gps,nm", "gps,obs", "gps,crs", "gps,hdef", "gps,flag", "gps,brg"]),
    ("transponder", ["xpndr,mode", "xpndr,setng", "xpndr,ident", "xpndr,light", "", "", "", ""]),
    ("marker beacons", ["outer,lit", "middl,lit", "inner,lit", "mrkr,audio", "", "", "", ""]),
    ("switches: electrics, lights", ["batt,on", "avio,on", "nav,lites", "becn,lites", "strob,lites",
                                        "land,lites", "taxi,lites", "audio,sel"]),
    ("switches: EFIS", ["ecam,mode", "EFIS1,sel", "EFIS2,sel", "HSI,sel 1", "HSI,sel 2", "HSI,arc", "RMI,sel",
                        "map,range"]),
    ("switches: autopilot, FD, HUD", ["ap,src", "fdir,mode", "fdir,pitch", "fdir,roll", "",
                                                   "HUD,on", "HUD,brt", ""]),
    ("switches: anti-ice", ["ice,all", "inlet,heat", "prop,heat", "windw,heat", "pitot,heat1", "pitot,heat2",
                            "AOA,heat", "surf,heat"]),
    ("switches: anti-ice and fuel", ["surf,boot", "inert,sep", "auto,ignit", "", "fuel,tank", "fuel,dump", "",
                                     ""]),
    ("switches: rotor, yaw, brakes", ["prrot,on", "prrot,level", "cltch,engag", "", "yaw,dampr",
                                                  "art,stab", "auto,brake", ""]),
    ("switches: miscellaneous", ["TE,audio", "ralt,bugft", "prop,sync", "feath,mode", "puff,on", "water,scoop",
                                 "arrst,gear", "chute,on"]),
    ("annunciators 1 to 7", ["annun,%d" % k for k in range(1, 8)] + ["pover,test"]),
    ("annunciators 8 to 15", ["annun,%d" % k for k in range(8, 16)]),
    ("autopilot modes", ["auto,thro", "mode,hdng", "mode,alt", "mode,hnav", "mode,gls", "back,crs", "", ""]),
    ("autopilot values", ["spd,hold", "hdg,hold", "vvi,hold", "alt,dial", "alt,hold", "alt,fms", "syn,deg", ""]),
    ("weapon status", ["del,psi", "del,the", "R,rad/s", "Q,rad/s", "rudd,ratio", "elev,ratio", "V,m/s",
                       "dist,m"]),
    ("pressurization", ["cabin,alt", "cabin,vvi", "cabin,altac", "cabin,vviac", "press,test", "bleed,mode",
                        "dump,all", "dump,toalt"]),
    ("warnings", ["annun,test", "mastr,acept", "mastr,caut", "gear,warn", "stall,warn", "rotor,warn", "", ""]),
    ("failure words", ["fail,word%d" % k for k in range(1, 7)] + ["", ""]),
    ("ice", ["pitot,ice 1", "pitot,ice 2", "AOA,ice", "prop,ice", "inlet,ice", "windw,ice", "frame,ice", ""]),
    ("limit speeds", ["Vso,kts", "Vs,kts", "Vfe,kts", "Vle,kts", "Vno,kts", "Vne,kts", "Mmo,Mach", ""]),
    ("equipment", ["pedal,nobrk", "pedal,wibrk", "PFC,yoke", "PFC,pedal", "PFC,throt", "PFC,centr", "PFC,avio",
                   "PFC,brake"]),
    ("camera", ["view,x", "view,y", "view,z", "view,pitch", "view,hding", "view,roll", "", ""]),
    ("terrain", ["ctr,x", "ctr,y", "ctr,z", "nrml,x", "nrml,z", "", "", ""]),
    ("glass display", ["lft,hil", "rgt,hil", "alt,hil", "src,1", "src,2", "src,3", "HSI,mode", "map,range"]),
]
assert len(DATA_GROUPS) == len(DATA_LABELS) == 120
for _t, _cells in DATA_GROUPS:
    assert len(_cells) == 8 and "|" not in _t, _t
    for _c in _cells:
        assert _c == "" or (len(_c.split(",")) == 2 and all(1 <= len(p) <= 5 for p in _c.split(","))), _c


def data_label(group):
    title, cells = DATA_GROUPS[group]
    cols = []
    for c in cells:
        first, second = c.split(",") if c else ("", "")
        cols.append(first.rjust(5) + " " + second.rjust(5) + " ")
    return "%s|%s" % (title, "".join(cols)[:95])


def slot_name(n):
    # Wing and part slots of the design: blade sets 0-7, wings 1-4 left and
    # right, horizontal stabiliser, two fins, 20 further wings, 16 pylons,
    # then the bodies, the nacelles of engines 1-8 and 10 gear fairings.
    if n < 8:
        return "propeller %d" % (n + 1)
    if n < 16:
        return "wing %d %s" % ((n - 8) // 2 + 1, "left" if n % 2 == 0 else "right")
    if n < 18:
        return "horizontal stabilizer %s" % ("left" if n == 16 else "right")
    if n < 20:
        return "vertical stabilizer %d" % (n - 17)
    if n < 40:
        return "misc wing %d" % (n - 19)
    if n < 56:
        return "pylon %d" % (n - 39)
    if n < 77:
        return "body %d" % (n - 55)
    if n < 85:
        return "nacelle %d" % (n - 76)
    return "gear fairing %d" % (n - 84)


def english(numbers):
    out = {}
    for g, n in enumerate(DATA_LABELS):
        out[n] = data_label(g)
    for n in numbers:
        if n in out:
            continue
        if n in TEXTS:
            out[n] = TEXTS[n]
        elif 1200 <= n <= 1294:
            out[n] = slot_name(n - 1200)
        elif 1000 <= n <= 1130:
            out[n] = "nothing" if n == 1000 else "button command %d" % (n - 1000)
        else:
            out[n] = "option %d" % n
    for n, t in TEXTS.items():
        out.setdefault(n, t)
    return out


def write(path, texts):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\r\n") as f:
        f.write("I\n1 version of the language texts\n")
        for n in sorted(texts):
            f.write("%d %s\n" % (n, texts[n]))
        f.write("-1\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    numbers = [int(l) for l in open(os.path.join(HERE, "text_numbers.txt")) if l.strip()]
    texts = english(numbers)
    for lang in LANGS:
        write(os.path.join(sys.argv[1], "Resources", "text", lang, "Tolvik.txt"), texts)


if __name__ == "__main__":
    main()
