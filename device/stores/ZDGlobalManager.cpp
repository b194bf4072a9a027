#include "device/stores/ZDGlobalManager.h"

ZDGlobalManager* ZDGlobalManager::instance = nullptr;

ZDGlobalManager::~ZDGlobalManager()
{
    if (instance == this)
        instance = nullptr;
}

ZDGlobalManager* ZDGlobalManager::getInstance()
{
    if (instance == nullptr)
        instance = new ZDGlobalManager();
    return instance;
}
