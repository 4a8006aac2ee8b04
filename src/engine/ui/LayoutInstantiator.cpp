/*
 * Parses a layout's bytes without letting the parser throw, reports bad JSON as a LayoutError
 * naming the address, and leaves the building to LayoutLoader, past its cache of parsed documents.
 */
#include "engine/ui/LayoutInstantiator.h"

#include "engine/ui/Json.h"
#include "engine/ui/LayoutLoader.h"

namespace eng {

GameObject* LayoutInstantiator::Instantiate(const std::string& address, const std::vector<uint8_t>& bytes,
                                            GameObject* parent) {
    Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) throw LayoutError(address, "", "not valid JSON");
    return LayoutLoader::InstantiateDocument(doc, address, parent, false);
}

}  // namespace eng
