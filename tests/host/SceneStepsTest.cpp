// {"dump": "scene"}: the scene tree with names and active flags as one JSON line.

#include <gtest/gtest.h>

#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

namespace {

// The first match wins if siblings share a name. The result points into the caller's JSON, so that
// dump must outlive it, and callers assert against nullptr before they dereference it.
const nlohmann::json* Child(const nlohmann::json& objects, const std::string& name)
{
    for (const auto& object : objects)
    {
        if (object["name"] == name)
        {
            return &object;
        }
    }
    return nullptr;
}

}  // namespace

TEST(SceneStepsTest, TheSceneDumpShowsTheTreeWithActiveFlags)
{
    PlayerRun run = RunPlayerScript("{\"frames\":1}\n{\"dump\":\"scene\"}\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> dumps = run.With("dump");
    // A fatal assertion, because the lines below index dumps[0].
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["dump"], "scene");
    EXPECT_EQ(dumps[0]["frame"], 1);
    const nlohmann::json* canvas = Child(dumps[0]["objects"], "Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ((*canvas)["active"], true);
    const nlohmann::json* preview = Child((*canvas)["children"], "Preview");
    ASSERT_NE(preview, nullptr);
    // Preview is inactive, yet its children are still looked up below, so the dump has to descend
    // into inactive objects too.
    EXPECT_EQ((*preview)["active"], false);
    const nlohmann::json* control = Child((*preview)["children"], "ButtonControl");
    ASSERT_NE(control, nullptr);
    EXPECT_NE(Child((*control)["children"], "ButtonEnterVR"), nullptr);
}

TEST(SceneStepsTest, AnUnknownDumpNamesTheKnownOnes)
{
    PlayerRun run = RunPlayerScript("{\"dump\":\"everything\"}\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("line 1: \"dump\" must be one of"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\"scene\""), std::string::npos) << run.errors;
}
