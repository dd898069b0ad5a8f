// The UI tests' entry point: the program's start-up steps once (common
// controls, screen resolution, cell size), the dialog-answering hook, then the tests.
#include <windows.h>
#include <gtest/gtest.h>
#include "tests/ui/ui_test_support.h"
#include "ui/main/main_dialog.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    prepare_main_window(GetModuleHandleA(nullptr));
    install_dialog_hook();
    int result = RUN_ALL_TESTS();
    destroy_main_dialog();
    remove_dialog_hook();
    return result;
}
