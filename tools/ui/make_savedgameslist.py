#!/usr/bin/env python3
"""Writes resources/UI/SavedGamesList.json: the saved-games list of the cloud store, a title, five
rows (name, saved date, select and delete) and the close button."""
import json
import os


def rect(amin, amax, size, pos, pivot=None):
    r = {"anchorMin": amin, "anchorMax": amax, "sizeDelta": size, "anchoredPosition": pos}
    if pivot:
        r["pivot"] = pivot
    return r


def text(name, r, s, size, color="#4A3222FF", align="MiddleCenter"):
    return {"name": name, "rect": r, "components": [
        {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}]}


def button(name, r, sprite, caption, size=30):
    return {"name": name, "rect": r, "components": [
        {"type": "Image", "sprite": sprite, "imageType": "Sliced", "color": "#FFFFFFFF"},
        {"type": "Button", "targetGraphic": ""}],
        "children": [text("Text_" + name[len("Button_"):], rect([0, 0], [1, 1], [0, 0], [0, 4]), caption, size, "#FFFFFFFF")]}


C = [0.5, 0.5]
rows = []
for i in range(5):
    y = 250 - i * 120
    rows.append({"name": "Row_%d" % i, "rect": rect(C, C, [620, 104], [0, y]),
                 "components": [{"type": "Image", "sprite": "window_frame", "imageType": "Sliced", "color": "#F3E3C3FF"}],
                 "children": [
                     text("Text_Name", rect(C, C, [300, 44], [-140, 18]), "Kivoral_savedata", 28, align="MiddleLeft"),
                     text("Text_Date", rect(C, C, [300, 36], [-140, -24]), "2026-12-28 15:39", 24, align="MiddleLeft"),
                     button("Button_Select", rect(C, C, [120, 72], [95, 0]), "btn_positive", "Open", 26),
                     button("Button_Delete", rect(C, C, [120, 72], [225, 0]), "btn_negative", "Delete", 26)]})

doc = {"name": "SavedGamesList",
       "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 25},
                      {"type": "CanvasScaler", "referenceResolution": [750, 1334], "screenMatchMode": "Expand"}],
       "rect": {"pivot": C},
       "children": [{"name": "Panel", "rect": rect([0, 0], [1, 1], [0, 0], [0, 0]),
                     "components": [{"type": "Image", "color": "#000000A0"}],
                     "children": [{"name": "Box", "rect": rect(C, C, [680, 860], [0, 0]),
                                   "components": [{"type": "Image", "sprite": "window_frame", "imageType": "Sliced",
                                                   "color": "#FFFFFFFF"}],
                                   "children": [text("Text_Title", rect(C, C, [600, 60], [0, 360]), "Select saved game", 36),
                                                text("Text_Empty", rect(C, C, [600, 60], [0, 250]), "No saved games", 28)]
                                   + rows
                                   + [button("Button_Close", rect(C, C, [240, 90], [0, -360]), "btn_positive", "Close", 36)]}]}]}

out = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "UI", "SavedGamesList.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump(doc, f, indent=2, ensure_ascii=False)
    f.write("\n")
