// Preset sets from the narrow text of a registry export: the "DefaultPreset" blobs of the
// presets-default keys, each read by the multi-format loader, and the "Param%u" values of mode
// preset keys, gathered into one set with a preset per key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OxilAudioPresetSet.h"

// Sets made by the parsers; the caller owns them.
using PresetSetList = std::vector<std::unique_ptr<COxilAudioPresetSet>>;

// The origin of the set that holds the "Param%u" values.
inline constexpr char kParameterPresetsOrigin[] = "Parameter - Presets";

// Appends the sets that the text holds; true when it appended at least one.
bool ParseRegistryExportText(const char* text, PresetSetList& sets);
// The data as registry-export text (up to its first NUL byte or its size) and, when that gives no
// set, as one set of the multi-format loader with the source text. Appends what it makes; the
// answer is that of the step that decided.
bool ParsePresetSets(const char* source, const uint8_t* data, size_t size, PresetSetList& sets);
// ParsePresetSets of the whole file, with its path as the source; false when it cannot be read. A
// file that begins with the byte-order mark of UTF-16 or UTF-8 (as registry editors save their
// exports) is taken as its narrow text first, and as its bytes when that gives no set.
bool LoadPresetSetsFromFile(const char* path, PresetSetList& sets);
// "OxilAudio - DefaultPreset1" for the value DefaultPreset1 of the key
// HKEY_LOCAL_MACHINE\SOFTWARE\Vorla Audio\OxilAudio\Presets\Default; empty for a key elsewhere.
std::string MakeRegistryPresetSetName(const std::string& keyText, const std::string& valueName);
// A new set labelled with the label and read by the multi-format loader; null when no reader takes
// the bytes or they give no preset.
std::unique_ptr<COxilAudioPresetSet> ParseDefaultPresetBlob(const std::vector<uint8_t>& bytes, const std::string& label);
// True for the value name "DefaultPreset" exactly, letter case included.
bool IsDefaultPresetValueName(const char* valueName);
