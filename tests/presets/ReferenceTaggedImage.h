// The tagged image's writer and reader as they stood before their fields were written and read
// at a local cursor: every field through the bounded primitives of BinaryBuffer.h, one call and
// one bounds check each. Kept as the reference that the faster ones must agree with byte for byte
// and field for field (TaggedImageEquivalenceTest.cpp).
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BinaryBuffer.h"
#include "OxilAudioPresetSet.h"

namespace reference {


constexpr char kTaggedMagic[5] = "KZPT";

enum BlockTag : uint8_t { kHeaderBlock = 1, kOutputModesBlock = 2, kNameBlock = 3, kPresetsBlock = 4 };
enum ItemKind : uint8_t { kParamItem = 0, kChunkItem = 3 };

// Block length field and tag of every block.
constexpr size_t kBlockHead = 4 + 1;
constexpr size_t kHeaderBody = 20;
// Record fields between its length and its name: modes, mask, item count, priority, a spare
// byte, flags.
constexpr size_t kRecordFields = 12;
constexpr size_t kParamItemSize = 2 + 1 + 2 + 8;
constexpr size_t kChunkItemHead = 2 + 1 + 2;
constexpr size_t kMaxU16 = std::numeric_limits<uint16_t>::max();

// Parameters and non-empty chunks: empty chunks get no item.
inline size_t ItemCount(const COxilAudioPreset& preset)
{
    size_t count = preset.paramIds.size();
    for (const PresetChunk& chunk : preset.chunks)
        count += chunk.empty() ? 0 : 1;
    return count;
}

// The record's bytes after its own length field.
inline size_t RecordBodySize(const COxilAudioPreset& preset)
{
    size_t size = kRecordFields + 1 + preset.name.size() + 1 + preset.extraText.size() +
                  kParamItemSize * preset.paramIds.size();
    for (const PresetChunk& chunk : preset.chunks)
        if (!chunk.empty())
            size += kChunkItemHead + chunk.size();
    return size;
}

inline int64_t TaggedSize(const COxilAudioPresetSet& set)
{
    int64_t size = kImageHeadSize + (kBlockHead + kHeaderBody) + (kBlockHead + 1);
    for (const std::string& modeName : set.outputModeNames)
        size += modeName.size() + 2;
    size += set.name.size() + (kBlockHead + 1) + (kBlockHead + 2);
    for (const auto& preset : set.presets)
        if (preset)
            size += 2 + RecordBodySize(*preset);
    return size;
}

// Sets beyond what the counts and 16-bit lengths of the image can say are refused whole rather
// than written in part. A record of at most 65535 bytes also bounds its item count and its chunk
// sizes, every item holding at least six bytes. Texts of more than 255 bytes fail at their length
// byte.
inline bool ImageCanHold(const COxilAudioPresetSet& set)
{
    if (set.outputModeNames.size() != set.outputModeIds.size() || set.outputModeNames.size() > 255)
        return false;
    size_t presetCount = 0;
    for (const auto& preset : set.presets) {
        if (!preset)
            continue;
        ++presetCount;
        if (RecordBodySize(*preset) > kMaxU16)
            return false;
    }
    return presetCount <= kMaxU16;
}

// Writes a length field of type Length, then what write() puts after it, and fills the field in
// with the number of bytes that followed it.
template <typename Length, typename Write>
inline bool WriteCounted(uint8_t*& cursor, const uint8_t* end, bool (*writeLength)(uint8_t*&, const uint8_t*, Length),
                  Write write)
{
    uint8_t* lengthField = cursor;
    if (!writeLength(cursor, end, 0))
        return false;
    const uint8_t* counted = cursor;
    if (!write(cursor))
        return false;
    return writeLength(lengthField, end, static_cast<Length>(cursor - counted));
}

template <typename Write>
inline bool WriteBlock(uint8_t*& cursor, const uint8_t* end, BlockTag tag, Write writeBody)
{
    return WriteCounted<uint32_t>(cursor, end, WriteU32,
                                  [&](uint8_t*& at) { return WriteU8(at, end, tag) && writeBody(at); });
}

inline bool WritePresetRecord(uint8_t*& cursor, const uint8_t* end, const COxilAudioPreset& preset)
{
    return WriteCounted<uint16_t>(cursor, end, WriteU16, [&](uint8_t*& at) {
        bool ok = WriteU8(at, end, static_cast<uint8_t>(preset.outputMode)) &&
                  WriteU8(at, end, static_cast<uint8_t>(preset.soundMode)) && WriteU32(at, end, preset.typeMask) &&
                  WriteU16(at, end, static_cast<uint16_t>(ItemCount(preset))) && WriteU8(at, end, preset.priority) &&
                  WriteU8(at, end, 0) && WriteU16(at, end, preset.flags) && WriteShortString(at, end, preset.name) &&
                  WriteShortString(at, end, preset.extraText);
        for (size_t i = 0; ok && i < preset.paramIds.size(); ++i)
            ok = WriteU16(at, end, static_cast<uint16_t>(preset.paramIds[i])) && WriteU8(at, end, kParamItem) &&
                 WriteU16(at, end, 8) && WriteF64(at, end, preset.paramValues[i]);
        // A chunk item is numbered by the chunk's position, whatever its identifier.
        for (size_t i = 0; ok && i < preset.chunks.size(); ++i)
            if (!preset.chunks[i].empty())
                ok = WriteU16(at, end, static_cast<uint16_t>(i)) && WriteU8(at, end, kChunkItem) &&
                     WriteU16(at, end, static_cast<uint16_t>(preset.chunks[i].size())) &&
                     WriteBytes(at, end, preset.chunks[i]);
        return ok;
    });
}

inline bool WriteBlocks(uint8_t*& cursor, const uint8_t* end, const COxilAudioPresetSet& set)
{
    const auto header = [&](uint8_t*& at) {
        return WriteU32(at, end, set.productType) && WriteU8(at, end, set.headerByte) &&
               WriteU8(at, end, set.versionMajor) && WriteU8(at, end, set.versionMinor) &&
               WriteU8(at, end, set.versionThird) && WriteU32(at, end, set.headerWord) && WriteU32(at, end, 0) &&
               WriteU32(at, end, 0);
    };
    const auto outputModes = [&](uint8_t*& at) {
        bool ok = WriteU8(at, end, static_cast<uint8_t>(set.outputModeNames.size()));
        for (size_t i = 0; ok && i < set.outputModeNames.size(); ++i)
            ok = WriteU8(at, end, set.outputModeIds[i]) && WriteShortString(at, end, set.outputModeNames[i]);
        return ok;
    };
    const auto name = [&](uint8_t*& at) { return WriteShortString(at, end, set.name); };
    const auto presets = [&](uint8_t*& at) {
        uint16_t count = 0;
        for (const auto& preset : set.presets)
            count += preset ? 1 : 0;
        bool ok = WriteU16(at, end, count);
        for (auto it = set.presets.begin(); ok && it != set.presets.end(); ++it)
            if (*it)
                ok = WritePresetRecord(at, end, **it);
        return ok;
    };
    return WriteBlock(cursor, end, kHeaderBlock, header) && WriteBlock(cursor, end, kOutputModesBlock, outputModes) &&
           WriteBlock(cursor, end, kNameBlock, name) && WriteBlock(cursor, end, kPresetsBlock, presets);
}

// Reads the fields of the known blocks into the set, each against the end of the data. False at
// the first field that does not fit; what was read before stays.
class TaggedReader
{
public:
    TaggedReader(const uint8_t*& cursor, const uint8_t* end, COxilAudioPresetSet& set)
        : m_cursor(cursor), m_end(end), m_set(set)
    {
    }

    bool ReadHeader()
    {
        uint32_t word = 0;
        uint32_t ignored = 0;
        const bool ok = ReadU32(m_cursor, m_end, m_set.productType) && ReadU8(m_cursor, m_end, m_set.headerByte) &&
                        ReadU8(m_cursor, m_end, m_set.versionMajor) && ReadU8(m_cursor, m_end, m_set.versionMinor) &&
                        ReadU8(m_cursor, m_end, m_set.versionThird) && ReadU32(m_cursor, m_end, word);
        if (!ok)
            return false;
        m_set.headerWord = static_cast<uint16_t>(word);
        return ReadU32(m_cursor, m_end, ignored) && ReadU32(m_cursor, m_end, ignored);
    }

    // The entries are added first and filled in as they are read, so entries that the data cuts
    // off stay as mode 0 with an empty name.
    bool ReadOutputModes()
    {
        uint8_t count = 0;
        if (!ReadU8(m_cursor, m_end, count))
            return false;
        std::vector<uint8_t>& ids = m_set.outputModeIds;
        std::vector<std::string>& names = m_set.outputModeNames;
        const size_t firstId = ids.size();
        const size_t firstName = names.size();
        ids.resize(firstId + count, 0);
        names.resize(firstName + count);
        for (size_t i = 0; i < count; ++i)
            if (!ReadU8(m_cursor, m_end, ids[firstId + i]) || !ReadShortString(m_cursor, m_end, names[firstName + i]))
                return false;
        return true;
    }

    bool ReadName() { return ReadShortString(m_cursor, m_end, m_set.name); }

    // Every record becomes a new preset, appended once all its fields were read.
    bool ReadPresets()
    {
        uint16_t count = 0;
        if (!ReadU16(m_cursor, m_end, count))
            return false;
        for (uint16_t i = 0; i < count; ++i) {
            auto preset = std::make_unique<COxilAudioPreset>();
            if (!ReadPresetRecord(*preset))
                return false;
            m_set.presets.push_back(std::move(preset));
        }
        return true;
    }

private:
    bool ReadPresetRecord(COxilAudioPreset& preset)
    {
        uint16_t recordLength = 0;
        uint8_t outputMode = 0;
        uint8_t soundMode = 0;
        uint16_t itemCount = 0;
        uint8_t spare = 0;
        if (!(ReadU16(m_cursor, m_end, recordLength) && ReadU8(m_cursor, m_end, outputMode) &&
              ReadU8(m_cursor, m_end, soundMode) && ReadU32(m_cursor, m_end, preset.typeMask) &&
              ReadU16(m_cursor, m_end, itemCount) && ReadU8(m_cursor, m_end, preset.priority) &&
              ReadU8(m_cursor, m_end, spare) && ReadU16(m_cursor, m_end, preset.flags) &&
              ReadShortString(m_cursor, m_end, preset.name) && ReadShortString(m_cursor, m_end, preset.extraText)))
            return false;
        // Modes travel in 8 bits and come back signed: -1 survives, 200 comes back as -56.
        preset.outputMode = static_cast<int8_t>(outputMode);
        preset.soundMode = static_cast<int8_t>(soundMode);
        // Reserved from what the data can still hold, never from the count alone.
        const size_t fitting = std::min<size_t>(itemCount, static_cast<size_t>(m_end - m_cursor) / kParamItemSize);
        preset.paramIds.reserve(fitting);
        preset.paramValues.reserve(fitting);
        for (uint16_t i = 0; i < itemCount; ++i)
            if (!ReadItem(preset))
                return false;
        return true;
    }

    bool ReadItem(COxilAudioPreset& preset)
    {
        uint16_t id = 0;
        uint8_t kind = 0;
        uint16_t size = 0;
        if (!(ReadU16(m_cursor, m_end, id) && ReadU8(m_cursor, m_end, kind) && ReadU16(m_cursor, m_end, size)))
            return false;
        if (kind == kParamItem) {
            // A value is always a double, whatever the size field says.
            uint64_t bits = 0;
            if (!ReadU64(m_cursor, m_end, bits))
                return false;
            preset.paramIds.push_back(id);
            preset.paramValues.push_back(DoubleFromBits(bits));
            return true;
        }
        PresetChunk block;
        if (!ReadBytes(m_cursor, m_end, size, block))
            return false;
        if (kind == kChunkItem) {
            preset.chunkIds.push_back(id);
            preset.chunks.push_back(std::move(block));
        }
        return true;
    }

    const uint8_t*& m_cursor;
    const uint8_t* const m_end;
    COxilAudioPresetSet& m_set;
};


inline bool WriteBinary(const COxilAudioPresetSet& set, std::vector<uint8_t>& image)
{
    image.clear();
    const auto blocks = [&](uint8_t*& cursor, const uint8_t* end) { return WriteBlocks(cursor, end, set); };
    return ImageCanHold(set) && WriteImage(image, TaggedSize(set), kTaggedMagic, blocks);
}

inline bool ReadBinary(COxilAudioPresetSet& set, const uint8_t* data, size_t size, bool clearFirst)
{
    if (clearFirst)
        set.Clear();
    if (!data)
        size = 0;
    const uint8_t* cursor = data;
    const uint8_t* const end = data + size;
    if (!ReadImageHead(cursor, end, kTaggedMagic)) {
        set.lastError = kFileCorruptedError;
        return false;
    }
    TaggedReader reader(cursor, end, set);
    // The head's length bounds nothing: blocks are read to the end of the data. A block that
    // claims to run past it ends the walk quietly.
    while (end - cursor >= 4) {
        uint32_t blockLength = 0;
        uint8_t tag = 0;
        ReadU32(cursor, end, blockLength);
        const uint8_t* const tagAt = cursor;
        if (!ReadU8(cursor, end, tag) || blockLength > static_cast<size_t>(end - tagAt))
            break;
        bool ok = true;
        switch (tag) {
        case kHeaderBlock: ok = reader.ReadHeader(); break;
        case kOutputModesBlock: ok = reader.ReadOutputModes(); break;
        case kNameBlock: ok = reader.ReadName(); break;
        case kPresetsBlock: ok = reader.ReadPresets(); break;
        default: cursor = tagAt + blockLength; break;
        }
        if (!ok) {
            set.lastError = kFileCorruptedError;
            return false;
        }
    }
    return true;
}

} // namespace reference
