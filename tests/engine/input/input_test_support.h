#pragma once
// A running headless application (1/60 s per frame) with its input system and a scripted player.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"

namespace engine::testing {

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }

    void Frame() { app.RunFrame(); }
    void Frames(int count) { app.RunFrames(count); }

    Application app;
    InputSystem& system = InputSystem::Current();
    ScriptedInput player;
};

}  // namespace engine::testing
