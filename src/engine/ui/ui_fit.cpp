/*
 * Checks a list of screen elements, given in drawing order, and describes layout faults in words.
 * Both public checks first build a Survey, which settles which elements are visible, and then skip
 * the rest. fitProblems looks at each visible element alone and then against each later visible
 * one, so a pair is reported in drawing order. sizeProblems compares controls and letters with the
 * smallest sizes allowed.
 */
#include "engine/ui/ui_fit.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/std_compat.hpp"

namespace furrow {

namespace {

// Edges that touch, and letters placed on whole pixels, are not faults.
constexpr float kSlack = 1.0f;

// The shared part must be more than a pixel on both axes. Boxes ending at x = 100 and starting at
// x = 99.5 share 0.5 and do not count.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlack;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

std::string pixels(float v) {
    std::array<char, 32> buf{};
    const auto r = compat::toCharsFixed(buf.data(), buf.data() + buf.size(), v, 1);
    std::string s(buf.data(), r.ptr);
    // Whole values lose their decimal: 44.0 becomes "44", while 43.5 stays.
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

// The screen as the rules see it: which elements show, and how they are related.
class Survey {
public:
    // Keeps a view of the caller's elements, which must outlive the Survey. hidden() does not read
    // m_shown, so the order of filling does not matter, and a panel that is itself hidden still
    // hides what it covers.
    Survey(std::span<const UiElement> elements, Vec2 screen) : m_e(elements), m_screen{{0, 0}, screen} {
        m_shown.resize(m_e.size());
        for (std::size_t i = 0; i < m_e.size(); ++i)
            m_shown[i] = !hidden(i) && (m_e[i].kind != UiKind::Text || m_e[i].ink);
    }

    [[nodiscard]] std::size_t size() const { return m_e.size(); }
    [[nodiscard]] bool shown(std::size_t i) const { return m_shown[i]; }
    [[nodiscard]] const UiElement& at(std::size_t i) const { return m_e[i]; }
    [[nodiscard]] const ScreenRect& screen() const { return m_screen; }
    // The letters of a text, the rectangle of anything else.
    [[nodiscard]] const ScreenRect& area(std::size_t i) const { return m_e[i].ink ? *m_e[i].ink : m_e[i].rect; }

    // Climbs the parent indices until -1, so they must not form a loop. An element does not
    // descend from itself.
    [[nodiscard]] bool descends(std::size_t i, std::size_t ancestor) const {
        for (int p = m_e[i].parent; p >= 0; p = m_e[static_cast<std::size_t>(p)].parent)
            if (static_cast<std::size_t>(p) == ancestor) return true;
        return false;
    }
    [[nodiscard]] bool related(std::size_t i, std::size_t j) const { return descends(i, j) || descends(j, i); }

    [[nodiscard]] std::string describe(std::size_t i) const {
        return std::string(uiKindName(m_e[i].kind)) + " " + m_e[i].name;
    }

private:
    // Wholly behind something drawn later that is not what it belongs to.
    [[nodiscard]] bool hidden(std::size_t i) const {
        // One later element must cover the whole area; two panels that cover it only between them
        // do not hide it.
        for (std::size_t j = i + 1; j < m_e.size(); ++j)
            if (m_e[j].hides && !descends(i, j) && inside(area(i), *m_e[j].hides)) return true;
        return false;
    }

    std::span<const UiElement> m_e;
    ScreenRect m_screen;
    std::vector<bool> m_shown;
};

bool isControl(const UiElement& e) { return e.kind == UiKind::Button || e.kind == UiKind::Slider; }
bool isAdvert(const UiElement& e) { return e.kind == UiKind::Banner || e.kind == UiKind::Advert; }
bool isText(const UiElement& e) { return e.kind == UiKind::Text; }

std::string offEdges(const ScreenRect& r, const ScreenRect& screen) {
    std::string edges;
    const auto add = [&](bool off, const char* edge) {
        if (off) edges += (edges.empty() ? "" : " and ") + std::string(edge);
    };
    // Edges are named in this fixed order, so a box off two sides reads "left and top". Screen y
    // grows downwards, which makes the smaller y the top.
    add(r.min.x < screen.min.x - kSlack, "left");
    add(r.max.x > screen.max.x + kSlack, "right");
    add(r.min.y < screen.min.y - kSlack, "top");
    add(r.max.y > screen.max.y + kSlack, "bottom");
    return edges;
}

// The button or panel a text's letters belong inside.
std::optional<std::size_t> plateOf(const Survey& s, std::size_t text) {
    // The nearest such ancestor wins; parents of other kinds are passed over.
    for (int p = s.at(text).parent; p >= 0; p = s.at(static_cast<std::size_t>(p)).parent) {
        const UiKind kind = s.at(static_cast<std::size_t>(p)).kind;
        if (kind == UiKind::Button || kind == UiKind::Image) return static_cast<std::size_t>(p);
    }
    return std::nullopt;
}

// `i` is drawn before `j`.
void pairProblems(const Survey& s, std::size_t i, std::size_t j, std::vector<std::string>& out) {
    const UiElement& a = s.at(i);
    const UiElement& b = s.at(j);
    // Related elements are meant to overlap, as a label does its button.
    if (s.related(i, j) || !overlap(s.area(i), s.area(j))) return;
    // Tests one order only, so the caller tries both. Two adverts do not clash, nor does a control
    // with a picture.
    const auto clash = [](const UiElement& x, const UiElement& y) {
        return (isControl(x) && isControl(y)) || (isAdvert(x) && (isControl(y) || isText(y))) ||
               (isText(x) && (isControl(y) || isText(y) || y.picture));
    };
    if (clash(a, b) || clash(b, a)) {
        // Only the later element can cover the earlier one, so `a.hides` is not looked at.
        // Elements wholly covered never get here, as they are not shown.
        out.push_back(s.describe(i) + " overlaps " + s.describe(j));
    } else if (b.hides && (isControl(a) || isText(a))) {
        // Drawn over part of it only: what shows of it is cut off by the panel's edge.
        out.push_back(s.describe(i) + " is partly under " + s.describe(j));
    }
}

}  // namespace

std::string_view uiKindName(UiKind kind) {
    switch (kind) {
        case UiKind::Button:
            return "button";
        case UiKind::Text:
            return "text";
        case UiKind::Image:
            return "image";
        case UiKind::Slider:
            return "slider";
        case UiKind::Banner:
            return "banner";
        case UiKind::Advert:
            return "advert";
    }
    // Reached only by a value outside the enum.
    return "element";
}

std::vector<std::string> fitProblems(std::span<const UiElement> elements, Vec2 screen) {
    const Survey s(elements, screen);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s.shown(i)) continue;
        const UiElement& e = s.at(i);
        if (const std::string edges = offEdges(s.area(i), s.screen()); !edges.empty())
            out.push_back(s.describe(i) + " runs off the screen at the " + edges);
        if (isText(e)) {
            // A text that is shown has ink, since Survey drops texts without it. The letters are
            // held against the plate's rectangle, not the text's own box, so a box larger than its
            // button is no problem by itself.
            if (const auto plate = plateOf(s, i); plate && !inside(*e.ink, s.at(*plate).rect))
                out.push_back(s.describe(i) + " runs over the edge of " + s.describe(*plate));
            if (e.brokenWord) out.push_back(s.describe(i) + " cuts a word in two: its box is too narrow");
        }
        // Starting after i visits each pair once and keeps the drawing order that pairProblems
        // relies on.
        for (std::size_t j = i + 1; j < s.size(); ++j)
            if (s.shown(j)) pairProblems(s, i, j, out);
    }
    return out;
}

std::vector<std::string> sizeProblems(std::span<const UiElement> elements, Vec2 screen, float touchPixels,
                                      float textPixels) {
    const Survey s(elements, screen);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s.shown(i)) continue;
        const UiElement& e = s.at(i);
        const Vec2 size = e.rect.size();
        // The shorter side decides. The 0.05 is half the last digit that pixels() prints: 43.96
        // against 44 passes, instead of being reported as 44 under 44.
        if (isControl(e) && e.fingered && std::min(size.x, size.y) < touchPixels - 0.05f)
            out.push_back(s.describe(i) + " is " + pixels(size.x) + " x " + pixels(size.y) + " px, under " +
                          pixels(touchPixels) + " px for a finger");
        // Letter size comes from `textPixels`, not from the height of the ink, which depends on
        // which letters the text has.
        if (isText(e) && e.textPixels < textPixels - 0.05f)
            out.push_back(s.describe(i) + " has letters of " + pixels(e.textPixels) + " px, under " +
                          pixels(textPixels) + " px");
    }
    return out;
}

}  // namespace furrow
