/*
 * Answers two questions about the effect's parameters: which texts belong to an identifier, and
 * which identifier a position in a render or capture preset list stands for. Texts are sought in
 * the named render rows, then in the named capture rows, and last in the band families, whose
 * identifiers are computed instead of listed. The position maps are unfolded at compile time from
 * short descriptions of bands and runs, so a position lookup is a range check and one array
 * access. The tables are constant and the lookups keep no state, so no call has to come before
 * another.
 */
#include "ParamCatalogue.h"

#include <array>
#include <cstdio>

namespace {

// ---- Identifier texts and display names ----------------------------------------------------------
// A display name is the identifier text without its "OXAP_" or "OVAP_" prefix, every underscore a
// blank, unless the row gives one of its own.

struct NamedParam {
    uint32_t id;
    // Needs a five-character prefix when the row gives no display name, because the rule drops the
    // first five characters whatever they are.
    const char* identifier;
    const char* displayName = nullptr;  // null: by the rule
};

// The rows are searched from the front, so a repeated number would hide the later row. Numbers 40
// to 139 and 181 to 300 have no row here because the band families cover them; a row added for one
// of them would win over its family.
constexpr NamedParam kRenderParams[] = {
    {0, "OXAP_SYSTEM_TYPE"},
    {1, "OXAP_BYPASS_ALL"},
    {2, "OXAP_MUTE"},
    {3, "OXAP_BALANCE"},
    {4, "OXAP_OXIL_BASS_EFFECT", "BASS EFFECT"},
    {5, "OXAP_OXIL_BASS_FREQUENCY", "BASS FREQUENCY"},
    {6, "OXAP_OXIL_BASS_ACTIVE", "BASS ACTIVE"},
    {7, "OXAP_OXIL_HF_EFFECT", "TREBLE EFFECT"},
    {8, "OXAP_OXIL_HF_FREQUENCY", "TREBLE FREQUENCY"},
    {9, "OXAP_OXIL_HF_ACTIVE", "TREBLE ACTIVE"},
    {10, "OXAP_OXIL_3D_EFFECT", "STEREO EFFECT"},
    {11, "OXAP_OXIL_3D_SPAN", "STEREO SPAN"},
    {12, "OXAP_OXIL_3D_LOW_FREQUENCY", "STEREO LOW FREQ"},
    {13, "OXAP_OXIL_3D_ACTIVE", "STEREO ACTIVE"},
    {14, "OXAP_IVOLUME_GAIN", "VOLUME GAIN"},
    {15, "OXAP_IVOLUME_DYNAMIC", "VOLUME DYNAMIC"},
    {16, "OXAP_IVOLUME_LOW_LEVEL_GAIN", "VOLUME LOW LEVEL GAIN"},
    {17, "OXAP_IVOLUME_GATE", "VOLUME GATE"},
    {18, "OXAP_IVOLUME_A_LEVELER_ACTIVE", "VOLUME A LVLR ACTIVE"},
    {19, "OXAP_IVOLUME_HARDKNEE", "VOLUME HARDKNEE"},
    {20, "OXAP_IVOLUME_ACTIVE", "VOLUME ACTIVE"},
    {21, "OXAP_IPEQ_ACTIVE", "PEQ ACTIVE"},
    {22, "OXAP_ATTACH_SYSTEM_VOLUME"},
    {23, "OXAP_IVOLUME_A_LEVELER_THRESHOLD", "VOLUME A LVLR THRESH"},
    {24, "OXAP_IVOLUME_B_LEVELER_ACTIVE", "VOLUME B LVLR ACTIVE"},
    {25, "OXAP_IVOLUME_B_LEVELER_THRESHOLD", "VOLUME B LVLR THRESH"},
    {26, "OXAP_IVOLUME_LEVELER_SELECT", "VOLUME LVLR SELECT"},
    {27, "OXAP_IVOLUME_TRIM_OUTPUT", "VOLUME TRIM OUTPUT"},
    {28, "OXAP_OXIL_BASS_HIGH_PASS_ACTIVE", "BASS HIGHPASS ACTIVE"},
    {29, "OXAP_OXIL_BASS_HIGH_PASS_FREQ", "BASS HIGHPASS FREQ"},
    {30, "OXAP_AEQ_ACTIVE", "SEQ ACTIVE"},
    {31, "OXAP_USER_CONTROL_1"},
    {32, "OXAP_TRIM_INPUT"},
    {33, "OXAP_IVOLUME_RANGE_FACTOR", "VOLUME RANGE FACTOR"},
    {34, "OXAP_OXIL_BASS_RANGE_FACTOR", "BASS RANGE FACTOR"},
    {35, "OXAP_OXIL_HF_RANGE_FACTOR", "TREBLE RANGE FACTOR"},
    {36, "OXAP_OXIL_3D_RANGE_FACTOR", "STEREO RANGE FACTOR"},
    {37, "OXAP_OXIL_BASS_ORIGINAL_BASS", "BASS ORIGINAL-BASS"},
    {38, "OXAP_INTERNAL_MODE"},
    {39, "OXAP_IPEQ_2_ACTIVE", "PEQ2 ACTIVE"},
    {150, "OXAP_CENTER_ACTIVE"},
    {151, "OXAP_CENTER_GAIN_CENTER"},
    {152, "OXAP_CENTER_GAIN_LEFTRIGHT"},
    {153, "OXAP_LEVELER_ACTIVE"},
    {154, "OXAP_LEVELER_TARGET"},
    {155, "OXAP_LEVELER_RANGE"},
    {156, "OXAP_LEVELER_CURVE"},
    {157, "OXAP_OXIL_BASS_COMP_INT", "BASS COMP INT"},
    {158, "OXAP_OXIL_BASS_CUTOFF_RATIO", "BASS CUTOFF RATIO"},
    {159, "OXAP_OXIL_BASS_INTENSITY_RATIO", "BASS INTENSITY RATIO"},
    {160, "OXAP_OXIL_BASS_OUTPUT_LP_RATIO_A", "BASS OUTPUT LP RATIO A"},
    {161, "OXAP_OXIL_BASS_OUTPUT_LP_RATIO_B", "BASS OUTPUT LP RATIO B"},
    {162, "OXAP_OXIL_BASS_INPUT_HP_RATIO", "BASS INPUT HP RATIO"},
    {163, "OXAP_OXIL_BASS_AMOUNT", "BASS AMOUNT"},
    {164, "OXAP_VOLUME_COMPRESSOR_ACTIVE"},
    {165, "OXAP_VOLUME_COMPRESSOR_RATIO"},
    {166, "OXAP_VOLUME_COMPRESSOR_THRESHOLD"},
    {167, "OXAP_VOLUME_COMPRESSOR_ATTACK"},
    {168, "OXAP_VOLUME_COMPRESSOR_RELEASE"},
    {169, "OXAP_VOLUME_COMPRESSOR_MAKEUP"},
    {170, "OXAP_VOLUME_COMPRESSOR_KNEE"},
    {171, "OXAP_LEVELER_ATTACK"},
    {172, "OXAP_LEVELER_RELEASE"},
    {173, "OXAP_LEVELER_Q"},
    {174, "OXAP_DISCRETE_EQ_MODE"},
    {175, "OXAP_ECHO_CANCELLER_SUPPORT"},
    {176, "OXAP_IVOLUME_CEILING", "VOLUME CEILING"},
    {180, "OXAP_MULTIBAND_ACTIVE", "OVBAND ACTIVE"},
};

// No number here occurs in the render table, so the order in which the two tables are searched
// does not affect the answer.
constexpr NamedParam kCaptureParams[] = {
    {1000, "OVAP_MAIN_ACTIVE"},
    {1001, "OVAP_OXIL_VOLUME_ACTIVE"},
    {1002, "OVAP_CNS_ACTIVE"},
    {1003, "OVAP_AEC_ACTIVE"},
    {1004, "OVAP_EQ_ACTIVE"},
    {1005, "OVAP_BEAMFORMING_ACTIVE"},
    {1006, "OVAP_DEESSER_ACTIVE"},
    {1007, "OVAP_SWAP_LEFT_RIGHT"},
    {1008, "OVAP_CAPTURE_GAIN_OFFSET"},
    {1021, "OVAP_CNS_THRESHOLD"},
    {1022, "OVAP_CNS_RESIDUAL_EC_ACTIVE"},
    {1023, "OVAP_CNS_RESIDUAL_EC"},
    {1024, "OVAP_CNS_REDUCTION_MIN"},
    {1025, "OVAP_CNS_SMOOTHING"},
    {1026, "OVAP_CNS_FC_MIN"},
    {1027, "OVAP_CNS_FC_MAX"},
    {1028, "OVAP_CNS_RESIDUAL_ATT"},
    {1029, "OVAP_CNS_RESIDUAL_REL"},
    {1030, "OVAP_CNS_EXPNDR_MAX_ATTEN"},
    {1031, "OVAP_CNS_APPLY_GLOBAL_HP"},
    {1032, "OVAP_CNS_APPLY_GLOBAL_LP"},
    {1033, "OVAP_CNS_NUM_ACTIVE_BANDS"},
    {1034, "OVAP_CNS_ENVIRONMENT_ACTIVE"},
    {1035, "OVAP_CNS_OFFSET_HOLD_THR"},
    {1051, "OVAP_BEAMFORMING_FOCUS"},
    {1052, "OVAP_BEAMFORMING_DIRECTION"},
    {1053, "OVAP_BEAMFORMING_OOBSILENCE"},
    {1054, "OVAP_BEAMFORMING_OOBFOCUS"},
    {1055, "OVAP_BEAMFORMING_OOBLIMITDB"},
    {1056, "OVAP_BEAMFORMING_OOBTHRESHOLD"},
    {1057, "OVAP_BEAMFORMING_DIFFGAINDB"},
    {1058, "OVAP_BEAMFORMING_NC"},
    {1059, "OVAP_BEAMFORMING_NCSTRENGTHDB"},
    {1060, "OVAP_BEAMFORMING_DMIC"},
    {1061, "OVAP_BEAMFORMING_SWAPMIC"},
    {1062, "OVAP_BEAMFORMING_LOWTHROUGH"},
    {1063, "OVAP_BEAMFORMING_SELECT"},
    {1064, "OVAP_BEAMFORMING_MIC_TYPE"},
    {1081, "OVAP_COMPRESSOR_ACTIVE"},
    {1082, "OVAP_COMPRESSOR_MU_GAIN"},
    {1083, "OVAP_COMPRESSOR_THRESH"},
    {1084, "OVAP_COMPRESSOR_RATIO"},
    {1085, "OVAP_COMPRESSOR_ATTACK"},
    {1086, "OVAP_COMPRESSOR_RELEASE"},
    {1087, "OVAP_COMPRESSOR_HARD_KNEE"},
    {1101, "OVAP_EC_HALF_DUPLEX"},
    {1102, "OVAP_EC_1"},
    {1103, "OVAP_EC_2"},
    {1104, "OVAP_EC_3"},
    {1105, "OVAP_EC_4"},
    {1121, "OVAP_VOLUME_GAIN"},
    {1122, "OVAP_VOLUME_NOISE_GATE"},
    {1123, "OVAP_VOLUME_HARD_KNEE"},
    {1124, "OVAP_VOLUME_INPUT"},
    {1125, "OVAP_VOLUME_OUTPUT"},
};

// The fields of one band, in identifier order.
struct BandFields {
    const char* const* names;
    // Must equal the length of names: FindBand accepts any field below it, and FormatBand then
    // reads the array at that place.
    uint32_t count;
};

// The place in the list is the offset from the band's first identifier, so reordering would rename
// parameters. GAIN is at 2, which makes 42 the gain of band 1 in the first equaliser, whose
// identifiers start at 40.
constexpr const char* kEqualiserFields[] = {"TYPE", "FREQ", "GAIN", "Q", "ACTIVE"};
constexpr const char* kMultibandFields[] = {
    "ONOFF",      "SOLO",      "FILT_TYPE", "FREQUENCY", "Q",          "MAKEUP",   "REF_MODE",    "CHAN_MODE",
    "COMP_ONOFF", "COMP_KNEE", "COMP_ATK",  "COMP_REL",  "COMP_RATIO", "COMP_THR", "LIMITER_MODE",
};
constexpr BandFields kEqualiserBand{kEqualiserFields, 5};
constexpr BandFields kMultibandBand{kMultibandFields, 15};

// Bands of identifiers: band i (counted from 0) holds firstId + stride * i + field. The identifier
// text carries the band number counted from textFrom, the display name counts from shownFrom.
struct BandFamily {
    uint32_t firstId;
    // At least the field count, or neighbouring bands would overlap. A larger stride leaves
    // numbers between the bands that do not belong to the family.
    uint32_t stride;
    uint32_t bands;
    const char* format;  // band number, field
    int textFrom;
    int shownFrom;
    BandFields fields;
};

// The first two families interleave: both step by 10 and the second starts five higher, so 40 to
// 44 are band 1 of the first equaliser and 45 to 49 band 1 of the second. No identifier fits two
// families, so their order here is free.
constexpr BandFamily kBandFamilies[] = {
    {40, 10, 10, "OXAP_BAND%d_%s", 1, 1, kEqualiserBand},       // first equaliser
    {45, 10, 10, "OXAP_PEQ2_BAND%d_%s", 1, 1, kEqualiserBand},  // second equaliser
    {340, 10, 10, "OXAP_BAND%d_R_%s", 1, 1, kEqualiserBand},    // first equaliser, right channel
    {1160, 10, 10, "OVAP_EQ_BAND%d_%s", 1, 1, kEqualiserBand},  // capture equaliser
    {181, 15, 8, "OXAP_OVBAND%d_%s", 0, 1, kMultibandBand},     // multiband volume, shown from band 1
};

std::string ByDisplayRule(const std::string& identifier)
{
    // The prefix is not checked. substr throws for a text shorter than five characters, which none
    // of the tables' identifiers is.
    std::string shown = identifier.substr(5);  // "OXAP_" or "OVAP_"
    for (char& c : shown)
        if (c == '_')
            c = ' ';
    return shown;
}

std::string FormatBand(const BandFamily& family, int band, uint32_t field)
{
    // Longer texts would be cut at 63 characters; the longest that the families give, such as
    // OXAP_OVBAND7_LIMITER_MODE, has 25.
    char text[64];
    std::snprintf(text, sizeof(text), family.format, band, family.fields.names[field]);
    return text;
}

template <size_t N>
const NamedParam* FindNamed(const NamedParam (&table)[N], uint32_t id)
{
    for (const NamedParam& row : table)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Writes its three results only when it answers true; the band it gives counts from 0.
bool FindBand(uint32_t id, const BandFamily*& family, int& band, uint32_t& field)
{
    for (const BandFamily& row : kBandFamilies) {
        // Keeps the unsigned subtraction below from wrapping round for a smaller identifier.
        if (id < row.firstId)
            continue;
        const uint32_t offset = id - row.firstId;
        // The first test keeps the identifier within the last band, the second refuses the numbers
        // between bands. For 47 the first equaliser gives remainder 7, past its five fields, so
        // the search goes on to the second equaliser, where offset 2 is band 0, field 2: GAIN.
        if (offset / row.stride < row.bands && offset % row.stride < row.fields.count) {
            family = &row;
            band = static_cast<int>(offset / row.stride);
            field = offset % row.stride;
            return true;
        }
    }
    return false;
}

// Both texts of an identifier; false for a number that names no parameter.
bool LookUp(uint32_t id, std::string& identifier, std::string& displayName)
{
    const NamedParam* named = FindNamed(kRenderParams, id);
    if (!named)
        named = FindNamed(kCaptureParams, id);
    if (named) {
        identifier = named->identifier;
        // Identifier 22 has no name of its own, so OXAP_ATTACH_SYSTEM_VOLUME becomes ATTACH SYSTEM
        // VOLUME.
        displayName = named->displayName ? named->displayName : ByDisplayRule(identifier);
        return true;
    }
    const BandFamily* family = nullptr;
    int band = 0;
    uint32_t field = 0;
    if (!FindBand(id, family, band, field))
        return false;
    identifier = FormatBand(*family, family->textFrom + band, field);
    // Formatted a second time because the shown number can differ from the one in the identifier.
    // For 200 the multiband offset is 19, so band 1, field 4: the identifier is OXAP_OVBAND1_Q and
    // the display name OVBAND2 Q.
    displayName = ByDisplayRule(FormatBand(*family, family->shownFrom + band, field));
    return true;
}

std::string Unknown(uint32_t id)
{
    char text[32];
    // The cast shows identifiers from 0x80000000 up as negative numbers, so 0xFFFFFFFF reads
    // <Unknown -1>.
    std::snprintf(text, sizeof(text), "<Unknown %d>", static_cast<int>(id));
    return text;
}

// ---- Preset-list positions ----------------------------------------------------------------------

// A list holds each band as ACTIVE, TYPE, GAIN, FREQ, Q: these are their offsets from the band's
// TYPE identifier.
constexpr uint32_t kListBandOffsets[] = {4, 0, 2, 1, 3};

// Bands firstBand to lastBand of an equaliser whose band 1 starts at equaliserId, five positions a
// band from firstPosition on.
struct BandPositions {
    int firstPosition;
    uint32_t equaliserId;
    int firstBand;
    int lastBand;
};

// Positions firstPosition to lastPosition mapped to consecutive identifiers from firstId on.
struct PositionRun {
    int firstPosition;
    int lastPosition;
    uint32_t firstId;
};

constexpr PositionRun One(int position, uint32_t id) { return {position, position, id}; }
constexpr PositionRun Run(int firstPosition, int lastPosition, uint32_t firstId)
{
    return {firstPosition, lastPosition, firstId};
}

// Marks a position without a parameter. Zero could not do so, since identifier 0 is a real
// parameter, found at render position 71.
constexpr int32_t kNoParam = -1;

// Fails to compile when a position lies outside the list or is mapped twice.
template <size_t Positions, size_t B, size_t R>
constexpr std::array<int32_t, Positions> BuildPositionMap(const BandPositions (&bands)[B], const PositionRun (&runs)[R])
{
    std::array<int32_t, Positions> map{};
    // The array starts out as zeros, which would read as identifier 0 at each position left
    // unmapped.
    for (size_t p = 0; p < Positions; ++p)
        map[p] = kNoParam;
    auto place = [&map](int position, uint32_t id) {
        // Reaching the throw means the call is no constant expression, which the constexpr maps
        // below require, so the mistake shows up in the build. The range is tested before the slot
        // is read.
        if (position < 0 || static_cast<size_t>(position) >= Positions || map[position] != kNoParam)
            throw "position outside the list or mapped twice";
        map[position] = static_cast<int32_t>(id);
    };
    // Positions count from the row's first band, identifiers from band 1 of the equaliser. In the
    // row {121, 40, 6, 10}, band 7 starts at position 121 + 5 = 126, and its first entry is 40 +
    // 60 + 4 = 104, the ACTIVE field of that band.
    for (const BandPositions& run : bands)
        for (int b = run.firstBand; b <= run.lastBand; ++b)
            for (int k = 0; k < 5; ++k)
                place(run.firstPosition + 5 * (b - run.firstBand) + k,
                      run.equaliserId + 10 * (b - 1) + kListBandOffsets[k]);
    // Both ends are included: Run(149, 154, 32) covers six positions and maps 151 to 34.
    for (const PositionRun& run : runs)
        for (int p = run.firstPosition; p <= run.lastPosition; ++p)
            place(p, run.firstId + static_cast<uint32_t>(p - run.firstPosition));
    return map;
}

// The first equaliser and the right channel take two rows each because their bands are not
// contiguous in the list: bands 1 to 5 of the first equaliser fill positions 0 to 24, bands 6 to
// 10 fill 121 to 145.
constexpr BandPositions kRenderBands[] = {
    {0, 40, 1, 5},     // first equaliser, bands 1 to 5
    {30, 340, 1, 6},   // right channel, bands 1 to 6
    {121, 40, 6, 10},  // first equaliser, bands 6 to 10
    {175, 45, 1, 10},  // second equaliser
    {240, 340, 7, 10}, // right channel, bands 7 to 10
};

// The multiband volume needs just one run because the list keeps its fields in identifier order:
// position 261 is the switch, 180, and the next 120 positions are eight bands of fifteen fields,
// 181 to 300.
constexpr PositionRun kRenderRuns[] = {
    Run(261, 381, 180),  // multiband volume
    One(71, 0),   One(73, 2),   One(74, 1),   One(75, 11),  One(76, 12),
    One(92, 15),  One(93, 16),  One(94, 17),  One(95, 8),   One(96, 5),
    One(99, 14),  One(100, 10), One(101, 7),  One(102, 4),  One(103, 18),
    One(104, 3),  One(105, 21), One(106, 6),  One(107, 9),  One(108, 13),
    One(109, 20), One(110, 19), Run(111, 115, 23), One(116, 30), One(119, 28),
    One(120, 29), Run(149, 154, 32), Run(155, 161, 157), Run(162, 167, 150), One(169, 156),
    One(172, 38), One(174, 39), One(229, 164), One(230, 167), One(231, 168),
    One(232, 165), One(233, 166), Run(234, 239, 169), One(391, 175), One(392, 176),
};

constexpr BandPositions kCaptureBands[] = {
    {10, 1160, 1, 10},  // capture equaliser
};

// Positions named neither here nor in the band row, such as 98 and 103, stay unmapped and are
// refused at lookup. The equaliser fills 10 to 59, which is why the runs skip from 9 to 60.
constexpr PositionRun kCaptureRuns[] = {
    One(0, 1000), Run(1, 9, 1051),
    One(60, 1004), One(61, 1005), One(62, 1002), Run(63, 69, 1021), One(70, 1003),
    Run(71, 74, 1102), One(75, 1101), Run(76, 78, 1028), One(79, 1035), One(80, 1031),
    One(81, 1001), Run(82, 86, 1121), Run(87, 93, 1081), One(94, 1060), One(95, 1064),
    One(96, 1061), One(97, 1062), One(99, 1006), Run(100, 102, 1032), One(104, 1007),
    One(109, 1008),
};

// The template argument is the list length, one more than the highest position mapped: 392 here
// and 109 for capture. Mapping a higher position needs a larger length, or the build stops.
constexpr auto kRenderPositions = BuildPositionMap<393>(kRenderBands, kRenderRuns);
constexpr auto kCapturePositions = BuildPositionMap<110>(kCaptureBands, kCaptureRuns);

template <size_t N>
bool MapPosition(const std::array<int32_t, N>& map, int position, uint32_t& id)
{
    // The range tests come first, as they guard the array access. A gap is refused just like a
    // position outside the list; either way a line goes to standard output and id keeps its old
    // value.
    if (position < 0 || static_cast<size_t>(position) >= N || map[position] == kNoParam) {
        std::printf("Unknown Param %d\n", position);
        return false;
    }
    id = static_cast<uint32_t>(map[position]);
    return true;
}

} // namespace

// Gives a text for any number, so the result has to be compared with the "<Unknown" form to learn
// whether the parameter exists.
std::string GetParamIdentifier(uint32_t id)
{
    std::string identifier, displayName;
    return LookUp(id, identifier, displayName) ? identifier : Unknown(id);
}

std::string GetParamDisplayName(uint32_t id)
{
    std::string identifier, displayName;
    return LookUp(id, identifier, displayName) ? displayName : Unknown(id);
}

// Position 2 gives 42: it is the third entry of band 1, and the third entry of a band is its GAIN,
// two above the band's first identifier, 40.
bool RenderPluginParamToApoParam(int position, uint32_t& id)
{
    return MapPosition(kRenderPositions, position, id);
}

// Positions are not interchangeable between the lists: 0 is identifier 1000 here but 44 in the
// render list.
bool CapturePluginParamToApoParam(int position, uint32_t& id)
{
    return MapPosition(kCapturePositions, position, id);
}
