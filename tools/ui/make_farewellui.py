#!/usr/bin/env python3
"""Writes resources/UI/farewellUI.json: the adult ceremony's page window, the choice of who
stays in the main cage and its confirmation (750 x 1334 reference). Run from the repository
root; the output is the same on every run.

The confirmation window holds both hamster pictures with their captions; the screen shows the
one being confirmed. The selection buttons carry their own, smaller pictures.
"""
import json

INK = "#4A3222FF"
WHITE = "#FFFFFFFF"
ACCENT = "#B4501FFF"


def box(w, h, x=0, y=0):
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [w, h], "anchoredPosition": [x, y]}


def stretched(dx=0, dy=0, x=0, y=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [dx, dy], "anchoredPosition": [x, y]}


def element(name, where, components=(), children=(), shown=True):
    out = {"name": name, "rect": where}
    if components:
        out["components"] = list(components)
    if children:
        out["children"] = list(children)
    if not shown:
        out["active"] = False
    return out


def picture(sprite=None, color=WHITE, sliced=False, hits=False):
    c = {"type": "Image", "color": color, "raycastTarget": hits}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def words(name, where, s="", size=32, color=INK, align="MiddleCenter"):
    return element(name, where, [{"type": "Text", "text": s, "fontSize": size, "alignment": align,
                                  "color": color, "raycastTarget": False}])


def press(name, where, sprite, children=()):
    comps = [picture(sprite, sliced=True, hits=True), {"type": "Button", "targetGraphic": ""}]
    return element(name, where, comps, children)


def captioned(name, where, caption_name, caption, sprite, size=32):
    return press(name, where, sprite, [words(caption_name, stretched(y=4), caption, size, WHITE)])


def page_window():
    # The two hamsters side by side above the text, the page buttons under it.
    portrait = element("Image_FarewellWindow", box(560, 300, 0, 330), [picture("window_frame", sliced=True)], [
        element("Image_FarewellParentPicture", box(240, 240, -130, 0), [picture("farewell_parent")]),
        element("Image_FarewellChildPicture", box(200, 200, 130, -20), [picture("farewell_child")]),
    ])
    pages = element("Image_FarewellRepletion", box(680, 520, 0, -150), [picture("window_frame", sliced=True)], [
        words("Text_FarewellRepletion", box(600, 340, 0, 60), "", 32, INK),
        captioned("Button_TextBack", box(220, 96, -150, -180), "Text_TextBack", "Back", "btn_negative"),
        captioned("Button_TextNext", box(220, 96, 150, -180), "Text_TextNext", "Next", "btn_positive"),
    ])
    return [portrait, pages]


def choice(button_name, picture_name, sprite, caption_name, caption, x):
    return press(button_name, box(290, 400, x, -40), "list_row", [
        element(picture_name, box(240, 240, 0, 50), [picture(sprite)]),
        words(caption_name, box(260, 80, 0, -140), caption, 36, ACCENT),
    ])


def select_window():
    return element("Image_BleedingHamsterSelectWindow", box(680, 700, 0, 0), [picture("window_frame", sliced=True)], [
        words("Text_BleedingHamsterSelectInfo", box(600, 160, 0, 250), "", 32),
        choice("Button_BleedingParent", "Image_SelectParentPicture", "farewell_parent", "Text_BleedingParent", "Parent", -160),
        choice("Button_BleedingChild", "Image_SelectChildPicture", "farewell_child", "Text_BleedingChild", "Child", 160),
    ], shown=False)


def confirm_picture(name, sprite, caption_name, caption):
    return element(name, box(300, 320, 0, 180), [picture(color="#FFFFFF00")], [
        element(name + "Art", box(260, 260, 0, 30), [picture(sprite)]),
        words(caption_name, box(280, 60, 0, -135), caption, 36, ACCENT),
    ], shown=False)


def decide_window():
    return element("Image_BleedingHamsterDecideWindow", box(640, 760, 0, 0), [picture("window_frame", sliced=True)], [
        confirm_picture("Image_BleedingParent", "farewell_parent", "Text_BleedingParent", "Parent"),
        confirm_picture("Image_BleedingChild", "farewell_child", "Text_BleedingChild", "Child"),
        words("Text_BleedingHamsterDecideInfo", box(560, 160, 0, -60), "", 32),
        captioned("Button_NO_Decide", box(230, 96, -140, -270), "Text_NO", "No", "btn_negative"),
        captioned("Button_YES_Decide", box(230, 96, 140, -270), "Text_YES", "Yes", "btn_positive"),
    ], shown=False)


def panel():
    # A soft dim over the cage; it takes the taps, so the hamster is not stroked meanwhile.
    return element("Panel", stretched(), [picture(color="#2A1A1088", hits=True)],
                   page_window() + [select_window(), decide_window()])


doc = {"name": "farewellUI",
       "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
                      {"type": "CanvasScaler", "referenceResolution": [750, 1334], "screenMatchMode": "Expand"}],
       "rect": {"pivot": [0.5, 0.5]}, "children": [panel()]}

with open("resources/UI/farewellUI.json", "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=1)
    f.write("\n")
