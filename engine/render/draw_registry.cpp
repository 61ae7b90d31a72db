/*
 * Keeps a list of raw pointers for each kind of drawable, filled by a search at construction and
 * by Add and Remove from then on. The lists own nothing, so a drawable must be removed before it
 * is destroyed.
 */
#include "engine/render/draw_registry.h"

#include <algorithm>

#include "engine/core/find_objects.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/world_text.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // A repeated Add changes nothing and keeps the first position, at the cost of a walk through
    // the list.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void Gather(std::vector<T*>& list) {
    for (T* item : FindObjectsOfType<T>()) {
        if (item->isActiveAndEnabled()) AddOnce(list, *item);
    }
}

}  // namespace

DrawRegistry::DrawRegistry() {
    // Starting room, not limits: the lists grow past these sizes.
    meshRenderers_.reserve(1024);
    worldTexts_.reserve(64);
    blobShadows_.reserve(32);
    Gather(meshRenderers_);
    Gather(worldTexts_);
    Gather(blobShadows_);
    Gather(lightings_);
}

DrawRegistry* DrawRegistry::Find() {
    Application* app = Application::Current();
    return app ? app->FindSystem<DrawRegistry>() : nullptr;
}

void DrawRegistry::Add(MeshRenderer& renderer) { AddOnce(meshRenderers_, renderer); }
// Removing an absent item does nothing, and the others keep their order. Add and Remove can
// invalidate iterators, so neither may run while a list is being walked.
void DrawRegistry::Remove(MeshRenderer& renderer) { std::erase(meshRenderers_, &renderer); }
void DrawRegistry::Add(WorldText& text) { AddOnce(worldTexts_, text); }
void DrawRegistry::Remove(WorldText& text) { std::erase(worldTexts_, &text); }
void DrawRegistry::Add(BlobShadow& shadow) { AddOnce(blobShadows_, shadow); }
void DrawRegistry::Remove(BlobShadow& shadow) { std::erase(blobShadows_, &shadow); }
void DrawRegistry::Add(SceneLighting& lighting) { AddOnce(lightings_, lighting); }
void DrawRegistry::Remove(SceneLighting& lighting) { std::erase(lightings_, &lighting); }

}  // namespace engine
