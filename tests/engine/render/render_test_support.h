#pragma once
// A running application with one empty scene, and helpers that build components configured before
// they awaken (the way a scene builder sets designer values).
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/scene_manager.h"

namespace engine {

inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace render_test {

class SceneTest : public testing::Test {
protected:
    SceneTest() {
        SceneManager::Register("Main", "Scenes/Main", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }

    // A new root object with a T that `configure` sets up before the object becomes active.
    template <class T, class F>
    T& Make(const char* name, F&& configure, GameObject* parent = nullptr) {
        GameObject& object = parent ? parent->CreateChild(name) : GameObject::Create(name);
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        configure(component);
        object.SetActive(true);
        return component;
    }

    Application app;
};

}  // namespace render_test
}  // namespace engine
