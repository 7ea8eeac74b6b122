/*
 * Keeps a level button inert until SetButtonActive supplies its look and its action. From then on
 * clicks go to Select, which either sets the highlight or, when it is set already, runs the stored
 * action through Activate. The highlight is kept in the animator's own flag, and the badge's
 * animator follows it while the level is new. Awake must run before SetButtonActive, because it
 * finds the image and button that the latter changes.
 */
#include "game/screens/LevelListItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/common/StableHash.h"

namespace game
{

namespace
{
constexpr const char* IS_SELECTED = "IsSelected";

// Badges start their pulse at different points so that they do not beat together: a point
// spread evenly over the level's entries, the same in every run (the map's screenshots repeat).
float StartTimeFor(const LevelInfoObject* p_entry)
{
    // A button without an entry uses key 0, so it too gets a fixed starting point.
    std::uint64_t key = p_entry != nullptr ? static_cast<std::uint64_t>(p_entry->LevelFileId) : 0u;
    return static_cast<float>(StableFraction(key));
}
} // namespace

LevelListItem::LevelListItem()
{
    RegisterOperation("Select", [this](const engine::OperationArgs&) { Select(); });
    RegisterOperation("Deselect", [this](const engine::OperationArgs&) { Deselect(); });
    RegisterOperation("Activate", [this](const engine::OperationArgs&) { Activate(); });
}

void LevelListItem::SetFilledStars(const std::array<engine::ui::Image*, 3>& p_stars)
{
    for (std::size_t k = 0; k < p_stars.size(); ++k)
        m_filledStars[k] = p_stars[k];
}

void LevelListItem::SetNewBadge(engine::GameObject* p_badge, engine::Animator* p_animator)
{
    m_newBadge = p_badge;
    m_newBadgeAnimator = p_animator;
}

void LevelListItem::Awake()
{
    // Taken from the object itself, unlike the stars and the badge, which content passes in.
    m_image = GetGameObject().GetComponent<engine::ui::Image>();
    m_button = GetGameObject().GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = m_button.Get())
        button->SetInteractable(false);
}

void LevelListItem::Start()
{
    // Without an entry the defaults stay: level 0 and file id 0.
    if (m_levelInfo == nullptr)
        return;
    m_character = m_levelInfo->Character;
    m_level = m_levelInfo->LevelId;
    m_levelFileId = m_levelInfo->LevelFileId;
}

void LevelListItem::SetButtonActive(engine::SpritePtr p_sprite, bool p_isNew, int p_stars,
                                    std::function<void()> p_action)
{
    if (engine::ui::Image* image = m_image.Get())
        image->SetSprite(std::move(p_sprite));
    // The first star's parent is switched on as well, since a star under an inactive parent would
    // not be seen.
    if (engine::ui::Image* first = m_filledStars[0].Get())
        if (engine::Transform* row = first->GetTransform().Parent())
            row->GetGameObject().SetActive(true);
    // With p_stars = 1 only k = 0 passes (1 >= 1); the other two stars are switched off, which
    // also clears an earlier, higher result.
    for (int k = 0; k < 3; ++k)
        if (engine::ui::Image* star = m_filledStars[static_cast<std::size_t>(k)].Get())
            star->GetGameObject().SetActive(p_stars >= k + 1);
    if (engine::ui::Button* button = m_button.Get())
    {
        button->SetInteractable(true);
        // A second activation must not make one click count twice.
        if (!m_listening)
            button->OnClick().AddListener([this] { Select(); });
        m_listening = true;
    }
    // Replaced on every call while the click listener stays, so the latest action is the one that
    // runs.
    m_activateAction = std::move(p_action);
    if (engine::GameObject* badge = m_newBadge.Get())
        badge->SetActive(p_isNew);
    m_isNew = p_isNew;
    if (p_isNew)
        if (engine::Animator* animator = m_newBadgeAnimator.Get())
            animator->SetFloat("StartTime", StartTimeFor(m_levelInfo));
}

void LevelListItem::Select()
{
    engine::Animator* animator = m_animator.Get();
    // The flag is read from the animator, so there is no second copy to keep in step. The
    // highlight stays on after activation until Deselect.
    if (animator != nullptr && animator->GetBool(IS_SELECTED))
    {
        Activate();
        return;
    }
    if (animator != nullptr)
        animator->SetBool(IS_SELECTED, true);
    // A badge that is not new is switched off, so its animator is left alone.
    if (m_isNew)
        if (engine::Animator* badge = m_newBadgeAnimator.Get())
            badge->SetBool(IS_SELECTED, true);
}

void LevelListItem::Deselect()
{
    if (engine::Animator* animator = m_animator.Get())
        animator->SetBool(IS_SELECTED, false);
    if (m_isNew)
        if (engine::Animator* badge = m_newBadgeAnimator.Get())
            badge->SetBool(IS_SELECTED, false);
}

void LevelListItem::Activate()
{
    // An empty std::function would throw when called, hence the test for a button that was not
    // made playable.
    if (m_activateAction)
        m_activateAction();
}

} // namespace game
