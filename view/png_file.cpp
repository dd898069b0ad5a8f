// PNG encoding through stb_image_write, with its file functions left out:
// the bytes come back through its write function.
#include "view/png_file.h"
#include "view/screen_pixels.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void append_bytes(void* context, void* data, int size)
{
    std::vector<uint8_t>& file = *static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    file.insert(file.end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> png_file(const std::vector<uint8_t>& pixels, int width, int height, int scale)
{
    std::vector<uint8_t> file;
    if (scale < 1 || scale > PNG_SCALE_MAX || width <= 0 || height <= 0 || pixels.size() != size_t(width) * height)
        return file;
    const int out_width = width * scale;
    const int out_height = height * scale;
    // Nearest neighbour: every output pixel takes the one it lies over.
    std::vector<uint8_t> rgb(size_t(out_width) * out_height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < out_height; ++y) {
        for (int x = 0; x < out_width; ++x) {
            const uint32_t colour = palette_colour(pixels[size_t(y / scale) * width + size_t(x / scale)]);
            *out++ = uint8_t(colour >> 16);
            *out++ = uint8_t(colour >> 8);
            *out++ = uint8_t(colour);
        }
    }
    if (!stbi_write_png_to_func(append_bytes, &file, out_width, out_height, 3, rgb.data(), out_width * 3))
        file.clear();
    return file;
}
