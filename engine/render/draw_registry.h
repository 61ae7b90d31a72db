#pragma once
// DrawRegistry: the drawables that are active and enabled (mesh renderers, world texts, blob
// shadows, scene lightings), for the renderer to walk each frame without searching the scenes. Only a renderer makes
// it, so a headless run keeps no list at all; when it is made after scenes have loaded it gathers
// what is already enabled.
#include <vector>

#include "engine/core/application.h"

namespace engine {

class MeshRenderer;
class WorldText;
class BlobShadow;
class SceneLighting;

class DrawRegistry final : public ApplicationSystem {
public:
    DrawRegistry();

    // The registry of the current application if a renderer made one, else nullptr.
    static DrawRegistry* Find();

    // In the order they became enabled.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<WorldText*>& worldTexts() const { return worldTexts_; }
    const std::vector<BlobShadow*>& blobShadows() const { return blobShadows_; }
    const std::vector<SceneLighting*>& lightings() const { return lightings_; }

    // Engine internals: a drawable joins on OnEnable and leaves on OnDisable.
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(WorldText& text);
    void Remove(WorldText& text);
    void Add(BlobShadow& shadow);
    void Remove(BlobShadow& shadow);
    void Add(SceneLighting& lighting);
    void Remove(SceneLighting& lighting);

private:
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<WorldText*> worldTexts_;
    std::vector<BlobShadow*> blobShadows_;
    std::vector<SceneLighting*> lightings_;
};

}  // namespace engine
