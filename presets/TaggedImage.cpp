// The tagged image of a preset set: "KZPT", the length, then the header, output-mode, name and
// preset blocks, each led by its length (tag and body) and its tag.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "BinaryBuffer.h"
#include "OxilAudioPresetSet.h"
#include "WholeFile.h"

namespace {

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
size_t ItemCount(const COxilAudioPreset& preset)
{
    size_t count = preset.paramIds.size();
    for (const PresetChunk& chunk : preset.chunks)
        count += chunk.empty() ? 0 : 1;
    return count;
}

// The record's bytes after its own length field.
size_t RecordBodySize(const COxilAudioPreset& preset)
{
    size_t size = kRecordFields + 1 + preset.name.size() + 1 + preset.extraText.size() +
                  kParamItemSize * preset.paramIds.size();
    for (const PresetChunk& chunk : preset.chunks)
        if (!chunk.empty())
            size += kChunkItemHead + chunk.size();
    return size;
}

int64_t TaggedSize(const COxilAudioPresetSet& set)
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
bool ImageCanHold(const COxilAudioPresetSet& set)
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
bool WriteCounted(uint8_t*& cursor, const uint8_t* end, bool (*writeLength)(uint8_t*&, const uint8_t*, Length),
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
bool WriteBlock(uint8_t*& cursor, const uint8_t* end, BlockTag tag, Write writeBody)
{
    return WriteCounted<uint32_t>(cursor, end, WriteU32,
                                  [&](uint8_t*& at) { return WriteU8(at, end, tag) && writeBody(at); });
}

uint8_t* StoreShortText(uint8_t* at, const std::string& text)
{
    *at++ = static_cast<uint8_t>(text.size());
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// A record is checked whole, its room and its texts, and then written field after field at a
// cursor of its own: a check per field would cost more than the field.
bool WritePresetRecord(uint8_t*& cursor, const uint8_t* end, const COxilAudioPreset& preset)
{
    using namespace imagebytes;
    const size_t body = RecordBodySize(preset);
    if (preset.name.size() > kMaxShortString || preset.extraText.size() > kMaxShortString ||
        !Fits(cursor, end, 2 + body))
        return false;
    uint8_t* at = Store(cursor, static_cast<uint16_t>(body));
    at = Store(at, static_cast<uint8_t>(preset.outputMode));
    at = Store(at, static_cast<uint8_t>(preset.soundMode));
    at = Store(at, preset.typeMask);
    at = Store(at, static_cast<uint16_t>(ItemCount(preset)));
    at = Store(at, preset.priority);
    at = Store(at, uint8_t{0});
    at = Store(at, preset.flags);
    at = StoreShortText(at, preset.name);
    at = StoreShortText(at, preset.extraText);
    const uint32_t* const ids = preset.paramIds.data();
    const double* const values = preset.paramValues.data();
    for (size_t i = 0, count = preset.paramIds.size(); i < count; ++i) {
        // The item's head (identifier, kind 0, value size 8) in one store of eight bytes, whose
        // last three the value then overwrites.
        Store(at, uint64_t{static_cast<uint16_t>(ids[i])} | uint64_t{kParamItem} << 16 | uint64_t{8} << 24);
        at = StoreDouble(at + kChunkItemHead, values[i]);
    }
    // A chunk item is numbered by the chunk's position, whatever its identifier.
    for (size_t i = 0; i < preset.chunks.size(); ++i) {
        const PresetChunk& chunk = preset.chunks[i];
        if (chunk.empty())
            continue;
        at = Store(at, static_cast<uint16_t>(i));
        at = Store(at, uint8_t{kChunkItem});
        at = Store(at, static_cast<uint16_t>(chunk.size()));
        std::memcpy(at, chunk.data(), chunk.size());
        at += chunk.size();
    }
    cursor = at;
    return true;
}

bool WriteBlocks(uint8_t*& cursor, const uint8_t* end, const COxilAudioPresetSet& set)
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

// The parameter items that follow one another at the position, at most that many, which the data
// holds whole: their identifiers and values appended to the lists, which have room for them.
// Parameter items come in runs, read in a loop of their own, with nothing of the record's reading
// in it.
size_t ReadParamItemRun(const uint8_t* at, size_t most, uint32_t* ids, double* values)
{
    using namespace imagebytes;
    static_assert(kParamItem == 0, "four kinds are tested at once for 0");
    constexpr size_t kStep = 4;
    size_t count = 0;
    // Four items at a time while all four are parameter items: one test of their kinds.
    for (; count + kStep <= most && (at[2] | at[2 + kParamItemSize] | at[2 + 2 * kParamItemSize] |
                                     at[2 + 3 * kParamItemSize]) == kParamItem;
         count += kStep, at += kStep * kParamItemSize) {
        for (size_t k = 0; k < kStep; ++k) {
            ids[count + k] = Load<uint16_t>(at + k * kParamItemSize);
            values[count + k] = LoadDouble(at + k * kParamItemSize + kChunkItemHead);
        }
    }
    for (; count < most && at[2] == kParamItem; ++count, at += kParamItemSize) {
        ids[count] = Load<uint16_t>(at);
        // A value is always a double, whatever the size field says.
        values[count] = LoadDouble(at + kChunkItemHead);
    }
    return count;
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
        return ReadItems(preset, itemCount);
    }

    // The items at a cursor of their own, each checked once: its head, and for a parameter item
    // its value with it. The lists are sized from what the data can still hold, never from the
    // count alone.
    bool ReadItems(COxilAudioPreset& preset, uint16_t itemCount)
    {
        using namespace imagebytes;
        const uint8_t* at = m_cursor;
        const size_t room = std::min<size_t>(itemCount, static_cast<size_t>(m_end - at) / kParamItemSize);
        std::vector<uint32_t> ids(room);
        std::vector<double> values(room);
        size_t params = 0;
        bool complete = true;
        for (size_t i = 0; i < itemCount; ++i) {
            const size_t run = ReadParamItemRun(at, std::min<size_t>(itemCount - i, (m_end - at) / kParamItemSize),
                                                ids.data() + params, values.data() + params);
            at += run * kParamItemSize;
            params += run;
            i += run;
            if (i == itemCount)
                break;
            // Another item, or a parameter item that the data cuts off.
            if (!Fits(at, m_end, kChunkItemHead) || at[2] == kParamItem) {
                complete = false;
                break;
            }
            const uint8_t kind = at[2];
            const uint16_t chunkId = Load<uint16_t>(at);
            const uint16_t size = Load<uint16_t>(at + 3);
            at += kChunkItemHead;
            if (!Fits(at, m_end, size)) {
                complete = false;
                break;
            }
            if (kind == kChunkItem) {
                preset.chunkIds.push_back(chunkId);
                preset.chunks.emplace_back(at, at + size);
            }
            at += size;
        }
        ids.resize(params);
        values.resize(params);
        m_cursor = at;
        preset.paramIds = std::move(ids);
        preset.paramValues = std::move(values);
        return complete;
    }

    const uint8_t*& m_cursor;
    const uint8_t* const m_end;
    COxilAudioPresetSet& m_set;
};

} // namespace

int32_t COxilAudioPresetSet::GetBinarySize() const
{
    return static_cast<int32_t>(TaggedSize(*this));
}

bool COxilAudioPresetSet::WriteBinary(std::vector<uint8_t>& image) const
{
    image.clear();
    const auto blocks = [&](uint8_t*& cursor, const uint8_t* end) { return WriteBlocks(cursor, end, *this); };
    return ImageCanHold(*this) && WriteImage(image, TaggedSize(*this), kTaggedMagic, blocks);
}

bool COxilAudioPresetSet::ReadBinary(const uint8_t* data, size_t size, bool clearFirst)
{
    if (clearFirst)
        Clear();
    if (!data)
        size = 0;
    const uint8_t* cursor = data;
    const uint8_t* const end = data + size;
    if (!ReadImageHead(cursor, end, kTaggedMagic)) {
        lastError = kFileCorruptedError;
        return false;
    }
    TaggedReader reader(cursor, end, *this);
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
            lastError = kFileCorruptedError;
            return false;
        }
    }
    return true;
}

bool COxilAudioPresetSet::SaveBinary(const char* path) const
{
    std::vector<uint8_t> image;
    return WriteBinary(image) && WriteWholeFile(path, image.data(), image.size());
}
