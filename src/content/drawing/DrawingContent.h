#pragma once
// Templates of the drawing: the chalk line.
#include <vector>

namespace engine
{
class Engine;
class Gradient;
} // namespace engine

namespace content
{

/// "Drawing/Line".
void RegisterDrawingContent(engine::Engine& p_engine);

/// The chalk colours of the stroke cycle, in order (at least three).
std::vector<engine::Gradient> ChalkGradients();

} // namespace content
