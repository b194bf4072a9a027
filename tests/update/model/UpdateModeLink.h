#pragma once

#include "device/engine/Request.h"
#include "device/protocol/CommandCodes.h"
#include "simunit/DeviceLinkRig.h"

#include <gtest/gtest.h>

namespace firmwaretest
{
// The simulated unit plugged in and asked whether it is ready in its update
// mode, as the update button does; the link's send gate is open after it.
inline void connectInUpdateMode (simunit::DeviceLinkRig& link)
{
    link.unit.plugIn();
    for (int i = 0; i < 40 && link.engine.deviceMode() != 0; ++i)
        link.ticks (1);
    link.engine.send (Request::raw (CMD_QUERY_READY));
    for (int i = 0; i < 40 && !link.manager.isCanSendUserMsg(); ++i)
        link.ticks (1);
    ASSERT_TRUE (link.manager.isCanSendUserMsg());
}
} // namespace firmwaretest
