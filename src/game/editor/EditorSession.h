#pragma once
// The level on the editor's bench: kept by the engine across screens, so that a test-play
// comes back to the same level with its undo steps, and `chalkdash edit FILE` can hand one in.
#include "engine/core/Subsystem.h"
#include "game/editor/LevelDraft.h"

#include <optional>
#include <string>

namespace game
{

class EditorSession final : public engine::Subsystem
{
  public:
    explicit EditorSession(engine::Engine& p_engine) : Subsystem(p_engine) {}

    LevelDraft& Draft() { return m_draft; }
    /// The file name it is kept under in the custom levels' folder; empty until first kept.
    const std::string& Name() const { return m_name; }
    void SetName(std::string p_name) { m_name = std::move(p_name); }
    /// Starts over on p_draft (a new level, or one read from a file).
    void Open(LevelDraft p_draft, std::string p_name)
    {
        m_draft = std::move(p_draft);
        m_name = std::move(p_name);
    }
    /// The first column the editor's view shows, kept across a test-play.
    float ViewColumn = 0.0f;

  private:
    LevelDraft m_draft;
    std::string m_name;
};

} // namespace game
