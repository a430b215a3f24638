#pragma once
// A player with the packaged localization table reloaded and a chosen device language.

#include <string>

#include "engine/runtime/Application.h"
#include "engine/text/LocalizationTable.h"
#include "module/ui/Localization.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::i18n {

class LocalizationFixture : public Testing::PlayerFixture
{
protected:
    LocalizationFixture() { Engine::LocalizationTable::Shared().Reload(); }
    ~LocalizationFixture() override
    {
        Engine::Application::SetSystemLanguage("English");
        Engine::Application::SetEditor(false);
        Engine::LocalizationTable::Shared().Reload();
    }

    // Sets the device language and initialises the localization for it.
    Localization* UseLanguage(const std::string& language)
    {
        Engine::Application::SetSystemLanguage(language);
        Localization* localization = Localization::Instance();
        localization->Initialize([] { return std::string(); });
        return localization;
    }
};

}  // namespace Quorvane::Module::i18n
