// The released zip as a Windows user gets it, unpacked into a fresh folder with a space in
// its name by tests/release/release_zip.sh, which names the folder in LOOPCART_RELEASE_DIR:
// loopcart.exe opens a sample and its Data window (its font is found beside it), and
// loopcart-cli.exe checks the sample.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/program/program_driver.h"

namespace {

std::wstring release_folder()
{
    const char* folder = std::getenv("LOOPCART_RELEASE_DIR");
    return folder ? wine_dos_path(folder) : std::wstring();
}

}  // namespace

TEST(ReleaseZip, the_unpacked_programs_open_a_sample_and_the_data_window)
{
    const std::wstring folder = release_folder();
    if (folder.empty())
        GTEST_SKIP() << "run through tests/release/release_zip.sh, which unpacks the zip";
    ASSERT_NE(folder.find(L' '), std::wstring::npos) << "the folder's name has a space in it";
    const std::wstring healthy = L"\"" + folder + L"\\samples\\healthy.mdr\"";

    RunningProgram program;
    ASSERT_TRUE(start_program(program, folder + L"\\loopcart.exe", healthy));
    EXPECT_EQ(find_message_box(program), nullptr);
    EXPECT_TRUE(data_window_opens(program, 4));
    EXPECT_EQ(close_program(program), 0);

    std::string report = program_output(folder + L"\\loopcart-cli.exe", L"check --quiet " + healthy);
    EXPECT_NE(report.find("sound"), std::string::npos) << report;
}
