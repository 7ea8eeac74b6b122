#pragma once
// The level editor's screen (scene 8): the level on the bench built as the run builds it, the
// pieces to place, the size and star targets, undo and redo, test-play and save.
namespace engine
{
class Engine;
}

namespace content
{

void RegisterEditorContent(engine::Engine& p_engine);

} // namespace content
