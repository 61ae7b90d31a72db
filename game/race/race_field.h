#pragma once
// RaceField: the size of the field when a run asks for another one than the level's own (the command
// line, a benchmark). The opponents' system applies it as it starts: opponents beyond the level's own
// take a start grid of their own ahead of the level's (two columns, a row every nine units along the
// track), and a smaller field drops the level's last opponents. Without a choice nothing changes.
#include <optional>

#include "engine/core/templates.h"

class EnemyAISystem;

class RaceField {
public:
    static constexpr int kMaxOpponents = 99;

    // `opponents` opponents in every race of the run, built from `opponent`; nullopt: the level's own.
    // ArgumentError for a count outside 0..kMaxOpponents.
    static void Choose(std::optional<int> opponents, engine::Template opponent = {});
    static std::optional<int> Chosen();

    // Brings the opponents below `system` to the chosen count, before anything collects them. Added
    // opponents are initialised here (the level's initialisation pass listed its objects before they
    // existed); dropped ones are deactivated at once and destroyed at the end of the frame.
    static void Apply(EnemyAISystem& system);
};
