[vert]
only vertex
