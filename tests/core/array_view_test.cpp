// Number and character arrays as SAVE DATA writes them: dimensions, then
// every value; the awkward numbers as the Spectrum's PRINT shows them (the
// ROM's PRINT-FP: see spectrum_number_test.cpp for where each text comes from).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/basic_builder.h"
#include "view/array_view.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One dimension of `numbers` values, each given as ten hex digits.
Bytes number_array(const std::vector<const char*>& numbers)
{
    Bytes bytes = {1, uint8_t(numbers.size()), uint8_t(numbers.size() >> 8)};
    for (const char* number : numbers) {
        Bytes form = hex_bytes(number);
        bytes.insert(bytes.end(), form.begin(), form.end());
    }
    return bytes;
}

TEST(ArrayView, AwkwardNumbersPrintAsTheSpectrumPrintsThem)
{
    Bytes bytes = number_array({"0000000000", "00FF000000", "FF16769951", "0259C7DCED", "7D4CCCCCCD", "9100000000",
                                "00FFFFFF00"});
    ArrayView array = view_array(bytes.data(), int(bytes.size()), "s", false);
    EXPECT_EQ(array.dimensions, std::vector<int>{7});
    EXPECT_EQ(array.values, (std::vector<SpectrumText>{"0", "-1E-38", "1E+38", "1E-38", "0.1", "65536", "-1"}));
    EXPECT_EQ(array.stop, "");
    EXPECT_EQ(array_lines(array), (std::vector<SpectrumText>{"DIM s(7)", "s(1)=0", "s(2)=-1E-38", "s(3)=1E+38",
                                                             "s(4)=1E-38", "s(5)=0.1", "s(6)=65536", "s(7)=-1"}));
}

TEST(ArrayView, SubscriptsRunWithTheLastFastest)
{
    Bytes bytes = {2, 2, 0, 3, 0};
    for (int v = 1; v <= 6; ++v)
        bytes.insert(bytes.end(), {0, 0, uint8_t(v), 0, 0});
    std::vector<SpectrumText> lines = array_lines(view_array(bytes.data(), int(bytes.size()), "m", false));
    EXPECT_EQ(lines, (std::vector<SpectrumText>{"DIM m(2,3)", "m(1,1)=1", "m(1,2)=2", "m(1,3)=3", "m(2,1)=4",
                                                "m(2,2)=5", "m(2,3)=6"}));
}

TEST(ArrayView, CharacterRowsAsText)
{
    Bytes two_rows = {2, 2, 0, 4, 0, 'A', 'B', 'C', 'D', 0xF5, 0x60, 0x90, ' '};
    ArrayView array = view_array(two_rows.data(), int(two_rows.size()), "n$", true);
    // A keyword in a row is spelled out as PRINT spells it.
    EXPECT_EQ(array_lines(array),
              (std::vector<SpectrumText>{"DIM n$(2,4)", "n$(1)=\"ABCD\"", "n$(2)=\"PRINT `\x90 \""}));
    Bytes one_row = {1, 3, 0, 'x', 'y', 'z'};
    EXPECT_EQ(array_lines(view_array(one_row.data(), int(one_row.size()), "t$", true)),
              (std::vector<SpectrumText>{"DIM t$(3)", "t$=\"xyz\""}));
}

// As LIST writes a string: a quote inside doubled; a control's parameter of 34 is no quote.
TEST(ArrayView, QuotesInARowAreDoubled)
{
    Bytes rows = {2, 2, 0, 5, 0, 'a', 'b', '"', 'c', 'd', '"', 0x10, 0x22, '"', '"'};
    const std::vector<SpectrumText> lines = array_lines(view_array(rows.data(), int(rows.size()), "c$", true));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "c$(1)=\"ab\"\"cd\"");
    EXPECT_EQ(escaped_text(lines[2]), "c$(2)=\"\"\"\\{16}\\{34}\"\"\"\"\"");
    EXPECT_EQ(readable_text(lines[2]), "c$(2)=\"\"\"«ink 34»\"\"\"\"\"");
}

TEST(ArrayView, StopsWhereTheBytesEnd)
{
    struct Case {
        Bytes bytes;
        bool characters;
        size_t values;
        const char* stop;
    } cases[] = {
        {{}, false, 0, "the array ends before its number of dimensions"},
        {{2, 5, 0, 7}, false, 0, "the array ends inside its dimensions, after 1 dimension of 2"},
        {{0}, false, 0, "the array has no dimensions"},
        {{2, 3, 0, 0, 0}, true, 0, "dimension 2 of the array is 0"},
        {{1, 3, 0, 0, 0, 1, 0, 0, 0, 0, 2}, false, 1, "the array ends after 1 value of 3"},
        {{2, 3, 0, 2, 0, 'a', 'b', 'c'}, true, 1, "the array ends after 1 row of 3"},
        // 65535 x 65535 x 65535 values claimed, none present: counted, not allocated.
        {{3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0, "the array ends after 0 values of 1048576"},
    };
    for (const Case& c : cases) {
        ArrayView array = view_array(c.bytes.data(), int(c.bytes.size()), "a", c.characters);
        EXPECT_EQ(array.values.size(), c.values) << c.stop;
        EXPECT_EQ(array.stop, c.stop);
    }
}

}  // namespace
