/*
 * Steps the tempo shown in the label by one per wheel event, clamped to the tempo range, shows it
 * at once and passes the new value to storeTempo, whose return value step reports.
 */
#include "patches/ZDWheelMoveLabel.h"

#include "patches/model/PatchEdits.h"

ZDWheelMoveLabel::ZDWheelMoveLabel (std::function<int (int)> store) : storeTempo (std::move (store)) {}

ZDWheelMoveLabel::~ZDWheelMoveLabel() = default;

void ZDWheelMoveLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    step (wheel.deltaY > 0.0f);
}

int ZDWheelMoveLabel::step (bool up)
{
    const int shown = PatchEdits::leadingNumber (getText());
    // The step stops at the limits; for example a label showing maxTempo stays at maxTempo when
    // stepped up.
    const int next = up ? (shown >= PatchEdits::maxTempo ? PatchEdits::maxTempo : shown + 1)
                        : (shown <= PatchEdits::minTempo ? PatchEdits::minTempo : shown - 1);
    // Shown first, without notice: the bar's typing handler is not involved.
    setText (PatchEdits::tempoText (PatchEdits::clampTempo (next)), juce::dontSendNotification);
    if (storeTempo)
        return storeTempo (next);
    // With no store callback, the clamped value is returned as the result.
    return PatchEdits::clampTempo (next);
}
