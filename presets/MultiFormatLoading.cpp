// A preset set from data of any of its forms: the readers are tried in a fixed order and the first
// that takes the data decides.
#include <string>
#include <vector>

#include "OxilAudioPresetSet.h"
#include "TextScan.h"
#include "WholeFile.h"

#ifdef _WIN32
#include "XmlPresets.h"
#endif

bool COxilAudioPresetSet::LoadFromMemory(const uint8_t* data, size_t size, const char* source)
{
    if (data == nullptr)
        size = 0;
    bool loaded = ReadLegacyBinary(data, size, source, true);
    if (!loaded) {
        const std::string text = TextUpToNul(data, size);
#ifdef _WIN32
        switch (ReadXmlPresetsGuarded(*this, text.c_str(), source)) {
        case XmlPresetsRead::Read: loaded = true; break;
        // A preset file with an incomplete preset stops the search here: the readers after it
        // would clear the presets read before that preset.
        case XmlPresetsRead::PresetIncomplete: return false;
        case XmlPresetsRead::NotRead: break;
        }
#endif
        loaded = loaded || ReadMrvInf(text.c_str()) || ReadVolquinInf(text.c_str()) || ReadBinary(data, size, true);
    }
    if (!loaded)
        return false;
    for (auto& preset : presets)
        if (preset)
            preset->SortParamsById();
    return true;
}

bool COxilAudioPresetSet::LoadFromFile(const char* path)
{
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) {
        lastError = std::string(kFileOpenError) + (path ? path : "");
        return false;
    }
    const size_t size = data.size();
    data.push_back('\0');
    return LoadFromMemory(data.data(), size, path);
}
