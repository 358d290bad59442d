/*
 * Converts between RGBA byte arrays and PNG files through libpng's simplified API, handing back
 * its problems as text. WritePng encodes fully in memory and only then passes the bytes to
 * WriteFileAtomically, so a failed encode never touches the file.
 */
#include "platform/window/PngFile.h"

#include <png.h>

#include "platform/io/AtomicFile.h"

namespace engine {

std::string WritePng(const std::string& file, int width, int height,
                     const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Asks only for the size first. A row stride of 0 means tightly packed rows, so rgba must hold
    // width * height * 4 bytes.
    if (png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr) == 0) {
        return image.message;
    }
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        return image.message;
    }
    bytes.resize(size);
    std::string error;
    return WriteFileAtomically(file, bytes, &error) ? "" : error;
}

std::optional<RgbaImage> ReadPng(const std::string& file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        error = image.message;
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format; a 2 by 3 image then
    // needs 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage read{static_cast<int>(image.width), static_cast<int>(image.height),
                   std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, read.rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return read;
}

}  // namespace engine
