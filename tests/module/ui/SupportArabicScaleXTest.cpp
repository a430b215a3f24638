/*
 * Checks that adding the component overwrites the local scale with (-1, 1, 1) in Arabic and (1, 1,
 * 1) in another language.
 */
#include "module/ui/SupportArabicScaleX.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/module/ui/LocalizationFixture.h"

namespace Quorvane::Module::i18n {
namespace {

class SupportArabicScaleXTest : public LocalizationFixture
{
};

TEST_F(SupportArabicScaleXTest, ScaleIsReplacedByTheMirrorInArabicAndByOneOtherwise)
{
    for (auto [language, x] : {std::pair{"Arabic", -1.0f}, {"Dutch", 1.0f}})
    {
        UseLanguage(language);
        Engine::SceneObject* object = GetScene().CreateObject("Arrow");
        // Three different values show a replacement: merely flipping the sign would leave (-2, 3,
        // 4).
        object->GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
        object->AddComponent<SupportArabicScaleX>();
        EXPECT_EQ(object->GetTransform().GetLocalScale(), Engine::Vector3(x, 1.0f, 1.0f)) << language;
    }
}

}  // namespace
}  // namespace Quorvane::Module::i18n
