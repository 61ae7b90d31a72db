#pragma once
// The argument records that travel with events. Each record names its kind and writes its fields by
// name, so an event log can show any record without knowing every kind.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Vorn::Managers::Events {

class EventArgs {
public:
    EventArgs() = default;
    EventArgs(const EventArgs&) = default;
    EventArgs& operator=(const EventArgs&) = default;
    virtual ~EventArgs() = default;

    virtual const char* KindName() const { return "EventArgs"; }
    // Adds the record's fields to `out` under their own names.
    virtual void WriteFields(nlohmann::json& out) const;
};

class BoolArgs : public EventArgs {
public:
    explicit BoolArgs(bool value) : value(value) {}
    const char* KindName() const override { return "BoolArgs"; }
    void WriteFields(nlohmann::json& out) const override;

    bool value;
};

class CurrencyArgs : public EventArgs {
public:
    CurrencyArgs(int32_t currencyId, int32_t changeAmount, bool addIncrementally)
        : currencyId(currencyId), changeAmount(changeAmount), addIncrementally(addIncrementally) {}
    const char* KindName() const override { return "CurrencyArgs"; }
    void WriteFields(nlohmann::json& out) const override;

    int32_t currencyId;  // index into the currency table
    int32_t changeAmount;
    bool addIncrementally;
};

class FloatArgs : public EventArgs {
public:
    explicit FloatArgs(float value) : value(value) {}
    const char* KindName() const override { return "FloatArgs"; }
    void WriteFields(nlohmann::json& out) const override;

    float value;
};

class IntArgs : public EventArgs {
public:
    explicit IntArgs(int32_t value) : value(value) {}
    const char* KindName() const override { return "IntArgs"; }
    void WriteFields(nlohmann::json& out) const override;

    int32_t value;
};

class LevelLoadedArgs : public EventArgs {
public:
    LevelLoadedArgs(int32_t tutorialLevelCount, int32_t totalLevelCount, bool shuffle, bool sceneMode,
                    bool useManagerSceneLightSettings)
        : tutorialLevelCount(tutorialLevelCount),
          totalLevelCount(totalLevelCount),
          shuffle(shuffle),
          sceneMode(sceneMode),
          useManagerSceneLightSettings(useManagerSceneLightSettings) {}
    const char* KindName() const override { return "LevelLoadedArgs"; }
    void WriteFields(nlohmann::json& out) const override;

    // The levels at the head of the order that are played once, in order, and never again.
    int32_t tutorialLevelCount;
    // The levels of the current level type (level scenes or level templates).
    int32_t totalLevelCount;
    // Whether the order is shuffled once it has been played through.
    bool shuffle;
    // True for a level that is a scene of its own, false for a template in the shared level scene.
    bool sceneMode;
    bool useManagerSceneLightSettings;
};

class StringArgs : public EventArgs {
public:
    explicit StringArgs(std::string value) : value(std::move(value)) {}
    const char* KindName() const override { return "StringArgs"; }
    void WriteFields(nlohmann::json& out) const override;

    std::string value;
};

}  // namespace Vorn::Managers::Events
