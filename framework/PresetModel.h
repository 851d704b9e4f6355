// Presets as the algorithm base names them in its hooks.
#pragma once

#include <cstdint>
#include <string>

#include "voFM.h"

class CPresetInfo;
class CPresetsManager;

struct VCDynamicFactoryPreset
{
    voFM::VCStPath path;
    int32_t kind = 0;
    std::string name;
    std::string group;
    int32_t index = 0;
    int32_t flags = 0;
};
