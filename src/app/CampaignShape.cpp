/*
 * Judges a campaign from two inputs: the level files, reduced to sets of occupied grid cells, and
 * the recorded runs of each level. ReadLayouts builds the first, and FirstAttemptCurve averages
 * the second into one point a level, which CurvePicture draws as text. CampaignFaults combines
 * both, building its own curve and matching proofs to layouts by level name. The order of the
 * proofs matters, since the stages of a character and the neighbours on the curve are taken in
 * that order.
 */
#include "app/CampaignShape.h"

#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/core/Engine.h"
#include "game/context/LevelInfoObject.h"
#include "game/level/StageSerializer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace app
{

namespace
{
// The is_object test comes first because value() throws on JSON that is not an object; a null run
// thus counts as one that never reached the results.
bool Reached(const nlohmann::json& p_run)
{
    return p_run.is_object() && p_run.value("state", "") == "GAME_RESULTS";
}

// A run that stopped early earns 0 even if its JSON carries a star count.
int StarsOf(const nlohmann::json& p_run)
{
    return Reached(p_run) ? p_run.value("stars", 0) : 0;
}

std::string Percent(double p_share)
{
    return std::to_string(static_cast<int>(std::lround(p_share * 100.0))) + "%";
}

// "Tovia:0" gives "Tovia". A name without a colon comes back whole, since find then returns npos
// and substr takes everything.
std::string CharacterOf(const std::string& p_level)
{
    return p_level.substr(0, p_level.find(':'));
}
} // namespace

std::vector<LevelLayout> ReadLayouts(const std::vector<std::string>& p_levels)
{
    engine::Engine engine;
    content::RegisterAll(engine);
    std::vector<LevelLayout> layouts;
    for (const std::string& level : p_levels)
    {
        const game::LevelInfoObject& entry = content::FindLevelEntry(engine, level);
        // Entry ids count from 0 and file names from 1, so id 0 reads Levels/level1.
        std::string path = "Levels/level" + std::to_string(entry.LevelFileId + 1);
        game::Stage stage = game::StageSerializer::Deserialize(engine.GetResources().LoadText(path), path);
        LevelLayout layout{level, stage.getTotalObjects("pod"), stage.threeStar, {}};
        // Objects without a position or a type are passed over. floor rounds downwards on both
        // sides of zero, so x = -0.5 falls in column -1, where a bare cast would put it in column
        // 0 with x = 0.5. The cells form a set: a pod and a platform in the same cell count once.
        for (const game::Object& object : stage.objects.value_or(std::vector<game::Object>{}))
            if (object.position && object.type && (*object.type == "pod" || *object.type == "platform"))
                layout.cells.insert({static_cast<int>(std::floor(object.position->x)),
                                     static_cast<int>(std::floor(object.position->y))});
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

std::vector<CurvePoint> FirstAttemptCurve(const std::vector<LevelProof>& p_proofs)
{
    std::vector<CurvePoint> curve;
    for (const LevelProof& proof : p_proofs)
    {
        CurvePoint point{proof.level, static_cast<int>(proof.firstAttempts.size())};
        for (const nlohmann::json& attempt : proof.firstAttempts)
        {
            int stars = StarsOf(attempt);
            // An attempt with two stars counts in both shares, so oneStar is never below twoStars.
            // Attempts with 0, 1, 2 and 3 stars give oneStar 0.75, twoStars 0.5 and meanStars 1.5.
            point.oneStar += stars >= 1 ? 1.0 : 0.0;
            point.twoStars += stars >= 2 ? 1.0 : 0.0;
            point.meanStars += stars;
        }
        // Up to here the three fields hold sums. A level without attempts keeps its zeros and its
        // attempts of 0, by which the readers of the curve know to skip it.
        if (point.attempts > 0)
        {
            point.oneStar /= point.attempts;
            point.twoStars /= point.attempts;
            point.meanStars /= point.attempts;
        }
        curve.push_back(point);
    }
    return curve;
}

std::string CurvePicture(const std::vector<CurvePoint>& p_curve)
{
    std::string picture =
        "first attempts, level by level ('#' two stars or more, '+' one star, in tenths):\n";
    for (const CurvePoint& point : p_curve)
    {
        if (point.attempts == 0)
            continue;
        // Each share is rounded to tenths by itself, then the '+' part fills the difference.
        // Shares of 0.5 and 0.8 give five '#' and three '+'. The max keeps a negative difference
        // from turning into a huge length in the cast to size_t.
        int two = static_cast<int>(std::lround(point.twoStars * 10.0));
        int one = static_cast<int>(std::lround(point.oneStar * 10.0));
        std::string bar = std::string(static_cast<size_t>(two), '#') +
                          std::string(static_cast<size_t>(std::max(one - two, 0)), '+');
        char line[128];
        std::snprintf(line, sizeof(line), "%-10s |%-10s| one star %4s, two stars %4s, mean %.2f\n",
                      point.level.c_str(), bar.c_str(), Percent(point.oneStar).c_str(),
                      Percent(point.twoStars).c_str(), point.meanStars);
        picture += line;
    }
    return picture;
}

double SharedCells(const LevelLayout& p_a, const LevelLayout& p_b)
{
    // Measured against the smaller layout, so a small level contained in a large one scores 1.0
    // however much else the large one holds. With 10 and 40 cells and 6 in common the share is
    // 0.6. An empty layout shares nothing, which also avoids dividing by zero.
    size_t smaller = std::min(p_a.cells.size(), p_b.cells.size());
    if (smaller == 0)
        return 0.0;
    size_t shared = 0;
    for (const auto& cell : p_a.cells)
        shared += p_b.cells.count(cell);
    return static_cast<double>(shared) / static_cast<double>(smaller);
}

std::vector<std::string> CampaignFaults(const std::vector<LevelProof>& p_proofs,
                                        const std::vector<LevelLayout>& p_layouts)
{
    std::vector<std::string> faults;
    // The pointers refer to elements of p_layouts, which must stay in place during the call. If a
    // level name occurs twice, the later layout is the one looked up.
    std::map<std::string, const LevelLayout*> layouts;
    for (const LevelLayout& layout : p_layouts)
        layouts[layout.level] = &layout;

    for (const LevelProof& proof : p_proofs)
    {
        auto layout = layouts.find(proof.level);
        // A proof without a layout, or a level without pods, is not judged here. With 12 pods a
        // target of 12 is a fault and a target of 11 is not.
        if (layout != layouts.end() && layout->second->pods > 0 &&
            layout->second->threeStar >= layout->second->pods)
            faults.push_back(proof.level + ": three stars need every pod (" +
                             std::to_string(layout->second->threeStar) + " of " +
                             std::to_string(layout->second->pods) + ")");
        // Stars above 0 mean that noInput is an object which reached the results, so reading its
        // score below cannot fail for want of an object.
        if (int stars = StarsOf(proof.noInput); stars > 0)
            faults.push_back(proof.level + ": " + std::to_string(stars) + (stars == 1 ? " star" : " stars") +
                             " with no line drawn (" + std::to_string(proof.noInput.value("score", 0)) +
                             " runners)");
    }

    // Starting j after i compares each pair once and no level with itself. The test is strict:
    // exactly half the cells in common still passes.
    for (size_t i = 0; i < p_layouts.size(); ++i)
        for (size_t j = i + 1; j < p_layouts.size(); ++j)
            if (double shared = SharedCells(p_layouts[i], p_layouts[j]); shared > MAX_SHARED_CELLS)
                faults.push_back(p_layouts[i].level + " and " + p_layouts[j].level + " share " +
                                 Percent(shared) + " of their cells (at most " + Percent(MAX_SHARED_CELLS) +
                                 ")");

    std::vector<CurvePoint> curve = FirstAttemptCurve(p_proofs);
    // These point into curve, which must not grow or be reassigned from here on. Each character's
    // stages keep the order of the proofs, so index 0 is the earliest one listed.
    std::map<std::string, std::vector<const CurvePoint*>> byCharacter;
    for (const CurvePoint& point : curve)
        if (point.attempts > 0)
            byCharacter[CharacterOf(point.level)].push_back(&point);
    for (const auto& [character, stages] : byCharacter)
    {
        // Levels with no attempts were left out above, so a character with one unmeasured stage
        // has fewer than three entries and is not judged.
        if (stages.size() != 3)
            continue;
        // Harder means fewer stars: the third stage must lie strictly below the first, and no
        // stage may rise above the one before. Means of 2.0, 2.0, 1.5 pass; 2.0, 2.0, 2.0 fail for
        // want of a drop, and 2.0, 1.0, 1.5 fail on the last step.
        bool rises = stages[2]->meanStars < stages[0]->meanStars;
        for (size_t k = 1; k < stages.size(); ++k)
            rises = rises && stages[k]->meanStars <= stages[k - 1]->meanStars;
        if (!rises)
        {
            char line[160];
            std::snprintf(
                line, sizeof(line),
                "%s: its stages do not get harder for a first attempt (mean stars %.2f, %.2f, %.2f)",
                character.c_str(), stages[0]->meanStars, stages[1]->meanStars, stages[2]->meanStars);
            faults.push_back(line);
        }
    }

    const CurvePoint* previous = nullptr;
    for (const CurvePoint& point : curve)
    {
        // Skipping before previous is updated makes the levels on either side of an unmeasured one
        // neighbours.
        if (point.attempts == 0)
            continue;
        // The small allowance lets a step of exactly MAX_CURVE_STEP pass, since shares such as 0.8
        // and 0.55 have no exact binary form and their difference may come out slightly over. A
        // change in either direction counts.
        if (previous != nullptr && std::fabs(point.twoStars - previous->twoStars) > MAX_CURVE_STEP + 1e-9)
            faults.push_back(previous->level + " to " + point.level + ": two stars for " +
                             Percent(previous->twoStars) + " then " + Percent(point.twoStars) +
                             " of first attempts, a step over " + Percent(MAX_CURVE_STEP));
        previous = &point;
    }
    return faults;
}

} // namespace app
