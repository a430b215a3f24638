#pragma once
// The scene's environment: the skybox material drawn by cameras that carry no skybox of their
// own. The running player's (its Runtime holds it); the material is shared with whoever set it.
// Without a player there is none.

#include <memory>

namespace Quorvane::Engine {

class Material;

class Environment
{
public:
    // Null when none was set or the material was destroyed.
    static std::shared_ptr<Material> GetSkybox();
    static void SetSkybox(std::shared_ptr<Material> material);
};

}  // namespace Quorvane::Engine
