/*
 * Blends the profiles of the enabled global volumes into one, starting from the neutral profile.
 * Volumes join and leave the shared PostProcessVolumes list as they are enabled and disabled.
 * Blend asks that list for its order and lays each profile over the result so far, so later
 * volumes cover earlier ones.
 */
#include "engine/render/post_process_volume.h"

#include <algorithm>
#include <cmath>

namespace engine {

PostProcessProfile PostProcessProfile::Lerp(const PostProcessProfile& a, const PostProcessProfile& b,
                                            float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    PostProcessProfile out;
    out.vignette = mix(a.vignette, b.vignette);
    out.bloom = mix(a.bloom, b.bloom);
    out.chromaticAberration = mix(a.chromaticAberration, b.chromaticAberration);
    out.saturation = mix(a.saturation, b.saturation);
    out.tint = Color::LerpUnclamped(a.tint, b.tint, t);
    out.motionBlur = mix(a.motionBlur, b.motionBlur);
    return out;
}

// NaN is caught first because clamp would let it through, and it would then spread into the blend.
void PostProcessVolume::SetWeight(float w) { weight_ = std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 1.0f); }

void PostProcessVolume::OnEnable() {
    if (Application* app = Application::Current()) app->System<PostProcessVolumes>().Add(*this);
}

void PostProcessVolume::OnDisable() {
    if (Application* app = Application::Current()) {
        if (auto* volumes = app->FindSystem<PostProcessVolumes>()) volumes->Remove(*this);
    }
}

PostProcessProfile PostProcessVolume::Blend() {
    PostProcessProfile result;
    Application* app = Application::Current();
    auto* volumes = app ? app->FindSystem<PostProcessVolumes>() : nullptr;
    if (!volumes) return result;
    for (const PostProcessVolume* volume : volumes->SortedVolumes()) {
        if (volume->isGlobal && volume->weight_ > 0.0f) {
            // Each weight acts on the result so far: a vignette of 0.4 at weight 1, then 0.8 at
            // weight 0.5, gives 0.6.
            result = PostProcessProfile::Lerp(result, volume->profile, volume->weight_);
        }
    }
    return result;
}

void PostProcessVolumes::Add(PostProcessVolume& volume) {
    if (std::find(volumes_.begin(), volumes_.end(), &volume) != volumes_.end()) return;
    // A fresh number for each enabling, so a volume switched off and on again goes behind others
    // of equal priority.
    volume.enableOrder_ = ++nextOrder_;
    volumes_.push_back(&volume);
}

void PostProcessVolumes::Remove(PostProcessVolume& volume) { std::erase(volumes_, &volume); }

const std::vector<PostProcessVolume*>& PostProcessVolumes::SortedVolumes() {
    // Priorities are public fields that change at any time, so the order is settled when it is read.
    // An insertion sort: the list is short, nearly always sorted already, and it needs no buffer.
    auto before = [](const PostProcessVolume* x, const PostProcessVolume* y) {
        return x->priority != y->priority ? x->priority < y->priority : x->enableOrder_ < y->enableOrder_;
    };
    for (size_t i = 1; i < volumes_.size(); ++i) {
        PostProcessVolume* item = volumes_[i];
        size_t j = i;
        // Larger entries shift up one place until `item` fits; a list already in order costs one
        // comparison per volume.
        for (; j > 0 && before(item, volumes_[j - 1]); --j) volumes_[j] = volumes_[j - 1];
        volumes_[j] = item;
    }
    return volumes_;
}

}  // namespace engine
