/*
 * Advances the engine by a constant frame time, testing quit and the frame limit before a tick and
 * the stop predicate after it.
 */
#include "engine/core/HeadlessLoop.h"

namespace engine
{

long RunHeadless(Engine& p_engine, const HeadlessSettings& p_settings, const std::function<bool()>& p_stop)
{
    long frames = 0;
    while (!p_engine.QuitRequested() && (p_settings.maxFrames == 0 || frames < p_settings.maxFrames))
    {
        p_engine.Tick(p_settings.frameSeconds);
        ++frames;
        if (p_stop && p_stop())
            break;
    }
    return frames;
}

} // namespace engine
