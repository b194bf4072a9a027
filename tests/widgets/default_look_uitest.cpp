/*
 * Checks the look installed by DefaultLookAndFeel::install. Every font request it was tried with,
 * whatever the family, must resolve to one of three faces of a CJK font collection read from a
 * fixed system path. Chinese must draw with the simplified forms rather than the collection's
 * first face, alert fonts must follow the rate in ConstVar, and the listed colours must be set.
 * The fixture installs the look before each test and undoes what the tests change afterwards.
 * Glyph checks draw one character into a 64 by 64 picture and count differing pixels.
 */
#include "constants/ConstVar.h"
#include "support/TestSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

namespace
{
// White text 48 high, centred on a black 64 by 64 picture, so every non-black pixel is ink.
juce::Image render (const juce::String& text, juce::Typeface::Ptr face)
{
    juce::Image image (juce::Image::RGB, 64, 64, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (face).withHeight (48.0f));
    g.drawText (text, image.getBounds(), juce::Justification::centred);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

int litPixels (const juce::Image& image)
{
    // A freshly cleared RGB picture is all black like render's ground, so only inked pixels count.
    return differingPixels (image, juce::Image (juce::Image::RGB, 64, 64, true));
}

juce::File notoCollection() { return juce::File ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"); }

struct DefaultLookTest : testing::Test
{
    DefaultLookTest() : look (DefaultLookAndFeel::install()) {}
    ~DefaultLookTest() override
    {
        // This runs before the member is destroyed, so JUCE never keeps a default look that has
        // been freed. Clearing the typeface cache keeps faces resolved through this look out of
        // the next test. The rate goes back to 1.0 because a test below sets it to 1.2.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
        ConstVar::getInstance()->rate = 1.0f;
    }
    std::unique_ptr<DefaultLookAndFeel> look;
};
} // namespace

TEST_F (DefaultLookTest, EveryFamilyAndStyleResolvesToTheInterfaceFace)
{
    ASSERT_TRUE (look->hasInterfaceFace()) << "fonts-noto-cjk is not installed";
    auto faceFor = [this] (const juce::String& family, const juce::String& style)
    { return look->getTypefaceForFont (juce::Font (family, style, 14.0f)); };

    const auto regular = faceFor ("Sans", "Regular");
    const auto bold = faceFor ("Sans", "Bold");
    const auto italic = faceFor ("Sans", "Italic");
    EXPECT_EQ (regular->getName(), "Noto Sans CJK SC");
    // The three faces must be distinct objects, so the cases below can tell by pointer which one a
    // request got.
    EXPECT_NE (regular.get(), bold.get());
    EXPECT_NE (regular.get(), italic.get());
    EXPECT_NE (bold.get(), italic.get());

    struct Case
    {
        const char* family;
        const char* style;
        juce::Typeface* expected;
    };
    // In these cases the family never changes the answer. Oblique gets the italic face, while Bold
    // Italic, a lower-case bold and an empty style all get the regular one.
    const Case cases[] = {
        {"Sans", "Oblique", italic.get()},
        {"Sans", "Bold Italic", regular.get()},
        {"Sans", "bold", regular.get()},
        {"Sans", "", regular.get()},
        {"Monospace", "Bold", bold.get()},
        {"DejaVu Serif", "Regular", regular.get()},
        {"Noto Sans Mono CJK JP", "Italic", italic.get()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.family) + " / " + c.style);
        EXPECT_EQ (faceFor (c.family, c.style).get(), c.expected);
    }

    // Fonts made anywhere in the program go through the installed look.
    EXPECT_EQ (
        juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain).getTypefacePtr()->getName(),
        "Noto Sans CJK SC");
}

TEST_F (DefaultLookTest, ChineseUsesTheSimplifiedFormsNotTheCollectionsFirstFace)
{
    ASSERT_TRUE (look->hasInterfaceFace());
    const auto sc = look->getTypefaceForFont (juce::Font (14.0f));

    juce::MemoryBlock collection;
    ASSERT_TRUE (notoCollection().loadFileAsData (collection));
    // What JUCE makes of the collection by itself: its face 0, the Japanese one.
    auto faceZero = juce::Typeface::createSystemTypefaceFor (collection.getData(), collection.getSize());

    // 骨 differs between the Chinese and the Japanese forms.
    const auto scBone = render (juce::CharPointer_UTF8 ("\xe9\xaa\xa8"), sc);
    const auto jpBone = render (juce::CharPointer_UTF8 ("\xe9\xaa\xa8"), faceZero);
    // More than 100 lit pixels shows a real glyph came out, and more than 20 differing pixels
    // shows the two faces draw it differently.
    EXPECT_GT (litPixels (scBone), 100);
    EXPECT_GT (differingPixels (scBone, jpBone), 20);

    // Two different characters draw differently: not the same missing-glyph box.
    const auto meat = render (juce::CharPointer_UTF8 ("\xe8\x82\x89"), sc);
    EXPECT_GT (litPixels (meat), 100);
    EXPECT_GT (differingPixels (scBone, meat), 100);
}

TEST_F (DefaultLookTest, AlertFontsFollowTheScaleAndColoursAreSet)
{
    // The expected heights are 1.2 times 16 and 14, read after the rate changes without
    // reinstalling the look.
    ConstVar::getInstance()->rate = 1.2f;
    EXPECT_FLOAT_EQ (look->getAlertWindowTitleFont().getHeight(), 19.2f);
    EXPECT_FLOAT_EQ (look->getAlertWindowMessageFont().getHeight(), 16.8f);
    EXPECT_FLOAT_EQ (look->getAlertWindowFont().getHeight(), 16.8f);

    auto& installed = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (&installed, look.get());
    EXPECT_EQ (installed.findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xff433a2d));
    EXPECT_EQ (installed.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (installed.findColour (juce::ProgressBar::backgroundColourId), juce::Colour (0xff1e1d1b));
    EXPECT_EQ (installed.findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xffe4b262));
    EXPECT_EQ (installed.findColour (juce::AlertWindow::outlineColourId), juce::Colour (0xffd9b776));
    EXPECT_EQ (installed.findColour (juce::AlertWindow::textColourId), juce::Colour (0xffffffff));
}

TEST (InterfaceFont, ExtractFaceRejectsMalformedCollections)
{
    juce::MemoryBlock collection;
    ASSERT_TRUE (notoCollection().loadFileAsData (collection));
    // Face 2 comes back as a font of its own; OpenType fonts with CFF outlines begin with the tag
    // OTTO, and over 1000 bytes shows more than a header.
    const auto face = InterfaceFont::extractFace (collection.getData(), collection.getSize(), 2);
    ASSERT_GT (face.getSize(), 1000u);
    EXPECT_EQ (std::memcmp (face.getData(), "OTTO", 4), 0);

    struct Case
    {
        const char* name;
        size_t size;
        int index;
    };
    // Each case hands over the real data with an index out of range, or a size cutting it to 40
    // bytes, 4096 bytes or nothing; each must give an empty block, not a partial face.
    const Case cases[] = {{"face past the end", collection.getSize(), 99},
                          {"negative face", collection.getSize(), -1},
                          {"truncated directory", 40, 2},
                          {"truncated tables", 4096, 2},
                          {"empty", 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (InterfaceFont::extractFace (collection.getData(), c.size, c.index).isEmpty());
    }
}
