"""The one table of command ids and key slots that the menu files and the
keys file are written from (make_lang_menus.py, make_keys.py).

COMMANDS gives each command id of the menus what the dispatcher does with
it, and the English and Korean labels that say so. MENUS lists the menus of
the bar and their items by id. SLOTS gives the 98 slots of the keys file
their key and the command id they run (None for slots whose command has no
menu id). CTRL_KEYS gives the fixed Ctrl commands that run a menu id. The
key hint at the right of a menu label is derived from SLOTS and CTRL_KEYS,
so a label never names a key other than the one that runs its command.
"""

SEPARATOR = "-"

# id: (what the command does, English label, Korean label)
COMMANDS = {
    0: ("the about screen", "About Tolvik", "톨빅 정보"),
    # Files and program.
    300: ("open an aircraft, then restart the flight", "Open Aircraft...", "항공기 열기"),
    302: ("save a situation", "Save Situation...", "상황 저장"),
    303: ("load a situation", "Load Situation...", "상황 불러오기"),
    305: ("save a replay", "Save Replay...", "리플레이 저장"),
    306: ("load a replay", "Load Replay...", "리플레이 불러오기"),
    308: ("write the logbook and quit", "Quit", "종료"),
    # Location.
    608: ("screen 2: airport and time", "Select Airport and Time...", "공항과 시간 선택"),
    601: ("menu of ramp starts", "Ramp Starts", "램프 출발"),
    602: ("menu of takeoffs from a runway end", "Takeoffs", "이륙"),
    603: ("menu of visual approaches", "Visual Approaches", "시계 접근"),
    604: ("menu of instrument approaches", "Instrument Approaches", "계기 접근"),
    605: ("menu of airport maps", "Airport Maps", "공항 지도"),
    606: ("menu of starts over a VOR", "Start over a VOR", "VOR 위에서 출발"),
    607: ("menu of starts over an NDB", "Start over an NDB", "NDB 위에서 출발"),
    610: ("menu of scenario starts", "Scenario Starts", "시나리오 출발"),
    614: ("a random start in the loaded region", "Random Start Nearby", "근처 무작위 출발"),
    616: ("switch to Earth", "Fly on Earth", "지구에서 비행"),
    617: ("switch to Mars", "Fly on Mars", "화성에서 비행"),
    # Settings screens.
    900: ("screen 3: data input and output", "Data Input and Output...", "데이터 입출력"),
    902: ("screen 4: weather", "Weather...", "날씨"),
    903: ("screen 5: date and time", "Date and Time...", "날짜와 시간"),
    905: ("screen 6: weight, balance and fuel", "Weight and Fuel...", "무게와 연료"),
    906: ("screen 7: equipment failures", "Equipment Failures...", "장비 고장"),
    908: ("screen 8: aircraft", "Aircraft...", "항공기"),
    909: ("screen 9: quick flight", "Quick Flight...", "빠른 비행"),
    911: ("screen 10: sound", "Sound...", "소리"),
    912: ("screen 11: rendering options and language", "Rendering and Language...", "화면과 언어"),
    913: ("screen 12: movie recording", "Movie Recording...", "동영상 녹화"),
    914: ("screen 13: flight-data-recorder file", "Flight Data Recorder...", "비행 기록 파일"),
    916: ("screen 14: joystick and equipment", "Joystick and Equipment...", "조이스틱과 장비"),
    917: ("screen 15: operations and warnings", "Operations and Warnings...", "운항과 경고"),
    # Views: the id is the view code it selects.
    1500: ("view 1500: forward cockpit view with the panel", "Forward with Panel", "계기판 앞쪽"),
    1525: ("view 1525: forward view with the head-up display", "Forward with HUD", "HUD 앞쪽"),
    1526: ("view 1526: forward view without panel or head-up display", "Forward without Panel",
           "계기판 없는 앞쪽"),
    1501: ("look-down step: 0, -5, -10, -15 degrees, then 0 again", "Look Down a Step", "한 단계 아래 보기"),
    1511: ("view 1511: cockpit view looking back", "Look Back", "뒤쪽 보기"),
    1514: ("view 1514: cockpit view looking straight down", "Look Straight Down", "바로 아래 보기"),
    1516: ("view 1516: from the tower or the carrier island", "Tower", "관제탑"),
    1517: ("view 1517: from the end of the nearest runway", "Runway", "활주로"),
    1519: ("view 1519: chase camera behind the aircraft", "Chase", "추적"),
    1520: ("view 1520: orbit round the aircraft", "Orbit", "궤도"),
    1522: ("view 1522: fly-by from a spot ahead on the flight path", "Fly-By", "통과 비행"),
    1523: ("view 1523: camera drifting at the aircraft's speed", "Moving Spot", "이동 지점"),
    1541: ("view 1541: orbit round the newest free-flying weapon", "Weapon Orbit", "무기 궤도"),
    1542: ("view 1542: free camera moved by keys, or back to 1500", "Free Camera", "자유 카메라"),
    1528: ("zoom in", "Zoom In", "확대"),
    1529: ("zoom out", "Zoom Out", "축소"),
    1531: ("mouse look on or off, in the forward view", "Mouse Look", "마우스 보기"),
    1532: ("see-through panel on or off", "See-Through Panel", "투명 계기판"),
    1533: ("the user's smoke trail on or off", "Smoke Trail", "연기 꼬리"),
    1534: ("sunglasses on or off", "Sunglasses", "선글라스"),
    1535: ("night vision on or off", "Night Vision", "야간 투시"),
    1536: ("replay on or off", "Replay", "리플레이"),
    1537: ("flight path display: the next of its eight styles", "Flight Path Display", "비행 경로 표시"),
    1539: ("empty the recorded flight path", "Clear Flight Path", "비행 경로 지우기"),
    # Special.
    1200: ("screen 16: the local map", "Local Map...", "지역 지도"),
    1201: ("screen 17: the world map", "World Map...", "세계 지도"),
    1202: ("screen 18: the instructor's map", "Instructor Map...", "교관 지도"),
    1204: ("screen 19: the pilot logbook", "Pilot Logbook...", "조종사 일지"),
    1801: ("show the click spots of the panel on or off", "Show Click Spots", "클릭 지점 보기"),
    1802: ("show the instrument descriptions on or off", "Show Instrument Help", "계기 도움말 보기"),
    1804: ("scenery detail steps through levels 0, 1, 2", "Scenery Detail: Next Level", "경치 상세 다음 단계"),
    1805: ("write the next cycle to Tolvik.out", "Flight Model Dump", "비행 모델 기록"),
    1807: ("a screenshot", "Screenshot", "화면 저장"),
    1808: ("movie recording on or off", "Movie On/Off", "동영상 켜기 끄기"),
    1810: ("read a text file into the text display", "Open Text File...", "텍스트 파일 열기"),
    1811: ("the text display on or off", "Show Text File", "텍스트 파일 보기"),
    1813: ("read a checklist file", "Open Checklist...", "점검표 열기"),
    1814: ("the checklist on or off", "Show Checklist", "점검표 보기"),
    1816: ("attract mode: a random aircraft every 5 to 10 minutes", "Random Aircraft Every Few Minutes",
           "몇 분마다 무작위 항공기"),
    1817: ("the computer pilot flies the user's aircraft", "Computer Pilot Flies", "자동 조종 비행"),
    1818: ("the computer pilot also chooses the views", "Computer Pilot Views", "자동 조종 시점"),
    1820: ("pitch stability test", "Pitch Stability Test", "피치 안정성 시험"),
    1821: ("yaw stability test", "Yaw Stability Test", "요 안정성 시험"),
    # Help.
    1800: ("screen 20: instructions", "Instructions...", "사용 설명"),
    1823: ("screen 21: planet environment", "Planet Environment...", "행성 환경"),
    1824: ("screen 22: view help", "View Help...", "보기 도움말"),
    # Scenario starts, by the start they make.
    4200: ("start on the nearest grass runway", "Grass Runway", "잔디 활주로"),
    4201: ("start on the nearest dirt runway", "Dirt Runway", "흙 활주로"),
    4202: ("start on the nearest gravel runway", "Gravel Runway", "자갈 활주로"),
    4203: ("start on the nearest helipad", "Helipad", "헬기장"),
    4204: ("start on the carrier's catapult", "Carrier Catapult", "항모 캐터펄트"),
    4205: ("start in the water near a coast", "Water Start", "수상 출발"),
    4206: ("glider start behind a tow aircraft", "Glider Aero-Tow", "글라이더 항공 견인"),
    4207: ("glider start on a winch", "Glider Winch", "글라이더 윈치"),
    4500: ("formation flight behind an aircraft of the same type", "Formation Flight", "편대 비행"),
    4501: ("air refuelling behind the air-force tanker", "Refuel from an Air Force Tanker", "공군 급유기에서 급유"),
    4502: ("air refuelling behind the navy tanker", "Refuel from a Navy Tanker", "해군 급유기에서 급유"),
    4503: ("carried under a carrier aircraft's wing until dropped", "Drop from a Carrier Aircraft",
           "모기에서 투하"),
    4800: ("approach to the aircraft carrier (boat 0)", "Carrier Approach", "항모 접근"),
    4801: ("approach to the frigate (boat 1)", "Frigate Approach", "호위함 접근"),
    4802: ("approach to offshore boat 2", "Offshore Boat 2 Approach", "해상 구조물 2 접근"),
    4803: ("approach to offshore boat 3", "Offshore Boat 3 Approach", "해상 구조물 3 접근"),
    4804: ("approach to a forest fire", "Forest Fire", "산불 진화"),
    4806: ("shuttle re-entry 5340 miles out", "Shuttle Re-entry", "셔틀 재진입"),
    4807: ("shuttle final glide 591 miles out", "Shuttle Final Glide", "셔틀 최종 활공"),
    4808: ("shuttle approach 40 miles out", "Shuttle Approach", "셔틀 접근"),
    4809: ("shuttle 8-mile final", "Shuttle 8-Mile Final", "셔틀 8마일 최종"),
}

# (parent code, English title, Korean title, [item ids; a (code, SEPARATOR)
# pair is a separator carrying that code]) for menus 0, 1, 2 ...
MENUS = [
    (0, "Tolvik", "톨빅", [0]),
    (0, "File", "파일", [300, (301, SEPARATOR), 302, 303, (304, SEPARATOR), 305, 306, (307, SEPARATOR), 308]),
    (0, "Location", "위치", [608, 601, 602, 603, 604, 605, 606, 607, (609, SEPARATOR), 614, 610, (611, SEPARATOR),
                             616, 617]),
    (0, "Settings", "설정", [900, 902, 903, 905, 906, 908, 909, (910, SEPARATOR), 911, 912, 913, 914, 916, 917]),
    (0, "View", "보기", [1500, 1525, 1526, 1501, 1511, 1514, 1516, 1517, 1519, 1520, 1522, 1523, 1541, 1542,
                         (1504, SEPARATOR), 1528, 1529, 1531, 1532, 1533, 1534, 1535, (1538, SEPARATOR), 1536, 1537,
                         1539]),
    (0, "Special", "특수", [1200, 1201, 1202, 1204, (1803, SEPARATOR), 1801, 1802, 1804, (1806, SEPARATOR), 1805,
                            1807, 1808, (1809, SEPARATOR), 1810, 1811, 1813, 1814, (1815, SEPARATOR), 1816, 1817,
                            1818, (1819, SEPARATOR), 1820, 1821]),
    (0, "Help", "도움말", [1800, 1823, 1824]),
    (605, "Airport Maps", "공항 지도", []),
    (601, "Ramp Starts", "램프 출발", []),
    (602, "Takeoffs", "이륙", []),
    (603, "Visual Approaches", "시계 접근", []),
    (604, "Instrument Approaches", "계기 접근", []),
    (606, "VOR Starts", "VOR 출발", []),
    (607, "NDB Starts", "NDB 출발", []),
    (610, "Scenario Starts", "시나리오 출발", [4200, 4201, 4202, 4203, 4204, 4205, 4206, 4207, 4500, 4501, 4502,
                                              4503, 4800, 4801, 4802, 4803, 4804, 4806, 4807, 4808, 4809]),
]

# The 98 slots of the keys file: (key byte, command id or None, note). The
# note is written after the key; it names keys that do not type their own
# character. Every slot with a command has a byte that one key of a US
# keyboard gives, with or without Shift, through the key translation; no two
# such slots share one.
PAGE_DOWN = '"'     # the Page Down key gives the byte 0x22
QUOTE_KEY = "\xde"  # the quote key gives its own code 0xDE, with or without Shift
SLOTS = [
    ("p", None, "pause on or off"),
    ("r", None, "thrust reversers in or out"),
    ("J", None, "jettison"),
    ("v", None, "brakes half on or off"),
    ("b", None, "brakes full on or off"),
    ("g", None, "landing gear up or down"),
    ("i", None, "transponder ident"),
    ("t", None, "time of day 4 minutes earlier"),
    ("T", None, "time of day 4 minutes later"),
    ("z", None, "autopilot and flight director off"),
    ("A", None, "autopilot: autothrottle speed hold"),
    ("H", None, "autopilot: heading hold"),
    ("W", None, "autopilot: wing leveller"),
    ("K", None, "autopilot: speed with climb (speed held by pitch)"),
    ("V", None, "autopilot: vertical speed"),
    ("L", None, "autopilot: altitude select and hold"),
    ("\x01", None, "(no command: altitude captured)"),
    ("M", None, "autopilot: flight plan vertical path"),
    ("\x02", None, "(no command: flight plan altitude captured)"),
    ("C", None, "autopilot: level change"),
    ("P", None, "autopilot: pitch hold"),
    ("N", None, "autopilot: VOR or localizer"),
    ("\x03", None, "(no command: VOR or localizer captured)"),
    ("G", None, "autopilot: glideslope"),
    ("\x04", None, "(no command: glideslope captured)"),
    ("u", None, "weapons target: previous aircraft"),
    ("U", None, "weapons target: next aircraft"),
    ("e", None, "autopilot heading 1 degree left"),
    ("E", None, "autopilot heading 1 degree right"),
    ("n", 1535, "night vision on or off"),
    ("X", 1537, "flight path display: next style"),
    ("o", None, "NAV 1 course 1 degree less"),
    ("O", None, "NAV 1 course 1 degree more"),
    ("y", None, "NAV 2 course 1 degree less"),
    ("Y", None, "NAV 2 course 1 degree more"),
    ("1", None, "COM 1 frequency: coarse down"),
    ("!", None, "COM 1 frequency: coarse up"),
    ("2", None, "COM 1 frequency: fine down"),
    ("@", None, "COM 1 frequency: fine up"),
    ("3", None, "NAV 1 frequency: coarse down"),
    ("#", None, "NAV 1 frequency: coarse up"),
    ("4", None, "NAV 1 frequency: fine down"),
    ("$", None, "NAV 1 frequency: fine up"),
    ("5", None, "COM 2 frequency: coarse down"),
    ("%", None, "COM 2 frequency: coarse up"),
    ("6", None, "COM 2 frequency: fine down"),
    ("^", None, "COM 2 frequency: fine up"),
    ("7", None, "NAV 2 frequency: coarse down"),
    ("&", None, "NAV 2 frequency: coarse up"),
    ("8", None, "NAV 2 frequency: fine down"),
    ("*", None, "NAV 2 frequency: fine up"),
    ("9", None, "ADF frequency: first digit down"),
    ("(", None, "ADF frequency: first digit up"),
    ("0", None, "ADF frequency: second digit down"),
    (")", None, "ADF frequency: second digit up"),
    (PAGE_DOWN, None, "ADF frequency: third digit down (the Page Down key)"),
    (QUOTE_KEY, None, "ADF frequency: third digit up (the quote key, with or without Shift)"),
    ("Q", None, "transponder code: first digit down"),
    ("R", None, "transponder code: first digit up"),
    ("Z", None, "transponder code: second digit down"),
    ("S", None, "transponder code: second digit up"),
    ("D", None, "transponder code: third digit down"),
    ("B", None, "transponder code: third digit up"),
    ("I", None, "transponder code: fourth digit down"),
    ("_", None, "transponder code: fourth digit up"),
    ("f", None, "flaps one step up"),
    ("F", None, "flaps one step down"),
    ("h", None, "carburettor heat off"),
    ("?", None, "carburettor heat on"),
    ("s", None, "speed brakes in by half"),
    ("d", None, "speed brakes out by half"),
    ("{", None, "aileron trim left"),
    ("}", None, "aileron trim right"),
    ("<", None, "rudder trim left"),
    (">", None, "rudder trim right"),
    ("[", None, "elevator trim nose down"),
    ("]", None, "elevator trim nose up"),
    ("w", 1500, "view: forward with panel"),
    ("q", 1501, "view: look down a step"),
    (".", None, "view: next around the cockpit"),
    (",", None, "view: previous around the cockpit"),
    ("c", 1511, "view: look back"),
    ("a", 1514, "view: look straight down"),
    ("x", 1516, "view: tower"),
    ("k", 1517, "view: runway"),
    ("l", 1519, "view: chase"),
    ("j", 1520, "view: orbit"),
    ("m", 1522, "view: fly-by"),
    (";", 1526, "view: forward without panel or head-up display"),
    (":", 1525, "view: forward with the head-up display"),
    ("/", 1532, "see-through panel on or off"),
    ("~", 1533, "smoke on or off"),
    ("=", 1528, "zoom in"),
    ("-", 1529, "zoom out"),
    ("\\", 1804, "scenery detail: next level"),
    ("`", 1536, "replay on or off"),
    ("|", 1523, "view: moving spot"),
    ("+", None, "head-up display brightness"),
]
assert len(SLOTS) == 98

# The fixed Ctrl commands that run a menu command: character after the key
# translation (Shift applied) -> id.
CTRL_KEYS = {
    "/": 1805, "n": 1821, "m": 1820, ".": 1807, "`": 1534, "o": 1531, ";": 1542, " ": 1808,
}

# Keys named in hints, for the bytes that are not drawn as themselves.
SHIFTED = {"~": "`", "{": "[", "}": "]", ":": ";", "<": ",", ">": ".", "?": "/", "|": "\\", "_": "-", "+": "="}
SHIFTED_DIGITS = ")!@#$%^&*("


def key_name(ch):
    """The key that types byte ch, as a hint names it: "C", "Shift-C",
    "Shift-`" (the tilde has no glyph), "Space"."""
    if ch == " ":
        return "Space"
    if ch.isalpha() and ch.isascii():
        return ("Shift-" + ch) if ch.isupper() else ch.upper()
    if ch in SHIFTED_DIGITS:
        return "Shift-" + str(SHIFTED_DIGITS.index(ch))
    if ch in SHIFTED:
        return "Shift-" + SHIFTED[ch]
    return ch


def hint(code):
    """The key hint of command 'code', "" when no key runs it."""
    for ch, cmd, _ in SLOTS:
        if cmd == code:
            return "[%s]" % key_name(ch)
    for ch, cmd in CTRL_KEYS.items():
        if cmd == code:
            return "[Ctrl-%s]" % key_name(ch)
    return ""


def check():
    ids = set()
    for _, _, _, items in MENUS:
        for item in items:
            if isinstance(item, tuple):
                continue
            assert item in COMMANDS, item
            ids.add(item)
    keys = [ch for ch, cmd, _ in SLOTS if not ("\x01" <= ch <= "\x04")]
    assert len(keys) == len(set(keys)), "two slots share a key"
    for ch, cmd, _ in SLOTS:
        assert cmd is None or cmd in COMMANDS, cmd


check()
