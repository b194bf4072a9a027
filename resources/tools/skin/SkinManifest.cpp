/*
 * Turns the art manifest text into rows, reads from the catalogue XML files the names that row
 * placeholders range over, and expands each row into one Picture per output file. parseManifest
 * checks each "|"-separated line and records line-numbered errors instead of stopping.
 * readCatalogueNames gathers categories, combobox labels, knob frame counts and description items.
 * expand combines these through bindings, substitute and filesOfRow. Each Picture points back into
 * the Manifest's rows, so the Manifest must outlive the pictures and its rows must not be changed
 * meanwhile.
 */
#include "SkinManifest.h"

#include "effects/model/CatalogueXml.h"
#include "effects/model/ComboboxLabels.h"
#include "effects/model/ModuleType.h"

namespace skin
{
namespace
{
// "320x48" gives w=320 and h=48. A missing or leading x, a zero value or any non-digit, as in
// "-4x2" or "3.5x2", returns false, though w and h may already have been written.
bool parseSize (const juce::String& text, int& w, int& h)
{
    const auto x = text.indexOfChar ('x');
    if (x <= 0)
        return false;
    w = text.substring (0, x).getIntValue();
    h = text.substring (x + 1).getIntValue();
    return w > 0 && h > 0 && text.substring (0, x).containsOnly ("0123456789") &&
           text.substring (x + 1).containsOnly ("0123456789");
}
} // namespace

Manifest parseManifest (const juce::String& text)
{
    Manifest manifest;
    juce::StringArray lines;
    lines.addLines (text);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        auto error = [&] (const juce::String& what)
        { manifest.errors.add ("line " + juce::String (i + 1) + ": " + what); };

        juce::StringArray cells;
        // No quote characters are given, so every "|" splits a cell. Each cell is trimmed
        // afterwards, while the line itself was trimmed only for the blank and comment test.
        cells.addTokens (lines[i], "|", {});
        cells.trim();
        if (cells.size() < 5 || cells.size() > 6)
        {
            error ("expected 5 or 6 cells");
            continue;
        }
        ManifestRow row;
        row.line = i + 1;
        row.name = cells[0];
        const auto kind = cells[1];
        if (kind == "single")
            row.kind = Kind::single;
        else if (kind == "trio")
            row.kind = Kind::trio;
        else if (kind == "hoverclick")
            row.kind = Kind::hoverClick;
        else if (kind.startsWith ("filmstrip:") && kind.fromFirstOccurrenceOf (":", false, false).getIntValue() > 0)
        {
            row.kind = Kind::filmstrip;
            row.frames = kind.fromFirstOccurrenceOf (":", false, false).getIntValue();
        }
        else
        {
            error ("unknown kind " + kind);
            continue;
        }
        if (!parseSize (cells[2], row.width, row.height))
        {
            error ("bad size " + cells[2]);
            continue;
        }
        if (cells[3] != "1x" && cells[3] != "2x")
        {
            error ("bad scale " + cells[3]);
            continue;
        }
        // The scale multiplies both pixel dimensions in expand, so a 2x row of 20x20 becomes a
        // 40x40 picture.
        row.scale = cells[3] == "2x" ? 2 : 1;
        row.source = cells[4];
        row.twin = cells.size() > 5 ? cells[5] : juce::String();
        // Because cells are trimmed, a cell holding only spaces counts as empty here.
        if (row.name.isEmpty() || row.source.isEmpty())
        {
            error ("empty name or source");
            continue;
        }
        manifest.rows.push_back (row);
    }
    return manifest;
}

CatalogueNames readCatalogueNames (const juce::File& resourceRoot)
{
    CatalogueNames names;
    const auto folder = resourceRoot.getChildFile ("File");

    // When no modules element is found, these lists stay empty and no error is recorded.
    const auto algorithms = catalogue::parseDataFile (folder.getChildFile ("algorithm.xml"));
    if (auto* modules = catalogue::findModulesElement (algorithms.get()))
    {
        for (auto* category : modules->getChildIterator())
        {
            const auto name = category->getStringAttribute ("Name");
            // Only categories that moduleTypeFromName accepts contribute names; the rest are
            // skipped entirely.
            if (moduleTypeFromName (name) < 0)
                continue;
            // addIfNotAlreadyThere keeps first-seen order without duplicates. The knob counts
            // below keep duplicates, one entry per knob, each one more than its spec's frameCount.
            names.categories.addIfNotAlreadyThere (name);
            for (auto* algorithm : category->getChildIterator())
                for (const auto& spec : catalogue::readWidgetSpecs (*algorithm))
                {
                    if (spec.kind == catalogue::WidgetKind::combobox)
                        for (const auto& label : catalogue::comboboxLabels (spec))
                            names.comboboxLabels.addIfNotAlreadyThere (label);
                    if (spec.kind == catalogue::WidgetKind::knob)
                        names.knobFrameCounts.push_back (spec.frameCount + 1);
                }
        }
    }

    const auto descriptions = catalogue::parseDataFile (folder.getChildFile ("description.xml"));
    if (auto* modules = catalogue::findModulesElement (descriptions.get()))
        for (auto* category : modules->getChildIterator())
        {
            const auto name = category->getStringAttribute ("Name");
            if (moduleTypeFromName (name) < 0)
                continue;
            for (auto* item : category->getChildIterator())
                names.descriptionItems.push_back ({name, item->getStringAttribute ("Name")});
        }
    return names;
}

// A trio named "knob" gives "knob.png", "knob_hovering.png" and "knob_click.png". Single and
// filmstrip rows use the substituted name as the file path exactly as written.
juce::StringArray filesOfRow (const juce::String& name, Kind kind)
{
    switch (kind)
    {
    case Kind::trio:
        return {name + ".png", name + "_hovering.png", name + "_click.png"};
    case Kind::hoverClick:
        return {name + "_hovering.png", name + "_click.png"};
    case Kind::single:
    case Kind::filmstrip:
        break;
    }
    return {name};
}

namespace
{
// Every binding of the row's placeholders.
std::vector<juce::StringPairArray> bindings (const juce::String& name, const CatalogueNames& names)
{
    // Starting from one empty binding makes a name without placeholders yield exactly one binding.
    // Each multiply forms the cross product with a value list, so "{category}_{onoff}" with 3
    // categories gives 6 bindings. An empty value list leaves no bindings, and the row then
    // produces no pictures.
    std::vector<juce::StringPairArray> result (1);
    auto multiply = [&result] (const juce::String& key, const juce::StringArray& values)
    {
        std::vector<juce::StringPairArray> next;
        for (const auto& b : result)
            for (const auto& v : values)
            {
                auto copy = b;
                copy.set (key, v);
                next.push_back (copy);
            }
        result = next;
    };

    if (name.contains ("{algorithm}"))
    {
        // {algorithm} replaces the list with one binding per description item, carrying both its
        // category and algorithm, so {category} is not multiplied again.
        result.clear();
        for (const auto& item : names.descriptionItems)
        {
            juce::StringPairArray b;
            b.set ("category", item.category);
            b.set ("algorithm", item.algorithm);
            result.push_back (b);
        }
    }
    else if (name.contains ("{category}"))
        multiply ("category", names.categories);
    if (name.contains ("{label}"))
        multiply ("label", names.comboboxLabels);
    if (name.contains ("{onoff}"))
        multiply ("onoff", {"on", "off"});
    // Only the first "{n:a-b}" is read. "{n:1-3}" yields 1, 2 and 3 under the key "n:1-3", so the
    // whole placeholder is replaced. Each number is also copied to "n" so that any "{n}" in the
    // name gets the same value. A range whose end is below its start yields no numbers and so no
    // pictures.
    const auto n = name.indexOf ("{n:");
    if (n >= 0)
    {
        const auto range = name.substring (n + 3).upToFirstOccurrenceOf ("}", false, false);
        juce::StringArray numbers;
        for (int i = range.upToFirstOccurrenceOf ("-", false, false).getIntValue();
             i <= range.fromFirstOccurrenceOf ("-", false, false).getIntValue(); ++i)
            numbers.add (juce::String (i));
        multiply ("n:" + range, numbers);
        for (auto& b : result)
            b.set ("n", b["n:" + range]);
    }
    return result;
}

juce::String substitute (juce::String name, const juce::StringPairArray& b)
{
    // Placeholders without a matching key stay in the name unchanged.
    for (const auto& key : b.getAllKeys())
        name = name.replace ("{" + key + "}", b[key]);
    return name;
}
} // namespace

std::vector<Picture> expand (const Manifest& manifest, const CatalogueNames& names)
{
    std::vector<Picture> pictures;
    for (const auto& row : manifest.rows)
    {
        for (const auto& b : bindings (row.name, names))
        {
            // A row with a twin is expanded twice under the same binding: once from its name, and
            // once from the twin with the chinese flag set.
            for (int language = 0; language < (row.twin.isEmpty() ? 1 : 2); ++language)
            {
                const auto base = substitute (language == 0 ? row.name : row.twin, b);
                const auto files = filesOfRow (base, row.kind);
                for (int f = 0; f < files.size(); ++f)
                {
                    Picture p;
                    p.path = files[f];
                    p.row = &row;
                    p.pixelWidth = row.width * row.scale;
                    // Filmstrip frames stack vertically, so a 20x20 row at 2x with 64 frames
                    // becomes 40 by 2560 pixels.
                    p.pixelHeight = row.height * row.scale * row.frames;
                    p.chinese = language == 1;
                    p.vars = b;
                    // Trio and hover/click pictures take their state from the file's position in
                    // filesOfRow. Other kinds take it from an onoff binding when there is one, and
                    // otherwise leave it unset.
                    if (row.kind == Kind::trio)
                        p.state = juce::StringArray{"", "hovering", "click"}[f];
                    else if (row.kind == Kind::hoverClick)
                        p.state = juce::StringArray{"hovering", "click"}[f];
                    else if (b.containsKey ("onoff"))
                        p.state = b["onoff"];
                    pictures.push_back (p);
                }
            }
        }
    }
    return pictures;
}
} // namespace skin
