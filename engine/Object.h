#pragma once
// Root of every engine object that game code may hold a handle to.
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() = default;
    // A copy is a new object: it gets its own life, so handles to the source never see it.
    Object(const Object&) : m_life(std::make_shared<Life>()) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Text form of the object, as traces and error lines print it.
    virtual std::string ToString() const;

    // False once the object was destroyed or marked destroyed; handles read this.
    bool IsAlive() const { return !m_dead; }

protected:
    // Marks the object as gone for every handle, before its memory is released.
    void MarkDead() { m_dead = true; }

private:
    template <class T> friend class Ref;
    struct Life {};
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    bool m_dead = false;
};

// Non-owning handle: reads as null once the object is destroyed, so a stale pointer is never used.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.get()); }

    T* get() const {
        if (!m_ptr || m_life.expired()) return nullptr;
        return static_cast<const Object*>(m_ptr)->IsAlive() ? m_ptr : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    void Reset(T* p) {
        m_ptr = p;
        if (p) m_life = static_cast<Object*>(p)->m_life;
        else m_life.reset();
    }
    T* m_ptr = nullptr;
    std::weak_ptr<Object::Life> m_life;
};

// A handle of the object's dynamic type, or null when it is not one.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) { return Ref<T>(dynamic_cast<T*>(r.get())); }

} // namespace engine
