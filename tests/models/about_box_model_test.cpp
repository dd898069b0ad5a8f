// The About box's text from what the build knows: the version of CMakeLists.txt's
// project(), LICENSE's own first lines, and where the README lies in the release.
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "loopcart_version.h"
#include "tests/support/test_files.h"
#include "ui/dialogs/about_box_model.h"

namespace {

std::string file_text(const char* name)
{
    std::vector<uint8_t> bytes = read_whole_file(std::string(LOOPCART_SOURCE_DIR "/") + name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(AboutBoxModel, text_holds_the_version_the_licence_lines_and_the_readme_place)
{
    const std::string text = about_text({LOOPCART_VERSION, LOOPCART_LICENCE, LOOPCART_COPYRIGHT});
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_GE(lines.size(), 3u) << text;

    // The one version number, as project() sets it.
    std::smatch project;
    const std::string cmake = file_text("CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(cmake, project, std::regex(R"(project\(Loopcart VERSION ([0-9.]+))")));
    EXPECT_EQ(lines[0], "Loopcart " + project[1].str());

    // LICENSE's own first line and copyright line, each a line of its own.
    const std::vector<std::string> licence = lines_of(file_text("LICENSE"));
    ASSERT_FALSE(licence.empty());
    std::string copyright;
    for (const std::string& line : licence)
        if (copyright.empty() && line.rfind("Copyright", 0) == 0)
            copyright = line;
    ASSERT_FALSE(copyright.empty()) << "LICENSE has no copyright line";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), licence[0]), 1) << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), copyright), 1) << text;

    EXPECT_NE(lines.back().find("README.txt beside loopcart.exe"), std::string::npos) << text;
    // A message box of the ANSI calls shows it: plain ASCII, lines ended by "\n" alone.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "character " << int(c);
}
