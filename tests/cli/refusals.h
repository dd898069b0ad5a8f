// Tables of refused command lines for the commands that change cartridges:
// each must exit 2 with its one line on stderr, nothing on stdout, and leave
// every file of its folder byte for byte as it was, with nothing added.
#pragma once
#include <string>
#include <vector>

struct Refusal {
    std::vector<std::string> arguments;
    std::string line;  // stderr, without its line feed
};

// Runs each in `folder`, one after another, with gtest expectations.
void expect_refusals(const std::vector<Refusal>& refusals, const std::string& folder);
