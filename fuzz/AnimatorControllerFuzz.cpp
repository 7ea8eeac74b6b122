// Animator controllers with inline clips: any text either parses or raises ResourceError; a
// controller that parses can be driven by an animator for a few frames.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    fuzz::QuietLogs();
    std::shared_ptr<const engine::AnimatorController> controller;
    try
    {
        controller = engine::AnimatorController::Parse(fuzz::Text(p_data, p_size), "fuzz.json", nullptr);
    }
    catch (const engine::ResourceError&)
    {
        return 0;
    }
    fuzz::MarkRead();
    static engine::Engine s_engine;
    engine::GameObject& object = s_engine.CreateObject("Animated");
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(controller);
    for (int frame = 0; frame < 4; ++frame)
        s_engine.Tick(0.25);
    s_engine.Destroy(object);
    s_engine.Tick(0.0);
    return 0;
}
