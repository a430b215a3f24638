#pragma once
// A text label that reads right to left when the system language is Arabic: texts are shaped
// (contextual letter forms, display order, Arabic-Indic digits) and wrapped to the label's width,
// and a left or right alignment turns to the reading direction's start whenever it is enabled.

#include <string>

#include "engine/ui/TextLabel.h"

class TextSupportArabic : public Quorvane::Engine::TextLabel
{
public:
    TextSupportArabic();
    ~TextSupportArabic() override;

    // Stores the text; in Arabic a non-empty text is then replaced by its shaped form.
    void SetText(std::string text) override;

    // Authoring: turns every other text label below this object (inactive ones too) into a
    // TextSupportArabic with the same settings and localization key.
    void ReplaceAllTextToThisOne();

protected:
    void OnEnable() override;
};
