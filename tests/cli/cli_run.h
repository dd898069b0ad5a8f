// Running the built loopcart-cli as a user would, and the scratch folders and
// files the command-line tests need around it. POSIX only.
#pragma once
#include <sys/types.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "image/cartridge_image.h"
#include "tests/support/test_files.h"

struct CliRun {
    int status;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` (loopcart-cli unless given) with `arguments` in `folder`
// (the current one when empty), behind `prefix` (e.g. setpriv and its options).
CliRun run_cli(const std::vector<std::string>& arguments, const std::string& folder = "",
               const std::vector<std::string>& prefix = {}, const std::string& program = LOOPCART_CLI);

// Starts the same program without waiting for it, its standard output and
// error going to those files; the child's process id, or -1.
pid_t start_cli(const std::vector<std::string>& arguments, const std::string& folder,
                const std::vector<std::string>& prefix, const std::string& program, const std::string& out_path,
                const std::string& err_path);

// A fresh folder under /tmp, removed with everything in it at the end of the scope.
struct ScratchFolder {
    std::string path;
    ScratchFolder();
    ~ScratchFolder();
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// The bytes of an MDR file holding `image`.
std::vector<uint8_t> image_bytes(const CartridgeImage& image);
// Output of a shell command (stdout and stderr together), for tzxlist and listbasic.
std::string shell_output(const std::string& command);
// The lines of `text`, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);
// `a` followed by `b`: command lines built from parts.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b);
// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& path);
// Every file in a folder (not below it) with its bytes: what a refused
// command must leave as it found, temporaries included.
std::map<std::string, std::vector<uint8_t>> folder_files(const std::string& path);
