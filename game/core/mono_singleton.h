#pragma once
// MonoSingleton<T>: the one scene component of a kind that the whole game reaches through Instance().
// T names itself for the object made on demand: `static constexpr const char* FullTypeName`.
#include <mutex>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Vorn::Utility {

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    // The instance: the one found among the loaded scenes, or a new object made for it.
    static T* Instance() {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Instance || m_ShuttingDown) {
            m_Instance = engine::FindObjectOfType<T>();
            if (!m_Instance) {
                engine::GameObject& go = engine::GameObject::Create(std::string(T::FullTypeName) + " (Singleton)");
                m_Instance = &go.AddComponent<T>();
                m_ShuttingDown = false;
            }
        }
        return m_Instance.Get();
    }
    // The instance if one exists, without making one: for parts that can do without it.
    static T* Existing() {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Instance || m_ShuttingDown) {
            T* found = engine::FindObjectOfType<T>();
            if (!found) return nullptr;
            m_Instance = found;
        }
        return m_Instance.Get();
    }
    // Whether the lookup searches again on every call (after a quit or a destruction of the kind).
    static bool ShuttingDown() { return m_ShuttingDown; }

protected:
    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

}  // namespace Vorn::Utility
