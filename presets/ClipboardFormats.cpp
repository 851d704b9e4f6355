// The one Windows call of the preset model.
#include "ClipboardFormats.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::atomic<uint32_t> g_presetsClipboardFormat{0};
std::atomic<uint32_t> g_presetParametersClipboardFormat{0};
std::atomic<uint32_t> g_outputModesClipboardFormat{0};

namespace {

uint32_t RegisterFormat(const char* formatName)
{
#ifdef _WIN32
    return RegisterClipboardFormatA(formatName);
#else
    (void)formatName;  // no clipboard here: nothing is registered
    return 0;
#endif
}

} // namespace

void RegisterPresetClipboardFormats()
{
    g_presetsClipboardFormat = RegisterFormat("OxilAudioPresets");
    g_presetParametersClipboardFormat = RegisterFormat("OxilAudioPresetParameters");
    g_outputModesClipboardFormat = RegisterFormat("OxilAudioOutputModes");
}
