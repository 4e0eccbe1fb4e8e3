[frag]
f
[vert]
v
