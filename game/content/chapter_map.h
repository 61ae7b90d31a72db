#pragma once
// The chapter map scene: three chapters of five stations along drawn paths, the map camera, and the
// map's own panel.
#include "engine/core/scene.h"

namespace game::content {

inline constexpr int kMapChapters = 3;
inline constexpr int kStationsPerChapter = 5;

void BuildChapterMapScene(engine::Scene& scene);

}  // namespace game::content
