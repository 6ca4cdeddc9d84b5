// The engine's floors run one way: each folder of src/platform includes only itself and the floors below
// it, the engine never includes game code, and nothing but the command line includes the command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(HOTEL_SOURCE_DIR) / "src";

// The floors of the engine, lowest first. Folders of one floor above the third do not need each other,
// but may (drawing draws the UI's rectangles), as long as no two need each other both ways.
const std::map<std::string, int> kFloors = {
    {"platform/services", 0},  {"platform/core", 1},    {"platform/scene_io", 2}, {"platform/input", 2},
    {"platform/ui", 3},        {"platform/physics", 3}, {"platform/render", 3},   {"platform/audio", 3},
    {"platform/animation", 3}, {"platform/particles", 3}, {"platform/ads", 3},
};
constexpr int kPeersMayMeet = 3;

struct Include {
    std::string from;  // the including file, relative to src
    std::string to;    // the included file, relative to src
    int line;
};

// "platform/core/engine.h" -> "platform/core"; "play/character.h" -> "play".
std::string folderOf(const std::string& file) {
    const auto first = file.find('/');
    if (first == std::string::npos) return "";
    if (file.compare(0, first, "platform") != 0) return file.substr(0, first);
    const auto second = file.find('/', first + 1);
    return second == std::string::npos ? file.substr(0, first) : file.substr(0, second);
}

bool isPlatform(const std::string& folder) { return folder.rfind("platform", 0) == 0; }

// The quoted name of an `#include "..."` line, or "" for any other line.
std::string quotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    const std::size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || line[open] != '"') return "";
    const std::size_t close = line.find('"', open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

// Every quoted include of src/ that names a file under src/ (the libraries' own are left out).
std::vector<Include> readIncludes() {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string from = entry.path().lexically_relative(kSrc).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const std::string to = quotedInclude(text);
            if (!to.empty() && fs::exists(kSrc / to)) out.push_back({from, to, line});
        }
    }
    return out;
}

class IncludeFloors : public ::testing::Test {
protected:
    static const std::vector<Include>& includes() {
        static const std::vector<Include> all = readIncludes();
        return all;
    }
    static std::string where(const Include& i) { return i.from + ":" + std::to_string(i.line) + " includes " + i.to; }
};

TEST_F(IncludeFloors, AreReadFromTheWholeSourceTree) {
    // A broken path would make every other case pass on nothing.
    std::set<std::string> folders;
    for (auto& i : includes()) folders.insert(folderOf(i.from));
    for (auto& [folder, floor] : kFloors)
        if (fs::exists(kSrc / folder)) {
            EXPECT_TRUE(folders.count(folder)) << folder << " has no includes read";
        }
    EXPECT_TRUE(folders.count("app"));
}

TEST_F(IncludeFloors, EveryEngineFolderHasAFloor) {
    for (const auto& entry : fs::directory_iterator(kSrc / "platform")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "platform/" + entry.path().filename().string();
        EXPECT_TRUE(kFloors.count(folder)) << folder << " is on no floor: place it in kFloors";
    }
}

TEST_F(IncludeFloors, EachEngineFolderIncludesOnlyItselfAndTheFloorsBelow) {
    for (auto& i : includes()) {
        const std::string from = folderOf(i.from), to = folderOf(i.to);
        if (!isPlatform(from) || !isPlatform(to) || from == to) continue;
        const auto a = kFloors.find(from), b = kFloors.find(to);
        if (a == kFloors.end() || b == kFloors.end()) continue;  // the case above names it
        const bool below = b->second < a->second;
        const bool peer = a->second == b->second && a->second >= kPeersMayMeet;
        EXPECT_TRUE(below || peer) << where(i) << ": " << from << " (floor " << a->second << ") may not include "
                                   << to << " (floor " << b->second << ")";
    }
}

TEST_F(IncludeFloors, TheEngineNeverIncludesGameCode) {
    for (auto& i : includes())
        if (isPlatform(folderOf(i.from))) {
            EXPECT_TRUE(isPlatform(folderOf(i.to))) << where(i);
        }
}

TEST_F(IncludeFloors, OnlyTheCommandLineIncludesTheCommandLine) {
    for (auto& i : includes())
        if (folderOf(i.to) == "app") {
            EXPECT_EQ(folderOf(i.from), "app") << where(i);
        }
}

TEST_F(IncludeFloors, NoTwoFoldersIncludeEachOtherEvenThroughOthers) {
    std::map<std::string, std::set<std::string>> edges;
    for (auto& i : includes())
        if (const auto a = folderOf(i.from), b = folderOf(i.to); a != b) edges[a].insert(b);
    // Depth-first search for a way back to where it started.
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::vector<std::string> path;
    std::string cycle;
    const auto visit = [&](auto& self, const std::string& f) -> void {
        state[f] = 1;
        path.push_back(f);
        for (auto& g : edges[f]) {
            if (!cycle.empty()) break;
            if (state[g] == 1) {
                for (auto it = std::find(path.begin(), path.end(), g); it != path.end(); ++it) cycle += *it + " -> ";
                cycle += g;
            } else if (state[g] == 0) {
                self(self, g);
            }
        }
        path.pop_back();
        state[f] = 2;
    };
    for (auto& [f, out] : edges)
        if (cycle.empty() && state[f] == 0) visit(visit, f);
    EXPECT_EQ(cycle, "");
}

}  // namespace
