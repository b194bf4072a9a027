#pragma once

#include <juce_core/juce_core.h>

// The maker's web pages, all over https, and its support address.
namespace SupportLinks
{
// Behind both connection-help links.
inline const juce::String supportPage{"https://support.lumora-deck.example/connection"};
inline const juce::String aboutPage{"https://www.lumora-deck.example/about?type=1"};
// The user manual, the firmware downloads and the software downloads.
inline const juce::String manualPage{"https://www.lumora-deck.example/support/1"};
inline const juce::String firmwarePage{"https://www.lumora-deck.example/support/2"};
inline const juce::String softwarePage{"https://www.lumora-deck.example/support/3"};
inline const juce::String supportEmail{"support@lumora-deck.example"};
} // namespace SupportLinks
