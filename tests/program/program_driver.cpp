// The outside view of a running loopcart.exe for the tests that start the real program.
#include "tests/program/program_driver.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <vector>
#include "tests/support/win32/caption_names.h"

#ifndef LOOPCART_TEST_OUTPUT_DIR
#error "LOOPCART_TEST_OUTPUT_DIR must name a folder the tests may write to"
#endif

namespace {

constexpr DWORD IDLE_TIMEOUT = 10000;
constexpr UINT MESSAGE_TIMEOUT = 5000;

struct Search {
    DWORD process_id;
    const wchar_t* caption;  // null: any message box
    int child_id;            // a control the dialog must have; 0 for none
    HWND found;
};

bool has_class(HWND window, const wchar_t* name)
{
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    return lstrcmpiW(class_name, name) == 0;
}

BOOL CALLBACK look_at_window(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (process_id != search->process_id || !IsWindowVisible(window) || !has_class(window, L"#32770"))
        return TRUE;
    bool fits = (!search->caption || caption_names(text_of(window), std::wstring(search->caption))) &&
                (!search->child_id || GetDlgItem(window, search->child_id) != nullptr);
    if (!fits)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The main window is the dialog with the list view (1005), whatever file its title names.
constexpr int MAIN_WINDOW_LIST = 1005;
constexpr int MESSAGE_BOX_TEXT = 0xFFFF;

HWND find_dialog(const RunningProgram& program, const wchar_t* caption, int child_id = 0)
{
    Search search = {program.process.dwProcessId, caption, child_id, nullptr};
    EnumWindows(look_at_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool start_program(RunningProgram& program, const std::wstring& exe, const std::wstring& arguments,
                   const std::wstring& folder)
{
    std::wstring command_line = L"\"" + exe + L"\" " + arguments;
    std::vector<wchar_t> buffer(command_line.begin(), command_line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &program.process))
        return false;
    WaitForInputIdle(program.process.hProcess, IDLE_TIMEOUT);
    wait_until([&] { return (program.main_window = find_dialog(program, nullptr, MAIN_WINDOW_LIST)) != nullptr; });
    return program.main_window != nullptr;
}

bool wait_until(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited <= milliseconds; waited += 50) {
        if (condition())
            return true;
        Sleep(50);
    }
    return false;
}

HWND wait_for_dialog(const RunningProgram& program, const std::wstring& caption, int milliseconds)
{
    HWND found = nullptr;
    wait_until([&] { return (found = find_dialog(program, caption.c_str())) != nullptr; }, milliseconds);
    return found;
}

HWND find_message_box(const RunningProgram& program)
{
    return find_dialog(program, nullptr, MESSAGE_BOX_TEXT);
}

std::wstring text_of(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, MESSAGE_TIMEOUT,
                        &length);
    return text;
}

std::wstring control_text(HWND dialog, int id)
{
    return text_of(GetDlgItem(dialog, id));
}

std::wstring box_text(HWND box)
{
    return control_text(box, 0xFFFF);
}

void wait_idle(const RunningProgram& program)
{
    // A message sent after everything posted so far returns only once those are handled.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(program.main_window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, MESSAGE_TIMEOUT, &ignored);
    WaitForInputIdle(program.process.hProcess, IDLE_TIMEOUT);
}

::testing::AssertionResult data_window_opens(const RunningProgram& program, int sector)
{
    constexpr int VIEW_SECTOR = 1011;
    constexpr int CELL_WIDTH = 18, CELL_HEIGHT = 13;  // at 96 dots per inch
    HWND map = FindWindowExW(program.main_window, nullptr, L"S", nullptr);
    if (!map)
        return ::testing::AssertionFailure() << "no sector map";
    LPARAM cell = MAKELPARAM(sector * CELL_WIDTH + CELL_WIDTH / 2, CELL_HEIGHT / 2);
    PostMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, cell);
    PostMessageW(map, WM_LBUTTONUP, 0, cell);
    wait_idle(program);
    HWND view_sector = GetDlgItem(program.main_window, VIEW_SECTOR);
    if (!wait_until([&] { return IsWindowEnabled(view_sector) != FALSE; }, 5000))
        return ::testing::AssertionFailure() << "\"View sector\" stayed disabled";
    PostMessageW(view_sector, BM_CLICK, 0, 0);
    HWND data_window = wait_for_dialog(program, L"Data window", 5000);
    if (data_window) {
        press_button(program, data_window, IDCANCEL);
        return ::testing::AssertionSuccess();
    }
    HWND box = find_message_box(program);
    if (!box)
        return ::testing::AssertionFailure() << "no Data window and no box";
    std::wstring text = box_text(box);
    press_button(program, box, IDOK);
    return ::testing::AssertionFailure() << "no Data window; a box says: " << std::string(text.begin(), text.end());
}

void press_button(const RunningProgram& program, HWND dialog, int id)
{
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    Sleep(100);
    wait_idle(program);
}

int close_program(RunningProgram& program)
{
    PostMessageW(program.main_window, WM_CLOSE, 0, 0);
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(program.process.hProcess, 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(program.process.hProcess, &code);
    else
        TerminateProcess(program.process.hProcess, DWORD(-1));
    CloseHandle(program.process.hThread);
    CloseHandle(program.process.hProcess);
    program.process = {};
    return int(code);
}

std::string program_output(const std::wstring& exe, const std::wstring& arguments)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0))
        return "";
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    std::wstring command_line = L"\"" + exe + L"\" " + arguments;
    std::vector<wchar_t> buffer(command_line.begin(), command_line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process);
    CloseHandle(write_end);
    std::string output;
    if (started) {
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(read_end, chunk, sizeof chunk, &got, nullptr) && got > 0)
            output.append(chunk, got);
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(read_end);
    return output;
}

std::wstring own_folder()
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L"\\/") + 1);
}

std::wstring test_folder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::wstring folder = wine_dos_path(LOOPCART_TEST_OUTPUT_DIR) + L"\\program\\" + std::wstring(name.begin(), name.end());
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

bool copy_file(const std::wstring& from, const std::wstring& to)
{
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

bool write_bytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = bytes.empty() || (WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                                written == bytes.size());
    CloseHandle(file);
    return ok;
}

std::string read_bytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char block[4096];
    DWORD read = 0;
    while (ReadFile(file, block, sizeof block, &read, nullptr) && read > 0)
        bytes.append(block, read);
    CloseHandle(file);
    return bytes;
}
