// SOURCES.txt of the shared tapes read; see shared_tapes.h.
#include "tests/support/shared_tapes.h"
#include <sstream>

namespace {

// The IDs of "seq: 32 33 10 11 12x2 ...; headers: ...".
std::vector<int> sequence_of(const std::string& notes)
{
    std::vector<int> ids;
    const size_t at = notes.find("seq: ");
    if (at == std::string::npos)
        return ids;
    std::istringstream words(notes.substr(at + 5, notes.find(';', at) - at - 5));
    std::string word;
    while (words >> word) {
        const size_t times = word.find('x');
        const int id = std::stoi(word.substr(0, times), nullptr, 16);
        const int count = times == std::string::npos ? 1 : std::stoi(word.substr(times + 1));
        ids.insert(ids.end(), size_t(count), id);
    }
    return ids;
}

}  // namespace

std::vector<SharedTape> shared_tapes()
{
    std::vector<SharedTape> tapes;
    const std::vector<uint8_t> bytes = read_whole_file(SHARED_TAPES + "SOURCES.txt");
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t notes_at = line.find("|| ");
        if (line.empty() || line[0] == '#' || notes_at == std::string::npos)
            continue;
        const std::string file = line.substr(0, line.find(" | "));
        const std::string notes = line.substr(notes_at + 3);
        const size_t blocks = notes.find(" blocks");
        if (blocks == std::string::npos)
            continue;  // the columns' names
        const size_t number = notes.rfind(' ', blocks - 1) + 1;
        tapes.push_back({file, SHARED_TAPES + file, notes.compare(0, 3, "TZX") == 0,
                         std::stoi(notes.substr(number, blocks - number)), sequence_of(notes)});
    }
    return tapes;
}
