// The menu model behind pop-up controls and the preset menus: item trees, menu data, the platform
// menu and the menu with its own data. Building and showing menus are the framework library's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VorlaAPI.h"
#include "VorlaTypes.h"

class VCWindow;
class VTResContainerType;

// One menu item with its text, its id and its sub-items (owned; copies copy them).
class VORLA_API VCMenuItemData
{
public:
    VCMenuItemData();
    VCMenuItemData(const char* text, short id);
    VCMenuItemData(const VCMenuItemData& other);
    VCMenuItemData& operator=(const VCMenuItemData& other);
    virtual ~VCMenuItemData();
    // A copy of the item of its own class, with copies of its sub-items.
    virtual VCMenuItemData* Clone() const;

    enum EKind
    {
        eKindItem = 0,
        eKindSeparator = 1,
        eKindTitle = 2,
        eKindSubMenu = 3,
    };
    virtual EKind GetKind() const { return eKindItem; }

    std::vector<VCMenuItemData*>& getSubMenuItemVec() { return m_subItems; }
    const std::vector<VCMenuItemData*>& getSubMenuItemVec() const { return m_subItems; }
    // Takes the item over.
    VCMenuItemData* AddSubItem(VCMenuItemData* item);
    void ClearSubItems();
    const std::string& GetText() const { return m_text; }
    short GetID() const { return m_id; }
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    std::string m_text;
    int16_t m_id;
    bool m_checked;
    bool m_enabled;
    std::vector<VCMenuItemData*> m_subItems;
};

class VCMenuItemData_Seperator : public VCMenuItemData
{
public:
    VCMenuItemData_Seperator() {}
    VCMenuItemData_Seperator(const VCMenuItemData_Seperator& other) : VCMenuItemData(other) {}
    VCMenuItemData_Seperator& operator=(const VCMenuItemData_Seperator& other)
    {
        VCMenuItemData::operator=(other);
        return *this;
    }
    VCMenuItemData* Clone() const override { return new VCMenuItemData_Seperator(*this); }
    EKind GetKind() const override { return eKindSeparator; }
};

class VCMenuItemData_Title : public VCMenuItemData
{
public:
    VCMenuItemData_Title(const char* text = "") : VCMenuItemData(text, -1) {}
    VCMenuItemData_Title(const VCMenuItemData_Title& other) : VCMenuItemData(other) {}
    VCMenuItemData_Title& operator=(const VCMenuItemData_Title& other)
    {
        VCMenuItemData::operator=(other);
        return *this;
    }
    VCMenuItemData* Clone() const override { return new VCMenuItemData_Title(*this); }
    EKind GetKind() const override { return eKindTitle; }
};

class VCMenuItemData_SubMenu : public VCMenuItemData
{
public:
    VCMenuItemData_SubMenu(const char* text = "") : VCMenuItemData(text, -1) {}
    VCMenuItemData_SubMenu(const VCMenuItemData_SubMenu& other) : VCMenuItemData(other) {}
    VCMenuItemData_SubMenu& operator=(const VCMenuItemData_SubMenu& other)
    {
        VCMenuItemData::operator=(other);
        return *this;
    }
    VCMenuItemData* Clone() const override { return new VCMenuItemData_SubMenu(*this); }
    EKind GetKind() const override { return eKindSubMenu; }
};

// A menu's items under one root item.
class VCMenuData
{
public:
    VCMenuData() : m_chosenID(-1) {}
    VCMenuData(const VCMenuData&) = default;
    VCMenuData& operator=(const VCMenuData&) = default;
    virtual ~VCMenuData() {}

    VCMenuItemData& GetRootMenu() { return m_root; }
    const VCMenuItemData& GetRootMenu() const { return m_root; }

    int64_t m_chosenID;  // the id the menu last answered, -1 for none
    VCMenuItemData m_root;
};

// A platform menu (a menu handle) built from menu data.
class VORLA_API VCMenu
{
public:
    VCMenu() : m_menu(nullptr), m_resContainer(nullptr), m_window(nullptr), m_lastChosen(-1) {}
    // Copies share nothing platform: a copy holds no menu until it builds its own.
    VCMenu(const VCMenu& other);
    VCMenu& operator=(const VCMenu& other);
    virtual ~VCMenu();

    void* GetMenuRef() const { return m_menu; }
    void SetForImagesSupport(VTResContainerType* container, VCWindow* window)
    {
        m_resContainer = container;
        m_window = window;
    }

    // Builds the platform menu from the items (releasing one built before); false when it cannot
    // be made. Items keep their ids as commands; separators, titles and sub-menus follow their kind.
    bool Build(const VCMenuItemData& root);
    void Destroy();
    // Shows the menu at the point (screen coordinates) for the window (a window handle) and
    // answers the id chosen, or -1 when the menu was dismissed or cannot be shown.
    long Track(void* window, long screenH, long screenV);

    std::vector<const VCMenuItemData*> m_items;  // by command, while built
    std::vector<void*> m_subMenus;               // platform sub-menus, while built
    void* m_menu;
    VTResContainerType* m_resContainer;  // not owned
    VCWindow* m_window;                  // not owned
    int64_t m_lastChosen;
};

class VCToolBarMenu : public VCMenu
{
};

// A menu with data of its own (or the data it is pointed at).
class VORLA_API VCMenuEx
{
public:
    VCMenuEx() : m_menuData(&m_ownData), m_reserved(0) {}
    VCMenuEx(const VCMenuEx& other);
    VCMenuEx& operator=(const VCMenuEx& other);
    virtual ~VCMenuEx();

    VCMenu& GetMenu() { return m_menu; }
    VCMenuData* GetMenuData() { return m_menuData; }
    const VCMenuData* GetMenuData() const { return m_menuData; }
    void SetMenuData(VCMenuData* data) { m_menuData = data != nullptr ? data : &m_ownData; }
    void* GetMenuRef() const { return m_menu.GetMenuRef(); }
    operator void*() const { return m_menu.GetMenuRef(); }

    VCMenu m_menu;
    VCMenuData m_ownData;
    VCMenuData* m_menuData;  // the data in use: its own, or one it was pointed at (not owned)
    uint64_t m_reserved;
};
