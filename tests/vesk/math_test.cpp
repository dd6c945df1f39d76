/*
 * Checks the Vesk math types and camera: Matrix4t layout, composition order, rotation sense,
 * RotationBetween, LookAt and Perspective, Vector3t::Rotated, Camera orientation, and the
 * process-wide SharedRandom generator. Most tests push points through a matrix with Apply, which
 * treats them as w = 1 points and divides by w, then compare the result with ExpectNear within a
 * tolerance. Camera tests build a fresh default Camera for each case and set only yaw, pitch,
 * roll, position or fov, while sharedCamera is only read. SharedRandom is global, so one test
 * checks each draw only against the one before it, and the death test pins the first draws in a
 * newly started process.
 */
#include <Vesk/Camera.h>
#include <Vesk/Matrix4.h>
#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using Vesk::Matrix4t;
using Vesk::Vector3t;
using Vesk::Vector4t;
using Matrix = Matrix4t<float>;
using Vec3 = Vector3t<float>;

namespace
{

constexpr float Pi = std::numbers::pi_v<float>;

// Compares each component separately and tags failures with what; the default tolerance of 1e-5
// suits unit-scale results, and the RotationBetween test passes a looser 1e-4.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

Vec3 Apply(const Matrix& m, const Vec3& p)
{
    // Treats p as a point with w = 1 so translations apply, then divides by w, which is what
    // brings the Perspective output into the depth range that test expects.
    Vector4t<float> q = m.Transform({p.x, p.y, p.z, 1});
    return {q.x / q.w, q.y / q.w, q.z / q.w};
}

TEST(Matrix4, ElementsAreStoredColumnMajor)
{
    // Column-major storage puts the translation in the fourth column at m[12..14], while the call
    // operator takes (row, column), so t(0, 3) reads the same element as m[12].
    Matrix t = Matrix::Translation(1, 2, 3);
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t.m[15], 1);
}

TEST(Matrix4, ModelIsTranslationRotationScale)
{
    // The rightmost factor acts first: (1, 0, 0) scaled by 2 is (2, 0, 0), a quarter turn about z
    // gives (0, 2, 0), and the translation gives (1, 4, 3).
    Matrix model =
        Matrix::Translation(1, 2, 3) * Matrix::Rotation(0, 0, 1, Pi / 2) * Matrix::Scaling(2, 2, 2);
    ExpectNear(Apply(model, {1, 0, 0}), {1, 4, 3}, "T*R*S");
}

TEST(Matrix4, RotationTurnsRightHanded)
{
    // A turn of 2π/3 about the normalised diagonal carries x to y, y to z and z to x.
    const Vec3 diagonal = Vec3(1, 1, 1).Normalized();
    struct
    {
        Vec3 axis;
        float angle;
        Vec3 point, expected;
    } cases[] = {
        {{1, 0, 0}, Pi / 2, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, Pi / 2, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, Pi / 2, {1, 0, 0}, {0, 1, 0}},
        {diagonal, 2 * Pi / 3, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, 0, {3, 4, 5}, {3, 4, 5}},
        // Axes are not normalised: (2, 0, 0) scales what lies along it by c + t * 4.
        {{2, 0, 0}, Pi / 2, {1, 0, 0}, {4, 0, 0}},
    };
    // For the unnormalised (2, 0, 0) case at a quarter turn, c is 0 and t is 1, so the factor is 4
    // and (1, 0, 0) ends at (4, 0, 0).
    for (const auto& c : cases)
        ExpectNear(Apply(Matrix::Rotation(c.axis.x, c.axis.y, c.axis.z, c.angle), c.point), c.expected,
                   "rotation");
}

TEST(Matrix4, ExactAxisAndNearAxisBranchesAgree)
{
    // The two axes differ by 1e-7 in x, so any separate handling of an exact coordinate axis must
    // give all 16 elements within 1e-6 of the general result.
    Matrix exact = Matrix::Rotation(1, 0, 0, 0.7f);
    Matrix general = Matrix::Rotation(0.9999999f, 0, 0, 0.7f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(exact.m[i], general.m[i], 1e-6f) << i;
}

TEST(Matrix4, RotationBetweenTurnsOneDirectionIntoTheOther)
{
    const Vec3 nearX = Vec3(1, 1e-4f, 0).Normalized();
    const Vec3 nearMinusZ = Vec3(1e-4f, 0, -1).Normalized();
    const Vec3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, Vec3(1, 1, 1).Normalized()},
        {{0, 0, 1}, {0, 0, 1}},   // parallel: identity
        {{0, 0, 1}, {0, 0, -1}},  // opposite: a half turn
        {{1, 0, 0}, {-1, 0, 0}},
        {Vec3(1, 2, 3).Normalized(), Vec3(-1, -2, -3).Normalized()},
        {{1, 0, 0}, nearX},       // near-parallel keeps the general formula
        {{0, 0, 1}, nearMinusZ},  // near-opposite
    };
    for (const auto& pair : pairs)
    {
        Matrix r = Matrix::RotationBetween(pair[0], pair[1]);
        // The looser 1e-4 tolerance covers the near-parallel and near-opposite pairs.
        ExpectNear(Apply(r, pair[0]), pair[1], "rotation between", 1e-4f);
        // A rotation keeps lengths: every column stays a unit vector.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Vec3(r.m[4 * c], r.m[4 * c + 1], r.m[4 * c + 2]).Length(), 1.0f, 1e-4f);
    }
    Matrix same = Matrix::RotationBetween({0, 0, 1}, {0, 0, 1});
    // Identical directions must give exactly the identity, not just a near one, so EXPECT_EQ is
    // used here.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(same.m[i], Matrix::Identity().m[i]) << i;
}

TEST(Matrix4, LookAtIsLeftHanded)
{
    Matrix view = Matrix::LookAt({10, 0, 0}, {0, 0, 0}, {0, 0, 1});
    // With the eye at (10, 0, 0) looking at the origin and z up, view x is world -y, view y is
    // world z and view z runs toward the target, which makes a left-handed frame.
    ExpectNear(Apply(view, {10, 0, 0}), {0, 0, 0}, "eye");
    ExpectNear(Apply(view, {0, 0, 0}), {0, 0, 10}, "target ahead on +z");
    ExpectNear(Apply(view, {10, 0, 1}), {0, 1, 0}, "up stays up");
    ExpectNear(Apply(view, {10, -1, 0}), {1, 0, 0}, "right of the view");
}

TEST(Matrix4, PerspectiveOfTheDemoCamera)
{
    Matrix p = Matrix::Perspective(45 * Pi / 180, 16.0f / 9.0f, 1, 10000);
    // Worked values: m[5] = 1 / tan(22.5°) ≈ 2.414213, m[0] = m[5] / (16/9) ≈ 1.357995, m[10] =
    // 10000 / 9999 ≈ 1.0001, m[14] = -1 × 10000 / 9999, and m[11] = 1 copies view z into w.
    const float expected[16] = {1.357995f, 0, 0, 0, 0, 2.414213f, 0, 0, 0, 0, 1.0001f, 1, 0, 0, -1.0001f, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p.m[i], expected[i], 1e-5f) << i;
    // Depth runs from 0 at the near plane to 1 at the far plane.
    EXPECT_NEAR(Apply(p, {0, 0, 1}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Apply(p, {0, 0, 10000}).z, 1.0f, 1e-6f);
}

TEST(Vector3, RotatedTurnsTheOtherWayAndKeepsTheLength)
{
    // Unlike Matrix::Rotation, a quarter turn about +z here carries x to -y.
    ExpectNear(Vec3(3, 0, 0).Rotated({0, 0, 2}, Pi / 2), {0, -3, 0}, "rotated");
    // The axis (0.3, 0.5, 0.1) is not unit length, yet the rotated vector must keep its length.
    EXPECT_NEAR(Vec3(1, 2, 3).Rotated({0.3f, 0.5f, 0.1f}, 1.234).Length(), Vec3(1, 2, 3).Length(), 1e-5f);
}

TEST(Camera, AtRest)
{
    Vesk::Camera camera;
    ExpectNear(camera.Forward(), {1, 0, 0}, "forward");
    ExpectNear(camera.Up(), {0, 0, 1}, "up");
    Matrix view = camera.View();
    // At rest the view matrix only permutes axes: view x takes world y, view y takes world z and
    // view z takes world x, with no translation.
    const float rows[4][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(view(r, c), rows[r][c], 1e-6f) << r << "," << c;
    // The shared camera's defaults match the parameters of the Perspective test: 45 degrees, 16:9
    // and a far plane of 10000.
    EXPECT_EQ(Vesk::sharedCamera.fov, 45);
    EXPECT_NEAR(Vesk::sharedCamera.aspect, 1.7777778f, 1e-7f);
    EXPECT_EQ(Vesk::sharedCamera.zFar, 10000);
}

TEST(Camera, Directions)
{
    auto heading = [](float degrees, float pitch = 0)
    {
        float h = degrees * Pi / 180, p = pitch * Pi / 180;
        // Builds the expected forward for a yaw and pitch in degrees: positive yaw turns from +x
        // toward -y, and positive pitch raises z.
        return Vec3(std::cos(h) * std::cos(p), -std::sin(h) * std::cos(p), std::sin(p));
    };
    struct
    {
        float yaw, pitch;
        Vec3 expected;
    } cases[] = {
        {90, 0, {0, -1, 0}},       {-30, 0, heading(-60)}, // a negative yaw has itself added after the modulo
        {330, 0, heading(330)},    {-390, 0, heading(-420)},  {0, 30, heading(0, 30)},
        {0, -30, heading(0, -60)}, {90, 45, heading(90, 45)},
    };
    for (const auto& c : cases)
    {
        Vesk::Camera camera;
        camera.yaw = c.yaw;
        camera.pitch = c.pitch;
        // The -390 case traces as fmod(-390, 360) = -30, plus -390, giving -420 degrees; a pitch
        // of -30 follows the same rule and becomes -60.
        ExpectNear(camera.Forward(), c.expected, "forward");
        // Up must stay perpendicular to forward for every yaw and pitch.
        EXPECT_NEAR(camera.Up().Dot(camera.Forward()), 0.0f, 1e-6f) << c.yaw << " " << c.pitch;
    }
}

TEST(Camera, RollTiltsUpTowardPlusY)
{
    for (float roll : {30.0f, 90.0f, 390.0f})
    {
        Vesk::Camera camera;
        camera.roll = roll;
        // Up is expected at (0, sin r, cos r) with the roll reduced modulo 360, so 390 behaves as
        // 30.
        float r = std::fmod(roll, 360.0f) * Pi / 180;
        ExpectNear(camera.Up(), {0, std::sin(r), std::cos(r)}, "up");
    }
}

TEST(Camera, ViewAndProjectionFollowTheFields)
{
    Vesk::Camera camera;
    camera.SetPosition(5, 6, 7);
    camera.yaw = 90;
    // Yaw 90 faces -y, so a point 2 units along -y from the position lands 2 units ahead on view
    // z.
    ExpectNear(Apply(camera.View(), camera.GetPosition() + Vec3(0, -2, 0)), {0, 0, 2}, "ahead");
    camera.SetFov(90);
    // With fov 90 in degrees, m[5] = 1 / tan(45°) = 1, and m[0] divides it by the default aspect
    // 16/9, giving 9/16.
    EXPECT_NEAR(camera.Projection().m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(camera.Projection().m[0], 9.0f / 16.0f, 1e-6f);
}

TEST(SharedRandom, FollowsTheRecurrence)
{
    // The first draw only sets a reference; its value depends on how many draws earlier tests
    // made.
    int32_t previous = Vesk::SharedRandom::Next();
    for (int i = 0; i < 100; ++i)
    {
        // The hidden top bit of the state cannot change the next value: 31337 is odd.
        int32_t expected = Vesk::SharedRandom::ValueOf(Vesk::SharedRandom::Step(previous));
        // Each value must equal the one predicted from the previous returned value, and no value
        // may be negative.
        int32_t value = Vesk::SharedRandom::Next();
        ASSERT_EQ(value, expected) << i;
        ASSERT_GE(value, 0);
        previous = value;
    }
    // NextSignedUnit advances the same sequence and maps the next value through UnitOf.
    float unit = Vesk::SharedRandom::NextSignedUnit();
    EXPECT_EQ(unit,
              Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(Vesk::SharedRandom::Step(previous))));
}

TEST(SharedRandomDeathTest, AFreshProcessStartsFromSeedOne)
{
    // The generator is process-wide, so the first draws are checked in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the statement in a newly started copy of the test binary; only the
    // exit code is checked, since the stderr pattern is empty.
    EXPECT_EXIT(
        {
            bool ok = Vesk::SharedRandom::Next() == 193678 && Vesk::SharedRandom::Next() == 1774482531 &&
                      Vesk::SharedRandom::NextSignedUnit() == -0.9835575222969055f;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
