// The planned steps of the tests that open a menu or the Rename dialog, and their timer.
#include "tests/ui/modal_steps.h"
#include <gtest/gtest.h>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/ui_test_support.h"

namespace {

std::vector<std::function<bool()>> pending;  // each returns true once it has acted
UINT_PTR pending_timer;
DWORD waiting_since;

constexpr DWORD GIVE_UP_MILLISECONDS = 5000;

void give_up()
{
    ADD_FAILURE() << pending.size() << " planned action(s) found nothing to act on";
    pending.clear();
    EndMenu();
    for (const char* name : {"Rename", "Data window", "Add from tape"})
        for (HWND dialog : dialogs_named(name))
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK act_on_pending(HWND, UINT, UINT_PTR, DWORD)
{
    if (!pending.empty() && pending.front()()) {
        pending.erase(pending.begin());
        waiting_since = GetTickCount();
    } else if (!pending.empty() && GetTickCount() - waiting_since > GIVE_UP_MILLISECONDS) {
        give_up();
    }
    if (pending.empty() && pending_timer) {
        KillTimer(nullptr, pending_timer);
        pending_timer = 0;
    }
}

}  // namespace

void then(std::function<bool()> action)
{
    if (pending.empty())
        waiting_since = GetTickCount();
    pending.push_back(std::move(action));
    if (!pending_timer)
        pending_timer = SetTimer(nullptr, 0, 20, act_on_pending);
}

std::size_t steps_pending()
{
    return pending.size();
}

void forget_steps()
{
    pending.clear();
}

void answer_rename(const std::string& text, int button, std::string* shown)
{
    then([=] {
        HWND dialog = FindWindowA("#32770", "Rename");
        if (!dialog || !IsWindowVisible(dialog))
            return false;
        HWND edit = GetDlgItem(dialog, IDC_RENAME_TEXT);
        if (shown)
            *shown = window_text(edit);
        SetWindowTextA(edit, text.c_str());
        PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        return true;
    });
}

void answer_add_from_tape(int button, std::string* passed_over, std::string* messages)
{
    then([=] {
        HWND dialog = FindWindowA("#32770", "Add from tape");
        if (!dialog || !IsWindowVisible(dialog))
            return false;
        if (passed_over)
            *passed_over = narrowed(wide_window_text(GetDlgItem(dialog, IDC_TAPE_PASSED_OVER)));
        if (messages)
            *messages = narrowed(wide_window_text(GetDlgItem(dialog, IDC_TAPE_MESSAGES)));
        SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        return true;
    });
}
