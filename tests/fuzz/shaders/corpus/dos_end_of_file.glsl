[vert]
void main() { gl_Position = ftransform(); }
[frag]
void main() { gl_FragColor = vec4(1.0); }
