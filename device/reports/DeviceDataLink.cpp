#include "device/reports/DeviceDataLink.h"

DeviceDataLink::DeviceDataLink (MIDIMSGProcess& engine, DeviceStores s, int productId)
    : stores (s), requests (engine, stores.presets), readOut (engine, stores), globalReports (engine, stores, requests),
      patchReports (engine, stores), unitEvents (engine, stores, requests, readOut), irNames (engine, stores.irs),
      bulk (engine, productId)
{
}

DeviceDataLink::~DeviceDataLink() = default;
