#pragma once
// The render sample: sprites, a tiled background, a gradient line and particles, built from the
// sample art in tests/fixtures/render.
#include "engine/core/Engine.h"

#include <filesystem>

namespace app
{

/// Where the sample art lives (the source tree's render fixtures).
std::filesystem::path SampleArtFolder();
/// Builds the sample into p_engine's active scene. Throws ResourceError when art is missing.
void BuildSampleScene(engine::Engine& p_engine, const std::filesystem::path& p_art = SampleArtFolder());

} // namespace app
