#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/ZDGlobalManager.h"
#include "effects/model/DataManager.h"
#include "shell/DialogService.h"
#include "shell/LinkLauncher.h"
#include "shell/TextClipboard.h"

// What the settings window's pages work on: the engine they send through
// and hear the unit's reports from (its clock runs their posted updates),
// the global settings' store, the interface language the program started
// in, the launcher of web pages and documents, the clipboard and the
// dialogs. Its owner outlives the window.
struct SettingServices
{
    MIDIMSGProcess& engine;
    ZDGlobalManager& globals;
    DataManager& language;
    LinkLauncher& links;
    TextClipboard& clipboard;
    DialogService& dialogs;
};
