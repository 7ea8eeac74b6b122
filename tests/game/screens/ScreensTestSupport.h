#pragma once
// An engine with the menu screens registered, a scratch data directory and scripted platform
// services, driven frame by frame with injected input.
#include "content/screens/ScreensContent.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "engine/platform/ScriptedUrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/context/Global.h"
#include "game/progress/SaveData.h"
#include "game/screens/DebugPanel.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"
#include "game/social/AnalyticsWrapper.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace screens_test
{

constexpr double FRAME = 1.0 / 60.0;

/// Installs scripted stand-ins for every system service (p_urls records the pages opened; every
/// engine's analytics wrapper gets p_analytics).
inline void InstallScriptedPlatform(
    std::shared_ptr<engine::ScriptedUrlOpener> p_urls = std::make_shared<engine::ScriptedUrlOpener>(),
    std::shared_ptr<engine::ScriptedAnalyticsClient> p_analytics =
        std::make_shared<engine::ScriptedAnalyticsClient>())
{
    engine::PlatformServices services;
    services.urlOpener = std::move(p_urls);
    services.analytics = engine::Platform::SameAnalytics(std::move(p_analytics));
    services.shareSheet = std::make_shared<engine::ScriptedShareSheet>();
    services.socialKit = std::make_shared<engine::ScriptedSocialClientKit>();
    engine::Platform::Install(services);
}

class ScreensFixture : public ::testing::Test
{
  protected:
    ScreensFixture()
    {
        InstallScriptedPlatform(urls, analytics);
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<engine::ui::UiSystem>().SetScreenSize(engine::Vec2{1920, 1080});
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1920, 1080);
        content::RegisterScreensContent(engine);
        // The action screen belongs to the run: its cameras and the persistent objects are enough here.
        engine.RegisterScene(
            static_cast<int>(game::ScreenId::SCREEN_ACTION), "Plain",
            [](engine::Engine& p_engine, engine::Scene&)
            {
                engine::GameObject& camera = p_engine.CreateObject("Main Camera");
                camera.SetTag("MainCamera");
                camera.AddComponent<engine::Camera>();
                p_engine.CreateObject("UI Camera").AddComponent<engine::Camera>().SetDepth(1.0f);
                content::AddPersistentObjects(p_engine, game::ScreenId::SCREEN_ACTION);
            });
    }
    ~ScreensFixture() override { engine::Platform::Reset(); }

    /// Loads p_screen as the first scene and runs its first frame.
    void Start(game::ScreenId p_screen)
    {
        engine.LoadScene(static_cast<int>(p_screen));
        engine.ProcessSceneChanges();
        Frame();
    }
    void Frame(int p_count = 1)
    {
        for (int i = 0; i < p_count; ++i)
            engine.Tick(FRAME);
    }
    void Seconds(double p_seconds) { Frame(static_cast<int>(p_seconds / FRAME + 0.5)); }
    engine::Input& Input() { return engine.GetSubsystem<engine::Input>(); }
    void BackKey()
    {
        Input().InjectKey(engine::KeyCode::Escape, true);
        Frame();
        Input().InjectKey(engine::KeyCode::Escape, false);
        Frame();
    }
    /// Presses and releases the mouse at a screen point (origin bottom-left), a few frames apart.
    void Tap(engine::Vec2 p_screen)
    {
        Input().InjectMouseMove(p_screen);
        Input().InjectMouseButton(0, true, p_screen);
        Frame(2);
        Input().InjectMouseButton(0, false, p_screen);
        Frame();
    }
    /// Index of the single-loaded scene on screen now.
    int ShownScene() const { return engine.ActiveScene().Index(); }
    game::ScreenManager& Screens() { return *game::ScreenManager::Instance(engine); }
    game::SoundManager& Sound() { return *game::SoundManager::Instance(engine); }
    game::SaveData& Save() { return game::SaveData::Instance(engine); }
    const std::filesystem::path& DataDir() const { return m_fixture.DataDir(); }

    std::shared_ptr<engine::ScriptedUrlOpener> urls = std::make_shared<engine::ScriptedUrlOpener>();
    /// The client every analytics wrapper of the test logs to.
    std::shared_ptr<engine::ScriptedAnalyticsClient> analytics =
        std::make_shared<engine::ScriptedAnalyticsClient>();

  private:
    testsupport::EngineFixture m_fixture{"chalkdash-screens"};

  protected:
    engine::Engine& engine = m_fixture.Engine();
};

} // namespace screens_test
