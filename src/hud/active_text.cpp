/*
 * Types a chosen string into the text area, one character more after each wait. A caller sets
 * IndexNo, FontNo and color, then isText; update takes the request and starts DisplayTimer, which
 * does the typing as a sequence. The request fields are static, so instances share them and the
 * first one to update takes the request.
 */
#include "hud/active_text.hpp"

#include <algorithm>
#include <cstddef>

#include "state/class_wide.hpp"

namespace furrow {

bool ActiveText::isText = false;
bool ActiveText::textClear = false;
bool ActiveText::isLevel = false;
bool ActiveText::CompCheck = false;
int ActiveText::IndexNo = 0;
int ActiveText::FontNo = 0;
std::string ActiveText::color;

namespace {
constexpr const char* kDisplayTimer = "DisplayTimer";
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

bool indexes(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }
}  // namespace

void ActiveText::resetClassWide() {
    isText = false;
    textClear = false;
    isLevel = false;
    CompCheck = false;
    IndexNo = 0;
    FontNo = 0;
    color.clear();
}
const ClassWideRegistrar activeTextClassWide{&ActiveText::resetClassWide};

const std::string& ActiveText::textAt(int index) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::string empty;
    return indexes(index, strings.size()) ? strings[static_cast<std::size_t>(index)] : empty;
}

void ActiveText::start() {
    myLength = static_cast<int>(textAt(stringIndex).size());
    isText = false;
    textClear = false;
    textArea.setText({});
    isLevel = true;
    CompCheck = true;
}

void ActiveText::update() {
    if (isText) takeRequest();
    if (characterIndex > myLength && isLevel) {
        isLevel = false;
        CompCheck = false;
    }
    // This blanks the text but leaves a running DisplayTimer alone, which writes its next, longer
    // piece after its wait.
    if (textClear) {
        textClear = false;
        textArea.setText({});
    }
}

void ActiveText::takeRequest() {
    // Cleared before the checks, so a request that is dropped is not tried again on the next
    // update.
    isText = false;
    // A request for a text or font that is not there is dropped; whatever is shown stays.
    if (!indexes(IndexNo, strings.size()) || !indexes(FontNo, font.size())) return;
    // One routine at a time, so two never advance the same character count.
    stopSequence(kDisplayTimer);
    textArea.setText({});
    characterIndex = 0;
    stringIndex = IndexNo;
    textArea.setFont(font[static_cast<std::size_t>(FontNo)]);
    // Any other name, the empty one included, leaves the colour as it was.
    if (color == "Red")
        textArea.setColor(kRed);
    else if (color == "Green")
        textArea.setColor(kGreen);
    else if (color == "Yellow")
        textArea.setColor(kYellow);
    startSequence(kDisplayTimer, DisplayTimer());
}

TimedSequence ActiveText::DisplayTimer() {
    // The count runs from 0 to the length inclusive: "Hay" is written as "", "H", "Ha" and "Hay",
    // with a wait before each, so four waits in all.
    while (characterIndex <= static_cast<int>(textAt(stringIndex).size())) {
        co_await wait(speed);
        // Looked up again after the wait, since strings is public and may have changed while the
        // sequence was suspended.
        const std::string& text = textAt(stringIndex);
        textArea.setText(text.substr(0, std::min(static_cast<std::size_t>(characterIndex), text.size())));
        ++characterIndex;
    }
}

}  // namespace furrow
