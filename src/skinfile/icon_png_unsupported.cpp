// PNG icon images where the build has no libpng: refused with a reason, never drawn blank.
#include "skinfile/icon_image.h"

bool DecodePngIcon(ByteSpan, IconPicture& picture, std::string& error) {
    picture = IconPicture{};
    error = "PNG icon images are not supported in this build";
    return false;
}
