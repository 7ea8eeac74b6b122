#pragma once
// A player's own level handed to the action screen: its text, and the level entry the run
// reads (the character's first entry lends background and landmarks). The entry lives here so
// that the game context can point at it for as long as the run goes on.
#include "engine/core/Subsystem.h"
#include "game/context/LevelInfoObject.h"

#include <filesystem>
#include <string>

namespace game
{

class CustomRun final : public engine::Subsystem
{
  public:
    explicit CustomRun(engine::Engine& p_engine) : Subsystem(p_engine) {}

    /// Makes p_text the level the next action screen runs, as p_character's, left to p_leaveTo.
    /// With p_folder, the run's stars are kept as the best of p_name there.
    const LevelInfoObject& Prepare(std::string p_name, std::string p_text, CharacterId p_character,
                                   ScreenId p_leaveTo, std::filesystem::path p_folder = {});
    /// The entry the game context points at while a custom level runs.
    const LevelInfoObject& Entry() const { return m_entry; }
    /// Whether p_entry is this one's (a shipped level chosen since replaces it in the context).
    bool Runs(const LevelInfoObject* p_entry) const { return p_entry == &m_entry; }
    const std::string& Name() const { return m_name; }
    const std::string& Text() const { return m_text; }
    /// The run reached its results with p_stars.
    void KeepResult(int p_stars);

  private:
    LevelInfoObject m_entry;
    std::string m_name;
    std::string m_text;
    std::filesystem::path m_folder;
};

} // namespace game
