#pragma once
// Base of everything a Ref can point at, and Ref itself: a handle that reads as null once
// its target has been destroyed, so "is the target gone?" never meets a dangling pointer.
#include <memory>
#include <stdexcept>
#include <string>

namespace engine
{

class Object
{
  public:
    Object() : m_lifeToken(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Shared with every Ref to this object; expires when the object is deleted.
    const std::shared_ptr<char>& LifeToken() const { return m_lifeToken; }

  private:
    std::shared_ptr<char> m_lifeToken;
};

/// Raised when code dereferences a Ref whose target is gone.
class MissingReferenceError : public std::logic_error
{
  public:
    using std::logic_error::logic_error;
};

/// Non-owning handle to an engine object. Cheap to copy; Get() is null once the target is deleted.
template <typename T> class Ref
{
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p_target) : m_target(p_target)
    {
        if (p_target != nullptr)
            m_token = p_target->LifeToken();
    }
    Ref(T& p_target) : Ref(&p_target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& p_other) : Ref(p_other.Get())
    {
    }

    T* Get() const { return m_token.expired() ? nullptr : m_target; }
    /// Throws MissingReferenceError when the target is gone (never a dangling access).
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& p_other) const { return Get() == p_other.Get(); }
    bool operator==(const T* p_other) const { return Get() == p_other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset()
    {
        m_target = nullptr;
        m_token.reset();
    }

  private:
    T& Deref() const
    {
        T* target = Get();
        if (target == nullptr)
            throw MissingReferenceError(
                "the object behind this reference has been destroyed or was never set");
        return *target;
    }

    T* m_target = nullptr;
    std::weak_ptr<char> m_token;
};

} // namespace engine
