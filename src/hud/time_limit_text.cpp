#include "hud/time_limit_text.hpp"

#include <cstddef>
#include <string>

#include "platform/prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow {

TimeLimitText::TimeLimitText() { bind("ShowTimeLimit", &TimeLimitText::ShowTimeLimit); }

void TimeLimitText::ShowTimeLimit() {
    if (SetLevelTime.empty()) return;
    const int level = app().prefs().getInt(keys::Level);
    // A level the scene does not have is played as the first, as the controllers do.
    const std::size_t index =
        level >= 0 && static_cast<std::size_t>(level) < SetLevelTime.size() ? static_cast<std::size_t>(level) : 0;
    // No time at all fails at once, with the text as it was.
    if (SetLevelTime[index] > 0) TimerText.setText(std::to_string(SetLevelTime[index]));
}

}  // namespace furrow
