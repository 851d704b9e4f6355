// The preset manager of the system-effect edition: the framework's, without the Save menu's item
// of type 10 ("Save as Default Preset"), since the effect keeps the plug-in's presets.
#pragma once

#include "PresetModel.h"

class CMyPresetsManager : private CPresetsManager
{
public:
    explicit CMyPresetsManager(const CPublicAlg& algorithm);
    ~CMyPresetsManager() override;

    // The base's menu, less its first item of type 10 in the item list and in the menu.
    long SaveMenu_PrepareMenu(CMenuDescription& menu) override;  // 12
};
