// Any bytes through the one XML reader the program uses for its files and
// the update answers: refused, or parsed by JUCE's parser into a tree no
// deeper than the reader allows.
#include "constants/XmlReader.h"

#include <cstdlib>
#include <vector>

namespace
{
void check (bool condition)
{
    if (!condition)
        std::abort();
}

int depthOf (const juce::XmlElement& root)
{
    int deepest = 0;
    std::vector<std::pair<const juce::XmlElement*, int>> pending{{&root, 1}};
    while (!pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max (deepest, depth);
        for (auto* child : element->getChildIterator())
            pending.push_back ({child, depth + 1});
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    const auto text = xmlreader::textOfBytes (bytes);
    const auto root = xmlreader::parse (text);
    check (root == nullptr || xmlreader::isPlainXml (text));
    // Text elements count as a level of their own in JUCE's tree.
    if (root != nullptr)
        check (depthOf (*root) <= xmlreader::maxDepth + 1);
    return 0;
}
