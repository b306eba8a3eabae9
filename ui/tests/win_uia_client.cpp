// A UI Automation client, as Narrator and NVDA are: finds the top-level window whose caption is
// the argument, waiting up to 30 s for it, and prints its tree in the raw view, an element a line,
// indented by its depth: its control type, its name in quotes, and "read-only" where UI Automation
// says so. Exits with 1 if there is no such window, 2 if UI Automation fails.
#include <windows.h>

#include <uiautomation.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t *ControlTypeName(CONTROLTYPEID type)
{
    switch (type) {
    case UIA_ButtonControlTypeId:
        return L"button";
    case UIA_EditControlTypeId:
        return L"edit";
    case UIA_GroupControlTypeId:
        return L"group";
    case UIA_PaneControlTypeId:
        return L"pane";
    case UIA_SpinnerControlTypeId:
        return L"spinner";
    case UIA_TextControlTypeId:
        return L"text";
    case UIA_WindowControlTypeId:
        return L"window";
    default:
        return L"other";
    }
}

bool ReadOnly(IUIAutomationElement *element)
{
    VARIANT value;
    VariantInit(&value);
    const bool readOnly =
        SUCCEEDED(element->GetCurrentPropertyValue(UIA_ValueIsReadOnlyPropertyId, &value)) &&
        value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
    VariantClear(&value);
    return readOnly;
}

void Print(IUIAutomationTreeWalker *walker, IUIAutomationElement *element, int depth)
{
    CONTROLTYPEID type = 0;
    element->get_CurrentControlType(&type);
    BSTR name = nullptr;
    element->get_CurrentName(&name);
    std::wprintf(L"%*ls%ls \"%ls\"%ls\n", 2 * depth, L"", ControlTypeName(type), name ? name : L"",
                 ReadOnly(element) ? L" read-only" : L"");
    SysFreeString(name);
    IUIAutomationElement *child = nullptr;
    walker->GetFirstChildElement(element, &child);
    while (child) {
        Print(walker, child, depth + 1);
        IUIAutomationElement *next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        child->Release();
        child = next;
    }
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2)
        return 2;
    HWND window = nullptr;
    for (int i = 0; i < 300 && !(window = FindWindowW(nullptr, argv[1])); ++i)
        Sleep(100);
    if (!window)
        return 1;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation *automation = nullptr;
    IUIAutomationElement *root = nullptr;
    IUIAutomationCondition *all = nullptr;
    IUIAutomationTreeWalker *walker = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IUIAutomation, reinterpret_cast<void **>(&automation))) ||
        FAILED(automation->ElementFromHandle(window, &root)) ||
        FAILED(automation->CreateTrueCondition(&all)) ||
        FAILED(automation->CreateTreeWalker(all, &walker)))
        return 2;
    Print(walker, root, 0);
    std::fflush(stdout);
    return 0;
}
