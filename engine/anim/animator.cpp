/*
 * Plays the states of a controller on an object and its children, with timed cross-fades and
 * blends by a float parameter. Setting a controller checks it completely and turns its names into
 * indices; each track is then bound to a transform property. Every update starts transitions,
 * advances the normalized times, sums the weighted clip values per binding and writes the sums
 * out. Bindings, track indices and pose buffers are built together and must stay in step. States
 * and clips point into the controller, so it has to be held while they are in use.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/animator_system.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Lets the state name getters return a reference even when there is no state.
const std::string kNone;

template <class T>
int IndexOf(const std::vector<T>& items, std::string_view name, auto key) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (key(items[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

int IndexOfName(const std::vector<std::string>& names, std::string_view name) {
    // The return type is spelled out because a plain lambda would return a copy of every string it
    // compares.
    return IndexOf(names, name, [](const std::string& s) -> const std::string& { return s; });
}

// Names are how everything is looked up, and an empty one has a meaning of its own: no given
// default state, or a transition from any state. Each name is compared with those before it.
void CheckUnique(const std::vector<std::string>& names, std::string_view what) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            throw ArgumentError(fmt::format("animator controller: a {} without a name", what));
        for (size_t j = 0; j < i; ++j) {
            if (names[j] == names[i]) {
                throw ArgumentError(fmt::format("animator controller: two {}s named '{}'", what, names[i]));
            }
        }
    }
}

Vec3 Read(const Transform& t, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            return t.localPosition();
        case AnimatedProperty::LocalEulerAngles:
            return t.localEulerAngles();
        case AnimatedProperty::LocalScale:
            return t.localScale();
    }
    return Vec3(0.0f);
}

void Write(Transform& t, AnimatedProperty property, const Vec3& value) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            t.SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalEulerAngles:
            t.SetLocalEulerAngles(value);
            break;
        case AnimatedProperty::LocalScale:
            t.SetLocalScale(value);
            break;
    }
}

}  // namespace

// ---- controller set-up ----

void Animator::Clear() {
    // Drops everything derived from a controller, but leaves controller_ itself to the caller.
    bindings_.clear();
    clips_.clear();
    trackBindings_.clear();
    states_.clear();
    transitions_.clear();
    floats_.clear();
    triggers_.clear();
    poseSum_.clear();
    poseWeight_.clear();
    warned_.clear();
    current_ = -1;
    currentTime_ = 0;
    transition_ = -1;
    next_ = -1;
    nextTime_ = 0;
    transitionElapsed_ = 0;
}

// A null controller stops the animation and leaves the transforms as they were last written. If
// the new controller is rejected with an exception, the old one goes on playing.
void Animator::SetController(AnimatorControllerRef controller) {
    if (!controller) {
        Clear();
        controller_ = nullptr;
        return;
    }
    // Resolve validates everything before anything of the animator changes.
    Resolve(*controller);
    controller_ = std::move(controller);
}

// Gives the index of the binding for a child's property, or -1 if the child does not exist. Tracks
// of different clips that drive the same property share one binding, which is what lets their
// values blend.
int Animator::Bind(std::string_view path, AnimatedProperty property) {
    GameObject* object = path.empty() ? &gameObject() : gameObject().FindChild(path);
    if (!object) return -1;
    Transform& target = object->transform();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].target.Get() == &target && bindings_[i].property == property)
            return static_cast<int>(i);
    }
    // The value read now becomes the rest value, which ApplyPose uses wherever the clips do not
    // supply the full weight.
    bindings_.push_back({Ref<Transform>(target), property, Read(target, property)});
    return static_cast<int>(bindings_.size()) - 1;
}

// Works on local lists and throws on the first error; members are touched only after the last
// check. Indices follow the controller's own order, so states_[i] always belongs to the
// controller's state i.
void Animator::Resolve(const AnimatorController& c) {
    if (c.states.empty()) throw ArgumentError("animator controller: no states");
    std::vector<std::string> stateNames;
    for (const AnimatorState& s : c.states) stateNames.push_back(s.name);
    CheckUnique(stateNames, "state");
    // Floats and triggers are checked as one list, so a float and a trigger cannot share a name
    // either.
    std::vector<std::string> parameters = c.floatParameters;
    parameters.insert(parameters.end(), c.triggerParameters.begin(), c.triggerParameters.end());
    CheckUnique(parameters, "parameter");
    if (!c.defaultState.empty() && IndexOfName(stateNames, c.defaultState) < 0) {
        throw ArgumentError(fmt::format("animator controller: no default state '{}'", c.defaultState));
    }

    std::vector<State> states;
    std::vector<const AnimationClip*> clips;
    for (const AnimatorState& s : c.states) {
        // The clips of all states lie in one flat list and each state owns a consecutive run of
        // it. The count is filled in once its clips have been added.
        State state{static_cast<int>(clips.size()), 0, nullptr, -1, false};
        if (s.blend) {
            state.blend = &*s.blend;
            state.parameter = IndexOfName(c.floatParameters, s.blend->parameter);
            if (state.parameter < 0) {
                throw ArgumentError(
                    fmt::format("animator controller: state '{}' blends by '{}', which is not "
                                "a float parameter",
                                s.name, s.blend->parameter));
            }
            if (s.blend->children.empty()) {
                throw ArgumentError(
                    fmt::format("animator controller: state '{}' has an empty blend tree", s.name));
            }
            for (size_t i = 0; i < s.blend->children.size(); ++i) {
                const auto& [threshold, clip] = s.blend->children[i];
                if (!clip)
                    throw ArgumentError(
                        fmt::format("animator controller: state '{}' blends a missing clip", s.name));
                // Equal thresholds are accepted; only a falling one is an error, since ChildWeight
                // searches the spans in order.
                if (i > 0 && threshold < s.blend->children[i - 1].first) {
                    throw ArgumentError(
                        fmt::format("animator controller: the thresholds of state '{}' are not "
                                    "ascending",
                                    s.name));
                }
                clips.push_back(clip.get());
                // One looping child is enough to make the whole blend loop.
                state.loop = state.loop || clip->loop;
            }
        } else {
            if (!s.clip)
                throw ArgumentError(fmt::format("animator controller: state '{}' has no clip", s.name));
            clips.push_back(s.clip.get());
            state.loop = s.clip->loop;
        }
        // If one clip was listed before this state and it added three, firstClip is 1 and the
        // count is 4 - 1 = 3.
        state.clipCount = static_cast<int>(clips.size()) - state.firstClip;
        states.push_back(state);
    }

    std::vector<Transition> transitions;
    for (const AnimatorTransition& t : c.transitions) {
        // A from of -1 stands for any state and a trigger of -1 for none. Negative durations
        // become 0, which StartTransition treats as an immediate switch.
        Transition resolved{-1, IndexOfName(stateNames, t.to), -1, std::max(t.duration, 0.0f)};
        if (!t.from.empty()) {
            resolved.from = IndexOfName(stateNames, t.from);
            if (resolved.from < 0)
                throw ArgumentError(fmt::format("animator controller: no state '{}'", t.from));
        }
        if (resolved.to < 0) throw ArgumentError(fmt::format("animator controller: no state '{}'", t.to));
        if (!t.trigger.empty()) {
            resolved.trigger = IndexOfName(c.triggerParameters, t.trigger);
            if (resolved.trigger < 0) {
                throw ArgumentError(fmt::format("animator controller: no trigger parameter '{}'", t.trigger));
            }
        } else if (t.from.empty()) {
            // Without a trigger a transition fires when its source state ends, so it has to name
            // that state.
            throw ArgumentError(
                fmt::format("animator controller: a transition from any state to '{}' needs a "
                            "trigger",
                            t.to));
        }
        transitions.push_back(resolved);
    }

    // Valid: now the animator takes it on.
    Clear();
    states_ = std::move(states);
    transitions_ = std::move(transitions);
    for (const AnimationClip* clip : clips) clips_.push_back({clip, 0});
    floats_.assign(c.floatParameters.size(), 0.0f);
    triggers_.assign(c.triggerParameters.size(), 0);
    // Without a named default the first state plays.
    current_ = c.defaultState.empty() ? 0 : IndexOfName(stateNames, c.defaultState);
    BindTracks();
}

// Flattens the tracks of all clips into one list of binding indices. If the first clip has two
// tracks, the second clip's firstTrack is 2 and its track j is found at 2 + j.
void Animator::BindTracks() {
    // Targets that do not exist are left unbound (-1).
    bindings_.clear();
    trackBindings_.clear();
    for (ClipSlot& slot : clips_) {
        slot.firstTrack = static_cast<int>(trackBindings_.size());
        for (const AnimationTrack& track : slot.clip->tracks)
            trackBindings_.push_back(Bind(track.path, track.property));
    }
    // One sum and one weight per binding, sized here so that Update never has to resize them.
    poseSum_.assign(bindings_.size(), Vec3(0.0f));
    poseWeight_.assign(bindings_.size(), 0.0f);
}

void Animator::Awake() {
    // A scene builder may set the controller before it has made the children or placed them: bind
    // again, with the rest poses as the scene starts.
    if (controller_) BindTracks();
}

// ---- names ----

void Animator::Warn(std::string_view what, std::string_view name) const {
    // Each missing name is logged once, since a script may ask for it every frame. Clear empties
    // the list, so a new controller reports its own.
    for (const auto& [w, n] : warned_) {
        if (w == what && n == name) return;
    }
    warned_.emplace_back(what, std::string(name));
    Log::Warning("Animator on '{}': no {} '{}'", gameObject().name(), what, name);
}

int Animator::FindState(std::string_view name) const {
    if (!controller_) return -1;
    return IndexOf(controller_->states, name,
                   [](const AnimatorState& s) -> const std::string& { return s.name; });
}

int Animator::FindFloat(std::string_view name) const {
    return controller_ ? IndexOfName(controller_->floatParameters, name) : -1;
}

int Animator::FindTrigger(std::string_view name) const {
    return controller_ ? IndexOfName(controller_->triggerParameters, name) : -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = FindFloat(name);
    if (i < 0) return Warn("parameter", name);
    floats_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = FindFloat(name);
    if (i < 0) {
        Warn("parameter", name);
        return 0.0f;
    }
    return floats_[static_cast<size_t>(i)];
}

// The trigger stays set until a transition uses it or it is reset. One set during a cross-fade
// waits until that has finished.
void Animator::SetTrigger(std::string_view name) {
    const int i = FindTrigger(name);
    if (i < 0) return Warn("parameter", name);
    triggers_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = FindTrigger(name);
    if (i < 0) return Warn("parameter", name);
    triggers_[static_cast<size_t>(i)] = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    const int i = FindTrigger(name);
    if (i < 0) {
        Warn("parameter", name);
        return false;
    }
    return triggers_[static_cast<size_t>(i)] != 0;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

// Switches at once and drops a running cross-fade, but leaves parameters and triggers as they are.
// The new pose is written by the next Update.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0 && layer != -1) return Warn("layer", fmt::format("{}", layer));
    const int i = FindState(state);
    if (i < 0) return Warn("state", state);
    current_ = i;
    // NaN and infinity start at 0. Values above 1 are kept: Accumulate wraps them for looping
    // clips, and Advance limits them to 1 for a state that does not loop.
    currentTime_ = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    transition_ = -1;
    next_ = -1;
}

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? controller_->states[static_cast<size_t>(current_)].name : kNone;
}

const std::string& Animator::nextStateName() const {
    return next_ >= 0 ? controller_->states[static_cast<size_t>(next_)].name : kNone;
}

// ---- the frame ----

void Animator::OnEnable() {
    if (Application* app = Application::Current()) app->System<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (Application* app = Application::Current()) {
        // FindSystem can return null, in which case there is nothing to leave.
        if (auto* system = app->FindSystem<AnimatorSystem>()) system->Remove(*this);
    }
}

// The share of one child in its state's blend. With thresholds 0, 1 and 3 and a value of 2, the
// second and third child get 0.5 each and the first gets 0. Beyond either end the outermost child
// has it all.
float Animator::ChildWeight(const State& state, int child) const {
    if (!state.blend) return 1.0f;
    const auto& children = state.blend->children;
    const float v = floats_[static_cast<size_t>(state.parameter)];
    const int last = static_cast<int>(children.size()) - 1;
    if (v <= children.front().first) return child == 0 ? 1.0f : 0.0f;
    if (v >= children.back().first) return child == last ? 1.0f : 0.0f;
    // v lies in exactly one span [t(k), t(k+1)) of distinct thresholds.
    for (int k = 0; k < last; ++k) {
        const float lo = children[static_cast<size_t>(k)].first;
        const float hi = children[static_cast<size_t>(k + 1)].first;
        // The span is open at its upper end, so two equal thresholds form an empty span and the
        // division below never sees zero.
        if (v >= lo && v < hi) {
            const float u = (v - lo) / (hi - lo);
            if (child == k) return 1.0f - u;
            if (child == k + 1) return u;
            return 0.0f;
        }
    }
    // Reached when the parameter is NaN, for which every comparison fails. All children then weigh
    // nothing and the pose falls back to rest.
    return 0.0f;
}

// The weighted mean of the clip lengths: clips of 1 s and 0.5 s at equal weight give 0.75 s. All
// children share one normalized time and so stay in step.
float Animator::StateLength(const State& state) const {
    float length = 0.0f;
    for (int k = 0; k < state.clipCount; ++k) {
        length += ChildWeight(state, k) * clips_[static_cast<size_t>(state.firstClip + k)].clip->length;
    }
    // Advance divides by this, so it must not be zero.
    return std::max(length, 1e-4f);
}

// Normalized time counts passes through the state: half a second of a 2 s state at speed 1 adds
// 0.25. A looping state may run past 1 and is wrapped on sampling; one that does not loop stops at
// either end.
void Animator::Advance(int state, float& normalized, float seconds) const {
    const State& s = states_[static_cast<size_t>(state)];
    const float rate = controller_->states[static_cast<size_t>(state)].speed;
    normalized += seconds * rate / StateLength(s);
    if (!s.loop)
        normalized = std::clamp(normalized, 0.0f, 1.0f);
    else if (normalized < 0.0f)
        normalized = 0.0f;
}

void Animator::StartTransition(int transition) {
    const Transition& t = transitions_[static_cast<size_t>(transition)];
    // The trigger is used up here, so it starts one transition only.
    if (t.trigger >= 0) triggers_[static_cast<size_t>(t.trigger)] = 0;
    // Switching immediately leaves transition_ at -1, so Update never divides by a zero duration.
    if (t.duration <= 0.0f) {
        current_ = t.to;
        currentTime_ = 0;
        return;
    }
    transition_ = transition;
    next_ = t.to;
    nextTime_ = 0;
    transitionElapsed_ = 0;
}

// The first match in the controller's order wins; other triggers that are set stay set for a later
// frame. An any-state transition may also lead back to the current state and restart it.
bool Animator::TryTriggeredTransition() {
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const Transition& t = transitions_[i];
        if (t.trigger < 0 || !triggers_[static_cast<size_t>(t.trigger)]) continue;
        if (t.from >= 0 && t.from != current_) continue;
        StartTransition(static_cast<int>(i));
        return true;
    }
    return false;
}

bool Animator::TryExitTransition() {
    // Advance holds a state that does not loop at exactly 1, which marks its end. Looping states
    // never leave this way.
    if (states_[static_cast<size_t>(current_)].loop || currentTime_ < 1.0f) return false;
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const Transition& t = transitions_[i];
        if (t.trigger >= 0 || t.from != current_) continue;
        StartTransition(static_cast<int>(i));
        return true;
    }
    return false;
}

void Animator::Update(float seconds) {
    if (!controller_ || current_ < 0) return;
    // A negative or non-finite time step counts as no time at all.
    const float dt = std::isfinite(seconds) ? std::max(seconds, 0.0f) * speed : 0.0f;

    // Triggers are looked at before time moves on, so a state entered now already advances in this
    // frame.
    if (!isInTransition()) TryTriggeredTransition();
    Advance(current_, currentTime_, dt);
    if (isInTransition()) {
        Advance(next_, nextTime_, dt);
        transitionElapsed_ += dt;
        if (transitionElapsed_ >= transitions_[static_cast<size_t>(transition_)].duration) {
            // The new state keeps the time it reached during the cross-fade, so its motion carries
            // on without a jump.
            current_ = next_;
            currentTime_ = nextTime_;
            transition_ = -1;
            next_ = -1;
        }
    }
    // Checked after advancing, so a state that ended in this frame starts its exit now. The
    // cross-fade begins with no weight on the next state.
    if (!isInTransition()) TryExitTransition();

    std::fill(poseSum_.begin(), poseSum_.end(), Vec3(0.0f));
    std::fill(poseWeight_.begin(), poseWeight_.end(), 0.0f);
    if (isInTransition()) {
        // After 0.05 s of a 0.2 s transition the next state has weight 0.25 and the current one
        // 0.75.
        const float progress = std::clamp(
            transitionElapsed_ / transitions_[static_cast<size_t>(transition_)].duration, 0.0f, 1.0f);
        Accumulate(current_, currentTime_, 1.0f - progress);
        Accumulate(next_, nextTime_, progress);
    } else {
        Accumulate(current_, currentTime_, 1.0f);
    }
    ApplyPose();
}

// Adds one state's clips to the pose sums; nothing reaches a transform until ApplyPose, so two
// states can be laid over each other.
void Animator::Accumulate(int state, float normalized, float weight) {
    if (weight <= 0.0f) return;
    const State& s = states_[static_cast<size_t>(state)];
    for (int k = 0; k < s.clipCount; ++k) {
        const float w = weight * ChildWeight(s, k);
        if (w <= 0.0f) continue;
        const ClipSlot& slot = clips_[static_cast<size_t>(s.firstClip + k)];
        const AnimationClip& clip = *slot.clip;
        // A normalized time of 2.25 samples a looping clip at 0.25. The clip's own flag decides,
        // so a clip that does not loop holds its end inside a looping blend.
        const float phase = clip.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0f);
        const float time = phase * clip.length;
        for (size_t j = 0; j < clip.tracks.size(); ++j) {
            const int b = trackBindings_[static_cast<size_t>(slot.firstTrack) + j];
            // The track's child was not found when binding.
            if (b < 0) continue;
            poseSum_[static_cast<size_t>(b)] += clip.tracks[j].Evaluate(time) * w;
            poseWeight_[static_cast<size_t>(b)] += w;
        }
    }
}

void Animator::ApplyPose() {
    for (size_t b = 0; b < bindings_.size(); ++b) {
        Transform* target = bindings_[b].target.Get();
        // The target may have been destroyed since it was bound.
        if (!target) continue;
        // Whatever weight the clips left open goes to the rest value: with weight 0.25 on a value
        // of 4 and a rest of 0, the result is 1. A property no playing clip touches returns to
        // rest, so other code's changes to a bound property are overwritten on each update.
        const float rest = std::max(0.0f, 1.0f - poseWeight_[b]);
        Write(*target, bindings_[b].property, poseSum_[b] + bindings_[b].rest * rest);
    }
}

}  // namespace engine
