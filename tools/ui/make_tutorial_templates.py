#!/usr/bin/env python3
"""Writes the tutorial's UI templates, resources/UI/tutorialUI.json and resources/UI/HelpUI.json,
from the layout below (750 x 1334 reference, the look of docs/ui-style.md). Run it again after
changing the layout; the output is the same on every run."""
import json
import os

INK = "#4A3222FF"
TITLE_INK = "#5A3A22FF"
WHITE = "#FFFFFFFF"
NOTE = "#5E5A55FF"
POSITIVE = "#B4501FFF"
WARNING = "#B3261EFF"


def rect(pos=(0, 0), size=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, r, components=None, children=None, active=True, rotation=None):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if rotation is not None:
        n["rotation"] = [0, 0, rotation]
    n["components"] = components or []
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=WHITE, sliced=False, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
        if sliced:
            c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text_comp(text="", size=32, align="MiddleCenter", color=INK, bold=False):
    c = {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def text(name, pos, size, value="", font=32, align="MiddleCenter", color=INK, bold=False, amin=(0.5, 0.5)):
    return node(name, rect(pos, size, amin), [text_comp(value, font, align, color, bold)])


def deco(name, pos, size, sprite, amin=(0.5, 0.5), sliced=False, color=WHITE, rotation=None, active=True):
    return node(name, rect(pos, size, amin), [image(sprite, color, sliced, raycast=False)], rotation=rotation, active=active)


def button(name, pos, size, sprite, caption_name=None, caption="", font=36, ink=WHITE, sliced=True, amin=(0.5, 0.5),
           extra=None):
    children = []
    if caption_name:
        children.append(node(caption_name, rect((0, 4), (0, 0), (0, 0), (1, 1)), [text_comp(caption, font, "MiddleCenter", ink)]))
    children += extra or []
    return node(name, rect(pos, size, amin), [image(sprite, WHITE, sliced), {"type": "Button", "targetGraphic": ""}], children)


def box(name, pos, size, children, title=None, amin=(0.5, 0.5), active=False, backdrop="#000000A0"):
    """A modal card over a dimmed screen: the node itself is the backdrop."""
    inner = []
    if title:
        inner.append(deco("Image_TitleBar", (0, size[1] / 2 - 56), (size[0] - 80, 84), "window_titlebar", sliced=True))
        inner.append(title)
    card = node("Image_Card", rect(pos, size, amin), [image("window_frame", WHITE, True)], inner + children)
    return node(name, stretch(), [image(None, backdrop)], [card], active=active)


def canvas_root(name, panel):
    return {"name": name,
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
                           {"type": "CanvasScaler", "referenceResolution": [750, 1334], "screenMatchMode": "Expand"}],
            "rect": {"pivot": [0.5, 0.5]}, "children": [panel]}


# ---- tutorialUI -------------------------------------------------------------------------------

def episode():
    # Line centres of the two texts (rows of 45 at size 30): three about y 300, four about y -60. The masks
    # (the episode's own colour) start at a common x and slide right off their lines.
    masks = []
    ys = [345, 300, 255, 7.5, -37.5, -82.5, -127.5]
    for i, y in enumerate(ys, start=1):
        masks.append(deco("Image_TextFade%d" % i, (0, y), (760, 46), None, color="#FFF8ECFF"))
    return node("Image_TutorialEpisode", stretch(), [image(None, "#FFF8ECFF")], [
        deco("Image_EpisodeHam", (0, 500), (160, 160), "item_hamster_golden"),
        node("Text_Episode1", rect((0, 300), (680, 150)), [text_comp("", 30)]),
        node("Text_Episode2", rect((0, -60), (680, 200)), [text_comp("", 30)]),
    ] + masks, active=False)


def staff_window_tap():
    return node("Image_TutorialWindowTap", rect((0, 300), (700, 280), (0.5, 0)), [image(None, "#00000000", raycast=False)], [
        deco("Image_Staff", (-230, 250), (210, 280), "tutorial_staff"),
        node("Image_Box", rect((0, 0), (700, 260)), [image("balloon_guide", WHITE, True, raycast=False)], [
            node("Text_TutorialWindow", rect((0, 10), (620, 200)), [text_comp("", 32, "MiddleLeft")]),
            deco("Image_TapMark", (300, -96), (40, 46), "tutorial_marker"),
        ]),
    ], active=False)


def staff_window_button():
    return node("Image_TutorialWindowButton", rect((0, 390), (720, 270), (0.5, 0)), [image(None, "#00000000", raycast=False)], [
        node("Image_Box", rect((0, 0), (720, 270)), [image("balloon_guide", WHITE, True, raycast=False)], [
            deco("Image_Staff", (-282, 26), (140, 186), "tutorial_staff"),
            node("Text_TutorialWindow", rect((68, 36), (540, 170)), [text_comp("", 30, "MiddleLeft")]),
            button("Button_TutorialTextBack", (-110, -84), (96, 96), "btn_back", sliced=False),
            button("Button_TutorialTextNext", (240, -84), (200, 80), "btn_positive", "Text_TutorialTextNext", "▶", 36),
        ]),
    ], active=False)


def language_panel():
    buttons = []
    for i, (name, caption) in enumerate([("Button_Japanese", "日本語"), ("Button_English", "English"),
                                         ("Button_Chinese1", "简体中文"), ("Button_Chinese2", "繁體中文"),
                                         ("Button_Korean", "한국어")]):
        buttons.append(button(name, (0, 190 - i * 104), (400, 90), "btn_neutral", "Text_" + name[7:], caption, 34, INK))
    return box("Image_LanguageBG", (0, 0), (560, 720), buttons, text("Text_LanguageTitle", (0, 304), (460, 84), "Language", 36, color=TITLE_INK))


def agree_panel():
    return box("Image_AgreeBG", (0, 0), (660, 620), [
        text("Text_AgreeInfo", (0, 140), (580, 220), "", 30),
        button("Button_AgreeShow", (0, -40), (360, 84), "btn_neutral", "Text_AgreeShow", "", 32, INK),
        button("Button_AgreeNO", (-150, -214), (260, 90), "btn_negative", "Text_AgreeNO", "", 32),
        button("Button_AgreeYES", (150, -214), (260, 90), "btn_positive", "Text_AgreeYES", "", 32),
    ], backdrop="#00000060")


def start_panel():
    return box("Image_StartSelectBG", (0, 0), (600, 420), [
        deco("Image_StartHam", (0, 40), (180, 180), "item_hamster_golden"),
        deco("Image_StartDjan", (0, 40), (180, 180), "item_djan_normal", active=False),
    ], backdrop="#00000060")


def type_select_panel():
    icons = []
    for i in range(4):
        x = -150 if i % 2 == 0 else 150
        y = 170 if i < 2 else -90
        icons.append(button("Button_HamTypeIcon%d" % (i + 1), (x, y), (260, 240), "list_row", extra=[
            deco("Image_HamTypeIcon%02d" % (i + 1), (0, 30), (150, 150), "item_hamster_golden"),
            text("Text_HamType%d" % (i + 1), (0, -84), (240, 56), "", 28),
        ]))
    return box("Image_TypeSelectBG", (0, 40), (680, 900), icons + [
        button("Button_ChangeHam", (0, -320), (540, 96), "select_djang", sliced=False, extra=[
            text("Text_ChangeHam", (60, 4), (400, 70), "", 28, color=WHITE)]),
    ], text("Text_TypeSelectInfo", (0, 394), (580, 84), "", 26, color=TITLE_INK), backdrop="#00000000")


def type_decide_panel():
    return box("Image_TypeDecideBG", (0, 0), (640, 700), [
        text("Text_TypeDecideInfo", (0, 250), (580, 80), "", 32),
        deco("Image_TypeDecideIcon", (0, 70), (240, 240), "item_hamster_golden"),
        text("Text_HamType", (0, -100), (580, 64), "", 36, color=POSITIVE, bold=True),
        button("Button_TypeDecideNO", (-150, -250), (260, 90), "btn_negative", "Text_TypeDecideNO", "", 30),
        button("Button_TypeDecideOK", (150, -250), (260, 90), "btn_positive", "Text_TypeDecideOK", "OK", 36),
    ])


def gender_select_panel():
    return box("Image_GenderSelectBG", (0, 40), (640, 640), [
        text("Text_GenderSelectInfo", (0, 200), (580, 100), "", 32),
        button("Button_GenderMale", (-140, -20), (200, 200), "tutorial_btn_male", sliced=False),
        button("Button_GenderFemale", (140, -20), (200, 200), "tutorial_btn_female", sliced=False),
        text("Text_GenderSelectWarning", (0, -220), (580, 90), "", 24, color=WARNING),
    ], backdrop="#00000000")


def gender_decide_panel():
    return box("Image_GenderDecideBG", (0, 0), (640, 640), [
        text("Text_GenderDecideInfo", (0, 220), (580, 100), "", 32),
        deco("Image_Gender", (0, 30), (200, 200), "tutorial_btn_male"),
        button("Button_GenderDecideNO", (-150, -220), (260, 90), "btn_negative", "Text_TypeDecideNO", "", 30),
        button("Button_GenderDecideOK", (150, -220), (260, 90), "btn_positive", "Text_GenderDecideOK", "OK", 36),
    ])


def naming_panel():
    field = node("InputField_Naming", rect((0, 40), (480, 84)), [
        image("text_field", WHITE, True),
        # One line of at most 10 characters as the screen counts them (PP::kNameMaxLength); the
        # screen cuts a longer text and drops control characters.
        {"type": "InputField", "textComponent": "Text_Name", "placeholder": "Text_InputName", "characterLimit": 10,
         "contentType": "Standard", "lineType": "SingleLine"}], [
        node("Text_Name", rect((0, 0), (-36, 0), (0, 0), (1, 1)), [text_comp("", 34, "MiddleCenter")]),
        node("Text_InputName", rect((0, 0), (-36, 0), (0, 0), (1, 1)), [text_comp("", 30, "MiddleCenter", NOTE)]),
    ])
    return box("Image_NamingBG", (0, 120), (640, 560), [
        text("Text_NamingInfo", (0, 170), (580, 100), "", 32),
        field,
        text("Text_NamingWarning", (0, -60), (580, 70), "", 24, color=WARNING),
        button("Button_NamingOK", (0, -190), (280, 90), "btn_positive", "Text_NamingOK", "OK", 36),
    ], backdrop="#00000000")


def menu_panel():
    topics = ["View", "Training", "Camera", "Shop", "Focus", "Friendship", "Eat", "AR", "Album", "Option"]
    buttons = []
    for i, t in enumerate(topics):
        x = -150 if i % 2 == 0 else 150
        y = 280 - (i // 2) * 112
        caption = "AR" if t == "AR" else ""
        buttons.append(button("Button_%sTutorial" % t, (x, y), (280, 92), "btn_neutral", "Text_%sTutorial" % t, caption, 28, INK))
    buttons.append(button("Button_ButtonTutorialEnd", (0, -330), (300, 90), "btn_negative", "Text_ButtonTutorialEnd", "", 32))
    return box("Image_ButtonTutorialWindowBG", (0, 0), (680, 900), buttons,
               text("Text_ButtonTutorialInfo", (0, 394), (600, 84), "", 34, color=TITLE_INK))


# Guide markers: type, anchor, position, rotation (the arrow points down at 0).
BOTTOM_MARKERS = [("Eat", -308), ("Touch", -220), ("Shop", -132), ("Camera", -44), ("Focus", 44), ("Special", 132),
                  ("Switch", 220), ("Option", 308)]
TOP_MARKERS = [("Day", (-240, -236)), ("Level", (-40, -236)), ("Gauge", (150, -272)), ("Mission", (-290, -386)),
               ("Mail", (290, -386))]


def markers():
    children = []
    for t, x in BOTTOM_MARKERS:
        children.append(deco("Image_TutorialMaker" + t, (x, 196), (56, 64), "tutorial_marker", amin=(0.5, 0), active=False))
    children.append(deco("Image_TutorialMakerZoomIn", (-146, 410), (56, 64), "tutorial_marker", amin=(1, 0), rotation=90, active=False))
    children.append(deco("Image_TutorialMakerZoomOut", (-146, 300), (56, 64), "tutorial_marker", amin=(1, 0), rotation=90, active=False))
    top = []
    for t, pos in TOP_MARKERS:
        top.append(deco("Image_TutorialMaker" + t, pos, (56, 64), "tutorial_marker", amin=(0.5, 1), rotation=180, active=False))
    children.append(node("ImageTutorialMakerTop", stretch(), [], top))
    return node(KIND_MARKER_PARENT, stretch(), [], children, active=False)


KIND_MARKER_PARENT = "Image_TutorialMaker"
MARKER_TYPES = [t for t, _ in BOTTOM_MARKERS] + ["ZoomIn", "ZoomOut"] + [t for t, _ in TOP_MARKERS]


def guide_root():
    # The help panel's copy is made beside the placeholder, under this holder, so it lies below
    # the staff window and the markers.
    return node("GuidWindowRoot", stretch(), [], [
        node("Image_GuidWindow", rect((0, 150), (580, 460)), [image("window_frame", "#FFFFFF80", True, raycast=False)], active=False),
    ])


def tutorial_ui():
    panel = node("Panel", stretch(), [], [
        node("Image_WhiteBG", stretch(), [image(None, "#FFFFFFFF")], active=False),
        node("Image_TransBG", stretch(), [image(None, "#00000030")], active=False),
        node("Image_TutorialBG", stretch(), [image("tutorial_bg", WHITE)], active=False),
        node("Image_ExplanationBG", stretch(), [image(None, "#000000A0")], active=False),
        episode(),
        start_panel(),
        type_select_panel(),
        type_decide_panel(),
        gender_select_panel(),
        gender_decide_panel(),
        naming_panel(),
        agree_panel(),
        language_panel(),
        menu_panel(),
        guide_root(),
        staff_window_tap(),
        staff_window_button(),
        markers(),
    ])
    return canvas_root("tutorialUI", panel)


# ---- HelpUI -----------------------------------------------------------------------------------

def help_panel(name, children, title=True):
    inner = []
    if title:
        inner.append(deco("Image_TitleBar", (0, 176), (500, 76), "window_titlebar", sliced=True))
        inner.append(text("Text_MessageWindowTitle", (0, 176), (480, 76), "", 34, color=TITLE_INK))
    return node(name, rect((0, 0), (580, 460)), [image("window_frame", WHITE, True, raycast=False)], inner + children, active=False)


def label(name, pos, size=(240, 48), font=26, color=INK, align="MiddleCenter"):
    return text(name, pos, size, "", font, align, color)


def icon(name, pos, sprite, size=(96, 96), rotation=None):
    return deco(name, pos, size, sprite, rotation=rotation)


def help_ui():
    panels = [
        help_panel("Panel_01_Album", [
            icon("Image_Shot", (-180, 60), "home_btn_camera"), label("Text_MessageWindowTakeAPhoto", (-180, -10), (170, 44), 24),
            icon("Image_Stop", (0, 60), "btn_close", (80, 80)), label("Text_MessageWindowStop", (0, -10), (170, 44), 24),
            icon("Image_Change", (180, 60), "special_btn_camera"), label("Text_MessageWindowChangeCamera", (180, -10), (170, 44), 24),
            label("Text_MessageWindowWarning", (0, -130), (520, 120), 24, WARNING)]),
        help_panel("Panel_02_SNS", [icon("Image_Share", (0, 20), "icon_ss", (140, 140)),
                                    icon("Image_Album", (150, 20), "special_btn_album")]),
        help_panel("Panel_03_FreeCamera", [
            icon("Image_ZoomIn", (-120, 40), "home_btn_zoomin"), label("Text_MessageWindowZoomIn", (-120, -40)),
            icon("Image_ZoomOut", (120, 40), "home_btn_zoomout"), label("Text_MessageWindowZoomOut", (120, -40)),
            icon("Image_Camera", (0, -130), "home_btn_camera", (80, 80))]),
        help_panel("Panel_04_NestleCamera", [icon("Image_Nest", (0, 0), "item_cage_sub", (180, 180))]),
        help_panel("Panel_05_HamsterCamera", [icon("Image_Ham", (-80, 0), "item_hamster_golden", (170, 170)),
                                              icon("Image_Camera", (110, -40), "special_btn_camera")]),
        help_panel("Panel_06_FoodShop", [
            icon("Image_Food", (-210, 70), "icon_food", (64, 64)), label("Text_MessageWindowNameFood1", (-210, 20), (120, 40), 22),
            label("Text_MessageWindowFood1", (-210, -50), (130, 90), 20),
            icon("Image_Water", (-70, 70), "icon_water", (64, 64)), label("Text_MessageWindowNameFood2", (-70, 20), (120, 40), 22),
            label("Text_MessageWindowFood2", (-70, -50), (130, 90), 20),
            icon("Image_Snack", (70, 70), "icon_oyatsu", (64, 64)), label("Text_MessageWindowNameFood3", (70, 20), (120, 40), 22),
            label("Text_MessageWindowFood3", (70, -50), (130, 90), 20),
            icon("Image_Medicine", (210, 70), "icon_medicine", (64, 64)), label("Text_MessageWindowNameFood4", (210, 20), (120, 40), 22),
            label("Text_MessageWindowFood4", (210, -50), (130, 90), 20)]),
        help_panel("Panel_07_FoodShop2", [
            icon("Image_Coin", (-130, 50), "icon_coin", (80, 80)), label("Text_MessageWindowFood1", (-130, -40), (240, 90), 24),
            icon("Image_Buy", (130, 50), "homeshop_btn_buy", (160, 64)), label("Text_MessageWindowFood2", (130, -40), (240, 90), 24)]),
        help_panel("Panel_08_FoodAndWater", [
            icon("Image_Food", (-130, 60), "icon_hunger", (110, 110)), label("Text_MessageWindowFood", (-130, -70), (240, 110), 24),
            icon("Image_Water", (130, 60), "icon_thirst", (110, 110)), label("Text_MessageWindowWater", (130, -70), (240, 110), 24)],
            title=False),
        help_panel("Panel_09_VirusAndFinger", [
            icon("Image_Sick", (-120, 20), "home_healthicon_sick", (150, 150)),
            icon("Image_Medicine", (120, 20), "icon_medicine", (150, 150))], title=False),
        help_panel("Panel_10_HowToGive", [
            icon("Image_Food", (-150, 20), "icon_food", (120, 120)),
            icon("Image_Arrow", (0, 20), "tutorial_marker", (56, 64), rotation=90),
            icon("Image_Ham", (150, 20), "item_hamster_golden", (150, 150))], title=False),
        help_panel("Panel_11_Option", [
            icon("Image_Ham", (-130, -10), "help_option_jp", (240, 160)),
            label("Text_MessageWindowSound", (130, 80), (240, 44), 24), label("Text_MessageWindowQuality", (130, 20), (240, 44), 24),
            label("Text_MessageWindowFood1", (80, -60), (120, 44), 24, POSITIVE),
            label("Text_MessageWindowFood2", (200, -60), (120, 44), 24, NOTE)]),
        help_panel("Panel_12_PetHome", [icon("Image_Shop", (0, 0), "home_btn_shop", (160, 160))]),
        help_panel("Panel_13_PetHome2", [
            label("Text_MessageWindowShop1", (-180, 80), (170, 70), 22), label("Text_MessageWindowNameShop1", (-180, 10), (150, 44), 22, POSITIVE),
            label("Text_MessageWindowShop2", (0, 80), (170, 70), 22), label("Text_MessageWindowNameShop2", (0, 10), (150, 44), 22, POSITIVE),
            label("Text_MessageWindowShop3", (180, 80), (170, 70), 22), label("Text_MessageWindowNameShop3", (180, 10), (150, 44), 22, POSITIVE),
            icon("Image_Use", (0, -110), "homeshop_btn_use", (180, 70))]),
        help_panel("Panel_14_Contact", [icon("Image_Touch", (-150, 0), "icon_fureai", (110, 110)),
                                        label("Text_MessageWindow", (70, 0), (330, 220), 24)]),
        help_panel("Panel_15_Contact2", [icon("Image_Heart", (-150, 0), "icon_heart", (110, 110)),
                                         label("Text_MessageWindow", (70, 0), (330, 220), 24)]),
        help_panel("Panel_16_Status", [
            icon("Image_Good", (-180, 60), "home_healthicon_good", (110, 110)), label("Text_MessageGood", (-180, -60), (170, 90), 24),
            icon("Image_Bad", (0, 60), "home_healthicon_bad", (110, 110)), label("Text_MessageBad", (0, -60), (170, 90), 24),
            icon("Image_Illness", (180, 60), "home_healthicon_sick", (110, 110)), label("Text_MessageIllness", (180, -60), (170, 90), 24)],
            title=False),
        help_panel("Panel_17_LevelAndCoin", [
            icon("Image_Level", (-130, 60), "home_heart_group_05", (110, 110)), label("Text_MessageWindowLevel", (-130, -70), (240, 110), 24),
            icon("Image_Coin", (130, 60), "icon_coin", (110, 110)), label("Text_MessageWindowCoin", (130, -70), (240, 110), 24)],
            title=False),
    ]
    panel = node("Panel", stretch(), [image(None, "#000000A0")], panels + [
        button("Button_HelpExit", (0, -300), (96, 96), "btn_close", sliced=False)])
    return canvas_root("HelpUI", panel)


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=2)
        f.write("\n")


if __name__ == "__main__":
    ui = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "UI")
    write(os.path.join(ui, "tutorialUI.json"), tutorial_ui())
    write(os.path.join(ui, "HelpUI.json"), help_ui())
