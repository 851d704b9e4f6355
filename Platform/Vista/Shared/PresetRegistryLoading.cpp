// The preset database's road to the registry: preset sets read from the "DefaultPreset" values of
// a presets-default key, each value by the multi-format loader.
#include <string>
#include <vector>

#include "Handles.h"
#include "OxilAudioPresetSet.h"
#include "RegistryUtils.h"

namespace {

constexpr char kDefaultPresetPrefix[] = "DefaultPreset";
constexpr size_t kDefaultPresetPrefixLength = sizeof(kDefaultPresetPrefix) - 1;

// The presets-default key of each product, by the kind that a default set is sent with.
const char* PresetsDefaultKey(int kind)
{
    switch (kind) {
    case 0:
    case 2:
        return "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default";
    case 1:
        return "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default";
    case 3:
        return "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default";
    default:
        return nullptr;
    }
}

// The value's bytes, through an opening of the key of its own: its size first, then the bytes.
bool ReadValueBytes(const char* keyPath, const std::string& name, std::vector<uint8_t>& bytes)
{
    UniqueKey key;
    DWORD size = 0;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, keyPath, key.put()) != ERROR_SUCCESS ||
        RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    bytes.resize(size);
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
        return false;
    bytes.resize(size);
    return true;
}

} // namespace

bool COxilAudioPresetSet::LoadFromRegistry(const char* keyPath)
{
    HKEY key = nullptr;
    if (keyPath == nullptr || RegOpenKeyA(HKEY_LOCAL_MACHINE, keyPath, &key) != ERROR_SUCCESS)
        return false;
    std::vector<std::string> names;
    EnumRegValueNames(names, key);  // closes the key

    bool outcome = false;
    bool cleared = false;
    for (const std::string& name : names) {
        if (name.compare(0, kDefaultPresetPrefixLength, kDefaultPresetPrefix) != 0)
            continue;
        std::vector<uint8_t> bytes;
        if (!ReadValueBytes(keyPath, name, bytes)) {
            if (!outcome)
                lastError = kRegistryReadError;
            continue;
        }
        // Only the value's presets are gathered, also what a failed read kept; the set is cleared
        // once, at the first value that reads.
        COxilAudioPresetSet value;
        outcome = value.LoadFromMemory(bytes.data(), bytes.size(), "");
        if (outcome && !cleared) {
            Clear();
            cleared = true;
        }
        AppendCopiesOf(value);
        if (!outcome)
            lastError = kRegistryReadError;
    }
    return outcome;
}

bool COxilAudioPresetSet::LoadDefaultFromRegistry(int kind)
{
    const char* const keyPath = PresetsDefaultKey(kind);
    return keyPath != nullptr && LoadFromRegistry(keyPath);
}
