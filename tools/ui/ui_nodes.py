"""The node and rectangle forms the UI template generators share (run them from the repository root)."""


def rect(amin, amax, size, pos, pivot=None):
    r = {"anchorMin": amin, "anchorMax": amax, "sizeDelta": size, "anchoredPosition": pos}
    if pivot:
        r["pivot"] = pivot
    return r


def full(inset=(0, 0), pos=(0, 0)):
    return rect([0, 0], [1, 1], list(inset), list(pos))


def center(w, h, x=0, y=0):
    return rect([0.5, 0.5], [0.5, 0.5], [w, h], [x, y])


def node(name, r, comps=None, children=None, active=None):
    n = {"name": name, "rect": r}
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    if active is not None:
        n["active"] = active
    return n
