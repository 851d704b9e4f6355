/*
 * Owns the presets of a set through unique pointers in one ordered vector and answers lookups by
 * scanning it from the front, so the order decides which of several matches is found. The scans
 * that read a preset skip null entries. Pointers handed out stay owned by the set: they survive an
 * append, which moves only the owners, but not the removal of their preset, a clear or an
 * assignment to the set. Copies are deep, and sub-presets reach a target preset through
 * MergeParams, where priority and set order settle conflicts.
 */
#include "OxilAudioPresetSet.h"

#include <algorithm>

#include "ClipboardFormats.h"

namespace {

// Names made from a source's base name hold at most this many characters; a longer one is cut.
constexpr size_t kMaxBaseName = 259;

// The part after the last '\', without its extension: C:\x\Movie.ini gives Movie, while a name
// that starts with its only dot (.ini) stays whole. Only '\' separates folders.
std::string SourceBaseName(const std::string& source)
{
    const size_t slash = source.rfind('\\');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t end = source.size();
    const size_t dot = source.rfind('.');
    // A dot before the name belongs to a folder: in C:\a.b\Movie the last dot is at 4 and the name
    // starts at 7, so nothing is cut.
    if (dot != std::string::npos && dot > start)
        end = dot;
    return source.substr(start, std::min(end - start, kMaxBaseName));
}

bool OfModes(const COxilAudioPreset& preset, int outputMode, int soundMode)
{
    return preset.outputMode == outputMode && preset.soundMode == soundMode;
}

} // namespace

COxilAudioPresetSet::COxilAudioPresetSet()
{
    RegisterPresetClipboardFormats();
}

// Delegating first registers the clipboard formats and gives the members their initial values
// before the assignment fills them.
COxilAudioPresetSet::COxilAudioPresetSet(const COxilAudioPresetSet& other) : COxilAudioPresetSet()
{
    *this = other;
}

COxilAudioPresetSet& COxilAudioPresetSet::operator=(const COxilAudioPresetSet& other)
{
    // Without this test a self-assignment would clear the very presets it is about to copy.
    if (this == &other)
        return *this;
    CopySetData(other);
    presets.clear();
    AppendCopiesOf(other);
    return *this;
}

COxilAudioPresetSet::~COxilAudioPresetSet()
{
    Clear();
}

// A member added to the set data must be copied here and reset in Clear, or an assigned set keeps
// its old value.
void COxilAudioPresetSet::CopySetData(const COxilAudioPresetSet& other)
{
    name = other.name;
    productType = other.productType;
    headerByte = other.headerByte;
    versionMajor = other.versionMajor;
    versionMinor = other.versionMinor;
    versionThird = other.versionThird;
    headerWord = other.headerWord;
    outputModeNames = other.outputModeNames;
    outputModeIds = other.outputModeIds;
    lastError = other.lastError;
}

// Null for an index out of range and for an empty entry alike. The set is const here, but the
// preset returned can be changed.
COxilAudioPreset* COxilAudioPresetSet::GetPreset(int index) const
{
    if (index < 0 || index >= GetPresetCount())
        return nullptr;
    return presets[index].get();
}

// Compares addresses, not contents, so an equal copy that is not in the set gives -1.
int COxilAudioPresetSet::IndexOf(const COxilAudioPreset* preset) const
{
    for (int i = 0; i < GetPresetCount(); ++i)
        if (presets[i].get() == preset)
            return i;
    return -1;
}

COxilAudioPreset* COxilAudioPresetSet::FindPreset(int outputMode, int soundMode, uint32_t typeMask) const
{
    for (const auto& preset : presets)
        if (preset && OfModes(*preset, outputMode, soundMode) && preset->typeMask == typeMask)
            return preset.get();
    return nullptr;
}

COxilAudioPreset* COxilAudioPresetSet::FindOrCreatePreset(int outputMode, int soundMode, const char* source)
{
    for (const auto& preset : presets)
        if (preset && OfModes(*preset, outputMode, soundMode))
            return preset.get();
    return AppendNewPreset(outputMode, soundMode, source);
}

COxilAudioPreset* COxilAudioPresetSet::AppendNewPreset(int outputMode, int soundMode, const char* source)
{
    auto created = std::make_unique<COxilAudioPreset>();
    created->outputMode = outputMode;
    created->soundMode = soundMode;
    if (source) {
        // The type mask keeps its default of 0, which makes this a base preset; a null source
        // leaves the name and source empty.
        created->source = source;
        created->name = SourceBaseName(created->source);
    }
    presets.push_back(std::move(created));
    return presets.back().get();
}

COxilAudioPreset* COxilAudioPresetSet::FindOrCreatePresetByName(const std::string& presetName)
{
    for (const auto& preset : presets)
        if (preset && preset->name == presetName)
            return preset.get();
    auto created = std::make_unique<COxilAudioPreset>();
    // The modes stay at -1, so lookups by modes of 0 or more miss this preset until the caller
    // sets them.
    created->name = presetName;
    presets.push_back(std::move(created));
    return presets.back().get();
}

void COxilAudioPresetSet::CollectPresets(int outputMode, int soundMode, uint32_t typeMask, COxilAudioPreset** found,
                                         int& count) const
{
    count = 0;
    // One shared bit is enough: a filter of 6 collects masks 2, 3 and 4 but not 1. Base presets
    // have mask 0 and are never collected.
    for (const auto& preset : presets)
        if (preset && OfModes(*preset, outputMode, soundMode) && (preset->typeMask & typeMask) != 0)
            found[count++] = preset.get();
}

uint32_t COxilAudioPresetSet::GetDefaultSubPresetMask(int outputMode, int soundMode) const
{
    uint32_t mask = 0;
    for (const auto& preset : presets)
        if (preset && OfModes(*preset, outputMode, soundMode) && preset->IsDefault())
            mask |= preset->typeMask;
    return mask;
}

void COxilAudioPresetSet::ApplyMatchingSubPresets(int outputMode, int soundMode, uint32_t typeMask,
                                                  COxilAudioPreset& target) const
{
    for (const auto& preset : presets) {
        if (!preset || !OfModes(*preset, outputMode, soundMode))
            continue;
        // Every bit of the sub-preset must be asked for: with typeMask 5, masks 1, 4 and 5 are
        // merged but 3 is not. Merging leaves the target's priority as it is, so among sub-presets
        // that outrank the target the last one in set order gives a shared identifier its value.
        const uint32_t mask = preset->typeMask;
        // Base presets (mask 0) are never applied.
        if (mask != 0 && (mask & typeMask) == mask)
            target.MergeParams(*preset);
    }
}

void COxilAudioPresetSet::GetSoundModesByOutput(std::map<int, std::set<int>>& soundModes) const
{
    for (const auto& preset : presets)
        if (preset)
            soundModes[preset->outputMode].insert(preset->soundMode);
}

bool COxilAudioPresetSet::AllPresetsEmpty() const
{
    for (const auto& preset : presets)
        if (preset && !preset->IsEmpty())
            return false;
    return true;
}

int COxilAudioPresetSet::AddPresetCopy(const COxilAudioPreset& preset)
{
    presets.push_back(std::make_unique<COxilAudioPreset>(preset));
    return GetPresetCount() - 1;
}

void COxilAudioPresetSet::AppendCopiesOf(const COxilAudioPresetSet& other)
{
    // By index over the count taken first: the other set may be this one.
    const int count = other.GetPresetCount();
    // Null entries are left out, so a copy can have a lower index than its original.
    for (int i = 0; i < count; ++i)
        if (const COxilAudioPreset* preset = other.GetPreset(i))
            AddPresetCopy(*preset);
}

bool COxilAudioPresetSet::RemovePresetAt(int index)
{
    if (index < 0 || index >= GetPresetCount())
        return false;
    // Destroys the preset, so pointers to it dangle, and lowers the index of each later one.
    presets.erase(presets.begin() + index);
    return true;
}

// Wipes lastError as well, so a message must be set after this call to survive it.
void COxilAudioPresetSet::Clear()
{
    presets.clear();
    productType = 0;
    headerByte = 0;
    versionMajor = versionMinor = versionThird = 0;
    headerWord = 0;
    outputModeNames.clear();
    outputModeIds.clear();
    lastError.clear();
    name.clear();
}

void COxilAudioPresetSet::SetVersion(uint8_t major, uint8_t minor, uint8_t third)
{
    versionMajor = major;
    versionMinor = minor;
    versionThird = third;
}

void COxilAudioPresetSet::GetVersion(uint8_t& major, uint8_t& minor, uint8_t& third) const
{
    major = versionMajor;
    minor = versionMinor;
    third = versionThird;
}

bool COxilAudioPresetSet::operator==(const COxilAudioPresetSet& other) const
{
    auto mine = presets.begin();
    auto theirs = other.presets.begin();
    bool equal = true;
    // Each round steps over null entries on both sides before comparing a pair, so A, null, B
    // equals A, B, C. As the shorter list decides the length, equality is not transitive: two
    // different sets both equal an empty one.
    while (equal) {
        while (mine != presets.end() && !*mine)
            ++mine;
        while (theirs != other.presets.end() && !*theirs)
            ++theirs;
        if (mine == presets.end() || theirs == other.presets.end())
            break;
        equal = **mine++ == **theirs++;
    }
    return equal;
}
