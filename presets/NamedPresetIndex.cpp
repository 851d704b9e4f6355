#include "NamedPresetIndex.h"

#include <memory>

void CNamedPresetIndex::SetParamValue(const std::string& presetName, uint32_t id, double value)
{
    const auto [named, newName] = m_byName.try_emplace(presetName);
    Entry& entry = named->second;
    if (newName) {
        // A name the index lacks is in no preset of the set: the preset is made without looking.
        auto created = std::make_unique<COxilAudioPreset>();
        created->name = presetName;
        entry.preset = created.get();
        m_set.presets.push_back(std::move(created));
    }
    COxilAudioPreset& preset = *entry.preset;
    const auto [position, newId] = entry.positions.try_emplace(id, preset.paramIds.size());
    if (!newId) {
        preset.paramValues[position->second] = value;
        return;
    }
    preset.paramIds.push_back(id);
    preset.paramValues.push_back(value);
}
