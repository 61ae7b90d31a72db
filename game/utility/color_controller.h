#pragma once
// Slowly cycles the two colours of a vertical-gradient background material ("_TopColor" and
// "_BottomColor") through a shuffled copy of a designer palette. The shuffle is one random cycle
// (Sattolo's), so no entry keeps its place. The colours ease toward the current entry at
// bgTransitionSpeed per second; the target moves on when the bottom colour has arrived and at every
// 5-second tick of scaled game time, whichever comes first. BlockColor steps a block colour through
// the palette's block colours on every reading.
//
// An empty palette stops the start-up (Reset) with an IndexError; one entry holds the background on it.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/render/material.h"
#include "engine/sched/subscription.h"
#include "game/utility/color_palette.h"

class ColorController : public engine::Behaviour {
public:
    static constexpr float kTickSeconds = 5.0f;
    static constexpr std::string_view kTopColor = "_TopColor";
    static constexpr std::string_view kBottomColor = "_BottomColor";

    ColorPalette* colorPalette = nullptr;  // owned by the asset database; never changed here
    std::vector<ColorBP> colors;
    float delta = 0.0f;
    float time = 0.0f;
    int32_t blockIndexFrom = 0;
    int32_t blockIndexTo = 0;
    engine::MaterialRef backgroundMat;
    float bgTransitionSpeed = 0.0f;
    engine::Color bgTopColor;
    engine::Color bgBottomColor;
    engine::Color topBGTo;
    engine::Color bottomBGTo;
    int32_t bgIndexFrom = 0;
    int32_t bgIndexTo = 0;

    void Reset();
    void Shuffle();
    void nextColor();
    // Reading advances the block colour (and the background target with it).
    engine::Color BlockColor();

protected:
    void Awake() override;
    void Update() override;

private:
    // The index after `index`, wrapping to 0 at the end.
    int32_t Next(int32_t index) const;
    // IndexError outside the working copy.
    const ColorBP& Entry(int32_t index) const;
    void TargetBetween(float t);

    engine::Subscription ticks_;
};
