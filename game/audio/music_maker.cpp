/*
 * Keeps the one installed maker in a function-local static, created on first use and empty until
 * InstallMusicMaker fills it.
 */
#include "game/audio/music_maker.h"

#include <utility>

namespace Vorn::Managers::Audio {

namespace {
MusicMaker& Installed() {
    static MusicMaker maker;
    return maker;
}
}  // namespace

void InstallMusicMaker(MusicMaker maker) { Installed() = std::move(maker); }

const MusicMaker& InstalledMusicMaker() { return Installed(); }

}  // namespace Vorn::Managers::Audio
