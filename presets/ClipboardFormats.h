// The clipboard formats under which preset sets travel. Every preset-set construction registers
// them again; the system hands out the same numbers each time, so the process-wide copies below
// only ever change from 0 to those numbers.
#pragma once

#include <atomic>
#include <cstdint>

// Registered numbers of "OxilAudioPresets", "OxilAudioPresetParameters" and
// "OxilAudioOutputModes"; 0 until the first set is constructed, and always 0 off Windows.
extern std::atomic<uint32_t> g_presetsClipboardFormat;
extern std::atomic<uint32_t> g_presetParametersClipboardFormat;
extern std::atomic<uint32_t> g_outputModesClipboardFormat;

void RegisterPresetClipboardFormats();
