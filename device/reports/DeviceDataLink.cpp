#include "device/reports/DeviceDataLink.h"

DeviceDataLink* DeviceDataLink::instance = nullptr;

DeviceDataLink::DeviceDataLink (MIDIMSGProcess& engine, DeviceStores s)
    : stores (s), requests (engine, stores.presets), readOut (engine, stores), globalReports (engine, stores, requests),
      patchReports (engine, stores), unitEvents (engine, stores, requests, readOut), irNames (engine, stores.irs),
      bulk (engine)
{
}

DeviceDataLink::~DeviceDataLink()
{
    if (instance == this)
        instance = nullptr;
}

DeviceDataLink* DeviceDataLink::getInstance()
{
    if (instance == nullptr)
        instance = new DeviceDataLink (
            *MIDIMSGProcess::getInstance(),
            {*PresetManager::getInstance(), *ZDGlobalManager::getInstance(), *ZDIRManager::getInstance()});
    return instance;
}
