#!/usr/bin/env python3
"""Writes resources/UI/Svg/album_events.svg: the album's event thumbnails and the report's icons.

One 160 x 120 cell per thumbnail, six to a row, in the order of SPRITES (sprites.json names them
in the same order); then a row of 64 x 64 icons. Each thumbnail is a small scene of the event:
the cage floor, the hamster (a golden one, a grey djungarian, a little one for the child's
events, two for the family's) and the prop that tells the event apart. Run from the repository root.
"""

W, H = 160, 120
COLS = 6
ICON = 64

GOLD = ("#E0A25A", "#FFF1D6")      # body, belly
DJAN = ("#9AA0A8", "#F4F1EC")
INK = "#4A3222"


def hamster(cx, cy, s=1.0, coat=GOLD, stretch=1.0, eyes_closed=False):
    body, belly = coat
    rx, ry = 30 * s * stretch, 24 * s / stretch
    ear = 8 * s
    out = [
        f'<ellipse cx="{cx}" cy="{cy + 4 * s:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{body}"/>',
        f'<ellipse cx="{cx}" cy="{cy + 10 * s:.1f}" rx="{rx * 0.6:.1f}" ry="{ry * 0.55:.1f}" fill="{belly}"/>',
        f'<circle cx="{cx - 16 * s * stretch:.1f}" cy="{cy - ry + 4 * s:.1f}" r="{ear:.1f}" fill="{body}"/>',
        f'<circle cx="{cx + 16 * s * stretch:.1f}" cy="{cy - ry + 4 * s:.1f}" r="{ear:.1f}" fill="{body}"/>',
        f'<circle cx="{cx - 16 * s * stretch:.1f}" cy="{cy - ry + 4 * s:.1f}" r="{ear * 0.5:.1f}" fill="#F3A7B5"/>',
        f'<circle cx="{cx + 16 * s * stretch:.1f}" cy="{cy - ry + 4 * s:.1f}" r="{ear * 0.5:.1f}" fill="#F3A7B5"/>',
    ]
    ey = cy - 4 * s
    if eyes_closed:
        for dx in (-9, 9):
            out.append(f'<path d="M{cx + dx * s - 4 * s:.1f} {ey:.1f} q{4 * s:.1f} {3 * s:.1f} {8 * s:.1f} 0" '
                       f'stroke="{INK}" stroke-width="{2 * s:.1f}" fill="none"/>')
    else:
        for dx in (-9, 9):
            out.append(f'<circle cx="{cx + dx * s:.1f}" cy="{ey:.1f}" r="{3 * s:.1f}" fill="{INK}"/>')
    out.append(f'<circle cx="{cx}" cy="{ey + 6 * s:.1f}" r="{2 * s:.1f}" fill="#D9707F"/>')
    if coat is DJAN:  # the djungarian's back stripe
        out.append(f'<path d="M{cx} {cy - ry + 2:.1f} V{cy + 2:.1f}" stroke="#5F6B7A" stroke-width="{3 * s:.1f}"/>')
    return "".join(out)


def floor(sky="#FFF8EC", ground="#E9C98F"):
    return (f'<rect width="{W}" height="{H}" rx="10" fill="{sky}"/>'
            f'<rect y="{H - 34}" width="{W}" height="34" fill="{ground}"/>'
            # Inside the cell, so the stroke does not run into the sprite below.
            f'<rect x="2" y="2" width="{W - 4}" height="{H - 4}" rx="9" fill="none" stroke="#C98E4A" stroke-width="4"/>')


def drops():
    return "".join(f'<path d="M{x} {y} q5 8 0 12 q-5 -4 0 -12 Z" fill="#2F6FA8"/>' for x, y in ((42, 26), (118, 30), (108, 16)))


def wheel(cx=112, cy=62, r=36):
    spokes = "".join(f'<path d="M{cx} {cy} l{dx} {dy}" stroke="#5F6B7A" stroke-width="3"/>'
                     for dx, dy in ((r, 0), (-r, 0), (0, r), (0, -r)))
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#5F6B7A" stroke-width="5"/>{spokes}'


def seed(x=112, y=78):
    return (f'<ellipse cx="{x}" cy="{y}" rx="9" ry="15" fill="#4A3222" transform="rotate(30 {x} {y})"/>'
            f'<path d="M{x - 3} {y - 8} L{x + 4} {y + 8}" stroke="#FFFFFF" stroke-width="2" transform="rotate(30 {x} {y})"/>')


def sunflower(x=126, y=34):
    petals = "".join(f'<ellipse cx="{x}" cy="{y - 14}" rx="5" ry="10" fill="#F6C431" transform="rotate({a} {x} {y})"/>'
                     for a in range(0, 360, 45))
    return petals + f'<circle cx="{x}" cy="{y}" r="9" fill="#7A4A22"/>'


def hat(cx=80, cy=36):
    return (f'<ellipse cx="{cx}" cy="{cy + 10}" rx="26" ry="6" fill="#B4501F"/>'
            f'<rect x="{cx - 15}" y="{cy - 12}" width="30" height="22" rx="4" fill="#B4501F"/>'
            f'<rect x="{cx - 15}" y="{cy + 2}" width="30" height="5" fill="#F6C431"/>')


def zz(x=112, y=30):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-weight="bold" font-size="22" fill="#2F6FA8">Z</text>'
            f'<text x="{x + 18}" y="{y - 12}" font-family="sans-serif" font-weight="bold" font-size="15" fill="#2F6FA8">z</text>')


def notes():
    return ('<path d="M30 40 v-20 l14 -4 v20" stroke="#C2185B" stroke-width="3" fill="none"/>'
            '<circle cx="27" cy="41" r="5" fill="#C2185B"/><circle cx="41" cy="37" r="5" fill="#C2185B"/>'
            '<path d="M126 30 v-18" stroke="#C2185B" stroke-width="3"/><circle cx="123" cy="31" r="5" fill="#C2185B"/>')


def mound():
    return ('<path d="M90 96 q22 -34 50 0 Z" fill="#A9743F"/>'
            '<circle cx="100" cy="70" r="4" fill="#A9743F"/><circle cx="132" cy="64" r="3" fill="#A9743F"/>')


def ball(x=118, y=84, r=13):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#F07C9B"/>'
            f'<path d="M{x - r} {y} h{2 * r}" stroke="#FFFFFF" stroke-width="3"/>')


def bubble(text):
    return ('<rect x="96" y="10" width="56" height="30" rx="10" fill="#FFFFFF" stroke="#C98E4A" stroke-width="2"/>'
            f'<text x="124" y="31" font-family="sans-serif" font-weight="bold" font-size="16" fill="{INK}" '
            f'text-anchor="middle">{text}</text>')


def bottle():
    return ('<rect x="124" y="14" width="18" height="44" rx="5" fill="#9ED0F0" stroke="#2F6FA8" stroke-width="2"/>'
            '<path d="M133 58 v14" stroke="#5F6B7A" stroke-width="4"/>'
            '<path d="M133 76 q3 5 0 8 q-3 -3 0 -8 Z" fill="#2F6FA8"/>')


def footprints():
    return "".join(f'<ellipse cx="{x}" cy="{y}" rx="4" ry="3" fill="#A9743F"/>' for x, y in ((20, 104), (34, 98), (48, 104)))


def scene(*parts, sky="#FFF8EC", ground="#E9C98F"):
    return floor(sky, ground) + "".join(parts)


def parent(coat):
    """The parent events, drawn with the coat of the animal raised."""
    return {
        "e_wash_01": scene(hamster(72, 64, coat=coat), drops(), sky="#E8F4FF"),
        "e_stretch_01": scene(hamster(76, 66, 1.0, coat, stretch=1.35),
                              '<path d="M20 40 l-8 -6 M20 40 l-8 6 M140 40 l8 -6 M140 40 l8 6" stroke="#B4501F" stroke-width="3"/>'),
        "e_dig_01": scene(hamster(58, 66, coat=coat), mound()),
        "e_spin_01": scene(wheel(), hamster(112, 66, 0.7, coat), hamster(38, 72, 0.8, coat)),
        "e_sunflower_01": scene(hamster(66, 66, coat=coat), seed(), sunflower()),
        "e_golden_01": scene(hamster(64, 66, coat=GOLD), bubble("Hi!"), sky="#FFF1D6"),
        "e_jungarian_01": scene(hamster(64, 66, coat=DJAN), bubble("Hi!"), sky="#EEF1F5"),
        "e_hat_01": scene(hamster(80, 70, coat=coat), hat(80, 34)),
        "e_sleep_01": scene(hamster(70, 70, coat=coat, eyes_closed=True), zz(), sky="#DDE3F5"),
        "e_dance_01": scene(hamster(80, 64, coat=coat), notes(), sky="#FDE7EE"),
    }


def child():
    return {
        "c_walk_01-c": scene(hamster(96, 76, 0.65), footprints()),
        "c_sleep_01-c": scene(hamster(80, 78, 0.65, eyes_closed=True), zz(104, 40), sky="#DDE3F5"),
        "c_ball_01-c": scene(hamster(64, 76, 0.65), ball()),
        "c_spin_01-c": scene(wheel(100, 66, 32), hamster(100, 74, 0.55)),
    }


def family():
    return {
        "f_play_01": scene(hamster(54, 64), hamster(112, 76, 0.6), ball(140, 96, 9)),
        "f_water_01": scene(hamster(52, 66), hamster(100, 78, 0.6), bottle(), sky="#E8F4FF"),
        "f_sleep_01": scene(hamster(62, 68, eyes_closed=True), hamster(104, 78, 0.6, eyes_closed=True), zz(120, 28),
                            sky="#DDE3F5"),
    }


def fallback():
    return scene('<text x="80" y="74" font-family="sans-serif" font-weight="bold" font-size="44" fill="#C98E4A" '
                 'text-anchor="middle">?</text>', hamster(32, 84, 0.45))


def thumbnails():
    out = [(f"event_{k}", v) for k, v in parent(GOLD).items()]
    out += [(f"event_{k}", v) for k, v in child().items()]
    out += [(f"event_{k}", v) for k, v in family().items()]
    out.append(("event_", fallback()))
    djan = parent(DJAN)
    out += [(f"event_djan_{k}", djan[k]) for k in ("e_wash_01", "e_stretch_01")]
    return out


def icons():
    """64 x 64 icons: the report's unknown health, its up arrow, the album's interactive and lock marks."""
    return [
        ("home_healthicon_none",
         '<circle cx="32" cy="32" r="26" fill="#DDD8D0"/><path d="M20 32 h24" stroke="#5E5A55" stroke-width="6" stroke-linecap="round"/>'),
        ("report_uparrow", '<path d="M32 6 L56 34 H42 V58 H22 V34 H8 Z" fill="#2E7D4F"/>'),
        ("album_icon_si",
         '<rect x="4" y="14" width="56" height="36" rx="8" fill="#2F6FA8"/><circle cx="32" cy="32" r="10" fill="#FFFFFF"/>'
         '<circle cx="32" cy="32" r="5" fill="#2F6FA8"/><rect x="40" y="8" width="12" height="8" rx="2" fill="#2F6FA8"/>'),
        ("album_icon_lock",
         '<path d="M21 31 V21 Q21 9 32 9 Q43 9 43 21 V31" stroke="#5F6B7A" stroke-width="6" fill="none"/>'
         '<rect x="12" y="30" width="40" height="28" rx="6" fill="#5F6B7A"/><circle cx="32" cy="42" r="4" fill="#FFFFFF"/>'),
    ]


def main():
    thumbs = thumbnails()
    rows = (len(thumbs) + COLS - 1) // COLS
    icon_y = rows * H
    width, height = COLS * W, icon_y + ICON
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
             "  <!-- Written by tools/ui/make_album_sprites.py: album thumbnails, then the report's and album's icons. -->"]
    for i, (name, body) in enumerate(thumbs):
        x, y = (i % COLS) * W, (i // COLS) * H
        parts.append(f'  <!-- {name} --><g transform="translate({x},{y})">{body}</g>')
    for i, (name, body) in enumerate(icons()):
        parts.append(f'  <!-- {name} --><g transform="translate({i * ICON},{icon_y})">{body}</g>')
    parts.append("</svg>")
    with open("resources/UI/Svg/album_events.svg", "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")
    # The sprites.json entry, for checking by eye against the file.
    entries = [f'{{"name": "{n}", "rect": [{(i % COLS) * W}, {(i // COLS) * H}, {W}, {H}]}}' for i, (n, _) in enumerate(thumbs)]
    entries += [f'{{"name": "{n}", "rect": [{i * ICON}, {icon_y}, {ICON}, {ICON}]}}' for i, (n, _) in enumerate(icons())]
    print(",\n".join("      " + e for e in entries))


if __name__ == "__main__":
    main()
