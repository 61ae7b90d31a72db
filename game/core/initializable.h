#pragma once
// An object that a level's initialisation pass starts explicitly, in hierarchy order, instead of
// relying on the engine's own start callbacks.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};
