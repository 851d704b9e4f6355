// The legacy image of a preset set: "MNOL", the length, then a flat run of records, each one
// parameter value or one chunk of one output mode and sound mode.
#include <limits>
#include <unordered_map>

#include "BinaryBuffer.h"
#include "OxilAudioPresetSet.h"
#include "WholeFile.h"

namespace {

constexpr char kLegacyMagic[5] = "MNOL";

// Modes, identifier and kind.
constexpr size_t kRecordHead = 1 + 1 + 2 + 4;
constexpr size_t kParamRecordSize = kRecordHead + 8;
constexpr size_t kChunkRecordHead = kRecordHead + 2;
enum RecordKind : uint32_t { kParamRecord = 0, kChunkRecord = 3 };

int64_t LegacySize(const COxilAudioPresetSet& set)
{
    int64_t size = kImageHeadSize;
    for (const auto& preset : set.presets) {
        if (!preset)
            continue;
        size += kParamRecordSize * preset->paramIds.size();
        for (const PresetChunk& chunk : preset->chunks)
            if (!chunk.empty())
                size += kChunkRecordHead + chunk.size();
    }
    return size;
}

// A block's size travels in 16 bits; a larger block is refused with its set rather than written
// with a size that would misplace every record after it.
bool ImageCanHold(const COxilAudioPresetSet& set)
{
    for (const auto& preset : set.presets)
        if (preset)
            for (const PresetChunk& chunk : preset->chunks)
                if (chunk.size() > std::numeric_limits<uint16_t>::max())
                    return false;
    return true;
}

// Modes in their low 8 bits and identifiers in their low 16, as the image stores them.
bool WriteRecordHead(uint8_t*& cursor, const uint8_t* end, const COxilAudioPreset& preset, uint32_t id,
                     RecordKind kind)
{
    return WriteU8(cursor, end, static_cast<uint8_t>(preset.outputMode)) &&
           WriteU8(cursor, end, static_cast<uint8_t>(preset.soundMode)) &&
           WriteU16(cursor, end, static_cast<uint16_t>(id)) && WriteU32(cursor, end, kind);
}

bool WriteRecords(uint8_t*& cursor, const uint8_t* end, const COxilAudioPreset& preset)
{
    bool ok = true;
    for (size_t i = 0; ok && i < preset.paramIds.size(); ++i)
        ok = WriteRecordHead(cursor, end, preset, preset.paramIds[i], kParamRecord) &&
             WriteF64(cursor, end, preset.paramValues[i]);
    // A chunk record is numbered by the chunk's position, whatever its identifier.
    for (size_t i = 0; ok && i < preset.chunks.size(); ++i)
        if (!preset.chunks[i].empty())
            ok = WriteRecordHead(cursor, end, preset, static_cast<uint32_t>(i), kChunkRecord) &&
                 WriteU16(cursor, end, static_cast<uint16_t>(preset.chunks[i].size())) &&
                 WriteBytes(cursor, end, preset.chunks[i]);
    return ok;
}

} // namespace

int32_t COxilAudioPresetSet::GetLegacyBinarySize() const
{
    return static_cast<int32_t>(LegacySize(*this));
}

bool COxilAudioPresetSet::WriteLegacyBinary(std::vector<uint8_t>& image) const
{
    image.clear();
    const auto records = [&](uint8_t*& cursor, const uint8_t* end) {
        bool ok = true;
        for (auto it = presets.begin(); ok && it != presets.end(); ++it)
            if (*it)
                ok = WriteRecords(cursor, end, **it);
        return ok;
    };
    return ImageCanHold(*this) && WriteImage(image, LegacySize(*this), kLegacyMagic, records);
}

bool COxilAudioPresetSet::ReadLegacyBinary(const uint8_t* data, size_t size, const char* source, bool clearFirst)
{
    if (!data)
        size = 0;
    const uint8_t* cursor = data;
    const uint8_t* const end = data + size;
    // A bad head leaves the set as it was.
    if (!ReadImageHead(cursor, end, kLegacyMagic)) {
        lastError = kFileCorruptedError;
        return false;
    }
    if (clearFirst)
        Clear();
    // The preset of each pair of modes as FindOrCreatePreset finds it (the first of those modes,
    // whatever its mask), looked up once per pair rather than searched for at every record.
    std::unordered_map<uint32_t, COxilAudioPreset*> byModes;
    for (const auto& preset : presets)
        if (preset && preset->outputMode >= 0 && preset->outputMode <= 0xFF && preset->soundMode >= 0 &&
            preset->soundMode <= 0xFF)
            byModes.emplace(static_cast<uint32_t>(preset->outputMode) << 8 | static_cast<uint32_t>(preset->soundMode),
                            preset.get());
    const auto presetOf = [&](uint8_t outputMode, uint8_t soundMode) {
        COxilAudioPreset*& preset = byModes[uint32_t{outputMode} << 8 | soundMode];
        if (!preset)
            preset = AppendNewPreset(outputMode, soundMode, source);
        return preset;
    };
    // The head's length bounds nothing: records are read to the end of the data. A record is
    // stored only once all of it was read.
    while (cursor != end) {
        uint8_t outputMode = 0;
        uint8_t soundMode = 0;
        uint16_t id = 0;
        uint32_t kind = 0;
        bool ok = ReadU8(cursor, end, outputMode) && ReadU8(cursor, end, soundMode) && ReadU16(cursor, end, id) &&
                  ReadU32(cursor, end, kind);
        if (ok && kind == kParamRecord) {
            uint64_t bits = 0;
            ok = ReadU64(cursor, end, bits);
            if (ok) {
                COxilAudioPreset* preset = presetOf(outputMode, soundMode);
                preset->paramIds.push_back(id);
                preset->paramValues.push_back(DoubleFromBits(bits));
            }
        } else if (ok && kind == kChunkRecord) {
            uint16_t blockSize = 0;
            PresetChunk block;
            ok = ReadU16(cursor, end, blockSize) && ReadBytes(cursor, end, blockSize, block);
            if (ok) {
                COxilAudioPreset* preset = presetOf(outputMode, soundMode);
                preset->chunkIds.push_back(id);
                preset->chunks.push_back(std::move(block));
            }
        }
        if (!ok) {
            lastError = kFileCorruptedError;
            return false;
        }
    }
    if (AllPresetsEmpty()) {
        lastError = kNoPresetFoundError;
        return false;
    }
    return true;
}

bool COxilAudioPresetSet::SaveLegacyBinary(const char* path) const
{
    std::vector<uint8_t> image;
    return WriteLegacyBinary(image) && WriteWholeFile(path, image.data(), image.size());
}
