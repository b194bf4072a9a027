/*
 * Builds the staged resource tree in one pass. It empties the output folder and copies the
 * source's top-level entries, leaving out the tools and art folders. It then parses the art
 * manifest, expands it against the names read from the catalogue files, paints each resulting
 * picture and writes it as a PNG. Failures become messages in the result rather than stopping the
 * run, so one bad file still lets the rest be written.
 */
#include "SkinGenerator.h"

#include "widgets/InterfaceFont.h"

namespace skin
{
juce::Typeface::Ptr interfaceTypeface() { return InterfaceFont::open(); }

GeneratorResult generate (const juce::File& sourceRoot, const juce::File& outputRoot, const juce::File& builtinRoot,
                          const ArtContext& context, bool keepImages)
{
    GeneratorResult result;
    // Emptying the output first means files removed from the source do not linger in the staged
    // tree.
    outputRoot.deleteRecursively();
    outputRoot.createDirectory();

    // Data files as they are; the art sources and the tools stay behind.
    for (const auto& entry :
         juce::RangedDirectoryIterator (sourceRoot, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();
        if (file.getFileName() == "tools" || file.getFileName() == "art")
            continue;
        const auto target = outputRoot.getChildFile (file.getFileName());
        if (!(file.isDirectory() ? file.copyDirectoryTo (target) : file.copyFileTo (target)))
            result.errors.add ("cannot copy " + file.getFullPathName());
    }

    const auto manifest = parseManifest (sourceRoot.getChildFile ("art/manifest.txt").loadFileAsString());
    result.errors.addArray (manifest.errors);
    if (manifest.rows.empty())
        result.errors.add ("no manifest rows in " + sourceRoot.getChildFile ("art/manifest.txt").getFullPathName());

    const auto names = readCatalogueNames (sourceRoot);
    juce::PNGImageFormat png;
    // Each picture points back into manifest.rows, so the manifest must stay alive for the whole
    // loop.
    for (const auto& picture : expand (manifest, names))
    {
        const bool builtin = picture.path.startsWith ("builtin/");
        // A path such as "builtin/logo.png" is written as builtinRoot/logo.png; every other path
        // keeps its manifest form under outputRoot.
        const auto file = builtin
                              ? builtinRoot.getChildFile (picture.path.fromFirstOccurrenceOf ("builtin/", false, false))
                              : outputRoot.getChildFile (picture.path);
        const auto image = paintPicture (picture, context);
        juce::MemoryOutputStream bytes;
        if (!png.writeImageToStream (image, bytes))
        {
            result.errors.add ("cannot encode " + picture.path);
            continue;
        }
        file.getParentDirectory().createDirectory();
        // Unchanged built-in pictures keep their time, so the program is not rebuilt.
        juce::MemoryBlock old;
        // The file is rewritten only when it is missing, cannot be read, or its bytes differ from
        // the new encoding.
        if (!(file.existsAsFile() && file.loadFileAsData (old) && old == bytes.getMemoryBlock()))
            if (!file.replaceWithData (bytes.getData(), bytes.getDataSize()))
                result.errors.add ("cannot write " + file.getFullPathName());
        ++result.pictures;
        if (keepImages)
            result.drawn.emplace_back (picture.path, image);
    }
    return result;
}
} // namespace skin
