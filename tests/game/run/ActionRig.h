/*
 * Turns a short XML string into a playable action level that a test steps frame by frame. LevelXml
 * makes the string, the ActionRig constructor writes it to disk, and the engine reads it back
 * through resources rooted in the same folder. The constructor only creates and wires objects; the
 * run controller starts up in the first frame, so a test can still change the wiring before then.
 * The engine belongs to the fixture and holds the objects behind the rig's raw pointers, so it has
 * to go before the platform services and the folder do.
 */
#pragma once
// A small action screen for the run tests: the game context over a scratch data directory and
// scripted platform services, the screen manager, a level loader with test templates, the
// crowd, a camera with its controller, a bare gauge and results, and the run controller.
// Level files are written into a scratch asset folder that also links the real art.
#include "content/scenery/SceneryContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "engine/platform/ScriptedUrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/context/Global.h"
#include "game/drawing/WorldCanvas.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/level/Floor.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/Pod.h"
#include "game/progress/SaveData.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/scenery/CameraController.h"
#include "game/scenery/Parallax.h"
#include "game/screens/Popup.h"
#include "game/screens/Results.h"
#include "game/screens/ScreenManager.h"
#include "game/social/AnalyticsWrapper.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace runtest
{

namespace fs = std::filesystem;

// One sprite shared by the templates, since the tests look at positions and states and not at what
// is drawn.
inline engine::SpritePtr UnitSprite()
{
    // A local static is built on the first call and lives on to the end of the process, so it is
    // shared by one rig after another.
    static engine::SpritePtr sprite =
        engine::Sprite::Create(engine::Texture::FromImage(engine::Image(100, 100), "unit"));
    return sprite;
}

/// A level file of the given pods ("x,y" grid cells), width 20, height 12, start at (1, 1).
inline std::string LevelXml(const std::vector<std::pair<float, float>>& p_pods, int p_one = 1, int p_two = 2,
                            int p_three = 3)
{
    // The star targets are written as given, with no check of their order, so a caller may pass 0,
    // 0, 0 or a falling sequence.
    std::string xml = "<Level id=\"1\" oneStar=\"" + std::to_string(p_one) + "\" twoStar=\"" +
                      std::to_string(p_two) + "\" threeStar=\"" + std::to_string(p_three) +
                      "\" width=\"20\" height=\"12\"><Objects>"
                      "<Object type=\"start\"><Position x=\"1\" y=\"1\"/></Object>";
    // Coordinates go through std::to_string, so a pod at {5, 1} is written as x="5.000000"
    // y="1.000000". An empty list leaves a level that holds just its start object.
    for (auto [x, y] : p_pods)
        xml += "<Object type=\"pod\"><Position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\"/></Object>";
    return xml + "</Objects></Level>";
}

// Keep one rig alive at a time in a process: the folder name depends on the process id alone, so a
// second rig would wipe the first one's files. The public pointers are borrowed from the engine
// and dangle once the object behind them is destroyed, for instance by a scene change.
class ActionRig
{
  public:
    /// Writes p_levelXml as Levels/level1 (file id 0) and builds the screen. Nothing runs until
    /// the first Tick.
    explicit ActionRig(const std::string& p_levelXml)
        : m_root(fs::temp_directory_path() / ("chalkdash-run-" + std::to_string(::getpid())))
    {
        // An earlier run that ended abruptly may have left a folder of the same name, and
        // create_symlink throws when its link already exists.
        fs::remove_all(m_root);
        // Makes "assets" along the way, which the two links below need as their parent.
        fs::create_directories(m_root / "assets" / "Levels");
        fs::create_symlink(engine::Resources::DefaultRoot() / "art", m_root / "assets" / "art");
        // The content's data tables (the background's layers, particle presets).
        fs::create_symlink(engine::Resources::DefaultRoot() / "Data", m_root / "assets" / "Data");
        // The stream is a temporary, closed at the end of this statement, so the whole level is on
        // disk before the engine exists to read it.
        std::ofstream(m_root / "assets" / "Levels" / "level1.xml") << p_levelXml;
        // Installed before the fixture makes the engine, so the scripted services are in place for
        // its whole life. The analytics client is the rig's own one, which CountEvents reads.
        engine::Platform::Install({std::make_shared<engine::ScriptedUrlOpener>(),
                                   engine::Platform::SameAnalytics(analytics),
                                   std::make_shared<engine::ScriptedShareSheet>(),
                                   std::make_shared<engine::ScriptedSocialClientKit>()});

        // The first argument names the fixture's data directory, where SaveFile looks; the second
        // roots asset lookup in the scratch folder, so the level written above is the one that
        // loads.
        m_fixture = std::make_unique<testsupport::EngineFixture>(
            "chalkdash-run-data", std::make_unique<engine::Resources>(m_root / "assets"));
        engine = &m_fixture->Engine();
        // Bound before Global's start-up so that the first events of the run are not dropped.
        game::AnalyticsWrapper::Instance(*engine).Init(analytics);
        // The client's availability is answered and waited for here, so it is settled before
        // Global is created below.
        analytics->Complete(engine::AnalyticsStatus::Available);
        analytics->WaitForCheck();
        // Switched on before the first object is created, so that an error thrown in a component's
        // callback reaches the test.
        engine->SetRethrowCallbackErrors(true);
        // The loader, the manager and the character info refer to these templates by path, so the
        // strings here and there must stay the same.
        RegisterTemplates();
        content::RegisterSceneryContent(*engine);

        engine->CreateObject("Global").AddComponent<game::Global>();
        // The screen is set directly, without StartLoadLevel, so no screen change is running and
        // the first frame can start the run.
        engine->CreateObject("ScreenManager")
            .AddComponent<game::ScreenManager>()
            .SetCurrentScreen(game::ScreenId::SCREEN_ACTION);
        // Screen changes need scenes to go to; these are empty.
        for (int index : {2, 3})
            engine->RegisterScene(index, "Screen" + std::to_string(index),
                                  [](engine::Engine&, engine::Scene&) {});

        engine::GameObject& cameraObject = engine->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(10.0f);
        camera->SetAspect(16.0f / 9.0f);
        cameraController = &cameraObject.AddComponent<game::CameraController>();
        // Left off so that a test can see the run controller switch it on when the run starts. The
        // canvas below is left off for the same reason.
        cameraController->SetEnabled(false);

        world = &engine->CreateObject("World");
        canvas = &world->AddComponent<game::WorldCanvas>();
        canvas->SetEnabled(false);
        engine::GameObject& crowd = engine->CreateObject("Stickmen");
        stickmen = &crowd.AddComponent<game::StickmenHandler>();
        engine::GameObject& loaderObject = engine->CreateObject("Loader");
        loader = &loaderObject.AddComponent<game::LevelMapLoader>();
        loader->SetLevelTemplate("Test/Level");
        loader->SetPod("Test/Pod");
        // Platforms and bombs borrow the pod template because LevelXml writes no objects but the
        // start and the pods.
        loader->SetPlatform("Test/Pod");
        loader->SetIdolBomb("Test/Pod");
        gauge = &engine->CreateObject("Gauge").AddComponent<game::MobGauge>();
        results = &engine->CreateObject("Results").AddComponent<game::Results>();
        pauseWindow = &engine->CreateObject("Pause");
        // Starts hidden, so that ActiveSelf tells a test whether the manager has shown it.
        pauseWindow->SetActive(false);

        engine::GameObject& managerObject = engine->CreateObject("GameManager");
        manager = &managerObject.AddComponent<game::GameManager>();
        manager->SetWorldCanvas(*canvas);
        manager->SetStickmen(*stickmen);
        manager->SetLevelLoader(*loader);
        // The loader and the manager point at each other, so this link has to wait until the
        // manager exists.
        loader->SetRun(manager);
        manager->SetCamera(*cameraController);
        manager->SetStickmanTemplate("Test/Runner");
        manager->SetGauge(*gauge);
        manager->SetPauseWindow(*pauseWindow);
        // No lost window is set: a test that wants one calls SetLostWindow itself, and otherwise
        // the manager shows the pause window when the lead is lost.
        manager->SetResultsWindow(*results);
    }

    ~ActionRig()
    {
        // The order matters. The engine goes first, while its platform services and files are
        // still there, then the services, then the folder.
        m_fixture.reset();
        engine::Platform::Reset();
        // Removes the links to the art and data folders but not what they point to, as remove_all
        // does not follow symbolic links.
        fs::remove_all(m_root);
    }

    /// Runs frames of 0.02 s.
    void Frames(int p_count = 1)
    {
        // At normal time scale one such frame covers one physics step, so Frames(50) plays one
        // second.
        for (int i = 0; i < p_count; ++i)
            engine->Tick(0.02);
    }

    // Tests check whether this file exists, and delete it to prove that a later step does not
    // write it again.
    fs::path SaveFile() const { return m_fixture->DataDir() / "data.dat"; }

    // Counts from the creation of the rig, so a test that cares about one step takes the count
    // before it and compares the difference. A name that was not sent gives 0.
    int CountEvents(const std::string& p_name) const
    {
        int count = 0;
        for (const auto& event : analytics->Events())
            if (event.name == p_name)
                ++count;
        return count;
    }

    /// Events the run's analytics wrapper sent.
    std::shared_ptr<engine::ScriptedAnalyticsClient> analytics =
        std::make_shared<engine::ScriptedAnalyticsClient>();
    engine::Engine* engine = nullptr; // the fixture's
    engine::Camera* camera = nullptr;
    game::CameraController* cameraController = nullptr;
    engine::GameObject* world = nullptr;
    game::WorldCanvas* canvas = nullptr;
    game::StickmenHandler* stickmen = nullptr;
    game::LevelMapLoader* loader = nullptr;
    game::MobGauge* gauge = nullptr;
    game::Results* results = nullptr;
    engine::GameObject* pauseWindow = nullptr;
    game::GameManager* manager = nullptr;

  private:
    // Each lambda fills in a bare root object when its template is built. They capture nothing and
    // reach the engine through the root, so they do not depend on the rig's own fields.
    void RegisterTemplates()
    {
        engine::Resources& resources = engine->GetResources();
        resources.RegisterTemplate("Test/Level",
                                   [](engine::GameObject& p_root)
                                   {
                                       engine::Engine& e = p_root.GetEngine();
                                       auto& level = p_root.AddComponent<game::Level>();
                                       auto& frame = e.CreateObject("Frame", &p_root.GetTransform());
                                       e.CreateObject("Start", &frame.GetTransform())
                                           .AddComponent<engine::SpriteRenderer>(UnitSprite());
                                       e.CreateObject("Goal", &frame.GetTransform())
                                           .AddComponent<engine::SpriteRenderer>(UnitSprite());
                                       // Level's m_Floor is not set here: the level looks for the
                                       // floor under "Walls" when it starts, so this name and the
                                       // parenting must stay.
                                       auto& walls = e.CreateObject("Walls", &p_root.GetTransform());
                                       auto& floorObject = e.CreateObject("Floor", &walls.GetTransform());
                                       floorObject.AddComponent<engine::BoxCollider2D>();
                                       auto& floor = floorObject.AddComponent<game::Floor>();
                                       auto& solid =
                                           e.CreateObject("SolidFloor", &floorObject.GetTransform());
                                       solid.SetTag("Floor");
                                       solid.AddComponent<engine::BoxCollider2D>();
                                       // Unlike the floor itself, the solid part and the ceiling
                                       // are assigned by hand.
                                       floor.m_SolidFloor = solid.GetTransform();
                                       auto& ceiling = e.CreateObject("Ceiling", &p_root.GetTransform());
                                       // One unit below the height of 12 that LevelXml writes.
                                       ceiling.GetTransform().SetLocalPosition({0.0f, 11.0f, 0.0f});
                                       level.m_Ceiling = &ceiling.AddComponent<engine::BoxCollider2D>();
                                   });
        resources.RegisterTemplate("Test/Pod",
                                   [](engine::GameObject& p_root)
                                   {
                                       p_root.SetTag("Pod");
                                       p_root.AddComponent<engine::SpriteRenderer>(UnitSprite());
                                       auto& trigger = p_root.AddComponent<engine::CircleCollider2D>();
                                       trigger.SetRadius(0.4f);
                                       // As a trigger the pod reports contact without blocking the
                                       // runner.
                                       trigger.SetIsTrigger(true);
                                       p_root.AddComponent<game::Pod>();
                                   });
        resources.RegisterTemplate("Test/Runner",
                                   [](engine::GameObject& p_root)
                                   {
                                       engine::Engine& e = p_root.GetEngine();
                                       p_root.SetTag("Player");
                                       p_root.AddComponent<engine::SpriteRenderer>(UnitSprite());
                                       p_root.AddComponent<engine::Rigidbody2D>();
                                       p_root.AddComponent<engine::CapsuleCollider2D>();
                                       auto& runner = p_root.AddComponent<game::Stickman>();
                                       auto& bottom = e.CreateObject("Bottom", &p_root.GetTransform());
                                       // The circle's centre is 0.4 below the root and its radius
                                       // is 0.1, so the foot reaches 0.5 below the root.
                                       bottom.GetTransform().SetLocalPosition({0.0f, -0.4f, 0.0f});
                                       bottom.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
                                       runner.m_Bottom = bottom.GetTransform();
                                   });
        // Registered under the character whose stages the tests read from the save data. Its
        // runner is the template given to the manager, so the lead and the released runners are
        // built alike.
        auto info = std::make_shared<game::CharacterGameInfo>();
        info->CharacterTemplate = "Test/Runner";
        info->DistractionTemplate = "Test/Pod";
        resources.RegisterAsset<game::CharacterGameInfo>("GameInfo/Tovia", info);
    }

    fs::path m_root;
    // Owns the engine. The destructor resets it by hand, because leaving it to member destruction
    // would run too late, after the folder is gone.
    std::unique_ptr<testsupport::EngineFixture> m_fixture;
};

} // namespace runtest
