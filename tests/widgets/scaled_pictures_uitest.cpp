#include "widgets/ScaledPictures.h"

#include "support/TestSupport.h"

#include <functional>
#include <memory>

namespace
{
// A picture with a different colour and alpha at every pixel, so that any
// drawing at another size, offset or resolution shows.
juce::Image detailedPicture (int w = 37, int h = 23)
{
    juce::Image picture (juce::Image::ARGB, w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixelAt (x, y,
                                juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 11),
                                              (juce::uint8) ((x + y) % 2 == 0 ? 230 : 20),
                                              (juce::uint8) (x % 5 == 0 ? 120 : 255)));
    return picture;
}

// What `draw` paints on a grey ground, through a context scaled as a window
// on a display of that scale is.
juce::Image paintAt (float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, 160, 120, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff404040));
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return image;
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto d : {p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(),
                                 p.getAlpha() - q.getAlpha()})
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}

struct Case
{
    const char* what;
    float scale;
    juce::Rectangle<int> target, area;
    float opacity = 1.0f;
};

// Drawn through `drawn` and drawn directly by JUCE, at the case's scale.
void expectAsDirect (ScaledPictures& drawn, const juce::Image& picture, const Case& c)
{
    const auto direct =
        paintAt (c.scale,
                 [&] (juce::Graphics& g)
                 {
                     g.setOpacity (c.opacity);
                     g.drawImage (picture, c.target.getX(), c.target.getY(), c.target.getWidth(), c.target.getHeight(),
                                  c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight());
                 });
    const auto copied = paintAt (c.scale,
                                 [&] (juce::Graphics& g)
                                 {
                                     g.setOpacity (c.opacity);
                                     drawn.draw (g, picture, c.target, c.area);
                                 });
    // The copy's sub-pixel sampling positions round a little differently
    // from a draw further into the window: a level or two, never more.
    EXPECT_LE (largestDifference (direct, copied), 2) << c.what;
}
} // namespace

TEST (ScaledPicturesTest, DrawsWhatJuceDrawsAtEverySizeScaleAndOpacity)
{
    const auto picture = detailedPicture();
    const Case cases[] = {
        {"reduced", 1.0f, {3, 4, 20, 11}, picture.getBounds()},
        {"enlarged", 1.0f, {5, 2, 90, 70}, picture.getBounds()},
        {"reduced on a display of scale 2", 2.0f, {3, 4, 20, 11}, picture.getBounds()},
        {"reduced on a display of scale 1.5", 1.5f, {2, 4, 20, 12}, picture.getBounds()},
        {"a frame of a strip", 1.0f, {6, 6, 30, 30}, {10, 5, 12, 12}},
        {"faint", 1.0f, {3, 4, 20, 11}, picture.getBounds(), 0.3f},
        {"its own size", 1.0f, {7, 8, 37, 23}, picture.getBounds()},
    };
    for (const auto& c : cases)
    {
        ScaledPictures drawn;
        expectAsDirect (drawn, picture, c);
    }
}

TEST (ScaledPicturesTest, AFlatPictureFillsItsTargetToTheEdges)
{
    juce::Image flat (juce::Image::ARGB, 8, 8, false);
    flat.clear (flat.getBounds(), juce::Colours::blue);
    ScaledPictures drawn;
    const auto image = paintAt (1.0f, [&] (juce::Graphics& g) { drawn.draw (g, flat, {14, 3, 13, 20}); });
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Rectangle<int> (14, 3, 13, 20).contains (x, y)
                                                    ? juce::Colours::blue
                                                    : juce::Colour (0xff404040))
                << x << ", " << y;
}

TEST (ScaledPicturesTest, MakesTheCopyAgainWhenTheSizeScaleOrPictureChanges)
{
    // One holder, as a component keeps it from paint to paint.
    ScaledPictures drawn;
    const auto picture = detailedPicture();
    const Case steps[] = {
        {"first size", 1.0f, {3, 4, 20, 11}, picture.getBounds()},
        {"wider", 1.0f, {3, 4, 30, 11}, picture.getBounds()},
        {"same size, display scale 2", 2.0f, {3, 4, 30, 11}, picture.getBounds()},
        {"moved by a pixel", 2.0f, {4, 4, 30, 11}, picture.getBounds()},
        {"another part", 2.0f, {4, 4, 30, 11}, {1, 1, 20, 20}},
        {"back to the first", 1.0f, {3, 4, 20, 11}, picture.getBounds()},
    };
    for (const auto& c : steps)
        expectAsDirect (drawn, picture, c);

    // Another picture at the same size is drawn, not the first one's copy.
    expectAsDirect (drawn, detailedPicture (40, 20), steps[0]);
}

TEST (ScaledPicturesTest, OneCopyPerPictureAndSizeFreedWithItsLastHolder)
{
    const auto picture = detailedPicture();
    juce::Image target (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (target);
    ASSERT_EQ (ScaledPictures::copiesAlive(), 0);
    {
        auto first = std::make_unique<ScaledPictures>();
        auto second = std::make_unique<ScaledPictures>();
        first->draw (g, picture, {0, 0, 20, 10});
        second->draw (g, picture, {30, 30, 20, 10}); // same size elsewhere: the same copy
        EXPECT_EQ (ScaledPictures::copiesAlive(), 1);
        EXPECT_EQ (ScaledPictures::bytesAlive(), (size_t)(22 * 12 * 4)); // a pixel of margin all round
        second->draw (g, picture, {0, 0, 10, 5});
        EXPECT_EQ (ScaledPictures::copiesAlive(), 2);

        first = nullptr;
        EXPECT_EQ (ScaledPictures::copiesAlive(), 2); // the second still draws both sizes
        second = nullptr;
        EXPECT_EQ (ScaledPictures::copiesAlive(), 0);
    }

    // A holder keeps only its last few: the oldest goes first.
    ScaledPictures drawn (2);
    for (int width = 10; width < 14; ++width)
        drawn.draw (g, picture, {0, 0, width, 10});
    EXPECT_EQ (ScaledPictures::copiesAlive(), 2);
    // A picture drawn at its own size needs no copy.
    drawn.draw (g, picture, picture.getBounds());
    EXPECT_EQ (ScaledPictures::copiesAlive(), 2);
}
