// The three shipped programs against fixed-function lighting and against the lighting equation
// worked out on the CPU, from pixels read back after drawing the cube as the frame draws it.
#include "shaders/win32/shader_program.h"

#include "gl_test_context.h"
#include "lighting_reference.h"
#include "lit_cube_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int SIZE = 256;
// Per channel, out of 255: rounding to 8 bits and the driver's float arithmetic.
constexpr double TOLERANCE = 2.0;
constexpr double PI = 3.14159265358979323846;

std::string describe(const Pixel& pixel) {
    return "pixel (" + std::to_string(pixel.x) + ", " + std::to_string(pixel.y) + ")";
}

void expectColourNear(const Rgb& actual, const Rgb& expected, const std::string& what) {
    SCOPED_TRACE(what);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], TOLERANCE) << "channel " << c;
    }
}

Rgb scaled(const Rgb& colour) {
    return {colour[0] * 255.0, colour[1] * 255.0, colour[2] * 255.0};
}

class LightingShaders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ready());
        ASSERT_TRUE(scene.ready());
    }

    GLuint program(const char* fileName) {
        std::string log;
        const GLuint name =
            loadShaderProgram((std::string(VANTOREL_DATA_DIR) + "/" + fileName).c_str(), log);
        EXPECT_NE(name, 0u) << log;
        programs.push_back(name);
        return name;
    }

    void TearDown() override {
        for (GLuint name : programs) {
            glDeleteProgram(name);
        }
    }

    Pixel pixelOf(const ModelTurn& turn, const Vec3d& modelPoint) const {
        return pixelShowing(eyePoint(turn, modelPoint), SIZE, SIZE);
    }

    // The colour the CPU expects at the pixel, which shows the given face.
    Rgb expectedAt(LightType type, const Pixel& pixel, const ModelTurn& turn, int face,
                   const LightColours& light = {}) const {
        const CubeFace f = cubeFace(face);
        const Vec3d point = eyePointAtPixel(pixel, SIZE, SIZE, turn, f);
        return scaled(expectedColour(type, point, eyeNormal(turn, f.normal), light));
    }

    // The angle, in degrees, between the spot direction (0, 0, -1) and the light's way to what
    // the pixel shows on the front face.
    double spotAngleAt(const Pixel& pixel) const {
        const Vec3d p = eyePointAtPixel(pixel, SIZE, SIZE, {}, cubeFace(FACE_PLUS_Z));
        return std::acos(-p.z / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z)) * 180.0 / PI;
    }

    // The pixel showing the front face, seen from the start view, at the given angle from the
    // spot direction, in the direction (dx, dy) on the face.
    Pixel frontFacePixelAtAngle(double degrees, double dx = 1.0, double dy = 0.0) const {
        const double radius = (EYE_DISTANCE - 1.0) * std::tan(degrees * PI / 180.0);
        const double length = std::sqrt(dx * dx + dy * dy);
        return pixelOf({}, {radius * dx / length, radius * dy / length, 1.0});
    }

    GlTestContext context{SIZE, SIZE};
    LitCubeScene scene{context};
    std::vector<GLuint> programs;
};

// Turns of the cube, some with light colours of their own: the program reads the light from the
// built-in state, so fixed function and the program must agree whatever it holds.
struct DirectionalCase {
    const char* name;
    ModelTurn turn;
    LightColours light;
};

void PrintTo(const DirectionalCase& c, std::ostream* out) {
    *out << c.name;
}

LightColours colouredLight() {
    LightColours light;
    light.ambient = {0.3f, 0.1f, 0.0f, 1.0f};
    light.diffuse = {0.9f, 0.6f, 0.3f, 1.0f};
    light.specular = {0.2f, 0.5f, 1.0f, 1.0f};
    light.modelAmbient = {0.1f, 0.3f, 0.5f, 1.0f};
    return light;
}

class DirectionalLight : public LightingShaders,
                         public ::testing::WithParamInterface<DirectionalCase> {};

TEST_P(DirectionalLight, MatchesFixedFunctionAndTheEquationOnEveryVisibleFace) {
    const DirectionalCase& c = GetParam();
    const GLuint dirProgram = program("fragment_lighting_dir.glsl");
    ASSERT_NE(dirProgram, 0u);

    // Points of each visible face, kept away from its edges.
    std::vector<std::pair<Pixel, int>> samples;
    for (int face = 0; face < 6; ++face) {
        const CubeFace f = cubeFace(face);
        if (eyeNormal(c.turn, f.normal).z < 0.3) {
            continue;
        }
        for (const auto& uv : {std::pair{0.0, 0.0}, {-0.6, -0.6}, {0.6, 0.6}, {-0.6, 0.6}}) {
            samples.push_back({pixelOf(c.turn, pointOnFace(f, uv.first, uv.second)), face});
        }
    }
    ASSERT_GE(samples.size(), 4u);

    scene.render(LightType::Directional, 0, c.turn, c.light);
    std::vector<Rgb> fixedFunction;
    for (const auto& sample : samples) {
        fixedFunction.push_back(scene.colourAt(sample.first));
    }
    scene.render(LightType::Directional, dirProgram, c.turn, c.light);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Pixel pixel = samples[i].first;
        const Rgb shaded = scene.colourAt(pixel);
        expectColourNear(shaded, fixedFunction[i], "fixed function at " + describe(pixel));
        expectColourNear(
            shaded, expectedAt(LightType::Directional, pixel, c.turn, samples[i].second, c.light),
            "equation at " + describe(pixel));
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, DirectionalLight,
                         ::testing::Values(
                             // Three faces at different angles to the light, none saturated.
                             DirectionalCase{"ThreeFaces", {20.0f, 40.0f}, {}},
                             // The front face near the light's direction, with a visible highlight.
                             DirectionalCase{"Highlight", {0.0f, 10.0f}, {}},
                             DirectionalCase{"ColouredLight", {20.0f, 40.0f}, colouredLight()}),
                         [](const ::testing::TestParamInfo<DirectionalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LightingShaders, PointLightCentreOfTheFrontFaceIsBrighterThanFixedFunction) {
    const GLuint pointProgram = program("fragment_lighting_point.glsl");
    ASSERT_NE(pointProgram, 0u);
    const Pixel centre = pixelOf({}, {0.0, 0.0, 1.0});

    scene.render(LightType::Point, 0, {});
    const Rgb fixedFunction = scene.colourAt(centre);
    scene.render(LightType::Point, pointProgram, {});
    const Rgb shaded = scene.colourAt(centre);
    // Fixed function lights only the corners, which lie off the light's axis.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(shaded[c], fixedFunction[c] + 40.0) << "channel " << c;
    }
    expectColourNear(shaded, expectedAt(LightType::Point, centre, {}, FACE_PLUS_Z), "centre");
}

TEST_F(LightingShaders, PointLightFollowsTheEquationWithTheLightsOwnState) {
    const GLuint pointProgram = program("fragment_lighting_point.glsl");
    ASSERT_NE(pointProgram, 0u);
    LightColours light = colouredLight();
    light.linearAttenuation = 0.1f;
    light.quadraticAttenuation = 0.02f;
    const ModelTurn turn = {10.0f, -25.0f};
    const struct {
        const char* what;
        ModelTurn turn;
        int face;
        double u, v;
        LightColours light;
    } samples[] = {
        {"start state, off centre where nothing saturates", {}, FACE_PLUS_Z, 0.8, 0.6, {}},
        {"own state, front face", turn, FACE_PLUS_Z, -0.5, 0.3, light},
        {"own state, side face", turn, FACE_PLUS_X, 0.2, -0.4, light},
    };
    for (const auto& s : samples) {
        const Pixel pixel = pixelOf(s.turn, pointOnFace(cubeFace(s.face), s.u, s.v));
        scene.render(LightType::Point, pointProgram, s.turn, s.light);
        expectColourNear(scene.colourAt(pixel),
                         expectedAt(LightType::Point, pixel, s.turn, s.face, s.light),
                         std::string(s.what) + " at " + describe(pixel));
    }
}

TEST_F(LightingShaders, SpotLightShowsADiscWithASoftEdgeWhereFixedFunctionShowsNothing) {
    const GLuint spotProgram = program("fragment_lighting_spot.glsl");
    ASSERT_NE(spotProgram, 0u);
    const Pixel centre = frontFacePixelAtAngle(0.0);
    const Rgb dark =
        expectedAt(LightType::Spot, frontFacePixelAtAngle(20.0, 1.0, 1.0), {}, FACE_PLUS_Z);

    // All four corners lie outside the 15-degree cut-off, so the face gets the scene ambient only.
    scene.render(LightType::Spot, 0, {});
    expectColourNear(scene.colourAt(centre), dark, "fixed function at the centre");

    scene.render(LightType::Spot, spotProgram, {});
    const Rgb lit = scene.colourAt(centre);
    EXPECT_GE(lit[0], 240.0);
    EXPECT_GE(scene.colourAt(frontFacePixelAtAngle(9.0))[0], 240.0);

    // Beyond the outer cone only the scene ambient remains.
    for (const Pixel& pixel : {frontFacePixelAtAngle(15.5), frontFacePixelAtAngle(17.5, 0.0, -1.0),
                               frontFacePixelAtAngle(22.0, 1.0, 1.0)}) {
        ASSERT_GT(spotAngleAt(pixel), 15.0);
        expectColourNear(scene.colourAt(pixel), dark, "outside the cone at " + describe(pixel));
    }

    // Between the cones the light falls off steadily.
    double previous = lit[0];
    for (double degrees : {10.5, 11.5, 12.5, 13.5, 14.5}) {
        const Pixel pixel = frontFacePixelAtAngle(degrees, -1.0, 0.5);
        const double value = scene.colourAt(pixel)[0];
        EXPECT_LT(value, previous - 5.0) << degrees << " degrees";
        EXPECT_GT(value, dark[0] + 5.0) << degrees << " degrees";
        previous = value;
    }

    // One pixel of the soft edge against the equation.
    const Pixel edge = frontFacePixelAtAngle(12.0, 0.0, 1.0);
    const Rgb expected = expectedAt(LightType::Spot, edge, {}, FACE_PLUS_Z);
    ASSERT_GT(expected[0], dark[0] + 20.0);
    ASSERT_LT(expected[0], 250.0);
    expectColourNear(scene.colourAt(edge), expected, "edge at " + describe(edge));
}

} // namespace
