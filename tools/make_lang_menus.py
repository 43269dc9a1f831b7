#!/usr/bin/env python3
"""Writes the menu files "Tolvik.txt" of the seven languages and the glyph
list of the Korean menu.

Usage: make_lang_menus.py APP_CONTENT_FOLDER

A menu file is CR LF text: "I", the version line "1 ...", one line of notes,
then one block per menu in menu-index order: the menu line "<parent code>
<title>" (0 for a menu on the bar, else 300 x parent menu + parent item),
the item lines "<command id> <label>", and an empty line. "-" makes a
separator, "[" starts the key hint drawn at the right edge. Menus 7 to 13
hold the run-time lists of the scenery region (airport maps, ramp starts,
take-offs, visual and instrument approaches, VOR and NDB starts); the
program fills their items.

The Korean menu gives every title and label as glyph numbers into the
glyph sheet "korean/menu_text.png" (13 x 13 cells, 40 a row; column 39 is
never used, since its cell would run past the sheet's 512 texels). This
script numbers the distinct syllables of KOREAN below and writes them, one
"<number> <syllable>" a line, to tools/korean_glyphs.txt, from which
gen_korean_glyphs draws the sheet at build time.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COPIES = ["french", "german", "italian", "spanish", "portugese"]
MAX_GLYPHS = 19     # a label is shorter than 40 bytes: 19 glyph pairs
GLYPHS_PER_ROW = 40

# (parent code, title, [(id, label), ...]) for menus 0, 1, 2 ...
ENGLISH = [
    (0, "Tolvik", [(0, "About Tolvik")]),
    (0, "File", [(300, "Open Aircraft..."), (301, "-"), (302, "Save Situation..."),
                 (303, "Load Situation..."), (304, "-"), (305, "Save Replay..."), (306, "Load Replay..."),
                 (307, "-"), (308, "Quit")]),
    (0, "Location", [(608, "Select Airport and Time..."), (601, "Ramp Starts"), (602, "Takeoffs"),
                     (603, "Visual Approaches"), (604, "Instrument Approaches"), (605, "Airport Maps"),
                     (606, "Start over a VOR"), (607, "Start over an NDB"), (609, "-"),
                     (614, "Random Start Nearby"), (610, "Scenario Starts"), (611, "-"),
                     (616, "Fly on Earth"), (617, "Fly on Mars")]),
    (0, "Settings", [(900, "Data Input and Output..."), (902, "Weather..."), (903, "Date and Time..."),
                     (905, "Weight and Fuel..."), (906, "Equipment Failures..."), (908, "Aircraft..."),
                     (909, "Quick Flight..."), (910, "-"), (911, "Sound..."),
                     (912, "Rendering and Language..."), (913, "Movie Recording..."),
                     (914, "Flight Data Recorder..."), (916, "Joystick and Equipment..."),
                     (917, "Operations and Warnings...")]),
    (0, "View", [(1500, "Forward with Panel"), (1501, "Forward with HUD"), (1511, "Chase [Shift-C]"),
                 (1514, "Tower"), (1516, "Runway"), (1517, "Circle"), (1519, "Linear Spot"),
                 (1520, "Still Spot"), (1522, "Ride Along"), (1523, "Track Weapon"),
                 (1525, "Free Camera"), (1526, "Panel Only"), (1541, "Orbit"), (1542, "Time Lapse"),
                 (1504, "-"), (1502, "Zoom In"), (1503, "Zoom Out"), (1531, "Mouse Look"),
                 (1532, "See-Through Panel"), (1533, "Smoke Trail"), (1534, "Sunglasses"),
                 (1535, "Night Vision"), (1538, "-"), (1536, "Replay"), (1537, "Show Flight Path"),
                 (1539, "Clear Flight Path")]),
    (0, "Special", [(1200, "Local Map..."), (1201, "World Map..."), (1202, "Instructor Map..."),
                    (1204, "Pilot Logbook..."), (1803, "-"), (1801, "Show Click Spots"),
                    (1802, "Show Instrument Help"), (1804, "Scenery Detail Test"), (1806, "-"),
                    (1805, "Flight Model Dump"), (1807, "Screenshot"), (1808, "Movie On/Off"),
                    (1809, "-"), (1810, "Open Text File..."), (1811, "Show Text File"),
                    (1813, "Open Checklist..."), (1814, "Show Checklist"), (1815, "-"),
                    (1816, "Computer Pilot at Start"), (1817, "Computer Pilot Flies"),
                    (1818, "Computer Pilot Views"), (1819, "-"), (1820, "Pitch Stability Test"),
                    (1821, "Yaw Stability Test")]),
    (0, "Help", [(1800, "Instructions..."), (1823, "Planet Environment..."), (1824, "View Help...")]),
    (605, "Airport Maps", []),
    (601, "Ramp Starts", []),
    (602, "Takeoffs", []),
    (603, "Visual Approaches", []),
    (604, "Instrument Approaches", []),
    (606, "VOR Starts", []),
    (607, "NDB Starts", []),
    (610, "Scenario Starts", [(4200, "Glider Tow"), (4201, "Formation Flight"), (4202, "Carrier Launch"),
                              (4203, "Frigate Landing"), (4204, "Fire Fighting"), (4205, "Oil Rig"),
                              (4206, "Glider Aero-Tow"), (4207, "Glider Winch"), (4500, "Air Drop"),
                              (4501, "Refuel from a Tanker"), (4502, "Refuel a Receiver"),
                              (4503, "Drop from a Mother Ship"), (4800, "Orbit Entry"),
                              (4801, "Space Glide"), (4802, "Re-entry High"), (4803, "Re-entry Low"),
                              (4804, "Shuttle Final"), (4806, "Shuttle Approach 1"),
                              (4807, "Shuttle Approach 2"), (4808, "Shuttle Approach 3"),
                              (4809, "Shuttle Approach 4")]),
]

# The Korean wording of the same menus, by menu index and item index.
KOREAN = [
    ("톨빅", ["톨빅 정보"]),
    ("파일", ["항공기 열기", "-", "상황 저장", "상황 불러오기", "-", "리플레이 저장", "리플레이 불러오기", "-", "종료"]),
    ("위치", ["공항과 시간 선택", "램프 출발", "이륙", "시계 접근", "계기 접근", "공항 지도", "VOR 위에서 출발",
             "NDB 위에서 출발", "-", "근처 무작위 출발", "시나리오 출발", "-", "지구에서 비행", "화성에서 비행"]),
    ("설정", ["데이터 입출력", "날씨", "날짜와 시간", "무게와 연료", "장비 고장", "항공기", "빠른 비행", "-", "소리",
             "화면과 언어", "동영상 녹화", "비행 기록 파일", "조이스틱과 장비", "운항과 경고"]),
    ("보기", ["계기판 앞쪽", "HUD 앞쪽", "추적", "관제탑", "활주로", "선회", "직선 지점", "고정 지점", "동승",
             "무기 추적", "자유 카메라", "계기판만", "궤도", "시간 경과", "-", "확대", "축소", "마우스 보기",
             "투명 계기판", "연기 꼬리", "선글라스", "야간 투시", "-", "리플레이", "비행 경로 보기", "비행 경로 지우기"]),
    ("특수", ["지역 지도", "세계 지도", "교관 지도", "조종사 일지", "-", "클릭 지점 보기", "계기 도움말 보기",
             "경치 상세 시험", "-", "비행 모델 기록", "화면 저장", "동영상 켜기 끄기", "-", "텍스트 파일 열기",
             "텍스트 파일 보기", "점검표 열기", "점검표 보기", "-", "출발 때 자동 조종", "자동 조종 비행",
             "자동 조종 시점", "-", "피치 안정성 시험", "요 안정성 시험"]),
    ("도움말", ["사용 설명", "행성 환경", "보기 도움말"]),
    ("공항 지도", []), ("램프 출발", []), ("이륙", []), ("시계 접근", []), ("계기 접근", []),
    ("VOR 출발", []), ("NDB 출발", []),
    ("시나리오 출발", ["글라이더 견인", "편대 비행", "항모 발진", "호위함 착륙", "산불 진화", "석유 시추선",
                   "글라이더 항공 견인", "글라이더 윈치", "공중 투하", "급유기에서 급유", "수유기에 급유",
                   "모선에서 투하", "궤도 진입", "우주 활공", "높은 재진입", "낮은 재진입", "셔틀 최종",
                   "셔틀 접근 1", "셔틀 접근 2", "셔틀 접근 3", "셔틀 접근 4"]),
]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\r\n", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def menu_lines(menus):
    lines = ["I", "1 version of the menus", "menus of the bar, then the run-time lists 7 to 13"]
    for parent, title, items in menus:
        lines.append("%d %s" % (parent, title))
        for code, label in items:
            lines.append("%d %s" % (code, label))
        lines.append("")
    return lines


class Glyphs:
    def __init__(self):
        self.number = {}

    def of(self, ch):
        if ch not in self.number:
            n = len(self.number)
            n += n // (GLYPHS_PER_ROW - 1)  # skip every column 39
            self.number[ch] = n
        return self.number[ch]

    def label(self, text):
        if text in ("-", "="):
            return text
        nums = [str(self.of(ch)) for ch in text]
        if len(nums) > MAX_GLYPHS:
            sys.exit("make_lang_menus: Korean label too long: %s" % text)
        return " ".join(nums)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.join(sys.argv[1], "Resources", "menus")
    english = menu_lines(ENGLISH)
    write(os.path.join(root, "english", "Tolvik.txt"), english)
    for lang in COPIES:
        write(os.path.join(root, lang, "Tolvik.txt"), english)

    g = Glyphs()
    korean = []
    assert len(KOREAN) == len(ENGLISH)
    for (parent, _, items), (title, labels) in zip(ENGLISH, KOREAN):
        assert len(items) == len(labels), title
        korean.append((parent, g.label(title), [(code, g.label(l)) for (code, _), l in zip(items, labels)]))
    write(os.path.join(root, "korean", "Tolvik.txt"), menu_lines(korean))
    with open(os.path.join(HERE, "korean_glyphs.txt"), "w", encoding="utf-8") as f:
        f.write("# glyph number and character of the Korean menu sheet; written by make_lang_menus.py\n")
        for ch, n in sorted(g.number.items(), key=lambda kv: kv[1]):
            f.write("%d %s\n" % (n, "space" if ch == " " else ch))


if __name__ == "__main__":
    main()
