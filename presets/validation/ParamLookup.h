// The first value of each parameter identifier of a preset, looked up in logarithmic time, so that
// checks comparing two presets stay within the size of their lists.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "OxilAudioPreset.h"

class ParamLookup
{
public:
    explicit ParamLookup(const COxilAudioPreset& preset);

    bool Holds(uint32_t id) const;
    // The value at the identifier's first occurrence.
    bool Find(uint32_t id, double& value) const;

private:
    std::vector<std::pair<uint32_t, double>> m_entries;  // ascending, one per identifier
};
