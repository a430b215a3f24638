#pragma once
// Fills widget references from same-named objects below the component: a derived class declares
// its references (DeclareWidget in its constructor) and AutoPopulateDeclaredWidgets sets each one
// to the component of the reference's type on the first object of that name in the subtree
// (itself first, then depth first, inactive ones included). A reference without a same-named
// object keeps its value; one whose object lacks the component becomes none.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class AutoBind : public Quorvane::Engine::Behaviour
{
public:
    struct DeclaredWidget
    {
        std::string name;
        // Sets the reference from the object found under that name.
        std::function<void(Quorvane::Engine::SceneObject&)> assign;
    };

    void AutoPopulateDeclaredWidgets();
    // The same, offered as an authoring command.
    void AutoPopulateDeclaredWidgetsContextMenu() { AutoPopulateDeclaredWidgets(); }
    const std::vector<DeclaredWidget>& GetDeclaredUIWidgets() const { return mDeclaredWidgets; }

    static Quorvane::Engine::Transform* GetChildRecursive(Quorvane::Engine::Transform* trans,
                                                          const std::string& name);

protected:
    // `field` must be a member of the derived class (it is written later).
    template <typename T>
    void DeclareWidget(std::string name, Quorvane::Engine::Ref<T>& field)
    {
        mDeclaredWidgets.push_back({std::move(name), [&field](Quorvane::Engine::SceneObject& object) {
                                        if constexpr (std::is_same_v<T, Quorvane::Engine::SceneObject>)
                                        {
                                            field = &object;
                                        }
                                        else if constexpr (std::is_same_v<T, Quorvane::Engine::Transform>)
                                        {
                                            field = &object.GetTransform();
                                        }
                                        else
                                        {
                                            field = object.GetComponent<T>();
                                        }
                                    }});
    }

private:
    std::vector<DeclaredWidget> mDeclaredWidgets;
};
