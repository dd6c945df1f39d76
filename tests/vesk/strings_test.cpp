// Strings, string tools and exceptions.
#include <Vesk/Exception.h>
#include <Vesk/HashMap.h>
#include <Vesk/String.h>
#include <Vesk/StringTools.h>

#include "thrown.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using Vesk::String;

TEST(String, ShortTextsStayInlineLongerOnesOwnAnExactBlock)
{
    String seven("1234567");
    // Seven characters still fit inline, while eight move to a separate block; the empty string is
    // inline too.
    EXPECT_TRUE(seven.IsInline());
    EXPECT_EQ(7, seven.Length());

    String eight("12345678");
    EXPECT_FALSE(eight.IsInline());
    EXPECT_STREQ("12345678", eight.CStr());

    String empty;
    EXPECT_TRUE(empty.IsInline());
    EXPECT_STREQ("", empty.CStr());
    EXPECT_EQ(0, empty.Length());
}

TEST(String, CopiesAndMovesKeepTheirOwnText)
{
    String longText("a text long enough for the heap");
    String copy(longText);
    // Writing through the copy must leave the original untouched, so copies of heap text do not
    // share it.
    copy.Data()[0] = 'A';
    EXPECT_STREQ("a text long enough for the heap", longText.CStr());

    String moved(std::move(copy));
    EXPECT_STREQ("A text long enough for the heap", moved.CStr());

    String shortText("abc");
    String movedShort(std::move(shortText));
    EXPECT_STREQ("abc", movedShort.CStr());

    String& same = moved;
    moved = same; // self-assignment keeps the text
    EXPECT_STREQ("A text long enough for the heap", moved.CStr());
    // The pointer points into moved's own text, so the new text must be taken before the old
    // storage is given up.
    moved = moved.CStr() + 2; // assigning from its own text
    EXPECT_STREQ("text long enough for the heap", moved.CStr());
    moved = "x";
    // Assigning a short text returns a heap string to inline storage.
    EXPECT_TRUE(moved.IsInline());
}

TEST(String, ConcatenationGivesTheCombinedText)
{
    String shader("Shaders/sky");
    EXPECT_STREQ("Shaders/sky.fx", (shader + ".fx").CStr());
    EXPECT_STREQ("Data/Shaders/sky", ("Data/" + shader).CStr());
    EXPECT_STREQ("Shaders/skyShaders/sky", (shader + shader).CStr());
    // 11 + 11 characters make 22.
    EXPECT_EQ(22, (shader + shader).Length());
    EXPECT_STREQ("abc", (String() + "abc").CStr());
    String built("a");
    // Appending grows a 1-character inline string to 10 characters, past the 7 that stay inline.
    built += String("bcdefghij");
    EXPECT_STREQ("abcdefghij", built.CStr());
}

TEST(String, FromIntegerWritesDecimal)
{
    const struct
    {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, String(c.value).CStr()) << c.value;
}

TEST(String, EqualityComparesLengthAndBytes)
{
    EXPECT_TRUE(String("abc") == String("abc"));
    EXPECT_FALSE(String("abc") == String("abd"));
    EXPECT_FALSE(String("abc") == String("ab"));
    EXPECT_TRUE(String("abc") != "ab");
    EXPECT_TRUE(String("abc") != "abC");
    EXPECT_FALSE(String("abc") != "abc");
    EXPECT_FALSE(String() != "");
    // Embedded zero bytes count: the length differs from the C text's.
    String withZero = String::OfLength(3);
    std::memcpy(withZero.Data(), "a\0b", 3);
    // The 3-byte string differs from "a" because lengths are compared, so the comparison does not
    // stop at the zero byte.
    EXPECT_TRUE(withZero != "a");
}

TEST(String, EndsWith)
{
    const struct
    {
        const char* text;
        const char* suffix;
        bool expected;
    } cases[] = {
        {"Data/foo.png", ".png", true},
        {"Data/foo.png", ".PNG", false},
        {"abc", "", true},
        {"", "", true},
        {"png", "x.png", false},
        {"abc", "abc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, String(c.text).EndsWith(c.suffix)) << c.text << " / " << c.suffix;
}

TEST(String, Substring)
{
    String path("Data/greets/12.png");
    // The arguments are a start index and a length: 6 characters from index 5 give greets.
    EXPECT_STREQ("greets", path.Substring(5, 6).CStr());
    EXPECT_STREQ("", path.Substring(3, 0).CStr());
    EXPECT_STREQ("Data/greets/12.png", path.Substring(0, path.Length()).CStr());
}

TEST(String, SplitKeepsEmptyPiecesExceptATrailingOne)
{
    const struct
    {
        const char* text;
        std::vector<const char*> pieces;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {",", {""}},
        {"abc", {"abc"}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        // A leading or inner separator gives an empty piece, a trailing one gives none, and ","
        // alone gives a single empty piece.
        Vesk::List<String> pieces = String(c.text).Split(',');
        ASSERT_EQ(static_cast<int>(c.pieces.size()), pieces.Count()) << c.text;
        for (int i = 0; i < pieces.Count(); ++i)
            EXPECT_STREQ(c.pieces[i], pieces[i].CStr()) << c.text << " piece " << i;
    }
    // An empty text gives a list that has not allocated storage.
    EXPECT_FALSE(String("").Split(',').HasStorage());
}

TEST(String, HashIsTimes33XorOfSignExtendedBytes)
{
    using Traits = Vesk::HashMapDefaultTraits<String>;
    EXPECT_EQ(5381u, Traits::Hash(String()));
    // For "a": 5381 × 33 = 177573, and 177573 XOR 97 (the code of 'a') = 177604.
    EXPECT_EQ(177604u, Traits::Hash(String("a")));
    EXPECT_EQ(193409669u, Traits::Hash(String("abc")));
    // 0x80 is -128 as a signed byte: it flips the upper 24 bits as well.
    EXPECT_EQ((5381u * 33u) ^ 0xFFFFFF80u, Traits::Hash(String("\x80")));
}

TEST(StringTools, ToFloat)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {{"1.5", 1.5f}, {"-2", -2.0f}, {"  3.25", 3.25f}, {"1e3", 1000.0f}, {"2.5E-1", 0.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.value, Vesk::ToFloat(c.text)) << c.text;
}

TEST(StringTools, ToFloatRefusesTextWithoutANumber)
{
    for (const char* text : {"", "abc", "   ", "-"})
    {
        SCOPED_TRACE(text);
        // ExpectThrows is given the expected message, source and line, and the second check
        // requires the FormatException type.
        ExpectThrows("Invalid format: Unable to convert string to float", "src/stdlib/StringTools", 39,
                     [&] { Vesk::ToFloat(text); });
        EXPECT_THROW(Vesk::ToFloat(text), Vesk::FormatException);
    }
}

TEST(Exception, FieldsAndDefaults)
{
    Vesk::Exception plain("Could not open");
    // Without a location, source reads <unknown> and line is 0.
    EXPECT_STREQ("<unknown>", plain.source.CStr());
    EXPECT_EQ(0, plain.line);

    Vesk::Exception located("Couln't connect", "System/Demo", 108);
    // A copy keeps the message, source and line.
    Vesk::Exception copy = located;
    EXPECT_STREQ("Couln't connect", copy.message.CStr());
    EXPECT_STREQ("System/Demo", copy.source.CStr());
    EXPECT_EQ(108, copy.line);

    Vesk::IndexOutOfBoundsException index("Vesk/List", 114);
    // The index exception supplies its own message when given only a source and line.
    EXPECT_STREQ("Index out of bounds", index.message.CStr());
}
