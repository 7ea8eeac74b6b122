#pragma once
// What the proofs say about the campaign as a whole, beyond each level winning: how first
// attempts fare from level to level (the curve a new player climbs), and the faults of its
// shape that no single run shows (a target that needs every pod, a star for doing nothing, two
// levels built from the same cells, a character whose stages do not get harder, a cliff).
#include "app/LevelProof.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app
{

/// Two levels may share at most this share of the smaller one's cells before they count as the
/// same level twice.
constexpr double MAX_SHARED_CELLS = 0.5;
/// Neighbouring levels' shares of first attempts reaching two stars may differ by at most this.
constexpr double MAX_CURVE_STEP = 0.25;

/// A level file as the campaign's shape sees it.
struct LevelLayout
{
    std::string level; // "Tovia:0"
    int pods = 0;
    int threeStar = 0;
    /// The grid cells that hold a pod or a block (columns and rows, halves rounded down).
    std::set<std::pair<int, int>> cells;
};

/// Every named entry's level file, read as the game reads it.
std::vector<LevelLayout> ReadLayouts(const std::vector<std::string>& p_levels);

/// How first attempts fared on one level.
struct CurvePoint
{
    std::string level;
    int attempts = 0;
    double oneStar = 0.0; // share of attempts that reached the results with at least one star
    double twoStars = 0.0;
    double meanStars = 0.0; // an attempt short of the results counts 0
};

std::vector<CurvePoint> FirstAttemptCurve(const std::vector<LevelProof>& p_proofs);

/// The curve as a picture, one line a level: '#' for the share of attempts with two stars or
/// more, '+' on to the share with one, in tenths; then the figures.
std::string CurvePicture(const std::vector<CurvePoint>& p_curve);

/// Share of the smaller layout's cells the two have in common.
double SharedCells(const LevelLayout& p_a, const LevelLayout& p_b);

/// The campaign's faults among the proven levels (in level-list order): a three-star target
/// that needs every pod; a star won with no input (the proof's run without strokes); two levels
/// sharing over MAX_SHARED_CELLS of their cells; a character, all three of whose stages are
/// proven, whose third stage gives first attempts as many stars as its first or more, or a
/// stage more than its predecessor; a step in the two-star curve over MAX_CURVE_STEP between
/// neighbours. Empty when it has none.
std::vector<std::string> CampaignFaults(const std::vector<LevelProof>& p_proofs,
                                        const std::vector<LevelLayout>& p_layouts);

} // namespace app
