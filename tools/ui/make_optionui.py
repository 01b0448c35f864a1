#!/usr/bin/env python3
"""Writes resources/UI/optionUI_CloudSave.json: the options screen with its rows and dialogs.

The layout is easier to keep right as code than as nested JSON: rows are stacked by the list's
layout group, and the dialogs share one dimming background. Run from the repository root.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_nodes import center, full, node, rect  # noqa: E402

INK = "#5A3A22FF"
CREAM = "#FFF8ECFF"
WHITE = "#FFFFFFFF"


def image(color=WHITE, sprite=None, sliced=False, raycast=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(s, size=30, align="MiddleCenter", color=INK):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def label(name, s, r, size=30, align="MiddleCenter", color=INK):
    return node(name, r, [text(s, size, align, color)])


def button(name, r, caption_name, caption, sprite="btn_positive", size=32, color=WHITE, children=()):
    kids = list(children)
    if caption_name:
        kids.append(label(caption_name, caption, full(pos=(0, 4)), size, color=color))
    return node(name, r, [image(WHITE, sprite, True), {"type": "Button", "targetGraphic": ""}], kids)


ROW_H = 112


def row_button(name, label_name, caption, extra=()):
    """A whole-row button: its label on the left, its value (if any) on the right."""
    kids = [label(label_name, caption, rect([0, 0], [1, 1], [-60, 0], [-10, 0]), 32, "MiddleLeft")]
    kids += list(extra)
    return node(name, full(), [image(WHITE, "list_row", True), {"type": "Button", "targetGraphic": ""}], kids)


def value(name, s, w=220):
    return label(name, s, rect([1, 0.5], [1, 0.5], [w, 80], [-30 - w / 2, 0]), 30, "MiddleRight", "#B4501FFF")


def row(area_name, child):
    return node(area_name, rect([0.5, 1], [0.5, 1], [690, ROW_H], [0, 0], [0.5, 1]),
                [{"type": "LayoutElement", "preferredHeight": ROW_H}], [child])


def switch_row(area_name, label_name, caption, button_name, text_name):
    """A row whose switch is its own button on the right, sprite btn_yes / btn_no."""
    bg = node("Image_" + label_name[5:] + "BG", full(), [image(WHITE, "list_row", True, False)])
    lab = label(label_name, caption, rect([0, 0], [1, 1], [-60, 0], [-10, 0]), 32, "MiddleLeft")
    sw = button(button_name, rect([1, 0.5], [1, 0.5], [170, 84], [-110, 0]), text_name, "ON", "btn_yes", 30)
    return node(area_name, rect([0.5, 1], [0.5, 1], [690, ROW_H], [0, 0], [0.5, 1]),
                [{"type": "LayoutElement", "preferredHeight": ROW_H}], [bg, lab, sw])


def volume_icons():
    # A speaker with none to three sound waves (crossed when muted), all in one place at the row's
    # right end: the screen shows the one of the current level.
    out = []
    for n in ("Mute", "Small", "Medium", "Big"):
        out.append(node("Image_VolumeIcon" + n, rect([1, 0.5], [1, 0.5], [128, 80], [-36 - 64, 0]),
                        [image(WHITE, "option_volume_" + n.lower(), raycast=False)]))
    return out


def rows():
    r = []
    r.append(row("Image_VolumeArea", row_button("Button_Volume", "Text_Volume", "Volume", volume_icons())))
    r.append(row("Image_GraphicArea", row_button("Button_Graphic", "Text_Graphic", "Quality", [value("Text_Quality", "3")])))
    r.append(row("Image_LanguageArea", row_button("Button_Language", "Text_Language", "Language", [value("Text_SelectLanguage", "English", 300)])))
    r.append(row("Image_RenameArea", row_button("Button_Rename", "Text_Rename", "Rename")))
    r.append(row("Image_LifeArea", row_button("Button_Life", "Text_Life", "Life record")))
    r.append(switch_row("Image_LocalPushArea", "Text_LocalPush", "Notices", "Button_LocalPush", "Text_PushONOFF"))
    r.append(switch_row("Image_TipsArea", "Text_Tips", "Tips", "Button_Tips", "Text_TipsONOFF"))
    r.append(row("Image_ManualArea", row_button("Button_Manual", "Text_Manual", "How to play")))
    r.append(row("Image_CacheArea", row_button("Button_Cache", "Text_Cache", "Clear cache")))
    r.append(row("Image_StaffArea", row_button("Button_Staff", "Text_Staff", "Staff")))
    r.append(row("Image_NoticeArea", row_button("Button_Notice", "Text_Notice", "Kivoral 1.0")))
    r.append(row("Image_ServiceArea", row_button("Button_Service", "Text_Service", "Terms of service")))
    r.append(row("Image_PrivacyArea", row_button("Button_Privacy", "Text_Privacy", "Privacy policy")))
    r.append(row("Image_RegulationArea", row_button("Button_Regulation", "Text_Regulation", "Commercial notice")))
    r.append(row("Image_ContactArea", row_button("Button_Contact", "Text_Contact", "Contact")))
    r.append(row("Image_Backup", row_button("Button_Backup", "Text_Backup", "Backup")))
    r.append(row("Image_Restore", row_button("Button_Restore", "Text_Restore", "Restore")))
    return r


def scroll(name, content_name, content_children, r, spacing=10, content_comps=None):
    content = node(content_name, rect([0, 1], [1, 1], [0, 0], [0, 0], [0.5, 1]),
                   [{"type": "VerticalLayoutGroup", "spacing": spacing, "childAlignment": "UpperCenter",
                     "childControlWidth": False, "childControlHeight": True, "childForceExpandWidth": False,
                     "childForceExpandHeight": False, "padding": [0, 0, 10, 10]},
                    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}] + (content_comps or []),
                   content_children)
    viewport = node("Viewport", full(), [image("#FFFFFF00"), {"type": "RectMask"}], [content])
    return node(name, r, [image("#FFFFFF00"), {"type": "ScrollRect", "content": "Viewport/" + content_name,
                                               "viewport": "Viewport", "horizontal": False, "vertical": True,
                                               "movementType": "Elastic"}], [viewport])


def top_bar(name, title_name, title, exit_name):
    return node(name, rect([0, 1], [1, 1], [0, 150], [0, 0], [0.5, 1]), [image(WHITE, "option_bg", True)], [
        label(title_name, title, center(420, 90, 0, -10), 40),
        button(exit_name, rect([0, 0.5], [0, 0.5], [150, 80], [96, -10]), "Text_Exit", "Close", "btn_negative", 30),
    ])


def bottom_bar(name):
    return node(name, rect([0, 0], [1, 0], [0, 90], [0, 0], [0.5, 0]), [image(WHITE, "option_bg", True)])


def viewer():
    contents = node("Text_HTMLContents", rect([0.5, 1], [0.5, 1], [640, 200], [0, 0], [0.5, 1]),
                    [text("", 26, "UpperLeft", "#4A3222FF"), {"type": "LayoutElement", "preferredHeight": 200}], active=False)
    return node("Image_HTMLViewBG", full(), [image(CREAM)], [
        scroll("ScrollView_HTML", "Content_HTML", [contents], rect([0, 0], [1, 1], [-40, -270], [0, -30]), 24),
        node("Image_HTMLViewTop", rect([0, 1], [1, 1], [0, 150], [0, 0], [0.5, 1]), [image(WHITE, "option_bg", True)], [
            label("Text_HTMLViewTitle", "Title", center(560, 90, 0, -10), 38)]),
        node("Image_HTMLViewBottom", rect([0, 0], [1, 0], [0, 120], [0, 0], [0.5, 0]), [image(WHITE, "option_bg", True)], [
            button("Button_ExitHTML", center(300, 90, 0, 4), "Text_ExitHTML", "Close", "btn_negative", 32)]),
    ], active=False)


CREDITS = "\n".join([
    "KIVORAL", "", "", "Planning", "Kivoral team", "", "Programming", "Kivoral team", "",
    "Hamster models", "Kivoral team", "", "Interface art", "Drawn in vector by the Kivoral team", "",
    "Sound", "Generated by our own synthesiser", "", "Texts", "Kivoral team", "", "Testing",
    "Everyone who raised a hamster with us", "", "", "Thank you for playing!",
])


def staff_roll():
    return node("Image_StaffBG", full(), [image("#000000FF")], [
        node("Image_WhiteBG", full(), [image(WHITE)]),
        node("Image_StaffRoll", rect([0.5, 0], [0.5, 0], [640, 1800], [0, -900]), [text(CREDITS, 36, "UpperCenter")]),
        button("Button_OK", rect([1, 1], [1, 1], [140, 80], [-90, -60]), "Text_OK", "OK", "btn_positive", 30),
    ], active=False)


def life():
    lines = []
    for i, (n, cap) in enumerate([("Day", "Staying days"), ("TotalDay", "Total days"), ("LongestDay", "Longest"),
                                  ("Release", "Run-aways"), ("Birth", "Ceremonies / births")]):
        y = 200 - i * 90
        # 30 in from the card's rim on both sides.
        lines.append(label("Text_" + n, cap, center(380, 70, -90, y), 30, "MiddleLeft"))
        lines.append(label("Text_" + n + "Num", "0", center(180, 70, 190, y), 34, "MiddleRight", "#B4501FFF"))
    lines.append(button("Button_SelectExit", center(280, 90, 0, -250), "Text_SelectExit", "Close", "btn_negative", 32))
    return node("Image_LifeBG", center(620, 640, 0, 0), [image(WHITE, "window_frame", True)], lines, active=False)


LANGS = [("Japanese", "日本語"), ("English", "English"), ("Chinese1", "简体中文"), ("Chinese2", "繁體中文"), ("Korean", "한국어")]


def language():
    kids = []
    for i, (part, cap) in enumerate(LANGS):
        kids.append(button("Button_Select" + part, center(420, 90, 0, 230 - i * 105), "Text_Select" + part, cap,
                           "btn_neutral", 34, "#4A3222FF"))
    kids.append(node("Image_SelectIcon", center(48, 48, -250, 230), [image("#E08A40FF", "badge", raycast=False)]))
    kids.append(button("Button_SelectLangExit", center(280, 90, 0, -310), "Text_SelectExit", "Close", "btn_negative", 32))
    return node("Image_LanguageSelectBG", center(600, 800), [image(WHITE, "window_frame", True)], kids, active=False)


NAME_LIMIT = 10  # the tutorial naming field's cap (data/NameRules.h)


def rename():
    field = node("InputField_Naming", center(460, 84, 0, 10),
                 [image(WHITE, "text_field", True),
                  {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder", "characterLimit": NAME_LIMIT}], [
                     label("Text", "", rect([0, 0], [1, 1], [-30, 0], [0, 0]), 34, "MiddleLeft"),
                     label("Placeholder", "...", rect([0, 0], [1, 1], [-30, 0], [0, 0]), 34, "MiddleLeft", "#5E5A55FF"),
                 ])
    return node("Image_RenameBG", center(620, 620), [image(WHITE, "window_frame", True)], [
        label("Text_InputName", "Name", center(520, 60, 0, 240), 34),
        label("Text_NamingInfo", "", center(540, 90, 0, 160), 24),
        field,
        label("Text_NamingWarning", "", center(540, 80, 0, -80), 22, color="#B3261EFF"),
        button("Button_NamingCancel", center(230, 90, -130, -220), "Text_NamingCancel", "Cancel", "btn_negative", 30),
        button("Button_NamingOK", center(230, 90, 130, -220), "Text_NamingOK", "OK", "btn_positive", 30),
    ], active=False)


def check_window():
    return node("Image_CheckWindow", center(600, 440), [image(WHITE, "window_frame", True)], [
        label("Text_Name", "", center(520, 80, 0, 120), 40),
        label("Text_NamingCheck", "", center(540, 120, 0, 10), 28),
        button("Button_NO", center(220, 90, -130, -140), "Text_NO", "No", "btn_negative", 30),
        button("Button_YES", center(220, 90, 130, -140), "Text_YES", "Yes", "btn_positive", 30),
    ], active=False)


def panel():
    return node("Panel", full(), [image(CREAM)], [
        scroll("ScrollView_Option", "Content_Option", rows(), rect([0, 0], [1, 1], [0, -240], [0, -30])),
        top_bar("Image_OptionTop", "Text_OptionTitle", "Settings", "Button_Exit"),
        bottom_bar("Image_OptionBottom"),
        node("Image_TransBG", full(), [image("#00000088")], active=False),
        life(), language(), rename(), check_window(), viewer(), staff_roll(),
    ])


doc = {"name": "optionUI_CloudSave",
       "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 15},
                      {"type": "CanvasScaler", "referenceResolution": [750, 1334], "screenMatchMode": "Expand"}],
       "rect": {"pivot": [0.5, 0.5]}, "children": [panel()]}

with open("resources/UI/optionUI_CloudSave.json", "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=1)
    f.write("\n")
