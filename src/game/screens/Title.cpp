#include "game/screens/Title.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/context/Global.h"
#include "game/progress/SaveData.h"
#include "game/screens/PrimaryPointer.h"
#include "game/screens/SoundManager.h"

namespace game
{

namespace
{
// About 80 pieces of a few lines (each 1-3 ms at 1080p): ready some forty frames after the
// title opens, each frame's share small.
constexpr int ABOUT_PARAGRAPHS_PER_FRAME = 2;
} // namespace

Title::Title()
{
    RegisterOperation("ShowAbout", [this](const engine::OperationArgs&) { ShowAbout(); });
}

void Title::Awake()
{
    if (engine::GameObject* debugButton = m_debugButton.Get())
        GetEngine().Destroy(*debugButton);
}

void Title::Start()
{
    Global* global = Global::Instance(GetEngine());
    if (global != nullptr && global->IsFirstLoad())
    {
        if (engine::GameObject* tapText = m_tapText.Get())
            tapText->SetActive(true);
        if (engine::Animator* animator = m_animator.Get())
            animator->SetTrigger("FirstLoad");
    }
    if (!SaveData::Instance(GetEngine()).HasSeenTutorial())
        if (ScreenButton* play = m_playButton.Get())
            play->OverrideScreenToLoad(ScreenId::SCREEN_TUTORIAL);
    if (AboutPopup* about = m_aboutPopup.Get())
        about->OnHide = [banner = m_banner]
        {
            if (AppBanner* live = banner.Get())
                live->Unpause();
        };
}

void Title::Update()
{
    engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    Global* global = Global::Instance(GetEngine());
    if (PrimaryPointer::WasReleased(input) && global != nullptr && global->IsFirstLoad())
    {
        global->SetIsFirstLoad(false);
        if (engine::Animator* animator = m_animator.Get())
            animator->SetTrigger("Tap");
        SoundManager* sound = SoundManager::Instance(GetEngine());
        if (sound != nullptr && sound->SfxSource() != nullptr && m_tapToStartClip)
            sound->SfxSource()->PlayOneShot(m_tapToStartClip);
    }
    AboutPopup* about = m_aboutPopup.Get();
    if (input.BackKeyDown() && about != nullptr && about->IsShowing())
        about->Hide();
    // The about text is rasterised a little every frame while nobody reads it, so that it is
    // ready whenever the popup opens.
    if (about != nullptr && !about->IsShowing() && !about->IsPrepared())
        about->PrepareSome(ABOUT_PARAGRAPHS_PER_FRAME);
}

void Title::ShowAbout()
{
    if (AboutPopup* about = m_aboutPopup.Get())
        about->Show();
    if (AppBanner* banner = m_banner.Get())
        banner->Pause();
}

} // namespace game
