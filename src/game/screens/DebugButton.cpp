/*
 * Links the click of the button on the same object, if there is one, to the debug screen, looking
 * up the screen manager at each click.
 */
#include "game/screens/DebugButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/ScreenManager.h"

namespace game
{

void DebugButton::Start()
{
    if (auto* button = GetComponent<engine::ui::Button>())
        button->OnClick().AddListener(
            [&engine = GetEngine()]
            {
                if (ScreenManager* screens = ScreenManager::Instance(engine))
                    screens->ShowDebug();
            });
}

} // namespace game
