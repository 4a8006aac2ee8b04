/*
 * Binds the registry names of three UI component types and their fields to member pointers, in the
 * registry handed in by the caller. Each type lists the two Graphic members first and then its
 * own. A name need not match its member: "richText" is bound to Text::supportRichText and
 * "imageType" to Image::type. Renaming a member therefore leaves the names as they are, while
 * changing a string changes the name the field is registered under.
 */
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponentTypes.h"

namespace eng {

void UiComponentTypes::RegisterGraphicTypes(ComponentRegistry& r) {
    r.Register<Text>("Text")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::supportRichText);
    r.Register<Image>("Image")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Register<RawImage>("RawImage")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

}  // namespace eng
