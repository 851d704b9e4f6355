// The XML preset reader as the multi-format and registry loaders call it (Windows only: it reads
// through the platform's XML document object).
#pragma once

#include "OxilAudioPresetSet.h"

enum class XmlPresetsRead
{
    Read,              // the reader took the document
    NotRead,           // no document object, or a text that is not well-formed
    PresetIncomplete,  // a "Preset" element lacks a node; the presets before it are kept
};

// COxilAudioPresetSet::ReadXmlPresets, with the COM error that it raises for an incomplete
// "Preset" element (or for memory running out) taken as a failed read: the set keeps the presets
// before that element and "Failed to parse XML file" in lastError.
XmlPresetsRead ReadXmlPresetsGuarded(COxilAudioPresetSet& set, const char* text, const char* source);
