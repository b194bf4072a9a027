/*
 * Holds the global record and template names; reset assigns each a fresh default.
 */
#include "device/stores/ZDGlobalManager.h"

ZDGlobalManager::~ZDGlobalManager() = default;

void ZDGlobalManager::reset()
{
    globalRecord = GlobalRecord();
    templateNames = TemplateNameTable();
}
