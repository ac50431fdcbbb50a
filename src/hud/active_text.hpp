#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Types one of its texts into a UI text, a character at a time, on request through the
// class-wide fields.
class ActiveText : public Behaviour {
public:
    static bool isText;
    static bool textClear;
    static bool isLevel;
    static bool CompCheck;
    static int IndexNo;
    static int FontNo;
    static std::string color;

    std::string textColor;
    UiText textArea;
    std::vector<std::string> strings;
    float speed = 0.1f;
    std::vector<Font> font;
    int stringIndex = 0;

    [[nodiscard]] std::string_view className() const override { return "ActiveText"; }
    void start() override;
    void update() override;

    static void resetClassWide();

private:
    // The text at `index`; an index outside `strings` reads as an empty text.
    [[nodiscard]] const std::string& textAt(int index) const;
    void takeRequest();
    TimedSequence DisplayTimer();

    int characterIndex = 0;
    int myLength = 0;
};

}  // namespace furrow
