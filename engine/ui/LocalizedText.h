#pragma once
// Binds a text label to a key of the shared localization table: whenever the binding is enabled
// it hands the key's text to the label on its scene object, through the label's own setter.

#include <string>

#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class LocalizedText : public Behaviour
{
public:
    LocalizedText();
    explicit LocalizedText(std::string key);
    ~LocalizedText() override;

    const std::string& GetKey() const { return mKey; }
    // Changes the key and applies it at once when the binding is active.
    void SetKey(std::string key);
    // Sets the label's text from the table; a key the table lacks leaves the text and logs.
    void Apply();

protected:
    void OnEnable() override { Apply(); }

private:
    std::string mKey;
};

}  // namespace Quorvane::Engine
