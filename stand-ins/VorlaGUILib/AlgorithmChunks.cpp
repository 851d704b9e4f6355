// Saved state: the chunk that hosts keep for the plug-in and the setup buffers.
//
// One image format serves both, little-endian and unaligned:
//    0  4  "VOST"
//    4  2  format version, 1
//    6  2  setups n: 1 (one setup's values) or 2 (setup A's, then setup B's)
//    8  4  the plug-in's algorithm type, which names the plug-in that made the image
//   12  4  entries m of each setup
//   16  4  CRC-32 of every byte from offset 20 to the end
//   20     n x m entries of 20 bytes: parameter index (4), state (8), real-world value (8),
//          both IEEE doubles
// An image holds every savable parameter (the list's parameters without NotSavable). An image
// that is truncated or longer than it says, of another format or version, damaged (a NaN among its
// values, or a wrong CRC), of another plug-in, or that names a parameter this plug-in cannot take
// is refused whole: nothing changes.
#include <cmath>
#include <cstring>
#include <set>

#include "Algorithm.h"

namespace {

const char kMagic[4] = {'V', 'O', 'S', 'T'};
const uint16_t kVersion = 1;
const size_t kHeaderSize = 20;
const size_t kEntrySize = 20;
const size_t kChecked = 20;  // the CRC covers everything from here

void PutU16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutDouble(std::string& out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

uint64_t GetLE(const unsigned char* at, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

double GetDouble(const unsigned char* at)
{
    const uint64_t bits = GetLE(at, 8);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t Crc32(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool IsSavable(const sCONTROL_PARAM& p)
{
    return !p.m_flags.Test(eParamFlagNotSavable);
}

size_t CountSavable(const std::vector<sCONTROL_PARAM>& params)
{
    size_t count = 0;
    for (const sCONTROL_PARAM& p : params)
        if (IsSavable(p))
            ++count;
    return count;
}

struct Entry
{
    uint32_t index;
    double state;
    double realWorld;
};

bool SetupOfCode(VCFourCC code, EPluginSetup& setup)
{
    if (code == VFourCCValue("setA"))
        setup = eSetupA;
    else if (code == VFourCCValue("setB"))
        setup = eSetupB;
    else
        return false;
    return true;
}

} // namespace

std::string cALGORITHM::MakeStateImage(bool bothSetups, EPluginSetup setup) const
{
    const uint16_t setups = bothSetups ? 2 : 1;
    const size_t entries = CountSavable(m_params);
    std::string image(kMagic, sizeof kMagic);
    PutU16(image, kVersion);
    PutU16(image, setups);
    PutU32(image, m_algType);
    PutU32(image, static_cast<uint32_t>(entries));
    PutU32(image, 0);  // the CRC, once the entries are written
    for (uint16_t n = 0; n < setups; ++n) {
        const EPluginSetup s = bothSetups ? static_cast<EPluginSetup>(n) : setup;
        for (size_t i = 0; i < m_params.size(); ++i) {
            if (!IsSavable(m_params[i]))
                continue;
            PutU32(image, static_cast<uint32_t>(i));
            PutDouble(image, m_params[i].m_state[s]);
            PutDouble(image, m_params[i].m_realWorld[s]);
        }
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
    const uint32_t crc = Crc32(bytes + kChecked, image.size() - kChecked);
    std::string field;
    PutU32(field, crc);
    image.replace(16, 4, field);
    return image;
}

// setupCountWanted: 1 or 2 to accept only that many setups, 0 for either. A one-setup image goes
// to the target setup, a two-setup image to A and B.
long cALGORITHM::ApplyStateImage(const char* data, unsigned long size, int setupCountWanted, EPluginSetup target)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (data == nullptr || size < kHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        GetLE(bytes + 4, 2) != kVersion)
        return kChunkMalformed;
    const uint64_t setups = GetLE(bytes + 6, 2);
    if ((setups != 1 && setups != 2) || (setupCountWanted != 0 && setups != static_cast<uint64_t>(setupCountWanted)))
        return kChunkMalformed;
    if (GetLE(bytes + 8, 4) != m_algType)
        return kChunkForeign;
    const uint64_t entries = GetLE(bytes + 12, 4);
    if (size != kHeaderSize + setups * entries * kEntrySize)
        return kChunkMalformed;
    if (GetLE(bytes + 16, 4) != Crc32(bytes + kChecked, size - kChecked))
        return kChunkMalformed;

    std::vector<Entry> read[kNumSetups];
    const unsigned char* at = bytes + kHeaderSize;
    for (uint64_t n = 0; n < setups; ++n) {
        std::set<uint32_t> seen;
        for (uint64_t e = 0; e < entries; ++e, at += kEntrySize) {
            const Entry entry{static_cast<uint32_t>(GetLE(at, 4)), GetDouble(at + 4), GetDouble(at + 12)};
            // An infinite state is one a logarithmic scale gives a value at or below 0; no scale
            // gives a NaN.
            if (entry.index >= m_params.size() || !IsSavable(m_params[entry.index]) ||
                !seen.insert(entry.index).second || std::isnan(entry.state) || std::isnan(entry.realWorld))
                return kChunkMalformed;
            read[n].push_back(entry);
        }
    }

    for (uint64_t n = 0; n < setups; ++n) {
        const EPluginSetup s = setups == 2 ? static_cast<EPluginSetup>(n) : target;
        for (const Entry& entry : read[n]) {
            sCONTROL_PARAM& p = m_params[entry.index];
            p.m_state[s] = entry.state;
            p.m_realWorld[s] = entry.realWorld;
            if (s == m_activeSetup)
                p.UpdateValueString(s);
            p.m_changeMark = eChangeMarkRedraw;
        }
    }
    RecalcAllSelf();
    return 0;
}

unsigned long cALGORITHM::GetNumChunks()
{
    return 1;
}

long cALGORITHM::SetChunk(unsigned int index, char* data, unsigned long size)
{
    if (index != 0)
        return kChunkNoSuchChunk;
    return ApplyStateImage(data, size, 0, m_activeSetup);
}

long cALGORITHM::GetChunk(unsigned int index, std::string& data, bool activeSetupOnly)
{
    if (index != 0)
        return kChunkNoSuchChunk;
    data = MakeStateImage(!activeSetupOnly, m_activeSetup);
    return 0;
}

long cALGORITHM::GetIndexedChunkID(unsigned long index, VCFourCC& id)
{
    if (index != 0)
        return kChunkNoSuchChunk;
    id = m_algType;
    return 0;
}

long cALGORITHM::GetChunkSize(unsigned int index, bool activeSetupOnly, unsigned long& size)
{
    if (index != 0)
        return kChunkNoSuchChunk;
    const size_t setups = activeSetupOnly ? 1 : 2;
    size = static_cast<unsigned long>(kHeaderSize + setups * CountSavable(m_params) * kEntrySize);
    return 0;
}

long cALGORITHM::LoadSetupFromBuffer(long* buffer, VCFourCC setupCode, long size)
{
    EPluginSetup setup = eSetupA;
    if (!SetupOfCode(setupCode, setup))
        return kChunkNoSuchChunk;
    if (buffer == nullptr || size < 0)
        return kAlgNoBuffer;
    return ApplyStateImage(reinterpret_cast<const char*>(buffer), static_cast<unsigned long>(size), 1, setup);
}

long cALGORITHM::SaveSetupToBuffer(char* buffer, VCFourCC setupCode)
{
    EPluginSetup setup = eSetupA;
    if (!SetupOfCode(setupCode, setup))
        return kChunkNoSuchChunk;
    if (buffer == nullptr)
        return kAlgNoBuffer;
    const std::string image = MakeStateImage(false, setup);
    std::memcpy(buffer, image.data(), image.size());
    return 0;
}
