#pragma once
// The preference records of a PlayerPrefsManager, one class per value type. A record caches its
// value: a get answers from the cache, a set writes the cache and then the store under PrefName.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class AssetFields;
}

namespace Vorn::Managers {

class PrefIntData {
public:
    std::string PrefName;
    int32_t DefaultValue = 0;

    void SetInt(int32_t value);
    int32_t GetIntValue() const { return _val; }
    int32_t val() const { return _val; }
    void Setval(int32_t value) { SetInt(value); }

    void Describe(engine::AssetFields& f);

private:
    int32_t _val = 0;
};

class PrefFloatData {
public:
    std::string PrefName;
    float DefaultValue = 0.0f;

    void SetFloat(float value);
    float GetFloatValue() const { return _val; }
    float val() const { return _val; }
    void Setval(float value) { SetFloat(value); }

    void Describe(engine::AssetFields& f);

private:
    float _val = 0.0f;
};

class PrefStringData {
public:
    std::string PrefName;
    std::string DefaultValue;

    void SetString(std::string_view value);
    const std::string& GetStringValue() const { return _val; }
    const std::string& val() const { return _val; }
    void Setval(std::string_view value) { SetString(value); }

    void Describe(engine::AssetFields& f);

private:
    std::string _val;
};

}  // namespace Vorn::Managers
