#pragma once
// The lighting the shaders must produce, worked out on the CPU: the cube's faces and transforms,
// which surface point a pixel shows, and the lighting equation of OpenGL for one light and the
// front material, evaluated at that point.

#include "scene/demo_state.h"

#include <array>

struct Vec3d {
    double x, y, z;
};

using Rgb = std::array<double, 3>;
using Rgba = std::array<float, 4>;

// The cube's turn, as the frame applies it: pitch about X after heading about Y, in degrees.
struct ModelTurn {
    float pitch = 0.0f;
    float heading = 0.0f;
};

// Light and light-model values; the defaults are those OpenGL starts with, which the program
// never changes.
struct LightColours {
    Rgba ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    Rgba diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    Rgba specular = {1.0f, 1.0f, 1.0f, 1.0f};
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    Rgba modelAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
};

// The cube's material.
constexpr Rgba MATERIAL_AMBIENT = {0.19225f, 0.19225f, 0.19225f, 1.0f};
constexpr Rgba MATERIAL_DIFFUSE = {0.50754f, 0.50754f, 0.50754f, 1.0f};
constexpr Rgba MATERIAL_SPECULAR = {0.508273f, 0.508273f, 0.508273f, 1.0f};
constexpr Rgba MATERIAL_EMISSION = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float MATERIAL_SHININESS = 51.2f;

// The spot cone: cosines of 10 and 15 degrees.
extern const float COS_INNER_CONE;
extern const float COS_OUTER_CONE;

// The camera of the start view: eye at (0, 0, 4) looking at the origin, 45 degrees vertical field
// of view.
constexpr double EYE_DISTANCE = 4.0;
constexpr double FIELD_OF_VIEW_DEGREES = 45.0;

// One face of the cube in model space: its centre, two half-edge vectors spanning it, its normal.
struct CubeFace {
    Vec3d centre, halfU, halfV, normal;
};
enum FaceIndex { FACE_PLUS_Z, FACE_MINUS_Z, FACE_PLUS_Y, FACE_MINUS_Y, FACE_PLUS_X, FACE_MINUS_X };
CubeFace cubeFace(int face);
// A point of the face: centre + u * halfU + v * halfV, with u and v in [-1, 1].
Vec3d pointOnFace(const CubeFace& face, double u, double v);

Vec3d eyePoint(const ModelTurn& turn, const Vec3d& modelPoint);
Vec3d eyeNormal(const ModelTurn& turn, const Vec3d& modelNormal);

// A pixel counted from the bottom-left corner, as OpenGL counts it.
struct Pixel {
    int x, y;
};
Pixel pixelShowing(const Vec3d& eyePoint, int width, int height);
// The eye-space point of the face that the centre of pixel shows.
Vec3d eyePointAtPixel(const Pixel& pixel, int width, int height, const ModelTurn& turn,
                      const CubeFace& face);

// The colour of the lit, untextured surface (a white texture changes nothing) at an eye-space
// point with the given eye-space normal, for the light as the frame sets it: the soft cone for the
// spot light, the same equation without a cone for the others. Each channel in [0, 1].
Rgb expectedColour(LightType type, const Vec3d& point, const Vec3d& normal,
                   const LightColours& light = {});
