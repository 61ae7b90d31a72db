#pragma once
// A headless application whose frames each run exactly one physics step of 1/100 s, a scene built by a
// registered builder, a flat road mesh, and a behaviour that writes down the physics callbacks it gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/mesh.h"

namespace engine::testing {

inline constexpr float kStep = 0.01f;

// A flat strip in the XZ plane at height `y`, centred on the origin, split into 1 m squares.
inline std::shared_ptr<Mesh> FlatRoad(float width, float length, float y = 0.0f) {
    auto mesh = std::make_shared<Mesh>();
    const int nx = int(width) + 1;
    const int nz = int(length) + 1;
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            mesh->positions.push_back(Vec3(float(x) - width * 0.5f, y, float(z) - length * 0.5f));
        }
    }
    for (int z = 0; z + 1 < nz; ++z) {
        for (int x = 0; x + 1 < nx; ++x) {
            uint32_t a = uint32_t(z * nx + x), b = a + 1, c = a + uint32_t(nx), d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

using Journal = std::vector<std::string>;

// Writes "<object>.<callback>(<other object>)" for every physics callback, and keeps the last collision.
class ContactLog : public Behaviour {
public:
    explicit ContactLog(Journal* journal) : journal(journal) {}
    Journal* journal;
    Collision lastCollision;
    std::vector<float> staySeparations;
    std::function<void(const std::string& callback, Collider* other)> hook;

protected:
    void OnTriggerEnter(Collider& other) override { Note("OnTriggerEnter", other); }
    void OnTriggerExit(Collider& other) override { Note("OnTriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note("OnCollisionEnter", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override {
        lastCollision = c;
        for (const ContactPoint& p : c.contacts) staySeparations.push_back(p.separation);
        Note("OnCollisionStay", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override {
        lastCollision = c;
        Note("OnCollisionExit", *c.collider);
    }

private:
    void Note(const char* callback, Collider& other) {
        if (journal)
            journal->push_back(gameObject().name() + "." + callback + "(" + other.gameObject().name() + ")");
        if (hook) hook(callback, &other);
    }
};

// Journal entries with consecutive repeats folded: "a.OnCollisionStay(b)" x 40 reads as one entry.
inline Journal Folded(const Journal& journal) {
    Journal out;
    for (const std::string& entry : journal) {
        if (out.empty() || out.back() != entry) out.push_back(entry);
    }
    return out;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : app(std::make_unique<HeadlessPlatform>(kStep)) { Time::SetFixedDeltaTime(kStep); }

    // Loads a scene made by `build`, as the game's scene builders do.
    void LoadScene(std::function<void(Scene&)> build) {
        const std::string name = "PhysicsScene" + std::to_string(++scenes_);
        SceneManager::Register(name, "Scenes/" + name + ".scene",
                               [build = std::move(build)](Scene& scene) { build(scene); });
        SceneManager::LoadScene(name);
    }
    // One frame is exactly one fixed step.
    void Steps(int count) { app.RunFrames(count); }
    PhysicsWorld& world() { return PhysicsWorld::Current(); }

    Journal journal;  // outlives the application, whose shutdown may still report
    Application app;

private:
    int scenes_ = 0;
};

}  // namespace engine::testing
