#!/usr/bin/env python3
"""Writes the report, ending and album templates: resources/UI/HamsterReport.json, endingUI.json
and albumUI_Group.json, and brings cameraUI.json's title and play button to their names.

Run from the repository root. The node names are the ones the screens look up; the layout is ours.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_nodes import center, full, node, rect  # noqa: E402

INK = "#4A3222FF"
TITLE_INK = "#5A3A22FF"
POSITIVE = "#B4501FFF"
CREAM = "#FFF8ECFF"
WHITE = "#FFFFFFFF"


def image(color=WHITE, sprite=None, sliced=False, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(s, size=30, align="MiddleCenter", color=INK):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def label(name, s, r, size=30, align="MiddleCenter", color=INK):
    return node(name, r, [text(s, size, align, color)])


def button(name, r, caption_name, caption, sprite="btn_positive", size=32, color=WHITE, children=(), active=None):
    kids = list(children)
    if caption_name:
        kids.append(label(caption_name, caption, full(pos=(0, 4)), size, color=color))
    return node(name, r, [image(WHITE, sprite, True, True), {"type": "Button", "targetGraphic": ""}], kids, active)


def icon(name, sprite, r, active=None):
    return node(name, r, [image(WHITE, sprite)], active=active)


def digits(name, count, x, w=30, h=42):
    """A digit row for UINumber: one image per slot, the slots side by side around the centre."""
    slots = [node(f"Image_Digit{i}", center(w, h, (count - 1) * w / 2 - i * w, 0), [image(WHITE, "number_l_00")])
             for i in range(count)]
    return node(name, center(w * count, h, x, 0), children=slots)


def canvas(name, order, panel):
    return {"name": name,
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": order},
                           {"type": "CanvasScaler", "referenceResolution": [750, 1334], "screenMatchMode": "Expand"}],
            "rect": {"pivot": [0.5, 0.5]}, "children": [panel]}


def title_bar(name, s, y, w=540):
    return [node("Image_TitleBar", center(w, 84, 0, y), [image(WHITE, "window_titlebar", True)]),
            label(name, s, center(w - 40, 84, 0, y), 36, color=TITLE_INK)]


def state_row(y, icon_name, sprite, text_name, s):
    return node(f"Image_Row_{text_name}", center(540, 92, 0, y), [image("#FFFDF7FF", "list_row", True)], [
        icon(icon_name, sprite, rect([0, 0.5], [0, 0.5], [64, 64], [50, 0])),
        label(text_name, s, rect([0, 0], [1, 1], [-120, 0], [44, 0]), 30, "MiddleLeft"),
    ])


def report():
    level_area = node("Image_LevelArea", center(330, 96, 80, 200), [image("#FFFDF7FF", "list_row", True)], [
        icon("Image_HeartIcon", "icon_heart", center(56, 56, -130, 0)),
        label("Text_Level", "Lv", center(60, 60, -78, 0), 32, color=POSITIVE),
        digits("LevelNumber", 3, -8),
        label("Text_Plus", "+", center(34, 60, 68, 0), 38, color=POSITIVE),
        digits("UpNumber", 2, 110),
        icon("Image_UpArrow", "report_uparrow", center(40, 40, 150, 0)),
    ])
    money = node("Image_Row_Text_MoneyState", center(540, 92, 0, 96), [image("#FFFDF7FF", "list_row", True)], [
        icon("Image_PlusIcon", "icon_coin", rect([0, 0.5], [0, 0.5], [64, 64], [50, 0])),
        label("Text_MoneyState", "+ 0   ", rect([0, 0], [1, 1], [-120, 0], [44, 0]), 32, "MiddleLeft", POSITIVE),
    ])
    box = node("Box", center(640, 820), [image(WHITE, "window_frame", True, True)], title_bar("Text_HamsterReport", "Report", 340) + [
        level_area,
        money,
        state_row(-4, "Image_FoodIcon", "icon_hunger", "Text_FoodState", "Full"),
        state_row(-104, "Image_WaterIcon", "icon_thirst", "Text_WaterState", "Full"),
        state_row(-204, "Image_HealthIcon", "home_healthicon_good", "Text_HealthState", "Healthy"),
        label("Text_MotionGet", "", center(540, 60, 0, -280), 28, color=POSITIVE),
        button("Button_ReportClose", center(240, 90, 0, -350), "Text_ReportClose", "OK"),
    ])
    return canvas("HamsterReport", 20, node("Panel", full(), [image("#000000A0", raycast=True)], [box]))


def ending():
    box = node("Box", center(660, 1000), [image(CREAM, "window_frame", True, True)], [
        label("Text_Date", "", center(560, 60, 0, 440), 30, "MiddleRight"),
        label("Text_Ending", "", center(580, 100, 0, 355), 32),
        label("Text_LivingDay", "", center(580, 60, 0, 270), 34, color=POSITIVE),
        node("Image_LetterPaper", center(580, 440, 0, 10), [image("#FFFDF7FF", "list_row", True)], [
            label("Text_Letter", "", full((-50, -40)), 28, "UpperLeft"),
        ]),
        label("Text_Name", "", center(560, 60, 0, -280), 30, "MiddleRight"),
        button("Button_EndingClose", center(260, 90, 0, -400), "Text_Close", "Close"),
    ])
    return canvas("endingUI", 20, node("Panel", full(), [image("#000000C0", raycast=True)], [box]))


def tab(name, caption, x, count_name, selected):
    return button(name, rect([0.5, 1], [0.5, 1], [230, 100], [x, -192]), None, None, "tab_off", children=[
        node("Image_SelectCursor", full(), [image(WHITE, "tab_on", True)], active=selected),
        label(f"Text_{name[len('Button_'):]}Caption", caption, center(220, 44, 0, 18), 28),
        label(count_name, "0/0", center(220, 40, 0, -20), 28, color=POSITIVE),
    ])


# A tile's height: the nine tiles of a golden hamster's parent tab fit the list without scrolling.
TILE_H = 98


def tile():
    thumb = rect([0, 0.5], [0, 0.5], [116, 87], [72, 0])
    return node("Button_MovieItem", center(660, TILE_H), [image(WHITE, "list_row", True, True), {"type": "Button", "targetGraphic": ""},
                                                           {"type": "LayoutElement", "preferredHeight": TILE_H, "minHeight": TILE_H}], [
        icon("Image_ThumbnailNew", "event_", thumb),
        node("Image_ThumbnailComp", thumb, [image(WHITE, "event_", raycast=True), {"type": "Button", "targetGraphic": ""}],
             active=False),
        icon("Image_Lock", "album_icon_lock", rect([0, 0.5], [0, 0.5], [48, 48], [72, 0]), active=False),
        label("Text_MovieTitle", "", rect([0, 0], [1, 1], [-290, 0], [15, 0]), 32, "MiddleLeft"),
        icon("Image_SIIcon", "album_icon_si", rect([1, 0.5], [1, 0.5], [56, 56], [-110, 0]), active=False),
        icon("Image_NewIcon", "mark_new", rect([1, 0.5], [1, 0.5], [80, 40], [-50, 30]), active=False),
    ], active=False)


def album():
    content = node("Content_MovieList", rect([0, 1], [1, 1], [0, 0], [0, 0], [0.5, 1]),
                   [{"type": "VerticalLayoutGroup", "spacing": 6, "childAlignment": "UpperCenter",
                     "childControlWidth": False, "childControlHeight": True, "childForceExpandWidth": False,
                     "childForceExpandHeight": False, "padding": [0, 0, 8, 8]},
                    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [tile()])
    viewport = node("Viewport", full(), [image("#FFFFFF01", raycast=True), {"type": "RectMask"}], [content])
    scroll = node("ScrollView_MovieList", rect([0, 0], [1, 1], [-40, -380], [0, -110]),
                  [image(WHITE, "window_frame", True, True),
                   {"type": "ScrollRect", "content": "Viewport/Content_MovieList", "viewport": "Viewport",
                    "horizontal": False, "vertical": True, "movementType": "Elastic"}], [viewport])
    top = node("Image_AlbumTop", rect([0, 1], [1, 1], [0, 140], [0, 0], [0.5, 1]), [image(WHITE, "option_bg", True)], [
        label("Text_AlbumTitle", "Album", center(420, 90, 0, -5), 40, color=TITLE_INK),
        button("Button_Exit", rect([0, 0.5], [0, 0.5], [150, 80], [96, -5]), "Text_Exit", "Back", "btn_negative", 30),
    ])
    bottom = node("Image_AlbumBottom", rect([0, 0], [1, 0], [0, 80], [0, 0], [0.5, 0]), [image(WHITE, "option_bg", True)])
    panel = node("Panel", full(), [image(CREAM, raycast=True)], [
        scroll, top, bottom,
        tab("Button_ParentMovie", "Parent", -240, "Text_ParentMovie", True),
        tab("Button_ChildMovie", "Child", 0, "Text_ChildMovie", False),
        tab("Button_FamilyMovie", "Family", 240, "Text_FamilyMovie", False),
    ])
    return canvas("albumUI_Group", 15, panel)


def rename_camera_nodes(n):
    if n["name"] == "Text_Title":
        n["name"] = "Text_CameraTitle"
    for c in n.get("children", []):
        rename_camera_nodes(c)


def camera():
    """cameraUI keeps its layout; its title gets its name, and the play button and the default
    visibility of the share button and hints are what a first showing wants."""
    with open("resources/UI/cameraUI.json", encoding="utf-8") as f:
        doc = json.load(f)
    rename_camera_nodes(doc)
    panel = doc["children"][0]
    kids = panel["children"]
    for k in kids:
        if k["name"] in ("Button_Social", "Image_TurnIcon", "Image_UpDownIcon", "Image_ZoomIcon"):
            k["active"] = False
    if not any(k["name"] == "Button_Play" for k in kids):
        kids.append(button("Button_Play", center(140, 140, 0, 0), "Text_PlayCaption", "Play", "btn_positive", 30,
                           active=False))
    return doc


def write(name, doc):
    with open(f"resources/UI/{name}.json", "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("HamsterReport", report())
    write("endingUI", ending())
    write("albumUI_Group", album())
    write("cameraUI", camera())


if __name__ == "__main__":
    main()
