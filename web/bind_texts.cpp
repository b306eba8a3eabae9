// The windows' texts for the page, by the id of the element that shows each: the page's
// elements are the desktop windows' components, and the About window's labels have its name
// before theirs, as ids are one to a page.
#include "windowtexts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

struct TElementText {
    const char *Id;
    const char *Text;
};

constexpr TElementText ElementTexts[] = {
    {"Form1Caption", Form1Text::Caption}, {"Label1", Form1Text::Label1},
    {"Label2", Form1Text::Label2},        {"Label3", Form1Text::Label3},
    {"Label4", Form1Text::Label4},        {"Label5", Form1Text::Label5},
    {"Label7", Form1Text::Label7},        {"Label9", Form1Text::Label9},
    {"Label8", Form1Text::Label8},        {"Label10", Form1Text::Label10},
    {"Label11", Form1Text::Label11},      {"Label6", Form1Text::Label6},
    {"Button2", Form1Text::Button2},      {"Button3", Form1Text::Button3},
    {"Button1", Form1Text::Button1},      {"Button4", Form1Text::Button4},
    {"Edit1", Form1Text::Edit1},          {"Edit2", Form1Text::Edit2},
    {"Edit3", Form1Text::Edit3},          {"Memo1", Form1Text::Memo1},
    {"Form2Caption", Form2Text::Caption}, {"Form2Label5", Form2Text::Label5},
    {"Form2Label1", Form2Text::Label1},   {"Form2Label2", Form2Text::Label2},
    {"Form2Label3", Form2Text::Label3},   {"Form2Label4", Form2Text::Label4},
    {"Form2Label6", Form2Text::Label6},   {"Form2Label7", Form2Text::Label7},
};

constexpr TElementText AccessibleNames[] = {
    {"SpinEdit1", Form1Text::SpinEdit1Name},
    {"SpinEdit2", Form1Text::SpinEdit2Name},
    {"Memo1", Form1Text::Memo1Name},
};

template <std::size_t Count> emscripten::val ById(const TElementText (&texts)[Count])
{
    emscripten::val byId = emscripten::val::object();
    for (const TElementText &text : texts)
        byId.set(text.Id, std::string(text.Text));
    return byId;
}

} // namespace

EMSCRIPTEN_BINDINGS(quorvel_texts)
{
    // What each element shows: a label's or a button's text, a box's text as the window opens.
    emscripten::function("WindowTexts",
                         emscripten::optional_override([] { return ById(ElementTexts); }));
    // What a screen reader calls each input that no label names.
    emscripten::function("AccessibleNames",
                         emscripten::optional_override([] { return ById(AccessibleNames); }));
}
