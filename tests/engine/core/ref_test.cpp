/*
 * Checks that a Ref reads as none once its object is destroyed, whether at once or at the end of a
 * frame. The fixture loads an empty scene, and each test creates its own objects there, takes refs
 * to them and then queries those refs through bool, Get, comparison or dereference. Dereferencing
 * a none ref throws instead of touching freed memory.
 */
#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

class Marker : public Behaviour {};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Main", "Scenes/Main", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }
    Application app;
};

TEST_F(RefTest, EveryRefToADestroyedObjectReadsAsNone) {
    GameObject& go = GameObject::Create("car");
    GameObject& child = go.CreateChild("wheel");
    Marker& marker = child.AddComponent<Marker>();
    Ref<GameObject> toObject(go);
    Ref<GameObject> toChild(child);
    Ref<Marker> toMarker(marker);
    Ref<Behaviour> asBase = toMarker;
    Ref<Transform> toTransform(child.transform());

    // Only the root is named, yet the child, its component and its transform go with it.
    Object::DestroyImmediate(&go);

    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toChild);
    EXPECT_FALSE(toMarker);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(toTransform);
    EXPECT_EQ(toMarker.Get(), nullptr);
    EXPECT_TRUE(toMarker == nullptr);
}

TEST_F(RefTest, UsingANoneRefThrowsNullReferenceError) {
    Ref<GameObject> none;
    EXPECT_THROW(none->name(), NullReferenceError);
    EXPECT_THROW(*none, NullReferenceError);

    GameObject& go = GameObject::Create("temp");
    Ref<GameObject> ref(go);
    Object::DestroyImmediate(&go);
    try {
        ref->SetActive(false);
        FAIL() << "expected NullReferenceError";
    } catch (const NullReferenceError& e) {
        // The message must mention the type the Ref refers to.
        EXPECT_NE(std::string(e.what()).find("GameObject"), std::string::npos);
    }
}

TEST_F(RefTest, AReusedSlotDoesNotReviveOldRefs) {
    GameObject& first = GameObject::Create("first");
    Ref<GameObject> stale(first);
    // Copied now, because the object cannot be asked for its id after destruction.
    ObjectId oldId = first.Id();
    Object::DestroyImmediate(&first);

    // Allocate enough objects that the freed slot is certainly taken again.
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 8; ++i) fresh.emplace_back(GameObject::Create("n"));
    bool reused = false;
    // The index alone can come back for a new object. The old Ref and id still find nothing, so
    // more than the index must match.
    for (auto& r : fresh) reused |= r->Id().index == oldId.index;
    EXPECT_TRUE(reused);
    EXPECT_FALSE(stale);
    EXPECT_EQ(Object::Find(oldId), nullptr);
}

TEST_F(RefTest, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrame) {
    GameObject& go = GameObject::Create("later");
    Ref<GameObject> ref(go);
    Object::Destroy(&go);
    EXPECT_TRUE(ref) << "Destroy waits for the end of the frame";
    EXPECT_TRUE(ref->IsDestroyScheduled());
    app.RunFrame();
    EXPECT_FALSE(ref);
}

TEST_F(RefTest, ConversionsBetweenTypes) {
    GameObject& go = GameObject::Create("typed");
    Marker& marker = go.AddComponent<Marker>();
    Ref<Component> asComponent(marker);
    EXPECT_EQ(asComponent.As<Marker>().Get(), &marker);
    EXPECT_FALSE(asComponent.As<Transform>()) << "a Marker is not a Transform";
    // Refs of different static types are equal when they refer to the same object.
    EXPECT_TRUE(Ref<Behaviour>(marker) == asComponent);
    EXPECT_FALSE(Ref<Component>(go.transform()) == asComponent);
}

}  // namespace
}  // namespace engine
