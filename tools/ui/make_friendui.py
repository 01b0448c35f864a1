#!/usr/bin/env python3
"""Writes the friend list template resources/UI/friendUI.json.

Run from the repository root. The node names are the ones the screen looks up; the layout is ours:
a top bar with the title and the exit, a caption row over the columns, the scrolled rows (a
partner row and a blank row as hidden templates) and a bottom bar with the two code buttons.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_feature_windows import image, text  # noqa: E402
from ui_nodes import center, full, node, rect  # noqa: E402

INK = "#4A3222FF"
TITLE_INK = "#5A3A22FF"
POSITIVE = "#B4501FFF"
FAINT = "#5E5A55FF"
CREAM = "#FFF8ECFF"
WHITE = "#FFFFFFFF"

ROW_W, ROW_H = 690, 120
# Column centres, from the row's left edge: sex, name, breed, registration, lock.
COLS = {"sex": 56, "name": 190, "type": 360, "date": 520, "lock": 636}


def column(name, col, w, h, s="", size=28, color=INK, y=0):
    return node(name, rect([0, 0.5], [0, 0.5], [w, h], [COLS[col], y]), [text(s, size, color=color)])


def button(name, r, sprite, caption_name=None, caption="", size=32, color=WHITE):
    kids = [node(caption_name, full(pos=(0, 4)), [text(caption, size, color=color)])] if caption_name else []
    return node(name, r, [image(WHITE, sprite, True, True), {"type": "Button", "targetGraphic": ""}], kids)


def row_rect():
    return rect([0.5, 1], [0.5, 1], [ROW_W, ROW_H], [0, 0], [0.5, 1])


def layout():
    return {"type": "LayoutElement", "preferredHeight": ROW_H, "minHeight": ROW_H}


def friend_row():
    return node("Button_FriendItem", row_rect(),
                [image(WHITE, "list_row", True, True), {"type": "Button", "targetGraphic": ""}, layout()], [
                    # The sex marks take their colours from the screen (UIUtil::FindAndSetSexMark).
                    column("Text_FriendGenderMale", "sex", 80, 80, "♂", 52),
                    column("Text_FriendGenderFemale", "sex", 80, 80, "♀", 52),
                    node("Image_OfficialIcon", rect([0, 0.5], [0, 0.5], [44, 44], [104, 30]),
                         [image(WHITE, "friend_official")]),
                    column("Text_FriendName", "name", 180, 60, "", 30),
                    column("Text_FriendType", "type", 170, 80, "", 24),
                    column("Text_FriendRegistration", "date", 140, 60, "", 26, POSITIVE),
                    node("Button_LockChange", rect([0, 0.5], [0, 0.5], [76, 76], [COLS["lock"], 0]),
                         [image(WHITE, "friend_lock", False, True), {"type": "Button", "targetGraphic": ""}]),
                ])


def blank_row():
    return node("Button_NotFriendItem", row_rect(),
                [image("#F6EEDDFF", "list_row", True, False), {"type": "Button", "targetGraphic": ""}, layout()],
                [node("Text_NotFriend", center(300, 60), [text("- - -", 30, color=FAINT)])])


def scroll():
    content = node("Content_Friend", rect([0, 1], [1, 1], [0, 0], [0, 0], [0.5, 1]),
                   [{"type": "VerticalLayoutGroup", "spacing": 10, "padding": [10, 10, 12, 12],
                     "childAlignment": "UpperCenter", "childControlHeight": True, "childControlWidth": False,
                     "childForceExpandHeight": False, "childForceExpandWidth": False},
                    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
                   [friend_row(), blank_row()])
    viewport = node("Viewport", full(), [image("#FFFFFF01"), {"type": "RectMask"}], [content])
    return node("ScrollView_FriendList", rect([0.5, 0], [0.5, 1], [720, -436], [0, -30]),
                [image("#00000000"), {"type": "ScrollRect", "content": "Viewport/Content_Friend", "viewport": "Viewport",
                                      "horizontal": False, "vertical": True, "movementType": "Elastic"}],
                [viewport])


def top():
    return node("Image_FriendTop", rect([0, 1], [1, 1], [0, 190], [0, 0], [0.5, 1]),
                [image(WHITE, "friend_bg", True)], [
                    node("Text_FriendTitle", center(440, 84, 0, -10), [text("", 40, color=TITLE_INK)]),
                    button("Button_Exit", rect([0, 0.5], [0, 0.5], [96, 96], [80, -10]), "btn_back"),
                ])


def labels():
    kids = [
        column("Text_FriendGenderLabel", "sex", 100, 52, "", 24),
        column("Text_FriendNameLabel", "name", 180, 52, "", 24),
        column("Text_FriendTypeLabel", "type", 170, 52, "", 24),
        column("Text_FriendRegistrationLabel", "date", 150, 52, "", 24),
        column("Text_FriendLockLabel", "lock", 100, 52, "", 24),
    ]
    return node("Image_FriendLabels", rect([0.5, 1], [0.5, 1], [ROW_W, 56], [0, -222]),
                [image("#F3E3C3FF", "list_row", True)], kids)


def bottom():
    return node("Image_FriendBottom", rect([0, 0], [1, 0], [0, 176], [0, 0], [0.5, 0]),
                [image(WHITE, "friend_bg", True)], [
                    button("Button_ShowCode", center(320, 96, -170, 6), "btn_neutral", "Text_ShowCode", "", 30, INK),
                    button("Button_AddFriend", center(320, 96, 170, 6), "btn_positive", "Text_AddFriend", "", 30),
                ])


def template():
    panel = node("Panel", full(), [image(CREAM)], [scroll(), top(), labels(), bottom()])
    return {"name": "friendUI",
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
                           {"type": "CanvasScaler", "referenceResolution": [750, 1334], "screenMatchMode": "Expand"}],
            "rect": {"pivot": [0.5, 0.5]}, "children": [panel]}


def main():
    path = os.path.join("resources", "UI", "friendUI.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template(), f, ensure_ascii=False, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
