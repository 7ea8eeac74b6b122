#pragma once
// Where a written file becomes safe. On the desktop a file is stored once it is written. In the
// browser build the data folder lives in memory and is copied to the browser's IndexedDB: after
// each save the copy is brought up to date, and a copy the browser refuses (private browsing,
// a full quota) is a save that did not happen.
#include <functional>

namespace engine
{

class DurableStorage
{
  public:
    /// Call after a file in the data folder was written. p_onFailure runs once, later, on the
    /// main thread, if the browser cannot keep it; on the desktop it never runs.
    static void Persist(std::function<void()> p_onFailure);
};

} // namespace engine
