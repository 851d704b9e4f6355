// Where the plug-in library of a variant's build lies: beside the host's executable or in the
// Windows System folder. Paths are bounded to 259 characters; a longer one is not found.
#pragma once

#include "GuiVariants.h"

// Folder selectors of FindFileInFolder.
constexpr int kExecutableFolder = 0;
constexpr int kSystemFolder = 1;

// For each entry with both ids, in order, the first file that FindFileNearHostOrSystem finds.
bool FindGuiVariantFile(const GuiVariant* row, uint32_t oemId, uint32_t vendorId,
                        char (&path)[kGuiVariantTextSize]);
// The file beside the executable, else the one in the System folder. The path is empty when
// neither exists.
bool FindFileNearHostOrSystem(const char* fileName, char (&path)[kGuiVariantTextSize]);
bool FindFileInFolder(int folder, const char* fileName, char (&path)[kGuiVariantTextSize]);
