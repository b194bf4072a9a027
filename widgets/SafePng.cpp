#include "widgets/SafePng.h"

#include <csetjmp>
#include <memory>
#include <png.h>
#include <vector>

namespace
{
// Everything the decode changes after setjmp lives on the heap behind a
// pointer set before it, so a jump back leaves no local in doubt.
struct DecodeState
{
    const juce::uint8* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    std::vector<juce::uint8> pixels;
    std::vector<png_bytep> rows;
};

void readFromMemory (png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<DecodeState*> (png_get_io_ptr (png));
    if (count > state->size - state->offset)
        png_error (png, "read past the end");
    std::memcpy (out, state->data + state->offset, count);
    state->offset += count;
}

void failDecode (png_structp png, png_const_charp) { png_longjmp (png, 1); }
void ignoreWarning (png_structp, png_const_charp) {}

struct ReadStruct
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr); }
};
} // namespace

juce::Image decodePngSafely (const void* data, size_t size, juce::int64 maxPixels)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};

    auto state = std::make_unique<DecodeState>();
    state->data = static_cast<const juce::uint8*> (data);
    state->size = size;

    auto read = std::make_unique<ReadStruct>();
    read->png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, failDecode, ignoreWarning);
    if (read->png == nullptr)
        return {};
    read->info = png_create_info_struct (read->png);
    if (read->info == nullptr)
        return {};

    png_uint_32 width = 0, height = 0;
    if (setjmp (png_jmpbuf (read->png)) != 0)
        return {};

    png_set_read_fn (read->png, state.get(), readFromMemory);
    png_set_user_limits (read->png, 65535, 65535);
    png_read_info (read->png, read->info);

    width = png_get_image_width (read->png, read->info);
    height = png_get_image_height (read->png, read->info);
    if (width == 0 || height == 0 || (juce::int64)width * height > maxPixels)
        return {};

    // Whatever the stored form, read 8-bit RGBA.
    png_set_expand (read->png);
    png_set_strip_16 (read->png);
    png_set_gray_to_rgb (read->png);
    png_set_filler (read->png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (read->png);
    png_read_update_info (read->png, read->info);
    if (png_get_rowbytes (read->png, read->info) != (size_t)width * 4)
        return {};

    state->pixels.resize ((size_t)width * height * 4);
    state->rows.resize (height);
    for (png_uint_32 y = 0; y < height; ++y)
        state->rows[y] = state->pixels.data() + (size_t)y * width * 4;
    png_read_image (read->png, state->rows.data());
    png_read_end (read->png, nullptr);

    bool opaque = true;
    for (size_t i = 3; i < state->pixels.size() && opaque; i += 4)
        opaque = state->pixels[i] == 0xff;

    juce::Image image (opaque ? juce::Image::RGB : juce::Image::ARGB, (int)width, (int)height, false);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < (int)height; ++y)
    {
        const auto* src = state->rows[(size_t)y];
        for (int x = 0; x < (int)width; ++x, src += 4)
        {
            juce::PixelARGB pixel (src[3], src[0], src[1], src[2]);
            if (opaque)
            {
                reinterpret_cast<juce::PixelRGB*> (bitmap.getPixelPointer (x, y))->set (pixel);
                continue;
            }
            pixel.premultiply();
            *reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y)) = pixel;
        }
    }
    return image;
}
