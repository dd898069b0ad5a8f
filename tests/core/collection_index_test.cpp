// An index's records of a small cartridge (a screen, a program, a stream, a
// damaged file, a name the page must escape), the content hash, the
// duplicates found by hash, and the pieces of the page and the CSV rows.
#include <gtest/gtest.h>
#include <zlib.h>
#include <string>
#include <vector>
#include "export/collection_index.h"
#include "export/collection_page.h"
#include "export/index_rows.h"
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"
#include "view/png_file.h"
#include "view/screen_pixels.h"

namespace {

// 20 sectors: "scr" a screen (14 records from sector 0), "prog" a program of
// one line, "log" a stream, "cut" a code file whose second record is missing,
// and "a<b&\"c'" a code file whose name holds what HTML must escape.
struct SmallCollection {
    CartridgeImage image;
    Catalogue catalogue;
    DamageReasons reasons;
    ScreensShown screens;
    IndexCartridge cartridge;
    // The order of the steps matters: the sectors are written and one is freed first, then
    // build_catalogue_tables reads the finished image, and index_cartridge works from both the
    // image and those tables. A sector changed after that would not show in the entries.
    SmallCollection()
    {
        format_cartridge(image, 40, "SMALL");
        std::vector<uint8_t> screen(SCREEN_FILE_SIZE, 0);
        for (int i = 0; i < SCREEN_BITMAP_SIZE; i += 2)
            screen[size_t(i)] = 0xF0;
        // The low three bits hold the ink and the next three the paper, and the two add up to 7.
        // For i % 8 == 0 the byte is 0x47, ink 7 on paper 0; for 1 it is 0x4E, ink 6 on paper 1.
        // As 7 is odd, ink and paper differ in every cell and the bitmap stays visible.
        for (int i = SCREEN_BITMAP_SIZE; i < SCREEN_FILE_SIZE; ++i)
            screen[size_t(i)] = uint8_t(0x40 | (i % 8) << 3 | (7 - i % 8));  // bright, every ink on every paper
        const std::vector<uint8_t> scr = spectrum_file_contents(3, 16384, screen);
        int sectors[14];
        for (int i = 0; i < 14; ++i)
            sectors[i] = i;
        // 6912 screen bytes do not fit in 13 records of 512 bytes (6656) but do in 14 (7168, with
        // room for the file's header), hence the 14 sector numbers.
        write_file(image, sectors, "scr", true, scr.data(), int(scr.size()));
        // 10 PRINT "hi"
        const std::vector<uint8_t> line = {0, 10, 5, 0, 0xF5, '"', 'h', 'i', '"', 0x0D};
        // The last argument is the line the program starts itself at, which the entry must give
        // back as its autostart_line.
        const std::vector<uint8_t> prog = spectrum_file_contents(0, 23755, line, uint16_t(line.size()), 10);
        const int prog_sector[] = {20};
        write_file(image, prog_sector, "prog", true, prog.data(), int(prog.size()));
        const std::vector<uint8_t> text = {'L', 'O', 'G', ' ', 'o', 'n', 'e', 0x0D};
        const int log_sector[] = {22};
        // The false marks these records as a stream's rather than a file's, so the text goes in
        // bare, with no header made by spectrum_file_contents.
        write_file(image, log_sector, "log", false, text.data(), int(text.size()));
        const std::vector<uint8_t> code = spectrum_file_contents(3, 32768, std::vector<uint8_t>(700, 7));
        const int cut_sectors[] = {24, 25};
        write_file(image, cut_sectors, "cut", true, code.data(), int(code.size()));
        // 700 bytes and a header take two records. Freeing the sector of the second removes the
        // record that carries the end-of-file mark, and leaves a free sector, not a bad one.
        free_sector(image, 25);
        const std::vector<uint8_t> odd = spectrum_file_contents(3, 40000, {1, 2, 3});
        const int odd_sector[] = {27};
        write_file(image, odd_sector, "a<b&\"c'", true, odd.data(), int(odd.size()));
        build_catalogue_tables(image, catalogue);
        // Set before indexing, because the number is what later cartridges get in screen_shown_in
        // when they hold a screen already pictured here.
        cartridge.number = 0;
        index_cartridge(image, catalogue, reasons, screens, cartridge);
        cartridge.path = "coll/small & <odd>.mdr";
    }
    // Names in the entries are padded with spaces, so the padding is cut before the comparison.
    // The reference points into cartridge.entries and lasts as long as that vector is left alone.
    // A missing name throws, which fails the test that asked for it.
    const IndexEntry& entry(const std::string& trimmed_name) const
    {
        for (const IndexEntry& e : cartridge.entries)
            if (e.name.substr(0, e.name.find_last_not_of(' ') + 1) == trimmed_name)
                return e;
        throw std::runtime_error("no entry " + trimmed_name);
    }
};

TEST(ContentHash, is_sha256_of_the_bytes)
{
    // The test vectors of FIPS 180-2.
    const std::string abc = "abc";
    EXPECT_EQ(content_hash_hex(content_hash(reinterpret_cast<const uint8_t*>(abc.data()), abc.size())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // With a length of zero there is no byte to read, so a null pointer must give the hash of the
    // empty message.
    EXPECT_EQ(content_hash_hex(content_hash(nullptr, 0)),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CollectionIndex, an_entry_holds_its_facts_view_and_hash)
{
    static SmallCollection c;
    EXPECT_EQ(c.cartridge.label, "SMALL     ");
    EXPECT_FALSE(c.cartridge.sound);
    // rfind with position 0 can match at the start alone, so this checks how the verdict begins
    // and leaves the rest of its wording free. The lost record counts as a damaged entry but not
    // as a bad sector.
    EXPECT_EQ(c.cartridge.verdict.rfind("damaged: 0 of 40 sectors bad, 1 of 5 entries damaged", 0), 0u)
        << c.cartridge.verdict;
    ASSERT_EQ(c.cartridge.entries.size(), 5u);

    const IndexEntry& scr = c.entry("scr");
    EXPECT_EQ(scr.header_text, "Bytes 16384,6912");
    EXPECT_EQ(scr.sectors.size(), 14u);
    EXPECT_EQ(scr.sectors[13], 13);
    ASSERT_FALSE(scr.thumbnail.empty());
    EXPECT_TRUE(scr.listing.empty());

    const IndexEntry& prog = c.entry("prog");
    ASSERT_FALSE(prog.listing.empty());
    // The line number is set right-aligned in five columns, so 10 gets three spaces before it.
    EXPECT_EQ(prog.listing[0], "   10 PRINT \"hi\"");
    EXPECT_NE(prog.text.find("print \"hi\""), std::string::npos) << prog.text;  // lowercased for the search
    EXPECT_EQ(prog.autostart_line, 10);

    const IndexEntry& log = c.entry("log");
    EXPECT_FALSE(log.is_file);
    EXPECT_FALSE(log.has_header);
    EXPECT_NE(log.text.find("log one"), std::string::npos);

    const IndexEntry& cut = c.entry("cut");
    EXPECT_TRUE(cut.damaged);
    EXPECT_EQ(cut.damage, "no end-of-file record");
    // The hash is of the bytes as far as the records go: the first record alone.
    const std::vector<uint8_t> first = spectrum_file_contents(3, 32768, std::vector<uint8_t>(700, 7));
    // The 512 bytes are the file's header and the start of its body, all that the one remaining
    // record holds.
    EXPECT_EQ(cut.hash, content_hash(first.data(), 512));
}

TEST(CollectionIndex, a_screen_seen_again_names_the_entry_with_its_picture)
{
    // A collection of its own, since indexing a second time below changes the screens it holds.
    SmallCollection c;
    ASSERT_FALSE(c.cartridge.entries[0].thumbnail.empty());
    EXPECT_EQ(c.cartridge.entries[0].screen_shown_in, -1);
    IndexCartridge again;
    // Any number but 0 would do: it shows that the 0 expected in screen_shown_in comes from the
    // first cartridge and not from this one.
    again.number = 7;
    // Passing the same ScreensShown is what links the two cartridges. The first call noted the
    // screen's hash there, so this one finds it and makes no second thumbnail.
    index_cartridge(c.image, c.catalogue, c.reasons, c.screens, again);
    EXPECT_TRUE(again.entries[0].thumbnail.empty());
    EXPECT_EQ(again.entries[0].screen_shown_in, 0);
    // Seeing the screen again adds no second record of it.
    EXPECT_EQ(c.screens.first_in.size(), 1u);

    // On the page the first holds the picture under the screen's hash, the
    // second names it and the first cartridge's table body.
    again.path = "again.mdr";
    const std::string id = "s" + content_hash_hex(c.cartridge.entries[0].hash);
    const std::string first = page_cartridge(c.cartridge);
    const std::string second = page_cartridge(again);
    EXPECT_NE(first.find("<tbody id=\"c0\""), std::string::npos);
    EXPECT_NE(first.find("id=\"" + id + "\" src=\"data:image/png;base64,"), std::string::npos);
    EXPECT_NE(second.find("data-same=\"" + id + "\" data-in=\"c0\">"), std::string::npos);
    EXPECT_EQ(second.find("data:image/png"), std::string::npos);
}

TEST(FindDuplicates, groups_by_hash_in_order_of_first_member)
{
    // Hashes that differ in their last byte alone, so a comparison that stopped short of the full
    // 32 bytes would put all of them in one group.
    auto hash = [](uint8_t b) {
        ContentHash h = {};
        h[31] = b;
        return h;
    };
    // Members are given by their index in the input. In the case with 9, 1, 9, 1, 9, 2 the value 9
    // stands at 0, 2 and 4 and the value 1 at 1 and 3, while the 2 at index 5 has no partner and
    // appears in no group.
    const struct {
        std::vector<uint8_t> hashes;
        std::vector<std::vector<int>> groups;
    } cases[] = {
        {{}, {}},
        {{1, 2, 3}, {}},
        {{5, 5}, {{0, 1}}},
        {{9, 1, 9, 1, 9, 2}, {{0, 2, 4}, {1, 3}}},  // the group of 9 first, though 1 sorts lower
        {{3, 7, 7, 3}, {{0, 3}, {1, 2}}},
    };
    for (const auto& k : cases) {
        std::vector<ContentHash> hashes;
        for (uint8_t b : k.hashes)
            hashes.push_back(hash(b));
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // hash, not a reference to the one in the vector.
        EXPECT_EQ(find_duplicates(int(hashes.size()), [&](int i) -> const ContentHash& { return hashes[size_t(i)]; }),
                  k.groups);
    }
}

TEST(CollectionPage, every_text_is_escaped)
{
    // The third case holds text that already looks escaped: its ampersand is escaped again, so
    // that the reader sees the same five characters the name had.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"plain", "plain"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"&amp;", "&amp;amp;"},
        {"say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;"},
        {"\xC2\xA3" "5 \xE2\x96\x9A", "\xC2\xA3" "5 \xE2\x96\x9A"},  // £ and a block graphic as they are
    };
    for (const auto& k : cases)
        EXPECT_EQ(html_escaped(k.text), k.escaped);

    // The same rule on a whole page: the odd entry name and the path must both appear in escaped
    // form, and their raw forms nowhere.
    SmallCollection c;
    const std::string body = page_cartridge(c.cartridge);
    EXPECT_NE(body.find("a&lt;b&amp;&quot;c&#39;"), std::string::npos);
    EXPECT_EQ(body.find("a<b"), std::string::npos);
    EXPECT_NE(body.find("coll/small &amp; &lt;odd&gt;.mdr"), std::string::npos);
    EXPECT_EQ(body.find("<odd>"), std::string::npos);
    EXPECT_NE(body.find("data:image/png;base64,iVBORw0KGgo"), std::string::npos);  // the PNG signature
    EXPECT_EQ(page_unreadable(c.cartridge, "not <an> MDR").find("<an>"), std::string::npos);
}

TEST(CollectionPage, base64_as_rfc_4648_gives_it)
{
    // The cases run through each remainder of three bytes. One byte left over gives two characters
    // and "==", two give three and "=". For "fo" the 16 bits split into 25, 38 and 60 (the last
    // filled with two zero bits), which are Z, m and 8.
    const struct {
        const char* text;
        const char* base64;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& k : cases) {
        const std::string text = k.text;
        EXPECT_EQ(base64_text(std::vector<uint8_t>(text.begin(), text.end())), k.base64);
    }
}

TEST(IndexRows, csv_quotes_as_rfc_4180_has_it)
{
    // Besides commas, quotes and line ends, a space at either end makes a field quoted. A quote
    // inside is doubled, and a field with none of these stays bare.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"screen    ", "\"screen    \""},  // a name's padding kept from tools that trim
        {" lead", "\" lead\""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(csv_field(k.text), k.field);
}

TEST(IndexRows, every_record_kind_fills_its_columns_and_lines_match_the_heading)
{
    SmallCollection c;
    c.cartridge.archive = "coll/x.zip";
    c.cartridge.member = "small.mdr";
    // Finds a column by its heading, so the checks below do not depend on the order of the
    // columns.
    const auto column = [](const char* name) {
        for (int i = 0; i < INDEX_COLUMN_COUNT; ++i)
            if (std::string(INDEX_COLUMNS[i].name) == name)
                return i;
        return -1;
    };
    const IndexRow cart = cartridge_row(c.cartridge);
    const IndexRow entry = entry_row(c.cartridge, c.entry("cut"));
    const IndexRow bad = unreadable_row(c.cartridge, "not an MDR image");
    EXPECT_EQ(cart.values[column("record")], "cartridge");
    EXPECT_EQ(cart.values[column("sectors_in_use")], "18");  // 14 + 1 + 1 + 1 (of 2) + 1
    EXPECT_EQ(cart.values[column("sha256")], content_hash_hex(c.cartridge.hash));
    // given tells a column that does not apply to this kind of record from one that was filled in.
    EXPECT_FALSE(cart.given[column("index")]);
    EXPECT_EQ(entry.values[column("member")], "small.mdr");
    // The freed sector 25 is not listed: the column names the sectors whose records were found.
    EXPECT_EQ(entry.values[column("record_sectors")], "24");
    EXPECT_EQ(entry.values[column("damaged")], "true");
    EXPECT_EQ(entry.values[column("start_address")], "32768");
    EXPECT_FALSE(entry.given[column("label")]);
    EXPECT_EQ(bad.values[column("error")], "not an MDR image");
    // The heading and each line have as many fields: no field holds a bare comma.
    const auto fields = [](const std::string& line) {
        int count = 1;
        bool quoted = false;
        for (char ch : line) {
            if (ch == '"')
                quoted = !quoted;
            else if (ch == ',' && !quoted)
                ++count;
        }
        return count;
    };
    EXPECT_EQ(fields(csv_heading_line()), INDEX_COLUMN_COUNT);
    for (const IndexRow* row : {&cart, &entry, &bad})
        EXPECT_EQ(fields(csv_line(*row)), INDEX_COLUMN_COUNT) << csv_line(*row);
}

// Each byte is widened before its shift; as a plain int, a first byte of 128 or more would be
// shifted into the sign bit. Four bytes must be readable at p.
uint32_t read_be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

TEST(IndexedPng, holds_each_pixel_by_its_palette_entry)
{
    // 5 x 3 pixels of three screen colours (bright red, green, blue); 4 bits a pixel,
    // rows padded to whole bytes.
    const uint8_t R = palette_index(2, true), G = palette_index(4, true), B = palette_index(1, true);
    const std::vector<uint8_t> pixels = {R, G, R, B, B,  //
                                         G, G, G, G, G,  //
                                         B, R, B, R, B};
    const std::vector<uint8_t> png = indexed_png_file(pixels, 5, 3);
    ASSERT_GT(png.size(), 60u);
    std::vector<uint8_t> palette, packed;
    // The chunks start after the 8-byte PNG signature.
    size_t at = 8;
    int depth = 0, colour_type = 0;
    // A chunk has 12 bytes besides its data: four each of length, type and CRC. Fewer than that
    // left means no further chunk.
    while (at + 12 <= png.size()) {
        const uint32_t length = read_be32(&png[at]);
        const std::string type(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
        const uint8_t* data = &png[at + 8];
        // The CRC covers the type and the data but not the length field, so it starts at at + 4
        // and runs for length + 4 bytes.
        EXPECT_EQ(read_be32(data + length), uint32_t(crc32(0, &png[at + 4], length + 4))) << type;
        if (type == "IHDR") {
            EXPECT_EQ(read_be32(data), 5u);
            EXPECT_EQ(read_be32(data + 4), 3u);
            depth = data[8];
            colour_type = data[9];
        } else if (type == "PLTE") {
            palette.assign(data, data + length);
        } else if (type == "IDAT") {
            // PNG lets the compressed stream be split over several IDAT chunks, so they are joined
            // before uncompress sees them.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // The chunks must end exactly at the end of the file, with no bytes left over and no length
    // running past it.
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(depth, 4);
    EXPECT_EQ(colour_type, 3);
    // Three colours of three bytes: the palette holds the colours in use, not the whole screen
    // palette.
    ASSERT_EQ(palette.size(), 9u);
    // Each of the 3 rows takes 4 bytes: one for the filter type, then 5 pixels of 4 bits, 20 bits
    // padded to 3 bytes.
    std::vector<uint8_t> rows(3 * 4);
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
    ASSERT_EQ(size, rows.size());
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(rows[size_t(y) * 4], 0);  // no filter
        for (int x = 0; x < 5; ++x) {
            const uint8_t byte = rows[size_t(y) * 4 + 1 + size_t(x / 2)];
            // The left pixel of a pair is in the high four bits. Pixel 3, for example, is the low
            // half of the second data byte.
            const int i = x % 2 == 0 ? byte >> 4 : byte & 15;
            const uint32_t colour = uint32_t(palette[size_t(i) * 3]) << 16 | uint32_t(palette[size_t(i) * 3 + 1]) << 8 |
                                    palette[size_t(i) * 3 + 2];
            // Compared by colour and not by index, as the file's palette may number the colours in
            // another order than the screen's.
            EXPECT_EQ(colour, palette_colour(pixels[size_t(y) * 5 + size_t(x)])) << x << "," << y;
        }
    }
}

TEST(IndexedPng, refuses_wrong_sizes_and_takes_all_sixteen_colours)
{
    std::vector<uint8_t> all(SCREEN_PALETTE_SIZE);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint8_t(i);
    EXPECT_FALSE(indexed_png_file(all, SCREEN_PALETTE_SIZE, 1).empty());
    // 16 pixels cannot fill 7 x 7, which needs 49; the answer is an empty vector.
    EXPECT_TRUE(indexed_png_file(all, 7, 7).empty());
    // Here the pixel count does agree with the size, 0 for 0 x 0, and the picture is still
    // refused.
    EXPECT_TRUE(indexed_png_file({}, 0, 0).empty());
}

}  // namespace
