/*
 * Enabling registers the component with the RenderSystem; disabling and destruction both
 * unregister it, but only while m_registeredWith is set, so a renderer that never registered is
 * left alone.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

Renderer::~Renderer()
{
    if (m_registeredWith != nullptr)
        m_registeredWith->UnregisterRenderer(*this);
}

RenderSystem& Renderer::System() const
{
    return GetEngine().GetSubsystem<RenderSystem>();
}

void Renderer::OnEnable()
{
    System().RegisterRenderer(*this);
}

void Renderer::OnDisable()
{
    if (m_registeredWith != nullptr)
        m_registeredWith->UnregisterRenderer(*this);
}

} // namespace engine
