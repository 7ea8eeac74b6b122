#pragma once
// Everything an editor would have made, registered with an engine: project settings, templates,
// data assets and the scene of every screen.
namespace engine
{
class Engine;
}

namespace content
{

struct ContentOptions
{
    /// Every screen carries a button that opens the debug panel.
    bool debug = false;
};

/// Applies the project settings, registers every template and scene, and loads the data assets
/// (level list, character infos). Call once per engine, before loading any scene.
void RegisterAll(engine::Engine& p_engine, const ContentOptions& p_options = {});

} // namespace content
