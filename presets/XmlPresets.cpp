// Presets of the plug-in framework's XML preset files, read through the platform's XML document
// object: each "Preset" element's real-world values, mapped by their position in the render or
// capture plug-in's parameter list to effect parameters.
#include "XmlPresets.h"

#include <windows.h>

#include <comdef.h>
#include <msxml2.h>
#include <wrl/client.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ParamCatalogue.h"

using Microsoft::WRL::ComPtr;

namespace {

// {F6D90F11-9C73-11D3-B32E-00C04F990BB4}: the platform's DOM document.
constexpr CLSID kDomDocumentClass = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
// IXMLDOMDocument, whose identifier the import libraries lack.
constexpr IID kDomDocumentInterface = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

constexpr char kRenderType[] = "OLAD";
constexpr char kCaptureType[] = "OVAP";
// A render list of 68 to 117 values carries one value that the effect's list does not: the 68th.
constexpr size_t kRenderSpareFrom = 68, kRenderSpareTo = 117, kRenderSparePosition = 67;

struct BstrFree
{
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<OLECHAR, BstrFree>;

// The failed COM calls and the missing nodes of a preset leave the reader as the platform's COM
// error exception.
void RaiseIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        _com_issue_error(hr);
}

UniqueBstr WideFrom(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    UniqueBstr wide(SysAllocStringLen(nullptr, length > 0 ? static_cast<UINT>(length - 1) : 0));
    if (!wide)
        _com_issue_error(E_OUTOFMEMORY);
    if (length > 1)
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide.get(), length);
    return wide;
}

UniqueBstr WideFrom(const wchar_t* text)
{
    UniqueBstr wide(SysAllocString(text));
    if (!wide)
        _com_issue_error(E_OUTOFMEMORY);
    return wide;
}

// Texts taken from the document are narrowed in the thread's code page.
std::string NarrowFrom(const BSTR text)
{
    const int count = static_cast<int>(SysStringLen(text));
    if (count == 0)
        return std::string();
    const int length = WideCharToMultiByte(CP_THREAD_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_THREAD_ACP, 0, text, count, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string TextOf(IXMLDOMNode* node)
{
    BSTR text = nullptr;
    RaiseIfFailed(node->get_text(&text));
    const UniqueBstr owned(text);
    return NarrowFrom(text);
}

// The text of the node that the query selects below the context. A node that a preset must have
// and lacks raises E_POINTER; one that it may lack gives false.
bool SelectText(IXMLDOMNode* context, const wchar_t* query, bool required, std::string& text)
{
    ComPtr<IXMLDOMNode> node;
    RaiseIfFailed(context->selectSingleNode(WideFrom(query).get(), node.GetAddressOf()));
    if (!node) {
        if (required)
            _com_issue_error(E_POINTER);
        return false;
    }
    text = TextOf(node.Get());
    return true;
}

std::string RequiredText(IXMLDOMNode* context, const wchar_t* query)
{
    std::string text;
    SelectText(context, query, true, text);
    return text;
}

// Values separated by blanks, carriage returns and line feeds (a tab separates nothing), each
// converted as atof does: "*" and anything else that is not a number give 0.0.
std::vector<double> ValuesOf(const std::string& text)
{
    std::vector<double> values;
    const auto isSeparator = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    for (size_t at = 0; at < text.size();) {
        if (isSeparator(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        values.push_back(std::atof(text.substr(at, end - at).c_str()));
        at = end;
    }
    return values;
}

std::unique_ptr<COxilAudioPreset> ReadPreset(IXMLDOMNode* element, const char* source)
{
    auto preset = std::make_unique<COxilAudioPreset>();
    preset->source = source ? source : "";
    preset->name = RequiredText(element, L"./@Name");
    const std::string genericType = RequiredText(element, L"./@GenericType");
    preset->pluginName = RequiredText(element, L"./PresetHeader/PluginName");
    std::vector<double> values = ValuesOf(RequiredText(element, L".//Parameters[@Type='RealWorld']"));

    const bool render = genericType == kRenderType;
    const bool capture = genericType == kCaptureType;
    if (render && values.size() >= kRenderSpareFrom && values.size() <= kRenderSpareTo)
        values.erase(values.begin() + kRenderSparePosition);
    if (render || capture) {
        for (size_t i = 0; i < values.size(); ++i) {
            uint32_t id = 0;
            const int position = static_cast<int>(i);
            if (render ? RenderPluginParamToApoParam(position, id) : CapturePluginParamToApoParam(position, id)) {
                preset->paramIds.push_back(id);
                preset->paramValues.push_back(values[i]);
            }
        }
    }
    if (render) {
        // The render plug-in's private data is read with the preset; nothing is made of it.
        std::string privateData;
        SelectText(element, L".//PluginSpecific/Data", false, privateData);
    }
    return preset;
}

} // namespace

bool COxilAudioPresetSet::ReadXmlPresets(const char* text, const char* source)
{
    ComPtr<IUnknown> object;
    ComPtr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(kDomDocumentClass, nullptr, CLSCTX_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(object.GetAddressOf()))) ||
        FAILED(OleRun(object.Get())) ||
        FAILED(object->QueryInterface(kDomDocumentInterface, reinterpret_cast<void**>(document.GetAddressOf()))))
        return false;

    VARIANT_BOOL parsed = VARIANT_FALSE;
    if (FAILED(document->loadXML(WideFrom(text ? text : "").get(), &parsed)) || parsed != VARIANT_TRUE) {
        lastError = kXmlParseError;
        ComPtr<IXMLDOMParseError> parseError;
        BSTR reason = nullptr;
        if (SUCCEEDED(document->get_parseError(parseError.GetAddressOf())) && parseError &&
            SUCCEEDED(parseError->get_reason(&reason)) && reason) {
            const UniqueBstr owned(reason);
            lastError += ": " + NarrowFrom(reason);
        }
        return false;
    }

    ComPtr<IXMLDOMElement> root;
    RaiseIfFailed(document->get_documentElement(root.GetAddressOf()));
    if (!root)
        _com_issue_error(E_POINTER);
    ComPtr<IXMLDOMNodeList> elements;
    RaiseIfFailed(root->getElementsByTagName(WideFrom(L"Preset").get(), elements.GetAddressOf()));
    if (!elements)
        _com_issue_error(E_POINTER);
    long count = 0;
    RaiseIfFailed(elements->get_length(&count));

    Clear();
    for (long i = 0; i < count; ++i) {
        ComPtr<IXMLDOMNode> element;
        RaiseIfFailed(elements->get_item(i, element.GetAddressOf()));
        if (!element)
            _com_issue_error(E_POINTER);
        presets.push_back(ReadPreset(element.Get(), source));
    }
    return true;
}

XmlPresetsRead ReadXmlPresetsGuarded(COxilAudioPresetSet& set, const char* text, const char* source)
{
    try {
        return set.ReadXmlPresets(text, source) ? XmlPresetsRead::Read : XmlPresetsRead::NotRead;
    } catch (const _com_error&) {
        set.lastError = kXmlParseError;
        return XmlPresetsRead::PresetIncomplete;
    }
}
