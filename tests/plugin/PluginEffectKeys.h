// The system effect's keys as the plug-in's tests start from them: nothing under the company key
// but the effect's general key, and a default preset set with one named preset, the active one,
// so that the endpoint is one the plug-in processes.
#pragma once

#include "ModePresetSupport.h"

inline bool ResetEffectKeysWithNamedPreset()
{
    ResetEffectKeys();
    COxilAudioPresetSet set;
    set.outputModeIds = {0};
    set.outputModeNames = {"Speakers"};
    AddPreset(set, 0, 0, 0, 1, "Music", {{20, 1.0}});
    return StoreDefaultImage("DefaultPreset", TaggedImage(set));
}

// The effect's default preset set, with the sub-preset type of every preset of it already in its
// mode key, so that opening the system-effect edition writes no type.
inline bool StoreTypedEffectPresets(const COxilAudioPresetSet& set, uint32_t type)
{
    for (int i = 0; i < set.GetPresetCount(); ++i) {
        const COxilAudioPreset* preset = set.GetPreset(i);
        if (!WriteDwordValue(ModeKey(preset->outputMode, preset->soundMode), "Type", type))
            return false;
    }
    return StoreDefaultImage("DefaultPreset", TaggedImage(set));
}
