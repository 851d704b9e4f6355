// The GUI variants: one constant row per edition, page, resolution class, launcher and maker
// build that this library and its siblings serve. The algorithm finds its row by the sub-type
// code of the sub-component that the host created. None of these functions allocates.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of the flag word that this library tests.
constexpr uint32_t kGuiVariantMetersFromSharedMemory = 0x8;
constexpr uint32_t kGuiVariantFollowsSystemVolume = 0x10;
constexpr uint32_t kGuiVariantLauncher = 0x20;
constexpr uint32_t kGuiVariantMetersOnly = 0x400;

// One build of a variant: the maker, the codec vendor and the plug-in library file.
struct GuiVariantEntry
{
    uint32_t oemId;
    uint32_t vendorId;
    const char* fileName;
};

struct GuiVariant
{
    const char* subTypeCode;
    const char* description;
    const GuiVariantEntry* entries;
    uint32_t entryCount;
    int32_t edition;      // index into the edition names; -1 in the effect-kind rows
    uint32_t flags;
    uint32_t secondFlag;  // carried for the sibling libraries
    uint32_t widthBelow120Dpi;
    uint32_t heightBelow120Dpi;
    uint32_t widthFrom120Dpi;
    uint32_t heightFrom120Dpi;
    uint32_t generation;  // carried for the sibling libraries
};

// Texts that the naming and file operations write: 259 characters and the terminator.
constexpr size_t kGuiVariantTextSize = 260;

// The first row whose sub-type code equals the whole text, byte by byte; null when none does.
const GuiVariant* FindGuiVariant(const char* subTypeCode);
int32_t GetGuiVariantCount();
const GuiVariant* GetGuiVariant(int32_t index);

// Every query of a missing row (null) answers "no", zero or null.
bool GuiVariantHasFlag(const GuiVariant* row, uint32_t mask);
uint32_t GetGuiVariantEntryCount(const GuiVariant* row);
const GuiVariantEntry* GetGuiVariantEntry(const GuiVariant* row, uint32_t index);
bool GuiVariantHasOem(const GuiVariant* row, uint32_t oemId);
bool GuiVariantHasVendor(const GuiVariant* row, uint32_t vendorId);
void GetGuiVariantWindowSize(const GuiVariant* row, uint32_t dpi, uint32_t* width, uint32_t* height);
bool GuiVariantIsEditionOne(const GuiVariant* row);
bool GuiVariantIsEditionZero(const GuiVariant* row);

bool GetGuiVariantEditionName(const GuiVariant* row, char (&name)[kGuiVariantTextSize]);
// Writes "<maker>", "<maker> - <vendor>" or " - <vendor>"; true when anything was written.
bool FormatOemVendorName(uint32_t oemId, uint32_t vendorId, char (&text)[kGuiVariantTextSize]);
