#include "game/level/Pod.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace game
{

void Pod::Awake()
{
    RegisterOperation("OnPopAnimEnd", [this](const engine::OperationArgs&) { OnPopAnimEnd(); });
}

void Pod::Update()
{
    if (m_IsActivated)
        GetEngine().Destroy(GetGameObject());
}

} // namespace game
