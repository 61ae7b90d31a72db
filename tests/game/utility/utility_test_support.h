#pragma once
// A running headless application (1/60 s per frame) with one empty scene to put objects in.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace utility_test {

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        engine::SceneManager::Register("Main", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Main");
    }

    static int Frame() { return engine::Time::frameCount(); }
    void RunUntilFrame(int frame) {
        while (engine::Time::frameCount() < frame) app.RunFrame();
    }
    engine::GameObject& MakeObject(std::string name = "object") {
        return engine::GameObject::Create(std::move(name));
    }

    engine::Application app;
};

}  // namespace utility_test
