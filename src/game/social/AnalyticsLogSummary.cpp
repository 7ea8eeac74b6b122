/*
 * Turns log text into counters per level and prints them as a table. Text arrives in pieces:
 * AddText joins them into lines in m_partial, AddLine parses each finished line and adds it to
 * m_levels, and Finish handles what remains after the last newline. AddAll runs that whole path
 * over a stream, while a caller of AddText must call Finish itself. A non-blank line raises either
 * the event count or the malformed count, not both.
 */
#include "game/social/AnalyticsLogSummary.h"

#include <algorithm>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace game
{

namespace
{
bool IsBlank(std::string_view p_line)
{
    return std::all_of(p_line.begin(), p_line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Null when the parameter is absent or not stored as an integer, so 3.0 and "3" are both refused.
// The pointer leads into p_params and lasts only as long as that object.
const nlohmann::json* IntegerParam(const nlohmann::json& p_params, const char* p_name)
{
    auto it = p_params.find(p_name);
    return it != p_params.end() && it->is_number_integer() ? &*it : nullptr;
}
} // namespace

void AnalyticsLogSummary::AddLine(std::string_view p_line)
{
    if (IsBlank(p_line))
        return;
    // With exceptions switched off, bad JSON gives a discarded value, which is_object() below
    // turns away like any other non-object.
    nlohmann::json line = nlohmann::json::parse(p_line.begin(), p_line.end(), nullptr, false);
    if (!line.is_object() || !line.contains("event") || !line["event"].is_string())
    {
        ++m_malformed;
        return;
    }
    const std::string& event = line["event"].get_ref<const std::string&>();
    bool start = event == "level_start", restart = event == "level_restart", quit = event == "level_quit",
         complete = event == "level_complete";
    if (!start && !restart && !quit && !complete)
    {
        ++m_events;
        ++m_otherEvents;
        return;
    }

    auto params = line.find("params");
    if (params == line.end() || !params->is_object())
    {
        ++m_malformed;
        return;
    }
    const nlohmann::json* stage = IntegerParam(*params, "Stage");
    const nlohmann::json* sublevel = IntegerParam(*params, "Sublevel");
    auto character = params->find("Character");
    const nlohmann::json* stars = complete ? IntegerParam(*params, "Stars") : nullptr;
    if (stage == nullptr || sublevel == nullptr || character == params->end() || !character->is_string() ||
        (complete && (stars == nullptr || stars->get<long long>() < 0 || stars->get<long long>() > 3)))
    {
        ++m_malformed;
        return;
    }

    LevelKey key{stage->get<long long>(), character->get<std::string>(), sublevel->get<long long>()};
    // A full map refuses only new keys; levels already in it go on counting.
    if (m_levels.size() >= MAX_LEVELS && m_levels.count(key) == 0)
    {
        ++m_malformed;
        return;
    }
    // Raised only now that the line has passed every check, so a refused level event is not
    // counted twice.
    ++m_events;
    LevelStats& stats = m_levels[std::move(key)];
    if (start)
        ++stats.starts;
    else if (restart)
        ++stats.restarts;
    else if (quit)
        ++stats.quits;
    else
    {
        // Fits an int, having been checked to lie in 0 to 3. Completions with 3 and 1 stars give
        // totalStars 4, bestStars 3 and an average of 2.00.
        int count = stars->get<int>();
        ++stats.completions;
        stats.totalStars += count;
        stats.bestStars = std::max(stats.bestStars, count);
    }
}

void AnalyticsLogSummary::AddAll(std::istream& p_in)
{
    std::vector<char> buffer(64 * 1024);
    // The last read usually comes up short and fails, yet its bytes are there, so gcount() keeps
    // the loop going once more; the read after that gets nothing and ends it.
    while (p_in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || p_in.gcount() > 0)
        AddText(std::string_view(buffer.data(), static_cast<std::size_t>(p_in.gcount())));
    Finish();
}

void AnalyticsLogSummary::AddText(std::string_view p_text)
{
    while (!p_text.empty())
    {
        std::size_t end = p_text.find('\n');
        std::string_view piece = p_text.substr(0, end);
        if (!m_overlong)
        {
            // Tested before appending, so m_partial never outgrows the limit: 65,000 bytes held
            // and 1,000 more make 66,000, past 65,536, and the rest of the line is dropped up to
            // its newline.
            if (m_partial.size() + piece.size() > MAX_LINE_BYTES)
            {
                m_overlong = true;
                m_partial.clear();
                m_partial.shrink_to_fit();
            }
            else
                m_partial.append(piece);
        }
        if (end == std::string_view::npos)
            return;
        if (m_overlong)
            ++m_malformed;
        else
            AddLine(m_partial);
        m_partial.clear();
        m_overlong = false;
        p_text.remove_prefix(end + 1);
    }
}

void AnalyticsLogSummary::Finish()
{
    if (m_overlong)
        ++m_malformed;
    else if (!m_partial.empty())
        AddLine(m_partial);
    // Cleared so that a second Finish counts nothing and new text starts a fresh line.
    m_partial.clear();
    m_overlong = false;
}

void AnalyticsLogSummary::Print(std::ostream& p_out) const
{
    const std::vector<std::string> headers = {"Stage", "Character", "Sublevel",   "Starts",   "Restarts",
                                              "Quits", "Completed", "Best stars", "Avg stars"};
    std::vector<std::vector<std::string>> rows;
    for (const auto& [key, stats] : m_levels)
    {
        std::ostringstream average;
        average << std::fixed << std::setprecision(2) << stats.AverageStars();
        // Without a completion, the star columns show "-" rather than a 0 that would look like a
        // result.
        bool done = stats.completions > 0;
        rows.push_back({std::to_string(key.stage), key.character, std::to_string(key.sublevel),
                        std::to_string(stats.starts), std::to_string(stats.restarts),
                        std::to_string(stats.quits), std::to_string(stats.completions),
                        done ? std::to_string(stats.bestStars) : "-", done ? average.str() : "-"});
    }

    // Widths in characters, not bytes, so that non-ASCII names line up.
    auto width = [](const std::string& p_text)
    {
        // UTF-8 continuation bytes have 10 as their top two bits and are passed over: "é" is C3
        // A9, and only C3 counts, giving width 1.
        return static_cast<size_t>(std::count_if(p_text.begin(), p_text.end(),
                                                 [](char c)
                                                 { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    std::vector<size_t> widths(headers.size());
    for (size_t column = 0; column < headers.size(); ++column)
    {
        widths[column] = width(headers[column]);
        for (const auto& row : rows)
            widths[column] = std::max(widths[column], width(row[column]));
    }
    auto printRow = [&](const std::vector<std::string>& p_cells)
    {
        for (size_t column = 0; column < p_cells.size(); ++column)
        {
            // widths holds the widest cell of each column, header included, so this unsigned
            // subtraction can't go below zero.
            std::string padding(widths[column] - width(p_cells[column]), ' ');
            if (column > 0)
                p_out << "  ";
            // The character name reads best left-aligned, the numbers right-aligned.
            if (column == 1)
                p_out << p_cells[column] << padding;
            else
                p_out << padding << p_cells[column];
        }
        p_out << '\n';
    };

    if (rows.empty())
        p_out << "No level events.\n";
    else
    {
        printRow(headers);
        for (const auto& row : rows)
            printRow(row);
    }
    p_out << m_events << (m_events == 1 ? " event" : " events") << " (" << m_otherEvents
          << " not about levels), " << m_malformed
          << (m_malformed == 1 ? " malformed line" : " malformed lines") << " skipped\n";
}

} // namespace game
