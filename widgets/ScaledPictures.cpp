#include "widgets/ScaledPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
// A picture's part at one physical size and sub-pixel offset.
struct Key
{
    const juce::ImagePixelData* picture = nullptr;
    juce::Rectangle<int> area;
    juce::Rectangle<float> placed; // in physical pixels, x and y within [0, 1)

    auto tied() const
    {
        return std::make_tuple (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(), placed.getX(),
                                placed.getY(), placed.getWidth(), placed.getHeight());
    }
    bool operator<(const Key& other) const { return tied() < other.tied(); }
    bool operator== (const Key& other) const { return tied() == other.tied(); }
};
} // namespace

struct ScaledPictures::Copy
{
    Key key;
    juce::Image picture; // keeps the key's pixel data, and so its address, alive
    juce::Image image;
    ~Copy();
};

namespace
{
constexpr int margin = 1;

std::map<Key, std::weak_ptr<ScaledPictures::Copy>>& sharedCopies()
{
    static std::map<Key, std::weak_ptr<ScaledPictures::Copy>> copies;
    return copies;
}

std::shared_ptr<ScaledPictures::Copy> makeCopy (const Key& key, const juce::Image& picture)
{
    const auto& placed = key.placed;
    auto copy = std::make_shared<ScaledPictures::Copy>();
    copy->key = key;
    copy->picture = picture;
    // A transparent pixel of margin all round: an edge of the picture that
    // met the edge of the copy would come out a little faint.
    copy->image = juce::Image (juce::Image::ARGB, (int)std::ceil (placed.getRight()) + 2 * margin,
                               (int)std::ceil (placed.getBottom()) + 2 * margin, true);
    // The transform g.drawImage would use, less the whole physical pixels of
    // the offset, which the copy is drawn at.
    juce::Graphics g (copy->image);
    g.drawImageTransformed (picture.getClippedImage (key.area),
                            juce::AffineTransform::scale (placed.getWidth() / (float)key.area.getWidth(),
                                                          placed.getHeight() / (float)key.area.getHeight())
                                .translated (placed.getX() + (float)margin, placed.getY() + (float)margin));
    return copy;
}
} // namespace

ScaledPictures::Copy::~Copy()
{
    auto& copies = sharedCopies();
    if (const auto found = copies.find (key); found != copies.end() && found->second.expired())
        copies.erase (found);
}

ScaledPictures::ScaledPictures (int keep) : kept (juce::jmax (1, keep)) {}

ScaledPictures::~ScaledPictures() = default;

void ScaledPictures::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> target,
                           juce::Rectangle<int> area)
{
    drawPart (g, picture, target.toFloat(), area);
}

void ScaledPictures::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> target)
{
    drawPart (g, picture, target.toFloat(), picture.getBounds());
}

void ScaledPictures::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> target,
                           juce::RectanglePlacement placement)
{
    if (picture.isValid())
        drawPart (g, picture, placement.appliedTo (picture.getBounds().toFloat(), target), picture.getBounds());
}

void ScaledPictures::drawPart (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> target,
                               juce::Rectangle<int> area)
{
    if (!picture.isValid() || area.isEmpty() || target.isEmpty() ||
        !g.clipRegionIntersects (target.getSmallestIntegerContainer()))
        return;
    const auto direct = [&]
    {
        g.drawImageTransformed (picture.getClippedImage (area),
                                juce::AffineTransform::scale (target.getWidth() / (float)area.getWidth(),
                                                              target.getHeight() / (float)area.getHeight())
                                    .translated (target.getX(), target.getY()));
    };
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto physical = target * scale;
    // A part outside the picture is left to JUCE, and so is a picture drawn
    // at its own size: that is a plain copy already.
    if (!picture.getBounds().contains (area) ||
        (physical.getWidth() == (float)area.getWidth() && physical.getHeight() == (float)area.getHeight()))
    {
        direct();
        return;
    }

    const juce::Point<int> origin ((int)std::floor (physical.getX()), (int)std::floor (physical.getY()));
    const auto corner = origin - juce::Point<int> (margin, margin); // where the copy goes
    const Key key{picture.getPixelData(), area, physical - origin.toFloat()};

    auto found = std::find_if (held.begin(), held.end(), [&key] (const auto& c) { return c->key == key; });
    if (found != held.end())
        std::rotate (held.begin(), found, found + 1);
    else
    {
        auto& copies = sharedCopies();
        auto copy = copies[key].lock();
        if (copy == nullptr)
        {
            copy = makeCopy (key, picture);
            copies[key] = copy;
        }
        held.insert (held.begin(), std::move (copy));
        if ((int)held.size() > kept)
            held.pop_back();
    }

    const auto& image = held.front()->image;
    if (scale == 1.0f)
    {
        g.drawImageAt (image, corner.x, corner.y);
        return;
    }
    // Whole physical pixels: the copy lands on the nearest one, unresampled.
    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::translation (corner.toFloat()).scaled (1.0f / scale));
}

int ScaledPictures::copiesAlive() { return (int)sharedCopies().size(); }

size_t ScaledPictures::bytesAlive()
{
    size_t bytes = 0;
    for (const auto& [key, copy] : sharedCopies())
        if (const auto alive = copy.lock())
            bytes += (size_t)alive->image.getWidth() * (size_t)alive->image.getHeight() * 4;
    return bytes;
}
