/*
 * Loads pictures by address, by file path or from pixels in memory and keeps one texture for each.
 * Encoded pictures end up in Decode, whether read at once by Get and GetFile, handed to Add, or
 * awaited by Load; it fills textures_ on success and failed_ on failure. Pictures already in
 * memory are kept apart in pixels_, keyed by object.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderDevice.h"

namespace eng {

std::shared_ptr<Texture> TextureCache::Find(std::string_view address) const {
    auto it = textures_.find(address);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureCache::Get(std::string_view address) {
    if (auto it = textures_.find(address); it != textures_.end()) return it->second;
    // A known failure returns at once, so a missing picture drawn every frame is not read and
    // logged every time. Add lifts this for its address and Clear for all.
    if (failed_.contains(address)) return nullptr;
    auto bytes = Assets::LoadBytesNow(address);
    if (!bytes) {
        Log::Error("Texture not found: {0}", address);
        failed_.emplace(address);
        return nullptr;
    }
    return Decode(address, *bytes);
}

std::shared_ptr<Texture> TextureCache::GetFile(const std::filesystem::path& path) {
    // The prefix keeps file paths from colliding with asset addresses in the shared maps.
    std::string key = "file:" + path.string();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (failed_.contains(key)) return nullptr;
    auto bytes = Resources::ReadFile(path);
    if (!bytes) {
        Log::Error("Texture not found: {0}", path.string());
        failed_.emplace(key);
        return nullptr;
    }
    return Decode(key, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

std::shared_ptr<Texture> TextureCache::Add(std::string_view address, std::span<const uint8_t> bytes) {
    // Forgets an earlier failure so new bytes get their chance. A successful decode replaces the
    // stored texture, while holders of the old one keep it.
    failed_.erase(std::string(address));
    return Decode(address, bytes);
}

std::shared_ptr<Texture> TextureCache::GetPixels(const std::shared_ptr<const Texture2D>& picture) {
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
    auto it = pixels_.find(picture.get());
    // The pointer alone is not enough: a new picture may sit at a freed one's address, and the
    // weak reference tells them apart. A hit does not look at the pixels again.
    if (it != pixels_.end() && it->second.picture.lock() == picture) return it->second.texture;
    // Drop entries whose pictures are gone before adding one (an address may be reused).
    std::erase_if(pixels_, [](const auto& e) { return e.second.picture.expired(); });
    // SDL asks for a writable pointer. The surface borrows the picture's pixels rather than
    // copying them, so freeing it leaves them alone.
    void* data = const_cast<uint8_t*>(picture->Pixels().data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(data, picture->Width(), picture->Height(), 32,
                                                              picture->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto texture = device_.CreateTexture(surface);
    SDL_FreeSurface(surface);
    if (texture) pixels_[picture.get()] = PixelEntry{picture, texture};
    return texture;
}

std::shared_ptr<Texture> TextureCache::Decode(std::string_view address, std::span<const uint8_t> bytes) {
    // SDL gives no stream for empty input, which then ends as a decoding failure below. The 1
    // makes IMG_Load_RW close the stream, even when loading fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    std::shared_ptr<Texture> texture;
    if (surface) {
        texture = device_.CreateTexture(surface);
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        Log::Error("Texture cannot be decoded: {0} ({1})", address, SDL_GetError());
        failed_.emplace(address);
        return nullptr;
    }
    textures_.insert_or_assign(std::string(address), texture);
    return texture;
}

// Takes the address by value so the string lives in the coroutine while it is suspended.
Task<std::shared_ptr<Texture>> TextureCache::Load(std::string address) {
    if (auto hit = Find(address)) co_return hit;
    if (failed_.contains(address)) co_return nullptr;
    std::weak_ptr<void> alive = alive_;  // the cache may be gone when the load completes
    std::vector<uint8_t> bytes;
    try {
        bytes = co_await Assets::LoadBytes(address);
    } catch (const AssetNotFound&) {
        // After the wait no member may be touched until this check has passed, here and on the
        // normal path.
        if (alive.expired()) co_return nullptr;
        Log::Error("Texture not found: {0}", address);
        failed_.emplace(address);
        co_return nullptr;
    }
    if (alive.expired()) co_return nullptr;
    // Another load of the same address may have finished first.
    if (auto hit = Find(address)) co_return hit;
    co_return Decode(address, bytes);
}

// Counts the textures loaded by address or file, not those made by GetPixels.
size_t TextureCache::ByteSize() const {
    size_t total = 0;
    for (const auto& [_, t] : textures_) total += t->ByteSize();
    return total;
}

void TextureCache::Clear() {
    textures_.clear();
    failed_.clear();
    pixels_.clear();
}

}  // namespace eng
