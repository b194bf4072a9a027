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
    // An interlaced picture is read whole into `pixels`; any other row by
    // row through `row` straight into `image`.
    std::vector<juce::uint8> pixels;
    std::vector<png_bytep> rows;
    std::vector<juce::uint8> row;
    juce::Image image;
    bool opaque = true;
    int y = 0;
};

// Stores one row of RGBA bytes in the picture: RGB while every pixel so far
// was opaque, premultiplied ARGB from the first one that is not (the rows
// read before are copied over, each as opaque as it was).
void storeRow (DecodeState& state, const juce::uint8* src, int y)
{
    const int width = state.image.getWidth();
    if (state.opaque)
    {
        juce::uint8 alpha = 0xff;
        for (int x = 0; x < width; ++x)
            alpha &= src[x * 4 + 3];
        state.opaque = alpha == 0xff;
        if (!state.opaque)
        {
            juce::Image argb (juce::Image::ARGB, width, state.image.getHeight(), false);
            const juce::Image::BitmapData from (state.image, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData to (argb, juce::Image::BitmapData::writeOnly);
            for (int done = 0; done < y; ++done)
            {
                const auto* in = from.getLinePointer (done);
                auto* out = to.getLinePointer (done);
                for (int x = 0; x < width; ++x, in += from.pixelStride, out += to.pixelStride)
                    reinterpret_cast<juce::PixelARGB*> (out)->set (*reinterpret_cast<const juce::PixelRGB*> (in));
            }
            state.image = argb;
        }
    }

    juce::Image::BitmapData bitmap (state.image, 0, y, width, 1, juce::Image::BitmapData::writeOnly);
    auto* out = bitmap.getLinePointer (0);
    if (state.opaque)
    {
        // Byte for byte: the per-pixel conversion took as long as the decode.
        const int stride = bitmap.pixelStride;
        for (int x = 0; x < width; ++x, src += 4, out += stride)
        {
            out[juce::PixelRGB::indexR] = src[0];
            out[juce::PixelRGB::indexG] = src[1];
            out[juce::PixelRGB::indexB] = src[2];
        }
        return;
    }
    for (int x = 0; x < width; ++x, src += 4, out += bitmap.pixelStride)
    {
        juce::PixelARGB pixel (src[3], src[0], src[1], src[2]);
        pixel.premultiply();
        *reinterpret_cast<juce::PixelARGB*> (out) = pixel;
    }
}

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

juce::Image decodePngSafely (const void* data, size_t size, juce::int64 maxPixels, const StopAsked& stopAsked)
{
    const auto stop = [&stopAsked] { return stopAsked && stopAsked(); };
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
    const int passes = png_set_interlace_handling (read->png);
    png_read_update_info (read->png, read->info);
    if (png_get_rowbytes (read->png, read->info) != (size_t)width * 4)
        return {};

    state->image = juce::Image (juce::Image::RGB, (int)width, (int)height, false);
    if (passes > 1)
    {
        state->pixels.resize ((size_t)width * height * 4);
        state->rows.resize (height);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = state->pixels.data() + (size_t)y * width * 4;
        // Each pass reads every row again, as png_read_image does.
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
            {
                if (stop())
                    return {};
                png_read_row (read->png, state->rows[y], nullptr);
            }
    }
    else
    {
        // No picture-sized buffer to fill and read again: each row is
        // stored as soon as it is read.
        state->row.resize ((size_t)width * 4);
        for (state->y = 0; state->y < (int)height; ++state->y)
        {
            if (stop())
                return {};
            png_read_row (read->png, state->row.data(), nullptr);
            storeRow (*state, state->row.data(), state->y);
        }
    }
    png_read_end (read->png, nullptr);

    for (int y = 0; y < (int)state->rows.size(); ++y)
        storeRow (*state, state->rows[(size_t)y], y);
    return state->image;
}
