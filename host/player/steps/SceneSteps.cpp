// {"dump": "scene"}: the scene tree as one JSON line, each object with its name, its own active
// flag and its children in sibling order.

#include "engine/runtime/Time.h"
#include "host/player/steps/DumpSteps.h"

namespace Quorvane::Host {

namespace {

nlohmann::ordered_json DescribeObject(const Engine::SceneObject& object)
{
    nlohmann::ordered_json entry;
    entry["name"] = object.GetName();
    entry["active"] = object.IsActiveSelf();
    const auto& children = object.GetTransform().GetChildren();
    if (!children.empty())
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Engine::Transform* child : children)
        {
            list.push_back(DescribeObject(child->GetSceneObject()));
        }
        entry["children"] = std::move(list);
    }
    return entry;
}

}  // namespace

void RegisterSceneSteps(StepRegistry& /*registry*/)
{
    AddDumpHandler("scene", [](StepContext& context) {
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        for (const Engine::SceneObject* root : context.player.GetScene().GetRootObjects())
        {
            objects.push_back(DescribeObject(*root));
        }
        nlohmann::ordered_json record;
        record["dump"] = "scene";
        record["objects"] = std::move(objects);
        context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
    });
}

}  // namespace Quorvane::Host
