/*
 * Enters the shadow in the draw registry while it is enabled; without a registry both calls do
 * nothing.
 */
#include "engine/render/blob_shadow.h"

#include "engine/render/draw_registry.h"

namespace engine {

void BlobShadow::OnEnable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Add(*this);
}

void BlobShadow::OnDisable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Remove(*this);
}

}  // namespace engine
