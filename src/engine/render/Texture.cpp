#include "engine/render/Texture.h"

#include <SDL.h>

namespace eng {

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> deviceAlive)
    : handle_(handle), width_(width), height_(height), deviceAlive_(std::move(deviceAlive)) {}

Texture::~Texture() {
    // A destroyed renderer has already freed its textures.
    if (handle_ && !deviceAlive_.expired()) SDL_DestroyTexture(handle_);
}

SDL_Texture* Texture::Handle() const {
    return deviceAlive_.expired() ? nullptr : handle_;
}

}  // namespace eng
