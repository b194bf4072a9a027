/*
 * Checks the program's default look and its interface font against the Noto CJK collection at a
 * fixed system path. A fixture opens the face, installs a DefaultLookAndFeel sharing it, and
 * undoes both afterwards. Tests compare typeface pointers to show every font resolves to that face
 * and measure resident memory to show that rebuilt looks make no copy. Others render glyphs into
 * 64 × 64 images and count lit and differing pixels to tell faces apart. InterfaceFont::open is
 * also tried on cut and empty files and on bad face indices.
 */
#include "constants/ConstVar.h"
#include "support/TestSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

namespace
{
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

// Compares over a's size, so b must be at least as large; every image here is 64 × 64.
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
    // A new cleared RGB image is all black, so this counts the pixels the text lit.
    return differingPixels (image, juce::Image (juce::Image::RGB, 64, 64, true));
}

juce::File notoCollection() { return juce::File ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"); }

// Resident memory of this process, from /proc.
double residentMiB()
{
    // VmRSS is given in kB. The line "VmRSS:   204800 kB" trims to "204800 kB", whose leading
    // number gives 204800 / 1024 = 200 MiB. This relies on Linux's /proc.
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    const auto line = status.fromFirstOccurrenceOf ("VmRSS:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    return line.trim().getLargeIntValue() / 1024.0;
}

// As the main component does it: the face first, then the look sharing it.
struct DefaultLookTest : testing::Test
{
    // face is declared before look, so it is opened first and handed to install. The destructor
    // uninstalls the default look before the look member is destroyed, then resets the typeface
    // cache and the scale so later tests start from the defaults.
    DefaultLookTest() : face (InterfaceFont::open()), look (DefaultLookAndFeel::install (face)) {}
    ~DefaultLookTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
        ConstVar::getInstance()->rate = 1.0f;
    }
    juce::Typeface::Ptr face;
    std::unique_ptr<DefaultLookAndFeel> look;
};
} // namespace

TEST_F (DefaultLookTest, EveryFamilyAndStyleResolvesToTheOneInterfaceFace)
{
    ASSERT_TRUE (look->hasInterfaceFace()) << "fonts-noto-cjk is not installed";
    EXPECT_EQ (face->getName(), "Noto Sans CJK SC");

    struct Case
    {
        const char* family;
        const char* style;
    };
    // Bold, italic, lower-case and empty styles, and unrelated family names, are all expected to
    // return the same face object.
    const Case cases[] = {
        {"Sans", "Regular"},
        {"Sans", "Bold"},
        {"Sans", "Italic"},
        {"Sans", "Oblique"},
        {"Sans", "Bold Italic"},
        {"Sans", "bold"},
        {"Sans", ""},
        {"Monospace", "Bold"},
        {"DejaVu Serif", "Regular"},
        {"Noto Sans Mono CJK JP", "Italic"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.family) + " / " + c.style);
        EXPECT_EQ (look->getTypefaceForFont (juce::Font (c.family, c.style, 14.0f)).get(), face.get());
        // Fonts made anywhere in the program go through the installed look.
        EXPECT_EQ (juce::Font (c.family, c.style, 14.0f).getTypefacePtr().get(), face.get());
    }
    EXPECT_EQ (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain).getTypefacePtr().get(),
               face.get());
}

TEST_F (DefaultLookTest, LooksShareTheFaceTheirOwnerOpenedAndMakeNoCopy)
{
    ASSERT_TRUE (look->hasInterfaceFace());
    const auto bone = juce::String (juce::CharPointer_UTF8 ("\xe9\xaa\xa8"));
    render (bone, face); // the glyph and JUCE's caches are warm before measuring

    // Building the looks again, twice, and drawing through them opens no
    // second face: a copy of this one would take 15.7 MiB.
    const auto before = residentMiB();
    // Each round releases the look, installs a new one, empties JUCE's typeface cache so faces are
    // asked for again, and builds a second look beside it. Growth over both rounds must stay under
    // 8 MiB.
    for (int round = 0; round < 2; ++round)
    {
        look = nullptr;
        look = DefaultLookAndFeel::install (face);
        juce::Typeface::clearTypefaceCache();
        DefaultLookAndFeel second (face);
        for (const auto* style : {"Regular", "Bold", "Italic"})
        {
            SCOPED_TRACE (style);
            const juce::Font font ("Sans", style, 48.0f);
            EXPECT_EQ (look->getTypefaceForFont (font).get(), face.get());
            EXPECT_EQ (second.getTypefaceForFont (font).get(), face.get());
            EXPECT_GT (litPixels (render (bone + style, font.getTypefacePtr())), 100);
        }
    }
    EXPECT_LT (residentMiB() - before, 8.0);
}

TEST_F (DefaultLookTest, WithoutTheFaceJuceFacesAreUsed)
{
    // With no face, the look reports none and falls back to a JUCE typeface, which must exist and
    // differ from the fixture's face.
    DefaultLookAndFeel plain (nullptr);
    EXPECT_FALSE (plain.hasInterfaceFace());
    const auto fallback = plain.getTypefaceForFont (juce::Font (14.0f));
    ASSERT_NE (fallback, nullptr);
    EXPECT_NE (fallback.get(), face.get());
}

TEST_F (DefaultLookTest, ChineseUsesTheSimplifiedFormsNotTheCollectionsFirstFace)
{
    ASSERT_TRUE (look->hasInterfaceFace());
    // The look's answer for a default font, compared below with what JUCE makes from the raw
    // collection bytes.
    const auto sc = look->getTypefaceForFont (juce::Font (14.0f));

    juce::MemoryBlock collection;
    ASSERT_TRUE (notoCollection().loadFileAsData (collection));
    // What JUCE makes of the collection by itself: its face 0, the Japanese one.
    auto faceZero = juce::Typeface::createSystemTypefaceFor (collection.getData(), collection.getSize());

    // 骨 differs between the Chinese and the Japanese forms.
    const auto scBone = render (juce::CharPointer_UTF8 ("\xe9\xaa\xa8"), sc);
    const auto jpBone = render (juce::CharPointer_UTF8 ("\xe9\xaa\xa8"), faceZero);
    EXPECT_GT (litPixels (scBone), 100);
    EXPECT_GT (differingPixels (scBone, jpBone), 20);

    // Two different characters draw differently: not the same missing-glyph box.
    const auto meat = render (juce::CharPointer_UTF8 ("\xe8\x82\x89"), sc);
    EXPECT_GT (litPixels (meat), 100);
    EXPECT_GT (differingPixels (scBone, meat), 100);
}

TEST_F (DefaultLookTest, AlertFontsFollowTheScaleAndColoursAreSet)
{
    // Alert fonts scale with rate: 16 × 1.2 = 19.2 for the title, and 14 × 1.2 = 16.8 for the
    // message and window fonts.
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

TEST (InterfaceFont, OpensTheAskedFaceOfACollectionAndRejectsMalformedFiles)
{
    EXPECT_EQ (InterfaceFont::open (notoCollection(), 2)->getName(), "Noto Sans CJK SC");
    EXPECT_EQ (InterfaceFont::open (notoCollection(), 0)->getName(), "Noto Sans CJK JP");

    juce::MemoryBlock collection;
    ASSERT_TRUE (notoCollection().loadFileAsData (collection));
    juce::TemporaryFile temp;
    struct Case
    {
        const char* name;
        size_t size;
        int index;
    };
    // Each case overwrites one temporary file with the collection's first size bytes, and open
    // must return nullptr. The cases are an index past the end or below zero, a file cut to 40 or
    // 4096 bytes, and an empty file.
    const Case cases[] = {{"face past the end", collection.getSize(), 99},
                          {"negative face", collection.getSize(), -1},
                          {"truncated directory", 40, 2},
                          {"truncated tables", 4096, 2},
                          {"empty", 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (temp.getFile().replaceWithData (collection.getData(), c.size));
        EXPECT_EQ (InterfaceFont::open (temp.getFile(), c.index), nullptr);
    }
    EXPECT_EQ (InterfaceFont::open (temp.getFile().getSiblingFile ("missing.ttc"), 0), nullptr);
}
