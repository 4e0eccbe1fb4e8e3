#pragma once
// The cube: six separate quads from -1 to +1 on every axis, each face with its own vertices so
// that it carries its own normal. Every face runs counter-clockwise seen from outside (front faces
// under OpenGL's default winding) and is textured (0,0), (1,0), (1,1), (0,1) in that order.

struct CubeVertex {
    float position[3];
    float texCoord[2];
    float normal[3];
};

static_assert(sizeof(CubeVertex) == 32, "the vertex buffer layout is 32 bytes per vertex");

constexpr int CUBE_VERTEX_COUNT = 24;

// Byte offsets of the attributes within a CubeVertex, for the vertex array pointers.
constexpr int CUBE_POSITION_OFFSET = 0;
constexpr int CUBE_TEXCOORD_OFFSET = 12;
constexpr int CUBE_NORMAL_OFFSET = 20;

extern const CubeVertex cubeVertices[CUBE_VERTEX_COUNT];
