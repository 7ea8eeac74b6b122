#include "game/level/IdolBomb.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "game/common/StableHash.h"
#include "game/context/Global.h"
#include "game/level/BombEffect.h"
#include "game/level/Level.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace game
{

namespace
{
// std::bit_cast, which not every C++ library of ours has yet.
std::uint32_t FloatBits(float p_value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &p_value, sizeof(bits));
    return bits;
}
} // namespace

CharacterId IdolBomb::PickOther(CharacterId p_current, int p_roll)
{
    if (p_roll >= static_cast<int>(p_current))
        ++p_roll;
    return static_cast<CharacterId>(p_roll);
}

int IdolBomb::Roll(std::uint64_t p_seed)
{
    return static_cast<int>(StableHash(p_seed) % static_cast<std::uint64_t>(CHARACTER_COUNT - 1));
}

void IdolBomb::Start()
{
    // From the frame the bomb starts on and where it lies: a run repeats them exactly (sims,
    // replays, which restore the clock), while plays that start at other moments differ.
    engine::Vec3 at = GetTransform().Position();
    std::uint64_t seed = static_cast<std::uint64_t>(GetTime().FrameCount());
    seed = seed * 0x100000001B3ull ^ FloatBits(at.x);
    seed = seed * 0x100000001B3ull ^ FloatBits(at.y);
    Global* global = Global::Instance(GetEngine());
    CharacterId current = global != nullptr ? global->CurrentCharacter() : CharacterId::Tovia;
    m_idolCharacter = PickOther(current, Roll(seed));
    m_idolSprite = GetEngine().GetSubsystem<engine::RenderSystem>().LoadSprite(
        "art/bombeffect/" +
        [&]
        {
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
    m_isCollided = true;
    engine::GameObject* canvas = GetEngine().Find("Canvas");
    if (canvas == nullptr)
        throw std::runtime_error("the bomb's overlay needs the scene object \"Canvas\"");
    engine::GameObject& effectObject =
        GetEngine().Instantiate(m_effectTemplate, &canvas->GetTransform(), false);
    auto* effect = effectObject.GetComponent<BombEffect>();
    if (effect == nullptr)
        throw std::runtime_error("bomb effect template '" + m_effectTemplate + "' has no BombEffect");
    effect->SetBombImage(m_idolSprite);
    engine::Ref<IdolBomb> self(this);
    std::function<void()> previous = effect->OnExploded();
    effect->SetOnExploded(
        [self, previous]
        {
            if (previous)
                previous();
            if (IdolBomb* bomb = self.Get())
                bomb->OnExploded();
        });
    if (Run* run = GetRun())
    {
        run->SetIsOverlayEnabled(true);
        run->PauseAll();
    }
}

void IdolBomb::OnExploded()
{
    if (Run* run = GetRun())
    {
        run->UnPauseAll();
        run->SetIsOverlayEnabled(false);
        if (Level* level = run->GetLevel())
            level->ActivateOnscreenPods();
    }
    GetEngine().Destroy(GetGameObject());
}

} // namespace game
