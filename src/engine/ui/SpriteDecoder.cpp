/*
 * Decodes sprite bytes by looking at the first non-blank one: an opening brace sends the whole
 * text to the JSON parser, and anything else counts as an image, of which only the resolved path
 * is kept.
 */
#include "engine/ui/SpriteDecoder.h"

#include "engine/assets/Assets.h"
#include "engine/ui/SpriteLibrary.h"

namespace eng {

std::shared_ptr<Sprite> AssetDecoder<Sprite>::Decode(const std::string& address, std::vector<uint8_t> bytes) {
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t'))
        ++i;
    if (i < bytes.size() && bytes[i] == '{') {
        try {
            return std::make_shared<Sprite>(SpriteLibrary::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), address));
        } catch (const std::exception& e) {
            // Rethrown as AssetDecodeError so that the failure carries the address.
            throw AssetDecodeError(address, e.what());
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->address = address;
    if (auto path = Assets::Resolve(address)) sprite->imagePath = path->string();
    return sprite;
}

}  // namespace eng
