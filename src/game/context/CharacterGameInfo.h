#pragma once
// Data asset of a character's game material, registered as "GameInfo/<CharacterId name>".
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace game
{

/// Pictures of one reward image: its text and its thumbnail.
struct ResultRewardInfo
{
    engine::SpritePtr TextSprite;
    engine::SpritePtr ThumbnailSprite;
};

struct CharacterGameInfo
{
    /// The character's name as the share message writes it ("トヴィア").
    std::string DisplayName;
    /// Template of the lead runner of every run.
    std::string CharacterTemplate;
    /// Template placed for the level files' "blackhole" objects.
    std::string DistractionTemplate;
    engine::SpritePtr ResultSpriteNormal;
    engine::SpritePtr ResultSpriteHappy;
    engine::SpritePtr ResultSpriteSad;
    engine::SpritePtr ResultMessageBigSuccess;
    engine::SpritePtr ResultMessageSuccess;
    engine::SpritePtr ResultMessageFail;
    /// Indexed by reward type: 0 normal, 1 special.
    std::vector<ResultRewardInfo> ResultRewards;
};

} // namespace game
