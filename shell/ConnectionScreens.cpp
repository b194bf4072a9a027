/*
 * Builds the screens that fill the main window around a connection: a picture for a connected unit
 * with a firmware update button, a picture for no unit with a help button and a support link, and
 * a launch-tip overlay. The help button opens a modal Notes window. DisconnectedView creates that
 * window, tracks it through a SafePointer and deletes it a turn after either of its close controls
 * is clicked. Links skip JUCE's URL handling and pass their address to the shared launcher. Clicks
 * come back through each view's Button::Listener and run the callbacks its owner set.
 */
#include "shell/ConnectionScreens.h"

#include "constants/ConstVar.h"
#include "constants/SupportLinks.h"
#include "shell/NativeWindows.h"
#include "shell/UncoveredArea.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
constexpr juce::uint32 linkColour = 0xffd9b776;

// A screen fills the main window: its own width gives its scale.
float scaleOf (const juce::Component& c) { return (float)(c.getWidth() / (double)ConstVar::designWidth); }

// The address is the support page for every link made here; only the shown text differs between
// calls.
std::unique_ptr<LauncherLinkButton> makeLink (const juce::String& text, float designHeight, LinkLauncher& launcher)
{
    auto link = std::make_unique<LauncherLinkButton> (juce::translate (text), SupportLinks::supportPage, launcher);
    // The font height is the design height times the global rate, fixed at creation;
    // DisconnectedView sets its link's font again on each resize.
    link->setFont (juce::Font (designHeight * ConstVar::getInstance()->rate), false, juce::Justification::centred);
    link->setColour (juce::HyperlinkButton::textColourId, juce::Colour (linkColour));
    return link;
}

void drawPicture (juce::Graphics& g, const juce::Component& c, const juce::String& name)
{
    // Stretched over the whole component, whatever the picture's proportions.
    g.drawImage (loadPicture (name), c.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
} // namespace

//==============================================================================
LauncherLinkButton::LauncherLinkButton (const juce::String& text, const juce::String& a, LinkLauncher& l)
    : juce::HyperlinkButton (text, juce::URL()), address (a), launcher (l)
{
    setTooltip ({});
    leaveTheKeyboardOnClick (*this);
}

// The base class holds an empty URL and this override replaces its click, so the stored address
// goes to the launcher instead.
void LauncherLinkButton::clicked() { launcher.open (address); }

//==============================================================================
ConnectedView::ConnectedView()
{
    // buttonClicked does not check which button sent the click, so this name is not used to tell
    // buttons apart.
    updateButton.setName ("update");
    // Pictures with words have a twin per language, named by the translation.
    setButtonImages (updateButton, juce::translate ("Update_1"));
    // Added hidden: it shows only after updateButtonHidden (false) has run its posted call.
    addChildComponent (updateButton);
    leaveTheKeyboardOnClick (updateButton);
    updateButton.addListener (this);
}

ConnectedView::~ConnectedView() { updateButton.removeListener (this); }

void ConnectedView::paint (juce::Graphics& g) { drawPicture (g, *this, "Background/connected.png"); }

void ConnectedView::resized()
{
    const auto s = scaleOf (*this);
    // Centred across the width, with its top at 80% of the height. At s = 1 it is 104 by 30, with
    // x = width / 2 - 52.
    updateButton.setBounds ((int)(getWidth() * 0.5 - 104.0 * s * 0.5), (int)(getHeight() * 0.8), (int)(104.0 * s),
                            (int)(30.0 * s));
}

void ConnectedView::buttonClicked (juce::Button*)
{
    if (updateCallback)
        updateCallback();
}

void ConnectedView::updateButtonHidden (bool hidden)
{
    juce::Component::SafePointer<ConnectedView> self (this);
    // Posted to the message thread so that any thread may call. The SafePointer skips the change
    // if the view is deleted before the call runs.
    juce::MessageManager::callAsync (
        [self, hidden]
        {
            if (self != nullptr)
                self->updateButton.setVisible (!hidden);
        });
}

//==============================================================================
DisconnectedInfoView::DisconnectedInfoView (LinkLauncher& launcher)
{
    // buttonClicked checks this name before it runs the close callback.
    closeButton = std::make_unique<juce::ImageButton> ("iknow");
    setButtonImages (*closeButton, "close");
    addAndMakeVisible (*closeButton);
    closeButton->addListener (this);

    downloadLink = makeLink ("Download firmware", 10.0f, launcher);
    addAndMakeVisible (*downloadLink);
}

DisconnectedInfoView::~DisconnectedInfoView() { closeButton->removeListener (this); }

void DisconnectedInfoView::paint (juce::Graphics& g)
{
    drawPicture (g, *this, "Background/" + juce::translate ("disconnected_background.png"));
}

void DisconnectedInfoView::resized()
{
    // Sized by the global rate rather than by its own width, and anchored to the right edge. At
    // rate 1 the link ends 10 from the right and 25 above the bottom, and the close button ends 15
    // from the right.
    const double s = ConstVar::getInstance()->rate;
    const int w = getWidth(), h = getHeight();
    downloadLink->setBounds ((int)(w - 140 * s), (int)(h - 55 * s), (int)(130 * s), (int)(30 * s));
    closeButton->setBounds ((int)(w - 50 * s), (int)(10 * s), (int)(35 * s), (int)(35 * s));
}

void DisconnectedInfoView::buttonClicked (juce::Button* button)
{
    if (button->getName() == "iknow" && closeCallback)
        closeCallback();
}

//==============================================================================
DisconnectedView::DisconnectedInfoWindow::DisconnectedInfoWindow (DisconnectedView& o, LinkLauncher& launcher)
    : PassedOn ("Notes", juce::Colour (0xff5a4e37), juce::DocumentWindow::closeButton, true), content (launcher),
      opener (&o)
{
}

DisconnectedView::DisconnectedInfoWindow::~DisconnectedInfoWindow()
{
    // The content is a member shown without ownership, so it is detached here before the members
    // are destroyed. The look belongs to DisconnectedView and is released here.
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void DisconnectedView::DisconnectedInfoWindow::closeButtonPressed()
{
    // Deferred, like the content's close button, because this window is still handling the press.
    if (opener != nullptr)
        opener->closeHelpWindowLater();
}

DisconnectedView::DisconnectedView (LinkLauncher& l) : launcher (l)
{
    infoButton = std::make_unique<juce::ImageButton> ("next");
    setButtonImages (*infoButton, juce::translate ("info"));
    addAndMakeVisible (*infoButton);
    leaveTheKeyboardOnClick (*infoButton);
    infoButton->addListener (this);

    helpLink = makeLink ("Click here to check solutions of connection problem >>", 14.0f, launcher);
    addAndMakeVisible (*helpLink);
}

DisconnectedView::~DisconnectedView()
{
    // The help window points back here: it goes first.
    closeHelpWindow();
    infoButton->removeListener (this);
}

void DisconnectedView::paint (juce::Graphics& g) { drawPicture (g, *this, "Background/disconnected.png"); }

void DisconnectedView::resized()
{
    const double s = scaleOf (*this);
    const int w = getWidth();
    infoButton->setBounds ((int)(w * 0.5 - 128 * s), (int)(406 * s), (int)(256 * s), (int)(35 * s));
    helpLink->setBounds (0, (int)(460 * s), w, (int)(35 * s));
    helpLink->setFont (juce::Font ((float)(14.0 * s)), false, juce::Justification::centred);
}

void DisconnectedView::buttonClicked (juce::Button*) { openHelpWindow(); }

void DisconnectedView::openHelpWindow()
{
    // A second click while the window is open does nothing.
    if (helpWindow != nullptr)
        return;
    auto* window = new DisconnectedInfoWindow (*this, launcher);
    // Not owned by the window, because the content is the window's own member.
    window->setContentNonOwned (&window->getContent(), false);
    window->getContent().setCloseCallback ([this] { closeHelpWindowLater(); });
    helpWindow = window;
    window->setLookAndFeel (&windowLook);

    const double s = ConstVar::getInstance()->rate;
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (false);
    window->setTitleBarTextCentred (false);
    // A title bar height of 0 leaves only the content, which draws its own close button.
    window->setTitleBarHeight (0);
    window->centreWithSize ((int)(600 * s), (int)(605 * s));
    // Re-centred on the primary display's usable area when there is one; otherwise the placement
    // from centreWithSize stays.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        window->setCentrePosition (display->userArea.getCentre());
    UncoveredArea::watch (*window);
    if (auto* owner = NativeWindows::ownerFor (*window))
        NativeWindows::setOwner (*window, *owner);
    // Modal without a nested loop: the rest of the interface takes no input
    // while it is open, and whoever deletes it ends the modal state.
    window->enterModalState (true);
}

void DisconnectedView::closeHelpWindow()
{
    if (auto* window = helpWindow.getComponent())
    {
        // Cleared before the delete, so getHelpWindow already reports no window while the window
        // is being destroyed.
        helpWindow = nullptr;
        delete window;
    }
}

void DisconnectedView::closeHelpWindowLater()
{
    // The SafePointer drops the call if this view is deleted first; in that case its destructor
    // has already closed the window.
    juce::Component::SafePointer<DisconnectedView> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->closeHelpWindow();
        });
}

//==============================================================================
DemoVersionTip::DemoVersionTip()
{
    setButtonImages (okButton, juce::translate ("en_launch_btn_ok"));
    addAndMakeVisible (okButton);
    okButton.addListener (this);
}

DemoVersionTip::~DemoVersionTip() { okButton.removeListener (this); }

juce::String DemoVersionTip::pictureName() { return "Background/" + juce::translate ("tips"); }

void DemoVersionTip::paint (juce::Graphics& g)
{
    const auto picture = loadPicture (pictureName());
    if (picture.isValid())
    {
        g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        // Without its picture the overlay still shows as a layer over the
        // editor, so a click on it is not a click lost in nothing.
        g.fillAll (juce::Colour (0xe0292724));
        g.setColour (juce::Colour (0xffd9b776));
        // A 3-pixel strip along the top, in the same colour as the links.
        g.fillRect (0, 0, getWidth(), 3);
    }
    // When the OK button has no picture, drawButtonStandIn is given the translated OK text for it.
    if (okButton.getNormalImage().isNull())
        drawButtonStandIn (g, okButton, juce::translate ("OK"));
}

void DemoVersionTip::resized()
{
    const double s = ConstVar::getInstance()->rate;
    // At rate 1 the button is 60 by 27 and sits 30 down.
    okButton.setBounds ((getWidth() - 60) / 2, (int)(30 * s), (int)(60 * s), (int)(27 * s));
}

void DemoVersionTip::buttonClicked (juce::Button*)
{
    // Only taken out of its parent, not deleted; without a parent the click does nothing.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}
