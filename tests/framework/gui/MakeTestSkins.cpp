// Writes the skins of the GUI tests' own description as PNG files (one per image id) into the folder
// given: plain colours the tests can tell apart, a knob sequence whose frames differ, a half
// transparent hover image, one file that is no PNG at all, and four cursors. Built and run on the
// build machine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba
{
    uint8_t r, g, b, a;
};

uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// A PNG of 8-bit RGBA pixels, its image data in stored (uncompressed) deflate blocks.
std::vector<uint8_t> Png(int width, int height, const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * width + x];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<Rgba> Solid(int width, int height, Rgba color)
{
    return std::vector<Rgba>(static_cast<size_t>(width) * height, color);
}

bool Write(const std::string& folder, int id, const std::vector<uint8_t>& bytes)
{
    const std::string path = folder + "/" + std::to_string(id) + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

struct SolidImage
{
    int id, width, height;
    Rgba color;
};

// The colours the tests look for, by image id (TestSkins.h says the same).
const SolidImage kSolids[] = {
    {101, 320, 200, {20, 30, 60, 255}},     // background
    {110, 40, 20, {90, 90, 90, 255}},       // toggle off
    {111, 40, 20, {40, 200, 80, 255}},      // toggle on
    {120, 20, 10, {220, 40, 40, 255}},      // slider thumb
    {121, 8, 100, {60, 60, 60, 255}},       // slider track
    {122, 100, 8, {60, 60, 60, 255}},       // horizontal slider track
    {140, 10, 60, {30, 60, 30, 255}},       // meter unlit
    {141, 10, 60, {240, 220, 0, 255}},      // meter lit
    {142, 60, 10, {30, 60, 30, 255}},       // horizontal meter unlit
    {143, 60, 10, {240, 220, 0, 255}},      // horizontal meter lit
    {150, 10, 10, {250, 250, 250, 255}},    // marker
    {151, 10, 10, {255, 128, 0, 255}},      // marker held
    {160, 160, 80, {10, 10, 10, 255}},      // graph background
    {170, 60, 16, {70, 70, 110, 255}},      // pop-up face
    {180, 60, 14, {50, 50, 50, 255}},       // radio buttons off: cells wider than high
    {181, 60, 14, {200, 200, 255, 255}},    // radio buttons on
    {190, 40, 20, {255, 255, 255, 128}},    // hover, half transparent
    {191, 48, 14, {0, 0, 0, 255}},          // text background
    {192, 40, 20, {200, 0, 200, 255}},      // disabled look of the second toggle
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-test-skins <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (const SolidImage& image : kSolids)
        ok = Write(folder, image.id, Png(image.width, image.height, Solid(image.width, image.height, image.color))) && ok;
    // The knob: eight frames of 32 x 32 stacked top to bottom, frame k of colour (30k, 40, 200 - 20k).
    std::vector<Rgba> knob;
    for (int k = 0; k < 8; ++k) {
        const std::vector<Rgba> frame =
            Solid(32, 32, Rgba{static_cast<uint8_t>(30 * k), 40, static_cast<uint8_t>(200 - 20 * k), 255});
        knob.insert(knob.end(), frame.begin(), frame.end());
    }
    ok = Write(folder, 130, Png(32, 256, knob)) && ok;
    // Cursors 1 to 4 (32 x 32, 32 bits), each of its own colour, hot spot at (6, 7).
    for (int id = 1; id <= 4; ++id) {
        std::vector<uint8_t> cur = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 6, 0, 7, 0};
        const uint32_t bytes = 40 + 32 * 32 * 4 + 32 * 4;
        for (uint32_t v : {bytes, 22u})
            for (int shift = 0; shift < 32; shift += 8)
                cur.push_back(static_cast<uint8_t>(v >> shift));
        const uint32_t header[] = {40, 32, 64, 1 | (32u << 16), 0, 0, 0, 0, 0, 0};
        for (uint32_t v : header)
            for (int shift = 0; shift < 32; shift += 8)
                cur.push_back(static_cast<uint8_t>(v >> shift));
        for (int i = 0; i < 32 * 32; ++i)
            cur.insert(cur.end(), {static_cast<uint8_t>(60 * id), 0, 255, 255});
        cur.insert(cur.end(), 32 * 4, 0);
        const std::string path = folder + "/cursor" + std::to_string(id) + ".cur";
        FILE* file = std::fopen(path.c_str(), "wb");
        ok = file != nullptr && std::fwrite(cur.data(), 1, cur.size(), file) == cur.size() && ok;
        ok = file != nullptr && std::fclose(file) == 0 && ok;
    }
    // Not a PNG.
    const std::string junk = "this is not an image";
    ok = Write(folder, 199, std::vector<uint8_t>(junk.begin(), junk.end())) && ok;
    if (!ok)
        std::fprintf(stderr, "make-test-skins: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
