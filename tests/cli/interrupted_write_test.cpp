// loopcart-cli stopped by a signal half way through writing a cartridge (its
// writes slowed by a preloaded library): the target as it was or still absent,
// nothing else left in its folder, and the program ended by that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"

namespace {

// Bounds on the waits, so that a program that never writes or never ends fails the test instead of hanging it.
constexpr int POLL_MILLISECONDS = 10;
constexpr int POLLS = 500;

void pause_briefly()
{
    struct timespec wait = {0, POLL_MILLISECONDS * 1000000L};
    nanosleep(&wait, nullptr);
}

bool file_appears(const std::string& path)
{
    for (int i = 0; i < POLLS; ++i, pause_briefly())
        if (access(path.c_str(), F_OK) == 0)
            return true;
    return false;
}

// The child's wait status, or -1 when it had not ended in time (it is killed then).
int wait_bounded(pid_t child)
{
    int status = 0;
    for (int i = 0; i < POLLS; ++i, pause_briefly())
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

TEST(InterruptedWrite, leaves_the_target_as_it_was_and_nothing_beside_it)
{
    struct Case { const char* what; std::vector<std::string> arguments; int signal; };
    const Case cases[] = {
        {"Ctrl+C while a cartridge is changed in place", {"label", "h.mdr", "STOPPED"}, SIGINT},
        {"SIGTERM while a new cartridge is made", {"new", "n.mdr", "--name", "STOPPED"}, SIGTERM},
        {"a closed terminal while a changed copy is written", {"label", "h.mdr", "STOPPED", "-o", "out.mdr"}, SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ScratchFolder aside;  // the marker and the program's output, away from the folder it writes in
        write_whole_file(folder / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
        const auto before = folder_files(folder.path);
        const std::string writing = aside / "writing";
        // ASan wants to be the first library loaded; the slowing one comes first here.
        const std::vector<std::string> slowly = {"env", "LD_PRELOAD=" LOOPCART_SLOW_WRITE_LIBRARY,
                                                 "LOOPCART_SLOW_WRITE=" + writing,
                                                 "ASAN_OPTIONS=verify_asan_link_order=0"};
        // A signal ignored here would stay ignored in the program; it is to act as it does at a terminal.
        struct sigaction default_action = {}, kept = {};
        default_action.sa_handler = SIG_DFL;
        sigaction(c.signal, &default_action, &kept);
        pid_t child = start_cli(c.arguments, folder.path, slowly, LOOPCART_CLI, aside / "stdout", aside / "stderr");
        sigaction(c.signal, &kept, nullptr);
        ASSERT_GT(child, 0);

        const bool began = file_appears(writing);
        const size_t names_while_writing = folder_names(folder.path).size();
        kill(child, c.signal);
        const int status = wait_bounded(child);

        const std::vector<uint8_t> err = read_whole_file(aside / "stderr");
        EXPECT_TRUE(began) << "the write never began; stderr: " << std::string(err.begin(), err.end());
        EXPECT_EQ(names_while_writing, before.size() + 1) << "the temporary was there when the signal came";
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "wait status " << status;
        std::vector<std::string> names_before;
        for (const auto& file : before)
            names_before.push_back(file.first);
        EXPECT_EQ(folder_names(folder.path), names_before) << "nothing left beside the target";
        EXPECT_TRUE(folder_files(folder.path) == before) << "every file's bytes as they were";
    }
}

}  // namespace
