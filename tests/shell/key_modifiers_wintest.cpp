// The modifier keys a key comes with, when one of them was pressed or let
// go while another window had the keyboard: a window manager's Alt+F4 or
// Alt+Tab takes the keyboard from under a held Alt, and the release goes
// elsewhere.
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace
{
struct KeysHeard : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.push_back (key);
        return false;
    }
    std::vector<juce::KeyPress> keys;
};
} // namespace

TEST (KeyModifiers, AModifierChangedWhileAnotherWindowHadTheKeyboardCountsForTheNextKey)
{
    struct Case
    {
        const char* name;
        unsigned long modifier;
        int flag;
        bool downInTheProgram;
    };
    const Case cases[] = {
        {"Alt let go elsewhere", XK_Alt_L, juce::ModifierKeys::altModifier, true},
        {"Ctrl let go elsewhere", XK_Control_L, juce::ModifierKeys::ctrlModifier, true},
        {"Shift let go elsewhere", XK_Shift_L, juce::ModifierKeys::shiftModifier, true},
        {"Alt pressed elsewhere", XK_Alt_L, juce::ModifierKeys::altModifier, false},
    };
    testsupport::StandaloneForX standalone;
    juce::Component content;
    content.setSize (300, 200);
    testsupport::HostWindow window (&content, {100, 100});
    KeysHeard heard;
    window.addKeyListener (&heard);
    // The pointer off the window: no crossing tells the program the
    // modifiers on the way.
    testsupport::movePointerTo ({2, 2});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testsupport::giveKeyboardOnDisplay (window);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return window.hasKeyboardFocus (true); }));
        if (c.downInTheProgram)
        {
            testsupport::holdKey (c.modifier, true);
            ASSERT_TRUE (
                testsupport::pumpUntil ([&] { return juce::ModifierKeys::currentModifiers.testFlags (c.flag); }));
        }
        {
            testsupport::OtherProgramsWindow other ({700, 100, 200, 150});
            ASSERT_TRUE (other.takeKeyboard());
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return !window.hasKeyboardFocus (true); }));
            testsupport::holdKey (c.modifier, !c.downInTheProgram);
            testsupport::giveKeyboardOnDisplay (window);
        }
        heard.keys.clear();
        testsupport::pressKey (XK_Escape);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return !heard.keys.empty(); }));
        const auto expected = juce::KeyPress (
            juce::KeyPress::escapeKey, c.downInTheProgram ? juce::ModifierKeys() : juce::ModifierKeys (c.flag), 0);
        EXPECT_EQ (heard.keys.front().getTextDescription().toStdString(), expected.getTextDescription().toStdString());
        if (!c.downInTheProgram)
            testsupport::holdKey (c.modifier, false);
    }
    window.removeKeyListener (&heard);
}
