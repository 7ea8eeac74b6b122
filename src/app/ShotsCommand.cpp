// chalkdash shots DIR: a screenshot of every screen in every state of the screen tour, at every
// phone shape, headless; the layout faults found on each are printed beside it.
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/ScratchDataDir.h"
#include "content/Content.h"
#include "content/tour/LayoutCheck.h"
#include "content/tour/ScreenTour.h"
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace
{
namespace fs = std::filesystem;
using app::CommandError;

const char* USAGE = "usage: chalkdash shots DIR [--shape NAME]... [--view NAME]... [--height PIXELS]";

// No names means everything. Otherwise the result follows the order of the names, and a name given
// twice is picked twice. Callers spell out T because a lambda converts to the function pointer
// p_name only once T is known. The result is a copy, so RunShots may resize its shapes freely.
template <typename T>
std::vector<T> Pick(const std::vector<T>& p_all, const std::vector<std::string>& p_names,
                    const std::string& p_kind, std::string (*p_name)(const T&))
{
    if (p_names.empty())
        return p_all;
    std::vector<T> picked;
    for (const std::string& name : p_names)
    {
        auto it =
            std::find_if(p_all.begin(), p_all.end(), [&](const T& p_item) { return p_name(p_item) == name; });
        if (it == p_all.end())
            throw CommandError{"no " + p_kind + " \"" + name + "\"\n" + USAGE};
        picked.push_back(*it);
    }
    return picked;
}

int RunShots(const app::CommandLine& p_command)
{
    std::optional<fs::path> out;
    std::vector<std::string> shapeNames, viewNames;
    int height = 0;
    const auto& args = p_command.args;
    // The first argument without leading dashes becomes the output folder; a second one is refused
    // as unknown. --shape and --view add up when repeated, while the last --height wins.
    for (size_t i = 0; i < args.size(); ++i)
    {
        auto value = [&]() -> std::string
        {
            if (i + 1 >= args.size())
                throw CommandError{"option " + args[i] + " needs a value\n" + USAGE};
            return args[++i];
        };
        if (args[i] == "--shape")
            shapeNames.push_back(value());
        else if (args[i] == "--view")
            viewNames.push_back(value());
        else if (args[i] == "--height")
        {
            std::string text = value();
            height = std::atoi(text.c_str());
            // atoi stops at the first character that is not a digit and gives 0 when there is no
            // number. Turning the result back into text catches the rest: "720px" reads as 720,
            // but "720" is not "720px". "0720" is refused the same way.
            if (height < 240 || height > 4320 || std::to_string(height) != text)
                throw CommandError{"--height takes a number of pixels from 240 to 4320, not \"" + text +
                                   "\""};
        }
        else if (!out && !args[i].starts_with("--"))
            out = args[i];
        else
            throw CommandError{"unknown argument \"" + args[i] + "\"\n" + USAGE};
    }
    if (!out)
        throw CommandError{std::string("give the folder for the screenshots\n") + USAGE};
    auto shapes = Pick<content::TourShape>(content::TourShapes(), shapeNames, "shape",
                                           [](const content::TourShape& p_shape) { return p_shape.name; });
    if (height > 0)
        for (content::TourShape& shape : shapes)
        {
            // Keeps the shape's proportions: 1280 by 720 at height 1080 becomes 1920 by 1080. The
            // width has to be worked out before the height is overwritten, and in double, so that
            // the division is not cut to a whole number before rounding.
            shape.width =
                static_cast<int>(std::lround(static_cast<double>(shape.width) * height / shape.height));
            shape.height = height;
        }
    auto views = Pick<std::string>(content::TourViews(), viewNames, "view",
                                   [](const std::string& p_view) { return p_view; });
    // Comes before the tour, so an unusable folder is reported before any screen is played.
    app::CommandFiles::CheckOutputFolder("shots", *out);

    // Headless and silent: no sound device is opened for pictures.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Saves and settings of the tour's own, removed afterwards: the player's are never touched.
    app::ScratchDataDir data(p_command.dirs, true);
    // The tour opens no web page, shares nothing and logs no events.
    engine::Platform::Install(engine::Platform::Scripted());

    size_t faultCount = 0;
    for (const std::string& view : views)
        for (const content::TourShape& shape : shapes)
        {
            // A new engine for each picture, so nothing a view did to the engine's state carries
            // over into the next.
            engine::Engine engine;
            // Set before content is registered and the view is played, so that storage already
            // points at the scratch directory when they run.
            engine.GetSubsystem<engine::Storage>().SetDirSettings(data.Settings());
            engine.SetRethrowCallbackErrors(true);
            auto& render = engine.GetSubsystem<engine::RenderSystem>();
            // Gives the layout its screen size while there is no target to draw into yet; the
            // target made further down has the same size.
            render.SetVirtualScreenSize(shape.width, shape.height);
            content::RegisterAll(engine);
            content::PlayTourView(engine, view);
            // Drawing in software is slow: only the frame kept is drawn.
            fs::path file = *out / (view + "_" + shape.name + ".png");
            render.CreateOffscreenTarget(shape.width, shape.height);
            // The request has to come before the frame is run, since that one frame of a sixtieth
            // of a second is the one to be saved.
            render.RequestScreenshot(file);
            content::RunFor(engine, 1.0 / 60.0);
            render.DetachTarget();
            // Looks at the engine just after the pictured frame, so the faults listed belong to
            // the screen in the file.
            std::vector<std::string> faults = content::FindLayoutFaults(engine);
            faultCount += faults.size();
            // The colon appears only when indented fault lines follow.
            std::cout << file.string() << (faults.empty() ? "" : ":") << '\n';
            for (const std::string& fault : faults)
                std::cout << "  " << fault << '\n';
        }
    std::cout << views.size() * shapes.size() << " screenshots, " << faultCount << " layout faults"
              << std::endl;
    // Layout faults do not change the exit code: a script that should fail on them has to read the
    // count in the last line.
    return 0;
}

app::CommandRegistration s_registration{
    {"shots", "shots DIR [--shape NAME]... [--view NAME]...",
     "screenshot every screen in every state at 4:3, 16:10, 16:9, 19.5:9 and 21:9 (720 pixels high unless "
     "--height), listing the layout faults of each",
     RunShots}};

} // namespace
