#include "app/kr60Application.h"

#include "app/AlsaErrorLog.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "device/transport/OffThreadWork.h"
#include "shell/NativeWindows.h"
#include "shell/WholeWindow.h"

#include <cstdio>
#include <cstdlib>

ContentComponentConstrainer::ContentComponentConstrainer (juce::ResizableWindow& w, double smallestRate) : window (w)
{
    setMinimumSize ((int)(ConstVar::designWidth * smallestRate),
                    (int)(ConstVar::designHeight * smallestRate) +
                        (int)(ConstVar::designTitleBarHeight * smallestRate));
    setFixedAspectRatio (ConstVar::designWidth / (double)(ConstVar::designHeight + ConstVar::designTitleBarHeight));
    setMinimumOnscreenAmounts (0xffffff, 0xffffff, 0xffffff, 0xffffff);
}

void ContentComponentConstrainer::resizeEnd()
{
    writeAppSetting (AppConstants::Rate, juce::String (ConstVar::getInstance()->rate));
}

void ContentComponentConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                               const juce::Rectangle<int>& limits, bool isStretchingTop,
                                               bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // The title bar is inside: it follows the scale the drag gives.
    const auto frame = window.getBorderThickness();
    auto content = frame.subtractedFrom (bounds);
    ComponentBoundsConstrainer::checkBounds (content, frame.subtractedFrom (previousBounds),
                                             frame.subtractedFrom (limits), isStretchingTop, isStretchingLeft,
                                             isStretchingBottom, isStretchingRight);
    bounds = frame.addedTo (content);
}

kr60Application::~kr60Application() { mainWindow = nullptr; }

int kr60Application::runMain (int argc, char* argv[])
{
    if (!NativeWindows::displayOpens())
    {
        std::fputs ("Lumora Deck: no graphical display could be opened (is DISPLAY set?).\n", stderr);
        return 1;
    }
    const int result = juce::JUCEApplicationBase::main (argc, (const char**)argv);
    // JUCE has shut down. A thread let go in a disk call that has not
    // returned (a stuck disk) still holds what it was writing: the static
    // objects are not torn down under it, where JUCE's leak checks would
    // count its objects, and the system ends it with the process.
    if (OffThreadWork::threadsLetGo() > 0)
    {
        std::fflush (nullptr);
        std::_Exit (result);
    }
    return result;
}

juce::String kr60Application::windowTitle (const juce::String& name, const juce::String& version)
{
    return name + "  V" + version;
}

void kr60Application::initialise (const juce::String&)
{
    AlsaErrorLog::install();
    fetchedEvents = std::make_unique<NativeWindows::FetchedEvents>();
    NativeWindows::makeManagersAtoms();
    NativeWindows::takeModifiersFromEachKey();
    mainWindow = std::make_unique<MainWindow> (windowTitle (getApplicationName(), getApplicationVersion()),
                                               [this] { return createMainComponent(); });
}

void kr60Application::shutdown()
{
    // JUCE also calls this when initialise never ran (another instance was
    // already running): there is no window to clean up then.
    if (mainWindow != nullptr)
    {
        if (auto* content = mainWindow->getMainComponent())
            content->deviceDisconnected();
    }
    startTimer (50);
}

void kr60Application::timerCallback()
{
    stopTimer();
    mainWindow = nullptr;
}

kr60Application::MainWindow::MainWindow (const juce::String& title, std::function<MainComponent*()> makeContent)
    : PassedOn (title,
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                DocumentWindow::minimiseButton | DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarTextCentred (true);
    mainComponent = makeContent != nullptr ? makeContent() : new MainComponent();
    // The saved scale, at most what the work area holds with the title bar
    // and the frame: on a screen smaller than the design, a scale below 1,
    // so that the window starts inside the work area, its title bar in view.
    const auto area = NativeWindows::workArea();
    const auto border = getBorderThickness();
    const double fits = area.isEmpty() ? std::numeric_limits<double>::max()
                                       : largestRateFor (area.getWidth() - border.getLeftAndRight(),
                                                         area.getHeight() - border.getTopAndBottom());
    const auto start = startSizeFromSettings (fits);
    // The title bar at that scale before the content, so that the window
    // fits the content exactly.
    setTitleBarHeight ((int)(ConstVar::designTitleBarHeight * ConstVar::getInstance()->rate));
    mainComponent->setSize (start.width, start.height);
    setContentOwned (mainComponent, true);
    const auto middle = area.withSizeKeepingCentre (getWidth(), getHeight());
    setTopLeftPosition (juce::jmax (area.getX(), middle.getX()), juce::jmax (area.getY(), middle.getY()));
    setVisible (true);

    // No smaller than the design with its title bar, or than the largest
    // window the work area holds, as its constrainer allows; a smaller size
    // the window manager keeps scales the interface down to it.
    const double smallest = juce::jmin (1.0, fits);
    constrainer = std::make_unique<ContentComponentConstrainer> (*this, smallest);
    setConstrainer (constrainer.get());
    setResizable (true, true);
    const auto frame = getBorderThickness();
    sizes = {(int)(ConstVar::designWidth * smallest) + frame.getLeftAndRight(),
             (int)(ConstVar::designHeight * smallest) + (int)(ConstVar::designTitleBarHeight * smallest) +
                 frame.getTopAndBottom()};
    WholeWindow::keep (*this, sizes,
                       [this] (WholeWindow::State)
                       {
                           if (holdScaleAtPassingSizes())
                               mainComponent->resized();
                       });

    mainComponent->setTitleBarUpdate ([this] { updateTitleBar(); });
}

kr60Application::MainWindow::~MainWindow()
{
    if (mainComponent != nullptr)
        mainComponent->setTitleBarUpdate (nullptr);
    mainComponent = nullptr;
    clearContentComponent();
    setConstrainer (nullptr);
    constrainer = nullptr;
}

bool kr60Application::MainWindow::holdScaleAtPassingSizes()
{
    if (mainComponent == nullptr)
        return false;
    return mainComponent->holdScale (!sizes.allows (getWidth(), getHeight()) &&
                                     WholeWindow::stateOf (*this) != WholeWindow::State::kept);
}

void kr60Application::MainWindow::resized()
{
    // Told before the content is laid out at the new size.
    holdScaleAtPassingSizes();
    DocumentWindow::resized();
}

void kr60Application::MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

void kr60Application::MainWindow::updateTitleBar()
{
    const double wanted = ConstVar::designTitleBarHeight * ConstVar::getInstance()->rate;
    const int current = isUsingNativeTitleBar() ? 0 : getTitleBarHeight();
    const double difference = wanted - current;
    if (difference >= -2.0 && difference <= 2.0)
        return;
    // The window keeps the size the server gave it and the content takes the
    // title bar's change: the interface is fitted whole in it again, at a
    // scale whose title bar is within the 2 pixels ignored here. A size
    // asked from this layout would reach the server after one another client
    // or the manager may have given the window since, and undo it.
    setTitleBarHeight ((int)wanted);
}
