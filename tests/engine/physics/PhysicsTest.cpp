/*
 * Casts rays through Physics at box colliders in a test scene and checks which object is hit,
 * where, and at what distance. Box places a cube, and HitName reduces a cast to the name of the
 * hit object, so most checks compare one string. The cases cover the order of hits, layer masks,
 * the distance limit, disabled objects, transforms, and boxes that a ray must pass through.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class PhysicsTest : public Testing::PlayerFixture
{
protected:
    // The cube is centred on the position, so its faces lie half an edge away: edge 1 at z = 5
    // reaches from 4.5 to 5.5. The object belongs to the scene, and the returned pointer is valid
    // only as long as it does.
    BoxCollider* Box(const std::string& name, Vector3 position, float edge = 1.0f, int layer = 0)
    {
        SceneObject* object = GetScene().CreateObject(name);
        object->GetTransform().SetLocalPosition(position);
        object->SetLayer(layer);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(Vector3::One() * edge);
        return box;
    }
    // The word "none" stands for a miss, so no test object may have that name.
    std::string HitName(const Ray& ray, float maxDistance = Physics::kInfinity,
                        int mask = Physics::kAllLayers)
    {
        RaycastHit hit;
        return Physics::Raycast(ray, hit, maxDistance, mask) ? hit.object->GetName() : "none";
    }
};

TEST_F(PhysicsTest, CastFindsTheNearestBoxWithItsPointNormalAndDistance)
{
    // The far box is created first, so returning boxes in creation order would not pass for
    // nearest first.
    Box("Far", {0.0f, 0.0f, 10.0f});
    Box("Near", {0.0f, 0.0f, 5.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.object->GetName(), "Near");
    EXPECT_EQ(hit.collider, hit.object->GetComponent<BoxCollider>());
    // The near face is at 5 - 0.5 = 4.5, and its normal points back towards the ray's start.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // A direction of length 2 must still find both boxes, and the list runs from near to far.
    std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 2}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].object->GetName(), "Far");
}

TEST_F(PhysicsTest, MaskDistanceAndActivityDecideWhatIsHit)
{
    Box("Default", {0.0f, 0.0f, 5.0f});
    BoxCollider* ui = Box("Interface", {0.0f, 0.0f, 8.0f}, 1.0f, 5);
    const Ray ahead({0, 0, 0}, {0, 0, 1});
    struct Case
    {
        const char* what;
        float maxDistance;
        int mask;
        const char* expected;
    };
    // The front faces are at 4.5 and 7.5. A limit equal to the face distance still hits, 4.4 does
    // not, and 7.0 falls short of the layer 5 box. With only bit 5 in the mask, the nearer box on
    // layer 0 does not block the ray.
    const Case cases[] = {
        {"everything", Physics::kInfinity, Physics::kAllLayers, "Default"},
        {"only layer 5", Physics::kInfinity, 1 << 5, "Interface"},
        {"no layer", Physics::kInfinity, 0, "none"},
        {"short of the first face", 4.4f, Physics::kAllLayers, "none"},
        {"exactly the first face", 4.5f, Physics::kAllLayers, "Default"},
        {"layer 5 too short", 7.0f, 1 << 5, "none"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HitName(ahead, c.maxDistance, c.mask), c.expected) << c.what;
    }
    ui->SetEnabled(false);
    EXPECT_EQ(HitName(ahead, Physics::kInfinity, 1 << 5), "none");
    // Enabled again first, so the next miss can come only from the inactive object.
    ui->SetEnabled(true);
    ui->GetSceneObject().SetActive(false);
    EXPECT_EQ(HitName(ahead, Physics::kInfinity, 1 << 5), "none");
}

TEST_F(PhysicsTest, BoxesFollowTheirTransformAndMissRaysThatPassOrStartInside)
{
    BoxCollider* box = Box("Turned", {0.0f, 0.0f, 5.0f});
    box->SetCenter({0.0f, 0.0f, 0.0f});
    // The bar reaches from x = -2 to 2, so a ray at x = 1.5 meets it although it is well off the
    // centre.
    box->SetSize({4.0f, 0.2f, 0.2f});  // a long bar along its local x
    const Ray offCentre({1.5f, 0.0f, 0.0f}, {0, 0, 1});
    EXPECT_EQ(HitName(offCentre), "Turned");
    // After a quarter turn about z the bar covers only -0.1 to 0.1 in x but -2 to 2 in y, so the
    // two rays swap their results.
    box->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));  // the bar stands up
    EXPECT_EQ(HitName(offCentre), "none");
    EXPECT_EQ(HitName(Ray({0.0f, 1.5f, 0.0f}, {0, 0, 1})), "Turned");
    // The scale acts on the local x axis, before the rotation: the half length drops from 2 to 1,
    // and the ray at y = 1.5 now passes above it.
    box->GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});  // now only 2 units long
    EXPECT_EQ(HitName(Ray({0.0f, 1.5f, 0.0f}, {0, 0, 1})), "none");
    EXPECT_EQ(HitName(Ray({0.0f, 0.0f, 5.0f}, {0, 0, 1})), "none");   // from inside
    EXPECT_EQ(HitName(Ray({0.0f, 0.0f, 0.0f}, {0, 0, -1})), "none");  // behind
    EXPECT_EQ(HitName(Ray({0.0f, 0.0f, 0.0f}, {0, 0, 0})), "none");   // no direction
}

TEST_F(PhysicsTest, ABoxOfNoSizeIsNeverHitEvenWhereTheRayStarts)
{
    // A closed card keeps its collider at zero size; the head's ray starting on it must pass.
    Box("Closed", {0.0f, 0.0f, 0.0f}, 0.0f);
    Box("Behind", {0.0f, 0.0f, 5.0f});
    // The first ray starts on the empty box and the second crosses its position from z = -3. Both
    // must reach the box behind it.
    EXPECT_EQ(HitName(Ray({0.0f, 0.0f, 0.0f}, {0, 0, 1})), "Behind");
    EXPECT_EQ(HitName(Ray({0.0f, 0.0f, -3.0f}, {0, 0, 1})), "Behind");
}

}  // namespace
}  // namespace Quorvane::Engine
