#pragma once
// Per-level totals of an analytics event log (one JSON object a line), for the
// "chalkdash analytics" command.
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

namespace game
{

struct LevelKey
{
    long long stage = 0;
    std::string character;
    long long sublevel = 0;

    bool operator<(const LevelKey& p_other) const
    {
        return std::tie(stage, character, sublevel) <
               std::tie(p_other.stage, p_other.character, p_other.sublevel);
    }
};

struct LevelStats
{
    int starts = 0;
    int restarts = 0;
    int quits = 0;
    int completions = 0;
    int bestStars = 0;
    long long totalStars = 0;

    /// Mean stars over completions; 0 without any.
    double AverageStars() const
    {
        return completions == 0 ? 0.0 : static_cast<double>(totalStars) / completions;
    }
};

class AnalyticsLogSummary
{
  public:
    /// Counts one line. Blank lines are ignored; a line that is not an event object, or a level
    /// event without its integer "Stage"/"Sublevel", text "Character" (and, for completions,
    /// "Stars" 0 to 3) is counted as malformed and otherwise skipped.
    void AddLine(std::string_view p_line);
    /// Every line of p_in, read in pieces: memory stays bounded however large the log.
    void AddAll(std::istream& p_in);
    /// The next piece of a log; lines may run across pieces. Call Finish after the last.
    void AddText(std::string_view p_text);
    /// Counts a last line that had no newline.
    void Finish();

    /// An event is a few hundred bytes; a longer line is counted malformed without being kept.
    static constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;
    /// Levels told apart (36 in the game); lines about further ones count as malformed.
    static constexpr std::size_t MAX_LEVELS = 4096;

    const std::map<LevelKey, LevelStats>& Levels() const { return m_levels; }
    int EventCount() const { return m_events; }
    /// Well-formed events that are not about levels (app open, shares, banners).
    int OtherEventCount() const { return m_otherEvents; }
    int MalformedLineCount() const { return m_malformed; }

    /// A plain-text table, one row per level, sorted by stage, character and sublevel, and
    /// a closing line with the counts.
    void Print(std::ostream& p_out) const;

  private:
    std::map<LevelKey, LevelStats> m_levels;
    int m_events = 0;
    int m_otherEvents = 0;
    int m_malformed = 0;
    std::string m_partial;   // the line read so far
    bool m_overlong = false; // the line read so far passed MAX_LINE_BYTES
};

} // namespace game
