/*
 * A text label that shapes its text for Arabic and chooses its alignment side by language, plus a
 * tool that swaps the plain labels below an object for this type. SetText passes the text to the
 * base label and, in Arabic, stores a shaped form over it. The shaping uses the font, size and
 * width of that moment, so these should be set before the text.
 */
#include "module/ui/TextSupportArabic.h"

#include <optional>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectLayout.h"
#include "module/ui/Localization.h"

using Quorvane::Engine::ArabicShaper;
using Quorvane::Engine::LocalizedText;
using Quorvane::Engine::Log;
using Quorvane::Engine::RectLayout;
using Quorvane::Engine::SceneObject;
using Quorvane::Engine::TextLabel;
using Quorvane::Module::i18n::Localization;

TextSupportArabic::TextSupportArabic() = default;
TextSupportArabic::~TextSupportArabic() = default;

void TextSupportArabic::SetText(std::string text)
{
    // The base class gets the unshaped text first; for empty text or another language that is all
    // that happens.
    TextLabel::SetText(text);
    if (text.empty() || !Localization::Instance()->IsArabic())
    {
        return;
    }
    // Held in a local shared pointer because the options carry only a raw pointer, which must stay
    // valid until Shape returns.
    std::shared_ptr<Quorvane::Engine::Font> font = GetFont();
    const RectLayout* rect = GetComponent<RectLayout>();
    ArabicShaper::Options options;
    options.font = font.get();
    options.fontSize = static_cast<float>(GetFontSize());
    // Without a RectLayout the width passed is 0.
    options.maxWidth = rect != nullptr ? rect->GetWidth() : 0.0f;
    StoreText(ArabicShaper::Shape(text, options));
}

void TextSupportArabic::OnEnable()
{
    const bool arabic = Localization::Instance()->IsArabic();
    // Left and right alignments both take the side chosen by the language, whichever of them the
    // scene had set; centred text keeps its alignment.
    if (IsLeft(GetAlignment()) || IsRight(GetAlignment()))
    {
        SetAlignment(WithSide(GetAlignment(), arabic));
    }
    TextLabel::OnEnable();
}

void TextSupportArabic::ReplaceAllTextToThisOne()
{
    std::vector<TextLabel*> labels = GetSceneObject().GetComponentsInChildren<TextLabel>(true);
    for (TextLabel* label : labels)
    {
        // Labels already of this type are skipped, so running the replacement again leaves them as
        // they are.
        if (dynamic_cast<TextSupportArabic*>(label) != nullptr)
        {
            continue;
        }
        // The object and its scene are fetched while the label still exists, since both are used
        // after its destruction.
        SceneObject& object = label->GetSceneObject();
        Quorvane::Engine::Scene& scene = object.GetScene();
        std::optional<std::string> key;
        if (LocalizedText* binding = object.GetComponent<LocalizedText>())
        {
            // Copied before the binding is destroyed. The optional stays empty for an unbound
            // label, so a binding with an empty key is still restored.
            key = binding->GetKey();
            scene.DestroyImmediate(binding);
        }
        // The style is read into locals here because the label is destroyed before its replacement
        // is added.
        const auto alignment = label->GetAlignment();
        const auto font = label->GetFont();
        const int fontSize = label->GetFontSize();
        const auto fontStyle = label->GetFontStyle();
        const float lineSpacing = label->GetLineSpacing();
        const auto color = label->GetColor();
        const bool richText = label->IsRichText();
        scene.DestroyImmediate(label);

        // One drawable per element: a picture on the same object leaves no room for the text.
        if (object.GetComponent<Quorvane::Engine::Image>() != nullptr)
        {
            Log::Error("New component doesn't add successfully. item target = " + object.GetName());
            continue;
        }
        auto* replacement = object.AddComponent<TextSupportArabic>();
        replacement->SetAlignment(alignment);
        replacement->SetFont(font);
        replacement->SetFontSize(fontSize);
        replacement->SetFontStyle(fontStyle);
        replacement->SetLineSpacing(lineSpacing);
        replacement->SetColor(color);
        replacement->SetRichText(richText);
        // Pointer target and best fit are switched off whatever the old label had; they are not
        // carried over.
        replacement->SetPointerTarget(false);
        replacement->SetBestFit(false);
        if (key)
        {
            // The binding is added last, once the new label is on the object with its font and
            // size set.
            object.AddComponent<LocalizedText>(*key);
        }
    }
}
