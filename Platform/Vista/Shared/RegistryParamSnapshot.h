// The "Param%u" values of one registry preset read in a single enumeration of its key, for the
// callers that look at hundreds of identifiers at once (putting a preset into force looks at up to
// 690): one registry call per value the key holds instead of one per identifier looked at. Each
// identifier answers as COxilAudioRegistryPreset::GetParam would have answered at the time of the
// read: the key's value, else the default preset's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "OxilAudioRegistryPreset.h"

class CRegistryParamSnapshot
{
public:
    // Reads the preset's key now. The preset must outlive the snapshot.
    explicit CRegistryParamSnapshot(const COxilAudioRegistryPreset& preset);

    bool GetParam(uint32_t id, double& value) const;

private:
    // False when the key could not be listed; every identifier is then read on its own.
    bool Read(HKEY key);

    const COxilAudioRegistryPreset& m_preset;
    bool m_complete = false;
    std::unordered_map<uint32_t, double> m_values;
    // Text values come back converted to the ANSI code page; those few are read on their own.
    std::unordered_set<uint32_t> m_readAlone;
};
