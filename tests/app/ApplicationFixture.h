#pragma once

#include "app/kr60Application.h"
#include "constants/ConstVar.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

namespace apptest
{
// The application object refuses to exist outside a standalone app; the
// UI scale starts and ends at 1.
struct ApplicationFixture : testing::Test
{
    ApplicationFixture() { ConstVar::getInstance()->rate = 1.0f; }
    ~ApplicationFixture() override { ConstVar::getInstance()->rate = 1.0f; }
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
};

// The program as it starts, but asking no update service: tests reach no
// network.
struct OfflineApplication : kr60Application
{
    MainComponent* createMainComponent() override
    {
        MainComponent::Wiring wiring;
        wiring.updateService = UpdateService::none();
        return new MainComponent (wiring);
    }
};
} // namespace apptest
