[vert]
v;
[frag]
f;
