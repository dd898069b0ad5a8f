// The checks every refused change must pass; see refusals.h.
#include "tests/cli/refusals.h"
#include <gtest/gtest.h>
#include "tests/cli/cli_run.h"

// Runs each command line and compares the folder's names and contents from just before it with
// those after. EXPECT lets the remaining rows run after a failure, and the joined command in the
// trace tells which row it was.
void expect_refusals(const std::vector<Refusal>& refusals, const std::string& folder)
{
    for (const Refusal& r : refusals) {
        std::string command;
        for (const std::string& a : r.arguments)
            command += a + " ";
        SCOPED_TRACE(command);
        const std::map<std::string, std::vector<uint8_t>> before = folder_files(folder);
        CliRun run = run_cli(r.arguments, folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, r.line + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(folder_files(folder) == before) << "a file changed, or one was added";
    }
}
