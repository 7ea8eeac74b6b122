#pragma once
// The one place that knows the analytics event and parameter names.
#include "engine/platform/AnalyticsClient.h"
#include "game/common/GameTypes.h"

#include <atomic>
#include <memory>

namespace engine
{
class Engine;
} // namespace engine

namespace game
{

class AnalyticsWrapper
{
  public:
    /// p_engine's wrapper, created on the first call. Callers name the engine (a component passes
    /// GetEngine()), so two engines in one process log to their own clients.
    static AnalyticsWrapper& Instance(engine::Engine& p_engine);

    /// A wrapper of no engine: it needs Init with a client (tests).
    AnalyticsWrapper() = default;
    /// The engine's wrapper: Init() asks the platform for a client logging to its data directory.
    explicit AnalyticsWrapper(engine::Engine& p_engine) : m_engine(&p_engine) {}
    /// Waits for a start-up check still running, whose completion uses this wrapper.
    ~AnalyticsWrapper();
    AnalyticsWrapper(const AnalyticsWrapper&) = delete;
    AnalyticsWrapper& operator=(const AnalyticsWrapper&) = delete;

    /// False until the client's check reported Available (set from the client's worker thread).
    bool IsReady() const { return m_isReady.load(std::memory_order_acquire); }
    /// Starts the check of a client the platform makes for this wrapper's engine; once only.
    /// Events raised before the check succeeds are dropped. Throws std::logic_error on a wrapper
    /// of no engine.
    void Init();
    /// Init with an explicit client.
    void Init(std::shared_ptr<engine::AnalyticsClient> p_client);

    void LogLevelStartEvent(int p_levelFile, CharacterId p_character, int p_levelId);
    void LogLevelRestartEvent(int p_levelFile, CharacterId p_character, int p_levelId, int p_releasedNum,
                              int p_activeNum, int p_goalNum);
    void LogLevelQuitEvent(int p_levelFile, CharacterId p_character, int p_levelId, int p_releasedNum,
                           int p_activeNum, int p_goalNum);
    void LogLevelEndEvent(int p_levelFile, CharacterId p_character, int p_levelId, int p_score,
                          int p_numStars);
    void LogShareEvent(CharacterId p_character, int p_rewardId);
    void LogBannerEvent(int p_id);

    /// The text sent for a character: the member's name, or the decimal number of a value
    /// that names no member.
    static std::string CharacterParameter(CharacterId p_character);

  private:
    void OnDependenciesChecked(engine::AnalyticsStatus p_status);
    void Send(const char* p_event, std::vector<engine::AnalyticsParameter> p_parameters);
    std::vector<engine::AnalyticsParameter> LevelParameters(int p_levelFile, CharacterId p_character,
                                                            int p_levelId);

    engine::Engine* m_engine = nullptr;
    std::atomic<bool> m_isReady{false};
    // Written on the worker thread before m_isReady is released; read only after acquiring it.
    std::shared_ptr<engine::AnalyticsClient> m_analyticsApp;
    // Declared last so it goes first: its destruction joins the worker that calls into us.
    std::shared_ptr<engine::AnalyticsClient> m_client;
};

} // namespace game
