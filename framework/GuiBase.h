// The GUI's base records as the plug-in GUI base needs them: drawables, selectables, skin images,
// the window wrapper, the drawing context and the event record. Their bodies are the framework
// library's; drawing itself comes with the controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

// Results of the GUI operations.
enum : long
{
    kGuiNoSuchControl = -3501,
    kGuiDescriptionMissing = -3502,    // the module has no GUI description
    kGuiDescriptionMalformed = -3503,
    kGuiNoWindow = -3504,              // not a window of this session
    kGuiNotReady = -3500,              // the drawing context is not initialised yet
};

// Base of everything drawn: whether it is visible, whether it waits for a redraw, and where.
class VORLA_API CDrawable
{
public:
    CDrawable() : m_visible(false), m_needRefresh(false), m_enabled(true) {}
    CDrawable(const CDrawable&) = default;
    CDrawable& operator=(const CDrawable&) = default;

    virtual ~CDrawable();                                       // 0
    // Adds the rectangle to the area that waits for a redraw.
    virtual void SetRefresh(const VURect<short>& rect);         // 1
    // The whole drawable rectangle waits for a redraw.
    virtual void SetRefresh();                                  // 2
    virtual bool NeedRefresh() const;                           // 3
    // Visible when the region is not empty.
    virtual void SetVisible(const VCRegion& region);            // 4
    virtual void SetVisible(bool visible);                      // 5
    virtual void SetDrawableRect(const VURect<short>& rect);    // 6

    bool IsVisible() const { return m_visible; }
    const VURect<short>& GetDrawableRect() const { return m_drawableRect; }
    // The area waiting for a redraw (empty when none) and its end.
    const VURect<short>& GetRefreshRect() const { return m_refreshRect; }
    void ClearRefresh()
    {
        m_needRefresh = false;
        m_refreshRect = VURect<short>();
    }

    bool m_visible;
    bool m_needRefresh;
    bool m_enabled;
    VURect<short> m_drawableRect;
    VURect<short> m_refreshRect;  // the library's: the area waiting for a redraw
};

class VCEventData;

// Takes part in keyboard selection.
class VORLA_API CSelectable
{
public:
    CSelectable() : m_minSelection(0), m_maxSelection(0), m_selection(0) {}
    CSelectable(const CSelectable&) = default;
    CSelectable& operator=(const CSelectable&) = default;
    virtual ~CSelectable();

    virtual void SetSelectionSelf(long selection);
    virtual bool CanDoSelectionSelf(long selection) const;
    virtual bool IsStrictSelectSelf();
    virtual void SetModeSelf(unsigned long mode);
    virtual bool CanDoModeSelf(unsigned long mode) const;
    virtual bool CanSwapSelectionsSelf(const CSelectable* other) const;

    long GetMinSelection() const { return m_minSelection; }
    long GetMaxSelection() const { return m_maxSelection; }

    int32_t m_minSelection;
    int32_t m_maxSelection;
    int32_t m_selection;  // the library's
};

// A selectable that keeps the list of its selectable children.
class VORLA_API CSelectableHome : public CSelectable
{
public:
    ~CSelectableHome() override;
    virtual long DirectionFromTabModifiers(VCEventData* event);
    virtual void BuildSelectableListSelf();

    void BuildSelectableList();

    std::vector<CSelectable*> m_selectables;  // not owned
};

// A skin image, by the id of its PNG resource.
class VORLA_API CVOImage : public CXMLable
{
public:
    CVOImage() : m_resID(-1), m_imageRef(nullptr) {}
    CVOImage(const CVOImage&) = default;
    CVOImage& operator=(const CVOImage&) = default;
    ~CVOImage() override;

    bool IsValid() const { return static_cast<uint16_t>(m_resID) != 0xFFFF; }
    bool IsTextureLoaded() const { return m_imageRef != nullptr; }
    int16_t GetResID() const { return m_resID; }
    void SetResID(int16_t id) { m_resID = id; }
    VURect<short> GetBoundRect() const { return m_bounds; }
    VCPoint<short> GetPosition() const { return m_position; }
    void* GetImageRef() const { return m_imageRef; }
    void SetImageRef(void* image) { m_imageRef = image; }

    int16_t m_resID;
    VURect<short> m_bounds;
    VCPoint<short> m_position;
    void* m_imageRef;  // shared texture
};

// The framework's wrapper of a platform window. The host makes one for the window it gives the
// plug-in; the platform window (a window handle) comes first.
class VCWindow
{
public:
    explicit VCWindow(void* platformWindow = nullptr) : m_platformWindow(platformWindow) {}

    void* GetPlatformWindow() const { return m_platformWindow; }

    void* m_platformWindow;
    VURect<short> m_bounds;
};

class VCFontInfo
{
public:
    VCFontInfo() : m_size(0), m_style(0) {}
    VCFontInfo(const VCFontInfo&) = default;
    VCFontInfo& operator=(const VCFontInfo&) = default;
    virtual ~VCFontInfo() {}

    std::string m_name;
    int32_t m_size;
    int32_t m_style;
};

// The drawing context of the plug-in window; initialised once it has a window.
class VORLA_API CGraphicManagerAbs
{
public:
    CGraphicManagerAbs();
    CGraphicManagerAbs(const CGraphicManagerAbs&) = delete;
    CGraphicManagerAbs& operator=(const CGraphicManagerAbs&) = delete;
    virtual ~CGraphicManagerAbs();

    // Binds the context to the window; it is initialised when that is a live platform window.
    bool Init(const VCWindow* window);
    void Release();

    const VCWindow* GetWindow() const { return m_window; }
    bool IsInitialized() const { return m_initialized; }
    void SetEmbededGraphicManager(bool embedded) { m_embedded = embedded; }

    const VCWindow* m_window;  // not owned
    bool m_initialized;
    bool m_embedded;
    VCFontInfo m_defaultFont;
};

// The platform message behind an event (a pointer to a window message), or null.
class VCEventMessage
{
public:
    VCEventMessage() : m_message(nullptr) {}
    // A copy starts empty: the message belongs to the event that was delivered.
    VCEventMessage(const VCEventMessage&) : m_message(nullptr) {}
    VCEventMessage& operator=(const VCEventMessage& other)
    {
        m_message = other.m_message;
        return *this;
    }

    void* m_message;
};

// Mouse buttons in the event's button flags.
enum EMouseButton
{
    eMouseButtonLeft = 0,
    eMouseButtonRight = 1,
    eMouseButtonOther = 2,  // a press that the plug-in GUI keeps away from its controls
    kMouseButtonCount = 3,
};

// One GUI event: where it happened, which buttons and modifiers were down, and for keys which key.
class VORLA_API VCEventData
{
public:
    VCEventData();
    VCEventData(const VCEventData& other);
    VCEventData& operator=(const VCEventData& other) = default;

    short GetControlID() const { return m_controlID; }
    void SetControlID(short id) { m_controlID = id; }
    short GetCommand() const { return m_command; }
    void SetCommand(short command) { m_command = command; }
    VCEventMessage* GetSystemMsg() { return &m_systemMsg; }
    void SetSystemMsg(const VCEventMessage& message) { m_systemMsg = message; }
    bool GetModalWindowOnMouseDownFlag() const { return m_modalWindowOnMouseDown; }
    void SetModalWindowOnMouseDownFlag(bool on) { m_modalWindowOnMouseDown = on; }
    // The flags of the mouse buttons (EMouseButton), kMouseButtonCount of them.
    bool* GetMouseButtonPressed();

    VCPoint<short> Where() const { return VCPoint<short>(m_whereH, m_whereV); }
    void SetWhere(short h, short v)
    {
        m_whereH = h;
        m_whereV = v;
    }

    int16_t m_whereH;
    int16_t m_whereV;
    int16_t m_wheelDelta;  // in wheel notches, positive away from the user
    int16_t m_clickCount;
    int16_t m_controlID;
    int16_t m_command;
    int32_t m_keyCode;     // the virtual key of a key event
    int32_t m_character;   // the character it gives, 0 for none
    int32_t m_time;        // milliseconds
    bool m_mouseButtons[kMouseButtonCount];
    bool m_shift;
    bool m_control;
    bool m_alt;
    bool m_repeat;
    VCEventMessage m_systemMsg;
    bool m_modalWindowOnMouseDown;
};

namespace vo {

// The GUI description's flags, in the library's order.
struct GuiFlags_type
{
    GuiFlags_type() : m_bits(0) {}
    std::vector<bool>& GetVec() { return m_flags; }

    std::vector<bool> m_flags;
    uint64_t m_bits;
};

} // namespace vo

// Fills the region with the part of the window that can be seen, in the window's client
// coordinates: empty when the window or one of its ancestors is hidden or minimised, or when other
// windows cover it whole. 0, or kGuiNoWindow (and an empty region) when it is no window.
VORLA_API long VMGetVisibleRegion(const VCWindow& window, VCRegion& region);
