#pragma once
// A behaviour that writes every callback it receives into a shared journal, for checking order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    // The journal is given at construction so that an Awake delivered by AddComponent is recorded too.
    explicit Recorder(Journal* journal = nullptr, std::string label = {})
        : journal(journal), label(std::move(label)) {}
    Journal* journal = nullptr;
    std::string label;
    std::function<void(Recorder&, const std::string&)> hook;  // runs inside each callback
    int updates = 0;
    int fixedUpdates = 0;

    void Note(const std::string& callback) {
        if (journal) journal->push_back(Who() + "." + callback);
        if (hook) hook(*this, callback);
    }
    std::string Who() const { return label.empty() ? gameObject().name() : label; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnTransformParentChanged() override { Note("OnTransformParentChanged"); }
};

inline Recorder& AddRecorder(GameObject& go, Journal& journal, std::string label = {}) {
    return go.AddComponent<Recorder>(&journal, std::move(label));
}

// Keeps only the entries that end with one of the given callbacks.
inline Journal Only(const Journal& journal, std::initializer_list<const char*> callbacks) {
    Journal out;
    for (const auto& entry : journal) {
        for (const char* c : callbacks) {
            std::string suffix = std::string(".") + c;
            if (entry.size() >= suffix.size() &&
                entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(entry);
            }
        }
    }
    return out;
}

}  // namespace engine::testing
