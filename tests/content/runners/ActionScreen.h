#pragma once
// A real action screen for tests that play a level: the run rig with the game's own level,
// runner, bomb and drawing templates, a level file made of a few objects, and a finger that
// moves as a player's touch actions say.
#include "content/ProjectSettings.h"
#include "content/action/LevelPieces.h"
#include "content/action/LevelTemplates.h"
#include "content/drawing/DrawingContent.h"
#include "content/runners/RunnersContent.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/autoplay/TouchAction.h"
#include "game/run/ActionRig.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace runtest
{
using game::GameManager;

// One move of a player's finger, straight into the input queue as the headless game takes it.
inline void Touch(engine::Input& p_input, const game::TouchAction& p_action)
{
    if (p_action.phase == game::TouchAction::Phase::Down)
        p_input.InjectFingerDown(1, p_action.screen);
    else if (p_action.phase == game::TouchAction::Phase::Move)
        p_input.InjectFingerMove(1, p_action.screen);
    else
        p_input.InjectFingerUp(1, p_action.screen);
}

// A level file of the given objects ("type", x, y), start at (1, 1).
inline std::string Level(int p_width, const std::vector<std::tuple<std::string, float, float>>& p_objects)
{
    std::string xml = "<Level id=\"1\" oneStar=\"1\" twoStar=\"2\" threeStar=\"3\" width=\"" +
                      std::to_string(p_width) +
                      "\" height=\"12\"><Objects><Object type=\"start\"><Position x=\"1\" y=\"1\"/></Object>";
    for (const auto& [type, x, y] : p_objects)
        xml += "<Object type=\"" + type + "\"><Position x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\"/></Object>";
    return xml + "</Objects></Level>";
}

// The rig with the game's templates in place of its test ones, the drawing surface built from
// its template, and the screen's UI canvas.
struct Screen
{
    ActionRig rig;
    game::WorldCanvas* surface = nullptr;
    engine::GameObject* uiCanvas = nullptr;

    explicit Screen(const std::string& p_levelXml) : rig(p_levelXml)
    {
        engine::Engine& engine = *rig.engine;
        // The rig's scratch assets link the art and the data tables; the templates also need the
        // animations.
        std::filesystem::create_symlink(engine::Resources::DefaultRoot() / "Anim",
                                        engine.GetResources().Root() / "Anim");
        content::ApplyProjectSettings(engine);
        content::RegisterLevelTemplates(engine);
        content::RegisterLevelPieces(engine);
        content::RegisterRunnersContent(engine);
        content::RegisterDrawingContent(engine);
        auto info = std::make_shared<game::CharacterGameInfo>();
        info->CharacterTemplate = "Runners/Tovia";
        info->DistractionTemplate = "Distractions/Tovia";
        engine.GetResources().RegisterAsset<game::CharacterGameInfo>("GameInfo/Tovia", info);
        rig.loader->SetLevelTemplate(content::LEVEL_TEMPLATE);
        rig.loader->SetPod(content::LEVEL_POD);
        rig.loader->SetPlatform(content::LEVEL_PLATFORM);
        rig.loader->SetIdolBomb("Level/Bomb");
        rig.manager->SetStickmanTemplate("Runners/Released");

        engine::GameObject& drawing = engine.Instantiate("Drawing/WorldCanvas");
        surface = drawing.GetComponent<game::WorldCanvas>();
        rig.manager->SetWorldCanvas(*surface);

        uiCanvas = &engine.CreateObject("Canvas");
        uiCanvas->SetLayer(engine::Layers::UI);
        uiCanvas->AddComponent<engine::ui::Canvas>();
    }
    engine::Engine& Engine() { return *rig.engine; }
    GameManager& Manager() { return *rig.manager; }
    game::StickmenHandler& Crowd() { return *rig.stickmen; }
    std::vector<game::Pod*> Pods()
    {
        return Manager().GetLevel()->GetGameObject().GetComponentsInChildren<game::Pod>();
    }
};
} // namespace runtest
