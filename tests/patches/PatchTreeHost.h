#pragma once

#include "patches/PatchTreeRig.h"

namespace patchtest
{
// The patch tree alone in a test window, against a read-out simulated unit,
// on the panel ground at the size the patch panel gives it. Row menus open
// inside the host, as they will inside the editor screen.
struct PatchTreeHost : juce::Component
{
    PatchTreeHost() : rig (0.0f)
    {
        rig.tree->setMainView (this);
        addAndMakeVisible (*rig.tree);
        setSize (scaled (220), scaled (520));
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff232120)); }
    void resized() override { rig.tree->setBounds (getLocalBounds().reduced (scaled (10))); }

    PatchTreeRig rig;
};
} // namespace patchtest
