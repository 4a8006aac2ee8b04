/*
 * Makes size-only textures from surfaces and refuses to read pixels, so SaveScreenshot fails here
 * with a reason.
 */
#include "engine/render/NullRenderDevice.h"

#include <SDL.h>

namespace eng {

std::shared_ptr<Texture> NullRenderDevice::DoCreateTexture(SDL_Surface* surface) {
    return MakeTexture(surface->w, surface->h);
}

SDL_Surface* NullRenderDevice::ReadPixels(std::string& error) {
    error = "the null renderer keeps no pixels";
    return nullptr;
}

}  // namespace eng
