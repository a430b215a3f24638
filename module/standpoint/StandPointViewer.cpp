/*
 * Turns marker records into badges around the camera and manages them until they are torn down.
 * CreateSpot supplies the camera position and the container's mode to InstantiateStandPoint, which
 * releases the old set, filters the list and places a badge per accepted record.
 * CreateEditorMarker adds a single new badge to the current set instead. Both record badges in
 * mMapInstance, which lookup, interaction, drag state and release work from; while it is empty
 * there is nothing for them to act on.
 */
#include "module/standpoint/StandPointViewer.h"

#include <cmath>
#include <random>

#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "module/standpoint/StandPointHelper.h"
#include "module/vr/VRResourcesSearcher.h"

namespace Quorvane::Module::StandPoint {

using Engine::Log;
using Engine::Vector3;

namespace {

// Applied to the whole headset position, start point included, as the last step of placing a
// badge.
constexpr float kHeadsetScale = 1000.0f;

std::string TypeOf(const StandPointData& record) { return record.Type().value_or(""); }

// A fresh marker id: a random signed 32-bit number in decimal, as the listing server expects.
std::string NewMarkerId()
{
    std::random_device device;
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    return std::to_string(any(device));
}

}  // namespace

void StandPointViewer::CreateSpot(const MarkerList& list, const PointTitleFunction& funcGetPointTitle)
{
    Log::Info("[StandPointViewer.TurnOn] List count is [" + std::to_string(list.size()) + "]");
    // Without a camera the badges are arranged around the origin.
    Vector3 start = CameraTrans ? CameraTrans->GetPosition() : Vector3::Zero();
    InstantiateStandPoint(CurrentMode, start, list, funcGetPointTitle);
}

// Gives null when there is no template or instantiation fails, so callers must test the result.
// Without a DoorParent the badge hangs under the viewer itself. The local transform is reset here,
// and callers then set position and scale.
Engine::SceneObject* StandPointViewer::MakeBadge()
{
    if (DoorTemplate == nullptr)
    {
        return nullptr;
    }
    Engine::Transform* parent = DoorParent ? DoorParent.Get() : &GetTransform();
    Engine::SceneObject* badge = DoorTemplate->Instantiate(GetSceneObject().GetScene(), parent);
    if (badge != nullptr)
    {
        Engine::Transform& transform = badge->GetTransform();
        transform.SetLocalPosition(Vector3::Zero());
        transform.SetLocalRotation(Engine::Quaternion::Identity());
        transform.SetLocalScale(Vector3::One());
    }
    return badge;
}

void StandPointViewer::InstantiateStandPoint(StandPointMode mode, Vector3 startPos, const MarkerList& list,
                                             const PointTitleFunction& funcGetPointTitle)
{
    if (mode == StandPointMode::InGlass)
    {
        VR::VRResourcesSearcher::Instance()->SearchResourcesAboutInGlass();
    }
    // The old badges must go before the map is replaced, because the map is what Release finds
    // them by.
    Release();
    mMapInstance.emplace();
    int index = 0;
    for (const StandPointData::Ptr& record : list)
    {
        // Counted before any record is skipped, so the number in a badge's name is its place in
        // the list, starting at 1: if the first record is skipped, the second is still "Door 2".
        ++index;
        if (record == nullptr)
        {
            continue;
        }
        std::string type = TypeOf(*record);
        // The editor shows key points only; the other modes take every type except the popup,
        // which is refused below.
        if (mode == StandPointMode::Edit && type != StandPointBehaviour::mTypeKeyPoint)
        {
            continue;
        }
        if (type == StandPointData::TypeName(StandPointData::MarkerType::Popup))
        {
            Log::Info("[StandPointViewer.InstantiateStandPoint] Current type [" + type +
                      "] doesn't be supported");
            continue;
        }
        if (funcGetPointTitle && type == StandPointBehaviour::mTypeKeyPoint)
        {
            // The title is written into the shared record itself, before the badge receives that
            // record in TurnOn.
            record->UpdatePointTitle(funcGetPointTitle(record->NextPanoID().value_or("")));
        }
        // A second badge under a known id would drop out of the map and outlive every release.
        const std::string id = record->ObjectID().value_or("");
        // Records without an id share one key, so once one of them is in the map the others are
        // skipped.
        if (mMapInstance->find(id) != mMapInstance->end())
        {
            Log::Warning("[StandPointViewer.InstantiateStandPoint] Repeated marker id = " + id);
            continue;
        }
        Engine::SceneObject* badge = MakeBadge();
        if (badge == nullptr)
        {
            continue;
        }
        // Only the direction of the stored position counts; its distance from the origin is
        // dropped.
        Vector3 direction = record->Position().Normalized();
        Vector3 offset = StandPointHelper::VectorAFrameToEngine(direction);
        if (CurrentMode == StandPointMode::InGlass)
        {
            offset = offset * mCardboardComfortableDistance;
        }
        Vector3 position = startPos + offset;
        // Keeps the badge off the plane z = 0. In the headset, with the start at the origin, a
        // stored (0, 0, -2) normalizes to (0, 0, -1), converts to (1, 0, 0) and is stretched to
        // (2.5, 0, 0); z then becomes 0.01, and the scaling below gives (2500, 0, 10).
        if (std::fabs(position.z) < 1e-6f)
        {
            position.z = 0.01f;
        }
        if (mode == StandPointMode::InGlass)
        {
            position = position * kHeadsetScale;
        }
        badge->GetTransform().SetLocalPosition(position);
        badge->GetTransform().SetLocalScale(DoorScale);
        badge->SetName("Door " + std::to_string(index) + " [" + type + "]");
        if (auto* behaviour = badge->GetComponent<StandPointBehaviour>())
        {
            behaviour->TurnOn(mode, record, false);
            (*mMapInstance)[id] = behaviour;
        }
    }
}

// A second call finds no map and returns. Badges that no longer exist are passed over and not
// counted.
void StandPointViewer::Release()
{
    if (!mMapInstance)
    {
        return;
    }
    int count = 0;
    for (auto& [id, badge] : *mMapInstance)
    {
        if (StandPointBehaviour* behaviour = badge.Get())
        {
            // The badge lets go of its own things while its object still exists; the object is
            // then hidden and destroyed.
            behaviour->Release();
            Engine::SceneObject& object = behaviour->GetSceneObject();
            object.SetActive(false);
            object.GetScene().Destroy(&object);
            ++count;
        }
    }
    Log::Info("[StandPointViewer.Release] Release count = " + std::to_string(count));
    // Markers() now reports no set at all, which differs from a set that is present but holds no
    // badges.
    mMapInstance.reset();
}

// Null stands for a torn-down set, an unknown id or a badge that is gone, so callers must test it.
StandPointBehaviour* StandPointViewer::GetExistantMarker(const std::string& uid) const
{
    if (mMapInstance)
    {
        if (auto found = mMapInstance->find(uid); found != mMapInstance->end() && found->second)
        {
            return found->second.Get();
        }
    }
    Log::Error("[StandPointViewerForEditor.GetExistantMarker] Invalid uid = " + uid);
    return nullptr;
}

StandPointBehaviour* StandPointViewer::CreateEditorMarker()
{
    auto record = std::make_shared<StandPointData>();
    record->SetBasicInformation(NewMarkerId(), std::string(StandPointBehaviour::mTypeKeyPoint),
                                std::string(StandPointBehaviour::mTypeKeyPoint));
    Vector3 forward = CameraTrans ? CameraTrans->Forward() : Vector3::Forward();
    // This is the engine-to-web conversion written out: a camera looking along (0, 0, 1) stores
    // (-1, 0, 0), which converts back to (0, 0, 1) when the list is next built.
    record->UpdatePosition({-forward.z, forward.y, -forward.x});
    Engine::SceneObject* badge = MakeBadge();
    if (badge == nullptr)
    {
        return nullptr;
    }
    badge->GetTransform().SetLocalPosition(forward);
    badge->GetTransform().SetLocalScale(DoorScale);
    badge->SetName("Door default");
    auto* behaviour = badge->GetComponent<StandPointBehaviour>();
    if (behaviour == nullptr)
    {
        return nullptr;
    }
    behaviour->TurnOn(StandPointMode::Edit, record, false);
    behaviour->SetNewMarkerState(true);
    // A marker can be added before any list was shown, or after Release.
    if (!mMapInstance)
    {
        mMapInstance.emplace();
    }
    (*mMapInstance)[record->ObjectID().value_or("")] = behaviour;
    return behaviour;
}

void StandPointViewer::SetInteraction(bool value)
{
    if (!mMapInstance)
    {
        return;
    }
    for (auto& [id, badge] : *mMapInstance)
    {
        if (StandPointBehaviour* behaviour = badge.Get())
        {
            behaviour->SetButtonActive(value);
        }
    }
}

// With `value` true, the point badge of `editData` can be dragged and stays white while other
// point badges turn grey and fixed; a null `editData` greys them all. False returns them to white
// and fixed. Badges of other kinds are left alone.
void StandPointViewer::SetViewItemDragState(bool value, const StandPointData::Ptr& editData)
{
    if (!mMapInstance)
    {
        return;
    }
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    for (auto& [id, badge] : *mMapInstance)
    {
        StandPointBehaviour* behaviour = badge.Get();
        if (behaviour == nullptr || behaviour->CurrentKind() != StandPointBehaviour::BehaviourType::Point)
        {
            continue;
        }
        if (!value)
        {
            behaviour->SetIsEnableDrag(false);
            behaviour->SetImageColor(Engine::Color::White());
            continue;
        }
        // Records are matched by id and not by pointer, so an edited copy still finds its badge.
        bool edited = editData != nullptr && behaviour->CurrentData() != nullptr &&
                      behaviour->CurrentData()->ObjectID() == editData->ObjectID();
        behaviour->SetIsEnableDrag(edited);
        behaviour->SetImageColor(edited ? Engine::Color::White() : grey);
    }
}

}  // namespace Quorvane::Module::StandPoint
