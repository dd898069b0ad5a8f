// What the program's command line asks for.
#include <gtest/gtest.h>
#include <vector>
#include "ui/main/command_line_model.h"

TEST(StartRequest, one_path_opens_anything_else_explains_the_call)
{
    struct {
        std::vector<const wchar_t*> arguments;  // after the program's own name
        StartRequest expected;
    } cases[] = {
        {{}, START_EMPTY},
        {{L"C:\\carts\\demo.mdr"}, START_OPEN},
        {{L"C:\\My Cartridges\\demo copy.mdr"}, START_OPEN},  // quoted on the command line, one argument here
        {{L"demo"}, START_OPEN},                              // any name: the load decides
        {{L"/work/samples/healthy.mdr"}, START_OPEN},         // a Unix path under Wine
        {{L"\x039A\x03B1\x03C3\x03AD\x03C4\x03B1.mdr"}, START_OPEN},
        {{L"/?"}, START_HELP},
        {{L"-h"}, START_HELP},
        {{L"--help"}, START_HELP},
        {{L"-x"}, START_WRONG_CALL},
        {{L"--open"}, START_WRONG_CALL},
        {{L""}, START_WRONG_CALL},
        {{L"a.mdr", L"b.mdr"}, START_WRONG_CALL},
        {{L"--help", L"a.mdr"}, START_HELP},
    };
    for (auto& c : cases) {
        std::vector<const wchar_t*> argv = {L"loopcart.exe"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(read_start_request(int(argv.size()), argv.data()), c.expected)
            << argv.size() - 1 << " argument(s), first " << (argv.size() > 1 ? "given" : "none");
    }
}
