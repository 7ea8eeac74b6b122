#pragma once
// An engine with the menu screens registered, a scratch data directory and scripted platform
// services, driven frame by frame with injected input.
#include "content/screens/ScreensContent.h"
#include "engine/core/AppDirs.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "engine/platform/ScriptedUrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/SaveData.h"
#include "game/context/Global.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"
#include "game/screens/DebugPanel.h"
#include "engine/ui/RectTransform.h"
#include "game/social/AnalyticsWrapper.h"
#include "support/IsolatedDataDir.h"
#include "support/SharedAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace screens_test
{

constexpr double FRAME = 1.0 / 60.0;


/// The process-wide analytics wrapper is started once; every test shares its scripted client.
inline std::shared_ptr<engine::ScriptedAnalyticsClient> SharedAnalytics()
{
    return testsupport::SharedAnalytics();
}

/// Installs scripted stand-ins for every system service (p_urls records the pages opened).
inline void InstallScriptedPlatform(std::shared_ptr<engine::ScriptedUrlOpener> p_urls =
                                        std::make_shared<engine::ScriptedUrlOpener>())
{
    engine::PlatformServices services;
    services.urlOpener = std::move(p_urls);
    services.analytics = SharedAnalytics();
    services.shareSheet = std::make_shared<engine::ScriptedShareSheet>();
    services.socialKit = std::make_shared<engine::ScriptedSocialClientKit>();
    engine::Platform::Install(services);
}

class ScreensFixture : public ::testing::Test
{
protected:
    ScreensFixture()
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("chalkdash-screens-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid())); // per process: test runs of other checkouts share /tmp
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::AppDirs::SetOverride(m_dir);
        InstallScriptedPlatform(urls);
        game::SaveData::Instance().ResetData();
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<engine::ui::UiSystem>().SetScreenSize(engine::Vec2{1920, 1080});
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1920, 1080);
        content::RegisterScreensContent(engine);
        // The action screen belongs to the run: its cameras and the persistent objects are enough here.
        engine.RegisterScene(static_cast<int>(game::ScreenId::SCREEN_ACTION), "Plain",
                             [](engine::Engine& p_engine, engine::Scene&) {
                                 engine::GameObject& camera = p_engine.CreateObject("Main Camera");
                                 camera.SetTag("MainCamera");
                                 camera.AddComponent<engine::Camera>();
                                 p_engine.CreateObject("UI Camera").AddComponent<engine::Camera>().SetDepth(1.0f);
                                 content::AddPersistentObjects(p_engine, game::ScreenId::SCREEN_ACTION);
                             });
    }
    ~ScreensFixture() override
    {
        engine::Platform::Reset();
        engine::AppDirs::SetOverride(testsupport::ProcessDataDir());
        std::filesystem::remove_all(m_dir);
    }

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
    game::ScreenManager& Screens() { return *game::ScreenManager::Instance(); }
    game::SoundManager& Sound() { return *game::SoundManager::Instance(); }
    const std::filesystem::path& DataDir() const { return m_dir; }

    std::shared_ptr<engine::ScriptedUrlOpener> urls = std::make_shared<engine::ScriptedUrlOpener>();
    engine::Engine engine;

private:
    std::filesystem::path m_dir;
};

} // namespace screens_test
