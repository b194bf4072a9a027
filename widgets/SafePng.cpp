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
    int width = 0, height = 0;
    juce::Image image; // RGB until a row holds a pixel that is not opaque

    void store (int y, const juce::uint8* rgba)
    {
        if (image.isNull())
            image = juce::Image (juce::Image::RGB, width, height, false);
        if (image.getFormat() == juce::Image::RGB && !opaque (rgba))
            image = withAlpha (image, y);
        const juce::Image::BitmapData bitmap (image, 0, y, width, 1, juce::Image::BitmapData::writeOnly);
        for (int x = 0; x < width; ++x, rgba += 4)
        {
            juce::PixelARGB pixel (rgba[3], rgba[0], rgba[1], rgba[2]);
            if (image.getFormat() == juce::Image::RGB)
            {
                reinterpret_cast<juce::PixelRGB*> (bitmap.getPixelPointer (x, 0))->set (pixel);
                continue;
            }
            pixel.premultiply();
            *reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, 0)) = pixel;
        }
    }

    bool opaque (const juce::uint8* rgba) const
    {
        for (int x = 0; x < width; ++x)
            if (rgba[x * 4 + 3] != 0xff)
                return false;
        return true;
    }

    // The rows above y, stored as RGB, copied to an ARGB picture.
    static juce::Image withAlpha (juce::Image rgb, int rowsDone)
    {
        juce::Image argb (juce::Image::ARGB, rgb.getWidth(), rgb.getHeight(), false);
        if (rowsDone > 0)
        {
            const juce::Image::BitmapData from (rgb, 0, 0, rgb.getWidth(), rowsDone, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to (argb, 0, 0, rgb.getWidth(), rowsDone, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < rowsDone; ++y)
                for (int x = 0; x < rgb.getWidth(); ++x)
                    reinterpret_cast<juce::PixelARGB*> (to.getPixelPointer (x, y))
                        ->set (*reinterpret_cast<const juce::PixelRGB*> (from.getPixelPointer (x, y)));
        }
        return argb;
    }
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

    if (setjmp (png_jmpbuf (read->png)) != 0)
        return {};

    png_set_read_fn (read->png, state.get(), readFromMemory);
    png_set_user_limits (read->png, 65535, 65535);
    png_read_info (read->png, read->info);

    state->width = (int)png_get_image_width (read->png, read->info);
    state->height = (int)png_get_image_height (read->png, read->info);
    if (state->width <= 0 || state->height <= 0 || (juce::int64)state->width * state->height > maxPixels)
        return {};

    // Whatever the stored form, read 8-bit RGBA.
    png_set_expand (read->png);
    png_set_strip_16 (read->png);
    png_set_gray_to_rgb (read->png);
    png_set_filler (read->png, 0xff, PNG_FILLER_AFTER);
    const bool interlaced = png_set_interlace_handling (read->png) > 1;
    png_read_update_info (read->png, read->info);
    const auto rowBytes = (size_t)state->width * 4;
    if (png_get_rowbytes (read->png, read->info) != rowBytes)
        return {};

    // A row at a time, so that a large picture costs its own pixels and no
    // decoded copy beside them. Interlaced rows arrive in passes and need the
    // whole picture held.
    state->pixels.resize (interlaced ? rowBytes * (size_t)state->height : rowBytes);
    if (interlaced)
    {
        state->rows.resize ((size_t)state->height);
        for (size_t y = 0; y < state->rows.size(); ++y)
            state->rows[y] = state->pixels.data() + y * rowBytes;
        png_read_image (read->png, state->rows.data());
    }
    for (int y = 0; y < state->height; ++y)
    {
        const auto* row = interlaced ? state->rows[(size_t)y] : state->pixels.data();
        if (!interlaced)
            png_read_row (read->png, state->pixels.data(), nullptr);
        state->store (y, row);
    }
    png_read_end (read->png, nullptr);
    return state->image;
}
