#include "game/screens/Splash.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/screens/PrimaryPointer.h"
#include "game/screens/ScreenManager.h"

namespace game
{

void Splash::Skip()
{
    if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
        screens->LoadNextLevel(ScreenId::SCREEN_TITLE);
}

void Splash::Update()
{
    engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    if (PrimaryPointer::WasReleased(input))
        Skip();
    if (input.BackKeyDown())
        Skip();
    ScreenManager* screens = ScreenManager::Instance(GetEngine());
    if (screens != nullptr && screens->IsLoading())
        return;
    // The splash is first drawn at the end of its first frame; the time before that (start-up,
    // building the scene) is not time it was seen.
    if (!m_shown)
    {
        m_shown = true;
        return;
    }
    m_timer -= GetTime().DeltaTime();
    if (m_timer <= 0.0f)
        Skip();
}

} // namespace game
