/*
 * Each frame, fits the rectangle's height to the text's preferred height and leaves its width
 * alone.
 */
#include "content/screens/TextHeightFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content
{

void TextHeightFitter::LateUpdate()
{
    auto* text = GetComponent<engine::ui::Text>();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (text == nullptr || rect == nullptr)
        return;
    float height = text->PreferredSize().y;
    // Written only on a change; a height of zero keeps the last size.
    if (height > 0.0f && height != rect->SizeDelta().y)
        rect->SetSizeDelta({rect->SizeDelta().x, height});
}

} // namespace content
