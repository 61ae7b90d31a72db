/*
 * Enabled lightings enlist in the draw registry and leave it when disabled, and Current reads the
 * back of that list. Without a registry, enlisting is skipped and Current returns nullptr.
 */
#include "engine/render/scene_lighting.h"

#include "engine/core/transform.h"
#include "engine/render/draw_registry.h"

namespace engine {

Vec3 SceneLighting::sunDirection() const { return transform().forward(); }

SceneLighting* SceneLighting::Current() {
    DrawRegistry* registry = DrawRegistry::Find();
    if (!registry || registry->lightings().empty()) return nullptr;
    return registry->lightings().back();
}

void SceneLighting::OnEnable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Add(*this);
}

void SceneLighting::OnDisable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Remove(*this);
}

}  // namespace engine
