#pragma once
// Templates of the drawing: the chalk line and the drawing surface with its tap marker, pen
// dust, per-colour specks and the puffs where lines vanish.
#include <vector>

namespace engine
{
struct Color;
class Engine;
class Gradient;
} // namespace engine

namespace content
{

/// "Drawing/Line" and "Drawing/WorldCanvas" (the surface starts disabled: the run controller
/// enables it by handing over the level).
void RegisterDrawingContent(engine::Engine& p_engine);

/// The chalk colours of the stroke cycle, in order (at least three).
std::vector<engine::Color> ChalkColours();
/// The line gradient of each chalk colour, in the same order.
std::vector<engine::Gradient> ChalkGradients();

} // namespace content
