#pragma once
// The render sample: sprites, a tiled background, a gradient line and particles, built from the
// sample art in tests/fixtures/render.
#include "engine/core/Engine.h"

#include <filesystem>

namespace app
{

/// The largest side of a sample's picture or window: a 4K screen and a little more. Past that
/// the software renderer's frames take minutes and gigabytes for a picture nobody needs.
constexpr int MAX_SAMPLE_SIDE = 4096;

/// Where the sample art lives (the source tree's render fixtures).
std::filesystem::path SampleArtFolder();
/// Builds the sample into p_engine's active scene. Throws ResourceError when art is missing.
void BuildSampleScene(engine::Engine& p_engine, const std::filesystem::path& p_art = SampleArtFolder());

} // namespace app
