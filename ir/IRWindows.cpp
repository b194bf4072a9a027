/*
 * Wires each IR window to its view. The view is set as non-owned content and cleared in the
 * destructor before the member view is destroyed. The view's callbacks are routed to the Calls the
 * opener supplied. The rename window deletes itself on close or Escape. The preview and slot
 * windows first ask the opener to close the IR windows, and delete themselves only when that call
 * is missing or returns false. The slot window tells the opener from its destructor that its
 * SelectIRFile is going, whoever deletes it.
 */
#include "ir/IRWindows.h"

IRRenameWindow::IRRenameWindow (const juce::String& title, juce::Colour background, const juce::String& name, int slot)
    : PassedOn (title, background, true, true), irRename (name, slot)
{
    // Not owned: the view is a member, so the window must not delete it.
    setContentNonOwned (&irRename, false);
}

// Detaches the member view before the window's members are destroyed.
IRRenameWindow::~IRRenameWindow() { clearContentComponent(); }
// The window deletes itself, so it must be heap-allocated and nothing may touch it after this
// call.
void IRRenameWindow::closeButtonPressed() { delete this; }
bool IRRenameWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

//==============================================================================
IRPreviewWindow::IRPreviewWindow (const juce::String& title, juce::Colour background,
                                  const juce::Array<juce::File>& files, std::unique_ptr<PreviewAudioOutput> output,
                                  Scheduler& owner, DialogService& dialogs, Calls c)
    : PassedOn (title, background, true, true), preview (files, std::move (output), owner, dialogs),
      calls (std::move (c))
{
    setContentNonOwned (&preview, false);
    preview.setCloseRequested ([this] { onClose(); });
    preview.setFilesChosen ([this] (juce::Array<juce::File> chosen) { onImportFilesChosen (chosen); });
}

IRPreviewWindow::~IRPreviewWindow() { clearContentComponent(); }

void IRPreviewWindow::closeButtonPressed() { onClose(); }

bool IRPreviewWindow::escapeKeyPressed()
{
    onClose();
    return true;
}

void IRPreviewWindow::onClose()
{
    // True means the opener took over closing, this window included. False means the opener is
    // gone, so the window removes only itself.
    if (calls.closeIRWindows == nullptr || !calls.closeIRWindows())
        delete this;
}

void IRPreviewWindow::onImportFilesChosen (juce::Array<juce::File> files)
{
    juce::Component::SafePointer<IRPreviewWindow> self (this);
    // The files are copied into the deferred call, so they outlive the Import click that produced
    // them.
    juce::MessageManager::callAsync (
        [self, files]
        {
            if (self != nullptr && self->calls.openLoadIRWindow != nullptr)
                self->calls.openLoadIRWindow (files);
        });
}

//==============================================================================
LoadIRWindow::LoadIRWindow (const juce::String& title, juce::Colour background, int requiredButtons,
                            const juce::Array<juce::File>& files, SelectIRFileServices services, Calls c)
    : PassedOn (title, background, requiredButtons, true), slotChooser (files, std::move (services)),
      calls (std::move (c))
{
    setContentNonOwned (&slotChooser, false);
    slotChooser.setLoadRequested ([this] (juce::Array<short> slots, juce::Array<juce::File> paired)
                                  { onLoadIRConfirmed (slots, paired); });
    slotChooser.setCloseRequested ([this] { onClose(); });
}

LoadIRWindow::~LoadIRWindow()
{
    // Whoever deletes the dialog, its job cannot go on without it.
    if (calls.slotDialogClosing != nullptr)
        calls.slotDialogClosing (slotChooser);
    // Runs after the opener has been told, while slotChooser is still alive.
    clearContentComponent();
}

void LoadIRWindow::closeButtonPressed() { onClose(); }

bool LoadIRWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        onClose();
        return true;
    }
    // Any other key gets the document window's own handling.
    return juce::DocumentWindow::keyPressed (key);
}

void LoadIRWindow::onLoadIRConfirmed (juce::Array<short> slots, juce::Array<juce::File> files)
{
    // Without the opener's call, Load IR does nothing.
    if (calls.startIRUpload != nullptr)
        calls.startIRUpload (slotChooser, slots, files);
}

void LoadIRWindow::onClose()
{
    if (calls.closeIRWindows == nullptr || !calls.closeIRWindows())
        delete this;
}
