// Preset sets on the Windows clipboard: the tagged image of a whole set under one of the three
// registered formats, and text taken as registry-export text or any form the multi-format loader
// reads (Windows only).
#pragma once

#include <windows.h>

#include <cstdint>

#include "OxilAudioPresetSet.h"
#include "RegistryExport.h"

// Index 1 "OxilAudioPresetParameters", 2 "OxilAudioPresets", 3 "OxilAudioOutputModes"; any other
// index is itself the clipboard format.
uint32_t PresetClipboardFormatFromIndex(uint32_t index);
bool IsPresetClipboardFormatAvailable(uint32_t index);
// The first available of the three registered formats, in the order above, then CF_UNICODETEXT;
// 0 when none is.
uint32_t GetAvailablePresetClipboardFormat();

// Puts the set's tagged image on the emptied clipboard under the index's format. False for index
// 0, a set the image cannot hold or a clipboard that cannot be opened; true otherwise, also when
// no memory could be had for the image (the clipboard is then left empty).
bool CopyPresetSetToClipboard(const COxilAudioPresetSet& set, HWND owner, uint32_t index);
// Reads the available format's data as a tagged image into the cleared set.
bool PastePresetSetFromClipboard(COxilAudioPresetSet& set, HWND owner);
// Appends the sets that ParsePresetSets makes of the available format's data.
bool PastePresetSetsFromClipboard(HWND owner, PresetSetList& sets);
