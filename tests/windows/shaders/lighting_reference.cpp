/*
 * Works out on the CPU which colour a lit cube pixel should have, so that pixels read back from a
 * drawing can be compared with it. A point picked on a face goes through eyePoint and pixelShowing
 * to become a whole pixel. Because that step rounds down, eyePointAtPixel goes back from the
 * pixel's centre to the exact surface point, and expectedColour lights that one. Points and
 * normals handed to expectedColour must already be in eye space, where the eye is the origin and
 * looks along -Z.
 */
#include "lighting_reference.h"

#include <algorithm>
#include <cmath>

// The inner cone has the larger cosine (about 0.985 against 0.966), so a larger value means nearer
// to the axis.
const float COS_INNER_CONE = static_cast<float>(std::cos(static_cast<double>(0.17453292f)));
const float COS_OUTER_CONE = static_cast<float>(std::cos(static_cast<double>(0.2617994f)));

namespace {

constexpr double PI = 3.14159265358979323846;

Vec3d operator+(const Vec3d& a, const Vec3d& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3d operator-(const Vec3d& a, const Vec3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3d operator*(double s, const Vec3d& a) {
    return {s * a.x, s * a.y, s * a.z};
}
double dot(const Vec3d& a, const Vec3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector must not be zero, as the length is divided by unchecked.
Vec3d normalised(const Vec3d& a) {
    return (1.0 / std::sqrt(dot(a, a))) * a;
}

// Rotation about Y by the heading, then about X by the pitch.
Vec3d turned(const ModelTurn& turn, const Vec3d& p) {
    const double h = turn.heading * PI / 180.0;
    const double q = turn.pitch * PI / 180.0;
    // A heading of 90 degrees takes (0, 0, 1) to (1, 0, 0), the same sense as glRotatef about +Y.
    const Vec3d y = {p.x * std::cos(h) + p.z * std::sin(h), p.y,
                     -p.x * std::sin(h) + p.z * std::cos(h)};
    return {y.x, y.y * std::cos(q) - y.z * std::sin(q), y.y * std::sin(q) + y.z * std::cos(q)};
}

double tanHalfFieldOfView() {
    // Dividing by 360 instead of 180 halves the angle while converting it: 45 degrees gives
    // tan(22.5 degrees), about 0.414.
    return std::tan(FIELD_OF_VIEW_DEGREES * PI / 360.0);
}

// The edges must differ. A value a quarter of the way between them gives 0.0625 * 2.5 = 0.156.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The light in eye space: the point lights sit at the eye; the directional light keeps shining
// along +Z, as the view only moves the eye along Z.
bool lightIsAtTheEye(LightType type) {
    return type != LightType::Directional;
}

} // namespace

// The index follows the order of FaceIndex and must be 0 to 5; it is not checked.
CubeFace cubeFace(int face) {
    // Corners 0, 1 and 3 of each face as the vertex buffer lists them.
    static const Vec3d corners[6][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}}, {{1, -1, -1}, {-1, -1, -1}, {1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}},  {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, 1}},  {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}},
    };
    static const Vec3d normals[6] = {{0, 0, 1},  {0, 0, -1}, {0, 1, 0},
                                     {0, -1, 0}, {1, 0, 0},  {-1, 0, 0}};
    const Vec3d* c = corners[face];
    // For the +Z face, corner 0 is (-1, -1, 1) and the half edges are (1, 0, 0) and (0, 1, 0),
    // which puts the centre at (0, 0, 1).
    const Vec3d halfU = 0.5 * (c[1] - c[0]);
    const Vec3d halfV = 0.5 * (c[2] - c[0]);
    return {c[0] + halfU + halfV, halfU, halfV, normals[face]};
}

Vec3d pointOnFace(const CubeFace& face, double u, double v) {
    return face.centre + u * face.halfU + v * face.halfV;
}

Vec3d eyePoint(const ModelTurn& turn, const Vec3d& modelPoint) {
    return turned(turn, modelPoint) - Vec3d{0, 0, EYE_DISTANCE};
}

// A direction has no position, so the eye distance is left out; a pure rotation also keeps the
// normal's length.
Vec3d eyeNormal(const ModelTurn& turn, const Vec3d& modelNormal) {
    return turned(turn, modelNormal);
}

// The point must lie in front of the eye, with negative z. (0, 0, -3) in a 256 x 256 view gives
// pixel (128, 128); a point on the right edge of the view gives x = 256, just outside.
Pixel pixelShowing(const Vec3d& p, int width, int height) {
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = p.x / -p.z / (aspect * tanHalfFieldOfView());
    const double ndcY = p.y / -p.z / tanHalfFieldOfView();
    return {static_cast<int>(std::floor((ndcX + 1.0) * 0.5 * width)),
            static_cast<int>(std::floor((ndcY + 1.0) * 0.5 * height))};
}

Vec3d eyePointAtPixel(const Pixel& pixel, int width, int height, const ModelTurn& turn,
                      const CubeFace& face) {
    const double aspect = static_cast<double>(width) / height;
    // The half moves to the pixel's centre: pixel 128 of 256 lies at 0.0039, not at 0.
    const double ndcX = 2.0 * (pixel.x + 0.5) / width - 1.0;
    const double ndcY = 2.0 * (pixel.y + 0.5) / height - 1.0;
    const Vec3d ray = {ndcX * aspect * tanHalfFieldOfView(), ndcY * tanHalfFieldOfView(), -1.0};
    const Vec3d planePoint = eyePoint(turn, face.centre);
    const Vec3d planeNormal = eyeNormal(turn, face.normal);
    // Stretches the ray until it meets the face's plane: for the unturned front face, -3 / -1 = 3
    // gives z = -3. The face must not be edge-on to the ray, and a hit beyond the face's edges is
    // still returned.
    return (dot(planePoint, planeNormal) / dot(ray, planeNormal)) * ray;
}

Rgb expectedColour(LightType type, const Vec3d& point, const Vec3d& normal,
                   const LightColours& light) {
    const Vec3d n = normalised(normal);
    Vec3d l = {0, 0, 1};
    double attenuation = 1.0;
    double spot = 1.0;
    if (lightIsAtTheEye(type)) {
        // The eye is the origin, so the way to the light is the negated point, which must not
        // itself be the origin.
        const Vec3d toLight = Vec3d{0, 0, 0} - point;
        const double d = std::sqrt(dot(toLight, toLight));
        l = (1.0 / d) * toLight;
        attenuation = 1.0 / (light.constantAttenuation + light.linearAttenuation * d +
                             light.quadraticAttenuation * d * d);
        // The dot product is the cosine of the angle off the axis. At 12 degrees it is 0.9781,
        // 0.647 of the way from the outer to the inner cosine, which smooths to about 0.71.
        if (type == LightType::Spot) {
            // The spot direction keeps its start value, (0, 0, -1) in eye space.
            spot = smoothstep(COS_OUTER_CONE, COS_INNER_CONE, dot(-1.0 * l, Vec3d{0, 0, -1}));
        }
    }
    // The viewer is at infinity along +Z.
    const Vec3d h = normalised(l + Vec3d{0, 0, 1});
    const double nDotL = std::max(dot(n, l), 0.0);
    // A surface turned away from the light gets no highlight, even where the half vector alone
    // would give one.
    const double specular =
        nDotL > 0.0 ? std::pow(std::max(dot(n, h), 0.0), MATERIAL_SHININESS) : 0.0;
    Rgb colour = {};
    for (int c = 0; c < 3; ++c) {
        const double lit = MATERIAL_AMBIENT[c] * light.ambient[c] +
                           nDotL * MATERIAL_DIFFUSE[c] * light.diffuse[c] +
                           specular * MATERIAL_SPECULAR[c] * light.specular[c];
        // Emission and scene ambient stay outside the attenuation and the cone, so a point outside
        // the spot still gets 0.19225 * 0.2 = 0.038 per channel with the default light.
        const double total = MATERIAL_EMISSION[c] + MATERIAL_AMBIENT[c] * light.modelAmbient[c] +
                             attenuation * spot * lit;
        colour[c] = std::clamp(total, 0.0, 1.0);
    }
    return colour;
}
