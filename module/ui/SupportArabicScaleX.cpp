/*
 * Sets the horizontal scale to -1 or 1 at the first enable, according to the language at that
 * moment.
 */
#include "module/ui/SupportArabicScaleX.h"

#include "engine/scene/Transform.h"
#include "module/ui/Localization.h"

SupportArabicScaleX::SupportArabicScaleX() = default;
SupportArabicScaleX::~SupportArabicScaleX() = default;

void SupportArabicScaleX::OnEnable()
{
    if (mApplied)
    {
        return;
    }
    mApplied = true;
    const bool arabic = Quorvane::Module::i18n::Localization::Instance()->IsArabic();
    // The whole scale is overwritten, so a different scale set in the scene is lost, y and z
    // included.
    GetTransform().SetLocalScale({arabic ? -1.0f : 1.0f, 1.0f, 1.0f});
}
