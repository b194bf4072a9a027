// Draws the editor's pictures and stages its resource tree:
//   lumora_skin_generator <resources> <staged tree> <built-in pictures> [contact sheet]
#include "SkinGenerator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    // Three paths are required and a fourth asks for contact sheets. Exit status 2 marks a usage
    // error, 1 a missing face or a drawing or writing failure.
    if (argc < 4)
    {
        std::cerr << "usage: lumora_skin_generator <resources> <staged tree> <built-in pictures> [contact sheet]\n";
        return 2;
    }
    // Kept for the whole run so fonts, images and drawables work; the block below ends first, so
    // everything drawn in it is released before shutdown.
    juce::ScopedJuceInitialiser_GUI juce;
    int status = 0;
    {
        skin::ArtContext context;
        context.face = skin::interfaceTypeface();
        // Arguments are resolved against the working directory, so relative paths work from
        // wherever the tool is started.
        const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        context.svgFolder = source.getChildFile ("art/svg");
        // Checked before anything is drawn, since every picture with words needs the face.
        if (context.face == nullptr)
        {
            std::cerr << "the interface face (fonts-noto-cjk) is missing: pictures with words cannot be drawn\n";
            return 1;
        }
        // A fourth path both asks generate for the drawn images and turns on the pages below.
        const bool sheet = argc > 4;
        const auto result =
            skin::generate (source, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]),
                            juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]), context, sheet);
        for (const auto& e : result.errors)
            std::cerr << e << "\n";
        if (sheet)
        {
            // Pages of 96 pictures: contact-sheet-1.png, -2.png, ...
            const auto first = juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]);
            // Removes every page that matches the sheet's base name, so a run with fewer pictures
            // leaves no older page behind.
            for (const auto& old : first.getParentDirectory().findChildFiles (
                     juce::File::findFiles, false, first.getFileNameWithoutExtension() + "*.png"))
                old.deleteFile();
            constexpr size_t perPage = 96;
            // With 200 pictures the pages start at 0, 96 and 192, and the third holds 8.
            for (size_t start = 0, page = 1; start < result.drawn.size(); start += perPage, ++page)
            {
                const std::vector<std::pair<juce::String, juce::Image>> slice (
                    result.drawn.begin() + (long)start,
                    result.drawn.begin() + (long)std::min (result.drawn.size(), start + perPage));
                const auto file = first.getSiblingFile (first.getFileNameWithoutExtension() + "-" +
                                                        juce::String ((int)page) + ".png");
                juce::FileOutputStream out (file);
                if (!out.openedOk() ||
                    !juce::PNGImageFormat().writeImageToStream (skin::contactSheet (slice, context), out))
                    std::cerr << "cannot write the contact sheet\n", status = 1;
            }
        }
        std::cout << result.pictures << " pictures\n";
        if (!result.errors.isEmpty())
            status = 1;
    }
    // Frees the singletons created while drawing before the initialiser shuts JUCE down.
    juce::DeletedAtShutdown::deleteAll();
    return status;
}
