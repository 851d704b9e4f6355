// Presets found or made by name and given values by identifier, as
// COxilAudioPresetSet::FindOrCreatePresetByName and COxilAudioPreset::SetParamValue do it (the
// first preset of a name, the first entry of an identifier), with an index beside the lists: the
// text readers that fill a set line by line then take time in proportion to their text, however
// many names and identifiers it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "OxilAudioPresetSet.h"

class CNamedPresetIndex
{
public:
    // Over a set without presets, as both readers start: every preset of the set is then made,
    // and every value set, through the index.
    explicit CNamedPresetIndex(COxilAudioPresetSet& set) : m_set(set) {}

    // The value of the identifier in the preset of that name, made and appended when the set has
    // none.
    void SetParamValue(const std::string& presetName, uint32_t id, double value);

private:
    struct Entry {
        COxilAudioPreset* preset;
        std::unordered_map<uint32_t, size_t> positions;  // of each identifier in the preset's list
    };

    COxilAudioPresetSet& m_set;
    std::unordered_map<std::string, Entry> m_byName;
};
