/*
 * Runs the game's sim in processes of its own and turns what each prints into proofs of levels.
 * RunSim gets one sim's output, from the sim server or from a spawned child, and Outcome picks the
 * JSON line out of it. ProveLevels spreads many such runs over worker threads that share a task
 * list and a lock, while ProveLevelFile and LevelFileProver run one level file for the editor. The
 * LevelProof methods judge the stored outcome lines, and ProofTable prints those verdicts with the
 * figures behind them.
 */
#include "app/LevelProof.h"

#include "app/SimServer.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "game/common/GameTypes.h"
#include "game/context/DataAssets.h"
#include "game/context/LevelInfoObject.h"
#include "game/editor/LevelEditor.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace app
{

namespace
{
struct SimRun
{
    nlohmann::json result; // null when the sim failed
    std::string error;
};

// A sim's outcome from what it printed: the last line that reads as JSON; the rest is the
// game's log, whose last line says what went wrong when the sim failed.
SimRun Outcome(const std::string& p_output, int p_status)
{
    SimRun proof;
    std::istringstream lines(p_output);
    std::string line;
    std::string lastOther;
    while (std::getline(lines, line))
    {
        // Parsing without exceptions gives a discarded value for a plain log line, which
        // is_object() then turns down.
        nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        // A later outcome line replaces an earlier one. A JSON line without "stars" counts as log
        // text and may become the error.
        if (json.is_object() && json.contains("stars"))
            proof.result = json;
        else if (!line.empty())
            lastOther = line;
    }
    // A failing exit status sets the error even when an outcome line was printed, so result and
    // error can both be set; callers have to look at the error too.
    if (p_status != 0 || proof.result.is_null())
        proof.error = lastOther.empty() ? "the sim failed" : lastOther;
    return proof;
}

// `p_binary sim p_args...`: its outcome line, or why there is none.
SimRun RunSim(const std::filesystem::path& p_binary, const std::vector<std::string>& p_args)
{
    SimRun proof;
    std::vector<std::string> words{p_binary.string(), "sim"};
    words.insert(words.end(), p_args.begin(), p_args.end());
    // A fresh copy of this process from the sim server (SimServer.h) when there is one and the
    // sim is this binary's; else the binary launched straight, not through a shell, which would
    // cost as much again each time.
    std::error_code ignored;
    // If the paths cannot be compared, the answer is false and the binary is launched directly.
    // The same happens when the server gives no output.
    if (std::filesystem::equivalent(p_binary, "/proc/self/exe", ignored))
        if (std::optional<SimOutput> served = SimServer::Run(words))
            return Outcome(served->output, served->exitCode);
    // The pointers lead into the strings of words, so words must stay unchanged until the spawn is
    // done. The null at the end is what posix_spawn needs to find the end of the list.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Close-on-exec, so that sims started side by side do not hold each other's pipes open.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
    {
        proof.error = "cannot start the sim";
        return proof;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made here do not carry the close-on-exec flag, so the child keeps them while
    // both original pipe ends close. Output and errors share one pipe, which lets Outcome() find
    // the message of a failed sim.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0)
    {
        ::close(fds[0]);
        proof.error = "cannot start the sim";
        return proof;
    }
    std::string output;
    char buffer[4096];
    // Read to the end before waiting: a child blocked on a full pipe would never exit. The end of
    // file comes only when no write end is left open, which is why the parent closed its own right
    // after the spawn.
    for (;;)
    {
        // A read interrupted by a signal is tried again; another error ends the loop and keeps
        // what has arrived so far.
        ssize_t got = ::read(fds[0], buffer, sizeof(buffer));
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    // Waiting also clears the finished child from the process table; a signal only makes it wait
    // again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A sim killed by a signal has no exit code. It gets -1, which Outcome() treats as a failure.
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return Outcome(output, status);
}

// p_level names a level entry ("Tovia:0") or a level file (a path ending ".xml"), which is
// played as the custom levels are, as the editor's character's.
SimRun RunOne(const std::string& p_level, const std::vector<std::string>& p_args)
{
    std::vector<std::string> args =
        p_level.ends_with(".xml")
            ? std::vector<std::string>{"--level-file", p_level, "--character",
                                       std::string(game::CharacterName(game::LevelEditor::CHARACTER))}
            : std::vector<std::string>{"--level", p_level};
    args.insert(args.end(), p_args.begin(), p_args.end());
    // The sim is this same program, so RunSim() tries the sim server first.
    return RunSim(std::filesystem::read_symlink("/proc/self/exe"), args);
}

// Two decimals for a number (1.853 gives "1.85"), "-" for a missing or null figure.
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
    // The type is checked first because value() throws on JSON that is not an object. A sim that
    // reported an error does not count, whatever its outcome line says.
    return error.empty() && result.is_object() && result.value("state", "") == "GAME_RESULTS" &&
           result.value("stars", 0) == 3;
}

std::vector<std::string> LevelProof::TimingFaults() const
{
    std::vector<std::string> faults;
    if (!result.is_object())
        return faults;
    // Adds a fault only when the figure is strictly below the least: a run-up of exactly 3 s
    // passes. A warning of 1.85 s reads "warning 1.85 s, under 2.00 s". The comparison uses the
    // unrounded value, so 1.999 s is a fault although it prints as 2.00.
    auto check = [&](const char* p_key, const char* p_what, double p_least)
    {
        // The const operator[] needs the key to exist, so contains() is asked first.
        const nlohmann::json& value = result.contains(p_key) ? result[p_key] : nlohmann::json();
        // A level without a place that takes a stroke has neither figure: nothing to wait for.
        if (value.is_number() && value.get<double>() < p_least)
            faults.push_back(std::string(p_what) + " " + Seconds(value) + " s, under " + Seconds(p_least) +
                             " s");
    };
    check("run_up_seconds", "run-up", MIN_RUN_UP_SECONDS);
    check("shortest_warning_seconds", "warning", MIN_WARNING_SECONDS);
    return faults;
}

bool LevelProof::FirstAttemptsOneStar() const
{
    size_t starred = 0;
    for (const nlohmann::json& attempt : firstAttempts)
        if (attempt.is_object() && attempt.value("state", "") == "GAME_RESULTS" &&
            attempt.value("stars", 0) >= 1)
            ++starred;
    // A strict majority: 2 of 3 passes (4 > 3), 1 of 2 does not (2 > 2). A failed sim is null and
    // counts as an attempt without a star.
    return starred * 2 > firstAttempts.size() || firstAttempts.empty();
}

std::string LevelProof::FirstAttemptScores() const
{
    std::string scores;
    for (const nlohmann::json& attempt : firstAttempts)
    {
        bool ended = attempt.is_object() && attempt.value("state", "") == "GAME_RESULTS";
        scores += (scores.empty() ? "" : " ") +
                  (ended ? std::to_string(attempt.value("score", 0)) : std::string("-"));
    }
    return scores;
}

game::ProofOutcome ProveLevelFile(const std::filesystem::path& p_binary, const std::filesystem::path& p_file,
                                  const std::string& p_character)
{
    SimRun run =
        RunSim(p_binary, {"--level-file", p_file.string(), "--character", p_character, "--autoplay"});
    game::ProofOutcome outcome;
    outcome.error = run.error;
    if (run.result.is_object())
    {
        outcome.reachedResults = run.result.value("state", "") == "GAME_RESULTS";
        outcome.score = run.result.value("score", 0);
        outcome.pods = run.result.value("pods", 0);
        outcome.stars = run.result.value("stars", 0);
    }
    return outcome;
}

game::LevelProver::Prove LevelFileProver(std::filesystem::path p_binary, std::filesystem::path p_scratch)
{
    // The prover owns copies of both paths, so it can outlive this call.
    return [binary = std::move(p_binary), scratch = std::move(p_scratch)](const std::string& p_text,
                                                                          const std::string& p_character)
    {
        // The sim reads a file: the level goes to a private one of its own for the proof.
        std::filesystem::create_directories(scratch);
        // mkstemps replaces the X letters in place, so afterwards pattern is the real file name.
        // The 4 is the length of ".xml", which has to stay at the end.
        std::string pattern = (scratch / "proof-XXXXXX.xml").string();
        int fd = ::mkstemps(pattern.data(), 4);
        if (fd < 0)
            throw std::runtime_error("cannot make a file for the proof in " + scratch.string());
        // A short write counts as a failure, so that the sim never plays a cut-off level.
        bool written = ::write(fd, p_text.data(), p_text.size()) == static_cast<ssize_t>(p_text.size());
        ::close(fd);
        game::ProofOutcome outcome;
        if (written)
            outcome = ProveLevelFile(binary, pattern, p_character);
        else
            outcome.error = "cannot write the level for the proof";
        // The sim has ended by now, since ProveLevelFile() waits for it, and nothing reads the
        // file any more.
        std::filesystem::remove(pattern);
        return outcome;
    };
}

std::vector<std::string> ListLevelEntries()
{
    // This engine only serves to read the level list. The names are built as strings, so they stay
    // valid after it is gone.
    engine::Engine engine;
    content::RegisterAll(engine);
    std::vector<std::string> levels;
    for (const game::LevelInfoObject* entry : game::DataAssets::LoadLevelList(engine).Levels)
        levels.push_back(std::string(game::CharacterName(entry->Character)) + ":" +
                         std::to_string(entry->LevelId));
    return levels;
}

std::vector<LevelProof>
ProveLevels(const std::vector<std::string>& p_levels, int p_jobs,
            const std::function<std::vector<std::string>(const std::string&)>& p_extra,
            const std::function<void(size_t, size_t)>& p_progress,
            const std::vector<std::uint32_t>& p_firstAttempts, bool p_noInput)
{
    // Sized before the threads start, so that each worker writes into a slot that does not move
    // and the results keep the order of p_levels.
    std::vector<LevelProof> proofs(p_levels.size());
    // One sim a task: the automatic player's run of a level, then its first attempts, then
    // its run without input.
    struct Task
    {
        size_t level;
        std::optional<size_t> attempt;
        bool noInput = false;
    };
    std::vector<Task> tasks;
    for (size_t i = 0; i < p_levels.size(); ++i)
    {
        proofs[i].level = p_levels[i];
        proofs[i].firstAttempts.assign(p_firstAttempts.size(), nullptr);
        tasks.push_back({i, std::nullopt});
        for (size_t k = 0; k < p_firstAttempts.size(); ++k)
            tasks.push_back({i, k});
        if (p_noInput)
            tasks.push_back({i, std::nullopt, true});
    }
    // Sims still to come for each level. The sum has to match the tasks pushed above, or the level
    // is never reported as done: three seeds with a run without input make 1 + 3 + 1 = 5.
    std::vector<size_t> left(p_levels.size(), 1 + p_firstAttempts.size() + (p_noInput ? 1 : 0));
    std::atomic<size_t> next{0};
    std::mutex progress;
    size_t done = 0;
    auto worker = [&]
    {
        // The atomic increment gives each task to exactly one worker; a worker stops once the
        // index passes the end.
        for (size_t t = next++; t < tasks.size(); t = next++)
        {
            const Task& task = tasks[t];
            const std::string& level = p_levels[task.level];
            std::vector<std::string> args;
            if (!task.noInput)
                args.push_back("--autoplay");
            // "rough" is the value of --autoplay and has to follow it directly. Attempt tasks
            // always have that option, since their noInput is false.
            if (task.attempt)
                args.insert(args.end(), {"rough", "--seed", std::to_string(p_firstAttempts[*task.attempt])});
            // Called on the worker threads without the lock, so p_extra must stand being called
            // from several threads at once.
            if (p_extra)
                for (std::string& arg : p_extra(level))
                    args.push_back(std::move(arg));
            // The sim runs outside the lock; holding it here would make the sims run one after
            // another.
            SimRun run = RunOne(level, args);
            // Guards the proofs, the counts in left and done, and the progress call. Calls of
            // p_progress therefore come one at a time with a rising count, and a slow one holds up
            // the other workers.
            std::lock_guard<std::mutex> lock(progress);
            LevelProof& proof = proofs[task.level];
            if (task.noInput)
                proof.noInput = run.error.empty() ? run.result : nlohmann::json(nullptr);
            else if (task.attempt)
                proof.firstAttempts[*task.attempt] = run.error.empty() ? run.result : nlohmann::json(nullptr);
            else
            {
                proof.result = run.result;
                proof.error = run.error;
            }
            // A level counts as done once all its sims are.
            if (--left[task.level] == 0)
            {
                ++done;
                if (p_progress)
                    p_progress(done, p_levels.size());
            }
        }
    };
    std::vector<std::thread> threads;
    // At least one worker, even for zero or negative p_jobs. Workers beyond the number of tasks
    // find nothing and end.
    for (int j = 0; j < std::max(p_jobs, 1); ++j)
        threads.emplace_back(worker);
    // The workers use locals of this function by reference, so all of them must end before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    return proofs;
}

std::string ProofTable(const std::vector<LevelProof>& p_proofs)
{
    std::ostringstream out;
    char line[256];
    // The column widths here are repeated in the row format below; change both together.
    std::snprintf(line, sizeof(line), "%-10s %7s %-12s %-5s %8s %7s %7s %8s  %s\n", "level", "score",
                  "targets 1/2/3", "stars", "seconds", "strokes", "run-up", "warning", "first attempts");
    out << line;
    int proven = 0;
    int reachable = 0;
    bool attempted = false;
    for (const LevelProof& proof : p_proofs)
    {
        // A failed level gets a short row and adds to neither total, but it still counts in the
        // "of N" of the last lines.
        if (!proof.error.empty() || !proof.result.is_object())
        {
            out << proof.level << "  FAILED: " << proof.error << '\n';
            continue;
        }
        const nlohmann::json& r = proof.result;
        std::string targets = "-";
        if (r.contains("targets"))
            targets = std::to_string(r["targets"][0].get<int>()) + "/" +
                      std::to_string(r["targets"][1].get<int>()) + "/" +
                      std::to_string(r["targets"][2].get<int>());
        // One asterisk a star: 3 gives "***". The next check replaces them when the run did not
        // reach the results, since stars from an unfinished run prove nothing.
        std::string stars(static_cast<size_t>(r.value("stars", 0)), '*');
        if (r.value("state", "") != "GAME_RESULTS")
            stars = "none (no results)";
        std::string score = std::to_string(r.value("score", 0)) + "/" + std::to_string(r.value("pods", 0));
        std::string attempts = proof.FirstAttemptScores();
        if (!proof.firstAttempts.empty() && !proof.FirstAttemptsOneStar())
            attempts += "  below one star";
        std::snprintf(line, sizeof(line), "%-10s %7s %-12s %-5s %8s %7d %7s %8s  %s\n", proof.level.c_str(),
                      score.c_str(), targets.c_str(), stars.c_str(), Seconds(r["simulated_seconds"]).c_str(),
                      r.value("strokes", 0), Seconds(r["run_up_seconds"]).c_str(),
                      Seconds(r["shortest_warning_seconds"]).c_str(), attempts.c_str());
        // The text ends in a line break, so size() - 2 is the last character before it. The loop
        // removes spaces there and leaves the break in place.
        std::string text = line;
        // Without first attempts the line ends in two spaces; the faults follow the figures.
        while (text.size() > 1 && text[text.size() - 2] == ' ')
            text.erase(text.size() - 2, 1);
        std::vector<std::string> faults = proof.TimingFaults();
        // Inserted before the line break, so two faults read "   run-up 2.50 s, under 3.00 s;
        // warning 1.85 s, under 2.00 s" at the end of the row.
        for (size_t i = 0; i < faults.size(); ++i)
            text.insert(text.size() - 1, (i == 0 ? "   " : "; ") + faults[i]);
        out << text;
        if (proof.Proven())
            ++proven;
        attempted = attempted || !proof.firstAttempts.empty();
        if (!proof.firstAttempts.empty() && proof.FirstAttemptsOneStar())
            ++reachable;
    }
    out << proven << " of " << p_proofs.size() << " levels proven three-star with time to play them\n";
    // Left out when no attempts were played, because every level would then pass
    // FirstAttemptsOneStar() without having shown anything.
    if (attempted)
        out << reachable << " of " << p_proofs.size() << " levels give one star to most first attempts\n";
    return out.str();
}

} // namespace app
