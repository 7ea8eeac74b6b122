#include "game/level/LevelMapLoader.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/context/Global.h"
#include "game/level/Level.h"
#include "game/level/StageSerializer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace game
{

namespace
{
bool IsDigit(char p_c)
{
    return p_c >= '0' && p_c <= '9';
}

// Primary weight of an ASCII character in the culture order: punctuation and symbols, then
// digits, then letters (case folded). Bytes beyond ASCII come last, by value.
int PrimaryWeight(unsigned char p_c)
{
    // The offsets keep the groups apart: digits give 0x130 to 0x139, letters 0x261 to 0x27A, bytes
    // beyond ASCII 0x380 to 0x3FF, and the rest stays below 0x80.
    if (p_c >= 0x80)
        return 0x300 + p_c;
    if (IsDigit(static_cast<char>(p_c)))
        return 0x100 + p_c;
    if (p_c >= 'a' && p_c <= 'z')
        return 0x200 + p_c;
    if (p_c >= 'A' && p_c <= 'Z')
        return 0x200 + (p_c - 'A' + 'a');
    return p_c;
}

// Tertiary weight: lower case before upper case.
int CaseWeight(unsigned char p_c)
{
    return p_c >= 'A' && p_c <= 'Z' ? 1 : 0;
}
} // namespace

std::string LevelMapLoader::LevelOrderKey(std::string_view p_name)
{
    // Padding makes a character-by-character comparison follow the numbers: "level2" becomes
    // "level002" and "level10" becomes "level010", so 2 sorts before 10. Runs of three or more
    // digits are copied unchanged, so this holds up to 999.
    std::string key;
    for (std::size_t i = 0; i < p_name.size();)
    {
        if (!IsDigit(p_name[i]))
        {
            key += p_name[i++];
            continue;
        }
        std::size_t end = i;
        while (end < p_name.size() && IsDigit(p_name[end]))
            ++end;
        if (end - i < 3)
            key.append(3 - (end - i), '0');
        key.append(p_name.substr(i, end - i));
        i = end;
    }
    return key;
}

int LevelMapLoader::CompareKeys(std::string_view p_a, std::string_view p_b)
{
    std::size_t common = std::min(p_a.size(), p_b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        int a = PrimaryWeight(static_cast<unsigned char>(p_a[i]));
        int b = PrimaryWeight(static_cast<unsigned char>(p_b[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    // A key that is a prefix of the other, case aside, sorts first; case is looked at only when
    // the lengths match too.
    if (p_a.size() != p_b.size())
        return p_a.size() < p_b.size() ? -1 : 1;
    // Case only breaks a tie: "level001" comes before "Level001", but "Level001" still comes
    // before "level002".
    for (std::size_t i = 0; i < common; ++i)
    {
        int a = CaseWeight(static_cast<unsigned char>(p_a[i]));
        int b = CaseWeight(static_cast<unsigned char>(p_b[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

void LevelMapLoader::LoadLevels()
{
    std::vector<TextResource> levels;
    // Only level files count: a stray ".DS_Store" or a note without an extension would shift
    // every file id after it.
    for (const std::string& path : GetEngine().GetResources().ListFolder("Levels", {".xml"}))
    {
        auto text = GetEngine().GetResources().TryLoadText(path);
        // A file whose text cannot be had is left out, so the ids of the files sorted after it are
        // one lower.
        if (!text)
            continue;
        // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
        levels.push_back({path.substr(path.find_last_of('/') + 1), std::move(*text)});
    }
    // "level1" and "level001" share the key "level001"; the stable sort leaves such names in the
    // order ListFolder gave them.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const TextResource& p_a, const TextResource& p_b)
                     { return CompareKeys(LevelOrderKey(p_a.name), LevelOrderKey(p_b.name)) < 0; });
    m_XmlLevels = std::move(levels);
}

Stage LevelMapLoader::LoadLevelInfo(int p_id) const
{
    if (m_XmlLevels)
    {
        // An empty list still counts as a list: every id then throws instead of falling back to
        // the numbered resource.
        if (p_id < 0 || static_cast<std::size_t>(p_id) >= m_XmlLevels->size())
            throw std::out_of_range("level file id " + std::to_string(p_id) + " is outside the level list (" +
                                    std::to_string(m_XmlLevels->size()) + " levels)");
        const TextResource& level = (*m_XmlLevels)[static_cast<std::size_t>(p_id)];
        Stage stage = StageSerializer::Deserialize(level.text, "Levels/" + level.name);
        StageSerializer::CheckPlayable(stage, "Levels/" + level.name);
        return stage;
    }
    // The number wraps like the 32-bit addition it stands for, rather than overflowing.
    auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(p_id) + 1u);
    std::string path = "Levels/level" + std::to_string(number);
    std::string text = GetEngine().GetResources().LoadText(path);
    Stage stage = StageSerializer::Deserialize(text, path);
    StageSerializer::CheckPlayable(stage, path);
    return stage;
}

engine::Vec3 LevelMapLoader::GridToActualPosition(float p_gridX, float p_gridY, float p_goalXPos,
                                                  float p_stageY)
{
    return {p_goalXPos + p_gridX * m_Size, (p_gridY - p_stageY - 0.5f) * m_Size, 0.0f};
}

Level& LevelMapLoader::GenerateLevel(engine::Transform& p_world, int p_id)
{
    return GenerateLevel(p_world, LoadLevelInfo(p_id));
}

Level& LevelMapLoader::GenerateLevel(engine::Transform& p_world, const Stage& p_stage)
{
    engine::Engine& engine = GetEngine();
    engine::GameObject& root = engine.Instantiate(m_LevelTemplate, &p_world);
    Level* level = root.GetComponent<Level>();
    if (level == nullptr)
        throw std::runtime_error("level template \"" + m_LevelTemplate + "\" has no Level on its root");

    engine::Transform& levelRoot = root.GetTransform();
    if (levelRoot.ChildCount() < 1 || levelRoot.GetChild(0).ChildCount() < 2)
        throw std::runtime_error("level template \"" + m_LevelTemplate +
                                 "\" needs a first child (the frame) with a start and a goal anchor");
    engine::Transform& frame = levelRoot.GetChild(0);
    float origin = frame.GetChild(0).Position().x;
    frame.GetChild(1).SetPosition({origin + p_stage.width * m_Size, 0.0f, 0.0f});

    // The ceiling spans the template as it now stands, before any level object exists.
    engine::Bounds bounds = level->CalculateBounds();
    if (engine::BoxCollider2D* ceiling = level->m_Ceiling.Get())
    {
        engine::Transform& ceilingTransform = ceiling->GetTransform();
        ceilingTransform.SetPosition({bounds.center.x, ceilingTransform.Position().y, 0.0f});
        ceiling->SetSize({bounds.Size().x, ceiling->Size().y});
    }

    Global* global = Global::Instance(GetEngine());
    const CharacterGameInfo* gameInfo = global != nullptr ? global->CurrentGameInfo() : nullptr;
    if (gameInfo == nullptr)
        throw std::runtime_error(
            "no character game info \"GameInfo/" +
            std::string(CharacterName(global != nullptr ? global->CurrentCharacter() : CharacterId::Tovia)) +
            "\" for the level's distractions");
    const std::string distraction = gameInfo->DistractionTemplate;

    if (!p_stage.objects)
        throw std::runtime_error("level " + std::to_string(p_stage.id) + " has no object list");
    float stageY = p_stage.height / 2.0f;
    std::size_t index = 0;
    for (const game::Object& entry : *p_stage.objects)
    {
        ++index;
        if (!entry.type)
            continue;
        const std::string& type = *entry.type;
        const std::string* templateName = nullptr;
        if (type == "pod")
            templateName = &m_Pod;
        else if (type == "blackhole")
            templateName = &distraction;
        else if (type == "bomb")
            templateName = &m_IdolBomb;
        else if (type == "platform")
            templateName = &m_Platform;
        else if (type != "start")
            continue;
        if (!entry.position)
            throw std::runtime_error("level " + std::to_string(p_stage.id) + ": object " +
                                     std::to_string(index) + " (\"" + type + "\") has no Position");
        engine::Vec3 world = GridToActualPosition(entry.position->x, entry.position->y, origin, stageY);
        if (templateName == nullptr)
        {
            level->StartPosition = world;
            continue;
        }
        engine::GameObject& created = engine.Instantiate(*templateName, &levelRoot, true);
        created.GetTransform().SetPosition(world);
    }

    level->OneStarTarget = p_stage.oneStar;
    level->TwoStarTarget = p_stage.twoStar;
    level->ThreeStarTarget = p_stage.threeStar;
    level->SetRun(m_run.Get());
    return *level;
}

} // namespace game
