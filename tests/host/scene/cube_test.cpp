/*
 * Checks the fixed cube vertex array in two passes over its six faces, taking vertices face * 4 to
 * face * 4 + 3 as one face. The first test proves each face's shape, winding and texture corners
 * from its own normal, so it holds for any face order; the second pins that order and the array's
 * byte size. The small vector helpers feed the first test only.
 */
#include "scene/cube.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct V3 {
    float x, y, z;
};

V3 at(const float* p) {
    return {p[0], p[1], p[2]};
}
V3 minus(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(Cube, EveryFaceIsAnOutwardCounterClockwiseUnitSquare) {
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const CubeVertex* v = &cubeVertices[face * 4];
        const V3 normal = at(v[0].normal);
        for (int i = 0; i < 4; ++i) {
            const V3 n = at(v[i].normal);
            // Exact float comparison works here because the components compared are whole numbers,
            // which floats hold without rounding.
            EXPECT_EQ(n.x, normal.x);
            EXPECT_EQ(n.y, normal.y);
            EXPECT_EQ(n.z, normal.z);
            // Every corner lies on the face the normal points out of.
            EXPECT_EQ(dot(at(v[i].position), normal), 1.0f);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(std::fabs(v[i].position[axis]), 1.0f);
            }
        }
        EXPECT_EQ(dot(normal, normal), 1.0f);
        // Counter-clockwise seen from outside: each turn's cross product points along the normal.
        for (int i = 0; i < 4; ++i) {
            const V3 edge1 = minus(at(v[(i + 1) % 4].position), at(v[i].position));
            const V3 edge2 = minus(at(v[(i + 2) % 4].position), at(v[(i + 1) % 4].position));
            // Sides are 2 long, so a right-angle turn gives 2 * 2 = 4. On the front face, (2,0,0)
            // x (0,2,0) = (0,0,4), and its dot with (0,0,1) is 4. Clockwise order would give -4, a
            // repeated neighbouring corner 0.
            EXPECT_EQ(dot(cross(edge1, edge2), normal), 4.0f) << "corner " << i;
        }
        const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].texCoord[0], st[i][0]);
            EXPECT_EQ(v[i].texCoord[1], st[i][1]);
        }
    }
}

TEST(Cube, FacesComeInTheOrderOfTheBuffer) {
    const float normals[6][3] = {{0, 0, 1},  {0, 0, -1}, {0, 1, 0},
                                 {0, -1, 0}, {1, 0, 0},  {-1, 0, 0}};
    for (int face = 0; face < 6; ++face) {
        for (int axis = 0; axis < 3; ++axis) {
            // Reading the first vertex is enough, since the test above holds the other three to
            // the same normal.
            EXPECT_EQ(cubeVertices[face * 4].normal[axis], normals[face][axis]) << face;
        }
    }
    // 6 faces * 4 vertices * 32 bytes, the 32 being eight floats: three position, three normal,
    // two texture.
    EXPECT_EQ(sizeof cubeVertices, 768u);
    // The first vertex of the front face sits at its bottom-left corner.
    EXPECT_EQ(cubeVertices[0].position[0], -1.0f);
    EXPECT_EQ(cubeVertices[0].position[1], -1.0f);
}

} // namespace
