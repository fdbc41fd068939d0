/*
 * Decodes an encoded picture in memory into packed RGBA bytes with stb_image.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

namespace eng {

bool decodePicture(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba) {
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; its own channel count is not used.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace eng
