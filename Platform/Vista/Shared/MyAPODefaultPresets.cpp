// The default preset set: the effect's factory presets of every output and sound mode, loaded from
// the "DefaultPreset..." images of the default-presets key when first needed, the fall-back of every
// mode preset, the source of names, counts and default values, and the registration of new images.
#include "MyAPO.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "WholeFile.h"

namespace {

constexpr char kDefaultPresetPrefix[] = "DefaultPreset";
constexpr size_t kDefaultPresetPrefixLength = sizeof(kDefaultPresetPrefix) - 1;
// Value names hold at most 259 characters.
constexpr size_t kLongestValueName = kKeyPathCapacity - 1;

// At most size - 1 characters and a terminator; false when not even the terminator fits.
template <class Char>
bool CopyCut(const std::basic_string<Char>& text, Char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0)
        return false;
    const size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = Char();
    return true;
}

// The name from the thread's ANSI code page.
std::wstring WideName(const std::string& name)
{
    if (name.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_THREAD_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), length);
    return wide;
}

}  // namespace

bool ReadFileToBuffer(const char* path, std::vector<uint8_t>& bytes)
{
    return ReadWholeFile(path, bytes);
}

void CMyAPO::LoadDefaultPresets()
{
    if (!m_defaultPresets.AllPresetsEmpty())
        return;
    COxilAudioRegistryPreset key;
    if (m_defaultPresetsKeyPath.empty() || !key.Open(m_defaultPresetsKeyPath.c_str(), false))
        return;
    m_defaultPresets.Clear();
    // A value without data ends the list, as the end of the values does.
    for (uint32_t index = 0;; ++index) {
        char name[kLongestValueName + 1];
        uint32_t nameLength = sizeof(name);
        uint32_t size = 0;
        if (!key.EnumValue(index, name, &nameLength, &size))
            break;
        if (std::strncmp(name, kDefaultPresetPrefix, kDefaultPresetPrefixLength) != 0)
            continue;
        std::vector<uint8_t> image(size);
        uint32_t read = size;
        if (!key.GetBinary(name, image.data(), &read))
            continue;
        // Both readers append: the set holds the presets of every image, in the order listed.
        if (!m_defaultPresets.ReadLegacyBinary(image.data(), read, nullptr, false))
            m_defaultPresets.ReadBinary(image.data(), read, false);
    }
    // The cached mode presets pointed at presets of the set just replaced.
    RelinkModePresets();
}

const COxilAudioPreset* CMyAPO::FindDefaultPreset(int outputMode, int soundMode, uint32_t mask)
{
    LoadDefaultPresets();
    return m_defaultPresets.FindPreset(outputMode, soundMode, mask);
}

bool CMyAPO::Preset_GetDefaultParameter(uint32_t id, double* value, int outputMode, int soundMode)
{
    ResolveModes(outputMode, soundMode);
    const COxilAudioPreset* basePreset = FindDefaultPreset(outputMode, soundMode, 0);
    return basePreset != nullptr && value != nullptr && basePreset->GetParamValue(id, *value);
}

bool CMyAPO::Preset_GetDefaultType(int outputMode, int soundMode, uint32_t* mask)
{
    ResolveModes(outputMode, soundMode);
    if (m_defaultPresets.GetPresetCount() == 0 || mask == nullptr)
        return false;
    const uint32_t switchedOn = m_defaultPresets.GetDefaultSubPresetMask(outputMode, soundMode);
    if (switchedOn == 0)
        return false;
    *mask = switchedOn;
    return true;
}

bool CMyAPO::Preset_GetName(void*, char* buffer, int32_t size, int outputMode, int soundMode, uint32_t mask)
{
    ResolveModes(outputMode, soundMode);
    const COxilAudioPreset* preset = FindDefaultPreset(outputMode, soundMode, mask);
    return preset != nullptr && CopyCut(preset->name, buffer, size);
}

bool CMyAPO::Preset_GetNameW(wchar_t* buffer, int32_t size, int outputMode, int soundMode, uint32_t mask)
{
    ResolveModes(outputMode, soundMode);
    const COxilAudioPreset* preset = FindDefaultPreset(outputMode, soundMode, mask);
    return preset != nullptr && CopyCut(WideName(preset->name), buffer, size);
}

bool CMyAPO::Preset_GetOutputName(char* buffer, int32_t size, int outputMode)
{
    if (buffer == nullptr)
        return false;
    if (outputMode < 0)
        outputMode = m_activeOutputMode;
    const std::vector<uint8_t>& ids = m_defaultPresets.outputModeIds;
    const auto found = std::find(ids.begin(), ids.end(), static_cast<uint8_t>(outputMode));
    // The name list is indexed by the mode's number, not by its place in the list of numbers.
    if (found == ids.end() || *found >= m_defaultPresets.outputModeNames.size())
        return false;
    return CopyCut(m_defaultPresets.outputModeNames[*found], buffer, size);
}

bool CMyAPO::Preset_GetCount(int* outputCount, int* soundCount)
{
    LoadDefaultPresets();
    int largestOutput = 0;
    int largestSound = 0;
    for (const auto& preset : m_defaultPresets.presets) {
        if (preset == nullptr)
            continue;
        largestOutput = std::max(largestOutput, preset->outputMode);
        largestSound = std::max(largestSound, preset->soundMode);
    }
    if (outputCount != nullptr)
        *outputCount = largestOutput + 1;
    if (soundCount != nullptr)
        *soundCount = largestSound + 1;
    return true;
}

bool CMyAPO::Preset_RegisterMem(const void* image, uint32_t size, const char* name)
{
    if (image == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(image);
    COxilAudioPresetSet parsed;
    if (!parsed.ReadLegacyBinary(bytes, size, nullptr, true) && !parsed.ReadBinary(bytes, size, true))
        return false;
    const std::string valueName = std::string(kDefaultPresetPrefix) + (name != nullptr ? name : "");
    if (valueName.size() > kLongestValueName)
        return false;

    // A key that cannot be created is not reported: the mode keys are set up all the same.
    COxilAudioRegistryPreset key;
    if (!m_defaultPresetsKeyPath.empty() && key.Open(m_defaultPresetsKeyPath.c_str(), true))
        key.SetBinary(valueName.c_str(), image, size);
    key.Close();

    ReadActiveModes();
    for (const auto& preset : parsed.presets) {
        if (preset == nullptr || preset->outputMode < 0 || preset->soundMode < 0)
            continue;
        const int outputMode = preset->outputMode;
        const int soundMode = preset->soundMode;
        COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, true);
        if (preset->IsDefault() && preset->typeMask == 0)
            AdoptDefaultSoundMode(outputMode, soundMode);
        const uint32_t mask = parsed.GetDefaultSubPresetMask(outputMode, soundMode);
        if (mask != 0 && modePreset != nullptr)
            modePreset->SetDword("Type", mask);
    }

    ClearPresetCache();
    m_defaultPresets.Clear();
    LoadDefaultPresets();
    // Every pair of the reloaded set, from this image or another, goes back to its defaults. Pairs
    // with a negative mode name no mode key; reverting them would empty the active pair's.
    std::set<std::pair<int, int>> pairs;
    for (const auto& preset : m_defaultPresets.presets) {
        if (preset != nullptr && preset->outputMode >= 0 && preset->soundMode >= 0)
            pairs.emplace(preset->outputMode, preset->soundMode);
    }
    for (const auto& [outputMode, soundMode] : pairs)
        Preset_RevertToDefault(outputMode, soundMode);
    return true;
}

bool CMyAPO::Preset_RegisterFile(const char* path, const char* name)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileToBuffer(path, bytes))
        return false;
    const auto size = static_cast<uint32_t>(bytes.size());
    // One zero byte follows the image in memory; it is not counted.
    bytes.push_back(0);
    return Preset_RegisterMem(bytes.data(), size, name);
}
