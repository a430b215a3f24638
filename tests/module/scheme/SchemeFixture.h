#pragma once
// Records that derive download names need the localization: a player with the packaged table.

#include "engine/runtime/Application.h"
#include "engine/text/LocalizationTable.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::Scheme {

class SchemeFixture : public Testing::PlayerFixture
{
protected:
    SchemeFixture()
    {
        Engine::Application::SetSystemLanguage("English");
        Engine::LocalizationTable::Shared().Reload();
    }
    ~SchemeFixture() override { Engine::LocalizationTable::Shared().Reload(); }
};

}  // namespace Quorvane::Module::Scheme
