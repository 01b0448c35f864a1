# The hamsters' fur set: lit coat; the fur strands ride along for renderers that use them.
program = diffuse
property = _Color color 1 1 1 1
property = _MainTex texture white
property = _FurTex texture gray
