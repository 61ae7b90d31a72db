#pragma once
// A post-processing volume: a profile of screen effects applied with a weight. The renderer reads the
// blend of the active volumes; game code drives a volume's weight (the speed look follows the speed).
#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"

namespace engine {

// The neutral profile is the default one: no effect at all.
struct PostProcessProfile {
    float vignette = 0;
    float bloom = 0;
    float chromaticAberration = 0;
    float saturation = 0;
    Color tint = Color(1, 1, 1, 1);
    float motionBlur = 0;

    // Every value blended linearly; t is not clamped.
    static PostProcessProfile Lerp(const PostProcessProfile& a, const PostProcessProfile& b, float t);
    friend bool operator==(const PostProcessProfile&, const PostProcessProfile&) = default;
};

class PostProcessVolume : public Behaviour {
public:
    // Only global volumes take part in Blend(); a local one applies where the camera is inside its
    // bounds, which is the renderer's to decide.
    bool isGlobal = true;
    float priority = 0;
    PostProcessProfile profile;

    float weight() const { return weight_; }
    void SetWeight(float w);  // clamped to 0..1; NaN reads as 0

    // The neutral profile with every enabled global volume on an active object blended over it by its
    // weight, lowest priority first (equal priorities in the order they were enabled), so the highest
    // priority has the last word.
    static PostProcessProfile Blend();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PostProcessVolumes;
    float weight_ = 1;
    uint64_t enableOrder_ = 0;
};

// The volumes that are active and enabled, for Blend and the renderer.
class PostProcessVolumes final : public ApplicationSystem {
public:
    PostProcessVolumes() { volumes_.reserve(16); }
    // In blend order (by priority, then by enable order).
    const std::vector<PostProcessVolume*>& SortedVolumes();

    void Add(PostProcessVolume& volume);
    void Remove(PostProcessVolume& volume);

private:
    std::vector<PostProcessVolume*> volumes_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
