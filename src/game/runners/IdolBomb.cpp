/*
 * A bomb that shows a random other character when a runner touches it. The touch creates an
 * overlay effect on the canvas and freezes the play field; the effect's callback then wakes the
 * field, releases the pods on screen and destroys the bomb.
 */
#include "game/runners/IdolBomb.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "game/level/Level.h"
#include "game/run/GameManager.h"
#include "game/run/Global.h"
#include "game/runners/BombEffect.h"

#include <cctype>
#include <random>
#include <stdexcept>

namespace game
{

CharacterId IdolBomb::PickOther(CharacterId p_current, int p_roll)
{
    // Skips the current character without rolling again. With current 3, rolls 0 to 2 stay as they
    // are and 3 becomes 4, so each other character is equally likely.
    if (p_roll >= static_cast<int>(p_current))
        ++p_roll;
    return static_cast<CharacterId>(p_roll);
}

void IdolBomb::Start()
{
    static std::mt19937 s_random{std::random_device{}()};
    Global* global = Global::Instance();
    CharacterId current = global != nullptr ? global->CurrentCharacter() : CharacterId::Tovia;
    // One character is left out, so the highest roll is the count less two.
    int roll = std::uniform_int_distribution<int>(0, CHARACTER_COUNT - 2)(s_random);
    m_idolCharacter = PickOther(current, roll);
    m_idolSprite = GetEngine().GetSubsystem<engine::RenderSystem>().LoadSprite(
        "art/bombeffect/" + [&] {
            std::string name(CharacterName(m_idolCharacter));
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        }());
}

void IdolBomb::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    if (!p_other.GetGameObject().CompareTag("Player") || m_isCollided)
        return;
    // Set at once, so that other runners touching the bomb do not start a second overlay.
    m_isCollided = true;
    engine::GameObject* canvas = GetEngine().Find("Canvas");
    if (canvas == nullptr)
        throw std::runtime_error("the bomb's overlay needs the scene object \"Canvas\"");
    engine::GameObject& effectObject = GetEngine().Instantiate(m_effectTemplate, &canvas->GetTransform(), false);
    auto* effect = effectObject.GetComponent<BombEffect>();
    if (effect == nullptr)
        throw std::runtime_error("bomb effect template '" + m_effectTemplate + "' has no BombEffect");
    effect->SetBombImage(m_idolSprite);
    // The callback holds a Ref instead of a plain pointer, because the bomb may be gone when the
    // effect ends. A callback already set on the effect is kept and runs first.
    engine::Ref<IdolBomb> self(this);
    std::function<void()> previous = effect->OnExploded();
    effect->SetOnExploded([self, previous] {
        if (previous)
            previous();
        if (IdolBomb* bomb = self.Get())
            bomb->OnExploded();
    });
    if (GameManager* run = GameManager::Instance())
    {
        // While this is set, the player's pause leaves freezing and waking the field to the
        // overlay.
        run->SetIsOverlayEnabled(true);
        run->PauseAll();
    }
}

void IdolBomb::OnExploded()
{
    if (GameManager* run = GameManager::Instance())
    {
        run->UnPauseAll();
        run->SetIsOverlayEnabled(false);
        if (Level* level = run->GetLevel())
            level->ActivateOnscreenPods();
    }
    // Comes last, after the bomb has finished its work on the run.
    GetEngine().Destroy(GetGameObject());
}

} // namespace game
