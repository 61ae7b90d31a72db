#pragma once
// The real game booted from its boot scene, with the menu canvas of the manager scene, scripted touches
// and a journal of the events raised.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/ui/menu_manager.h"
#include "support/game_world.h"

namespace ui_test {

class BootedMenuTest : public ::testing::Test {
protected:
    BootedMenuTest() {
        Vorn::Managers::Events::EventManager::SetRaiseObserver(
            [this](EventTypes type, const Vorn::Managers::Events::EventArgs* args) {
                auto* flag = dynamic_cast<const Vorn::Managers::Events::BoolArgs*>(args);
                raised.push_back({type, flag && flag->value});
            });
        world.Boot();
        world.RunSeconds(1.5);
    }
    ~BootedMenuTest() override { Vorn::Managers::Events::EventManager::SetRaiseObserver({}); }

    static Vorn::Managers::MainManager& Registry() { return *Vorn::Managers::MainManager::Instance(); }
    static Vorn::Managers::MenuManager& Menu() { return *Registry().MenuManager(); }

    // A real press and release at the middle of the object's rectangle on the screen.
    void Press(const engine::GameObject& object) {
        const engine::ScreenRect r = engine::RectTransform::Find(object)->GetScreenRect();
        input.Tap(engine::Vec2(r.x + r.width / 2, r.y + r.height / 2));
        world.app.RunFrames(3);
    }
    static engine::GameObject& Find(const engine::GameObject& root, std::string_view path) {
        engine::GameObject* found = root.FindChild(path);
        if (!found) throw std::runtime_error("no object " + std::string(path));
        return *found;
    }
    std::vector<EventTypes> Types(std::initializer_list<EventTypes> only) const {
        std::vector<EventTypes> out;
        for (const auto& r : raised) {
            if (std::find(only.begin(), only.end(), r.type) != only.end()) out.push_back(r.type);
        }
        return out;
    }

    struct Raised {
        EventTypes type;
        bool flag;
    };
    std::vector<Raised> raised;
    engine::ScriptedInput input;
    testing_support::GameWorld world;
};

}  // namespace ui_test
