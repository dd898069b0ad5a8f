// Command lines that CLI11 refuses: one line on stderr saying what is wrong
// and which --help says more, nothing on stdout, exit status 2.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"

namespace {

TEST(UsageError, one_line_with_the_help_to_run)
{
    const std::string hint = "; run 'loopcart-cli --help'";
    struct Case { std::vector<std::string> arguments; std::string line; };
    const Case cases[] = {
        {{"frob"}, "loopcart-cli: unknown command 'frob'" + hint},
        {{"frob", "x.mdr"}, "loopcart-cli: unknown command 'frob'" + hint},
        {{}, "loopcart-cli: no command given" + hint},
        {{"--frob"}, "loopcart-cli: unknown option '--frob'" + hint},
        {{"export"}, "loopcart-cli export: missing CART.mdr; run 'loopcart-cli export --help'"},
        {{"export", "--frob", "x.mdr"},
         "loopcart-cli export: unknown option '--frob'; run 'loopcart-cli export --help'"},
        {{"export", "x.mdr", "-o"}, "loopcart-cli export: --output needs a value; run 'loopcart-cli export --help'"},
        {{"new", "x.mdr"}, "loopcart-cli new: missing --name; run 'loopcart-cli new --help'"},
        {{"delete", "x.mdr", "a", "b"},
         "loopcart-cli delete: unexpected argument 'b'; run 'loopcart-cli delete --help'"},
        {{"list", "--sort", "frob", "x.mdr"},
         "loopcart-cli list: --sort: frob not in {catalogue,name,size}; run 'loopcart-cli list --help'"},
        {{"add", "c.mdr", "x.tap", "--code", "1"},
         "loopcart-cli add: --code requires --name; run 'loopcart-cli add --help'"},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CliRun run = run_cli(c.arguments, scratch.path);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.line + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{});
}

// --help and --version are no failures: their text goes to stdout.
TEST(UsageError, help_and_version_are_not_errors)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"export", "--help"}, {"--version"}}) {
        CliRun run = run_cli(arguments);
        EXPECT_EQ(run.status, 0) << arguments[0];
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out, "");
    }
}

}  // namespace
