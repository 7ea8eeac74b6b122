#pragma once
// Outcomes that the page's JavaScript reports later (a share sheet closing, the browser's
// storage finishing a write), held until the engine's next DeliverResults on the main thread,
// so that no callback ever runs inside a browser event or inside the call that started it.
#include <functional>

namespace engine
{

class WebResults
{
  public:
    /// An outcome code the page reports; what each means belongs to the caller.
    using Callback = std::function<void(int p_code)>;

    /// Keeps p_callback until the page reports p_id's outcome; returns the id to hand to the page.
    static int Expect(Callback p_callback);
    /// Records an outcome now (for results known at once), delivered with the others.
    static void Report(int p_id, int p_code);
    /// Runs the callbacks of the outcomes reported since the last call, in order. A callback may
    /// expect further outcomes. Main thread only.
    static void Deliver();
    /// Outcomes expected and not delivered yet.
    static int Pending();
};

} // namespace engine
