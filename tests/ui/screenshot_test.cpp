// Pictures of the main window for the README, taken only when asked for:
// LOOPCART_SCREENSHOT names the BMP file to write (tools/screenshot.sh sets it
// and runs this at 96 and at 144 dots per inch).
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

// healthy.mdr with its 14-record picture file selected: the map shows the
// file's cells and records, the panel its first sector.
void take_screenshot()
{
    const char* target = std::getenv("LOOPCART_SCREENSHOT");
    if (!target || !*target)
        GTEST_SKIP() << "LOOPCART_SCREENSHOT is not set";
    start_dialog_script();
    HWND dialog = recreate_main_dialog();
    ASSERT_NE(dialog, nullptr);
    // Loaded from a plain Windows folder, so the path label shows no build directory.
    CreateDirectoryA("C:\\Cartridges", nullptr);
    const std::string path = "C:\\Cartridges\\healthy.mdr";
    const std::string sample = sample_path("healthy.mdr");
    ASSERT_TRUE(write_file_bytes(path, read_file_bytes(sample)));
    open_image_path(path.c_str());
    ASSERT_EQ(catalogue.file_count, 6);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(main_window.catalogue_list, LVM_SETITEMSTATE, 1, LPARAM(&item));
    SetFocus(main_window.catalogue_list);
    pump_messages();
    paint_now(dialog);
    RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Picture picture = capture_window(dialog, true);
    EXPECT_TRUE(save_bitmap(picture, windows_path(target))) << target;
    expect_script_done();
    destroy_main_dialog();
}

}  // namespace

TEST(Screenshot, main_window) { take_screenshot(); }

TEST(ScreenshotDpi144, main_window) { take_screenshot(); }
