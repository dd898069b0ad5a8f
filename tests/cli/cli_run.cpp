// Subprocesses, scratch folders and file helpers for the command-line tests.
#include "tests/cli/cli_run.h"
#include "tests/support/posix/tool_output.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

std::string read_text(const std::string& path)
{
    std::vector<uint8_t> bytes = read_whole_file(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

pid_t start_cli(const std::vector<std::string>& arguments, const std::string& folder,
                const std::vector<std::string>& prefix, const std::string& program, const std::string& out_path,
                const std::string& err_path)
{
    std::vector<std::string> words = prefix;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0)
            _exit(127);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

CliRun run_cli(const std::vector<std::string>& arguments, const std::string& folder,
               const std::vector<std::string>& prefix, const std::string& program)
{
    ScratchFolder capture;
    std::string out_path = capture / "stdout";
    std::string err_path = capture / "stderr";
    pid_t child = start_cli(arguments, folder, prefix, program, out_path, err_path);
    int wait_status = 0;
    if (child < 0 || waitpid(child, &wait_status, 0) != child)
        return {-1, "", "could not start " + program};
    int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return {status, read_text(out_path), read_text(err_path)};
}

ScratchFolder::ScratchFolder()
{
    char name[] = "/tmp/loopcart-cli-test-XXXXXX";
    if (mkdtemp(name))
        path = name;
}

ScratchFolder::~ScratchFolder()
{
    if (!path.empty())
        shell_output("chmod -R u+rwx '" + path + "' && rm -rf '" + path + "'");
}

std::vector<uint8_t> image_bytes(const CartridgeImage& image)
{
    return std::vector<uint8_t>(image.storage, image.storage + image_byte_count(image));
}

std::string shell_output(const std::string& command)
{
    return tool_output(command + " 2>&1");
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> folder_names(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::vector<uint8_t>> folder_files(const std::string& path)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : folder_names(path))
        files[name] = read_whole_file(path + "/" + name);
    return files;
}
