/*
 * Checks where Instance() gets its object: it creates one when the scene has none, takes over one
 * already placed there, logs an error and uses the first when there are two, and looks again once
 * the old one is destroyed. The two empty manager types give the template something to be
 * instantiated with, and the fixture's scene shows what was created.
 */
#include "module/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "tests/support/PlayerFixture.h"

using Quorvane::Engine::LogLevel;

namespace Quorvane::Module::Testing {

class SampleManager : public Singleton<SampleManager>
{
};

class OtherManager : public Singleton<OtherManager>
{
};

}  // namespace Quorvane::Module::Testing

using namespace Quorvane::Module::Testing;

namespace {

class SingletonTest : public Quorvane::Testing::PlayerFixture
{
};

}  // namespace

TEST_F(SingletonTest, CreatesOnePersistentObjectOnFirstAccess)
{
    SampleManager* first = SampleManager::Instance();
    SampleManager* second = SampleManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Both calls together leave one object, so the second one created nothing.
    EXPECT_EQ(GetScene().GetObjectCount(), 1u);
    // The name holds the type with its full namespace, so moving SampleManager elsewhere changes
    // this text.
    EXPECT_EQ(first->GetSceneObject().GetName(), "(singleton) Quorvane.Module.Testing.SampleManager");
    EXPECT_TRUE(first->GetSceneObject().IsPersistent());
    EXPECT_EQ(Logs().CountPrefix("[Singleton] An instance of Quorvane.Module.Testing.SampleManager"), 1);
}

TEST_F(SingletonTest, UsesTheComponentAlreadyInTheScene)
{
    auto* placed = GetScene().CreateObject("Managers")->AddComponent<OtherManager>();
    EXPECT_EQ(OtherManager::Instance(), placed);
    EXPECT_TRUE(Logs().Has(LogLevel::Information, "[Singleton] Using instance already created: Managers"));
}

TEST_F(SingletonTest, ReportsDuplicatesAndUsesTheFirst)
{
    auto* first = GetScene().CreateObject("First")->AddComponent<OtherManager>();
    GetScene().CreateObject("Second")->AddComponent<OtherManager>();
    // Duplicates are reported in the log only; the caller still gets a usable instance, the one
    // added first.
    EXPECT_EQ(OtherManager::Instance(), first);
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error,
                   "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                   "Reopenning the scene might fix it."));
}

TEST_F(SingletonTest, FindsAgainAfterTheInstanceIsDestroyed)
{
    SampleManager* first = SampleManager::Instance();
    // Destroyed at once, so HasInstance must already be false without a frame in between.
    GetScene().DestroyImmediate(&first->GetSceneObject());
    EXPECT_FALSE(SampleManager::HasInstance());
    SampleManager* second = SampleManager::Instance();
    // Not compared with first, since the new object may be given the same address as the old one.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(GetScene().GetObjectCount(), 1u);
}
