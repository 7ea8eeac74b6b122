/*
 * Polls the save store every frame and shows its latest problem on a panel for a fixed time. A new
 * problem is known by its serial, not its text, so the same message raised again under another
 * serial is shown again.
 */
#include "game/progress/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveData.h"

namespace game
{

void SaveNotice::SetPanel(engine::GameObject* p_panel, engine::ui::Text* p_text)
{
    m_panel = p_panel;
    m_text = p_text;
}

const SaveData& SaveNotice::Store() const
{
    return m_store != nullptr ? *m_store : SaveData::Instance(GetEngine());
}

bool SaveNotice::IsShowing() const
{
    engine::GameObject* panel = m_panel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

void SaveNotice::Start()
{
    if (engine::GameObject* panel = m_panel.Get())
        panel->SetActive(false);
}

void SaveNotice::Update()
{
    // A problem raised before this notice existed (the load at start-up) is shown too.
    const SaveData::Problem& problem = Store().LatestProblem();
    if (problem.Serial != m_shownSerial)
    {
        // A newer problem replaces the text and restarts the full time, even while an older one is
        // still up. Returning below keeps this frame's delta, which may be long after a load, from
        // being taken off.
        m_shownSerial = problem.Serial;
        m_remaining = SHOW_SECONDS;
        if (engine::ui::Text* text = m_text.Get())
            text->SetText(problem.Message);
        if (engine::GameObject* panel = m_panel.Get())
            panel->SetActive(true);
        return;
    }
    if (m_remaining <= 0.0f)
        return;
    m_remaining -= GetTime().UnscaledDeltaTime();
    if (m_remaining <= 0.0f)
        if (engine::GameObject* panel = m_panel.Get())
            panel->SetActive(false);
}

} // namespace game
