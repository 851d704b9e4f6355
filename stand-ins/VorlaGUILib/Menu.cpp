// Menus: item trees copied whole, the platform menu built from them and shown for a window.
#include "Menu.h"

#include <windows.h>

#include "GuiInternals.h"

// Describes menus as trees of items and turns such a tree into a Windows popup menu that can be
// shown. Build walks the tree, appends the platform entries and records each choosable item in
// m_items, so that an item's command number is its place in that list plus one. Track shows the
// menu and reads the same list to turn the command back into an item id, so a successful Build
// must come first. The list points into the caller's tree, which has to stay alive and unchanged
// while Track may still run.
VCMenuItemData::VCMenuItemData() : m_id(-1), m_checked(false), m_enabled(true) {}

VCMenuItemData::VCMenuItemData(const char* text, short id)
    : m_text(text != nullptr ? text : ""), m_id(id), m_checked(false), m_enabled(true)
{
}

VCMenuItemData::VCMenuItemData(const VCMenuItemData& other)
    : m_text(other.m_text), m_id(other.m_id), m_checked(other.m_checked), m_enabled(other.m_enabled)
{
    // Each sub-item is cloned, which runs this constructor again one level down. Sharing the
    // pointers instead would have both trees delete the same items.
    for (const VCMenuItemData* item : other.m_subItems)
        m_subItems.push_back(item->Clone());
}

VCMenuItemData& VCMenuItemData::operator=(const VCMenuItemData& other)
{
    if (this == &other)
        return *this;
    // Copies first: the other item may be one of our own sub-items.
    std::vector<VCMenuItemData*> copies;
    for (const VCMenuItemData* item : other.m_subItems)
        copies.push_back(item->Clone());
    m_text = other.m_text;
    m_id = other.m_id;
    m_checked = other.m_checked;
    m_enabled = other.m_enabled;
    // This may delete the other item itself, so its text, id and flags have to be read before it
    // as well.
    ClearSubItems();
    m_subItems = copies;
    return *this;
}

VCMenuItemData::~VCMenuItemData()
{
    ClearSubItems();
}

VCMenuItemData* VCMenuItemData::Clone() const
{
    return new VCMenuItemData(*this);
}

// The parent takes ownership and deletes the item later, so it must come from new and belong to no
// other tree. Null is not added and is handed back as it came.
VCMenuItemData* VCMenuItemData::AddSubItem(VCMenuItemData* item)
{
    if (item != nullptr)
        m_subItems.push_back(item);
    return item;
}

void VCMenuItemData::ClearSubItems()
{
    for (VCMenuItemData* item : m_subItems)
        delete item;
    m_subItems.clear();
}

// The copy gets no platform menu, since two owners would destroy one handle twice. It needs its
// own Build before Track can show anything.
VCMenu::VCMenu(const VCMenu& other)
    : m_menu(nullptr), m_resContainer(other.m_resContainer), m_window(other.m_window), m_lastChosen(other.m_lastChosen)
{
}

VCMenu& VCMenu::operator=(const VCMenu& other)
{
    if (this != &other) {
        Destroy();
        m_resContainer = other.m_resContainer;
        m_window = other.m_window;
        m_lastChosen = other.m_lastChosen;
    }
    return *this;
}

VCMenu::~VCMenu()
{
    Destroy();
}

namespace {

// Numbers run through the whole tree because all levels share one items list: item A, a sub-menu
// with B and C, then item D get commands 1, 2, 3 and 4. It stops at the first failure and leaves
// the entries made so far to the caller.
bool Append(HMENU menu, const VCMenuItemData& root, std::vector<const VCMenuItemData*>& items,
            std::vector<void*>& subMenus)
{
    for (const VCMenuItemData* item : root.getSubMenuItemVec()) {
        const std::wstring text = voGui::Widen(item->GetText());
        BOOL done = FALSE;
        switch (item->GetKind()) {
        case VCMenuItemData::eKindSeparator:
            done = AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case VCMenuItemData::eKindTitle:
            done = AppendMenuW(menu, MF_STRING | MF_DISABLED | MF_GRAYED, 0, text.c_str());
            break;
        case VCMenuItemData::eKindSubMenu: {
            // A sub-menu belongs to its parent once appended; until then it is destroyed here.
            HMENU sub = CreatePopupMenu();
            if (sub == nullptr)
                return false;
            // Filled first, attached second: when filling fails, the sub-menu is never attached
            // and can still be destroyed on its own.
            done = Append(sub, *item, items, subMenus) &&
                   AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            if (!done)
                DestroyMenu(sub);
            else
                subMenus.push_back(sub);
            break;
        }
        case VCMenuItemData::eKindItem:
            // Commands count from 1: 0 is "nothing chosen".
            items.push_back(item);
            done = AppendMenuW(menu,
                               MF_STRING | (item->IsChecked() ? MF_CHECKED : 0) |
                                   (item->IsEnabled() ? 0 : MF_DISABLED | MF_GRAYED),
                               static_cast<UINT_PTR>(items.size()), text.c_str());
            break;
        }
        if (!done)
            return false;
    }
    return true;
}

} // namespace

bool VCMenu::Build(const VCMenuItemData& root)
{
    Destroy();
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return false;
    // Stored before the entries are added, so that Destroy can free a half-built menu when Append
    // fails.
    m_menu = menu;
    if (!Append(menu, root, m_items, m_subMenus)) {
        Destroy();
        return false;
    }
    return true;
}

// Does no harm when nothing is built. The items are only forgotten, not deleted, because they
// belong to the caller's tree.
void VCMenu::Destroy()
{
    // Destroying the menu destroys the sub-menus appended to it.
    if (m_menu != nullptr)
        DestroyMenu(static_cast<HMENU>(m_menu));
    m_menu = nullptr;
    m_subMenus.clear();
    m_items.clear();
}

// Gives the chosen item's id, or -1 when nothing was built, no window was given or the menu was
// dismissed. An item whose own id is -1 cannot be told apart from these cases.
long VCMenu::Track(void* window, long screenH, long screenV)
{
    m_lastChosen = -1;
    if (m_menu == nullptr || window == nullptr)
        return -1;
    // TPM_RETURNCMD makes the call wait and return the command number itself instead of sending a
    // command message to the window.
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(static_cast<HMENU>(m_menu),
                                                            TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN |
                                                                TPM_LEFTBUTTON,
                                                            static_cast<int>(screenH), static_cast<int>(screenV),
                                                            static_cast<HWND>(window), nullptr));
    if (command == 0 || command > m_items.size())
        return -1;
    m_lastChosen = m_items[command - 1]->GetID();
    return static_cast<long>(m_lastChosen);
}

VCMenuEx::VCMenuEx(const VCMenuEx& other)
    : m_menu(other.m_menu), m_ownData(other.m_ownData), m_menuData(&m_ownData), m_reserved(other.m_reserved)
{
    // m_menuData points either at the object's own data or at data held elsewhere. Only the
    // outside pointer is taken over; the other object's own data would vanish with it.
    if (other.m_menuData != &other.m_ownData)
        m_menuData = other.m_menuData;
}

VCMenuEx& VCMenuEx::operator=(const VCMenuEx& other)
{
    if (this != &other) {
        m_menu = other.m_menu;
        m_ownData = other.m_ownData;
        m_menuData = other.m_menuData == &other.m_ownData ? &m_ownData : other.m_menuData;
        m_reserved = other.m_reserved;
    }
    return *this;
}

VCMenuEx::~VCMenuEx() {}
