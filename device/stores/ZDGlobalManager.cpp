#include "device/stores/ZDGlobalManager.h"

JUCE_IMPLEMENT_SINGLETON (ZDGlobalManager)

ZDGlobalManager::~ZDGlobalManager()
{
    clearSingletonInstance();
}
