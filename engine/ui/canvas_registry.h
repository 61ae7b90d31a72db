#pragma once
// CanvasRegistry: the enabled canvases of the running application, and their order for drawing and
// touches. Canvases join it while they are enabled.
#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/ref.h"

namespace engine {

class Canvas;

class CanvasRegistry final : public ApplicationSystem {
public:
    // The registry of the running application, or nullptr when none was made.
    static CanvasRegistry* current();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    size_t size() const { return entries_.size(); }

    // The canvases that sort on their own (root canvases, and nested ones with overrideSorting),
    // front-most first: higher sortingOrder first, then the one enabled last. The list is rebuilt at
    // every call in a buffer the registry keeps.
    const std::vector<Canvas*>& FrontToBack();

    // Fits every root screen-space canvas to the screen.
    void SyncToScreen();
    // Lays out every canvas's tree.
    void LayoutAll();

private:
    struct Entry {
        Ref<Canvas> canvas;
        uint64_t sequence = 0;
    };
    void DropDead();

    std::vector<Entry> entries_;
    std::vector<Canvas*> sorted_;
    std::vector<uint64_t> sortedSequence_;
    uint64_t nextSequence_ = 0;
};

}  // namespace engine
