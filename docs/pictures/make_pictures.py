#!/usr/bin/env python3
"""Takes the pictures of the windows in docs/pictures with the program itself: a copy of the
packaged resources gets one template per window and language, filled with the texts of the
message lists as the windows' code fills them, and a script loads each, takes a screenshot and
removes it again by loading the next over it.

    python3 docs/pictures/make_pictures.py BUILD_DIR

BUILD_DIR is a build of the program (its "hamster" and the UI atlas it made).
"""
import copy
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.dirname(os.path.abspath(__file__))
LANGS = {"jp": "JP", "en": "ENG"}


def tids():
    text = open(os.path.join(ROOT, "data", "TID.h"), encoding="utf-8").read()
    return {m.group(1): int(m.group(2)) for m in re.finditer(r"X\((\w+), (\d+)", text)}


def messages(lang):
    text = open(os.path.join(ROOT, "resources", "TextProvider", f"MessageList-{lang}.ini"), encoding="utf-8").read()
    body = text.split("data=@@@", 1)[1].rsplit("@@@", 1)[0]
    return [e["message"] for e in json.loads(body)]


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def text_of(node):
    return next(c for c in node["components"] if c["type"] == "Text")


def set_text(doc, name, value):
    text_of(find(doc, name))["text"] = value


def warning_lines(doc, lines):
    """The lines as the warning window's code makes them: copies of the template line, each as
    tall as its rows (the rule of UIWarnwinControl), stacked by the layout group."""
    line = find(doc, "Text_WarningWindow")
    parent = find(doc, "Lines")
    for i, (value, size, colour) in enumerate(lines, 1):
        copy_ = copy.deepcopy(line)
        copy_["name"] = f"Text_WarningWindow@{i}"
        t = text_of(copy_)
        t["text"] = value
        if size:
            t["fontSize"] = size
        if colour:
            t["color"] = colour
        size_ = t["fontSize"]
        rows = sum(max(1, -(-sum(size_ if ord(ch) > 0x2E80 else 0.6 * size_ for ch in part) // 600)) for part in value.split("\n"))
        copy_["components"].append({"type": "LayoutElement", "preferredHeight": int(rows * size_ * 1.5 + 0.999),
                                    "minHeight": int(rows * size_ * 1.5 + 0.999)})
        parent["children"].append(copy_)
    line["active"] = False


def pictures(ids, m):
    t = lambda key, *args: fill(m[ids[key]], args)
    return {
        "MessageWindow": lambda d: set_text(d, "Text_MessageWindow", t("st_language_change")),
        "2ButtonWindow": lambda d: (set_text(d, "Text_MessageWindow", t("tutorial_decide_again")),
                                    set_text(d, "Text_YES", t("g_yes")), set_text(d, "Text_NO", t("g_no"))),
        "WarningWindow": lambda d: (warning_lines(d, [(t("as_warning_ham", "Golden"), 0, None),
                                                      (" ", 0, None),
                                                      (t("as_warning_takeover"), 22, "#FF1E1EFF")]),
                                    set_text(d, "Text_YES", t("g_yes")), set_text(d, "Text_NO", t("g_no"))),
        "WarningWindow_food": lambda d: (warning_lines(d, [(t("as_warning_food", t("item_natural")), 0, None)]),
                                         set_text(d, "Text_YES", t("g_yes")), set_text(d, "Text_NO", t("g_no"))),
        "LevelWindow": lambda d: (set_text(d, "Text_LevelInfo", t("lvldlg_title")), set_text(d, "Text_Level", "3"),
                                  set_text(d, "Text_ExperiencePoint", "250/400"), set_text(d, "Text_WindowExit", t("g_close"))),
        "OnesanUI": lambda d: set_text(d, "Text_TutorialWindow", t("tutorial_episode01")),
        "AgreementUI": lambda d: (set_text(d, "Text_AgreeInfo", t("eula_update_info")), set_text(d, "Text_AgreeShow", t("eula_update_show")),
                                  set_text(d, "Text_AgreeYES", t("eula_update_yes")), set_text(d, "Text_AgreeNO", t("eula_update_no"))),
    }


def fill(text, args):
    for i, a in enumerate(args):
        text = text.replace(f"__P{i}__", a)
    return text.replace("__NAME__", "Hamu")


# What the windows open over in the pictures: a plain room colour.
ROOM = {"name": "Picture_Room", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "color": "#9ED3B4FF"}]}

TERMS = {"JP": "jp_TermsOfService.txt", "ENG": "eng_TermsOfService.txt"}


def terms(lang):
    text = open(os.path.join(ROOT, "resources", "eula", TERMS[lang]), encoding="utf-8").read()
    return "\n".join(text.splitlines()[:14])


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test"))
    ids = tids()
    work = tempfile.mkdtemp(prefix="hamster-pictures-")
    try:
        res = os.path.join(work, "resources")
        shutil.copytree(os.path.join(ROOT, "resources"), res)
        steps = ["wait 5"]
        order = 30000
        for short, lang in LANGS.items():
            m = messages(lang)
            for name, fill_in in pictures(ids, m).items():
                base = name.split("_")[0]
                doc = json.load(open(os.path.join(res, "UI", base + ".json"), encoding="utf-8"))
                doc["_lang"] = lang
                fill_in(doc)
                del doc["_lang"]
                shot = f"Picture_{name}_{short}"
                doc["name"] = shot
                # Each picture over the one before: a higher order and an opaque room colour
                # behind the window.
                order += 1
                for c in doc["components"]:
                    if c["type"] == "Canvas":
                        c["sortingOrder"] = order
                doc["children"].insert(0, ROOM)
                with open(os.path.join(res, "UI", shot + ".json"), "w", encoding="utf-8") as f:
                    json.dump(doc, f, ensure_ascii=False, indent=1)
                steps += [f"load {shot}", "wait 3", f"screenshot {os.path.join(OUT, name.lower() + '_' + short + '.png')}"]
        script = os.path.join(work, "pictures.txt")
        open(script, "w").write("\n".join(steps) + "\nquit 0\n")
        data = os.path.join(work, "data")
        os.makedirs(data)
        subprocess.run([os.path.join(build, "hamster"), "--headless", "--fast", "--resources", res, "--data-dir", data,
                        "--script", script], check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
