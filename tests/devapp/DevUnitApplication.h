#pragma once

#include "app/kr60Application.h"
#include "constants/ResourceFolder.h"
#include "devapp/DevUnit.h"

namespace devapp
{
// The program on a development unit of its own, made with the window, from
// the build's staged resource tree; beside any other run on the machine.
class DevUnitApplication : public kr60Application
{
public:
    ~DevUnitApplication() override
    {
        // The window's device link runs on the unit: it goes first.
        closeMainWindow();
        unit = nullptr;
    }

    const juce::String getApplicationName() override { return "Lumora Deck"; }
    bool moreThanOneInstanceAllowed() override { return true; }

protected:
    virtual DevUnit::Options unitOptions() = 0;

    MainComponent* createMainComponent() override
    {
        ResourceFolderSeam::overrideRoot (LUMORA_STAGED_RESOURCES);
        unit = std::make_unique<DevUnit> (unitOptions());
        return new MainComponent (unit->wiring());
    }

private:
    std::unique_ptr<DevUnit> unit;
};
} // namespace devapp
