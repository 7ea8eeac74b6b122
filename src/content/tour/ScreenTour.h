#pragma once
// A tour of every screen in every state a player meets (popups, cards on either side, the run
// with its overlays, each results popup), played headless at a fixed frame time so that the
// same view looks the same each time. `chalkdash shots` draws each view at each screen shape;
// the layout tests check the rectangles of the controls of each view.
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace content
{

/// A phone or window shape, at 720 pixels high (the layout depends on the shape alone).
struct TourShape
{
    std::string name; ///< "16x9"
    int width = 0;
    int height = 0;
};

/// 4:3, 16:10, 16:9, 19.5:9 and 21:9.
const std::vector<TourShape>& TourShapes();
/// The names of the views, in tour order ("title", "card_left", "results_reward", ...).
const std::vector<std::string>& TourViews();

/// Plays p_view on p_engine: sets up the save data the view needs, loads its screen and drives
/// it with input and the screens' own operations until the view has settled. p_engine has all
/// content registered, a data directory of its own and scripted platform services; its screen
/// size is the shape to lay out for. Throws std::invalid_argument for an unknown view.
void PlayTourView(engine::Engine& p_engine, const std::string& p_view);

/// Runs p_engine for p_seconds of frames at 60 frames a second.
void RunFor(engine::Engine& p_engine, double p_seconds);

} // namespace content
