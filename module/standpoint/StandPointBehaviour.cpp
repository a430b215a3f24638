/*
 * Drives one marker badge through its life. TurnOn stores the mode and the shared record, then
 * sets the label and icon and connects the input that the mode needs: a button for the editor and
 * flat preview, dragging for the editor, gaze for the headset. Clicks and pointer presses go out
 * through the mediator. A drag writes the new direction straight into the record, and its end
 * queues one update for the editor.
 */
#include "module/standpoint/StandPointBehaviour.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/net/WebDownload.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Screen.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyEditorUpdateDataAttributeCommand.h"
#include "module/editor/MarkerEditor.h"
#include "module/standpoint/StandPointEventMediator.h"
#include "module/standpoint/StandPointHelper.h"
#include "module/ui/EventListener.h"
#include "module/utility/UtilityCollection.h"
#include "module/utility/UtilityCommon.h"
#include "module/vr/VRGazeEvent.h"

namespace Quorvane::Module::StandPoint {

using Engine::Log;
using Engine::Vector3;

namespace {

// A packaged sprite: a sprite asset, or a picture made into a sprite of the whole picture.
std::shared_ptr<Engine::Sprite> LoadPackagedSprite(const std::string& path)
{
    // The path may hold either kind of asset, so it is loaded as any kind and then tested. A
    // failed load gives null, which falls through both casts to the null result.
    std::shared_ptr<Engine::Asset> asset = Engine::PackagedResources::Load(path, Engine::AssetKind::Any);
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset))
    {
        return sprite;
    }
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset))
    {
        return Engine::Sprite::FromTexture(texture);
    }
    return nullptr;
}

}  // namespace

const std::map<std::string, StandPointBehaviour::BehaviourType>&
StandPointBehaviour::MarkerKeyToBehaviourType()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The type "popup" has no entry here.
    static const std::map<std::string, BehaviourType> table = {{mTypeKeyPoint, BehaviourType::Point},
                                                               {mTypeKeyTag, BehaviourType::Tag},
                                                               {mTypeKeyMemo, BehaviourType::Memo}};
    return table;
}

std::string StandPointBehaviour::GetPointSpecialIconName(int markerRotation)
{
    // Angles are matched exactly, in degrees, with left turns negative: -45 finds "arrow-topleft",
    // while 315 has no entry. 0 and 360 are separate keys on purpose of the table: 0 gives the
    // plain point and 360 the upward arrow.
    static const std::map<int, std::string> table = {{0, "point"},           {45, "arrow-topright"},
                                                     {90, "arrow-right"},    {360, "arrow-top"},
                                                     {-45, "arrow-topleft"}, {-90, "arrow-left"}};
    return Utility::UtilityCollection::GetMapValue(&table, markerRotation);
}

void StandPointBehaviour::TurnOn(StandPointMode mode, StandPointData::Ptr markerData, bool isSimulator)
{
    // Mode and record are stored first because SetIcon, Initalize and the later click and drag
    // handlers read them from the members.
    mPointMode = mode;
    mMarkerData = std::move(markerData);
    std::string type = mMarkerData != nullptr ? mMarkerData->Type().value_or("") : "";
    mBehaviourType = Utility::UtilityCollection::GetMapValue(&MarkerKeyToBehaviourType(), type);
    // A simulated badge has its mode, record and kind, but its label and icon are not touched and
    // no input is connected.
    if (isSimulator)
    {
        return;
    }
    if (Engine::TextLabel* label = PointTitle.Get())
    {
        label->SetText(mMarkerData != nullptr ? mMarkerData->PointTitle().value_or("") : "");
        // The label object is shown for point markers and hidden for the other kinds.
        label->GetSceneObject().SetActive(mBehaviourType == BehaviourType::Point);
    }
    SetIcon();
    Initalize(mode);
}

void StandPointBehaviour::Release()
{
    // Flat badges keep nothing to undo.
    if (mPointMode == StandPointMode::InGlass)
    {
        // Undoes the gaze hook set by Initalize. The component itself stays on the object, and the
        // next TurnOn in the headset mode finds and reuses it.
        if (VR::VRGazeEvent* gaze = GetSceneObject().GetComponent<VR::VRGazeEvent>())
        {
            gaze->TurnOff();
        }
    }
}

void StandPointBehaviour::SetIcon()
{
    if (mMarkerData == nullptr)
    {
        return;
    }
    // Both the record's flag and the custom branding of the model are required; if either is
    // missing, the packaged icon is used.
    if (mMarkerData->IsCustomIcon() && MainModel::Instance()->IsCustomBranding())
    {
        StartTask(DownloadCustomIcon(mMarkerData->MakrerIconUrl().value_or("")));
        return;
    }
    std::string name = mMarkerData->IconType().value_or("");
    // The marker type stands in for a missing icon name: a record of type "tag" without an icon
    // type loads "Image/Spot-tag".
    if (name.empty())
    {
        name = mMarkerData->Type().value_or("");
    }
    std::string path = std::string(mIconFolder) + name;
    std::shared_ptr<Engine::Sprite> sprite = LoadPackagedSprite(path);
    // On failure the image keeps the sprite it had.
    if (sprite == nullptr)
    {
        Log::Error("[StandPointBehaviour.SetIcon] Can not find path [" + path + "]");
        return;
    }
    if (Engine::Image* image = PointImage.Get())
    {
        image->SetSprite(sprite);
    }
}

// The address is taken by value because the task outlives the call that starts it; a reference to
// the caller's temporary would dangle after the first wait.
Engine::Task<> StandPointBehaviour::DownloadCustomIcon(std::string url)
{
    std::shared_ptr<Engine::WebDownload> download = Engine::WebDownload::Start(url);
    while (!download->IsDone())
    {
        // The image is fetched again on each pass, since it may go away between frames. The clear
        // colour hides the old icon while the new one loads.
        if (Engine::Image* image = PointImage.Get())
        {
            image->SetColor(Engine::Color::Clear());
        }
        co_await Engine::NextFrame{};
    }
    Engine::Image* image = PointImage.Get();
    if (image == nullptr)
    {
        co_return;
    }
    // White restores the picture's own colours after the clear tint used while waiting.
    image->SetColor(Engine::Color::White());
    // Whatever the download returned becomes the icon, as a failed one gives an empty picture.
    auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(download->GetTexture(url));
    if (texture == nullptr)
    {
        // With no usable texture, a one-by-one picture is converted, so the badge does not keep
        // its earlier icon.
        texture = std::make_shared<Engine::Texture2D>(1, 1);
    }
    image->SetSprite(Utility::UtilityCommon::ConvertTexture2DToSprite(texture));
}

void StandPointBehaviour::Initalize(StandPointMode mode)
{
    if (mode == StandPointMode::Edit || mode == StandPointMode::VRPreview)
    {
        mMarkerButton = GetSceneObject().GetComponent<Engine::Button>();
        if (Engine::Button* button = mMarkerButton.Get())
        {
            // TurnOn may run again on the same badge; without clearing the old listeners one click
            // would be reported more than once.
            button->GetOnClick().RemoveAllListeners();
            button->GetOnClick().AddListener([this] { OnClicked(); });
        }
        // The flat preview needs clicks alone, so the camera and the drag events are set up just
        // for the editor.
        if (mode != StandPointMode::Edit)
        {
            return;
        }
        mCameraMain = Engine::Camera::GetMain();
        mCameraTrans = mCameraMain ? &mCameraMain->GetTransform() : nullptr;
        mRectTrans = GetSceneObject().GetComponent<Engine::RectLayout>();
        // Without a layout component the badge stays clickable but gets no drag or press handlers.
        if (!mRectTrans)
        {
            Log::Error("[StandPointBehaviour.Initalize] Can not find component [RectTransform");
            return;
        }
        EventRelative::EventListener* relay =
            EventRelative::EventListener::AddEventListener(GetSceneObject());
        relay->onDrag().RemoveAllListeners();
        relay->onEndDrag().RemoveAllListeners();
        relay->onPointerUp().RemoveAllListeners();
        relay->onPointerDown().RemoveAllListeners();
        relay->onDrag().AddListener([this](Engine::PointerData& data) { OnDragging(data); });
        relay->onEndDrag().AddListener([this](Engine::PointerData& data) { OnEndDragging(data); });
        // Press and release are passed on as bare states, without saying which badge was touched.
        relay->onPointerUp().AddListener([](Engine::PointerData&) {
            StandPointEventMediator::Instance()->OnItemPointState.Invoke(PointState::Up);
        });
        relay->onPointerDown().AddListener([](Engine::PointerData&) {
            StandPointEventMediator::Instance()->OnItemPointState.Invoke(PointState::Down);
        });
    }
    if (mode == StandPointMode::InGlass)
    {
        VR::VRGazeEvent* gaze = GetSceneObject().GetComponent<VR::VRGazeEvent>();
        if (gaze == nullptr)
        {
            // The gaze component is added when the badge has none; gazing then ends in the same
            // OnClicked as a button click.
            gaze = GetSceneObject().AddComponent<VR::VRGazeEvent>();
        }
        gaze->TurnOn([this] { OnClicked(); });
    }
}

void StandPointBehaviour::OnClicked()
{
    // Listeners receive the badge itself together with its mode and shared record, so they can
    // tell which marker was chosen.
    StandPointEventMediator::Instance()->OnBtnClicked.Invoke(mPointMode, this, mMarkerData);
}

void StandPointBehaviour::OnDragging(Engine::PointerData& /*data*/)
{
    Engine::Camera* camera = mCameraMain.Get();
    // The camera is set by Initalize in editor mode, so a badge never set up for editing stops
    // here.
    if (!mIsEnableDrag || camera == nullptr || mMarkerData == nullptr)
    {
        return;
    }
    // The mouse serves the desktop editor and the case of no touch; otherwise the first finger
    // leads. Asking for touch 0 with no finger down is thereby avoided.
    Engine::Vector2 pointer = Utility::UtilityCommon::IsEditorMode() || Engine::Input::GetTouchCount() == 0
                                  ? Engine::Input::GetMousePosition()
                                  : Engine::Input::GetTouch(0).position;
    float width = static_cast<float>(std::max(1, Engine::Screen::GetWidth()));
    float height = static_cast<float>(std::max(1, Engine::Screen::GetHeight()));
    // Pixels become fractions of the screen: a pointer at (480, 270) on a 1920 by 1080 screen
    // gives (0.25, 0.25). The minimum size of 1 above prevents division by zero.
    Vector3 world = camera->ViewportToWorldPoint({pointer.x / width, pointer.y / height, 1.0f});
    Engine::Transform& own = GetTransform();
    own.SetPosition({world.x, world.y, std::clamp(world.z, -1.0f, 1.0f)});
    // The direction is taken from the badge's position after the clamp, so the stored direction
    // matches the place where the badge is shown. It is converted to the web viewer's frame before
    // it is stored.
    Vector3 direction = (own.GetPosition() - camera->GetTransform().GetPosition()).Normalized();
    mMarkerData->UpdatePosition(StandPointHelper::VectorEngineToAFrame(direction));
}

void StandPointBehaviour::OnEndDragging(Engine::PointerData& /*data*/)
{
    if (!mIsEnableDrag || mMarkerData == nullptr)
    {
        return;
    }
    // The record was already updated during the drag; this tells the editor once, at the end. The
    // payload holds a Vector3, and the receiver must take it out as that type.
    EventRelative::EventManager::Instance()->QueueEvent(
        std::make_shared<NotifyEditorUpdateDataAttributeCommand>(MarkerEditor::DataAction::UpdatePosition,
                                                                 std::any(mMarkerData->Position())));
}

void StandPointBehaviour::SetIsEnableDrag(bool value)
{
    mIsEnableDrag = value;
    // The button is switched the opposite way so that a drag does not also count as a click.
    SetButtonActive(!value);
}

void StandPointBehaviour::SetButtonActive(bool value)
{
    if (Engine::Button* button =
            mMarkerButton ? mMarkerButton.Get() : GetSceneObject().GetComponent<Engine::Button>())
    {
        button->SetInteractable(value);
    }
}

void StandPointBehaviour::SetImageColor(Engine::Color color)
{
    if (Engine::Image* image = PointImage.Get())
    {
        image->SetColor(color);
    }
}

}  // namespace Quorvane::Module::StandPoint
