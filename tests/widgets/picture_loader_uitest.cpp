/*
 * Checks the picture loader. loadPicture reads skin pictures from the ScopedPictureFolder through
 * a cache and records each miss once in missingPictures. The button helpers pick the normal,
 * hovering and click pictures by name. The guarded PNG decoder returns an empty picture for
 * truncated, damaged, oversized or blocking files, reads interlaced files whole, and chooses RGB
 * or ARGB by opacity. It also stops decoding when its callback asks. patchChunk and interlacedPng
 * build PNG bytes that JUCE's own writer does not produce.
 */
#include "widgets/PictureLoader.h"
#include "widgets/WidgetFixtures.h"

#include <optional>
#include <png.h>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace
{
struct PictureLoaderTest : testing::Test
{
    // clearMissingPictures is a free function, so the missing list is shared by every test.
    // Clearing it at both ends keeps one test's misses out of the next.
    PictureLoaderTest() { clearMissingPictures(); }
    ~PictureLoaderTest() override { clearMissingPictures(); }
    widgetstest::ScopedPictureFolder pictures;
};
} // namespace

TEST_F (PictureLoaderTest, LoadsThroughTheCacheAndReadsNamesWithoutExtension)
{
    pictures.writeFlat ("Background/panel.png", juce::Colours::red, 6, 4);
    // The loader recognises the PNG by its content, not by its file name.
    pictures.writeFlat ("Background/tips", juce::Colours::green, 3, 5); // PNG data, no extension

    const auto panel = loadPicture ("Background/panel.png");
    ASSERT_TRUE (panel.isValid());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (6, 4));
    EXPECT_EQ (panel.getPixelAt (1, 1), juce::Colours::red);
    // A second load returns the same pixel data, so the cache hands out one shared image.
    EXPECT_EQ (loadPicture ("Background/panel.png").getPixelData(), panel.getPixelData()); // one cached copy

    const auto tips = loadPicture ("Background/tips");
    ASSERT_TRUE (tips.isValid());
    EXPECT_EQ (tips.getPixelAt (0, 0), juce::Colours::green);
    EXPECT_TRUE (missingPictures().isEmpty());
}

TEST_F (PictureLoaderTest, MissesGiveAnEmptyPictureAndAreListedOnce)
{
    // create also makes the Background folder, so the garbage text can then be written into it.
    pictures.root.getChildFile ("Background/broken.png").create();
    pictures.root.getChildFile ("Background/broken.png").replaceWithText ("not a picture");

    EXPECT_TRUE (loadPicture ("Knob/none.png").isNull());
    EXPECT_TRUE (loadPicture ("Background/broken.png").isNull());
    // Asking again for a picture already missed does not add it a second time. The list keeps the
    // order of first misses.
    EXPECT_TRUE (loadPicture ("Knob/none.png").isNull());
    EXPECT_EQ (missingPictures(), juce::StringArray ({"Knob/none.png", "Background/broken.png"}));

    // Drawing a miss draws nothing and does not fail.
    juce::Image target (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (target);
    // Drawing the null picture leaves the cleared target transparent and logs no assertion.
    g.drawImage (loadPicture ("Knob/none.png"), target.getBounds().toFloat());
    EXPECT_EQ (target.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());

    clearMissingPictures();
    EXPECT_TRUE (missingPictures().isEmpty());
}

TEST_F (PictureLoaderTest, ButtonLoadersNameTheThreeStatePictures)
{
    pictures.writeFlat ("ButtonImage/patch_btn_cancel.png", juce::Colours::red);
    pictures.writeFlat ("ButtonImage/patch_btn_cancel_hovering.png", juce::Colours::green);
    pictures.writeFlat ("ButtonImage/patch_btn_cancel_click.png", juce::Colours::blue);
    pictures.writeFlat ("ButtonImage/search.png", juce::Colours::red);
    pictures.writeFlat ("ButtonImage/search_hovering.png", juce::Colours::green);

    // The three loaders read ButtonImage/<name>.png, <name>_hovering.png and <name>_click.png.
    EXPECT_EQ (loadButtonImageNormal ("patch_btn_cancel").getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (loadButtonImageHovering ("patch_btn_cancel").getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (loadButtonImageClick ("patch_btn_cancel").getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_TRUE (missingPictures().isEmpty());

    // A missing pressed picture leaves that state empty (JUCE's button then
    // keeps showing the hovering picture while pressed).
    EXPECT_TRUE (loadButtonImageClick ("search").isNull());
    juce::ImageButton button;
    // When the click picture is missing, the hovering picture is used for the pressed state. The
    // button is resized to the 8 by 8 picture.
    setButtonImages (button, "search");
    EXPECT_EQ (button.getNormalImage().getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (button.getOverImage().getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (button.getDownImage().getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (8, 8)); // sized to the picture
    // Only the missing click picture is recorded. The two pictures that exist are not.
    EXPECT_EQ (missingPictures(), juce::StringArray ({"ButtonImage/search_click.png"}));
}

namespace
{
// A PNG's bytes with one chunk's data changed and its CRC made right again,
// so only the change itself is left for the decoder to trip over.
void patchChunk (juce::MemoryBlock& png, const char* type, size_t offsetInData,
                 std::initializer_list<juce::uint8> bytes)
{
    // Walks the chunks from byte 8, just after the PNG signature. Each chunk is a 4-byte
    // big-endian length, a 4-byte type, the data and a 4-byte CRC, so the next chunk starts length
    // + 12 bytes later. The caller keeps offsetInData plus the number of bytes within the chunk's
    // data.
    auto* d = static_cast<juce::uint8*> (png.getData());
    for (size_t at = 8; at + 12 <= png.getSize();)
    {
        const auto length = (size_t)juce::ByteOrder::bigEndianInt (d + at);
        if (std::memcmp (d + at + 4, type, 4) == 0)
        {
            std::copy (bytes.begin(), bytes.end(), d + at + 8 + offsetInData);
            // The CRC covers the type and the data (length + 4 bytes) and is stored big-endian
            // straight after the data.
            const auto crc = (juce::uint32)crc32 (0, d + at + 4, (uInt)(length + 4));
            const auto be = juce::ByteOrder::swapIfLittleEndian (crc);
            std::memcpy (d + at + 8 + length, &be, 4);
            return;
        }
        at += length + 12;
    }
    FAIL() << "no " << type << " chunk";
}
} // namespace

TEST_F (PictureLoaderTest, DamagedOrOversizedPicturesCostWhatAMissingOneCosts)
{
    // Every pixel differs from its neighbours, so the later pixel-by-pixel comparison catches any
    // misread.
    juce::Image source (juce::Image::ARGB, 40, 30, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            source.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 6), (juce::uint8) (y * 8), 77, (juce::uint8)255));
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (source, out);
    const auto good = out.getMemoryBlock();

    auto half = good;
    half.setSize (good.getSize() / 2);
    auto huge = good; // the header claims 60,000 x 60,000 pixels
    // IHDR's data opens with the width and the height as 4-byte big-endian values.
    patchChunk (huge, "IHDR", 0, {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60});
    auto scrambled = good; // the compressed pixels are garbage
    patchChunk (scrambled, "IDAT", 6, {0xFF, 0x00, 0xFF, 0x13, 0x37, 0x00, 0xFF, 0xFF});
    auto oddDepth = good; // bit depth 3 does not exist
    // The bit depth is byte 8 of IHDR's data, after the width and the height.
    patchChunk (oddDepth, "IHDR", 8, {3});

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"Background/half.png", half},         {"Background/huge.png", huge}, {"Background/scrambled.png", scrambled},
        {"Background/oddDepth.png", oddDepth}, {"Background/empty.png", {}},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        // The parent folder is created first so the file can be written into Background.
        ASSERT_TRUE (pictures.root.getChildFile (name).getParentDirectory().createDirectory());
        ASSERT_TRUE (pictures.root.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_TRUE (loadPicture (name).isNull());
    }
    // A named pipe would block the reader until a writer came.
    const auto pipe = pictures.root.getChildFile ("Background/pipe.png");
    // The pipe is created with read and write permission for the owner only, and nothing ever
    // writes to it.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (loadPicture ("Background/pipe.png").isNull());

    EXPECT_EQ (missingPictures(),
               juce::StringArray ({"Background/half.png", "Background/huge.png", "Background/scrambled.png",
                                   "Background/oddDepth.png", "Background/empty.png", "Background/pipe.png"}));

    // The undamaged file still reads, pixel for pixel.
    pictures.root.getChildFile ("Background/good.png").replaceWithData (good.getData(), good.getSize());
    const auto read = loadPicture ("Background/good.png");
    ASSERT_EQ (read.getBounds(), source.getBounds());
    // Compares two corners and one inside pixel.
    for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {17, 11}})
        EXPECT_EQ (read.getPixelAt (x, y), source.getPixelAt (x, y));
}

// A picture near libpng's own limit cost seconds and 250 MB; the skin's
// largest is the knob's filmstrip.
TEST_F (PictureLoaderTest, PicturesFarLargerThanTheSkinsAreMisses)
{
    // The limit falls on the pixel count, not on a side: the 128 by 12928 strip (1,654,784 pixels)
    // and 2048 by 2048 (4,194,304) are read, while 2048 by 2049 (4,196,352) is refused.
    const struct
    {
        const char* name;
        int w, h;
        bool read;
    } cases[] = {
        {"Knob/knob.png", 128, 12928, true},
        {"Background/largest.png", 2048, 2048, true},
        {"Background/oneRowMore.png", 2048, 2049, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pictures.writeFlat (c.name, juce::Colours::red, c.w, c.h);
        EXPECT_EQ (readPictureFile (pictureSource (c.name).file).getBounds(),
                   c.read ? juce::Rectangle<int> (c.w, c.h) : juce::Rectangle<int>());
    }
}

namespace
{
// An RGBA PNG stored interlaced, which JUCE's writer never makes.
juce::MemoryBlock interlacedPng (const juce::Image& image)
{
    // libpng hands each piece of output to the lambda, which appends it to bytes through the io
    // pointer. pixels and rows must stay alive until png_write_png returns.
    juce::MemoryBlock bytes;
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    png_set_write_fn (
        png, &bytes,
        [] (png_structp p, png_bytep data, png_size_t size)
        { static_cast<juce::MemoryBlock*> (png_get_io_ptr (p))->append (data, size); },
        nullptr);
    // The picture is written as 8-bit RGBA with Adam7 interlacing. Each row is width * 4 bytes,
    // packed one after another in pixels.
    png_set_IHDR (png, info, (png_uint_32)image.getWidth(), (png_uint_32)image.getHeight(), 8, PNG_COLOR_TYPE_RGBA,
                  PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_byte> pixels;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            pixels.insert (pixels.end(), {c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()});
        }
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        rows.push_back (pixels.data() + (size_t)y * (size_t)image.getWidth() * 4);
    png_set_rows (png, info, rows.data());
    png_write_png (png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct (&png, &info);
    return bytes;
}
} // namespace

// An opaque picture must load as RGB and one with a see-through pixel as ARGB, whether stored row
// by row or interlaced. Drawn over a ground, at natural size or scaled to 13 by 9, the loaded
// picture must match the source pixel for pixel, so the choice of format never shows.
TEST_F (PictureLoaderTest, OpaquePicturesReadAsRgbOthersAsArgbAlikeOnScreen)
{
    const auto picture = [] (std::optional<juce::Point<int>> hole)
    {
        // Every pixel is set afterwards, so the image need not be cleared. The three-component
        // colour is fully opaque.
        juce::Image image (juce::Image::ARGB, 6, 5, false);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 50), 90));
        if (hole)
            image.setPixelAt (hole->x, hole->y, juce::Colours::transparentBlack);
        return image;
    };
    // Interlaced pictures arrive in passes and are read whole.
    struct Case
    {
        const char* name;
        std::optional<juce::Point<int>> hole;
        bool interlaced;
        juce::Image::PixelFormat format;
    };
    for (const auto& c : {Case{"Background/opaque.png", {}, false, juce::Image::RGB},
                          Case{"Background/holed.png", juce::Point<int> (3, 2), false, juce::Image::ARGB},
                          Case{"Background/opaqueInterlaced.png", {}, true, juce::Image::RGB},
                          Case{"Background/holedInterlaced.png", juce::Point<int> (2, 4), true, juce::Image::ARGB}})
    {
        SCOPED_TRACE (c.name);
        const auto source = picture (c.hole);
        if (c.interlaced)
        {
            const auto bytes = interlacedPng (source);
            ASSERT_TRUE (pictures.root.getChildFile (c.name).replaceWithData (bytes.getData(), bytes.getSize()));
        }
        else
            pictures.write (c.name, source);
        const auto read = loadPicture (c.name);
        EXPECT_EQ (read.getFormat(), c.format);
        // Drawn over a ground, scaled or not, as the decoded ARGB picture is.
        for (const auto area : {juce::Rectangle<int> (1, 2, 6, 5), juce::Rectangle<int> (0, 0, 13, 9)})
        {
            juce::Image expected (juce::Image::ARGB, 16, 12, true), drawn (juce::Image::ARGB, 16, 12, true);
            for (auto [image, drawnPicture] : {std::pair{&expected, &source}, std::pair{&drawn, &read}})
            {
                juce::Graphics g (*image);
                g.fillAll (juce::Colours::darkolivegreen);
                g.drawImage (*drawnPicture, area.toFloat());
            }
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ (drawn.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
        }
    }
}

// A picture no longer wanted (the warm-up that asked for it dropped) is left
// in the row in hand, stored row by row or interlaced alike: a tall one
// decoded at idle time on a busy machine would otherwise take seconds.
TEST_F (PictureLoaderTest, APictureNoLongerWantedIsLeftInTheRowInHand)
{
    juce::Image tall (juce::Image::ARGB, 16, 400, false);
    tall.clear (tall.getBounds(), juce::Colours::orange);
    pictures.write ("Knob/tall.png", tall);
    juce::MemoryBlock rowByRow;
    ASSERT_TRUE (pictures.root.getChildFile ("Knob/tall.png").loadFileAsData (rowByRow));
    const auto interlaced = interlacedPng (tall);

    // Each case gives the call on which the stop callback first answers true. If the decoder asks
    // once per row in each pass, 6 * 400 + 10 falls 10 rows into the seventh and last Adam7 pass.
    const std::tuple<const char*, const juce::MemoryBlock*, int> cases[] = {
        {"row by row, at once", &rowByRow, 1},
        {"row by row, half way", &rowByRow, 200},
        {"interlaced, in the first pass", &interlaced, 3},
        {"interlaced, in the last pass", &interlaced, 6 * 400 + 10},
    };
    for (const auto& [label, bytes, stopAt] : cases)
    {
        SCOPED_TRACE (label);
        int asked = 0;
        // stopAsked counts its calls and returns true from call stopAt onwards. asked equal to
        // stopAt then shows the decoder asked nothing more after the first true.
        const auto stopAsked = [&asked, stopAt = stopAt] { return ++asked >= stopAt; };
        EXPECT_TRUE (decodePngSafely (bytes->getData(), bytes->getSize(), maxPicturePixels, stopAsked).isNull());
        EXPECT_EQ (asked, stopAt) << "rows decoded after the stop was asked";
    }
    // Never asked to stop, it is read whole.
    int asked = 0;
    EXPECT_EQ (readPictureFile (pictures.root.getChildFile ("Knob/tall.png"),
                                [&asked]
                                {
                                    ++asked;
                                    return false;
                                })
                   .getBounds(),
               tall.getBounds());
    // Read row by row without a stop, the decoder asks once for each of the 400 rows.
    EXPECT_EQ (asked, 400);
}

TEST_F (PictureLoaderTest, PicturesReadAsJuceReadsThemWhereverTheirFirstSeeThroughPixelIs)
{
    // The picture is read row by row: one that turns out not to be opaque
    // keeps the rows read before it.
    const int w = 7, h = 6;
    // Each case puts a given alpha into the odd columns of one row. Row -1 keeps the picture
    // opaque.
    const std::tuple<const char*, int, juce::uint8> cases[] = {
        {"opaque", -1, 255},
        {"clear first row", 0, 0},
        {"half see-through row 3", 3, 128},
        {"faint last row", h - 1, 1},
    };
    for (const auto& [label, row, alpha] : cases)
    {
        SCOPED_TRACE (label);
        juce::Image source (juce::Image::ARGB, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                source.setPixelAt (x, y,
                                   juce::Colour ((juce::uint8) (x * 30 + 7), (juce::uint8) (y * 40),
                                                 (juce::uint8) (200 - x * y),
                                                 y == row && x % 2 == 1 ? alpha : (juce::uint8)255));
        // Turns the label into a file name, with spaces replaced by underscores.
        const juce::String name = "Background/" + juce::String (label).replaceCharacter (' ', '_') + ".png";
        pictures.write (name, source);
        // JUCE's own loader supplies the reference pixels the guarded reader must match.
        const auto reference = juce::ImageFileFormat::loadFrom (pictures.root.getChildFile (name));

        const auto read = loadPicture (name);
        ASSERT_EQ (read.getBounds(), source.getBounds());
        // Only the fully opaque picture loads as RGB.
        EXPECT_EQ (read.getFormat(), row < 0 ? juce::Image::RGB : juce::Image::ARGB);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ (read.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << ", " << y;
    }
}
