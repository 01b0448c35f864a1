# One flat colour, no lighting: markers and debug shapes.
program = unlit_color
blend = opaque
queue = 2000
cull = back
zwrite = on
property = _Color color 1 1 1 1
