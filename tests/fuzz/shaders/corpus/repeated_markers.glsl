text before
[vert]a[vert]b[frag]c[frag]d
