/*
 * Checks when two callbacks count as equal and what becomes of a callback whose receiver is
 * destroyed. A callback binds a member function to a receiver, or wraps a plain function with an
 * optional owner. For engine objects it follows the receiver's life and throws instead of calling
 * into a destroyed one; for other receivers it has no way to tell.
 */
#include "engine/core/callback.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {

class Listener : public Behaviour {
public:
    int hits = 0;
    int last = 0;
    void OnSpeed(int value) {
        ++hits;
        last = value;
    }
    void OnOther(int) {}
};

struct PlainListener {
    int hits = 0;
    void OnSpeed(int) { ++hits; }
};

TEST(CallbackTest, EqualWhenTheyNameTheSameMemberOfTheSameReceiver) {
    Application app;
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    Listener& a = GameObject::Create("a").AddComponent<Listener>();
    Listener& b = GameObject::Create("b").AddComponent<Listener>();
    using Cb = Callback<void(int)>;
    EXPECT_TRUE(Cb(&a, &Listener::OnSpeed) == Cb(&a, &Listener::OnSpeed));
    EXPECT_FALSE(Cb(&a, &Listener::OnSpeed) == Cb(&b, &Listener::OnSpeed));
    EXPECT_FALSE(Cb(&a, &Listener::OnSpeed) == Cb(&a, &Listener::OnOther));
    auto fn = Cb::Function([](int) {});
    EXPECT_TRUE(fn == fn);
    // A wrapped function equals itself, but not another one made from a separate lambda, even with
    // the same body.
    EXPECT_FALSE(fn == Cb::Function([](int) {}));

    Cb(&a, &Listener::OnSpeed)(42);
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(a.last, 42);
    PlainListener plain;
    Cb(&plain, &PlainListener::OnSpeed)(1);
    EXPECT_EQ(plain.hits, 1);
    // This receiver is no engine object, so the caller must keep it alive for as long as the
    // callback may run.
    EXPECT_TRUE(Cb(&plain, &PlainListener::OnSpeed).IsAlive()) << "plain receivers cannot be tracked";
}

TEST(CallbackTest, ACallbackOfADestroyedReceiverIsDeadAndRefusesToRun) {
    Application app;
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    GameObject& go = GameObject::Create("listener");
    Callback<void(int)> cb(&go.AddComponent<Listener>(), &Listener::OnSpeed);
    // The lambda uses nothing of the object. Passing it as owner ties the callback's life to it
    // all the same.
    auto owned = Callback<void(int)>::Function([](int) {}, &go);
    EXPECT_TRUE(cb.IsAlive());
    Object::DestroyImmediate(&go);
    EXPECT_FALSE(cb.IsAlive());
    EXPECT_FALSE(owned.IsAlive());
    EXPECT_EQ(cb.ReceiverObject(), nullptr);
    EXPECT_THROW(cb(1), NullReferenceError);
    EXPECT_FALSE(Callback<void(int)>().IsBound());
}

}  // namespace
}  // namespace engine
