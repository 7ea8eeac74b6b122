#pragma once
// A list of listeners a UI control calls (click, value changed). Listeners may add or remove
// listeners, or destroy the control, while being called: Invoke walks a copy.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui
{

template <typename... Args> class UiEvent
{
  public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener p_listener)
    {
        m_listeners.push_back({++m_nextId, std::move(p_listener)});
        return m_nextId;
    }
    void RemoveListener(int p_id)
    {
        std::erase_if(m_listeners, [p_id](const Entry& e) { return e.id == p_id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }

    /// Calls every listener present when Invoke began, in the order they were added.
    void Invoke(Args... p_args) const
    {
        std::vector<Entry> copy = m_listeners;
        for (const Entry& entry : copy)
            entry.call(p_args...);
    }

  private:
    struct Entry
    {
        int id;
        Listener call;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
};

} // namespace engine::ui
