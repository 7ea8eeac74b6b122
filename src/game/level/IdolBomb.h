#pragma once
// A one-shot bomb: the first runner to touch it freezes the play field under an overlay with a
// picture of another character; at the overlay's explosion play resumes and every pod on
// screen releases its runner.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/common/GameTypes.h"
#include "game/context/Run.h"

#include <cstdint>
#include <string>

namespace game
{

class IdolBomb : public engine::Component, public RunPiece
{
  public:
    /// Template of the overlay (content).
    std::string m_effectTemplate = "Level/BombEffect";

    /// One of the eleven characters other than p_current, uniformly: p_roll is 0..10.
    static CharacterId PickOther(CharacterId p_current, int p_roll);
    /// A roll of 0..10 from p_seed, the same for the same seed; uniform over seeds.
    static int Roll(std::uint64_t p_seed);
    CharacterId IdolCharacter() const { return m_idolCharacter; }
    bool IsCollided() const { return m_isCollided; }

    /// The overlay's explosion: resume, release the pods on screen, remove the bomb.
    void OnExploded();

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& p_other) override;

  private:
    engine::SpritePtr m_idolSprite;
    CharacterId m_idolCharacter = CharacterId::None;
    bool m_isCollided = false;
};

} // namespace game
