/*
 * Turns encoded picture bytes into tightly packed RGBA rows through SDL_image, then answers pixel
 * queries from that buffer. The SDL surfaces live only inside FromEncoded; the texture owns its
 * own copy.
 */
#include "engine/assets/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

uint32_t Texture2D::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    // Each byte is widened before its shift, since a plain int could overflow at 24. Bytes 0x11,
    // 0x22, 0x33, 0x44 give 0x11223344.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(const std::string& address,
                                                  std::span<const uint8_t> bytes) {
    if (bytes.empty()) throw AssetDecodeError(address, "empty file");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw AssetDecodeError(address, SDL_GetError());
    // The 1 makes SDL_image close rw, on failure too.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) throw AssetDecodeError(address, std::string("not a picture: ") + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw AssetDecodeError(address, SDL_GetError());
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because pitch may exceed the row's bytes: with width 3 and pitch 16, 12
    // bytes are kept and 4 skipped.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    texture->SetAddress(address);
    return texture;
}

}  // namespace eng
