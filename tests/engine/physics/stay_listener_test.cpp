// Stays reach the listeners of a side in the order of its objects' components (the collider's object,
// then its body's), also when a callback adds or destroys a listener, deactivates an object or
// destroys a side in the middle of a stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::Journal;
using testing::PhysicsTest;

// Writes down its stays under a name of its own, and acts once in the middle of the next one.
class StayProbe : public Behaviour {
public:
    StayProbe(std::string label, Journal* journal) : label(std::move(label)), journal(journal) {}
    std::string label;
    Journal* journal;
    std::function<void()> act;

protected:
    void OnCollisionStay(const Collision&) override {
        journal->push_back(label);
        if (auto once = std::move(act)) {
            act = nullptr;
            once();
        }
    }
};

// Hears only the start of a contact.
class EnterOnly : public Behaviour {
protected:
    void OnCollisionEnter(const Collision&) override {}
};

// A car (a body with two listeners, and a behaviour without stays between them) whose shell (a child
// object with the sphere and two listeners of its own) rests on the ground (one listener).
class StayListenerTest : public PhysicsTest {
public:
    void SetUp() override {
        LoadScene([&](Scene& scene) {
            GameObject& g = scene.CreateGameObject("Ground");
            g.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
            g.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
            ground = &g;
            Probe(g, "ground");
            GameObject& c = scene.CreateGameObject("Car");
            c.transform().SetPosition(Vec3(0.0f, 0.55f, 0.0f));
            c.AddComponent<Rigidbody>();
            car = &c;
            Probe(c, "car1");
            c.AddComponent<EnterOnly>();
            Probe(c, "car2");
            GameObject& s = scene.CreateGameObject("Shell");
            s.transform().SetParent(&c.transform(), false);
            s.AddComponent<SphereCollider>();
            shell = &s;
            Probe(s, "shell1");
            Probe(s, "shell2");
        });
        Steps(30);
        journal.clear();
    }
    StayProbe& Probe(GameObject& object, const std::string& label) {
        return object.AddComponent<StayProbe>(label, &journal);
    }
    StayProbe& Find(const std::string& label) {
        for (GameObject* object : {ground.Get(), car.Get(), shell.Get()}) {
            if (!object) continue;
            for (StayProbe* probe : object->GetComponents<StayProbe>()) {
                if (probe->label == label) return *probe;
            }
        }
        throw std::runtime_error("no probe " + label);
    }
    // The stays of one step.
    Journal Step() {
        journal.clear();
        Steps(1);
        return journal;
    }
    Ref<GameObject> ground;
    Ref<GameObject> car;
    Ref<GameObject> shell;
};

TEST_F(StayListenerTest, EachSideHearsInTheOrderOfItsObjectsComponents) {
    const Journal expected = {"shell1", "shell2", "car1", "car2", "ground"};
    EXPECT_EQ(Step(), expected);
    EXPECT_EQ(Step(), expected);
}

struct MidStayCase {
    const char* name;
    const char* actor;  // the probe that acts in its next stay
    std::function<void(StayListenerTest&)> act;
    Journal during;  // the stays of the step it acts in
    Journal after;   // and of the step after
};

class MidStayTest : public StayListenerTest, public ::testing::WithParamInterface<MidStayCase> {};

TEST_P(MidStayTest, TheRestOfTheStayGoesAsTheComponentsNowStand) {
    const MidStayCase& c = GetParam();
    Find(c.actor).act = [this, &c] { c.act(*this); };
    EXPECT_EQ(Step(), c.during);
    EXPECT_EQ(Step(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Stays, MidStayTest,
    ::testing::Values(
        MidStayCase{"AListenerJoinsTheSameObject", "shell1",
                    [](StayListenerTest& t) { t.Probe(*t.shell, "shell3"); },
                    {"shell1", "shell2", "shell3", "car1", "car2", "ground"},
                    {"shell1", "shell2", "shell3", "car1", "car2", "ground"}},
        MidStayCase{"AListenerJoinsTheBody", "shell2", [](StayListenerTest& t) { t.Probe(*t.car, "car3"); },
                    {"shell1", "shell2", "car1", "car2", "car3", "ground"},
                    {"shell1", "shell2", "car1", "car2", "car3", "ground"}},
        MidStayCase{"ALaterListenerIsDestroyed", "shell1",
                    [](StayListenerTest& t) { Object::DestroyImmediate(&t.Find("shell2")); },
                    {"shell1", "car1", "car2", "ground"},
                    {"shell1", "car1", "car2", "ground"}},
        MidStayCase{"AnEarlierListenerIsDestroyed", "car2",
                    [](StayListenerTest& t) { Object::DestroyImmediate(&t.Find("car1")); },
                    {"shell1", "shell2", "car1", "car2", "ground"},
                    {"shell1", "shell2", "car2", "ground"}},
        MidStayCase{"TheBodysObjectIsDeactivated", "shell2",
                    [](StayListenerTest& t) { t.car->SetActive(false); }, {"shell1", "shell2"}, {}},
        MidStayCase{"TheBodysListenerGoesQuiet", "shell1",
                    [](StayListenerTest& t) {
                        Object::DestroyImmediate(&t.Find("car1"));
                        Object::DestroyImmediate(&t.Find("car2"));
                    },
                    {"shell1", "shell2", "ground"},
                    {"shell1", "shell2", "ground"}},
        MidStayCase{"TheGroundIsDestroyedByTheShell", "shell1",
                    [](StayListenerTest& t) { Object::DestroyImmediate(t.ground.Get()); }, {"shell1"}, {}},
        MidStayCase{"TheCarIsDestroyedByTheGround", "ground",
                    [](StayListenerTest& t) { Object::DestroyImmediate(t.car.Get()); },
                    {"shell1", "shell2", "car1", "car2", "ground"},
                    {}},
        MidStayCase{"TheCarIsDestroyedAtTheFrameEnd", "car1",
                    [](StayListenerTest& t) { Object::Destroy(t.car.Get()); },
                    {"shell1", "shell2", "car1", "car2", "ground"},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// More listeners on a side than it keeps a list of: the same calls, in the same order.
TEST_F(StayListenerTest, ASideWithManyListenersHearsThemAllInOrder) {
    for (int i = 3; i <= 9; ++i) Probe(*shell, "shell" + std::to_string(i));
    Journal expected = {"shell1", "shell2"};
    for (int i = 3; i <= 9; ++i) expected.push_back("shell" + std::to_string(i));
    expected.insert(expected.end(), {"car1", "car2", "ground"});
    EXPECT_EQ(Step(), expected);
    Object::DestroyImmediate(&Find("shell4"));
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(Step(), expected);
}

}  // namespace
}  // namespace engine
