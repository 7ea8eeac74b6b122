#pragma once
// A small line on top of every screen that tells the player when the save file could not be
// read or progress could not be saved; the log alone would leave them believing it was kept.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class GameObject;
namespace ui
{
class Text;
}
} // namespace engine

namespace game
{

class SaveData;

class SaveNotice : public engine::Component
{
  public:
    /// How long a notice stays, in unscaled seconds (it must outlast a pause or a bomb overlay).
    static constexpr float SHOW_SECONDS = 6.0f;

    /// p_panel is shown and hidden; p_text gets the message. Both are set by content.
    void SetPanel(engine::GameObject* p_panel, engine::ui::Text* p_text);
    /// The store watched; the engine's (SaveData::Instance) when not set.
    void SetStore(const SaveData* p_store) { m_store = p_store; }
    bool IsShowing() const;

    void Start() override;
    void Update() override;

  private:
    const SaveData& Store() const;

    engine::Ref<engine::GameObject> m_panel;
    engine::Ref<engine::ui::Text> m_text;
    const SaveData* m_store = nullptr;
    int m_shownSerial = 0;
    float m_remaining = 0.0f;
};

} // namespace game
