#include "PeerInstall.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kOutputModes = 7;
constexpr const char* kOutputNames[kOutputModes] = {
    "Speakers",          "Small headphones", "Small speakers", "Medium headphones",
    "Medium speakers",   "Large headphones", "Large speakers",
};

// One sound mode's character: the effects' strengths and the ten bands' gains in dB.
struct SoundMode
{
    const char* name;
    double bass, treble, stereo, centre;
    double bands[10];
};

// In the effect's order of sound modes; the plug-in shows them as MUSIC, CINEMA, GAMING, VOICE.
constexpr SoundMode kSoundModes[] = {
    {"Cinema", 60, 30, 60, 60, {4, 3, 1, 0, -1, 0, 1, 2, 2, 1}},
    {"Music", 40, 40, 40, 50, {3, 2, 0, -1, -1, 0, 1, 2, 3, 3}},
    {"Gaming", 30, 50, 70, 50, {1, 1, 0, 0, 1, 2, 3, 2, 1, 0}},
    {"Voice", 10, 20, 10, 80, {-3, -2, 0, 2, 3, 3, 2, 0, -1, -2}},
};
constexpr int kDefaultSoundMode = 1;

// Effect identifiers: band b (from 0) has its gain at 42 + 10 b and its switch at 44 + 10 b.
constexpr uint32_t kBandGain = 42, kBandActive = 44;

COxilAudioPreset Preset(int outputMode, int soundMode, uint32_t typeMask, uint16_t flags, std::string name,
                        const std::vector<std::pair<uint32_t, double>>& values)
{
    COxilAudioPreset preset;
    preset.outputMode = outputMode;
    preset.soundMode = soundMode;
    preset.typeMask = typeMask;
    preset.flags = flags;
    preset.name = std::move(name);
    for (const auto& [id, value] : values)
        preset.SetParamValue(id, value);
    return preset;
}

std::vector<std::pair<uint32_t, double>> BaseValues(int outputMode, const SoundMode& mode)
{
    const bool headphones = outputMode % 2 == 1;
    std::vector<std::pair<uint32_t, double>> values = {
        {0, headphones ? 0.0 : 1.0},                        // system type: 1 speakers, 0 headphones
        {1, 0},                                             // not bypassed
        {3, 0},                                             // balance
        {4, mode.bass},      {5, 80},     {6, 1},           // bass: effect, frequency, on
        {7, mode.treble},    {8, 8000},   {9, 1},           // treble
        {10, mode.stereo},   {11, 1},     {12, 6}, {13, 1}, // stereo: effect, span, low end, on
        {14, 6},             {15, -60},   {16, 10},         // volume: gain, range, low gain
        {17, -100},          {19, 1},     {20, 1},          // gate, hard knee, on
        {21, 1},                                            // equaliser on
        {150, 1},            {151, mode.centre}, {152, 50}, // centre
        {153, 1},            {26, 1},                       // leveller on, its selection
    };
    for (uint32_t band = 0; band < 10; ++band) {
        values.push_back({kBandGain + 10 * band, mode.bands[band]});
        values.push_back({kBandActive + 10 * band, 1});
    }
    return values;
}

} // namespace

COxilAudioPresetSet FactoryPresetSet()
{
    COxilAudioPresetSet set;
    for (int output = 0; output < kOutputModes; ++output) {
        set.outputModeIds.push_back(static_cast<uint8_t>(output));
        set.outputModeNames.push_back(kOutputNames[output]);
        for (int sound = 0; sound < static_cast<int>(sizeof kSoundModes / sizeof kSoundModes[0]); ++sound) {
            const SoundMode& mode = kSoundModes[sound];
            set.AddPresetCopy(Preset(output, sound, 0, sound == kDefaultSoundMode ? 1 : 0, mode.name,
                                     BaseValues(output, mode)));
            // Type 16: volume and leveller on, the leveller's selection not 0.
            set.AddPresetCopy(Preset(output, sound, 16, 1, std::string(mode.name) + " levelled",
                                     {{20, 1}, {153, 1}, {26, 1}}));
        }
    }
    return set;
}

bool InstallEffectKeys()
{
    return FactoryPresetSet().SendDefaultToApo(0);
}
