/*
 * Fills the card's picture, numbers and stars from the values passed to Show, then lets the
 * animator slide it in. Closing takes two steps: Hide clears the chosen level and starts the
 * closing clip, and HideCanvas, called back as an operation, ends the showing state. Without an
 * animator Hide runs both steps itself.
 */
#include "game/screens/Briefing.h"

#include "engine/core/GameObject.h"
#include "game/context/Global.h"
#include "game/screens/ScreenManager.h"

namespace game
{

Briefing::Briefing()
{
    RegisterOperation("Hide", [this](const engine::OperationArgs&) { Hide(); });
    RegisterOperation("HideCanvas", [this](const engine::OperationArgs&) { HideCanvas(); });
}

void Briefing::SetDisplays(Number* p_goal, Number* p_total)
{
    m_goalDisplay = p_goal;
    m_totalDisplay = p_total;
}

void Briefing::SetStars(const std::array<engine::GameObject*, 3>& p_stars)
{
    for (std::size_t k = 0; k < p_stars.size(); ++k)
        m_stars[k] = p_stars[k];
}

void Briefing::Show(CharacterId p_character, int p_score, int p_total, int p_stars, int p_side)
{
    m_isShowing = true;
    // The canvas comes on before the animator parameters are set, since the closing step left it
    // switched off.
    if (engine::GameObject* canvas = m_canvas.Get())
        canvas->SetActive(true);
    auto index = static_cast<std::size_t>(p_character);
    // A character without an entry in the list leaves the previous picture in place.
    if (engine::ui::Image* background = m_background.Get();
        background != nullptr && index < m_backgroundSprites.size())
    {
        background->SetSprite(m_backgroundSprites[index]);
        background->SetNativeSize();
    }
    if (Number* goal = m_goalDisplay.Get())
        goal->Value = p_score;
    if (Number* total = m_totalDisplay.Get())
        total->Value = p_total;
    // With p_stars = 2 the tests 2 >= 1, 2 >= 2 and 2 >= 3 light the first two stars only.
    for (int k = 0; k < 3; ++k)
        if (engine::GameObject* star = m_stars[static_cast<std::size_t>(k)].Get())
            star->SetActive(p_stars >= k + 1);
    if (engine::Animator* animator = m_animator.Get())
    {
        animator->SetInteger("Side", p_side);
        animator->SetBool("IsShowing", true);
    }
}

void Briefing::Hide()
{
    if (ScreenManager::ChangeUnderWay(GetEngine()))
        return; // the run being started keeps its level
    if (Global* global = Global::Instance(GetEngine()))
        global->SetCurrentLevelInfo(nullptr);
    if (engine::Animator* animator = m_animator.Get())
    {
        animator->SetInteger("Side", 0);
        animator->SetBool("IsShowing", false);
    }
    else
        HideCanvas(); // nothing to play: closed at once
}

void Briefing::HideCanvas()
{
    m_isShowing = false;
    if (engine::GameObject* canvas = m_canvas.Get())
        canvas->SetActive(false);
}

} // namespace game
