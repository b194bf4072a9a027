#include "settings/GlobalEQFixtures.h"
#include "support/ScreenPixels.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"

#include <cstring>

// The Global EQ page in a real window against the simulated unit, the mouse
// moved through the window's own peer as the display would move it.
// Screenshots of a hovered band, a dragged handle and the reset question go
// to screenshots/.
namespace
{
void shoot (juce::Component& window, const char* name)
{
    testsupport::pumpMessages (200);
    testsupport::savePng (testsupport::screenAround (window),
                          testsupport::binaryDir().getChildFile ("screenshots").getChildFile (name));
}
} // namespace

TEST (GlobalEQWindow, DraggingAHandleMovesItsBandAndRepaintsThePlotAfterEveryDragEvent)
{
    // Only the pictures this test misses: the list is the process's.
    clearMissingPictures();
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    ConstVar::getInstance()->rate = 1.0f;
    {
        auto* screen = new settingstest::GlobalEQScreen();
        juce::DocumentWindow window ("Global EQ", juce::Colour (0xff5a4e37), 0, true);
        window.setUsingNativeTitleBar (false);
        window.setTitleBarHeight (0);
        window.setContentOwned (screen, true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        ASSERT_TRUE (testsupport::pumpUntil ([screen] { return screen->isShowing(); }));
        auto& rig = screen->rig;
        auto& page = *rig.page;
        auto& plot = eqParts (page).eqPlot;

        // Over band 2's column: its strip lights and the plot shows its curve.
        testsupport::PeerMouse pointer (window, 30);
        pointer.to (eqParts (page).bandButtons[3]->getScreenBounds().getCentre(), false);
        EXPECT_TRUE (eqParts (page).bandStrips[3]->isHovered());
        EXPECT_EQ (plot.getSelectedBand(), 3);
        shoot (window, "global_eq_column_hovered.png");

        // Onto the plot, then onto band 2's handle.
        pointer.to (plot.getScreenBounds().getCentre(), false);
        EXPECT_TRUE (plot.handle (3).isVisible());
        const auto start = plot.handle (3).getScreenBounds().getCentre();
        pointer.to (start + juce::Point<int> (-30, 0), false);
        pointer.to (start, false);
        pointer.to (start, false);
        EXPECT_EQ (plot.getSelectedBand(), 3);
        EXPECT_EQ (plot.handle (3).getAlpha(), 1.0f);
        shoot (window, "global_eq_handle_hovered.png");

        rig.unit.clearLog();
        pointer.to (start, true);
        const juce::Point<int> steps[] = {{8, -6}, {20, -14}, {35, -24}, {50, -30}, {60, -36}};
        for (const auto& step : steps)
        {
            const int paintsBefore = plot.paintCount();
            pointer.to (start + step, true);
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return plot.paintCount() > paintsBefore; }))
                << "no repaint after the drag to " << step.toString();
        }
        rig.deliver();
        const auto& handle = plot.handle (3);
        EXPECT_EQ (handle.getBounds().getCentre(),
                   plot.handle (3).getParentComponent()->getLocalPoint (nullptr, start + juce::Point<int> (60, -36)));
        // The handle's top-left ends at (330, 62) in its area: a peaking band
        // at 20 x 10^(3 x 330 / 490) = 2096.23 Hz and 20 - 40 x 62 / 152 = 3.684 dB.
        EXPECT_EQ (handle.getPosition(), juce::Point<int> (330, 62));
        EXPECT_NEAR (plot.getBandStates()[3].freq, 2096.23f, 0.01f);
        EXPECT_NEAR (plot.getBandStates()[3].gain, 3.684f, 0.001f);
        EXPECT_EQ (rig.cell (3, GlobalEQParams::Kind::frequency).getValue(), 2096);
        EXPECT_EQ (rig.cell (3, GlobalEQParams::Kind::gain).getValue(), 4);
        // Two values per drag event, the gain first; the unit holds the last.
        EXPECT_EQ (rig.unit.countReceived (CMD_GLOBAL_EQ_VALUE), 2 * (int)std::size (steps));
        auto unitFloat = [] (std::uint32_t bits)
        {
            float f;
            std::memcpy (&f, &bits, sizeof (f));
            return f;
        };
        EXPECT_NEAR (unitFloat (rig.model.eqWords[14]), 3.684f, 0.001f);
        EXPECT_NEAR (unitFloat (rig.model.eqWords[12]), 2096.23f, 0.01f);
        EXPECT_EQ (rig.model.eqWords[14], simunit::floatBits (plot.getBandStates()[3].gain));
        EXPECT_EQ (rig.model.eqWords[12], simunit::floatBits (plot.getBandStates()[3].freq));
        shoot (window, "global_eq_handle_dragged.png");
        pointer.to (start + steps[4], false);

        // The reset question through the program's own dialogs: closing it
        // sends nothing.
        AlertDialogService alerts;
        auto* resetPage = new GlobalEQ (rig.engine, rig.globals, alerts);
        page.setVisible (false);
        screen->addAndMakeVisible (resetPage);
        resetPage->setBounds (page.getBounds());
        rig.unit.clearLog();
        resetPage->onResetClicked();
        testsupport::pumpMessages (100);
        shoot (window, "global_eq_reset_question.png");
        alerts.closeAll();
        testsupport::pumpMessages (100);
        rig.deliver();
        EXPECT_TRUE (rig.frames().isEmpty()) << rig.frames().joinIntoString (" | ");
        delete resetPage;
        EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
    }
    ConstVar::getInstance()->rate = 1.0f;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (GlobalEQWindow, HandlesAtTheLowestFrequencyStayOnTheGridAndTheTopmostUnderThePointerIsPicked)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    for (const float rate : {1.0f, 1.2f})
    {
        SCOPED_TRACE (rate);
        ConstVar::getInstance()->rate = rate;
        auto* screen = new settingstest::GlobalEQScreen();
        auto& rig = screen->rig;
        // The low cut, the low shelf and two peaking bands at 20 Hz and 0 dB
        // (as a unit reports after a reset), band 4 at 20 Hz and +20 dB.
        auto values = settingstest::showcaseEQ();
        for (int p : {1, 4, 8, 12, 20})
            values[(size_t)p] = 20.0f;
        for (int p : {6, 10, 14})
            values[(size_t)p] = 0.0f;
        values[19] = 1.0f;
        values[22] = 20.0f;
        rig.writeRecord (values);
        screen->removeChildComponent (rig.page.get());
        screen->addAndMakeVisible (rig.open());
        screen->resized();

        juce::DocumentWindow window ("Global EQ", juce::Colour (0xff5a4e37), 0, true);
        window.setUsingNativeTitleBar (false);
        window.setTitleBarHeight (0);
        window.setContentOwned (screen, true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        ASSERT_TRUE (testsupport::pumpUntil ([screen] { return screen->isShowing(); }));
        auto& plot = eqParts (*rig.page).eqPlot;

        testsupport::PeerMouse pointer (window, 30);
        pointer.to (plot.getScreenBounds().getCentre(), false);
        // Every handle's centre lies on the grid (12..502 x 19..171 units,
        // edges included: 20 Hz is the grid's left edge, +20 dB its top).
        const auto grid = juce::Rectangle<int> (scaled (12), scaled (19), scaled (490) + 1, scaled (152) + 1);
        for (int band = 0; band < EQ_NUM_BANDS; ++band)
        {
            auto& handle = plot.handle (band);
            ASSERT_TRUE (handle.isVisible()) << band;
            const auto centre = plot.getLocalPoint (&handle, handle.getLocalBounds().getCentre());
            EXPECT_TRUE (grid.contains (centre)) << "band " << band << " at " << centre.toString();
        }
        shoot (window, rate == 1.0f ? "global_eq_handles_at_20hz_1.0.png" : "global_eq_handles_at_20hz_1.2.png");

        // Over the four stacked handles on the 0 dB row: the one drawn on
        // top is picked, and a drag moves it.
        auto& cut = plot.handle (EQ_LOW_CUT);
        const auto stacked = cut.getScreenBounds().getCentre();
        // The pointer comes from the page left of the plot, straight onto them.
        pointer.to (plot.getScreenBounds().getCentre().withX (plot.getScreenX() - scaled (30)), false);
        pointer.to (stacked, false);
        pointer.to (stacked + juce::Point<int> (1, 0), false);
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        ASSERT_NE (under, nullptr);
        auto* picked = dynamic_cast<ZDBallGeneratorImage*> (under);
        ASSERT_NE (picked, nullptr) << "under the pointer: " << under->getName();
        EXPECT_EQ (plot.getSelectedBand(), picked->getBand());
        EXPECT_EQ (picked->getAlpha(), 1.0f);
        rig.unit.clearLog();
        const auto before = picked->getBounds();
        pointer.to (stacked, true);
        pointer.to (stacked + juce::Point<int> (scaled (60), 0), true);
        pointer.to (stacked + juce::Point<int> (scaled (60), 0), false);
        rig.deliver();
        EXPECT_GT (picked->getX(), before.getX());
        EXPECT_GT (rig.unit.countReceived (CMD_GLOBAL_EQ_VALUE), 0);
        shoot (window,
               rate == 1.0f ? "global_eq_stacked_handle_dragged_1.0.png" : "global_eq_stacked_handle_dragged_1.2.png");
    }
    ConstVar::getInstance()->rate = 1.0f;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
