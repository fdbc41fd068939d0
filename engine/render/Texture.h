// A decoded picture: RGBA pixels, top row first. Owned by the TextureCache;
// sprites retain the textures they show. A renderer may attach its own handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Texture : public Ref {
 public:
    Texture(std::string key, int width, int height, std::vector<uint8_t> rgba)
        : m_key(std::move(key)), m_width(width), m_height(height), m_pixels(std::move(rgba)) {}

    const std::string& getKey() const { return m_key; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

    // Backend data (a GPU texture, say), dropped with the texture.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* backendData() const { return m_backend.get(); }
    void setBackendData(std::unique_ptr<BackendData> data) const { m_backend = std::move(data); }

 private:
    std::string m_key;
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
    mutable std::unique_ptr<BackendData> m_backend;
};

// Decodes PNG (and the other formats stb_image reads) from memory; false on failure.
bool decodePicture(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace eng
