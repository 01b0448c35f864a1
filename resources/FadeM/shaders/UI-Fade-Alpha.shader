# Full-screen overlay: covers its quad with _Color as _Range falls from 1 (nothing) to 0 (all).
# The mask shapes the way there: coverage = saturate(1 - _Range * (2 - mask)), so a white mask
# gives a plain cross-fade and darker mask areas clear earlier.
program = fade_mask
blend = alpha
queue = 4000
cull = off
zwrite = off
property = _Color color 1 1 1 1
property = _Range float 1
property = _MaskTex texture white
