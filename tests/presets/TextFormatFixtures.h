// Texts of the preset formats that the text readers take, made from images written by the image
// writers: hex lists of driver setup texts and value lines of registry exports; and large texts of
// many copies of a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ImageBytes.h"
#include "OxilAudioPresetSet.h"

namespace fixtures {

inline Bytes LegacyImageOf(const COxilAudioPresetSet& set)
{
    Bytes image;
    set.WriteLegacyBinary(image);
    return image;
}

inline Bytes TaggedImageOf(const COxilAudioPresetSet& set)
{
    Bytes image;
    set.WriteBinary(image);
    return image;
}

inline Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// "4d,4e,4f" for the bytes 0x4D 0x4E 0x4F.
inline std::string HexList(const Bytes& bytes)
{
    std::string text;
    char hex[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof(hex), "%02x", bytes[i]);
        text += (i == 0 ? "" : ",") + std::string(hex);
    }
    return text;
}

// A binary value as an exported registry file writes it: 25 bytes a line, each line but the last
// ending in ",\" and the next one indented by two blanks.
inline std::string ExportedBinaryValue(const std::string& valueName, const Bytes& bytes)
{
    std::string text = "\"" + valueName + "\"=hex:";
    for (size_t at = 0; at < bytes.size(); at += 25) {
        const size_t count = bytes.size() - at < 25 ? bytes.size() - at : 25;
        text += HexList(Bytes(bytes.begin() + at, bytes.begin() + at + count));
        if (at + count < bytes.size())
            text += ",\\\r\n  ";
    }
    return text + "\r\n";
}

// The eight bytes of a double, lowest first.
inline Bytes DoubleBytes(double value)
{
    Bytes bytes(8);
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return bytes;
}

// The bytes of a double as the eight hex numbers of an exported REG_BINARY value, lowest first.
inline std::string DoubleHex(double value)
{
    return HexList(DoubleBytes(value));
}

// The [Version] section that a driver setup text begins with.
constexpr char kInfHeader[] = "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n";

// The line of a Morvane driver setup text that holds a legacy image, as the hex list of a blob.
inline std::string MrvBlobLine(const Bytes& legacyImage)
{
    return "HKR,EffectSettings,MNVORLA20,1," + HexList(legacyImage) + "\r\n";
}

// The text followed by as many copies of the line as make it hold the size, each copy made from its
// number, from 0 on.
template <typename Line>
std::string Repeated(size_t size, Line line, std::string text = std::string())
{
    for (size_t n = 0; text.size() < size; ++n)
        text += line(n);
    return text;
}

} // namespace fixtures
