/*
 * Pins down the JSON reader beneath the level files: how numbers and texts are decoded, how
 * containers are looked up, how deep nesting is kept, and what is refused. A test parses a short
 * text into a document and walks its values from the root. The document owns those values, so it
 * has to stay alive while a reference into it is in use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "scenes/level_json.hpp"

namespace furrow {
namespace {

// `depth` arrays around `inner`.
std::string nested(int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The value `depth` arrays down from the root, each holding one entry.
const JsonValue& descend(const JsonValue& root, int depth) {
    const JsonValue* j = &root;
    for (int k = 0; k < depth; ++k) {
        EXPECT_TRUE(j->isArray() && j->size() == 1) << "at depth " << k;
        if (!j->isArray() || j->empty()) return *j;
        j = &(*j)[0];
    }
    return *j;
}

TEST(LevelJson, NumbersReadAsTheirNearestDouble) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; it lies halfway between two
    // doubles and rounds to the even one, ...992. 1e-320 is below the normal range but still
    // representable, so it is read and not refused.
    const std::pair<const char*, double> cases[] = {
        {"0", 0.0},
        {"-12", -12.0},
        {"2.5e-1", 0.25},
        {"1E+2", 100.0},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},
        {"18446744073709551615", 18446744073709551615.0},
        {"123456789012345678901234", 123456789012345678901234.0},
        {"1e-320", 1e-320},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        JsonDocument doc;
        ASSERT_TRUE(parseJson(text, doc));
        ASSERT_TRUE(doc.root().isNumber());
        EXPECT_EQ(doc.root().number, value);
    }
    // A whole number has no sign of its own at zero; a fraction has.
    for (const auto& [text, negative] : {std::pair{"-0", false}, {"-0.0", true}}) {
        JsonDocument doc;
        ASSERT_TRUE(parseJson(text, doc));
        // The sign bit is tested because -0.0 == 0.0 is true and would hide the difference.
        EXPECT_EQ(std::signbit(doc.root().number), negative) << text;
    }
}

TEST(LevelJson, TextsAreDecoded) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("F\u0061rm \"ford\"\n")", "Farm \"ford\"\n"},
        {R"("a\/b\\c\td")", "a/b\\c\td"},
        {"\"\xC3\x84renfeld\"", "\xC3\x84renfeld"},
        {R"("\u00c4")", "\xC3\x84"},
        {R"("\ud83d\ude9c")", "\xF0\x9F\x9A\x9C"},
        {R"("nul\u0000here")", std::string("nul\0here", 8)},
        {R"("")", ""},
    };
    for (const auto& [text, decoded] : cases) {
        SCOPED_TRACE(text);
        JsonDocument doc;
        ASSERT_TRUE(parseJson(text, doc));
        ASSERT_TRUE(doc.root().isString());
        EXPECT_EQ(doc.root().text, decoded);
    }
}

TEST(LevelJson, ContainersKeepTheirEntriesInOrderAndTheLastOfEachName) {
    JsonDocument doc;
    ASSERT_TRUE(parseJson(R"({"a": 1, "list": [true, null, "x", [], {"m": 1}, 0], "a": {"b\u0021": [2]}})", doc));
    const JsonValue& root = doc.root();
    ASSERT_TRUE(root.isObject());
    ASSERT_TRUE(root["a"].isObject());
    ASSERT_TRUE(root["a"]["b!"].isArray());
    EXPECT_EQ(root["a"]["b!"][0].number, 2);
    const JsonValue& list = root["list"];
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].kind, JsonValue::Kind::Boolean);
    EXPECT_EQ(list[1].kind, JsonValue::Kind::Null);
    EXPECT_EQ(list[2].text, "x");
    EXPECT_TRUE(list[3].isArray() && list[3].empty());
    EXPECT_TRUE(list[4].isObject() && list[4]["m"].number == 1);
    // Entries of a list have no names, even after a member that had one.
    for (std::size_t k = 0; k < list.size(); ++k) EXPECT_TRUE(list[k].key.empty()) << k;
    // The name exists one object further down, and a lookup does not search there.
    EXPECT_FALSE(root.contains("b!"));
    // Asking for an absent name gives a null value and not a failure, so contains is needed to
    // tell a missing member from a null one.
    EXPECT_EQ(root["missing"].kind, JsonValue::Kind::Null);
}

// Thirty-two levels of nesting are kept; a value below them reads as null, with its name.
TEST(LevelJson, WhatLiesBelowTheDeepestNestingReadsAsNull) {
    JsonDocument kept;
    // The 7 lies 32 steps below the root, the deepest place where a value is still kept.
    ASSERT_TRUE(parseJson(nested(32, "7"), kept));
    EXPECT_EQ(descend(kept.root(), 32).number, 7);

    JsonDocument cut;
    // The object lies 31 steps down, so its member "deep" is at 32 and stays an array of two. Its
    // entries are at 33 and read as null, but they still count towards the size. "next", after the
    // cut part, must be unharmed.
    ASSERT_TRUE(parseJson(nested(31, R"({"deep": [[1, {"k": 2}], 3], "next": 4})"), cut));
    const JsonValue& object = descend(cut.root(), 31);
    ASSERT_TRUE(object.isObject());
    ASSERT_EQ(object.size(), 2u);
    ASSERT_TRUE(object["deep"].isArray());
    ASSERT_EQ(object["deep"].size(), 2u);
    EXPECT_EQ(object["deep"][0].kind, JsonValue::Kind::Null);
    EXPECT_EQ(object["deep"][1].kind, JsonValue::Kind::Null);
    EXPECT_TRUE(object["deep"][1].key.empty());
    EXPECT_EQ(object["next"].number, 4);

    JsonDocument named;
    // Here the object itself is at 32, so its members are at 33: the names remain and the values
    // are null, whether they were a number or an object.
    ASSERT_TRUE(parseJson(nested(32, R"({"k": 5, "o": {"x": 1}})"), named));
    const JsonValue& inner = descend(named.root(), 32);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_TRUE(inner.contains("k") && inner["k"].kind == JsonValue::Kind::Null);
    EXPECT_TRUE(inner.contains("o") && inner["o"].kind == JsonValue::Kind::Null);

    JsonDocument deeper;
    // Nesting far beyond the limit is still valid JSON; parsing succeeds and just the values below
    // the limit are lost.
    EXPECT_TRUE(parseJson(nested(2000, "1"), deeper));
    EXPECT_EQ(descend(deeper.root(), 33).kind, JsonValue::Kind::Null);
}

TEST(LevelJson, RefusesWhatIsNotJson) {
    const std::string cases[] = {
        "",
        " ",
        "[1,]",
        "{\"a\" 1}",
        "{1: 2}",
        "[1] x",
        "01",
        "1.",
        "+1",
        "1e400",
        "-1e400",
        "NaN",
        "\"tab\there\"",
        "\"\xC3\"",
        "\"\\x41\"",
        "\"\\ud83d\"",
        "\xEF\xBB\xBF\xEF\xBB\xBF{}",
        nested(3, "1") + "]",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        JsonDocument doc;
        EXPECT_FALSE(parseJson(text, doc));
    }
    JsonDocument marked;
    ASSERT_TRUE(parseJson("\xEF\xBB\xBF[1]", marked));
    EXPECT_EQ(marked.root()[0].number, 1);
}

// The texts live in the document, not in the file's text, and move with it, however short.
TEST(LevelJson, TextsOutliveTheFileAndMoveWithTheDocument) {
    // Two lengths, because a short string usually keeps its characters inside the string object,
    // where a move gives them a new address, while a long one hands over its heap buffer.
    for (const std::string& value : {std::string("v"), std::string("a text longer than any short-string buffer")}) {
        JsonDocument moved;
        {
            std::string text = "[\"" + value + "\"]";
            JsonDocument doc;
            ASSERT_TRUE(parseJson(text, doc));
            // Overwrites the source in place at the same length, so a value that still pointed
            // into it would read as # signs.
            text.assign(text.size(), '#');
            moved = std::move(doc);
        }
        EXPECT_EQ(moved.root()[0].text, value);
    }
}

}  // namespace
}  // namespace furrow
