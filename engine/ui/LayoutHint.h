#pragma once
// Size wishes of one interface element for the layout that arranges it: minimum, preferred and
// flexible width and height (negative: no wish), or leave me out of the layout altogether.

#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class LayoutHint : public Component
{
public:
    LayoutHint();
    ~LayoutHint() override;

    bool IsIgnoringLayout() const { return mIgnoreLayout; }
    void SetIgnoringLayout(bool ignore) { mIgnoreLayout = ignore; }
    float GetMinWidth() const { return mMinWidth; }
    void SetMinWidth(float width) { mMinWidth = width; }
    float GetMinHeight() const { return mMinHeight; }
    void SetMinHeight(float height) { mMinHeight = height; }
    float GetPreferredWidth() const { return mPreferredWidth; }
    void SetPreferredWidth(float width) { mPreferredWidth = width; }
    float GetPreferredHeight() const { return mPreferredHeight; }
    void SetPreferredHeight(float height) { mPreferredHeight = height; }
    float GetFlexibleWidth() const { return mFlexibleWidth; }
    void SetFlexibleWidth(float width) { mFlexibleWidth = width; }
    float GetFlexibleHeight() const { return mFlexibleHeight; }
    void SetFlexibleHeight(float height) { mFlexibleHeight = height; }

private:
    bool mIgnoreLayout = false;
    float mMinWidth = -1.0f;
    float mMinHeight = -1.0f;
    float mPreferredWidth = -1.0f;
    float mPreferredHeight = -1.0f;
    float mFlexibleWidth = -1.0f;
    float mFlexibleHeight = -1.0f;
};

}  // namespace Quorvane::Engine
