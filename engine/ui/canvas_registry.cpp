/*
 * Keeps the registered canvases as handles that may go dead, so each pass over them drops dead
 * entries first. Add stamps every new entry with a rising sequence number, and FrontToBack uses it
 * to break ties while it sorts the eligible canvases into reused buffers.
 */
#include "engine/ui/canvas_registry.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

CanvasRegistry* CanvasRegistry::current() {
    Application* app = Application::Current();
    return app ? app->FindSystem<CanvasRegistry>() : nullptr;
}

void CanvasRegistry::Add(Canvas& canvas) {
    // Adding a canvas twice keeps its first sequence number; removing and adding it again gives a
    // higher one, which moves it in front of its equals.
    for (Entry& e : entries_) {
        if (e.canvas == &canvas) return;
    }
    entries_.push_back(Entry{Ref<Canvas>(canvas), ++nextSequence_});
}

void CanvasRegistry::Remove(Canvas& canvas) {
    std::erase_if(entries_, [&canvas](const Entry& e) { return e.canvas == &canvas; });
}

void CanvasRegistry::DropDead() {
    std::erase_if(entries_, [](const Entry& e) { return e.canvas.IsNone(); });
}

const std::vector<Canvas*>& CanvasRegistry::FrontToBack() {
    DropDead();
    sorted_.clear();
    sortedSequence_.clear();
    for (const Entry& e : entries_) {
        Canvas& canvas = *e.canvas.Get();
        if (!canvas.isActiveAndEnabled() || !(canvas.overrideSorting() || canvas.isRootCanvas())) continue;
        // Insertion keeps the few canvases of a game in order without allocating once warmed up.
        size_t at = sorted_.size();
        // Sorting orders 0, 5, 0 with sequences 1, 2, 3 build up as [1], [2, 1], [2, 3, 1].
        while (at > 0) {
            const Canvas& before = *sorted_[at - 1];
            const bool inFront =
                canvas.sortingOrder() > before.sortingOrder() ||
                (canvas.sortingOrder() == before.sortingOrder() && e.sequence > sortedSequence_[at - 1]);
            if (!inFront) break;
            --at;
        }
        // Both buffers take the insertion at the same index, since the tie-break above reads them
        // in parallel.
        sorted_.insert(sorted_.begin() + static_cast<std::ptrdiff_t>(at), &canvas);
        sortedSequence_.insert(sortedSequence_.begin() + static_cast<std::ptrdiff_t>(at), e.sequence);
    }
    // The next call overwrites this list, so callers must not keep the reference.
    return sorted_;
}

void CanvasRegistry::SyncToScreen() {
    DropDead();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (Canvas* canvas = entries_[i].canvas.Get()) canvas->SyncToScreen();
    }
}

void CanvasRegistry::LayoutAll() {
    DropDead();
    for (size_t i = 0; i < entries_.size(); ++i) {
        Canvas* canvas = entries_[i].canvas.Get();
        // Nested canvases are passed over because the layout starts at the roots and works down.
        if (canvas && canvas->isRootCanvas()) canvas->rectTransform().LayoutSubtree();
    }
}

}  // namespace engine
