#pragma once
// Listeners for bus tests: each call is written into a shared journal as "<receiver>.<member>", and the
// record each call received is kept, so tests can check order, count and what travelled.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/events/event_manager.h"

namespace Vorn::Managers::Events::testing {

using Journal = std::vector<std::string>;
using Cb = EventManager::SimpleCallback;

struct Heard {
    std::string who;
    EventArgs* args;
};

// A receiver that is not an engine object: its callbacks are always alive.
struct Probe {
    explicit Probe(std::string name, std::vector<Heard>* heard = nullptr) : name(std::move(name)), heard(heard) {}

    std::string name;
    std::vector<Heard>* heard = nullptr;
    std::function<void(const std::string& member, EventArgs*)> hook;  // runs inside each call

    void A(EventArgs* args) { Note("A", args); }
    void B(EventArgs* args) { Note("B", args); }
    Cb OnA() { return Cb(this, &Probe::A); }
    Cb OnB() { return Cb(this, &Probe::B); }

    void Note(const char* member, EventArgs* args) {
        if (heard) heard->push_back({name + "." + member, args});
        if (hook) hook(member, args);
    }
};

// A receiver that is an engine component, so its callbacks die with it.
class ListenerBehaviour : public engine::Behaviour {
public:
    Journal* journal = nullptr;
    std::function<void()> hook;
    void OnEvent(EventArgs*) {
        if (journal) journal->push_back(gameObject().name());
        if (hook) hook();
    }
    Cb Callback() { return Cb(this, &ListenerBehaviour::OnEvent); }
};

inline Journal Who(const std::vector<Heard>& heard) {
    Journal out;
    for (const Heard& h : heard) out.push_back(h.who);
    return out;
}

}  // namespace Vorn::Managers::Events::testing
