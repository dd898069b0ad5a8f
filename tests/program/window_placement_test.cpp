// The real loopcart.exe started twice: the size and place it had when it was closed, and
// whether it was maximised, come back at the next start.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "tests/program/program_driver.h"
#include "tests/support/win32/same_rect.h"

namespace {

std::wstring loopcart_exe()
{
    return own_folder() + L"loopcart.exe";
}

void forget_placement()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Loopcart", L"WindowPlacement");
}

RECT window_rect(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

}  // namespace

TEST(StartedAgain, opens_at_the_size_and_place_it_was_closed_at)
{
    forget_placement();
    RunningProgram first;
    ASSERT_TRUE(start_program(first, loopcart_exe(), L""));
    const RECT start = window_rect(first.main_window);
    const RECT moved = {150, 70, 150 + (start.right - start.left) + 200, 70 + (start.bottom - start.top) + 120};
    SetWindowPos(first.main_window, nullptr, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    wait_idle(first);
    ASSERT_TRUE(same_rect(window_rect(first.main_window), moved));
    EXPECT_EQ(close_program(first), 0);

    RunningProgram second;
    ASSERT_TRUE(start_program(second, loopcart_exe(), L""));
    EXPECT_TRUE(same_rect(window_rect(second.main_window), moved));
    EXPECT_FALSE(IsZoomed(second.main_window));
    ShowWindowAsync(second.main_window, SW_MAXIMIZE);
    ASSERT_TRUE(wait_until([&second] { return IsZoomed(second.main_window) != FALSE; }));
    wait_idle(second);
    EXPECT_EQ(close_program(second), 0);

    RunningProgram third;
    ASSERT_TRUE(start_program(third, loopcart_exe(), L""));
    EXPECT_TRUE(IsZoomed(third.main_window));
    ShowWindowAsync(third.main_window, SW_RESTORE);
    ASSERT_TRUE(wait_until([&third] { return !IsZoomed(third.main_window); }));
    wait_idle(third);
    EXPECT_TRUE(same_rect(window_rect(third.main_window), moved)) << "restored to the size before maximising";
    EXPECT_EQ(close_program(third), 0);
    forget_placement();
}
