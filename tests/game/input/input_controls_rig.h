#pragma once
// The framework's input controls on a full-screen input area, with a journal of the three hold events and
// their axis values (OnStationary from the bus's fast list). The screen is 1024 x 2048 pixels and the
// canvas one unit per pixel, so that whole pixels are exact fractions of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/events/event_manager.h"
#include "game/events/vector3_args.h"

namespace input_test {

struct Axis {
    EventTypes type;
    float x = 0.0f;
    float y = 0.0f;
    const void* record = nullptr;
    bool operator==(const Axis& o) const { return type == o.type && x == o.x && y == o.y; }
};

inline void PrintTo(const Axis& a, std::ostream* os) {
    *os << EventTypeName(a.type) << "(" << a.x << ", " << a.y << ")";
}

// Listens to the three events on the real bus, for as long as it lives.
class HoldJournal : public engine::Behaviour {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    std::vector<Axis> seen;

    void Listen(Vorn::Managers::Events::EventManager& bus) {
        using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
        bus.Register(EventTypes::OnHoldStart, Callback(this, &HoldJournal::Start), false);
        bus.Register(EventTypes::OnHoldFinish, Callback(this, &HoldJournal::Finish), false);
        bus.RegisterOnStationary(Callback(this, &HoldJournal::Stationary), false);
    }

private:
    void Note(EventTypes type, EventArgs* args) {
        auto* axis = dynamic_cast<Vorn::Managers::Events::Vector3Args*>(args);
        ASSERT_NE(axis, nullptr) << EventTypeName(type) << " without a Vector3Args";
        EXPECT_EQ(axis->z, 0.0f);
        seen.push_back({type, axis->x, axis->y, axis});
    }
    void Start(EventArgs* args) { Note(EventTypes::OnHoldStart, args); }
    void Finish(EventArgs* args) { Note(EventTypes::OnHoldFinish, args); }
    void Stationary(EventArgs* args) { Note(EventTypes::OnStationary, args); }
};

class InputControlsTest : public ui_test::UiTest {
protected:
    InputControlsTest() {
        engine::Screen::SetSize(1024, 2048);
        canvas->gameObject().GetComponent<engine::CanvasScaler>()->SetUiScaleMode(
            engine::ScaleMode::ConstantPixelSize);
        journal = &engine::GameObject::Create("Journal").AddComponent<HoldJournal>();
        journal->Listen(Events());
    }

    ~InputControlsTest() override { engine::Screen::SetSize(1080, 1920); }

    // A full-screen input area with the control T on it.
    template <class T>
    T& Area() {
        engine::Image& area = Box(canvas->gameObject(), "InputArea", 0, 0, 1024, 2048);
        area.SetColor(engine::Color{0, 0, 0, 0});
        return area.gameObject().AddComponent<T>();
    }
    void Drag(engine::Vec2 from, std::initializer_list<engine::Vec2> path) {
        input.PointerDown(from);
        app.RunFrame();
        for (engine::Vec2 p : path) {
            input.PointerMove(p);
            app.RunFrame();
        }
    }
    void Lift() {
        input.PointerUp();
        app.RunFrame();
    }

    HoldJournal* journal = nullptr;
};

}  // namespace input_test
