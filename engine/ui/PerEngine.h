#pragma once
// A platform service that lives exactly as long as the current engine: made on first use and
// owned by the engine through a frame hook, so the next engine (the next test) starts afresh
// and no service outlives the world it serves.
//
//   class Input { public: static constexpr Engine::Phase kPhase = Engine::Phase::Input;
//                 void OnFrame(); ... };
//   Input& in = PerEngine<Input>::Get();
#include <memory>

#include "engine/Engine.h"

namespace engine {

template <class T>
class PerEngine {
public:
    // The service of the current engine; made (and its hook added) on first use.
    static T& Get() {
        if (auto p = Slot().lock()) return *p;
        Engine& e = Engine::Current();
        auto p = std::make_shared<T>();
        Slot() = p;
        e.AddFrameHook(T::kPhase, [p] { p->OnFrame(); });
        return *p;
    }
    // The service when one exists for the running engine; never makes one.
    static T* Find() {
        if (!Engine::HasCurrent()) return nullptr;
        return Slot().lock().get();
    }

private:
    static std::weak_ptr<T>& Slot() {
        static std::weak_ptr<T> slot;
        return slot;
    }
};

} // namespace engine
