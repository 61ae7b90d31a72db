#pragma once
// A running headless application with one empty scene, and a behaviour to own scheduled work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine::testing {

// Notes its Update and LateUpdate into a shared journal.
class Probe : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void Update() override {
        if (journal) journal->push_back("Update");
    }
    void LateUpdate() override {
        if (journal) journal->push_back("LateUpdate");
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() {
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }

    Probe& MakeProbe(std::string name = "car") {
        return GameObject::Create(std::move(name)).AddComponent<Probe>();
    }
    static int Frame() { return Time::frameCount(); }
    void RunUntilFrame(int frame) {
        while (Time::frameCount() < frame) app.RunFrame();
    }

    Application app;  // headless, 1/60 s per frame
};

}  // namespace engine::testing
