/*
 * Advances a texture offset by speed times frame time, then writes it to an enabled renderer's
 * material.
 */
#include "behaviours/animationtexture.hpp"

namespace furrow {

void Animationtexture::lateUpdate() {
    uvOffset = uvOffset + Animationspeed * app().deltaTime();
    const Renderer renderer(object());
    if (!renderer.enabled()) return;
    if (Material* material = renderer.material()) material->mainTextureOffset = uvOffset;
}

}  // namespace furrow
