#include "game/screens/Splash.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/screens/PrimaryPointer.h"
#include "game/screens/ScreenManager.h"

namespace game
{

void Splash::Skip()
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->LoadNextLevel(ScreenId::SCREEN_TITLE);
}

void Splash::Update()
{
    engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    if (PrimaryPointer::WasReleased(input))
        Skip();
    if (input.BackKeyDown())
        Skip();
    ScreenManager* screens = ScreenManager::Instance();
    if (screens != nullptr && screens->IsLoading())
        return;
    m_timer -= GetTime().DeltaTime();
    if (m_timer <= 0.0f)
        Skip();
}

} // namespace game
