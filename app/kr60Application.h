#pragma once

#include "app/MainComponent.h"
#include "shell/CloseRequest.h"
#include "shell/NativeWindows.h"
#include "shell/WholeWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the ratio and minimum size of the content with its title bar and the
// window wholly on screen, and remembers the UI scale when the user finishes
// a resize. The limits are those inside the window's frame: the 1020 x 600
// design and its 30-pixel title bar, both at the smallest scale. Once the
// title bar has followed the scale the drag gives, the interface fills the
// content's width.
class ContentComponentConstrainer : public juce::ComponentBoundsConstrainer, public juce::ComponentListener
{
public:
    ContentComponentConstrainer (juce::ResizableWindow& window, double smallestRate);
    void resizeEnd() override;
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    juce::ResizableWindow& window;
};

class kr60Application : public juce::JUCEApplication, private juce::Timer
{
public:
    kr60Application() = default;
    ~kr60Application() override;

    const juce::String getApplicationName() override { return "Lumora Deck"; }
    const juce::String getApplicationVersion() override { return "1.0.2"; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }

    // "Lumora Deck  V1.0.2": two blanks before the V.
    static juce::String windowTitle (const juce::String& name, const juce::String& version);

    // Its close button, and a close request while nothing waits over it, quit.
    class MainWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
    {
    public:
        // Shows the given content, or the program's own when there is none.
        explicit MainWindow (const juce::String& title, std::function<MainComponent*()> makeContent = nullptr);
        ~MainWindow() override;
        void closeButtonPressed() override;
        void resized() override;

        MainComponent* getMainComponent() const { return mainComponent; }

        // Title bar height follows 30 x the UI scale, ignoring changes of 2 pixels or less.
        void updateTitleBar();

    private:
        // A size the window is only passing through holds the UI scale.
        bool holdScaleAtPassingSizes();

        MainComponent* mainComponent = nullptr;
        // The design's content with its title bar and frame, and larger; on
        // a work area smaller than that, the largest window it holds.
        WholeWindow::Sizes sizes;
        std::unique_ptr<ContentComponentConstrainer> constrainer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    MainWindow* getMainWindow() const { return mainWindow.get(); }

    // JUCE's application main (createInstance set), then the process's end;
    // without a display, a message and 1.
    static int runMain (int argc, char* argv[]);

protected:
    // The main window's content; the development build gives its own wiring.
    virtual MainComponent* createMainComponent() { return new MainComponent(); }
    // Deletes the main window now (a derived application whose members the
    // window uses calls it from its destructor).
    void closeMainWindow() { mainWindow = nullptr; }

private:
    void timerCallback() override;

    // Before the windows and after them: what a request of theirs fetched
    // from the X server is handled.
    std::unique_ptr<NativeWindows::FetchedEvents> fetchedEvents;
    std::unique_ptr<MainWindow> mainWindow;
};
