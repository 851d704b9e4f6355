// The presets that an edition of the system effect ships: base presets and sub-presets of every
// output mode and sound mode, with the set's product type, version and output-mode names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OxilAudioPreset.h"

// Texts that the image readers leave in lastError.
inline constexpr char kFileCorruptedError[] = "File is corrupted";
inline constexpr char kNoPresetFoundError[] = "No preset has been found";
// Left by the XML reader, with ": " and the parser's reason when it gives one.
inline constexpr char kXmlParseError[] = "Failed to parse XML file";
inline constexpr char kRegistryReadError[] = "Failed to read from registry";
// Followed by the path.
inline constexpr char kFileOpenError[] = "Failed to open file: ";

class COxilAudioPresetSet
{
public:
    COxilAudioPresetSet();
    // A new set with copies of the other's presets and set data; origin starts empty.
    COxilAudioPresetSet(const COxilAudioPresetSet& other);
    // Copies the set data and the presets; origin stays.
    COxilAudioPresetSet& operator=(const COxilAudioPresetSet& other);
    virtual ~COxilAudioPresetSet();

    int GetPresetCount() const { return static_cast<int>(presets.size()); }
    COxilAudioPreset* GetPreset(int index) const;
    int IndexOf(const COxilAudioPreset* preset) const;

    // First preset of these modes with exactly this mask.
    COxilAudioPreset* FindPreset(int outputMode, int soundMode, uint32_t typeMask) const;
    // First preset of these modes whatever its mask; else a new base preset named after the
    // source's base name, appended.
    COxilAudioPreset* FindOrCreatePreset(int outputMode, int soundMode, const char* source);
    COxilAudioPreset* FindOrCreatePresetByName(const std::string& presetName);
    // Writes, in set order, every preset of these modes whose mask shares a bit with the mask;
    // the array has room for GetPresetCount() pointers.
    void CollectPresets(int outputMode, int soundMode, uint32_t typeMask, COxilAudioPreset** found,
                        int& count) const;
    // The sub-presets of these modes that are switched on by default.
    uint32_t GetDefaultSubPresetMask(int outputMode, int soundMode) const;
    // Merges into the target every sub-preset of these modes whose mask lies inside the mask.
    void ApplyMatchingSubPresets(int outputMode, int soundMode, uint32_t typeMask, COxilAudioPreset& target) const;
    void GetSoundModesByOutput(std::map<int, std::set<int>>& soundModes) const;
    // True when no preset holds a parameter or a chunk.
    bool AllPresetsEmpty() const;

    int AddPresetCopy(const COxilAudioPreset& preset);
    void AppendCopiesOf(const COxilAudioPresetSet& other);
    bool RemovePresetAt(int index);
    // Deletes the presets and empties the set data; origin stays.
    void Clear();

    void SetVersion(uint8_t major, uint8_t minor, uint8_t third);
    void GetVersion(uint8_t& major, uint8_t& minor, uint8_t& third) const;

    // Only the presets count: the lists are compared pair by pair up to the end of the shorter,
    // so an empty set equals every set.
    bool operator==(const COxilAudioPresetSet& other) const;
    bool operator!=(const COxilAudioPresetSet& other) const { return !(*this == other); }

    // The tagged image: the whole set but its origin, error text, each preset's plug-in name and
    // source, and empty chunks. The writer answers false, with the image empty, for a set that the
    // image cannot hold (see TaggedImage.cpp); the reader keeps what it read before a failure.
    int32_t GetBinarySize() const;
    bool WriteBinary(std::vector<uint8_t>& image) const;
    bool ReadBinary(const uint8_t* data, size_t size, bool clearFirst);
    bool SaveBinary(const char* path) const;
    // Registers the tagged image with the system effect as its default preset set, through a
    // control-API client of its own: kind 0 and 2 the render effect, 1 the volume product's render
    // effect, 3 the voice capture effect, any other the render effect. Lives with the platform
    // code; the answer is the effect client's.
    bool SendDefaultToApo(int kind) const;

    // The legacy image: parameters and non-empty chunks by output mode, sound mode and identifier,
    // nothing else. The reader adds them to the first preset of their modes, made from the source
    // text when there is none.
    int32_t GetLegacyBinarySize() const;
    bool WriteLegacyBinary(std::vector<uint8_t>& image) const;
    bool ReadLegacyBinary(const uint8_t* data, size_t size, const char* source, bool clearFirst);
    bool SaveLegacyBinary(const char* path) const;

    // The presets of an XML preset file (a NUL-terminated text): every "Preset" element's values,
    // mapped by position through the render ("OLAD") or capture ("OVAP") list. Reads through the
    // platform's XML document object on a thread with COM initialised, so it exists only in the
    // Windows build. A text that is not well-formed leaves the set as it was; a "Preset" element
    // that lacks its name, type, plug-in name or values raises the COM error exception (E_POINTER)
    // with the presets before it in the set (see ReadXmlPresetsGuarded).
    bool ReadXmlPresets(const char* text, const char* source);

    // Driver setup texts (NUL-terminated). Both clear the set first. Morvane's: every blob of hex
    // bytes after "HKR,EffectSettings,MNVORLA20,1," is a legacy image, its presets named and
    // sourced "MrvInf:<section number>"; false without a blob and at the first that does not read.
    bool ReadMrvInf(const char* text);
    // Volquin's: one value per "HKLM,SOFTWARE\Volquin\OXIL\<name>,<id>,0x<flags>,<8 bytes>"
    // line into the preset of that name; true when a line was taken.
    bool ReadVolquinInf(const char* text);

    // Every "DefaultPreset..." value of the key below HKEY_LOCAL_MACHINE, read in turn by the
    // multi-format loader; the set is cleared at the first value that reads. The answer is that
    // of the last value that could be read (false without any). Lives with the platform code.
    bool LoadFromRegistry(const char* keyPath);
    // The presets-default key of a product by the kind that SendDefaultToApo takes (0 to 3).
    bool LoadDefaultFromRegistry(int kind);

    // One row per base preset (and per sub-preset sharing a bit with the filter, when one is
    // given) and one column per identifier they hold, lines ending "\r\n", then a NUL byte.
    bool ExportCsv(std::vector<uint8_t>& csv, uint32_t subPresetFilter) const;
    bool SaveCsv(const char* path, uint32_t subPresetFilter) const;

    // The first of the legacy image, the XML preset file (Windows build only), Morvane's and
    // Volquin's driver texts and the tagged image that takes the data; the text readers see it up
    // to its first NUL byte. Afterwards every preset's identifiers are sorted and unique.
    bool LoadFromMemory(const uint8_t* data, size_t size, const char* source);
    // LoadFromMemory of the whole file with the path as source; "Failed to open file: <path>"
    // and the set unchanged when it cannot be read.
    bool LoadFromFile(const char* path);

    std::string name;
    uint32_t productType = 0;  // 0 the audio product, 4 the voice product
    uint8_t headerByte = 0;    // carried by the tagged image
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    uint8_t versionThird = 0;
    uint16_t headerWord = 0;   // carried by the tagged image
    // Parallel lists: the name of each output mode and its number.
    std::vector<std::string> outputModeNames;
    std::vector<uint8_t> outputModeIds;
    std::string origin;        // label given by the registry-export import
    std::vector<std::unique_ptr<COxilAudioPreset>> presets;
    std::string lastError;     // message of the last failed read or load

private:
    void CopySetData(const COxilAudioPresetSet& other);
    // The new preset of FindOrCreatePreset, appended without looking for one of its modes.
    COxilAudioPreset* AppendNewPreset(int outputMode, int soundMode, const char* source);
};
