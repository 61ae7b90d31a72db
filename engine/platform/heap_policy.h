#pragma once
// How the process's allocator treats freed memory while a window draws.

namespace engine {

// Keeps up to kKeptFreeHeapBytes of freed memory at the top of the heap for reuse instead of handing it
// back to the system as soon as it is free. Mesa's rasteriser on the CPU bins every frame's triangles
// into blocks it allocates and frees again each frame (about 6 MB at 540x960): handed back, those pages
// were faulted in and zeroed anew every frame, a third of the main thread's time in a race. The peak
// resident set does not move (the heap reaches that height every frame anyway). Process-wide, idempotent;
// does nothing where the C library has no such setting.
void KeepFreedHeapForReuse();

inline constexpr int kKeptFreeHeapBytes = 64 << 20;

}  // namespace engine
