#pragma once

#include "support/TestSupport.h"
#include "widgets/ZDPreviewIRListBoxViewCell.h"

#include <gtest/gtest.h>

namespace widgetstest
{
// Clicks the tick of a row of a list of tick cells, as the user would.
inline void tickRow (juce::ListBox& list, int row)
{
    list.scrollToEnsureRowIsOnscreen (row);
    auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (list.getComponentForRowNumber (row));
    ASSERT_NE (cell, nullptr) << row;
    cell->getSelectButton().triggerClick();
    testsupport::pumpMessages (2);
}

inline bool shownTicked (juce::ListBox& list, int row)
{
    list.scrollToEnsureRowIsOnscreen (row);
    auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (list.getComponentForRowNumber (row));
    return cell != nullptr && cell->isTicked();
}
} // namespace widgetstest
