// Arguments naming input files made into the files themselves, and the words
// for a pattern that matches none, or too many where one file is wanted.
#include "cli/file_arguments.h"
#include "io/archive_reader.h"
#include <cstdio>
#include "io/console.h"
#include "io/file_io.h"
#include "io/file_patterns.h"

bool named_files(const std::string& argument, std::vector<std::string>& files, char (&error)[INPUT_ERROR_BUFFER])
{
    files.clear();
    // A zip's member is no file of its own for a pattern to find.
    std::string archive, member;
    if (split_member_path(argument.c_str(), archive, member)) {
        files.push_back(argument);
        return true;
    }
    int failure = add_matching_files(argument.c_str(), files);
    if (failure != 0) {
        char reason[ERROR_TEXT_BUFFER];
        std::snprintf(error, sizeof error, "cannot read: %s", system_error_text(failure, reason));
    } else if (files.empty()) {
        std::snprintf(error, sizeof error, "no file matches");
    } else {
        return true;
    }
    print_text(stderr, "%s: %s\n", argument.c_str(), error);
    return false;
}

bool name_files(std::vector<std::string>& arguments)
{
    std::vector<std::string> all;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        char error[INPUT_ERROR_BUFFER];
        if (!named_files(argument, files, error))
            return false;
        all.insert(all.end(), files.begin(), files.end());
    }
    arguments = all;
    return true;
}

bool name_one_file(std::string& argument)
{
    std::vector<std::string> files;
    char error[INPUT_ERROR_BUFFER];
    if (!named_files(argument, files, error))
        return false;
    if (files.size() > 1) {
        print_text(stderr, "%s: %d files match; name one\n", argument.c_str(), int(files.size()));
        return false;
    }
    argument = files[0];
    return true;
}
