#pragma once
// The "My levels" page (the custom level select): the player's own levels, a page of rows at a
// time, each with its best stars; a file that does not read is listed as broken with the
// reason. Rows are made by content (SetRowBuilder). Operations bound by content: "Play",
// "Edit", "Share" (string: the level's name), "Page" (int: -1 or 1), "Paste", "New".
//
// Share puts the level's code on the clipboard (and says where its file is); Paste reads a
// code from the clipboard and, once the automatic player has proven the level it holds (as
// the editor's saves are), keeps it under a new name. A code that does not decode, or whose
// level the proof cannot finish, says so and changes nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/editor/CustomLevels.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Transform;
namespace ui
{
class Text;
}
} // namespace engine

namespace game
{

class MyLevels : public engine::Component
{
  public:
    static constexpr int ROWS_PER_PAGE = 5;
    /// Builds the row of p_level at place p_row (0 at the top) under p_parent.
    using RowBuilder =
        std::function<void(engine::Transform& p_parent, const CustomLevel& p_level, int p_stars, int p_row)>;

    MyLevels();

    void SetRows(engine::Transform& p_rows) { m_rows = p_rows; }
    void SetRowBuilder(RowBuilder p_builder) { m_builder = std::move(p_builder); }
    void SetStatus(engine::ui::Text& p_status);
    /// The folder read; the game's own custom levels' folder unless set.
    void SetFolder(std::filesystem::path p_folder) { m_folder = std::move(p_folder); }

    const std::vector<CustomLevel>& Levels() const { return m_levels; }
    int Page() const { return m_page; }
    const std::string& Status() const { return m_statusText; }

    /// Reads the folder again and shows the page (kept when it still exists).
    void Refresh();
    void Play(const std::string& p_name);
    void Edit(const std::string& p_name);
    void Share(const std::string& p_name);
    /// p_code as pasted (the clipboard's text when the operation is called).
    void Import(const std::string& p_code);

    void Start() override;
    /// Takes the proof of a pasted level when it is in.
    void Update() override;

  private:
    const CustomLevel* Find(const std::string& p_name) const;
    void ShowPage();
    void Say(std::string p_text);

    engine::Ref<engine::Transform> m_rows;
    engine::Ref<engine::ui::Text> m_status;
    RowBuilder m_builder;
    std::filesystem::path m_folder;
    std::vector<CustomLevel> m_levels;
    int m_page = 0;
    std::string m_statusText;
    /// The pasted level the automatic player is proving (empty: none).
    std::string m_importing;
};

} // namespace game
