/*
 * Tests the tick cell of the impulse-response preview list. The fixture writes each of the six
 * button pictures as a flat, distinct colour, so `shown` can read back which set of pictures the
 * tick button carries as three hex colours. The tests cover clicking the tick and notifying the
 * callback, reusing a cell for another row through `forRow`, replacing a component of another
 * kind, and letting clicks beside the button pass through to the list.
 */
#include "widgets/WidgetFixtures.h"
#include "widgets/ZDPreviewIRListBoxViewCell.h"

namespace
{
struct TickCellTest : testing::Test
{
    TickCellTest()
    {
        // Each state's picture in its own colour, so a pixel tells which is set.
        pictures.writeFlat ("ButtonImage/btn_selected_nor.png", juce::Colours::red);
        pictures.writeFlat ("ButtonImage/btn_selected_hovering.png", juce::Colours::orange);
        pictures.writeFlat ("ButtonImage/btn_selected_click.png", juce::Colours::yellow);
        pictures.writeFlat ("ButtonImage/btn_select_nor.png", juce::Colours::blue);
        pictures.writeFlat ("ButtonImage/btn_select_hovering.png", juce::Colours::green);
        pictures.writeFlat ("ButtonImage/btn_select_click.png", juce::Colours::purple);
    }
    // Holds the written pictures in a folder that exists for each test's lifetime.
    widgetstest::ScopedPictureFolder pictures;
};

// Reads pixel (1, 1) of the normal, hover and down images, giving "none" for an invalid image. For
// example, a ticked cell reads "FF0000 FFA500 FFFF00".
juce::String shown (ZDPreviewIRListBoxViewCell& cell)
{
    auto colourOf = [] (const juce::Image& image)
    {
        if (!image.isValid())
            return juce::String ("none");
        return image.getPixelAt (1, 1).toDisplayString (false);
    };
    return colourOf (cell.getSelectButton().getNormalImage()) + " " + colourOf (cell.getSelectButton().getOverImage()) +
           " " + colourOf (cell.getSelectButton().getDownImage());
}

// Red, orange and yellow mark the selected pictures. Blue, green and purple mark the unselected
// ones.
const juce::String tickedPictures = "FF0000 FFA500 FFFF00";
const juce::String clearPictures = "0000FF 008000 800080";
} // namespace

TEST_F (TickCellTest, AClickFlipsTheTickAndTellsTheRowOnce)
{
    ZDPreviewIRListBoxViewCell cell;
    cell.setSize (scaled (210), scaled (30));
    EXPECT_FALSE (cell.isTicked());
    EXPECT_EQ (shown (cell), clearPictures);
    // At scale 1 this is an 18x18 button at (5, 6), and each value scales with the rest.
    EXPECT_EQ (cell.getSelectButton().getBounds(),
               juce::Rectangle<int> (scaled (5), scaled (6), scaled (18), scaled (18)));

    juce::Array<std::pair<ZDPreviewIRListBoxViewCell*, bool>> heard;
    cell.setOnTickChanged ([&] (ZDPreviewIRListBoxViewCell* c) { heard.add ({c, c->isTicked()}); });
    cell.getSelectButton().triggerClick();
    testsupport::pumpMessages();
    EXPECT_TRUE (cell.isTicked());
    EXPECT_EQ (shown (cell), tickedPictures);
    cell.getSelectButton().triggerClick();
    testsupport::pumpMessages();
    EXPECT_FALSE (cell.isTicked());
    EXPECT_EQ (shown (cell), clearPictures);
    // The callback ran once per click, and each time it saw the tick already flipped: true after
    // the first click, false after the second.
    ASSERT_EQ (heard.size(), 2);
    EXPECT_EQ (heard[0], std::make_pair (&cell, true));
    EXPECT_EQ (heard[1], std::make_pair (&cell, false));
}

TEST_F (TickCellTest, AReusedCellAlwaysTakesTheTickItIsGiven)
{
    int told = 0;
    auto onTick = [&told] (ZDPreviewIRListBoxViewCell*) { ++told; };
    // A null component makes `forRow` build a new cell for row 4, already ticked.
    std::unique_ptr<ZDPreviewIRListBoxViewCell> cell (ZDPreviewIRListBoxViewCell::forRow (nullptr, 4, true, onTick));
    EXPECT_EQ (cell->getRowNumber(), 4);
    EXPECT_TRUE (cell->isTicked());
    EXPECT_EQ (shown (*cell), tickedPictures);

    // The list hands the same cell to another row, which nobody ticked.
    auto* again = ZDPreviewIRListBoxViewCell::forRow (cell.get(), 9, false, {});
    EXPECT_EQ (again, cell.get());
    EXPECT_EQ (cell->getRowNumber(), 9);
    EXPECT_FALSE (cell->isTicked());
    EXPECT_EQ (shown (*cell), clearPictures);

    // The callback given at creation stays.
    cell->getSelectButton().triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (told, 1);
    EXPECT_TRUE (cell->isTicked());

    // Nothing is told when the model sets the tick itself.
    cell->setTicked (false);
    EXPECT_EQ (told, 1);
    EXPECT_EQ (shown (*cell), clearPictures);
}

TEST_F (TickCellTest, AComponentOfAnotherKindIsReplaced)
{
    // A component of another kind cannot be reused, so `forRow` returns a new cell instead.
    auto* other = new juce::Label();
    std::unique_ptr<ZDPreviewIRListBoxViewCell> cell (ZDPreviewIRListBoxViewCell::forRow (other, 0, false, {}));
    ASSERT_NE (cell, nullptr);
    EXPECT_FALSE (cell->isTicked());
}

TEST_F (TickCellTest, ClicksBesideTheTickReachTheList)
{
    ZDPreviewIRListBoxViewCell cell;
    bool selfClicks = true, childClicks = false;
    // The cell itself takes no clicks but its children do, so only the tick button catches them
    // and the list receives the rest.
    cell.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);
}
