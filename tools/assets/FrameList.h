// The frame list of a sprite sheet ("<sheet>.plist"), in the property-list layout that the
// engine's sprite-frame cache reads: frames by name with x, y, width and height in sheet pixels
// (from the top-left), then the metadata with the sheet picture's file name and size.
#pragma once

#include <string>
#include <string_view>

#include "tools/assets/ShelfPacker.h"

namespace assets {

std::string writeFrameList(const SheetLayout& layout, std::string_view textureFileName);

}  // namespace assets
