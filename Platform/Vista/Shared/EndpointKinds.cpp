/*
 * Holds two constant tables and the lookups over them: one gives the registry names for an
 * endpoint kind, the other the kinds that each built-in effect class serves. Both are fixed at
 * compile time and never change.
 */
#include "EndpointKinds.h"

namespace {

constexpr const char* kRenderBranch = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render";
constexpr const char* kCaptureBranch = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture";

// The catch-all row must stay last, because FindEndpointKind returns the last row when no kind
// matches.
constexpr EndpointKind kEndpointKinds[] = {
    {kEndpointRenderLocal, kRenderBranch, "{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},1", "GUIDs_LFX"},
    {kEndpointRenderGlobal, kRenderBranch, "{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},2", "GUIDs"},
    {kEndpointCapture, kCaptureBranch, "{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},1", "GUIDs_Capture"},
    // any other kind
    {0, kRenderBranch, "{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},1", "GUIDs_Capture"},
};

}  // namespace

const EndpointKind& FindEndpointKind(uint32_t kind)
{
    for (const EndpointKind& row : kEndpointKinds) {
        if (row.kind == kind)
            return row;
    }
    return kEndpointKinds[sizeof(kEndpointKinds) / sizeof(kEndpointKinds[0]) - 1];
}

const BuiltInApo kBuiltInApos[] = {
    {"{902445EE-6CB4-45f8-A14F-A34C3FECBA34}", kApoForAllKinds},
    {"{22DF4E87-F39A-4cbd-988C-BF3F49CDA965}", kApoForAllKinds},
    {"{AAF1A9FE-267C-4528-ADFE-F34397B99B6D}", kApoForAllKinds},
    {"{44444440-42ce-433f-9992-8eb7976b907b}", kApoForAllKinds},
    {"{919E321F-A0D6-460d-9333-1A0FAD222AB7}", kApoForAllKinds},
    {"{62dc1a93-ae24-464c-a43e-452f824c4250}", kApoForKind1},
    {"{DC253AB8-10DC-483c-AB5F-D6A4E189FD70}", kApoForKind1},
    {"{637C490D-EEE3-4C0A-973F-371958802DA2}", kApoForKind2 | kApoForKind3},
    {"{A27368B3-D810-42ce-B114-83900258B8EC}", kApoForKind2 | kApoForKind3},
    {"{BDB16ABE-CCCB-4db2-8874-E3DE0F63C52B}", kApoForKind3},
    {"{eeeeee85-667f-4aac-b04f-fb6ba4c6ac6c}", kApoForKind3},
};
// Counted here because the header declares the array without its length, so sizeof works only in
// this file.
const size_t kBuiltInApoCount = sizeof(kBuiltInApos) / sizeof(kBuiltInApos[0]);

bool BuiltInApoApplies(const BuiltInApo& apo, uint32_t kind)
{
    // The all-kinds mark is compared as a whole, so a kind such as 7 matches only classes carrying
    // it. The range check comes before the shift to keep it valid. For a mask of 4 | 8 = 12, kind
    // 2 tests 12 & 4 and applies, while kind 1 tests 12 & 2 and does not.
    return apo.kinds == kApoForAllKinds || (kind >= 1 && kind <= 3 && (apo.kinds & (1u << kind)) != 0);
}
