#include "app/LevelProof.h"

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "game/common/GameTypes.h"
#include "game/run/DataAssets.h"
#include "game/run/LevelInfoObject.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace app
{

namespace
{
std::string Quote(const std::string& p_text)
{
    std::string quoted = "'";
    for (char c : p_text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

LevelProof RunOne(const std::string& p_level, const std::vector<std::string>& p_extra)
{
    LevelProof proof{p_level, nullptr, {}};
    std::string command = Quote(std::filesystem::read_symlink("/proc/self/exe").string()) + " sim --level " +
                          Quote(p_level) + " --autoplay";
    for (const std::string& arg : p_extra)
        command += " " + Quote(arg);
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        proof.error = "cannot start the sim";
        return proof;
    }
    std::string output;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, read);
    int status = ::pclose(pipe);
    // The outcome is the last line that reads as JSON; the rest is the game's log.
    std::istringstream lines(output);
    std::string line;
    std::string lastOther;
    while (std::getline(lines, line))
    {
        nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("stars"))
            proof.result = json;
        else if (!line.empty())
            lastOther = line;
    }
    if (status != 0 || proof.result.is_null())
        proof.error = lastOther.empty() ? "the sim failed" : lastOther;
    return proof;
}

std::string Seconds(const nlohmann::json& p_value)
{
    if (!p_value.is_number())
        return "-";
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", p_value.get<double>());
    return text;
}
} // namespace

bool LevelProof::ThreeStars() const
{
    return error.empty() && result.is_object() && result.value("state", "") == "GAME_RESULTS" &&
           result.value("stars", 0) == 3;
}

std::vector<std::string> LevelProof::TimingFaults() const
{
    std::vector<std::string> faults;
    if (!result.is_object())
        return faults;
    auto check = [&](const char* p_key, const char* p_what, double p_least) {
        const nlohmann::json& value = result.contains(p_key) ? result[p_key] : nlohmann::json();
        // A level without a place that takes a stroke has neither figure: nothing to wait for.
        if (value.is_number() && value.get<double>() < p_least)
            faults.push_back(std::string(p_what) + " " + Seconds(value) + " s, under " + Seconds(p_least) + " s");
    };
    check("run_up_seconds", "run-up", MIN_RUN_UP_SECONDS);
    check("shortest_warning_seconds", "warning", MIN_WARNING_SECONDS);
    return faults;
}

std::vector<std::string> ListLevelEntries()
{
    engine::Engine engine;
    content::RegisterAll(engine);
    std::vector<std::string> levels;
    for (const game::LevelInfoObject* entry : game::DataAssets::LoadLevelList(engine).Levels)
        levels.push_back(std::string(game::CharacterName(entry->Character)) + ":" + std::to_string(entry->LevelId));
    return levels;
}

std::vector<LevelProof> ProveLevels(const std::vector<std::string>& p_levels, int p_jobs,
                                    const std::function<std::vector<std::string>(const std::string&)>& p_extra,
                                    const std::function<void(size_t, size_t)>& p_progress)
{
    std::vector<LevelProof> proofs(p_levels.size());
    std::atomic<size_t> next{0};
    std::mutex progress;
    size_t done = 0;
    auto worker = [&] {
        for (size_t i = next++; i < p_levels.size(); i = next++)
        {
            proofs[i] = RunOne(p_levels[i], p_extra ? p_extra(p_levels[i]) : std::vector<std::string>{});
            std::lock_guard<std::mutex> lock(progress);
            ++done;
            if (p_progress)
                p_progress(done, p_levels.size());
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(p_jobs, 1); ++j)
        threads.emplace_back(worker);
    for (std::thread& thread : threads)
        thread.join();
    return proofs;
}

std::string ProofTable(const std::vector<LevelProof>& p_proofs)
{
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof(line), "%-10s %7s %-12s %-5s %8s %7s %7s %8s\n", "level", "score", "targets 1/2/3",
                  "stars", "seconds", "strokes", "run-up", "warning");
    out << line;
    int proven = 0;
    for (const LevelProof& proof : p_proofs)
    {
        if (!proof.error.empty() || !proof.result.is_object())
        {
            out << proof.level << "  FAILED: " << proof.error << '\n';
            continue;
        }
        const nlohmann::json& r = proof.result;
        std::string targets = "-";
        if (r.contains("targets"))
            targets = std::to_string(r["targets"][0].get<int>()) + "/" + std::to_string(r["targets"][1].get<int>()) +
                      "/" + std::to_string(r["targets"][2].get<int>());
        std::string stars(static_cast<size_t>(r.value("stars", 0)), '*');
        if (r.value("state", "") != "GAME_RESULTS")
            stars = "none (no results)";
        std::string score = std::to_string(r.value("score", 0)) + "/" + std::to_string(r.value("pods", 0));
        std::snprintf(line, sizeof(line), "%-10s %7s %-12s %-5s %8s %7d %7s %8s\n", proof.level.c_str(), score.c_str(),
                      targets.c_str(), stars.c_str(), Seconds(r["simulated_seconds"]).c_str(), r.value("strokes", 0),
                      Seconds(r["run_up_seconds"]).c_str(), Seconds(r["shortest_warning_seconds"]).c_str());
        std::string text = line;
        std::vector<std::string> faults = proof.TimingFaults();
        for (size_t i = 0; i < faults.size(); ++i)
            text.insert(text.size() - 1, (i == 0 ? "   " : "; ") + faults[i]);
        out << text;
        if (proof.Proven())
            ++proven;
    }
    out << proven << " of " << p_proofs.size() << " levels proven three-star with time to play them\n";
    return out.str();
}

} // namespace app
