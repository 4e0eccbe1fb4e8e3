[vert]
v
[frag]
f}