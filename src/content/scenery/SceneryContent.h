#pragma once
// The background templates ("BG/" + each background name, a Parallax on the root) and the
// landmark templates ("Landmarks/" + each landmark name).
namespace engine
{
class Engine;
}

namespace content
{

/// The parallax layer table (assets/Data/parallax.json), read when a background is first built.
inline constexpr const char* PARALLAX_TABLE = "Data/parallax";

/// Registers every scenery template with p_engine's resources. Sprites load when a template is
/// instantiated, so this needs no render target.
void RegisterSceneryContent(engine::Engine& p_engine);

} // namespace content
