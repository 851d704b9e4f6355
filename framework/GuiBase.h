// The GUI's base records: drawables, selectables, the hover state, skin images, fonts, the window
// wrapper, the drawing context, the event record with its dispatcher, and the creation options of the
// library's factories. Their bodies are the framework library's.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voFM.h"
#include "voXML.h"

class VTResContainerType;

// Results of the GUI operations.
enum : long
{
    kGuiNoSuchControl = -3501,
    kGuiDescriptionMissing = -3502,    // the module has no GUI description
    kGuiDescriptionMalformed = -3503,
    kGuiNoWindow = -3504,              // not a window of this session
    kGuiNotReady = -3500,              // the drawing context is not initialised yet
};

// Base of everything drawn: whether it is visible, whether it waits for a redraw, whether it is
// hidden, and where. A control's redraw request goes to its GUI.
class VORLA_API CDrawable
{
public:
    CDrawable() : m_visible(false), m_needRefresh(false), m_hidden(false) {}
    CDrawable(const CDrawable&) = default;
    CDrawable& operator=(const CDrawable&) = default;

    virtual ~CDrawable();                                       // 0
    // Marks the drawable as waiting for a redraw of the rectangle.
    virtual void SetRefresh(const VURect<short>& rect);         // 1
    // The whole drawable rectangle waits for a redraw.
    virtual void SetRefresh();                                  // 2
    virtual bool NeedRefresh() const;                           // 3
    // Visible when the region is not empty.
    virtual void SetVisible(const VCRegion& region);            // 4
    virtual void SetVisible(bool visible);                      // 5
    virtual void SetDrawableRect(const VURect<short>& rect);    // 6

    bool IsVisible() const { return m_visible; }
    // Hidden drawables are neither drawn nor hit, whatever their visibility.
    bool IsHidden() const;
    void SetHidden(bool hidden);
    const VURect<short>& GetDrawableRect() const { return m_drawableRect; }
    // The redraw is done.
    void ClearRefresh() { m_needRefresh = false; }
    // Marks a non-empty area as waiting, without handing the request on.
    void MarkRefresh(const VURect<short>& rect);

    bool m_visible;
    bool m_needRefresh;
    bool m_hidden;
    VURect<short> m_drawableRect;
};

class VCEventData;

// Takes part in keyboard selection.
class VORLA_API CSelectable
{
public:
    CSelectable() : m_minSelection(0), m_maxSelection(0) {}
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

// The hover state of a control: 0 when the mouse is not over it, 1 when it is.
class VCMouseHover
{
public:
    VCMouseHover() : m_hoverTime(0), m_hoverState(0), m_previousHoverState(0), m_measureTime(false) {}
    VCMouseHover(const VCMouseHover&) = default;
    VCMouseHover& operator=(const VCMouseHover&) = default;
    virtual ~VCMouseHover() {}

    long GetHoverState() const { return m_hoverState; }
    long GetPreviousHoverState() const { return m_previousHoverState; }
    void SetMeasureTime(bool measure) { m_measureTime = measure; }

    int32_t m_hoverTime;  // the library's: when the hover began (milliseconds)
    int32_t m_hoverState;
    int32_t m_previousHoverState;
    bool m_measureTime;

protected:
    void setHoverState(long state)
    {
        m_previousHoverState = m_hoverState;
        m_hoverState = static_cast<int32_t>(state);
    }
};

// A skin image, by the id of its PNG resource.
class VORLA_API CVOImage : public CXMLable
{
public:
    CVOImage() : m_resID(-1), m_imageRef(nullptr) {}
    explicit CVOImage(int16_t id) : m_resID(id), m_imageRef(nullptr) {}
    CVOImage(const CVOImage&) = default;
    CVOImage& operator=(const CVOImage&) = default;
    ~CVOImage() override;

    // An element whose text is the image id; an element without a readable id leaves no image.
    void ReadFromXML(const voXML::CXMLElement* element) override;
    voXML::CXMLElement* WriteToXML(voXML::CXMLElement* parent) const override;

    bool IsValid() const { return static_cast<uint16_t>(m_resID) != 0xFFFF; }
    bool IsTextureLoaded() const { return m_imageRef != nullptr; }
    int16_t GetResID() const { return m_resID; }
    void SetResID(int16_t id) { m_resID = id; }
    VURect<short> GetBoundRect() const { return m_bounds; }
    VCPoint<short> GetPosition() const { return m_position; }
    void* GetImageRef() const { return m_imageRef; }
    void SetImageRef(void* image) { m_imageRef = image; }

    int16_t m_resID;
    VURect<short> m_bounds;     // (0, 0) to the image's size once loaded
    VCPoint<short> m_position;  // where it is drawn, in the view
    void* m_imageRef;           // shared texture (an ImageData of the library's cache)
};

class CVOImageContainer
{
public:
    std::vector<CVOImage>* GetImageVec() { return &m_images; }
    const std::vector<CVOImage>* GetImageVec() const { return &m_images; }
    long GetImageVecSize() const { return static_cast<long>(m_images.size()); }

    std::vector<CVOImage> m_images;
};

// The size of a decoded image.
class VCImage
{
public:
    VCImage() : m_width(0), m_height(0), m_rowPixels(0) {}
    VCImage(const VCImage&) = default;
    VCImage& operator=(const VCImage&) = default;
    virtual ~VCImage() {}

    int32_t m_width;
    int32_t m_height;
    int32_t m_rowPixels;  // pixels from one row to the next
};

// A decoded image: premultiplied 32-bit pixels (blue, green, red, alpha in memory), top row first.
// The pixels belong to the library's image cache; copies share them.
class ImageData : public VCImage
{
public:
    ImageData() : m_pixels(nullptr), m_module(nullptr), m_resID(-1), m_opaque(0) {}

    const uint32_t* m_pixels;
    void* m_module;     // the module whose "PNG_" resource it is
    int64_t m_resID;
    uint64_t m_opaque;  // 1 when no pixel is transparent
};

// How a text sits in its rectangle.
enum ETextJustification : int32_t
{
    eJustifyLeft = 0,
    eJustifyCenter = 1,
    eJustifyRight = 2,
};

// How a text that does not fit is cut.
enum ETextTruncation : int32_t
{
    eTruncateNone = 0,  // clipped at the edge
    eTruncateEnd = 1,   // cut at the end, followed by the ellipsis
};

class VCFontInfo
{
public:
    VCFontInfo() : m_size(11.0), m_name("Tahoma"), m_weight(400), m_style(0) {}
    VCFontInfo(const VCFontInfo&) = default;
    VCFontInfo& operator=(const VCFontInfo&) = default;
    virtual ~VCFontInfo() {}

    enum EStyle : int32_t
    {
        eStyleItalic = 1,
        eStyleUnderline = 2,
    };

    double m_size;  // character height in pixels
    std::string m_name;
    int32_t m_weight;  // 400 normal, 700 bold
    int32_t m_style;   // EStyle bits
};

// The framework's wrapper of a platform window. The host makes one for the window it gives the
// plug-in; the platform window (a window handle) comes first.
class VCWindow
{
public:
    explicit VCWindow(void* platformWindow = nullptr)
        : m_platformWindow(platformWindow),
          m_parentWindow(nullptr),
          m_userData(nullptr),
          m_reserved1(0),
          m_styles(0),
          m_exStyles(0),
          m_reserved2(0)
    {
    }

    void* GetPlatformWindow() const { return m_platformWindow; }

    void* m_platformWindow;
    void* m_parentWindow;
    VURect<short> m_bounds;
    void* m_userData;
    uint64_t m_reserved1;
    int32_t m_styles;
    int32_t m_exStyles;
    uint64_t m_reserved2;
};

// A rendered text of the drawing context (an image of the text with its alpha), or null.
typedef void* VTRenderedText;

// The drawing context of the plug-in window: a back buffer (a 32-bit bitmap of the view's size) that
// the controls draw into, copied to the window when it paints. Drawing is clipped to the clip
// rectangle, in view coordinates.
class VORLA_API CGraphicManagerAbs
{
public:
    CGraphicManagerAbs();
    CGraphicManagerAbs(const CGraphicManagerAbs&) = delete;
    CGraphicManagerAbs& operator=(const CGraphicManagerAbs&) = delete;
    // Not polymorphic: the fields the program reads start at the object's first byte.
    ~CGraphicManagerAbs();

    // Binds the context to the window; it is initialised when that is a live platform window.
    bool Init(const VCWindow* window);
    void Release();

    const VCWindow* GetWindow() const { return m_window; }
    bool IsInitialized() const { return m_initialized; }
    void SetEmbededGraphicManager(bool embedded) { m_embedded = embedded; }
    const VCFontInfo& GetDefaultFont() const { return m_defaultFont; }

    // The resource container whose module holds the skin images.
    void SetResContainer(VTResContainerType* container) { m_resContainer = container; }
    VTResContainerType* GetResContainer() const { return m_resContainer; }

    // The back buffer: made (cleared to black) for the size; false when it cannot be had.
    bool SetViewSize(short width, short height);
    short GetViewWidth() const;
    short GetViewHeight() const;
    // The back buffer's pixels (blue, green, red, x in memory; top row first, width pixels a row),
    // null without one.
    const uint32_t* GetPixels() const;
    uint32_t GetPixel(short x, short y) const;
    // Copies the part of the back buffer to the platform device context (a HDC) at the same place.
    void Present(void* deviceContext, const VURect<short>& area) const;

    void SetClipRect(const VURect<short>& rect);
    const VURect<short>& GetClipRect() const;

    // Finds the image's texture in the process-wide cache (decoding the PNG resource the first time)
    // and sets its image reference and bounds; false when the image has no id or its resource is
    // missing or does not decode.
    bool LoadTexture(CVOImage& image) const;
    // Draws the image (or the part of it) with its alpha at the point; an image that does not load
    // draws nothing.
    void DrawImage(CVOImage& image, VCPoint<short> where);
    void DrawImagePart(CVOImage& image, const VURect<short>& source, VCPoint<short> where);
    void FillRect(const VURect<short>& rect, const VCRGBAColor& color);
    void FrameRect(const VURect<short>& rect, const VCRGBAColor& color);
    // A line through the points, of that thickness in pixels.
    void DrawPolyline(const VCPoint<short>* points, size_t count, const VCRGBAColor& color, double thickness);
    // The disabled look: while dimmed, everything drawn (images, fills, lines, texts) is drawn half
    // greyed and darker; what lies behind it is left as it is.
    void SetDimmed(bool dimmed);
    bool IsDimmed() const;
    // A text (UTF-8) in the rectangle, vertically centred, cut with "..." when it does not fit.
    void DrawString(const std::string& text, const VURect<short>& rect, const VCFontInfo& font,
                    const VCRGBAColor& color, ETextJustification justification);
    // The width of the text in pixels in the font.
    long StringWidth(const std::wstring& text, const VCFontInfo& font) const;

    // Text as the Unicode text window uses it. TruncateStringToPixelsSize cuts the text in place so
    // that it fits the width (with eTruncateEnd the cut text ends with the ellipsis; with
    // eTruncateNone it is left whole). RenderText makes an image of the text of the size given,
    // placed in it by the justification and vertically centred; the handle receives it (an earlier
    // rendered text in the handle is released first). DrawRenderedText draws it with its alpha with
    // its top left at the point; UnRegisterText releases it and clears the handle.
    void TruncateStringToPixelsSize(const VCFontInfo& font, long width, ETextTruncation mode, std::wstring& text,
                                    const std::wstring& ellipsis);
    bool RenderText(VTRenderedText& rendered, const std::wstring& text, const VCFontInfo& font,
                    const VCRGBAColor& color, ETextJustification justification, short width, short height);
    void DrawRenderedText(VTRenderedText rendered, VCPoint<short> where);
    void UnRegisterText(VTRenderedText& rendered);
    size_t GetNumRenderedTexts() const;

    struct Surface;  // the library's

    Surface* m_surface;        // the back buffer
    const VCWindow* m_window;  // not owned
    bool m_initialized;
    int32_t m_drawCount;       // draws since the back buffer was made
    VTResContainerType* m_resContainer;  // not owned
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

// The kinds of events the dispatcher hands on.
enum VEEventTypes : int32_t
{
    eEventNone = 0,
    eEventMouseDown = 1,
    eEventMouseUp = 2,
    eEventMouseMove = 3,
    eEventMouseWheel = 4,
    eEventKeyDown = 5,
    eEventKeyUp = 6,
    eEventMouseLeave = 7,
    eEventSetCursor = 8,
    eEventCaptureLost = 9,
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
    int32_t m_screenH;     // where it happened on the screen
    int32_t m_screenV;
    int32_t m_repeatCount;
    bool m_mouseButtons[kMouseButtonCount];
    bool m_shift;
    bool m_control;
    bool m_alt;
    bool m_repeat;
    bool m_capsLock;
    int32_t m_eventType;   // VEEventTypes
    uint64_t m_userData;
    VCEventMessage m_systemMsg;
    bool m_modalWindowOnMouseDown;
    uint64_t m_reserved;
};

// Routes platform events to the GUI: the owner installs a callback that receives each event.
class VORLA_API VCDispatcherAbs
{
public:
    typedef bool (*CallBack)(void* userData, VEEventTypes type, VCEventData* event, void* owner);

    VCDispatcherAbs() : m_userData(nullptr), m_callBack(nullptr), m_owner(nullptr), m_state(3) {}
    VCDispatcherAbs(const VCDispatcherAbs&) = default;
    VCDispatcherAbs& operator=(const VCDispatcherAbs&) = default;

    virtual ~VCDispatcherAbs();                                                       // 0
    virtual long InstallEventHandler(void* owner, void* userData, CallBack callBack)  // 1
    {
        m_owner = owner;
        m_userData = userData;
        m_callBack = callBack;
        return 0;
    }
    // Answers whether the event was taken.
    virtual bool HandleEvent(VCEventMessage& message) = 0;                            // 2
    virtual bool DoMouseClickOutsideWindow() = 0;                                     // 3

    void* GetUserData() const { return m_userData; }
    CallBack GetDispatcherCallBack() const { return m_callBack; }
    void SetOwner(void* owner) { m_owner = owner; }

    VCEventData m_event;
    void* m_userData;
    CallBack m_callBack;
    void* m_owner;
    int32_t m_state;
};

// The dispatcher of Windows messages: a message (a pointer to a MSG) becomes an event for the
// callback. Mouse positions are the window's client coordinates.
class VORLA_API VCDispatcherWIN : public VCDispatcherAbs
{
public:
    bool HandleEvent(VCEventMessage& message) override;  // 2
    // Whether the last mouse press fell outside the window (answers false for presses inside).
    bool DoMouseClickOutsideWindow() override;          // 3
};

// Creation options of the library's window and control factories.
class VCControlCreationOptionsBase
{
public:
    VCControlCreationOptionsBase() : m_left(0), m_top(0), m_width(0), m_height(0), m_id(99), m_parent(0), m_style(0) {}
    VCControlCreationOptionsBase(const VCControlCreationOptionsBase&) = default;
    VCControlCreationOptionsBase& operator=(const VCControlCreationOptionsBase&) = default;
    virtual ~VCControlCreationOptionsBase() {}

    int16_t m_left;
    int16_t m_top;
    int16_t m_width;
    int16_t m_height;
    int16_t m_id;
    uint64_t m_parent;
    uint64_t m_style;
};

class VCListControlCreationOptions : public VCControlCreationOptionsBase
{
public:
    VCListControlCreationOptions() : m_visibleItems(1), m_itemHeight(50) {}

    std::list<std::string> m_items;
    int16_t m_visibleItems;
    int16_t m_itemHeight;
};

class VCControlCreationOptions : public VCControlCreationOptionsBase
{
public:
    VCControlCreationOptions() : m_font(0), m_callBack(0), m_userData(0), m_readOnly(0) {}

    uint64_t m_font;
    std::string m_text;
    std::string m_className;
    uint64_t m_callBack;
    uint64_t m_userData;
    uint8_t m_readOnly;
};

struct VCControl
{
    uint64_t m_handle = 0;
    uint64_t m_owner = 0;
    std::string m_name;
    uint64_t m_userData = 0;
};

namespace voFM {

class VCDialogCreationOptions
{
public:
    VCDialogCreationOptions() : m_owner(0), m_flags(0) {}

    std::vector<std::string> m_fileTypes;
    uint64_t m_owner;
    std::string m_title;
    std::string m_defaultName;
    std::string m_message;
    VCStPath m_defaultFolder;
    uint64_t m_flags;
};

class VCDialogReply
{
public:
    VCDialogReply() : m_accepted(0) {}

    VCStPath m_path;
    uint8_t m_accepted;
};

} // namespace voFM

class VCLinePattern
{
public:
    VCLinePattern() : m_on(0), m_off(0) {}
    VCLinePattern(const VCLinePattern&) = default;
    VCLinePattern& operator=(const VCLinePattern&) = default;
    virtual ~VCLinePattern() {}

    int32_t m_on;   // pixels drawn
    int32_t m_off;  // pixels left out
};

namespace vo {

// The GUI description's flags, in the library's order.
struct GuiFlags_type
{
    enum EFlag
    {
        eNoSelectRect = 0,
        eSceneGraph = 1,
        kNumFlags = 2,
    };

    GuiFlags_type() : m_bits(0) {}
    ~GuiFlags_type() { std::vector<bool>().swap(m_flags); }
    GuiFlags_type(const GuiFlags_type&) = default;
    GuiFlags_type& operator=(const GuiFlags_type&) = default;
    std::vector<bool>& GetVec() { return m_flags; }
    bool Has(EFlag flag) const { return static_cast<size_t>(flag) < m_flags.size() && m_flags[flag]; }

    std::vector<bool> m_flags;
    uint64_t m_bits;
};

} // namespace vo

// The mouse cursor of the plug-in window: one chosen by a control, or the window's own.
class VORLA_API VCCursorUtilities
{
public:
    VCCursorUtilities& operator=(const VCCursorUtilities&) { return *this; }

    // Shows the cursor (a cursor handle) and keeps it while the mouse moves, until Reset.
    static void SetCursor(void* cursor);
    static void Reset();
    // The cursor a control chose, or null.
    static void* GetCursor();
};

class VORLA_API CGeneralSysUtils
{
public:
    CGeneralSysUtils& operator=(const CGeneralSysUtils&) { return *this; }

    // Milliseconds since the system started.
    static uint32_t TickCount();
};

// How many skin images the process has decoded so far; each image is decoded once.
VORLA_API unsigned long VMSkinImageDecodes();

// Fills the region with the part of the window that can be seen, in the window's client
// coordinates: empty when the window or one of its ancestors is hidden or minimised, or when other
// windows cover it whole. 0, or kGuiNoWindow (and an empty region) when it is no window.
VORLA_API long VMGetVisibleRegion(const VCWindow& window, VCRegion& region);
