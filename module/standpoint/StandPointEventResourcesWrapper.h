#pragma once
// What the marker receivers work with: the two badge containers, the two camera rigs, the
// curved interface root of the headset, the flat preview's cards and the headset cards, which
// are made from the packaged templates on the first marker click and reused after that.

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "module/standpoint/StandPointUserMenuTag.h"
#include "module/standpoint/StandPointViewer.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventResourcesWrapper
{
public:
    static constexpr float mVRUIScale = 1.0f;
    // Folder of the packaged templates of the headset cards.
    static constexpr const char* mDownloadFolder = "Prefabs/";
    static constexpr const char* mDownloadPathTag = "VRMode - Tag";
    static constexpr const char* mDownloadPathMemo = "VRMode - Memo";

    void SetPointResources(StandPointViewer* inGlass, StandPointViewer* preview,
                           Engine::Transform* cameraRootCurved, Engine::Transform* cameraRootPreview);
    void SetNoteAndTagResources(Engine::Transform* note, StandPointUserMenuTag* tag);
    void SetCurvedUIRoot(Engine::Transform* root) { mCurvedUIRoot = root; }
    // Makes the headset cards from their templates (once per wrapper).
    void DownloadVRModeResources(Engine::Scene& scene);

    StandPointViewer* ViewerInGlass() const { return mViewerInGlass.Get(); }
    StandPointViewer* ViewerVRPreview() const { return mViewerVRPreview.Get(); }
    Engine::Transform* CameraRootVR() const { return mCameraRootCurved.Get(); }
    Engine::Transform* CameraRootPreview() const { return mCameraRootPreview.Get(); }
    Engine::Transform* CurvedUIRoot() const { return mCurvedUIRoot.Get(); }
    Engine::Transform* OverlayUINote() const { return mOverlayUINote.Get(); }
    StandPointUserMenuTag* OverlayUITag() const { return mOverlayUITag.Get(); }
    Engine::Transform* VRModeUINote() const { return mVRModeUINote.Get(); }
    StandPointUserMenuTag* VRModeUITag() const { return mVRModeUITag.Get(); }
    Engine::Vector3 VRModeUIScaleSize() const { return mVRModeUIScaleSize; }

private:
    Engine::Ref<StandPointViewer> mViewerInGlass;
    Engine::Ref<StandPointViewer> mViewerVRPreview;
    Engine::Ref<Engine::Transform> mCameraRootCurved;
    Engine::Ref<Engine::Transform> mCameraRootPreview;
    Engine::Ref<Engine::Transform> mCurvedUIRoot;
    Engine::Ref<StandPointUserMenuTag> mOverlayUITag;
    Engine::Ref<Engine::Transform> mOverlayUINote;
    Engine::Ref<StandPointUserMenuTag> mVRModeUITag;
    Engine::Ref<Engine::Transform> mVRModeUINote;
    Engine::Vector3 mVRModeUIScaleSize = Engine::Vector3::One();
};

}  // namespace Quorvane::Module::StandPoint
