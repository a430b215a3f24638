/*
 * Checks a text label that shapes and wraps Arabic text, turns side alignments to the reading
 * direction, and can take the place of plain labels below it. The shaping tests set the language
 * before the text, because the path is chosen from the current language as the text comes in.
 * Alignment is settled on enabling, so those objects are built inactive. What GetText returns in
 * Arabic is the shaped text, not the string that was passed in.
 */
#include "module/ui/TextSupportArabic.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectLayout.h"
#include "tests/module/ui/LocalizationFixture.h"

namespace Quorvane::Module::i18n {
namespace {

using Engine::TextAlignment;
using Engine::TextLabel;

class TextSupportArabicTest : public LocalizationFixture
{
protected:
    // The width is what the text wraps against; with a font size of 20, a label 120 wide is too
    // narrow for the sentence used below.
    TextSupportArabic* MakeLabel(float width)
    {
        Engine::SceneObject* object = GetScene().CreateObject("Label");
        object->AddComponent<Engine::RectLayout>()->SetSizeDelta({width, 40.0f});
        auto* label = object->AddComponent<TextSupportArabic>();
        label->SetFontSize(20);
        return label;
    }
};

TEST_F(TextSupportArabicTest, ArabicTextIsShapedAndWrappedToTheLabel)
{
    UseLanguage("Arabic");
    TextSupportArabic* label = MakeLabel(120.0f);
    const std::string text = "لديك تغييرات غير محفوظة. هل تريد المغادرة؟";
    label->SetText(text);
    // Decoded to whole code points, so that a single letter can be searched for; in UTF-8 each of
    // these letters takes several bytes.
    std::u32string shown = Engine::Utf8::Decode(label->GetText());
    // The source sentence has no line break, so one found here was put in by wrapping.
    EXPECT_NE(shown.find(U'\n'), std::u32string::npos);
    EXPECT_NE(shown.find(U'\uFEDF'), std::u32string::npos);  // initial lam of the first word
    // U+0644 is the plain code of lam, which the source text contains. Shaping swaps it for
    // presentation forms such as U+FEDF.
    EXPECT_EQ(shown.find(U'\u0644'), std::u32string::npos);  // no bare letter left
}

TEST_F(TextSupportArabicTest, EmptyTextOrAnotherLanguageNeverReachesTheShaper)
{
    UseLanguage("Arabic");
    TextSupportArabic* label = MakeLabel(120.0f);
    // The counter is shared by the whole process, so it is compared with its value at this point
    // and not with zero.
    std::uint64_t before = Engine::ArabicShaper::ShapedCount();
    label->SetText("");
    EXPECT_EQ(label->GetText(), "");
    EXPECT_EQ(Engine::ArabicShaper::ShapedCount(), before);

    UseLanguage("English");
    label->SetText("Living room 12");
    EXPECT_EQ(label->GetText(), "Living room 12");
    EXPECT_EQ(Engine::ArabicShaper::ShapedCount(), before);
}

TEST_F(TextSupportArabicTest, TextsFromTheBindingPassThroughTheShaper)
{
    UseLanguage("Arabic");
    Engine::SceneObject* object = GetScene().CreateObject("Caption");
    // Off while the parts are added, so label and binding are enabled together and the binding
    // writes its text to a finished label.
    object->SetActive(false);
    object->AddComponent<TextSupportArabic>();
    object->AddComponent<Engine::LocalizedText>("Cancel");
    object->SetActive(true);
    // The expected text is made by the shaper itself from the Arabic word for the key "Cancel"; a
    // binding that went around the label would leave the unshaped word.
    EXPECT_EQ(object->GetComponent<TextSupportArabic>()->GetText(), Engine::ArabicShaper::Shape("إلغاء", {}));
}

TEST_F(TextSupportArabicTest, SideAlignmentsTurnToTheReadingDirectionOnEnable)
{
    struct Case
    {
        TextAlignment given;
        TextAlignment arabic;
        TextAlignment other;
    };
    // Left and right are not swapped but forced to one side: right for Arabic, left otherwise.
    // UpperRight thus stays in Arabic and becomes UpperLeft in French. The three centre alignments
    // are not touched.
    const Case cases[] = {
        {TextAlignment::UpperLeft, TextAlignment::UpperRight, TextAlignment::UpperLeft},
        {TextAlignment::UpperRight, TextAlignment::UpperRight, TextAlignment::UpperLeft},
        {TextAlignment::MiddleLeft, TextAlignment::MiddleRight, TextAlignment::MiddleLeft},
        {TextAlignment::MiddleRight, TextAlignment::MiddleRight, TextAlignment::MiddleLeft},
        {TextAlignment::LowerLeft, TextAlignment::LowerRight, TextAlignment::LowerLeft},
        {TextAlignment::LowerRight, TextAlignment::LowerRight, TextAlignment::LowerLeft},
        {TextAlignment::UpperCenter, TextAlignment::UpperCenter, TextAlignment::UpperCenter},
        {TextAlignment::MiddleCenter, TextAlignment::MiddleCenter, TextAlignment::MiddleCenter},
        {TextAlignment::LowerCenter, TextAlignment::LowerCenter, TextAlignment::LowerCenter},
    };
    for (const char* language : {"Arabic", "French"})
    {
        UseLanguage(language);
        for (const Case& c : cases)
        {
            Engine::SceneObject* object = GetScene().CreateObject("Aligned");
            // The alignment must be set before the label is enabled, since that is when it is
            // turned.
            object->SetActive(false);
            auto* label = object->AddComponent<TextSupportArabic>();
            label->SetAlignment(c.given);
            object->SetActive(true);
            EXPECT_EQ(label->GetAlignment(), std::string(language) == "Arabic" ? c.arabic : c.other);
            GetScene().DestroyImmediate(object);
        }
    }
}

TEST_F(TextSupportArabicTest, ReplaceAllTextKeepsSettingsAndBindings)
{
    UseLanguage("English");
    Engine::SceneObject* root = GetScene().CreateObject("Panel");
    auto* host = root->AddComponent<TextSupportArabic>();
    Engine::SceneObject* title = GetScene().CreateObject("Title", root);
    auto* plain = title->AddComponent<TextLabel>();
    // Each setting gets a distinctive value, so that one lost in the exchange shows up in the
    // checks below.
    plain->SetAlignment(TextAlignment::LowerCenter);
    plain->SetFontSize(31);
    plain->SetFontStyle(Engine::FontStyle::Bold);
    plain->SetLineSpacing(1.5f);
    plain->SetColor(Engine::Color::Red());
    plain->SetRichText(false);
    title->AddComponent<Engine::LocalizedText>("Confirm");
    // An inactive child is included, to show that the search for labels does not stop at hidden
    // objects.
    Engine::SceneObject* hidden = GetScene().CreateObject("Hidden", root);
    hidden->AddComponent<TextLabel>();
    hidden->SetActive(false);
    Engine::SceneObject* icon = GetScene().CreateObject("Icon", root);
    // An object with an Image beside its label is the failing case: the new label cannot be added
    // there.
    icon->AddComponent<Engine::Image>();
    icon->AddComponent<TextLabel>();

    host->ReplaceAllTextToThisOne();

    auto* replaced = title->GetComponent<TextSupportArabic>();
    ASSERT_NE(replaced, nullptr);
    // One label in all: the old one must be gone, not merely joined by the new one.
    EXPECT_EQ(title->GetComponents<TextLabel>().size(), 1u);
    EXPECT_EQ(replaced->GetAlignment(), TextAlignment::LowerCenter);
    EXPECT_EQ(replaced->GetFontSize(), 31);
    EXPECT_EQ(replaced->GetFontStyle(), Engine::FontStyle::Bold);
    EXPECT_FLOAT_EQ(replaced->GetLineSpacing(), 1.5f);
    EXPECT_EQ(replaced->GetColor(), Engine::Color::Red());
    EXPECT_FALSE(replaced->IsRichText());
    EXPECT_FALSE(replaced->IsPointerTarget());
    EXPECT_FALSE(replaced->IsBestFit());
    // Still a single binding with its key. No text was set on the plain label, so the "Confirm"
    // read from the new one comes through that binding.
    ASSERT_EQ(title->GetComponents<Engine::LocalizedText>().size(), 1u);
    EXPECT_EQ(title->GetComponent<Engine::LocalizedText>()->GetKey(), "Confirm");
    EXPECT_EQ(replaced->GetText(), "Confirm");
    EXPECT_NE(hidden->GetComponent<TextSupportArabic>(), nullptr);
    // The host is itself a label on the root and must come through as the same component.
    EXPECT_EQ(root->GetComponent<TextSupportArabic>(), host);
    // For the failing object the old label is gone and none has replaced it; the log names the
    // object.
    EXPECT_EQ(icon->GetComponent<TextLabel>(), nullptr);
    EXPECT_TRUE(Logs().Has("New component doesn't add successfully. item target = Icon"));
}

}  // namespace
}  // namespace Quorvane::Module::i18n
