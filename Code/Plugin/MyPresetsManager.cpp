/*
 * Lets the framework build the Save menu, then takes one item out of it.
 */
#include "MyPresetsManager.h"

#include <windows.h>

CMyPresetsManager::CMyPresetsManager(const CPublicAlg& algorithm) : CPresetsManager(algorithm) {}

CMyPresetsManager::~CMyPresetsManager() {}

long CMyPresetsManager::SaveMenu_PrepareMenu(CMenuDescription& menu)
{
    const long result = CPresetsManager::SaveMenu_PrepareMenu(menu);
    std::vector<CMenuItem>& items = *menu.GetMenuItems();
    for (size_t position = 0; position < items.size(); ++position) {
        if (items[position].m_type != eMenuItemSaveAsDefaultPreset)
            continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
        // List and native menu share positions, so both must lose the same one; the loop ends here
        // because later positions have moved up.
        DeleteMenu(static_cast<HMENU>(menu.GetMenuHandle()), static_cast<UINT>(position), MF_BYPOSITION);
        break;
    }
    return result;
}
