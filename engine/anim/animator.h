#pragma once
// Animator: plays an AnimatorController on its object and on the children its tracks name. States are
// switched by triggers and exit times with linear crossfades; blend trees mix clips by a float.
// Everything is resolved once in SetController, so a frame neither looks names up nor allocates.
//
// Every property some state of the controller animates is written each frame: a state that does not
// drive one of them puts it back to the pose it had when it was bound (see SetController).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Animator : public Behaviour {
public:
    float speed = 1;

    // Resolves states, parameters and track targets once (set before the object awakens, the targets
    // are bound again when it does); ArgumentError for a controller without states, with duplicate
    // names, or naming states or parameters it lacks. nullptr removes it.
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& controller() const { return controller_; }

    // An unknown name logs one warning naming it and the object ("Animator on 'X': no parameter 'Y'"),
    // once per name, and changes nothing.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // A trigger stays set until a transition consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    // Jumps to the state at once, without crossfade, cancelling any transition. Layer 0 is the only
    // layer (-1, "any layer", finds it too).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    bool HasState(std::string_view state) const;

    // Of the current state ("" without a controller).
    const std::string& currentStateName() const;
    // 0 at the state's start, 1 at its end; a looping state counts on past 1, a non-looping one stays
    // at 1 once it is over.
    float normalizedTime() const { return currentTime_; }
    bool isInTransition() const { return transition_ >= 0; }
    // The state being faded in, or "" when not in a transition.
    const std::string& nextStateName() const;

    // Advances by hand, as the frame loop does every frame with scaled deltaTime, and poses the targets.
    void Update(float seconds);

protected:
    // The frame loop advances animators after LateUpdate (AnimatorSystem), not here.
    void Update() override {}
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<Transform> target;
        AnimatedProperty property;
        Vec3 rest;  // the pose when bound, for states that leave the property alone
    };
    struct ClipSlot {
        const AnimationClip* clip;
        int firstTrack;  // into trackBindings_
    };
    struct State {
        int firstClip;
        int clipCount;
        const BlendTree1D* blend;  // nullptr for a single clip
        int parameter;             // the blend tree's float parameter
        bool loop;
    };
    struct Transition {
        int from;  // -1 = any state
        int to;
        int trigger;  // -1 = at the end of the state (exit time)
        float duration;
    };

    void Resolve(const AnimatorController& controller);
    void BindTracks();
    int Bind(std::string_view path, AnimatedProperty property);
    void Clear();
    void Warn(std::string_view what, std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindFloat(std::string_view name) const;
    int FindTrigger(std::string_view name) const;

    float ChildWeight(const State& state, int child) const;
    float StateLength(const State& state) const;
    void Advance(int state, float& normalized, float seconds) const;
    void StartTransition(int transition);
    bool TryTriggeredTransition();
    bool TryExitTransition();
    void Accumulate(int state, float normalized, float weight);
    void ApplyPose();

    AnimatorControllerRef controller_;
    std::vector<Binding> bindings_;
    std::vector<ClipSlot> clips_;
    std::vector<int> trackBindings_;  // per track of every clip slot: a binding, or -1 (no target)
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<float> floats_;
    std::vector<uint8_t> triggers_;
    std::vector<Vec3> poseSum_;      // per binding, this frame
    std::vector<float> poseWeight_;  // per binding, this frame
    // Names already warned about; `what` is always a literal, so looking one up does not allocate.
    mutable std::vector<std::pair<std::string_view, std::string>> warned_;

    int current_ = -1;
    float currentTime_ = 0;
    int transition_ = -1;
    int next_ = -1;
    float nextTime_ = 0;
    float transitionElapsed_ = 0;
};

}  // namespace engine
